#include "tools/check/presentation_checks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "actions/item_names.h"
#include "actions/name_grammar.h"
#include "runtime/screen_layout.h"
#include "runtime/stage.h"
#include "tools/check/reference.h"
#include "tools/check/static_checks.h"

namespace keyhole::check {

namespace {

constexpr const char* kLayout = "layout";

std::string_view attr(const Placement& placed, const char* key) {
    auto it = placed.art.find(key);
    return it == placed.art.end() ? std::string_view{} : std::string_view(it->second);
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string pixels(double size) { return std::to_string(static_cast<int>(std::floor(size))); }

std::set<std::string> shippedRoomNumbers(const Content& content) {
    std::set<std::string> numbers;
    for (const RoomReference* room : shippedRooms(content)) numbers.emplace(room->number);
    return numbers;
}

// One screen to hold to the rules: a stage frame, or a close-up open over its room.
class ScreenCheck {
public:
    ScreenCheck(const Stage& stage, std::string where, Findings& findings)
        : stage_(stage), where_(std::move(where)), findings_(findings) {}

    void run() {
        const layout::Screen screen = layout::layOut(stage_);
        const double least = layout::rules().minTextSize;
        if (screen.hasCaption && screen.caption.size < least) {
            problem("the caption is drawn at " + pixels(screen.caption.size) +
                    " px, below the least " + pixels(least) + " px: shorten it");
        }
        for (const layout::Hint& hint : screen.hints) {
            const std::string name = stage_.placement(hint.object).name;
            if (hint.size < least) {
                problem("the hint label of " + name + " (\"" + std::string(hint.text) +
                        "\") is drawn at " + pixels(hint.size) + " px: shorten it");
            }
            for (const ObjectId under : layout::thingsUnder(stage_, hint.band, hint.object)) {
                problem("the hint label of " + name + " lies over " + stage_.placement(under).name +
                        ", another thing to tap");
            }
            if (!hint.placed) {
                problem("the hint label of " + name + " finds no free place: it overlaps " +
                        whatOverlaps(screen, hint));
            }
        }
        if (screen.hasSelection && screen.selection.size < least) {
            problem("the name of the selected " + stage_.placement(screen.selection.object).name +
                    " is drawn at " + pixels(screen.selection.size) + " px");
        }
        checkCoveredClues(screen);
        checkButtonWords();
        checkClueSizes();
    }

private:
    void problem(const std::string& text) { findings_.problem(kLayout, where_ + ": " + text); }

    std::string whatOverlaps(const layout::Screen& screen, const layout::Hint& hint) const {
        std::vector<std::string> names;
        if (screen.hasCaption && overlaps(hint.band, screen.caption.band))
            names.emplace_back("the caption");
        for (const layout::Hint& other : screen.hints) {
            if (&other != &hint && overlaps(hint.band, other.band))
                names.push_back("the hint label of " + stage_.placement(other.object).name);
        }
        for (ObjectId id : stage_.drawList()) {
            const Placement& placed = stage_.placement(id);
            const std::string_view style = attr(placed, "art");
            if (!stage_.shown(id) ||
                (placed.layer < layout::rules().shellLayer && style != "back" && style != "close"))
                continue;
            if (overlaps(hint.band, stage_.boundsOf(id))) names.push_back(placed.name);
        }
        if (names.empty()) return "the edge of the view";
        std::string out;
        for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
        return out;
    }

    // A clue is text the player must read: nothing shown is drawn over it.
    void checkCoveredClues(const layout::Screen& screen) {
        const std::vector<ObjectId> order = stage_.drawList();
        const int overlayTimeline =
            screen.closeUp == kNoObject ? -1 : stage_.placement(screen.closeUp).ownTimeline;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const ObjectId id = order[i];
            const Placement& placed = stage_.placement(id);
            if (!stage_.shown(id) || attr(placed, "clue").empty()) continue;
            // Under an open close-up, the view's clues are out of sight on purpose.
            if (overlayTimeline >= 0 && placed.timeline != overlayTimeline) continue;
            const Rect clue = stage_.boundsOf(id);
            for (std::size_t j = i + 1; j < order.size(); ++j) {
                const ObjectId above = order[j];
                if (!stage_.shown(above) || !layout::coversBeneath(stage_, above)) continue;
                if (overlaps(clue, stage_.boundsOf(above))) {
                    problem("the clue on " + placed.name + " is covered by " +
                            stage_.placement(above).name);
                }
            }
        }
    }

    // Buttons with words shrink them to their box.
    void checkButtonWords() {
        for (ObjectId id : stage_.drawList()) {
            const Placement& placed = stage_.placement(id);
            if (!stage_.shown(id) || attr(placed, "art") != "button") continue;
            const std::string_view words = attr(placed, "caption");
            const Rect r = stage_.boundsOf(id);
            const double margin = std::min(12.0, r.h / 6);
            const double size = layout::fittedSize(
                words, std::min(30.0, r.h * 0.5),
                {r.x + margin, r.y + margin, r.w - 2 * margin, r.h - 2 * margin});
            if (size < layout::rules().minTextSize) {
                problem("the words of " + placed.name + " (\"" + std::string(words) +
                        "\") are drawn at " + pixels(size) + " px");
            }
        }
    }

    // A clue's words wrap within its box and shrink until they fit.
    void checkClueSizes() {
        for (ObjectId id : stage_.drawList()) {
            const Placement& placed = stage_.placement(id);
            const std::string_view clue = attr(placed, "clue");
            if (!stage_.shown(id) || clue.empty()) continue;
            const Rect r = stage_.boundsOf(id);
            const bool card = attr(placed, "art") == "note" || attr(placed, "picture").empty();
            const Rect box = card
                                 ? Rect{r.x + 8, r.y + 8, r.w - 16, r.h - 16}
                                 : Rect{r.x + r.w * 0.12, r.y + r.h * 0.12, r.w * 0.76, r.h * 0.76};
            const std::string_view given = attr(placed, "size");
            double size = given.empty() ? 46 : std::stod(std::string(given));
            while (size > 1 && !fits(clue, size, box)) size -= 1;
            if (size < layout::rules().minTextSize) {
                problem("the clue on " + placed.name + " is drawn at " + pixels(size) +
                        " px: give it more room or fewer words");
            }
        }
    }

    static bool fits(std::string_view text, double size, const Rect& box) {
        std::size_t lines = 0;
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const auto wrapped = layout::wrapText(text.substr(start, end - start), size, box.w);
            for (const std::string& line : wrapped) {
                if (layout::textWidth(line, size) > box.w) return false;
            }
            lines += std::max<std::size_t>(wrapped.size(), 1);
            start = end + 1;
        }
        return static_cast<double>(lines) * layout::lineHeight(size) <= box.h;
    }

    const Stage& stage_;
    std::string where_;
    Findings& findings_;
};

// Buttons of one kind look the same wherever they are: one size for every back button,
// one for every close button.
void checkOneLookPerKind(const Content& content, Findings& findings) {
    for (const char* kind : {"back", "close"}) {
        std::map<std::string, std::vector<std::string>> looks;
        for (const Placement& placed : content.placements) {
            if (attr(placed, "art") != kind) continue;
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
        findings.problem(kLayout, text);
    }
}

}  // namespace

void checkItemNames(const Content& content, Findings& findings) {
    const std::set<std::string> rooms = shippedRoomNumbers(content);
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
    for (const std::string& stray : content.strayItems) {
        findings.problem("shell", stray + ": names no item icon of the game");
    }
}

void checkLayout(const std::shared_ptr<const Content>& content, Findings& findings) {
    checkOneLookPerKind(*content, findings);
    Stage base(content, {}, 1);
    base.launch();
    std::vector<std::pair<int, std::string>> frames;
    for (const ShellFrame& shell : kShellFrames) {
        if (shell.frame > 1)
            frames.emplace_back(shell.frame, "frame " + std::to_string(shell.frame));
    }
    const std::vector<const RoomReference*> rooms = shippedRooms(*content);
    for (const RoomReference* room : rooms) {
        for (int frame = room->firstFrame; frame <= room->lastFrame; ++frame) {
            if (content->stage().scripted[static_cast<std::size_t>(frame - 1)])
                frames.emplace_back(frame, "frame " + std::to_string(frame));
        }
    }
    for (const auto& [frame, where] : frames) {
        Stage stage = base;
        stage.goToFrame(frame);
        ScreenCheck(stage, where, findings).run();
    }
    // Each step of the guided walk.
    {
        Stage walk = base;
        walk.goToFrame(19);
        const ObjectId clip = walk.find("tut_mc");
        const int steps =
            clip == kNoObject
                ? 0
                : content->timelines[static_cast<std::size_t>(walk.placement(clip).ownTimeline)]
                      .frameCount;
        for (int step = 2; step <= steps; ++step) {
            Stage stage = walk;
            stage.clipGoTo(stage.find("tut_mc"), step);
            ScreenCheck(stage, "tutorial step " + std::to_string(step), findings).run();
        }
    }
    // Each close-up of a shipped room, opened over the room's entry frame.
    for (const RoomReference* room : rooms) {
        if (room->closeUpFirst == 0) continue;
        for (int own = room->closeUpFirst; own <= room->closeUpLast; ++own) {
            Stage stage = base;
            stage.goToFrame(room->firstFrame);
            const ObjectId overlay = stage.find("examine_mc");
            if (overlay == kNoObject) return;
            stage.object(overlay).visible = true;
            stage.clipGoTo(overlay, own);
            ScreenCheck(stage,
                        "close-up " + std::to_string(own) + " of room " + std::string(room->number),
                        findings)
                .run();
        }
    }
}

}  // namespace keyhole::check
