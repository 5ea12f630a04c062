/*
 * Joins the game's C++ to the browser page. Small JavaScript functions do the work that needs the
 * page, and the classes below them turn the results into the game's own interfaces. A function
 * that returns text allocates it on the C++ heap, and its caller copies it and frees it. A save
 * goes to the file store first and is then written back in the background.
 */
#include "platform/web/page.h"

#include <emscripten.h>

#include <cstdlib>
#include <iostream>

#include "shell/web_address.h"

namespace {

// clang-format off
EM_JS(char*, keyhole_beside_page, (const char* relative), {
    const address = new URL(UTF8ToString(relative), document.baseURI).href;
    const size = lengthBytesUTF8(address) + 1;
    const out = _malloc(size);
    stringToUTF8(address, out, size);
    return out;
});

// One write-back at a time; a save during one is written by the next.
EM_JS(void, keyhole_persist, (), {
    if (Module.keyholeSyncing) { Module.keyholeSyncAgain = true; return; }
    Module.keyholeSyncing = true;
    const run = () => FS.syncfs(false, (error) => {
        if (error) console.error('keyhole: the saved progress could not be stored: ' + error);
        if (Module.keyholeSyncAgain) {
            // Cleared before the next run starts, so a save that comes during that run can ask for
            // one more. keyholeSyncing stays true meanwhile, which keeps a second run from
            // starting beside it.
            Module.keyholeSyncAgain = false;
            run();
        } else {
            Module.keyholeSyncing = false;
        }
    });
    run();
});

EM_JS(void, keyhole_publish_event, (const char* line), {
    (window.keyholeEvents = window.keyholeEvents || []).push(UTF8ToString(line));
});

// The scheme, the host, whether a user name or password is given, and the address as
// the parser writes it back, one a line; null when it is no address.
EM_JS(char*, keyhole_parse_address, (const char* text), {
    let url;
    try {
        // With no base given, a relative address throws here and so ends as null.
        url = new URL(UTF8ToString(text));
    } catch (error) {
        return 0;
    }
    const parts = [url.protocol.replace(/:$/, '').toLowerCase(), url.hostname,
                   url.username || url.password ? '1' : '0', url.href].join('\n');
    const size = lengthBytesUTF8(parts) + 1;
    const out = _malloc(size);
    stringToUTF8(parts, out, size);
    return out;
});

EM_JS(void, keyhole_open_page, (const char* address), {
    window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
});
// clang-format on

}  // namespace

namespace keyhole::web {

std::string besidePage(std::string_view relative) {
    char* address = keyhole_beside_page(std::string(relative).c_str());
    std::string out(address);
    std::free(address);
    return out;
}

bool PageStore::write(std::string_view key, bool value) {
    const bool written = file_.write(key, value);
    // The result returned speaks for the file store alone: the write-back ends later, and its
    // failure reaches only the console.
    keyhole_persist();
    return written;
}

// No buffer is set, so written characters arrive here one by one. "ab\ncd" publishes "ab" without
// its newline and keeps "cd" until the next newline; a flush does not publish it.
EventLines::int_type EventLines::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (traits_type::to_char_type(c) == '\n') {
        keyhole_publish_event(line_.c_str());
        line_.clear();
    } else {
        line_ += traits_type::to_char_type(c);
    }
    return c;
}

void ToldAudio::play(const SoundDecl& sound) {
    told_.play(sound);
    // Without a device the sound is still told, so a play can be followed in silence.
    if (device_) device_->play(sound);
}

void ToldAudio::startMusic(const SoundDecl& music, int repeats) {
    told_.startMusic(music, repeats);
    if (device_) device_->startMusic(music, repeats);
}

void ToldAudio::stopMusic() {
    told_.stopMusic();
    if (device_) device_->stopMusic();
}

void ToldAudio::setVolume(double volume) {
    told_.setVolume(volume);
    if (device_) device_->setVolume(volume);
}

std::optional<AddressParts> BrowserAddressParser::parse(std::string_view address) const {
    const std::string text(address);
    // c_str() would end at a zero byte, and the browser would then judge only the part before it.
    if (text.find('\0') != std::string::npos) return std::nullopt;
    char* read = keyhole_parse_address(text.c_str());
    if (!read) return std::nullopt;
    const std::string parts(read);
    std::free(read);
    // With the parts "https", "h", "0" and the address, the newlines stand at 5, 7 and 9, so the
    // host is one character from 6 and the address runs from 10.
    const std::size_t host = parts.find('\n');
    const std::size_t user = parts.find('\n', host + 1);
    const std::size_t whole = parts.find('\n', user + 1);
    if (host == std::string::npos || user == std::string::npos || whole == std::string::npos) {
        return std::nullopt;
    }
    return AddressParts{parts.substr(0, host), parts.substr(host + 1, user - host - 1),
                        parts.substr(user + 1, whole - user - 1) == "1", parts.substr(whole + 1)};
}

const AddressParser& browserAddresses() {
    // Built on first use and kept until the program ends, so callers may hold its address.
    static const BrowserAddressParser parser;
    return parser;
}

void PageBrowser::open(std::string_view url) {
    if (!isWebAddress(&browserAddresses(), url)) {
        std::cerr << "keyhole: not opening an address that is not http or https\n";
        return;
    }
    keyhole_open_page(std::string(url).c_str());
}

}  // namespace keyhole::web
