#pragma once

#include "runtime/content.h"

// The game shell's content modules.
namespace keyhole {

const ContentModule& bootModule();   // start-up, loading bar, main menu, resume
const ContentModule& soundModule();  // the sound registry, switches and focus
const ContentModule& shellVariablesModule();
const ContentModule& progressionModule();  // entry duties, finishing and choosing levels
const ContentModule& levelSelectModule();  // level select, walkthroughs, the prompt
const ContentModule& screensModule();      // options, how to play, end, rating
const ContentModule& promotionModule();    // the promotion page and its feed
const ContentModule& tutorialModule();

}  // namespace keyhole
