#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace keyhole {

class Content;
struct SoundDecl;

// The interfaces through which the game reaches the machine. Every front end supplies
// its own; the game never includes a front end's headers. Any of them may be absent
// (the content checker runs with none), which makes its calls do nothing.

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // A new, independent playback from the beginning; plays overlap freely.
    virtual void play(const SoundDecl& sound) = 0;
    // Starts the one music channel from its beginning, replacing what it played.
    virtual void startMusic(const SoundDecl& music, int repeats) = 0;
    virtual void stopMusic() = 0;
    // The one global output volume, 0 to 1, for effects and music alike.
    virtual void setVolume(double volume) = 0;
    // The content was built anew from edited assets while the old one still stands: what
    // the device keeps of the old one's sounds is let go. `filesChanged`: sound files
    // changed too. A device that keeps nothing of the content has nothing to do.
    virtual void useContent(const Content& /*content*/, bool /*filesChanged*/) {}
};

class Browser {
public:
    virtual ~Browser() = default;
    virtual void open(std::string_view url) = 0;
};

// The local persistent store "myStuff": boolean keys only.
class PersistentStore {
public:
    virtual ~PersistentStore() = default;
    virtual bool hasData() const = 0;
    virtual bool get(std::string_view key) const = 0;
    // Writes the key and saves the whole store to disk before returning; false when the
    // disk refused it (the value is still held for this run).
    virtual bool write(std::string_view key, bool value) = 0;
};

// The promotion feed's four addresses, by the names of the feed's elements.
struct PromotionFeed {
    std::string mang1_img;
    std::string mang2_img;
    std::string mang1_link_and;
    std::string mang2_link_and;
};

// What the network brings back for one request, handed to the stage on the game's thread.
struct NetworkReply {
    int request = 0;
    // A probe: reachable; a fetch: arrived whole, in time and well formed.
    bool ok = false;
    PromotionFeed feed;                          // a feed fetch
    std::shared_ptr<const std::string> picture;  // a picture fetch: its encoded bytes
};

// Reaches the network without ever making the game wait: every call returns at once and
// the front end later hands each reply to Stage::deliver on the game's thread. Only http
// and https addresses are ever fetched.
class Network {
public:
    virtual ~Network() = default;
    // Reports whether the address can be reached, then again whenever that changes,
    // until the request is cancelled.
    virtual void probe(int request, std::string_view url) = 0;
    virtual void fetchFeed(int request, std::string_view url) = 0;
    virtual void fetchPicture(int request, std::string_view url) = 0;
    // Stops the request; a reply already on its way is ignored by the stage.
    virtual void cancel(int request) = 0;
};

// The parts of an address that the game judges it by.
struct AddressParts {
    std::string scheme;        // lower case: "https"
    std::string host;          // "" when there is none
    bool credentials = false;  // a user name or password before the host
    std::string address;       // the whole address as the parser writes it back
};

// Reads an address with the platform's own URL parser, the one that fetches and opens
// it, so that the game judges an address as the platform will use it. Deliberately this
// one call: which addresses are trusted is the game's rule, not the platform's.
class AddressParser {
public:
    virtual ~AddressParser() = default;
    // Nothing when the parser cannot read it as an address.
    virtual std::optional<AddressParts> parse(std::string_view address) const = 0;
};

// What the game reports about itself, for drivers and tools that watch it.
class StageObserver {
public:
    virtual ~StageObserver() = default;
    virtual void stageMoved(int /*frame*/, std::string_view /*label*/) {}
    virtual void clipMoved(std::string_view /*clip*/, int /*frame*/) {}
    virtual void saved(std::string_view /*key*/, bool /*value*/) {}
    // The store could not save the write; the value is held for the run and saved again
    // with the next write.
    virtual void unsaved(std::string_view /*key*/, bool /*value*/) {}
    // A composed name addressed nothing: a fault of the content, never of the player.
    virtual void defect(std::string_view /*text*/) {}
};

struct Services {
    AudioDevice* audio = nullptr;
    Browser* browser = nullptr;
    PersistentStore* store = nullptr;
    StageObserver* observer = nullptr;
    Network* network = nullptr;
    // Without one, no address from outside the game is trusted.
    const AddressParser* addresses = nullptr;
};

}  // namespace keyhole
