#include "platform/desktop/system_browser.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "runtime/message_text.h"

namespace keyhole::desktop {

bool isOpenableAddress(const AddressParser& parser, std::string_view address) {
    const bool plain = std::none_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    const auto parts = plain ? parser.parse(address) : std::nullopt;
    if (!parts || parts->credentials) return false;
    const bool web = parts->scheme == "http" || parts->scheme == "https";
    return (web && !parts->host.empty()) || parts->scheme == "file";
}

bool SystemBrowser::tryOpen(std::string_view url) {
    if (!isOpenableAddress(parser_, url)) {
        warnings_ << "keyhole: not opening '" << excerpt(url, 200)
                  << "': only http, https and file addresses are opened\n";
        return false;
    }
    // SDL starts the system's opener directly, with no shell in between. It reports
    // success even when no browser exists, so a failure here is all there is to tell.
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        warnings_ << "keyhole: cannot open " << excerpt(url, 200) << ": " << SDL_GetError() << '\n';
        return false;
    }
    return true;
}

}  // namespace keyhole::desktop
