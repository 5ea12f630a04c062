/*
 * Compares the built game content with the reference tables for rooms, frames, close-ups and
 * totals, and reports differences to a Findings object. The rooms to check come from the content
 * itself: a table room takes part only when a module of its name is present, so a partly built
 * game can still be checked. One object holds the content, an index over it and the list of
 * shipped rooms, and runs its checks in a fixed order before passing the index on to the binding,
 * coverage and clue checks. Most checks read the content as data; the icon check launches a stage
 * to see what start-up binds.
 */
#include "tools/check/static_checks.h"

#include <algorithm>
#include <memory>

#include "runtime/stage.h"
#include "shell/level_order.h"
#include "tools/check/binding_checks.h"
#include "tools/check/clue_checks.h"
#include "tools/check/content_index.h"
#include "tools/check/coverage_checks.h"

namespace keyhole::check {

namespace {

// Room "07" becomes "room 07". Module names, icon owners and variable owners are all compared with
// this string, so a change of spelling here must match all three.
std::string roomModuleName(std::string_view number) { return "room " + std::string(number); }

// Gives a suffix to append to a message, leading space included: a shell frame labelled menu
// yields ("menu") after the space. A frame that is not in the shell table, or has no label there,
// yields an empty string and leaves the message as it was.
std::string labelNote(int frame) {
    for (const ShellFrame& shell : kShellFrames) {
        if (shell.frame == frame && !shell.label.empty()) {
            return " (\"" + std::string(shell.label) + "\")";
        }
    }
    return {};
}

bool isShellFrame(int frame) {
    return std::any_of(kShellFrames.begin(), kShellFrames.end(),
                       [frame](const ShellFrame& shell) { return shell.frame == frame; });
}

// Lives for one run. The findings are held by reference and must outlive the object, while the
// content is kept alive through shared ownership.
class StaticChecks {
public:
    StaticChecks(std::shared_ptr<const Content> content, Findings& findings)
        : shared_(std::move(content)),
          content_(*shared_),
          index_(content_),
          findings_(findings),
          rooms_(shippedRooms(content_)) {}

    // A failed check does not stop the later ones, so one run reports as much as it can, and the
    // order of calls here is the order in which findings are reported.
    void run() {
        if (index_.frameCount() != 622) {
            findings_.problem("shell", "the stage has " + std::to_string(index_.frameCount()) +
                                           " frames, not 622");
        }
        checkScriptedFrames();
        checkIcons();
        for (const RoomReference* room : rooms_) {
            checkRoomCounts(*room);
            checkRoomEnds(*room);
        }
        checkOverlayFrames();
        checkTotals();
        checkBindings(index_, findings_);
        checkStatedFacts(index_, rooms_, findings_);
        checkPlacementsBound(index_, rooms_, findings_);
        checkClues(index_, findings_);
    }

private:
    // The search compares addresses, not room numbers: rooms_ points into kRooms, so roomOfFrame
    // has to return pointers to those same entries for a room to count as shipped.
    bool shipped(int frame) const {
        if (isShellFrame(frame)) return true;
        const RoomReference* room = roomOfFrame(frame);
        return room && std::find(rooms_.begin(), rooms_.end(), room) != rooms_.end();
    }

    // Works in both directions. A frame needs a script when the reference lists it as scripted and
    // it belongs to the shell or a shipped room; any other frame must have none. A frame of a room
    // that is not shipped therefore passes without a script and is reported with one.
    void checkScriptedFrames() {
        for (int f = 1; f <= index_.frameCount(); ++f) {
            const bool expected = isScriptedFrame(f) && shipped(f);
            if (expected && !index_.scripted(f)) {
                findings_.problem(partOfFrame(f), "frame " + std::to_string(f) + labelNote(f) +
                                                      " has no scene script");
            } else if (!expected && index_.scripted(f)) {
                findings_.problem(
                    partOfFrame(f),
                    "frame " + std::to_string(f) +
                        " has a scene script, but it is not a view of the shipped game");
            }
        }
    }

    void checkIcons() {
        // Start-up binds every icon once; a copy of the game launched with no devices
        // shows what it bound.
        Stage stage(shared_, Services{}, 1);
        stage.launch();
        for (const IconDecl& icon : content_.icons) {
            // The room number is the second and third character, so a name like s07_key gives 07.
            // A name of three characters or fewer is filed under shell.
            const std::string part = icon.name.size() > 3 ? icon.name.substr(1, 2) : "shell";
            if (icon.slot < 1 || icon.slot > 6) {
                findings_.problem(part, "icon " + icon.name + " has slot " +
                                            std::to_string(icon.slot) + "; slots are 1 to 6");
            }
            if (icon.owner != roomModuleName(part)) {
                findings_.problem(part, "icon " + icon.name + " is declared by " + icon.owner +
                                            ", not by room " + part);
            }
            const ObjectId id = stage.find(icon.name);
            // The test for kNoObject must come first, since the id is then used to index the
            // placements. One span from frame 1 to the last frame means the same object stays on
            // stage throughout, rather than being placed anew.
            if (id == kNoObject || content_.placements[id].spans.size() != 1 ||
                content_.placements[id].spans[0].first != 1 ||
                content_.placements[id].spans[0].last != index_.frameCount()) {
                findings_.problem(
                    part, "icon " + icon.name + " does not stand as one object on every frame");
                // The bindings are looked up by id, which may be kNoObject here, so the binding
                // check is skipped for this icon.
                continue;
            }
            const auto& bindings = stage.object(id).bindings;
            // A binding counts only if it is a tap, runs one of the two inventory actions and has
            // the icon's own slot as its single argument. An icon in slot 3 bound with argument 4
            // is reported.
            const bool bound = std::any_of(bindings.begin(), bindings.end(), [&](const Binding& b) {
                const std::string& action = content_.actions[b.step->actionIndex].name;
                return b.trigger == Trigger::Tap &&
                       (action == "hitItem_fnc1" || action == "hitItem_fnc2") &&
                       b.step->args.size() == 1 && b.step->args[0].number == icon.slot;
            });
            if (!bound) {
                findings_.problem(part, "icon " + icon.name +
                                            " is not bound to its inventory action at start-up");
            }
        }
    }

    // Counts the room's own flags by the marker in their names and compares each count with the
    // room's table. Variables of other owners or groups are passed over.
    void checkRoomCounts(const RoomReference& room) {
        const std::string part(room.number);
        const std::string owner = roomModuleName(room.number);
        int taken = 0, selected = 0, spent = 0, solved = 0;
        const VariableSchema& schema = *content_.schema;
        for (std::size_t i = 0; i < schema.size(); ++i) {
            const VariableDecl& decl = schema.decl(i);
            if (decl.owner != owner || decl.group != VarGroup::RoomFlag) continue;
            const std::string& name = decl.name;
            // The length test guards the subtraction: on a name shorter than three characters it
            // would wrap around and compare would throw. A flag with a wrong ending is reported
            // but still counted below.
            if (name.size() < 3 || name.compare(name.size() - 3, 3, "_" + part) != 0) {
                findings_.problem(part, "boolean " + name + " does not end in _" + part);
            }
            // The first marker found decides, so each flag is counted once. A name with none of
            // the three markers falls to the solved and other flags, which means a misspelt marker
            // shows up as two wrong counts.
            if (name.find("_pos_") != std::string::npos) {
                ++taken;
            } else if (name.find("_foc_") != std::string::npos) {
                ++selected;
            } else if (name.find("_test_") != std::string::npos) {
                ++spent;
            } else {
                ++solved;
            }
        }
        compare(part, "taken flags (_pos_)", taken, room.taken);
        compare(part, "selection flags (_foc_)", selected, room.selected);
        compare(part, "used flags (_test_)", spent, room.spent);
        compare(part, "solved and other flags", solved, room.solved);
        const auto icons = std::count_if(content_.icons.begin(), content_.icons.end(),
                                         [&](const IconDecl& icon) { return icon.owner == owner; });
        compare(part, "item icons", static_cast<int>(icons), room.icons);
    }

    void compare(const std::string& part, const std::string& what, int actual, int expected) {
        if (actual == expected) return;
        findings_.problem(part, "room " + part + " has " + std::to_string(actual) + " " + what +
                                    "; its table gives " + std::to_string(expected));
    }

    // Checks both ends of a room: the entry frame needs a label that has a place in the play
    // order, and the exit frame's script must bind the room's end-level object.
    void checkRoomEnds(const RoomReference& room) {
        const std::string part(room.number);
        const std::string label(labelOn(content_.stage(), room.firstFrame));
        if (label.empty() || !playPosition(label)) {
            findings_.problem(part, "entry frame " + std::to_string(room.firstFrame) +
                                        " carries no level label of the play order");
        }
        const std::string exit = "s" + part + "_endlevel";
        bool bound = false;
        if (index_.scripted(room.lastFrame)) {
            // Frames count from 1 and the script list from 0, so exit frame 40 is read at index
            // 39. Both the object and the action must match in the same step.
            for (const Step& step : content_.stage().scripts[room.lastFrame - 1]) {
                bound = bound || (step.object == exit && step.action == "endLevel_fnc");
            }
        }
        if (!bound) {
            findings_.problem(part, "exit frame " + std::to_string(room.lastFrame) +
                                        " does not bind " + exit + " to endLevel_fnc");
        }
    }

    void checkOverlayFrames() {
        const Timeline* overlay = index_.overlay();
        if (!overlay) {
            findings_.problem("shell", "the close-up overlay examine_mc is not placed");
            return;
        }
        if (overlay->frameCount != kOverlayFrames) {
            findings_.problem("totals", "the close-up overlay has " +
                                            std::to_string(overlay->frameCount) + " frames, not " +
                                            std::to_string(kOverlayFrames));
        }
        for (const RoomReference* room : rooms_) {
            // A first close-up frame of 0 marks a room without close-ups.
            if (!room->closeUpFirst) continue;
            // The second bound keeps the index inside the overlay's script list when the overlay
            // is shorter than the table expects.
            for (int f = room->closeUpFirst; f <= room->closeUpLast && f <= overlay->frameCount;
                 ++f) {
                if (!overlay->scripted[f - 1]) {
                    findings_.problem(std::string(room->number),
                                      "close-up frame " + std::to_string(f) + " has no script");
                }
            }
        }
        // The reverse of the loop above: a scripted frame must fall in some shipped room's range.
        // Frame 1 is left out of this test.
        for (int f = 2; f <= overlay->frameCount; ++f) {
            if (!overlay->scripted[f - 1] || ownerOfCloseUp(f)) continue;
            findings_.problem("shell", "close-up frame " + std::to_string(f) +
                                           " has a script but belongs to no shipped room");
        }
        for (const auto& [label, frame] : overlay->frameOfLabel) {
            // The last two characters are taken as a room number, and the label is checked only if
            // an underscore stands before them: a label ending in _07 must lie within room 07's
            // range. The lookup does not go through rooms_, so labels of rooms that are not
            // shipped are checked too.
            const std::string room = label.size() > 3 ? label.substr(label.size() - 2) : "";
            const RoomReference* ref = roomByNumber(room);
            if (!ref || label[label.size() - 3] != '_') continue;
            if (frame < ref->closeUpFirst || frame > ref->closeUpLast) {
                findings_.problem(room, "close-up label " + label + " stands on overlay frame " +
                                            std::to_string(frame) + ", outside the room's frames");
            }
        }
    }

    const RoomReference* ownerOfCloseUp(int frame) const {
        for (const RoomReference* room : rooms_) {
            if (room->closeUpFirst && frame >= room->closeUpFirst && frame <= room->closeUpLast) {
                return room;
            }
        }
        return nullptr;
    }

    // The sound count is checked even for a partial game, but the frame, icon and boolean totals
    // only make sense once all rooms are present.
    void checkTotals() {
        if (content_.sounds.size() != static_cast<std::size_t>(kSounds)) {
            findings_.problem("totals", std::to_string(content_.sounds.size()) +
                                            " sounds are registered, not " +
                                            std::to_string(kSounds));
        }
        // This compares two reference figures with each other, not with the content, so it is a
        // note and not a problem. The room 07 numbers in the text are literals and do not follow
        // the tables.
        if (referenceBooleans() != kClaimedBooleans) {
            findings_.note(
                "totals",
                "the rooms' own tables give " + std::to_string(referenceBooleans()) +
                    " per-room booleans where the summary of all rooms claims " +
                    std::to_string(kClaimedBooleans) +
                    " (room 07: 23 declared, 25 in the summary); the rooms' figure is checked");
        }
        // rooms_ holds at most one pointer per table entry, so equal sizes mean that every room is
        // shipped.
        if (rooms_.size() != kRooms.size()) {
            findings_.note("totals",
                           std::to_string(rooms_.size()) +
                               " of 20 rooms are shipped; the game's totals wait for the rest");
            return;
        }
        const auto& scripted = content_.stage().scripted;
        compareTotal("scripted frames",
                     static_cast<int>(std::count(scripted.begin(), scripted.end(), true)),
                     kScriptedFrames);
        compareTotal("item icons", static_cast<int>(content_.icons.size()), kIcons);
        const auto booleans = content_.schema->roomFlags().size();
        compareTotal("per-room booleans", static_cast<int>(booleans), referenceBooleans());
    }

    void compareTotal(const std::string& what, int actual, int expected) {
        if (actual == expected) return;
        findings_.problem("totals", "the game has " + std::to_string(actual) + " " + what +
                                        ", not " + std::to_string(expected));
    }

    // Members are initialised in the order declared here: content_ refers to what shared_ holds,
    // and index_ and rooms_ are built from content_. Moving shared_ below them would make them
    // read an unset pointer.
    std::shared_ptr<const Content> shared_;
    const Content& content_;
    ContentIndex index_;
    Findings& findings_;
    std::vector<const RoomReference*> rooms_;
};

}  // namespace

// Returns pointers into kRooms, in table order, not copies. A room whose module is absent is left
// out without a finding.
std::vector<const RoomReference*> shippedRooms(const Content& content) {
    std::vector<const RoomReference*> rooms;
    for (const RoomReference& room : kRooms) {
        const std::string name = roomModuleName(room.number);
        if (std::find(content.moduleNames.begin(), content.moduleNames.end(), name) !=
            content.moduleNames.end()) {
            rooms.push_back(&room);
        }
    }
    return rooms;
}

// Names the part under which a finding is filed. A frame that no room claims goes to shell, even
// if the shell table does not list it.
std::string partOfFrame(int frame) {
    const RoomReference* room = roomOfFrame(frame);
    return room ? std::string(room->number) : "shell";
}

void runStaticChecks(std::shared_ptr<const Content> content, Findings& findings) {
    StaticChecks(std::move(content), findings).run();
}

}  // namespace keyhole::check
