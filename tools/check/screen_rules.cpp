/*
 * Measures a laid-out screen and puts each fault it finds into words. ScreenCheck takes the
 * stage's draw list once, in its constructor; the checks then read that order, the layout and the
 * stage, and append to one list of problems. view() runs the checks of the screen itself,
 * heldItem() those that concern one icon. Both move the list out when they finish, so a
 * ScreenCheck serves a single call, which is how the two free functions use it.
 */
#include "tools/check/screen_rules.h"

#include <algorithm>
#include <cmath>

#include "actions/name_grammar.h"
#include "runtime/screen_layout.h"

namespace keyhole::check {

namespace {

// A missing key and an empty value look the same to the callers. The view points into the
// placement's own map, so it is good only while the placement lives.
std::string_view attr(const Placement& placed, const char* key) {
    auto it = placed.art.find(key);
    return it == placed.art.end() ? std::string_view{} : std::string_view(it->second);
}

// The comparisons are strict, so boxes that only touch do not overlap: one that ends at x = 100 is
// clear of one that starts there.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string pixels(double size) { return std::to_string(static_cast<int>(std::floor(size))); }

class ScreenCheck {
public:
    ScreenCheck(const Stage& stage, const layout::Screen& screen)
        : stage_(stage), screen_(screen), least_(layout::rules().minTextSize) {
        // Later entries are drawn above earlier ones; checkCoveredClues() relies on that order.
        stage_.drawList(order_);
    }

    std::vector<std::string> view() {
        if (screen_.hasCaption && screen_.caption.size < least_) {
            problem("the caption is drawn at " + pixels(screen_.caption.size) +
                    " px, below the least " + pixels(least_) + " px: shorten it");
        }
        for (const layout::Hint& hint : screen_.hints) {
            const std::string& name = stage_.placement(hint.object).name;
            if (hint.size < least_) {
                problem("the hint label of " + name + " (\"" + std::string(hint.text) +
                        "\") is drawn at " + pixels(hint.size) + " px: shorten it");
            }
            for (const ObjectId under : layout::thingsUnder(stage_, hint.band, hint.object)) {
                problem("the hint label of " + name + " lies over " + stage_.placement(under).name +
                        ", another thing to tap");
            }
            if (!hint.placed) {
                // The layout has already decided that the label has no free place; whatOverlaps()
                // only works out the names for the message.
                problem("the hint label of " + name + " finds no free place: it overlaps " +
                        whatOverlaps(hint));
            }
        }
        checkCoveredClues();
        checkButtonWords();
        checkClueSizes();
        checkLetterStrips();
        checkCloseUpUnderButtons();
        return std::move(problems_);
    }

    std::vector<std::string> heldItem(ObjectId icon) {
        checkSelectedName(icon);
        checkItemInView(icon);
        return std::move(problems_);
    }

private:
    void problem(std::string text) { problems_.push_back(std::move(text)); }

    // The objects drawn over every view, and the back and close buttons.
    bool isShellButton(ObjectId id) const {
        const Placement& placed = stage_.placement(id);
        const std::string_view style = attr(placed, "art");
        // The back and close styles count whatever their layer, so such a button is recognised
        // even when it is drawn below the shell's own.
        return placed.layer >= layout::rules().shellLayer || style == "back" || style == "close";
    }

    std::string whatOverlaps(const layout::Hint& hint) const {
        std::vector<std::string> names;
        if (screen_.hasCaption && overlaps(hint.band, screen_.caption.band))
            names.emplace_back("the caption");
        for (const layout::Hint& other : screen_.hints) {
            // The label is told from the others by its address, so the caller must pass an element
            // of screen_.hints, as view() does; a copy would be reported as overlapping itself.
            if (&other != &hint && overlaps(hint.band, other.band))
                names.push_back("the hint label of " + stage_.placement(other.object).name);
        }
        for (ObjectId id : order_) {
            if (!stage_.shown(id)) continue;
            if (isShellButton(id) && overlaps(hint.band, stage_.boundsOf(id)))
                names.push_back(stage_.placement(id).name);
            if (attr(stage_.placement(id), "art") == "letters" &&
                overlaps(hint.band, layout::letterStrip(stage_.boundsOf(id)).band))
                names.push_back("the letter strip of " + stage_.placement(id).name);
        }
        // Nothing here measures the edge: it is the answer left when no caption, label, button or
        // strip overlaps the band.
        if (names.empty()) return "the edge of the view";
        std::string out;
        for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
        return out;
    }

    // A clue is text the player must read: nothing shown is drawn over it.
    void checkCoveredClues() {
        // -1 stands for no open close-up and turns off the timeline filter in the loop.
        const int overlayTimeline =
            screen_.closeUp == kNoObject ? -1 : stage_.placement(screen_.closeUp).ownTimeline;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const ObjectId id = order_[i];
            const Placement& placed = stage_.placement(id);
            if (!stage_.shown(id) || attr(placed, "clue").empty()) continue;
            // Under an open close-up, the view's clues are out of sight on purpose.
            if (overlayTimeline >= 0 && placed.timeline != overlayTimeline) continue;
            const Rect clue = stage_.boundsOf(id);
            // Only what is drawn after the clue can cover it, so the search starts one place
            // further on. Each object that covers the clue gives a problem of its own.
            for (std::size_t j = i + 1; j < order_.size(); ++j) {
                const ObjectId above = order_[j];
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
        for (ObjectId id : order_) {
            const Placement& placed = stage_.placement(id);
            if (!stage_.shown(id) || attr(placed, "art") != "button") continue;
            const std::string_view words = attr(placed, "caption");
            const Rect r = stage_.boundsOf(id);
            // A button 60 high gets a margin of 10, which leaves a box 40 high for its words, with
            // 30 passed as the size; from 72 upwards the margin stays at 12.
            const double margin = std::min(12.0, r.h / 6);
            const double size = layout::fittedSize(
                words, std::min(30.0, r.h * 0.5),
                {r.x + margin, r.y + margin, r.w - 2 * margin, r.h - 2 * margin});
            if (size < least_) {
                problem("the words of " + placed.name + " (\"" + std::string(words) +
                        "\") are drawn at " + pixels(size) + " px");
            }
        }
    }

    // A clue's words wrap within its box and shrink until they fit.
    void checkClueSizes() {
        for (ObjectId id : order_) {
            const Placement& placed = stage_.placement(id);
            const std::string_view clue = attr(placed, "clue");
            if (!stage_.shown(id) || clue.empty()) continue;
            const Rect r = stage_.boundsOf(id);
            // Notes, and clues without a picture, keep 8 px free on each side. Over a picture, 12%
            // is kept on each side: 200 px of width leaves 152 for the words.
            const bool card = attr(placed, "art") == "note" || attr(placed, "picture").empty();
            const Rect box = card
                                 ? Rect{r.x + 8, r.y + 8, r.w - 16, r.h - 16}
                                 : Rect{r.x + r.w * 0.12, r.y + r.h * 0.12, r.w * 0.76, r.h * 0.76};
            const std::string_view given = attr(placed, "size");
            // The size attribute must be a number, as std::stod throws on other text. From here
            // the size goes down by 1 until the words fit or it is no longer above 1, so words
            // that first fit at 20 leave 20 to be compared with the least size.
            double size = given.empty() ? 46 : std::stod(std::string(given));
            while (size > 1 && !fits(clue, size, box)) size -= 1;
            if (size < least_) {
                problem("the clue on " + placed.name + " is drawn at " + pixels(size) +
                        " px: give it more room or fewer words");
            }
        }
    }

    // Tries one size: each stretch between line breaks is wrapped by itself, then the height of
    // all the lines together is held against the box.
    static bool fits(std::string_view text, double size, const Rect& box) {
        std::size_t lines = 0;
        // The test is <= so that the empty stretch after a final line break is counted too: "a"
        // followed by a break takes two lines.
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const auto wrapped = layout::wrapText(text.substr(start, end - start), size, box.w);
            for (const std::string& line : wrapped) {
                // A line that is still too wide after wrapping rules the size out, whatever height
                // is left.
                if (layout::textWidth(line, size) > box.w) return false;
            }
            // An empty stretch wraps to no lines but still takes the height of one.
            lines += std::max<std::size_t>(wrapped.size(), 1);
            start = end + 1;
        }
        return static_cast<double>(lines) * layout::lineHeight(size) <= box.h;
    }

    // A letter wheel's strip of letters stands above it: clear of the view's edge, of
    // things to tap, of labels and of the other wheels' strips.
    void checkLetterStrips() {
        // All the strips are collected first, so that each can be held against those of wheels
        // drawn before and after it.
        std::vector<std::pair<ObjectId, Rect>> strips;
        for (ObjectId id : order_) {
            if (stage_.shown(id) && attr(stage_.placement(id), "art") == "letters")
                strips.emplace_back(id, layout::letterStrip(stage_.boundsOf(id)).band);
        }
        for (std::size_t i = 0; i < strips.size(); ++i) {
            const auto& [wheel, band] = strips[i];
            std::vector<std::string> over;
            if (band.y < 0 || band.x < 0 || band.x + band.w > stage_.content().stageWidth)
                over.emplace_back("the edge of the stage");
            if (screen_.hasCaption && overlaps(band, screen_.caption.band))
                over.emplace_back("the caption");
            for (const layout::Hint& hint : screen_.hints) {
                if (overlaps(band, hint.band))
                    over.push_back("the hint label of " + stage_.placement(hint.object).name);
            }
            for (const ObjectId thing : layout::thingsUnder(stage_, band, wheel))
                over.push_back(stage_.placement(thing).name);
            for (ObjectId id : order_) {
                if (stage_.shown(id) && isShellButton(id) && overlaps(band, stage_.boundsOf(id)))
                    over.push_back(stage_.placement(id).name);
            }
            for (std::size_t j = 0; j < strips.size(); ++j) {
                // Two strips that overlap are reported twice, once for each wheel, since either
                // may be the one to move.
                if (j != i && overlaps(band, strips[j].second))
                    over.push_back("the letter strip of " + stage_.placement(strips[j].first).name);
            }
            // The free height is rounded up before pixels() rounds down: a wheel at 200 with its
            // strip starting at 151.5 asks for 49 px, not 48.
            for (const std::string& what : over) {
                problem("the letter strip above " + stage_.placement(wheel).name + " lies over " +
                        what + ": the wheel needs " +
                        pixels(std::ceil(stage_.boundsOf(wheel).y - band.y)) + " px free above it");
            }
        }
    }

    // The buttons along the top stay over every view, close-ups too: an open close-up's
    // panel keeps below them rather than showing its corners through them.
    void checkCloseUpUnderButtons() {
        if (screen_.closeUp == kNoObject) return;
        const Rect panel = stage_.boundsOf(screen_.closeUp);
        for (ObjectId id : order_) {
            if (!stage_.shown(id) || stage_.placement(id).layer < layout::rules().shellLayer)
                continue;
            const Rect b = stage_.boundsOf(id);
            // Only a button that starts higher than the panel counts; one that lies within the
            // panel, starting at its top or lower, is left alone.
            if (b.y < panel.y && overlaps(b, panel)) {
                problem("the close-up's panel lies under " + stage_.placement(id).name +
                        ", a button along the top: it starts at " + pixels(panel.y) +
                        ", the button ends at " + pixels(b.y + b.h));
            }
        }
    }

    // A held item's name shows over the bag while it is selected, on whatever view.
    void checkSelectedName(ObjectId icon) {
        const std::string& name = stage_.placement(icon).name;
        const std::optional<layout::Hint> band = layout::selectionName(stage_, icon);
        // Without a selection name there is nothing to measure or to overlap.
        if (!band) return;
        if (band->size < least_) {
            problem("the name of the selected " + name + " (\"" + std::string(band->text) +
                    "\") is drawn at " + pixels(band->size) + " px: shorten it");
        }
        // The labels on screen were placed without regard to this name, which the layout handed in
        // does not hold, so they are compared here.
        for (const layout::Hint& hint : screen_.hints) {
            if (overlaps(band->band, hint.band)) {
                problem("the hint label of " + stage_.placement(hint.object).name +
                        " lies where the name of a selected item shows over the bag");
            }
        }
    }

    // A thing drawn in a view with the picture of an item the player holds shows that
    // item twice: the view still shows it where it was taken. A picture that several of
    // the room's items share says nothing of which one is meant.
    void checkItemInView(ObjectId icon) {
        const std::string_view picture = attr(stage_.placement(icon), "picture");
        const std::string_view room = names::room(stage_.placement(icon).name);
        if (picture.empty()) return;
        for (const IconDecl& other : stage_.content().icons) {
            const ObjectId id = stage_.find(other.name);
            // Icons that do not stand on the stage, the icon itself and those of other rooms do
            // not count as sharing the picture. One that does share it ends the whole check.
            if (id != kNoObject && id != icon && names::room(other.name) == room &&
                attr(stage_.placement(id), "picture") == picture)
                return;
        }
        for (ObjectId id : order_) {
            const Placement& placed = stage_.placement(id);
            // Only placements on timeline 0 are looked at, and icons are passed over, or the
            // item's own icon in the bag would be reported as a second showing.
            if (placed.timeline != 0 || !stage_.shown(id) || attr(placed, "art") == "icon" ||
                attr(placed, "picture") != picture || names::room(placed.name) != room)
                continue;
            problem(placed.name + " shows " + std::string(picture) + ", the picture of " +
                    stage_.placement(icon).name +
                    ", while that item is in the bag: hide it once the item is taken");
        }
    }

    const Stage& stage_;
    // Held by reference, like the stage: both must outlive the check.
    const layout::Screen& screen_;
    double least_;
    std::vector<ObjectId> order_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> viewProblems(const Stage& stage, const layout::Screen& screen) {
    return ScreenCheck(stage, screen).view();
}

std::vector<std::string> heldItemProblems(const Stage& stage, const layout::Screen& screen,
                                          ObjectId icon) {
    return ScreenCheck(stage, screen).heldItem(icon);
}

}  // namespace keyhole::check
