#include "shell/web_address.h"

#include <algorithm>
#include <cctype>

namespace keyhole {

namespace {

constexpr std::size_t kLongestAddress = 2048;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

bool plainCharacters(std::string_view address) {
    return address.size() <= kLongestAddress &&
           std::all_of(address.begin(), address.end(), [](char c) {
               return c > ' ' && c < 0x7f && c != '"' && c != '<' && c != '>' && c != '\\' &&
                      c != '`';
           });
}

}  // namespace

bool isWebAddress(std::string_view address) {
    std::size_t rest = 0;
    if (startsWithNoCase(address, "https://")) {
        rest = 8;
    } else if (startsWithNoCase(address, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    const std::size_t hostEnd = address.find_first_of("/?#", rest);
    const std::string_view host = address.substr(rest, hostEnd - rest);
    return !host.empty() && host.front() != '@' && host.front() != ':' && plainCharacters(address);
}

bool isFileAddress(std::string_view address) {
    return startsWithNoCase(address, "file:") && plainCharacters(address);
}

}  // namespace keyhole
