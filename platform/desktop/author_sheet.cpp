/*
 * Turns the state of a stage into the text and outlines of the author's overlay. authorSheet
 * gathers the objects a tap can reach, follows each one's bindings to the variables they read, and
 * then writes the panel from the frame, the close-up, the pointer and those variables.
 * Reachability is worked out geometrically, by cutting the bounds of higher objects out of lower
 * ones. The stage is only read, and the sheet holds its own copies of the names and bounds.
 */
#include "platform/desktop/author_sheet.h"

#include <algorithm>
#include <cmath>

#include "actions/composed_names.h"
#include "rooms/room_frames.h"
#include "runtime/number_text.h"
#include "runtime/screen_layout.h"

namespace keyhole::desktop {

namespace {

// A region this split up is taken for reachable rather than cut further.
constexpr std::size_t kMostPieces = 256;

bool empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

// What is left of the rectangle outside the cut: up to four pieces.
void cutAway(const Rect& r, const Rect& cut, std::vector<Rect>& out) {
    // The overlap of the two rectangles. The pieces above and below take the full width and the
    // side pieces only the overlap's height, so none overlap: cutting 4,4,2,2 out of 0,0,10,10
    // leaves 0,0,10,4 and 0,6,10,4 and 0,4,4,2 and 6,4,4,2, an area of 96.
    const double left = std::max(r.x, cut.x), right = std::min(r.x + r.w, cut.x + cut.w);
    const double top = std::max(r.y, cut.y), bottom = std::min(r.y + r.h, cut.y + cut.h);
    // A cut that misses the rectangle or merely touches its edge leaves it whole.
    if (left >= right || top >= bottom) {
        out.push_back(r);
        return;
    }
    const Rect pieces[] = {
        {r.x, r.y, r.w, top - r.y},                     // above the cut
        {r.x, bottom, r.w, r.y + r.h - bottom},         // below it
        {r.x, top, left - r.x, bottom - top},           // to its left
        {right, top, r.x + r.w - right, bottom - top},  // to its right
    };
    for (const Rect& piece : pieces) {
        if (!empty(piece)) out.push_back(piece);
    }
}

std::string number(double value) { return formatNumber(value); }

std::string rectText(const Rect& r) {
    return number(r.x) + "," + number(r.y) + "," + number(r.w) + "," + number(r.h);
}

// Keeps the order in which names are first met, which is the order the panel lists them in.
void addOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// The variables a step reads when its action runs: its flags and guard, and the names
// its action composes, through a handler's own steps.
void collectReads(const Content& content, const Step& step, std::string_view self, int frame,
                  int overlayFrame, int depth, std::vector<std::string>& names) {
    if (step.guard) {
        for (const std::string& name : step.guard->names()) addOnce(names, name);
    }
    for (const Arg& arg : step.args) {
        if (arg.kind != Arg::Kind::Flag || !arg.condition) continue;
        for (const std::string& name : arg.condition->names()) addOnce(names, name);
    }
    // A step without an action index has only its guard and flags to offer.
    if (step.actionIndex < 0) return;
    const ActionDef& def = content.actions[static_cast<std::size_t>(step.actionIndex)];
    if (def.fn) {
        for (const NameNeed& need :
             composedNames(def.facts.composes, {self, step, frame, overlayFrame})) {
            // Composed names may be of other kinds than variables; those are passed over.
            if (need.kind == NameNeed::Kind::Variable) addOnce(names, need.name);
        }
    } else if (depth < 4) {
        for (const Step& inner : def.handler) {
            // An inner step that names no object acts for the same object as the step that led to
            // it.
            collectReads(content, inner,
                         inner.object.empty() ? self : std::string_view(inner.object), frame,
                         overlayFrame, depth + 1, names);
        }
    }
}

std::string frameLine(const Stage& stage) {
    std::string line = "frame " + std::to_string(stage.frame());
    if (!stage.frameLabel().empty()) line += " · label " + std::string(stage.frameLabel());
    for (std::size_t i = 0; i < kRoomFrames.size(); ++i) {
        const RoomFrames& room = kRoomFrames[i];
        // Entry and exit both belong to the room. Rooms are numbered from one, so the table's
        // first entry is room 01.
        if (stage.frame() < room.entry || stage.frame() > room.exit) continue;
        line += " · room " + names::twoDigits(static_cast<int>(i) + 1);
        if (stage.frame() == room.entry) line += ", its entry";
        if (stage.frame() == room.exit) line += ", its exit";
    }
    return line;
}

std::string closeUpLine(const Stage& stage, ObjectId overlay) {
    const Timeline& own = stage.content().timelines[stage.placement(overlay).ownTimeline];
    const int frame = stage.object(overlay).ownFrame;
    std::string line =
        "close-up: " + stage.placement(overlay).name + " frame " + std::to_string(frame);
    // Own frames count from one while the labels are indexed from zero: frame 3 has labels[2].
    const std::string& label = own.labels[static_cast<std::size_t>(frame - 1)];
    if (!label.empty()) line += " · label " + label;
    return line;
}

std::string placedWhere(const Stage& stage, ObjectId id) {
    const Placement& placed = stage.placement(id);
    return placed.place.line > 0 ? placed.place.describe()
                                 : placed.place.file + ", over its slot";  // an item icon
}

std::string placedAs(const Stage& stage, ObjectId id) {
    const Placement& placed = stage.placement(id);
    return placed.name + " at=" + rectText(stage.boundsOf(id)) +
           " layer=" + std::to_string(placed.layer);
}

}  // namespace

// Relies on tapOrder listing the topmost object first, so that everything before an object in the
// list lies above it. Each object starts as its whole bounds, loses the bounds of all earlier
// ones, and is reached if a piece is left.
std::vector<ObjectId> reachableByTaps(const Stage& stage) {
    std::vector<ObjectId> order;
    stage.tapOrder(order);
    std::vector<ObjectId> reached;
    std::vector<Rect> region, rest;
    for (std::size_t i = 0; i < order.size(); ++i) {
        region.assign(1, stage.boundsOf(order[i]));
        if (empty(region.front())) continue;
        // Stops early once nothing is left, or once the region is in too many pieces; in the
        // second case an object that is in fact covered may still be listed.
        for (std::size_t above = 0; above < i && !region.empty() && region.size() < kMostPieces;
             ++above) {
            const Rect cut = stage.boundsOf(order[above]);
            if (empty(cut)) continue;
            rest.clear();
            for (const Rect& piece : region) cutAway(piece, cut, rest);
            // The pieces are read from one list and written to the other, then exchanged, which
            // also reuses their storage.
            region.swap(rest);
        }
        if (!region.empty()) reached.push_back(order[i]);
    }
    return reached;
}

ObjectId objectUnder(const Stage& stage, Point at) {
    // The list is in drawing order, so walking it backwards meets the topmost object first.
    const std::vector<ObjectId> drawn = stage.drawList();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (stage.shown(*it) && stage.boundsOf(*it).contains(at.x, at.y)) return *it;
    }
    return kNoObject;
}

std::string placementLine(const Stage& stage, ObjectId id) {
    return placedWhere(stage, id) + ": " + placedAs(stage, id);
}

AuthorSheet authorSheet(const Stage& stage, std::optional<Point> pointer,
                        std::vector<std::string> warnings) {
    AuthorSheet sheet;
    sheet.warnings = std::move(warnings);
    // Before the first frame there is no view to describe, but the warnings still have to be
    // shown.
    if (stage.frame() < 1) return sheet;
    const Content& content = stage.content();
    const ObjectId tapped = pointer ? stage.topmostAt(pointer->x, pointer->y) : kNoObject;
    const ObjectId overlay = layout::layOut(stage).closeUp;
    std::vector<std::string> reads;
    for (ObjectId id : reachableByTaps(stage)) {
        const Placement& placed = stage.placement(id);
        const ObjectState& state = stage.object(id);
        sheet.outlines.push_back({id, stage.boundsOf(id), placed.name, placed.layer,
                                  !state.bindings.empty(), id == tapped});
        for (const Binding& binding : state.bindings) {
            // The first test matters: with no close-up open, overlay is kNoObject too, and a
            // binding without a scope would otherwise match it and look up an object that does not
            // exist. A binding without a scope is given the stage's frame, one scoped to the open
            // close-up that clip's own frame, and 0 fills whatever does not apply.
            const bool inOverlay = binding.scope != kNoObject && binding.scope == overlay;
            collectReads(content, *binding.step, placed.name,
                         binding.scope == kNoObject ? stage.frame() : 0,
                         inOverlay ? stage.object(overlay).ownFrame : 0, 0, reads);
        }
    }

    sheet.pointer = pointer;
    sheet.lines.push_back(frameLine(stage));
    if (overlay != kNoObject) sheet.lines.push_back(closeUpLine(stage, overlay));
    if (pointer) {
        // Rounded down to whole stage units, as in 12.7 to 12.
        sheet.lines.push_back("pointer at " + number(std::floor(pointer->x)) + "," +
                              number(std::floor(pointer->y)));
        const ObjectId under = objectUnder(stage, *pointer);
        // The file on a line of its own: the panel stays narrow enough to keep clear of
        // the caption.
        if (under == kNoObject) {
            sheet.lines.emplace_back("under the pointer: nothing");
        } else {
            sheet.lines.push_back("under the pointer: " + placedAs(stage, under));
            sheet.lines.push_back("placed in " + placedWhere(stage, under));
        }
        // Said only when looking and tapping disagree, as when the object on top takes no taps.
        if (tapped != under) {
            sheet.lines.push_back(tapped == kNoObject
                                      ? "a tap there reaches nothing"
                                      : "a tap there reaches " + stage.placement(tapped).name);
        }
    }
    std::string values;
    for (const std::string& name : reads) {
        const auto index = stage.vars().schema().find(name);
        // A name missing from the schema is listed as undeclared rather than dropped, so a
        // misspelt one shows up in the panel.
        values += (values.empty() ? "" : "  ") + name + "=" +
                  (index ? formatValue(stage.vars().get(*index)) : std::string("undeclared"));
    }
    sheet.lines.push_back(values.empty() ? "the bindings read no variables"
                                         : "the bindings read: " + values);
    return sheet;
}

}  // namespace keyhole::desktop
