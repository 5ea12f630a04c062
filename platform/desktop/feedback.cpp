/*
 * Passes sound, browser and save requests on to the real devices and turns what happens into timed
 * visual effects. A tap is bracketed by two calls: tapping() records the stage before the tap is
 * handled, and observe() compares it with the stage afterwards. Sounds played in between start the
 * shake or the glow, stamped with the time of the latest of those calls because play() is given
 * none. effectsAt() then derives the picture from the stored start times without changing
 * anything, and moving() tells whether more frames are needed.
 */
#include "platform/desktop/feedback.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "rooms/room_frames.h"
#include "runtime/screen_layout.h"

namespace keyhole::desktop {

namespace {

// Lengths in milliseconds, used as the length of the matching Timed.
constexpr std::uint32_t kShakeMs = 360, kGlowMs = 800, kBannerMs = 1900, kFlightMs = 480;

// Whole names are compared, case included, so a new opening sound gives no glow until it is listed
// here.
bool opens(std::string_view sound) {
    for (const char* name :
         {"Opendoor", "Openbox", "Opencloset", "Opensafe", "Openwd", "Opendrwr"}) {
        if (sound == name) return true;
    }
    return false;
}

// Both ends of a room's range belong to it. Null means the frame lies in no room; observe()
// compares the returned pointers to tell whether a move stayed in the same room.
const RoomFrames* roomOf(int frame) {
    for (const RoomFrames& room : kRoomFrames) {
        if (frame >= room.entry && frame <= room.exit) return &room;
    }
    return nullptr;
}

// A file: address as a path, its %XX bytes decoded.
std::optional<std::filesystem::path> filePath(std::string_view url) {
    constexpr std::string_view scheme = "file://";
    if (url.substr(0, scheme.size()) != scheme) return std::nullopt;
    std::string path;
    for (std::size_t i = scheme.size(); i < url.size(); ++i) {
        // A percent sign without two characters after it is kept as it stands.
        if (url[i] == '%' && i + 2 < url.size()) {
            path += static_cast<char>(std::stoi(std::string(url.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return std::filesystem::path(path);
}

// The ampersand is replaced last: "&amp;lt;" must end as the text "&lt;", and doing it first would
// turn it into "<". Searching on from at + 1 keeps a character just written from being read again.
std::string unescaped(std::string text) {
    for (const auto& [from, to] :
         {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""},
          std::pair{"&#39;", "'"}, std::pair{"&amp;", "&"}}) {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + 1)) {
            text.replace(at, std::string_view(from).size(), to);
        }
    }
    return text;
}

}  // namespace

// Lines come out grouped by tag, not in page order: headings, then numbered steps, then
// paragraphs. Tags must match exactly, so one with attributes is passed over, and an element
// without its closing tag ends the search for that tag.
std::vector<std::string> walkthroughLines(std::string_view url) {
    const auto path = filePath(url);
    if (!path || path->extension() != ".html") return {};
    std::ifstream in(*path);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    // The game's pages hold a heading and then one step a list item.
    std::vector<std::string> lines;
    const std::string page = text.str();
    int step = 0;
    for (const auto& [open, close] :
         {std::pair{"<h1>", "</h1>"}, std::pair{"<li>", "</li>"}, std::pair{"<p>", "</p>"}}) {
        for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
            at += std::string_view(open).size();
            const std::size_t end = page.find(close, at);
            if (end == std::string::npos) break;
            std::string line = unescaped(page.substr(at, end - at));
            if (std::string_view(open) == "<li>") line = std::to_string(++step) + ". " + line;
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// The end is exclusive and a length of 0 means not running, which is how a default Timed stays
// off. With start 1000 and length 360, time 1180 gives 0.5 and time 1360 gives -1.
double Feedback::Timed::at(std::uint32_t now) const {
    if (length == 0 || now < start || now >= start + length) return -1;
    return static_cast<double>(now - start) / length;
}

// The file holds one lesson name a line, as teach() appends them. If it cannot be read the set
// stays empty and every lesson is still to come.
Feedback::Feedback(AudioDevice* audio, Opener opener, const std::filesystem::path& dataFolder)
    : audio_(audio), opener_(std::move(opener)), taughtFile_(dataFolder / "taught") {
    std::ifstream in(taughtFile_);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) taught_.insert(line);
    }
}

void Feedback::play(const SoundDecl& sound) {
    if (audio_) audio_->play(sound);
    // Counted even with no device, so that a muted game still notices that a tap made a sound.
    ++sounds_;
    if (sound.name == "Closed") {
        shake_ = {now_, kShakeMs};
    } else if (opens(sound.name)) {
        glow_ = {now_, kGlowMs};
    }
}

void Feedback::startMusic(const SoundDecl& music, int repeats) {
    if (audio_) audio_->startMusic(music, repeats);
}
void Feedback::stopMusic() {
    if (audio_) audio_->stopMusic();
}
void Feedback::setVolume(double volume) {
    if (audio_) audio_->setVolume(volume);
}
// Object ids belong to the old content, so a flight under way is dropped before its id could be
// drawn as something else.
void Feedback::useContent(const Content& content, bool filesChanged) {
    flight_ = {};
    flying_ = kNoObject;
    if (audio_) audio_->useContent(content, filesChanged);
}

// The browser is tried first. Only when it fails is the panel refilled, its lines wrapped to the
// panel's width; an address that yields no lines leaves the panel closed and changes the note.
void Feedback::open(std::string_view url) {
    if (opener_ && opener_(url)) {
        say("Opening the page in your browser", now_);
        return;
    }
    panel_.clear();
    for (const std::string& line : walkthroughLines(url)) {
        for (std::string& part : layout::wrapText(line, kPanelTextSize, kPanelTextWidth)) {
            panel_.push_back(std::move(part));
        }
    }
    panelScroll_ = 0;
    say(panel_.empty() ? "No browser could be started to open the page"
                       : "No browser could be started: the walkthrough is shown here",
        now_, 4000);
}

// Returns false with no store as well, but only a store that refused the write brings up the note.
bool Feedback::write(std::string_view key, bool value) {
    if (!store_) return false;
    const bool saved = store_->write(key, value);
    if (!saved) say("Progress cannot be saved", now_, 6000);
    return saved;
}

// There is a single note: a new one replaces the old and restarts the time.
void Feedback::say(std::string text, std::uint32_t now, std::uint32_t length) {
    note_text_ = std::move(text);
    note_ = {now, length};
}

// The lesson is marked in memory as well as in the file, so it is not repeated in this run even if
// the file cannot be written. Having walked the tutorial silences lessons without marking them.
void Feedback::teach(const std::string& lesson, std::string text, std::uint32_t now) {
    if (walkedTutorial_ || taught_.count(lesson)) return;
    taught_.insert(lesson);
    std::ofstream(taughtFile_, std::ios::app) << lesson << '\n';
    say(std::move(text), now, 6000);
}

void Feedback::scrollPanel(double lines) {
    // The size is made a double before subtracting, as an unsigned difference would wrap for a
    // short panel. 20 lines with 13 shown can scroll by 7; 10 lines cannot scroll.
    const double most = std::max(0.0, static_cast<double>(panel_.size()) - kPanelLinesShown);
    panelScroll_ = std::clamp(panelScroll_ + lines, 0.0, most);
}

// Must run before the stage handles the tap, or the snapshot would already hold its result.
void Feedback::tapping(const Stage& stage, Point at, std::uint32_t now) {
    now_ = now;
    lastTap_ = at;
    const ObjectId hit = stage.topmostAt(at.x, at.y);
    // Only a tap on something with bindings can later be answered with "Nothing happens"; bare
    // background stays quiet.
    tapPending_ = hit != kNoObject && !stage.object(hit).bindings.empty();
    tappedObject_ = hit;
    beforeTap_ = seen(stage);
    stage.drawList(drawnBeforeTap_);
    // openedThing() looks ids up here by binary search, which needs them in order.
    std::sort(drawnBeforeTap_.begin(), drawnBeforeTap_.end());
}

Rect Feedback::openedThing(const Stage& stage) const {
    // The opened thing is what the move brought under the tap (the open drawer, the
    // doorway): the largest such thing, so that an item lying in it does not take the
    // glow. Things as large as the view are its backdrop and the close-up's panel.
    const double view = static_cast<double>(stage.content().stageWidth) *
                        static_cast<double>(stage.content().stageHeight);
    Rect best;
    for (const ObjectId id : stage.drawList()) {
        // Whatever was drawn before the tap cannot be what it opened.
        if (std::binary_search(drawnBeforeTap_.begin(), drawnBeforeTap_.end(), id)) continue;
        if (!stage.shown(id)) continue;
        const Rect r = stage.boundsOf(id);
        const bool under = lastTap_.x >= r.x && lastTap_.x < r.x + r.w && lastTap_.y >= r.y &&
                           lastTap_.y < r.y + r.h;
        // On a 1280x720 stage, things of 460800 square units or more are left out.
        if (under && r.w * r.h < view / 2 && r.w * r.h > best.w * best.h) best = r;
    }
    if (best.w > 0) return best;
    // Nothing new: the tapped thing opened where it stands, unless the move took it away.
    if (tappedObject_ != kNoObject && stage.shown(tappedObject_)) {
        return stage.boundsOf(tappedObject_);
    }
    return {};
}

// Equal snapshots mean the tap had no visible or audible result. The running sound count is
// included because a sound alone leaves the stage unchanged.
Feedback::Seen Feedback::seen(const Stage& stage) const {
    Seen now{stage.frame(), {}, {}, sounds_};
    for (ObjectId id : stage.drawList()) {
        if (stage.placement(id).kind == ObjectKind::Clip)
            now.clipFrames.push_back(stage.object(id).ownFrame);
    }
    for (const IconDecl& icon : stage.content().icons) {
        const ObjectId id = stage.find(icon.name);
        // An icon with no object counts as hidden, keeping one entry for each icon.
        now.iconsShown.push_back(id != kNoObject && stage.shown(id));
    }
    return now;
}

// Call it after the stage has handled an event. Frame, icons and selection are each compared with
// the values kept from the previous call, so an effect starts on the change and not again at every
// look.
void Feedback::observe(const Stage& stage, std::uint32_t now) {
    now_ = now;
    if (tapPending_) {
        tapPending_ = false;
        // No move, no sound, nothing shown or hidden, no selection: the player hears and
        // sees nothing, and is told so.
        if (seen(stage) == beforeTap_) {
            say("Nothing happens: something may be needed here", now, 1800);
        }
    }
    // Settled at each look while it shines: a move may reach the stage after the sound.
    if (glow_.at(now) >= 0) glowAround_ = openedThing(stage);
    const Content& content = stage.content();
    const int frame = stage.frame();
    if (frame != frame_) {
        const RoomFrames* left = roomOf(frame_);
        // Only a move from a room's last frame to somewhere outside that room counts as leaving.
        // For a room of frames 20 to 30, going from 30 to 31 shows the banner, while 30 to 25 does
        // not.
        if (left && frame_ == left->exit && roomOf(frame) != left) {
            banner_ = {now, kBannerMs};
            const ObjectId level = stage.find("lvl_txt");
            bannerLine_ = level != kNoObject && roomOf(frame) && !stage.object(level).text.empty()
                              ? "On to level " + stage.object(level).text
                              : "";
        }
        // The guided walk's later steps: whoever saw them knows what items are for.
        const ObjectId walk = stage.find("tut_mc");
        if (frame_ == 19 && walk != kNoObject && stage.object(walk).ownFrame > 3) {
            walkedTutorial_ = true;
        }
        frame_ = frame;
    }
    const ObjectId walk = stage.find("tut_mc");
    if (walk != kNoObject && stage.object(walk).ownFrame > 3) walkedTutorial_ = true;

    iconShown_.resize(content.icons.size(), false);
    bool selected = false;
    for (std::size_t i = 0; i < content.icons.size(); ++i) {
        const ObjectId id = stage.find(content.icons[i].name);
        // Icons count only while the frame is in a room.
        const bool shown = id != kNoObject && stage.shown(id) && roomOf(frame);
        // Newly shown since the last look, so it was just taken. There is one flight at a time: if
        // two icons appear together, the later one flies.
        if (shown && !iconShown_[i]) {
            flying_ = id;
            flyingFrom_ = lastTap_;
            flight_ = {now, kFlightMs};
            teach("first item taken",
                  "It is in your bag now. Tap it there to hold it ready, then tap where it "
                  "belongs",
                  now);
        }
        iconShown_[i] = shown;
        const ObjectId slot = stage.find("invplace_" + std::to_string(content.icons[i].slot));
        // A slot standing on its frame 2 is taken as holding the selected item.
        if (shown && slot != kNoObject && stage.object(slot).ownFrame == 2) selected = true;
    }
    if (selected && !anySelected_) {
        teach("first item selected",
              "Holding an item: tap where it belongs, or open another item large and tap it "
              "there to join them",
              now);
    }
    anySelected_ = selected;
}

Effects Feedback::effectsAt(std::uint32_t now) const {
    Effects e;
    if (const double t = shake_.at(now); t >= 0) {
        // Three full swings that die away. At 30 ms of 360, t is 1/12, the sine is 1 and the shift
        // is 11 units.
        e.shake = 12 * (1 - t) * std::sin(t * 6 * 3.14159265);
    }
    if (const double t = glow_.at(now); t >= 0) {
        e.glow = glowAround_;
        // Half a sine wave: it rises from 0, is brightest halfway and fades to 0.
        e.glowStrength = std::sin(t * 3.14159265);
    }
    if (const double t = banner_.at(now); t >= 0) {
        e.banner = "Escaped!";
        e.bannerLine = bannerLine_;
        // Fades in over the first eighth of its time, stays full, then fades out over the last
        // quarter.
        e.bannerOpacity = std::min({1.0, t * 8, (1 - t) * 4});
    }
    if (const double t = flight_.at(now); t >= 0) {
        e.flying = flying_;
        e.flyingFrom = flyingFrom_;
        e.flyingProgress = t;
    }
    if (const double t = note_.at(now); t >= 0) {
        e.note = note_text_;
        // A 2500 ms note is full after 250 ms and begins to fade about 417 ms before its end.
        e.noteOpacity = std::min({1.0, t * 10, (1 - t) * 6});
    }
    e.panel = panel_;
    e.panelScroll = panelScroll_;
    return e;
}

// An open panel is not counted, since it stands still until it is scrolled. A new Timed effect
// must be added here, or its frames may stop coming.
bool Feedback::moving(std::uint32_t now) const {
    return shake_.at(now) >= 0 || glow_.at(now) >= 0 || banner_.at(now) >= 0 ||
           flight_.at(now) >= 0 || note_.at(now) >= 0;
}

}  // namespace keyhole::desktop
