#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/access_log.h"
#include "runtime/content.h"
#include "runtime/platform.h"
#include "runtime/variable_store.h"

namespace keyhole {

// An action bound to an object.
struct Binding {
    Trigger trigger = Trigger::Tap;
    const Step* step = nullptr;  // the scene-script step that made it: action and arguments
    ObjectId scope = kNoObject;  // the clip whose script bound it, for name lookup
};

// The run-time state of one placed object while it stands on the stage.
struct ObjectState {
    bool standing = false;
    bool visible = true;
    bool tappable = true;
    int opacitySteps = 256;  // opacity in steps of 1/256
    double rotation = 0;     // degrees, folded into -180..180
    double y = 0;            // vertical position
    double width = 0;
    bool tinted = false;
    std::uint32_t tint = 0;
    std::string text;
    int ownFrame = 1;  // clips only
    std::vector<Binding> bindings;
    // A picture received at run time, drawn inside the object (its encoded bytes).
    std::shared_ptr<const std::string> picture;

    double opacity() const { return opacitySteps / 256.0; }
    void reset();  // back to a dropped object
    void setOpacity(double value);
    void setRotation(double degrees);
    void setTint(std::uint32_t colour) {
        tinted = true;
        tint = colour;
    }
};

// Folds degrees into -180..180 the way the stage stores rotations.
double foldRotation(double degrees);
// The largest multiple of 1/256 not above the value, as a step count 0..256.
int opacityToSteps(double opacity);

struct Timer {
    int id = 0;
    std::int64_t due = 0;
    int interval = 0;   // 0: one-shot
    int remaining = 1;  // ticks still to fire
    std::int32_t action = -1;
    ObjectId owner = kNoObject;  // dropped with its owner; kNoObject: the stage's own
};

// A network request the stage waits on; a probe lasts until it is cancelled. Each one
// belongs to the page it was made for: it is cancelled with the object that owns it, or,
// for the stage's own, when the stage leaves the frame it was made on.
struct NetworkRequest {
    int id = 0;
    bool lasting = false;
    std::int32_t action = -1;
    ObjectId owner = kNoObject;  // kNoObject: the stage's own
    int page = 0;                // the stage's own: the frame it was made on
};

// The stage and everything the game holds: a plain copyable value (the services and the
// access log are borrowed pointers), so that tools can copy a game state and explore
// from it.
class Stage {
public:
    Stage(std::shared_ptr<const Content> content, Services services, std::uint64_t seed);

    const Content& content() const { return *content_; }
    Services& services() { return services_; }
    const Services& services() const { return services_; }
    void setServices(Services services) { services_ = services; }

    // While set, every object reached through `object`, every variable read or written
    // and every read of the current frame by play (an action, or a move of the stage) is
    // logged there.
    void setAccessLog(AccessLog* log) {
        log_ = log;
        vars_.setAccessLog(log);
    }
    // Takes the other stage's state, copying only the listed objects and variables (and
    // all else the stage holds besides objects and variables): for a tool that knows
    // which objects and variables can differ between the two stages, a copy costs those
    // alone. The services and the access log stay this stage's own.
    void copyFrom(const Stage& other, const std::vector<ObjectId>& objects,
                  const std::vector<std::uint32_t>& variables);

    // Creates frame 1's objects and runs its scene script.
    void launch();

    // The game as it stands, carried onto content built anew from an edited asset
    // package: the frame, the variables, the spent icons, the clock, the timers and the
    // requests, and every standing object that the new content places where it stands
    // (by its clip and its name), with its bindings and its own frame. What the game
    // changed of an object stays; what it left at its placed defaults takes the new
    // defaults. An object placed anew is made from its defaults and bound by the steps of
    // the scripts now shown that name it; no script runs. The content must hold the
    // stage's frame.
    Stage reloaded(std::shared_ptr<const Content> content) const;

    // Events from the platform, each handled to its end.
    void tapAt(double x, double y);
    void pressAt(double x, double y);
    void advanceTime(std::int64_t ms);  // fires due timers in order
    void focusLost();                   // the app went to the background
    void focusGained();                 // the app came back
    // The actions that focus notifications run, once start-up has registered them.
    void setFocusHandlers(std::string_view lost, std::string_view gained);
    std::int64_t now() const { return now_; }

    // Moves of the stage.
    int frame() const {
        if (log_ && acting_ > 0) log_->frameRead = true;
        return frame_;
    }
    std::string_view frameLabel() const;
    void goToFrame(int target);
    bool goToLabel(std::string_view label);
    int frameOfLabel(std::string_view label) const;  // 0 when no frame carries it

    // Moves of a clip on its own frames.
    void clipGoTo(ObjectId clip, int ownFrame);
    bool clipGoToLabel(ObjectId clip, std::string_view label);

    // Objects.
    ObjectId find(std::string_view name, ObjectId scope = kNoObject) const;
    // Reports a defect when nothing of that name stands.
    ObjectId require(std::string_view name, ObjectId scope = kNoObject);
    bool standing(ObjectId id) const { return id >= 0 && objects_[id].standing; }
    ObjectState& object(ObjectId id) {
        touch(id);
        return objects_[id];
    }
    const ObjectState& object(ObjectId id) const { return objects_[id]; }
    const Placement& placement(ObjectId id) const { return content_->placements[id]; }
    ObjectId topmostAt(double x, double y) const;
    // The objects a tap can reach, in the order a tap looks at them: topmost first, a
    // clip's children before the clip. A tap at a point goes to the first whose bounds
    // hold it.
    void tapOrder(std::vector<ObjectId>& out) const;
    Rect boundsOf(ObjectId id) const;
    bool shown(ObjectId id) const;  // standing, visible, and every enclosing clip visible
    // The standing objects in drawing order, clips followed by their children.
    std::vector<ObjectId> drawList() const;
    void drawList(std::vector<ObjectId>& out) const;  // into storage the caller reuses

    void bind(ObjectId id, Trigger trigger, const Step& step, ObjectId scope);

    // Icons of clues whose puzzle is solved: whatever would show them again leaves them
    // hidden until the level's variables are cleared.
    void spendIcon(ObjectId icon);
    bool iconSpent(ObjectId icon) const;
    void clearSpentIcons() { spentIcons_.clear(); }

    // Runs the steps with `self` as the tapped object and `scope` for name lookup.
    void runScript(const Script& script, ObjectId self, ObjectId scope);
    void runAction(std::int32_t action, ObjectId self, ObjectId scope, std::span<const Arg> args);

    // Variables, by composed name. An undeclared name reads as clear and is reported.
    VariableStore& vars() { return vars_; }
    const VariableStore& vars() const { return vars_; }
    bool flag(std::string_view name);
    Value var(std::string_view name);
    void setVar(std::string_view name, Value value);
    bool evaluate(const Condition& condition);

    // Sound and music.
    void play(std::string_view name);  // "" plays nothing
    void startMusic();
    void stopMusic();
    bool musicStarted() const { return musicStarted_; }
    bool musicPlaying() const { return musicPlaying_; }
    void setVolume(double volume);
    double volume() const { return volume_; }

    // The persistent store.
    bool storeHasData() const;
    bool storeGet(std::string_view key) const;
    void storeWrite(std::string_view key, bool value);

    // Timers.
    int startTimer(ObjectId owner, int delayMs, int intervalMs, int ticks, std::string_view action);
    void stopTimer(int id);
    const std::vector<Timer>& timers() const { return timers_; }

    // The network. Each request returns its id (0 without a network); its action runs
    // when the platform delivers the reply, which the action reads through `reply()`.
    int probe(std::string_view url, std::string_view action);
    int fetchFeed(std::string_view url, std::string_view action);
    int fetchPicture(ObjectId owner, std::string_view url, std::string_view action);
    void cancelRequest(int id);
    // A reply from the platform; one to a request no longer awaited is ignored.
    void deliver(const NetworkReply& reply);
    const NetworkReply* reply() const { return reply_; }
    const std::vector<NetworkRequest>& requests() const { return requests_; }

    // A uniformly distributed number in [0, 1) from the game's own seeded source, whose
    // whole state is one number that a copy of the game carries.
    double random();
    std::uint64_t randomState() const { return random_; }
    void setRandomState(std::uint64_t state) { random_ = state; }

    void defect(const std::string& text);
    int defectCount() const { return defects_; }

private:
    void touch(ObjectId id) const {
        if (log_) log_->objects.push_back(id);
    }
    void move(int timeline, ObjectId owner, int target);
    void create(ObjectId id);
    void placeDefaults(ObjectId id);  // the object standing as placed, nothing run
    void drop(ObjectId id);
    void dispatch(double x, double y, Trigger trigger);
    // Visits the tap order of the list until `stop` returns true; returns that object.
    template <typename Stop>
    ObjectId visitTapOrder(const std::vector<ObjectId>& list, const Stop& stop) const;
    void appendDrawList(const std::vector<ObjectId>& list, std::vector<ObjectId>& out) const;
    ObjectId findIn(std::string_view name, int timeline) const;
    int timelineOf(ObjectId scope) const;
    enum class RequestKind : std::uint8_t { Probe, Feed, Picture };
    int request(RequestKind kind, ObjectId owner, std::string_view url, std::string_view action);
    void leavePage(int target);  // cancels the stage's requests made for other frames

    std::shared_ptr<const Content> content_;
    Services services_;
    int frame_ = 0;
    std::vector<ObjectState> objects_;
    VariableStore vars_;
    std::vector<ObjectId> spentIcons_;
    std::vector<Timer> timers_;
    int nextTimerId_ = 1;
    std::vector<NetworkRequest> requests_;
    int nextRequestId_ = 1;
    const NetworkReply* reply_ = nullptr;  // while a reply's action runs
    std::int64_t now_ = 0;
    std::uint64_t random_;
    bool musicStarted_ = false;
    bool musicPlaying_ = false;
    double volume_ = -1;  // unknown until first set
    std::int32_t focusLost_ = -1;
    std::int32_t focusGained_ = -1;
    int defects_ = 0;
    int acting_ = 0;  // actions running now
    AccessLog* log_ = nullptr;
};

// What an action receives: the tap (its object) and the fixed arguments, read on demand
// so that flags are read at the tap.
class Call {
public:
    Call(Stage& stage, ObjectId self, ObjectId scope, std::span<const Arg> args)
        : stage_(stage), self_(self), scope_(scope), args_(args) {}

    Stage& stage() const { return stage_; }
    ObjectId self() const { return self_; }
    ObjectId scope() const { return scope_; }
    // The tapped object's name, "" when the action was run by a script with no object.
    std::string_view name() const;

    std::size_t count() const { return args_.size(); }
    const Arg& arg(std::size_t i) const { return args_[i]; }
    bool flag(std::size_t i) const;
    int integer(std::size_t i) const;
    double number(std::size_t i) const;
    std::string_view text(std::size_t i) const;
    const std::vector<std::string>& list(std::size_t i) const;

    // Looks a name up the way the calling script does: its clip's children first.
    ObjectId find(std::string_view name) const { return stage_.require(name, scope_); }

private:
    const Arg* at(std::size_t i, Arg::Kind kind) const;

    Stage& stage_;
    ObjectId self_;
    ObjectId scope_;
    std::span<const Arg> args_;
};

}  // namespace keyhole
