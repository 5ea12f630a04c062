#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/desktop/effects.h"
#include "runtime/platform.h"
#include "runtime/stage.h"

namespace keyhole::desktop {

// Tells the player with pictures what the sounds tell, so that the game works muted:
// it stands between the stage and the sound device and browser, and watches the stage
// after each event. A locked thing or a wrong answer ("Closed") shakes the view; a thing
// that opens glows, as it stands once opened; leaving a level shows a banner over the next one's
// first moments; a taken item flies into its slot; a tap on a thing that does nothing at all says
// so; a page handed to the browser, or one no browser could take, is said in a note, and a
// walkthrough page no browser could show is shown in a panel. A save the disk refused is said in a
// note. A player who did not walk the tutorial is taught, once, what to do with the first item
// taken and the first item selected; the data folder remembers it.
class Feedback : public AudioDevice, public Browser, public PersistentStore {
public:
    // Hands a page to the system; false when no browser could take it.
    using Opener = std::function<bool(std::string_view url)>;

    Feedback(AudioDevice* audio, Opener opener, const std::filesystem::path& dataFolder);

    void play(const SoundDecl& sound) override;
    void startMusic(const SoundDecl& music, int repeats) override;
    void stopMusic() override;
    void setVolume(double volume) override;
    // The objects it followed are other objects now; the device is told too.
    void useContent(const Content& content, bool filesChanged) override;
    void open(std::string_view url) override;
    // The store it stands before; without one nothing is saved or read.
    void setStore(PersistentStore* store) { store_ = store; }
    bool hasData() const override { return store_ && store_->hasData(); }
    bool get(std::string_view key) const override { return store_ && store_->get(key); }
    bool write(std::string_view key, bool value) override;

    // A tap is about to reach the stage at that point (stage units).
    void tapping(const Stage& stage, Point at, std::uint32_t now);
    // Looks at what the last event changed.
    void observe(const Stage& stage, std::uint32_t now);
    // What to draw at that moment.
    Effects effectsAt(std::uint32_t now) const;
    // Whether anything still moves at that moment, so that frames must keep coming.
    bool moving(std::uint32_t now) const;

    // The walkthrough panel, while it is open: it takes the taps and the wheel.
    bool panelOpen() const { return !panel_.empty(); }
    void scrollPanel(double lines);
    void closePanel() { panel_.clear(); }

private:
    struct Timed {
        std::uint32_t start = 0, length = 0;
        double at(std::uint32_t now) const;  // 0 to 1 while running, else -1
    };

    void say(std::string text, std::uint32_t now, std::uint32_t length = 2500);
    void teach(const std::string& lesson, std::string text, std::uint32_t now);

    AudioDevice* audio_;
    Opener opener_;
    PersistentStore* store_ = nullptr;
    std::filesystem::path taughtFile_;
    std::set<std::string> taught_;

    std::uint32_t now_ = 0;
    // What a tap could change, as it stood before the tap.
    struct Seen {
        int frame = 0;
        std::vector<int> clipFrames;  // of every standing clip, in drawing order
        std::vector<bool> iconsShown;
        int sounds = 0;
        bool operator==(const Seen&) const = default;
    };
    Seen seen(const Stage& stage) const;
    // Where the glow of a thing that opened goes, as the stage now stands; empty for none.
    Rect openedThing(const Stage& stage) const;

    Point lastTap_;
    ObjectId tappedObject_ = kNoObject;
    std::vector<ObjectId> drawnBeforeTap_;  // sorted
    bool tapPending_ = false;  // a thing with an action was tapped: did anything follow?
    Seen beforeTap_;
    int sounds_ = 0;
    Timed shake_, glow_, banner_, flight_, note_;
    Rect glowAround_;
    std::string bannerLine_;
    ObjectId flying_ = kNoObject;
    Point flyingFrom_;
    std::string note_text_;
    std::vector<std::string> panel_;
    double panelScroll_ = 0;

    int frame_ = 0;
    std::vector<bool> iconShown_;
    bool anySelected_ = false;
    bool walkedTutorial_ = false;
};

// The words of a page of the game's own walkthroughs (a local file: address), one line
// each, or nothing when the address is not such a page.
std::vector<std::string> walkthroughLines(std::string_view url);

}  // namespace keyhole::desktop
