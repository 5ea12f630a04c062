#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    std::vector<std::vector<ObjectId>> standing;          // per frame, in drawing order
    std::vector<std::map<std::string, std::string>> art;  // per frame: caption, palette...
};

class Call;
using ActionFn = void (*)(const Call&);

// One entry of an action table. `params` describes the fixed arguments after the tap,
// one letter each: f frame, l label, s sound, b flag, n number, t text, c list; a
// trailing '*' allows more arguments of any kind.
struct ActionSpec {
    std::string_view name;
    ActionFn fn;
    std::string_view params;
};

struct ActionDef {
    std::string name;
    ActionFn fn = nullptr;  // a native action, or
    Script handler;         // a handler: steps run with the tapped object as input
    std::string params;
    std::string owner;
};

enum class IconAction : std::uint8_t { Select, SelectAndExamine };

struct IconDecl {
    std::string name;  // "s01_ring"
    int slot = 1;
    IconAction action = IconAction::Select;
    std::string owner;
};

struct SoundDecl {
    std::string name;   // "Getitem"
    std::string asset;  // "sndgetitem"
    // How a front end synthesizes it: the asset package's `sound` record, if any.
    std::map<std::string, std::string> recipe;
    SourcePlace recipePlace;
};

struct FrameScript {
    int frame = 0;
    Script steps;
};

struct ClipFrameScript {
    std::string clip;
    int frame = 0;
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
