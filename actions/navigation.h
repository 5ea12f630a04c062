#pragma once

#include <string>
#include <utility>

#include "runtime/script.h"

namespace keyhole {

// A room's back handler: closes the close-up overlay, then goes one view up.
std::pair<std::string, Script> backHandler(std::string name, int frame);
// The same, with the view chosen by a flag read at the tap.
std::pair<std::string, Script> backHandler(std::string name, std::string_view flag,
                                           int frameIfClear, int frameIfSet);

}  // namespace keyhole
