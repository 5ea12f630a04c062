#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/platform.h"

namespace keyhole {

// True for an http or https address with a host and no user name or password, as the
// platform's URL parser reads it, of at most 2048 printable ASCII characters with no
// spaces, quotes or angle brackets: the only kind of address taken from outside the game
// that it ever opens or fetches. Without a parser no address passes.
bool isWebAddress(const AddressParser* parser, std::string_view address);

// A web address from outside the game in the form the parser writes it back, which is
// the form that is opened or fetched, so that every later reader sees what was judged;
// nothing when it is not a web address.
std::optional<std::string> trustedWebAddress(const AddressParser* parser, std::string_view address);

// True for a file: address of the same characters (the walkthrough pages on this machine).
bool isFileAddress(const AddressParser* parser, std::string_view address);

}  // namespace keyhole
