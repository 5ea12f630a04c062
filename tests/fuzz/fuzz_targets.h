#pragma once

#include <string_view>

// One input of each fuzz target. The fuzzers call these; the corpus test replays every
// kept input through them, so whatever a fuzzer once found stays tested. Each returns
// normally or stops the program on a broken property.
namespace keyhole::fuzz {

// The store file: a text either parses or is refused with a reason, and what parses
// is written back to a text that parses to the same values.
void storeFile(std::string_view text);

// An asset file: it is read or refused line by line; what is read is joined with the
// game's code; content that builds can be launched and tapped.
void assetFile(std::string_view text);

// The settings file: every error names the file and its line; the settings read hold
// every setting, no other key, and go into the game's variables.
void settingsFile(std::string_view text);

// The promotion feed, outside input: a feed that parses is shown on the promotion page,
// and every address the page then fetches or opens is an http or https address.
void promotionFeed(std::string_view text);

}  // namespace keyhole::fuzz
