#include "platform/desktop/system_browser.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace keyhole::desktop {

bool isOpenableAddress(std::string_view address) {
    auto startsWith = [&](std::string_view scheme) {
        return address.size() > scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), address.begin(), [](char a, char b) {
                   return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
               });
    };
    if (!startsWith("http://") && !startsWith("https://") && !startsWith("file://")) return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

namespace {

// The address as it can be shown on a terminal.
std::string printable(std::string_view text) {
    std::string out(text.substr(0, 200));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

}  // namespace

bool SystemBrowser::tryOpen(std::string_view url) {
    if (!isOpenableAddress(url)) {
        warnings_ << "keyhole: not opening '" << printable(url)
                  << "': only http, https and file addresses are opened\n";
        return false;
    }
    // SDL starts the system's opener directly, with no shell in between. It reports
    // success even when no browser exists, so a failure here is all there is to tell.
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        warnings_ << "keyhole: cannot open " << url << ": " << SDL_GetError() << '\n';
        return false;
    }
    return true;
}

}  // namespace keyhole::desktop
