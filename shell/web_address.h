#pragma once

#include <string_view>

namespace keyhole {

// True for an absolute http or https address with a host, at most 2048 characters of
// printable ASCII with no spaces, quotes or angle brackets: the only kind of address taken
// from outside the game that it ever opens or fetches.
bool isWebAddress(std::string_view address);

// True for a file: address of the same characters (the walkthrough pages on this machine).
bool isFileAddress(std::string_view address);

}  // namespace keyhole
