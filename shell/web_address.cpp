/*
 * Judges addresses in two stages: a plain check of length and characters, then the platform's
 * parser, whose parts must have the right scheme. isWebAddress is trustedWebAddress with the text
 * dropped, so the two cannot disagree.
 */
#include "shell/web_address.h"

#include <algorithm>

namespace keyhole {

namespace {

constexpr std::size_t kLongestAddress = 2048;

bool plainCharacters(std::string_view address) {
    return address.size() <= kLongestAddress &&
           std::all_of(address.begin(), address.end(), [](char c) {
               // Bytes of 0x80 and up fail whether char is signed (negative, so below ' ') or
               // unsigned (above 0x7f).
               return c > ' ' && c < 0x7f && c != '"' && c != '<' && c != '>' && c != '\\' &&
                      c != '`';
           });
}

std::optional<AddressParts> partsOf(const AddressParser* parser, std::string_view address) {
    if (!parser || address.empty() || !plainCharacters(address)) return std::nullopt;
    return parser->parse(address);
}

}  // namespace

std::optional<std::string> trustedWebAddress(const AddressParser* parser,
                                             std::string_view address) {
    const auto parts = partsOf(parser, address);
    // The address as the parser writes it back is checked too, since it may differ in length and
    // characters from the text given.
    if (!parts || (parts->scheme != "http" && parts->scheme != "https") || parts->host.empty() ||
        parts->credentials || !plainCharacters(parts->address)) {
        return std::nullopt;
    }
    return parts->address;
}

bool isWebAddress(const AddressParser* parser, std::string_view address) {
    return trustedWebAddress(parser, address).has_value();
}

bool isFileAddress(const AddressParser* parser, std::string_view address) {
    const auto parts = partsOf(parser, address);
    return parts && parts->scheme == "file" && !parts->credentials;
}

}  // namespace keyhole
