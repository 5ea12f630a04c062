#pragma once

#include "runtime/content.h"

// The game shell's content modules.
namespace keyhole {

const ContentModule& bootModule();         // start-up, loading bar, main menu, resume
const ContentModule& soundModule();        // the sound registry, switches and focus
const ContentModule& shellVariablesModule();

}  // namespace keyhole
