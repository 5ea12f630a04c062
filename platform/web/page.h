#pragma once

#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "platform/file_store.h"
#include "runtime/platform.h"

namespace keyhole::web {

// The page around the game: where it is, what it keeps and what it shows to tools.

// The address of a file beside the page ("walkthroughs/" for the walkthrough pages).
std::string besidePage(std::string_view relative);

// The store in the page's own storage: the data folder lives in the browser's IndexedDB,
// written back after every save.
class PageStore : public PersistentStore {
public:
    explicit PageStore(PersistentStore& file) : file_(file) {}
    bool hasData() const override { return file_.hasData(); }
    bool get(std::string_view key) const override { return file_.get(key); }
    bool write(std::string_view key, bool value) override;

private:
    PersistentStore& file_;
};

// A stream whose every line is added to the page's window.keyholeEvents, where tools
// outside the game follow a play.
class EventLines : public std::streambuf {
protected:
    int_type overflow(int_type c) override;

private:
    std::string line_;
};

// The game's sound and opened pages, also told to the event printer.
class ToldAudio : public AudioDevice {
public:
    ToldAudio(AudioDevice* device, AudioDevice& told) : device_(device), told_(told) {}
    void play(const SoundDecl& sound) override;
    void startMusic(const SoundDecl& music, int repeats) override;
    void stopMusic() override;
    void setVolume(double volume) override;

private:
    AudioDevice* device_;  // null without a sound device
    AudioDevice& told_;
};

class ToldBrowser : public Browser {
public:
    ToldBrowser(Browser& browser, Browser& told) : browser_(browser), told_(told) {}
    void open(std::string_view url) override {
        told_.open(url);
        browser_.open(url);
    }

private:
    Browser& browser_;
    Browser& told_;
};

// Addresses read by the browser's own URL parser, the one that fetches and opens them.
class BrowserAddressParser : public AddressParser {
public:
    std::optional<AddressParts> parse(std::string_view address) const override;
};
const AddressParser& browserAddresses();

// Opens pages in a new tab of the browser, http and https only, with no way back to
// this page from the one opened.
class PageBrowser : public Browser {
public:
    void open(std::string_view url) override;
};

}  // namespace keyhole::web
