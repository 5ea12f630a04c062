/*
 * Turns gaps between the content's tables and what play shows into findings, filed under a room
 * number or under "shell". The first two checks read the built content alone, while the last
 * compares one room's frames with the set a search reached. The helpers before them work out which
 * room a flag, clip or frame belongs to; an empty room number means none and keeps such a frame
 * out of the checks. The checks share nothing but the findings they add to.
 */
#include "tools/check/coverage_checks.h"

#include <algorithm>
#include <set>

#include "tools/check/puzzle_entry.h"

namespace keyhole::check {

namespace {

std::string partOfOwner(const std::string& owner) {
    // Searching back from position 0 tests the prefix alone: "room 02" gives "02", and an owner
    // that does not start with "room " gives "shell".
    return owner.rfind("room ", 0) == 0 ? owner.substr(5) : "shell";
}

// "icode_02": "i", a kind of puzzle, "_" and the room; the items' own flags are not.
bool isSolvedFlag(std::string_view name, std::string_view room) {
    if (name.size() < 5 || name[0] != 'i' || !name.ends_with("_" + std::string(room))) {
        return false;
    }
    // The 4 covers the leading "i" and a three-character suffix, so room numbers are taken to be
    // two characters long: "icode_02" has 8 characters and leaves the 4 of "code". A kind with an
    // underscore of its own, as in "ibox_a_02", is refused.
    const std::string_view kind = name.substr(1, name.size() - 4);
    return !kind.empty() && kind.find('_') == std::string_view::npos;
}

// The room a timeline's own frame belongs to: the overlay's close-ups by their frames,
// any other clip by its name; "" for none.
std::string roomOfClipFrame(const Content& content, int timeline, int frame) {
    const Timeline& clip = content.timelines[timeline];
    if (clip.name == "examine_mc") {
        for (const RoomReference& room : kRooms) {
            // A closeUpFirst of 0 means the room has no close-ups, so its range is not tried.
            if (room.closeUpFirst && frame >= room.closeUpFirst && frame <= room.closeUpLast) {
                return std::string(room.number);
            }
        }
        return {};
    }
    const std::string_view name = clip.name;
    // The length test guards the reads of name[0] and name[3]. A clip named "s02_door" gives "02".
    return name.size() > 4 && name[0] == 's' && name[3] == '_' ? std::string(name.substr(1, 2))
                                                               : std::string{};
}

std::string roomNumberOf(int frame) {
    const RoomReference* room = roomOfFrame(frame);
    return room ? std::string(room->number) : std::string{};
}

// True when a script of a frame of the placement's span that holds `frame` binds it.
bool boundOnSpan(const Content& content, ObjectId id, int frame) {
    const Placement& placed = content.placements[id];
    const Timeline& timeline = content.timelines[placed.timeline];
    for (const Span& span : placed.spans) {
        if (!span.holds(frame)) continue;
        for (int f = span.first; f <= span.last; ++f) {
            for (const Step& step : timeline.scripts[f - 1]) {
                // A binding on any frame of the span counts, even one after the frame asked about:
                // with a span of 5 to 9, a step on frame 9 covers frame 7. A Run step does not
                // count as binding.
                if (step.kind != StepKind::Run && step.object == placed.name) return true;
            }
        }
    }
    return false;
}

std::string frameName(const Timeline& timeline, int frame) {
    return (timeline.owner == kNoObject ? std::string("frame ") : timeline.name + " frame ") +
           std::to_string(frame);
}

// Where the frame's row was written, for a message about the frame.
std::string rowOf(const Timeline& timeline, int frame) {
    const std::string line = timeline.written[frame - 1].describe();
    return line.empty() ? line : line + ": ";
}

}  // namespace

void checkStatedFacts(const ContentIndex& index, const std::vector<const RoomReference*>& rooms,
                      Findings& findings) {
    const Content& content = index.content();
    for (const ActionDef& def : content.actions) {
        if (!def.fn || def.facts.composes) continue;
        findings.problem(partOfOwner(def.owner),
                         "action " + def.name + " of " + def.owner +
                             " states no facts: its table row names the function of the names "
                             "it composes (composesNone when it composes none)");
    }
    std::set<std::string> stated;
    // Flags are matched by name across the whole content, so one counts as stated whichever room
    // its puzzle is in.
    for (const PuzzleEntry& puzzle : statedPuzzles(content)) stated.insert(puzzle.solvedFlag);
    const VariableSchema& schema = *content.schema;
    for (const RoomReference* room : rooms) {
        for (std::size_t i = 0; i < schema.size(); ++i) {
            const VariableDecl& decl = schema.decl(i);
            if (decl.group != VarGroup::RoomFlag || !isSolvedFlag(decl.name, room->number) ||
                stated.count(decl.name)) {
                continue;
            }
            findings.problem(std::string(room->number),
                             "the solved flag " + decl.name +
                                 " belongs to no puzzle whose solution is stated: a check bound "
                                 "with its solution, or a device's solution");
        }
    }
}

void checkPlacementsBound(const ContentIndex& index, const std::vector<const RoomReference*>& rooms,
                          Findings& findings) {
    const Content& content = index.content();
    std::set<std::string> shipped;
    for (const RoomReference* room : rooms) shipped.insert(std::string(room->number));
    std::set<std::string> icons;
    for (const IconDecl& icon : content.icons) icons.insert(icon.name);
    for (std::size_t t = 0; t < content.timelines.size(); ++t) {
        const Timeline& timeline = content.timelines[t];
        for (int f = 1; f <= timeline.frameCount; ++f) {
            if (!timeline.scripted[f - 1]) continue;
            const std::string room =
                t == 0 ? roomNumberOf(f) : roomOfClipFrame(content, static_cast<int>(t), f);
            if (!shipped.count(room)) continue;
            const std::string prefix = "s" + room + "_";
            for (ObjectId id : timeline.standing[f - 1]) {
                const Placement& placed = content.placements[id];
                // For room 02 the prefix is "s02_". Objects named otherwise are passed over,
                // except close1_btn, which carries no room in its name and so takes the room of
                // the frame it stands on.
                const bool ours = placed.name.starts_with(prefix) || placed.name == "close1_btn";
                if (!ours || !placed.tappable || icons.count(placed.name) ||
                    boundOnSpan(content, id, f)) {
                    continue;
                }
                // The finding is made per scripted frame, so an unbound object that stands on
                // three of them is named three times, with the frame and row of each.
                findings.problem(room, rowOf(timeline, f) + frameName(timeline, f) + ": " +
                                           placed.name + " (" + placed.place.describe() +
                                           ") can be tapped there, but nothing is bound to it; "
                                           "an object only looked at is placed tappable=false");
            }
        }
    }
}

void checkFramesReached(const ContentIndex& index, const RoomReference& room,
                        const LevelSolution& level, Findings& findings) {
    const std::string part(room.number);
    for (int f = room.firstFrame; f <= room.lastFrame; ++f) {
        if (!index.scripted(f)) continue;
        const bool reached = level.framesReached.count(f) > 0;
        const bool nothingLeads = std::find(kUnreachedFrames.begin(), kUnreachedFrames.end(), f) !=
                                  kUnreachedFrames.end();
        const std::string row = rowOf(index.content().stage(), f);
        if (!reached && !nothingLeads) {
            const std::string text = row + "frame " + std::to_string(f) + " is shown by no play";
            // A search that stopped early cannot prove that a frame is unreachable, so a miss is
            // then just a note. The opposite case below needs no such test: a single play that
            // shows the frame is proof enough.
            if (level.complete) {
                findings.problem(part, text);
            } else {
                findings.note(part, text + " within the states explored");
            }
        } else if (reached && nothingLeads) {
            findings.problem(part, row + "frame " + std::to_string(f) +
                                       " is one that nothing leads to, but play shows it");
        }
    }
}

}  // namespace keyhole::check
