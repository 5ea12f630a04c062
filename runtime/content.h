#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/action_facts.h"
#include "runtime/name_map.h"
#include "runtime/script.h"
#include "runtime/variable_store.h"

namespace keyhole {

using ObjectId = std::int32_t;
constexpr ObjectId kNoObject = -1;  // also: the stage itself, as a scope

enum class ObjectKind : std::uint8_t { Button, Clip, Text };

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool contains(double px, double py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

struct Span {
    int first = 1, last = 1;
    bool holds(int frame) const { return frame >= first && frame <= last; }
};

// Where a definition came from, for messages that point at it.
struct SourcePlace {
    std::string file;
    int line = 0;
    std::string describe() const { return file + ":" + std::to_string(line); }
};

// One object as the asset package places it.
struct Placement {
    std::string name;
    ObjectKind kind = ObjectKind::Button;
    int timeline = 0;  // the timeline it stands on: 0 is the stage, others are clips'
    std::vector<Span> spans;
    Rect rect;
    int layer = 0;
    // Placed defaults.
    bool visible = true;
    bool tappable = true;
    double opacity = 1;
    double rotation = 0;
    std::string text;
    int ownTimeline = -1;  // clips only
    // What the front end needs to draw it (caption, art style, picture file, colours).
    std::map<std::string, std::string> art;
    SourcePlace place;
};

// The stage's frames, or a clip's own frames.
struct Timeline {
    std::string name;            // "stage" or the clip's name
    ObjectId owner = kNoObject;  // the clip that plays it
    int frameCount = 0;
    std::vector<std::string> labels;  // per frame (index frame - 1), "" for none
    NameMap<int> frameOfLabel;
    std::vector<Script> scripts;                          // per frame
    std::vector<bool> scripted;                           // per frame: a scene script is given
    std::vector<SourceLine> written;                      // per frame: where its row was written
    std::vector<std::vector<ObjectId>> standing;          // per frame, in drawing order
    std::vector<std::map<std::string, std::string>> art;  // per frame: caption, palette...
};

class Call;
using ActionFn = void (*)(const Call&);

// One entry of an action table: the game's name for the action, the function that does
// it, its fixed arguments after the tap and its facts. `params` names each argument in
// order, "name: kind" or just the kind: "flag, frameIfClear: frame, frameIfSet: frame,
// sound". The kinds: frame, label, sound, flag, number, text, list, and any.
struct ActionSpec {
    std::string_view name;
    ActionFn fn;
    std::string_view params;
    ActionFacts facts;
};

enum class ParamKind : std::uint8_t { Frame, Label, Sound, Flag, Number, Text, List, Any };

struct Param {
    ParamKind kind = ParamKind::Any;
    std::string name;  // "frameIfClear"; the kind's own word when none is given
};

std::string_view describe(ParamKind kind);

struct ActionDef {
    std::string name;
    ActionFn fn = nullptr;  // a native action, or
    Script handler;         // a handler: steps run with the tapped object as input
    std::vector<Param> params;
    ActionFacts facts;  // native actions only: the checker reads a handler's steps
    std::string owner;
};

enum class IconAction : std::uint8_t { Select, SelectAndExamine };

struct IconDecl {
    std::string name;  // "s01_ring"
    int slot = 1;
    IconAction action = IconAction::Select;
    std::string owner;
    SourceLine written;  // the item's row, when a room table gives it
};

struct SoundDecl {
    std::string name;   // "Getitem"
    std::string asset;  // "sndgetitem"
    // How a front end synthesizes it: the asset package's `sound` record, if any.
    std::map<std::string, std::string> recipe;
    SourcePlace recipePlace;
};

// A frame number in a table row, with the line the row was written on: taken from the
// number, so that a row still reads {21, {...}}.
struct FrameNumber {
    FrameNumber(int number, SourceLine written = SourceLine::here())  // NOLINT: rows read better
        : number(number), written(written) {}
    operator int() const { return number; }  // NOLINT

    int number;
    SourceLine written;
};

// A name that starts a table row, with the line the row was written on (as FrameNumber).
struct RowName {
    RowName(const char* text, SourceLine written = SourceLine::here())  // NOLINT: rows read better
        : text(text), written(written) {}
    RowName(std::string text, SourceLine written = SourceLine::here())  // NOLINT
        : text(std::move(text)), written(written) {}
    operator const std::string&() const { return text; }  // NOLINT

    std::string text;
    SourceLine written;
};

struct FrameScript {
    FrameNumber frame = 0;
    Script steps;
};

struct ClipFrameScript {
    std::string clip;
    FrameNumber frame = 0;
    Script steps;
};

// What one part of the game's code contributes to the content: its variables, icons,
// actions, sounds and scripts. The shell and every room are modules.
struct ContentModule {
    std::string name;
    std::vector<VariableDecl> variables;
    std::vector<IconDecl> icons;
    std::vector<ActionSpec> actions;
    std::vector<std::pair<std::string, Script>> handlers;
    std::vector<SoundDecl> sounds;
    std::vector<FrameScript> frames;
    std::vector<ClipFrameScript> clipFrames;
    // The solutions of the module's own puzzles (a room's devices), for the checker.
    std::vector<PuzzleEntry> puzzles;
    // Where its puzzles' clues are shown, for the checker's fair search.
    std::vector<PuzzleClue> clues;
    // Mistakes found while the module was put together, reported by the content builder.
    std::vector<std::string> faults;
};

// The whole game's content: immutable once built, shared by every copy of the game.
class Content {
public:
    int stageWidth = 1280;
    int stageHeight = 720;
    int displayFrameMs = 18;  // the stage's display rate bounds repeating timers

    std::shared_ptr<VariableSchema> schema;
    std::vector<Placement> placements;
    std::vector<Timeline> timelines;  // [0] is the stage
    std::vector<ActionDef> actions;
    std::vector<IconDecl> icons;
    Script iconBindings;  // each icon bound on tap to its inventory action with its slot
    std::vector<SoundDecl> sounds;
    std::vector<PuzzleEntry> puzzles;  // the modules' own puzzles
    std::vector<PuzzleClue> clues;     // where the modules' puzzles show their clues
    std::vector<std::string> moduleNames;
    // Item records of the asset package that name no item icon ("file:line: item NAME").
    std::vector<std::string> strayItems;

    const Timeline& stage() const { return timelines[0]; }
    std::optional<std::int32_t> findAction(std::string_view name) const;
    const SoundDecl* findSound(std::string_view name) const;
    // Every placement of that name on that timeline (names repeat on disjoint spans).
    const std::vector<ObjectId>& placementsNamed(std::string_view name) const;

    // Called by the builder once everything is in place.
    void index();

private:
    NameMap<std::int32_t> actionByName_;
    NameMap<std::size_t> soundByName_;
    NameMap<std::vector<ObjectId>> placementsByName_;
};

}  // namespace keyhole
