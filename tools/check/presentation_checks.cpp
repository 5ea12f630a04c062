/*
 * Checks that items and close-ups have names for the player, and that screens, buttons and
 * pictures keep to the layout rules. LayoutPass sorts the placements into parts once; checkFixed()
 * then builds known screens on copies of a launched stage, while reached() takes in screens met
 * during play. Both go through inspect(), which hashes a screen into a view key and a bag key,
 * lays out a new view once and files problems through add(). report() turns the collected problems
 * into findings, so call it after the inspections. The keys seen are guarded by a lock per shard,
 * the views and problems by mutex_.
 */
#include "tools/check/presentation_checks.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "actions/item_names.h"
#include "actions/name_grammar.h"
#include "platform/picture_header.h"
#include "runtime/bounded_file.h"
#include "runtime/screen_layout.h"
#include "runtime/stage.h"
#include "tools/check/reference.h"
#include "tools/check/screen_rules.h"
#include "tools/check/static_checks.h"

namespace keyhole::check {

namespace {

constexpr const char* kLayout = "layout";
// A picture this much off its object's proportions is drawn visibly smaller than it.
constexpr double kShapeTolerance = 0.02;
// 64 MiB, the bound handed to the file reader.
constexpr std::size_t kLargestPicture = std::size_t{64} << 20;
constexpr int kCloseUpOrder = 1000;  // close-ups come after every frame

// A missing key and an empty value look the same to the caller. The view points into the
// placement's own map, so it must not outlive the placement.
std::string_view attr(const Placement& placed, const char* key) {
    auto it = placed.art.find(key);
    return it == placed.art.end() ? std::string_view{} : std::string_view(it->second);
}

std::set<std::string> shippedRoomNumbers(const Content& content) {
    std::set<std::string> numbers;
    for (const RoomReference* room : shippedRooms(content)) numbers.emplace(room->number);
    return numbers;
}

// Folds a value into a running hash with the SplitMix64 steps. The result depends on the order of
// the calls, so the same objects in another draw order give another key. Unsigned overflow wraps
// and is intended.
std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    hash += value + 0x9e3779b97f4a7c15ULL;
    hash = (hash ^ (hash >> 30)) * 0xbf58476d1ce4e5b9ULL;
    hash = (hash ^ (hash >> 27)) * 0x94d049bb133111ebULL;
    return hash ^ (hash >> 31);
}

// Rounds to quarter units so that tiny differences do not make a new screen: 10.3 becomes 41 and
// 10.4 becomes 42. Going through a signed integer keeps negative positions well defined, where a
// direct cast from a negative double would not be.
std::uint64_t quarters(double value) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(value * 4)));
}

// An overlay on its own frame 1 counts as closed even while it is shown.
ObjectId openOverlay(const Stage& stage) {
    const ObjectId overlay = stage.find("examine_mc");
    if (overlay == kNoObject || !stage.shown(overlay) || stage.object(overlay).ownFrame <= 1)
        return kNoObject;
    return overlay;
}

std::string roomOfCloseUp(int own) {
    for (const RoomReference& room : kRooms) {
        if (own >= room.closeUpFirst && own <= room.closeUpLast) return std::string(room.number);
    }
    return "?";
}

// How the screen differs from its frame as placed: things shown or hidden, clips on
// another own frame, the close-up it opens over another view, the item selected.
std::string differences(const Stage& stage, ObjectId overlay, const std::vector<ObjectId>& order) {
    std::vector<std::string> parts;
    if (overlay != kNoObject) parts.push_back("over frame " + std::to_string(stage.frame()));
    // Timelines are indices from 0 up, so -2 matches none of them and leaves just the main
    // timeline in the comparison below.
    const int own = overlay == kNoObject ? -2 : stage.placement(overlay).ownTimeline;
    for (ObjectId id : order) {
        const Placement& placed = stage.placement(id);
        const ObjectState& state = stage.object(id);
        const std::string_view style = attr(placed, "art");
        // A slot on its own frame 2 is the highlighted one. The item is found by the slot number
        // in its declaration: an icon with slot 3 belongs to invplace_3. This has to run before
        // the filter below, which drops slots.
        if (style == "slot" && state.ownFrame == 2) {
            for (const IconDecl& icon : stage.content().icons) {
                const ObjectId held = stage.find(icon.name);
                if (held != kNoObject && stage.shown(held) &&
                    "invplace_" + std::to_string(icon.slot) == placed.name)
                    parts.push_back(icon.name + " selected");
            }
        }
        // Leaves the main timeline and the contents of the open close-up. The overlay itself, the
        // bag and the shell's layers would only add noise to the description.
        if ((placed.timeline != 0 && placed.timeline != own) || id == overlay || style == "icon" ||
            style == "slot" || placed.layer >= layout::rules().shellLayer)
            continue;
        if (state.visible != placed.visible)
            parts.push_back(placed.name + (state.visible ? " shown" : " hidden"));
        if (placed.kind == ObjectKind::Clip && state.ownFrame != 1)
            parts.push_back(placed.name + " on its frame " + std::to_string(state.ownFrame));
    }
    std::string text;
    // simpler() counts the commas put in here to compare the number of differences, so the
    // separator must stay a comma.
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// The simpler of two descriptions of a screen: fewer differences, then the shorter.
bool simpler(const std::string& a, const std::string& b) {
    const auto count = [](const std::string& t) { return std::count(t.begin(), t.end(), ','); };
    // An undisturbed screen has an empty description and beats any other. It needs its own test,
    // since one difference also has no comma.
    if (a.empty() != b.empty()) return a.empty();
    if (count(a) != count(b)) return count(a) < count(b);
    // The alphabetical tie-break makes this a full ordering, so the description kept does not
    // depend on which thread reports first.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::string units(double value) { return std::to_string(static_cast<long>(std::lround(value))); }

// The proportions a picture file declares, read from its first bytes.
std::optional<std::pair<double, double>> shapeOf(const std::filesystem::path& file) {
    // A file that cannot be read or declares no size gives nullopt, and the callers then skip the
    // comparison.
    const BoundedRead read = readBoundedFile(file, kLargestPicture);
    if (read.status != BoundedRead::Status::Read) return std::nullopt;
    if (file.extension() == ".svg") {
        const auto shape = declaredVectorShape(read.text);
        if (!shape) return std::nullopt;
        return std::pair{shape->width, shape->height};
    }
    const auto size = declaredPictureSize(read.text);
    if (!size) return std::nullopt;
    return std::pair{static_cast<double>(size->width), static_cast<double>(size->height)};
}

}  // namespace

void checkItemNames(const Content& content, Findings& findings) {
    const std::set<std::string> rooms = shippedRoomNumbers(content);
    // The length is tested first, so names::room() is asked only about names longer than three
    // characters.
    auto shipped = [&](std::string_view name) {
        return name.size() > 3 && rooms.count(std::string(names::room(name)));
    };
    for (const IconDecl& icon : content.icons) {
        if (!shipped(icon.name) || !itemName(content, icon.name).empty()) continue;
        findings.problem(std::string(names::room(icon.name)),
                         "icon " + icon.name + " has no name for the player: give it an item " +
                             "record with a caption in the room's assets");
    }
    const ObjectId overlay = [&] {
        const auto& found = content.placementsNamed("examine_mc");
        return found.empty() ? kNoObject : found.front();
    }();
    if (overlay != kNoObject) {
        const Timeline& own =
            content.timelines[static_cast<std::size_t>(content.placements[overlay].ownTimeline)];
        std::string lastIcon;  // of the nearest labelled close-up at or before the frame
        for (int frame = 1; frame <= own.frameCount; ++frame) {
            const auto index = static_cast<std::size_t>(frame - 1);
            const std::string& label = own.labels[index];
            const std::string icon = closeUpIcon(label);
            // A labelled frame becomes the reference for the frames after it even when its own
            // item has a name. If frame 5 is labelled for an item and frame 6 is scripted without
            // a label, frame 6 is reported under the room of frame 5's item.
            if (!icon.empty()) {
                lastIcon = icon;
                if (!shipped(icon) || !itemName(content, icon).empty()) continue;
                findings.problem(std::string(names::room(icon)),
                                 "close-up \"" + label + "\" (overlay frame " +
                                     std::to_string(frame) + ") has no title: its item " + icon +
                                     " has no name");
                continue;
            }
            // A close-up reached a step on from the one before it needs a caption of its own.
            if (lastIcon.empty() || !shipped(lastIcon) || !own.scripted[index] ||
                !closeUpTitle(content, own, frame).empty())
                continue;
            findings.problem(std::string(names::room(lastIcon)),
                             "close-up overlay frame " + std::to_string(frame) +
                                 ", a step on from " + lastIcon + "'s, has no title: give it " +
                                 "a frame record with in=examine_mc and a caption");
        }
    }
    // Stray items match no icon, so there is no room to take from them and they are filed under
    // the shell.
    for (const std::string& stray : content.strayItems) {
        findings.problem("shell", stray + ": names no item icon of the game");
    }
}

LayoutPass::LayoutPass(std::shared_ptr<const Content> content) : content_(std::move(content)) {
    // Pushes exactly one entry per placement in the order of the content, because keysOf() and
    // inspect() use an ObjectId as the index into part_.
    for (const Placement& placed : content_->placements) {
        const std::string_view style = attr(placed, "art");
        if (style == "icon" || style == "slot") {
            part_.push_back(style == "icon" ? Part::Icon : Part::Slot);
        } else if (placed.name == "examine_mc") {
            part_.push_back(Part::Overlay);
        } else if (placed.timeline == 0 && placed.layer < layout::rules().shellLayer &&
                   style != "back" && style != "close") {
            // Back and close buttons are left out of View and fall to Other, as do objects off the
            // main timeline, so they still count in the key while a close-up is open.
            part_.push_back(Part::View);
        } else {
            part_.push_back(Part::Other);
        }
    }
}

void LayoutPass::checkFixed(const std::filesystem::path& pictures) {
    checkOneLookPerKind();
    if (!pictures.empty()) checkPictureShapes(pictures);
    // Launched once and then copied for each screen, so that nothing done to show one screen
    // carries over to the next.
    Stage base(content_, {}, 1);
    base.launch();
    std::vector<int> frames;
    for (const ShellFrame& shell : kShellFrames) {
        if (shell.frame > 1) frames.push_back(shell.frame);
    }
    const std::vector<const RoomReference*> rooms = shippedRooms(*content_);
    for (const RoomReference* room : rooms) {
        for (int frame = room->firstFrame; frame <= room->lastFrame; ++frame) {
            // Frames count from 1 and the vector from 0. Frames without a scene script are passed
            // over.
            if (content_->stage().scripted[static_cast<std::size_t>(frame - 1)])
                frames.push_back(frame);
        }
    }
    for (const int frame : frames) {
        Stage stage = base;
        stage.goToFrame(frame);
        inspect(stage, {frame, "frame " + std::to_string(frame)}, "");
    }
    // Each step of the guided walk.
    {
        Stage walk = base;
        walk.goToFrame(19);
        const ObjectId clip = walk.find("tut_mc");
        const int steps =
            clip == kNoObject
                ? 0
                : content_->timelines[static_cast<std::size_t>(walk.placement(clip).ownTimeline)]
                      .frameCount;
        // Without the clip, steps is 0 and the loop does not run. Each step starts from a fresh
        // copy of the walk rather than from the step before.
        for (int step = 2; step <= steps; ++step) {
            Stage stage = walk;
            stage.clipGoTo(stage.find("tut_mc"), step);
            inspect(stage, {19, "tutorial step " + std::to_string(step)}, "");
        }
    }
    // Each close-up of a shipped room, opened over the room's entry frame.
    for (const RoomReference* room : rooms) {
        // A first close-up of 0 marks a room that has none.
        if (room->closeUpFirst == 0) continue;
        for (int own = room->closeUpFirst; own <= room->closeUpLast; ++own) {
            Stage stage = base;
            stage.goToFrame(room->firstFrame);
            const ObjectId overlay = stage.find("examine_mc");
            if (overlay == kNoObject) return;
            // Both changes are needed: an overlay counts as open only when it is shown and past
            // its own frame 1. Otherwise the screen would be keyed and described as the plain
            // entry frame.
            stage.object(overlay).visible = true;
            stage.clipGoTo(overlay, own);
            inspect(stage,
                    {kCloseUpOrder + own,
                     "close-up " + std::to_string(own) + " of room " + std::string(room->number)},
                    "");
        }
    }
}

void LayoutPass::reached(const Stage& stage) { inspect(stage, {}, {}); }

// What the rules read of a screen: the frame and, for each object standing, whether it
// shows, whether it can be tapped, where it stands and the own frame of a clip. The bag's
// icons and slots go into a key of their own: the view's layout does not depend on them.
// Variables, texts, turns and tints are left out: they move no word on the screen.
LayoutPass::Keys LayoutPass::keysOf(const Stage& stage, std::vector<ObjectId>& order) const {
    // Fills the caller's vector, which inspect() goes on to use after the keys are made.
    stage.drawList(order);
    // Under an open close-up only the buttons over every view count of the view.
    const bool closeUp = std::any_of(order.begin(), order.end(), [&](ObjectId id) {
        return part_[static_cast<std::size_t>(id)] == Part::Overlay && stage.shown(id) &&
               stage.object(id).ownFrame > 1;
    });
    Keys keys;
    // Under a close-up the frame number is replaced by 0, so the same close-up opened over frame
    // 30 and over frame 31 starts from the same hash and can share one layout.
    keys.view = mix(0, static_cast<std::uint64_t>(closeUp ? 0 : stage.frame()));
    keys.bag = keys.view;
    for (ObjectId id : order) {
        const ObjectState& state = stage.object(id);
        const bool shown = stage.shown(id);
        switch (part_[static_cast<std::size_t>(id)]) {
            case Part::Icon:
                // Just the icons that show are mixed in, so a hidden icon changes neither key.
                if (shown) keys.bag = mix(keys.bag, static_cast<std::uint64_t>(id));
                continue;
            case Part::Slot:
                // A slot's highlight enters no key: selecting an item does not make a new screen
                // here, and inspect() tries each item in the bag by itself.
                continue;
            case Part::View:
                if (closeUp) continue;
                break;
            case Part::Overlay:
            case Part::Other:
                break;
        }
        // Packs the id above the two flags so they cannot overlap: object 5, shown and tappable,
        // gives 40 + 2 + 1 = 43.
        keys.view = mix(keys.view, static_cast<std::uint64_t>(id) << 3 | std::uint64_t{shown} << 1 |
                                       std::uint64_t{state.tappable});
        // The shifts bind tighter than ^, so the height on the screen, the width and the own frame
        // are placed in different bits before they are combined.
        keys.view = mix(keys.view, quarters(state.y) << 32 ^ quarters(state.width) ^
                                       static_cast<std::uint64_t>(state.ownFrame) << 48);
    }
    // The finished view key goes in last, so the same bag over a different view gets a different
    // bag key. inspect() relies on this when it tests the bag key alone.
    keys.bag = mix(keys.bag, keys.view);
    return keys;
}

bool LayoutPass::firstTime(std::uint64_t key) {
    // A key leads to the same shard each time, so one shard's lock is enough to decide who came
    // first, while threads with keys in other shards need not wait.
    Shard& shard = shards_[key % shards_.size()];
    const std::lock_guard lock(shard.mutex);
    // The set serves both the bag keys and the keys of a view with one item; insert() tells in one
    // step whether the key was new.
    return shard.keys.insert(key).second;
}

void LayoutPass::inspect(const Stage& stage, Where where, const std::string& state) {
    // One buffer per thread, kept between calls to save allocations. keysOf() refills it, and the
    // description and the item loop below read that same list.
    thread_local std::vector<ObjectId> order;
    const Keys keys = keysOf(stage, order);
    if (!firstTime(keys.bag)) return;
    const ObjectId overlay = openOverlay(stage);
    // Must come before `where` is filled in, because an empty name is the sign that the screen has
    // to describe itself.
    const std::string described = where.second.empty() ? differences(stage, overlay, order) : state;
    if (where.second.empty() && overlay == kNoObject) {
        where = {stage.frame(), "frame " + std::to_string(stage.frame())};
    } else if (where.second.empty()) {
        // Own frame 12 sorts as 1012, behind the ordinary frames.
        const int own = stage.object(overlay).ownFrame;
        where = {kCloseUpOrder + own,
                 "close-up " + std::to_string(own) + " of room " + roomOfCloseUp(own)};
    }
    std::shared_ptr<const layout::Screen> screen;
    {
        const std::lock_guard lock(mutex_);
        // A view may be known although the bag is new; its layout is then reused for the item
        // checks.
        if (auto known = views_.find(keys.view); known != views_.end()) screen = known->second;
    }
    if (!screen) {
        // Laid out without holding the lock, so other threads are not held up. Two threads may
        // both build the same view; try_emplace keeps the first.
        auto made = std::make_shared<const layout::Screen>(layout::layOut(stage));
        bool first = false;
        {
            const std::lock_guard lock(mutex_);
            auto [it, added] = views_.try_emplace(keys.view, std::move(made));
            screen = it->second;
            first = added;
        }
        // Just the thread whose layout was stored checks the view, so its problems are not worked
        // out twice. The other goes on with the stored layout.
        if (first) {
            for (const std::string& text : viewProblems(stage, *screen)) {
                add(where, described, text);
            }
        }
    }
    // Each item in the bag, once over this view.
    for (ObjectId id : order) {
        // firstTime() has to be the last test, since asking also marks the item as done over this
        // view. The item is tested with every view it is met on, whatever else the bag holds.
        if (part_[static_cast<std::size_t>(id)] != Part::Icon || !stage.shown(id) ||
            !firstTime(mix(keys.view, ~static_cast<std::uint64_t>(id))))
            continue;
        const std::string selected = stage.placement(id).name + " selected";
        for (const std::string& text : heldItemProblems(stage, *screen, id)) {
            add(where, described.empty() ? selected : described + ", " + selected, text);
        }
    }
}

void LayoutPass::add(const Where& where, std::string state, const std::string& text) {
    const std::lock_guard lock(mutex_);
    // The state is copied into the new entry, not moved, because the next line still needs it when
    // the problem was already known.
    auto [it, added] = problems_.try_emplace({where, text}, Problem{state, text});
    // A problem first met with "door shown, lamp hidden" is later told with "door shown" alone if
    // that also brings it out.
    if (!added && simpler(state, it->second.state)) it->second.state = std::move(state);
}

void LayoutPass::report(Findings& findings) const {
    const std::lock_guard lock(mutex_);
    // The map is sorted by number, then name, then text, which gives the order of the report
    // however the threads ran.
    for (const auto& [key, problem] : problems_) {
        const std::string& where = key.first.second;
        // A full line reads "frame 12 (door shown): text". Problems of the whole game have no name
        // and no state, so just their text remains.
        findings.problem(kLayout, (where.empty() ? "" : where) +
                                      (problem.state.empty() ? "" : " (" + problem.state + ")") +
                                      (where.empty() ? "" : ": ") + problem.text);
    }
}

std::size_t LayoutPass::screens() const {
    const std::lock_guard lock(mutex_);
    return views_.size();
}

// Buttons of one kind look the same wherever they are: one size for every back button,
// one for every close button.
void LayoutPass::checkOneLookPerKind() {
    for (const char* kind : {"back", "close"}) {
        std::map<std::string, std::vector<std::string>> looks;
        for (const Placement& placed : content_->placements) {
            if (attr(placed, "art") != kind) continue;
            // Fractions are cut off, so widths of 40.2 and 40.9 count as the same look.
            looks[std::to_string(static_cast<int>(placed.rect.w)) + "x" +
                  std::to_string(static_cast<int>(placed.rect.h))]
                .push_back(placed.name);
        }
        if (looks.size() <= 1) continue;
        std::string text = std::string("the ") + kind + " buttons have " +
                           std::to_string(looks.size()) + " looks:";
        for (const auto& [look, names] : looks) {
            text +=
                " " + look + " (" + names.front() + (names.size() > 1 ? " and others" : "") + ")";
        }
        // The number -1 puts problems of the whole game ahead of those of a frame.
        add({-1, ""}, "", text);
    }
}

// A picture keeps its own proportions, so an object of another shape shows it smaller
// than itself, with a band of nothing that still takes taps: the object's box and its
// picture must agree. Backgrounds fill the view above the bag.
void LayoutPass::checkPictureShapes(const std::filesystem::path& pictures) {
    std::map<std::string, std::optional<std::pair<double, double>>> shapes;
    auto shape = [&](const std::string& name) {
        auto it = shapes.find(name);
        // A failed read is remembered as nullopt too, so each file is opened once however many
        // objects use it.
        if (it == shapes.end()) it = shapes.emplace(name, shapeOf(pictures / name)).first;
        return it->second;
    };
    auto off = [](const std::pair<double, double>& picture, double w, double h) {
        // Compares the two width-to-height ratios. For a 200 x 100 picture, an object of 101 x 50
        // is off by about 0.01 and passes, while one of 100 x 60 is off by 0.2 and is reported.
        return std::abs((picture.first / picture.second) / (w / h) - 1) > kShapeTolerance;
    };
    for (const Placement& placed : content_->placements) {
        const std::string_view style = attr(placed, "art");
        const std::string_view name = attr(placed, "picture");
        // Tiles in the bag, jigsaw pieces and a mask's reach draw their pictures their own way.
        if (name.empty() || style == "icon" || style == "jigsaw" || style == "bar-fill" ||
            placed.rect.w <= 0 || placed.rect.h <= 0)
            continue;
        // Both sides of the object are above zero by now, which the division in off() needs.
        const auto picture = shape(std::string(name));
        if (!picture || !off(*picture, placed.rect.w, placed.rect.h)) continue;
        // Keeps the object's width and derives the height: 100 wide with a 200 x 100 picture gives
        // 50.
        const double fittingHeight = placed.rect.w * picture->second / picture->first;
        add({-1, ""}, "",
            placed.place.describe() + ": " + placed.name + " is " + units(placed.rect.w) + " x " +
                units(placed.rect.h) + " but its picture " + std::string(name) + " is " +
                units(picture->first) + " x " + units(picture->second) +
                ": give the object its picture's proportions (" + units(placed.rect.w) + " x " +
                units(fittingHeight) + ") or the picture the object's");
    }
    const Timeline& stage = content_->stage();
    const double viewW = content_->stageWidth, viewH = layout::rules().viewBottom;
    std::set<std::string> backgrounds;
    for (int frame = 1; frame <= stage.frameCount; ++frame) {
        const auto& art = stage.art[static_cast<std::size_t>(frame - 1)];
        auto it = art.find("background");
        // Each background is compared once and reported with the first frame that uses it.
        if (it == art.end() || !backgrounds.insert(it->second).second) continue;
        const auto picture = shape(it->second);
        if (!picture || !off(*picture, viewW, viewH)) continue;
        add({-1, ""}, "",
            "frame " + std::to_string(frame) + ": the background " + it->second + " is " +
                units(picture->first) + " x " + units(picture->second) + ", not the view's " +
                units(viewW) + " x " + units(viewH));
    }
}

}  // namespace keyhole::check
