#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/curl_address.h"
#include "runtime/content_builder.h"
#include "runtime/platform.h"
#include "runtime/stage.h"

namespace keyhole::test {

// An action that counts into the integer variable its argument names.
inline void bump(const Call& call) {
    Stage& stage = call.stage();
    const std::string name(call.text(0));
    stage.setVar(name, std::get<std::int64_t>(stage.var(name)) + 1);
}

// Records everything the game tells its devices, one line per event, in the same words
// as the headless driver prints them.
class Recorder : public AudioDevice, public Browser, public PersistentStore, public StageObserver {
public:
    void play(const SoundDecl& sound) override { events.push_back("sound " + sound.name); }
    void startMusic(const SoundDecl&, int repeats) override {
        events.push_back("music start " + std::to_string(repeats));
    }
    void stopMusic() override { events.push_back("music stop"); }
    void setVolume(double volume) override;
    void open(std::string_view url) override { events.push_back("open " + std::string(url)); }
    bool hasData() const override { return !store.empty(); }
    bool get(std::string_view key) const override;
    bool write(std::string_view key, bool value) override;
    void stageMoved(int frame, std::string_view) override {
        events.push_back("frame " + std::to_string(frame));
    }
    void defect(std::string_view text) override { defects.push_back(std::string(text)); }

    Services services() { return {this, this, this, this, nullptr, &addresses}; }
    // The events since the last call, which are then forgotten.
    std::vector<std::string> take();

    std::vector<std::string> events;
    std::vector<std::string> defects;
    std::vector<std::pair<std::string, bool>> store;
    CurlAddressParser addresses;
};

// Builds content from asset text and modules; fails the test on any build error.
std::shared_ptr<const Content> buildFixture(const std::string& assets,
                                            std::vector<const ContentModule*> modules);

// The errors of a build that is expected to fail.
std::vector<std::string> buildErrors(const std::string& assets,
                                     std::vector<const ContentModule*> modules);

// Asset text for the six inventory slots standing on frames 1 to `frames`, laid out as
// the shipped bar is.
std::string inventoryBar(int frames);

// The generic action modules every fixture needs.
std::vector<const ContentModule*> genericModules();

// The shipped game's content, loaded once.
std::shared_ptr<const Content> shippedContent();

bool contains(const std::vector<std::string>& lines, const std::string& line);

}  // namespace keyhole::test
