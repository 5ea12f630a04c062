/*
 * Reduces a stage to a 64-bit key for telling states apart, and to a snapshot for getting the
 * state back later. Keys and snapshots both leave out what matches a reference: the level's start
 * for the variables in a key, a base stage of the same frame for a snapshot. The first encode on a
 * frame makes that base, so decoding relies on a snapshot that encode produced. Copies between
 * stages touch just the objects standing on either one, or those a log names.
 */
#include "tools/check/game_state.h"

#include <algorithm>
#include <bit>
#include <string_view>

namespace keyhole::check {

namespace {

// A key is the sum of one well-mixed hash per fact (the frame, a field of an object, a
// binding, a variable), each mixed with where the fact stands: the facts need not be
// hashed one after another as a running hash must be, and two states that differ in any
// fact share a key only by chance.
class KeySum {
public:
    void add(std::uint64_t where, std::uint64_t value) {
        // Addition ignores order, so the place has to be mixed in before hashing; otherwise two
        // objects that swapped values would give the same sum.
        sum_ += mix(value + where * 0x9e3779b97f4a7c15ULL);
    }
    void add(std::uint64_t where, double value) { add(where, std::bit_cast<std::uint64_t>(value)); }
    void add(std::uint64_t where, std::string_view text) {
        // The standard promises the same hash for the same text only within one run of the
        // program, so keys are not fit to be stored and compared later.
        add(where, std::hash<std::string_view>{}(text));
    }
    std::uint64_t value() const { return sum_; }

private:
    // The finalizer of splitmix64.
    static std::uint64_t mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    std::uint64_t sum_ = 0;
};

// Where a fact stands: the frame, the fields of an object (by its id), the variables (by
// their index, with their type apart), the items held (by their icon).
constexpr std::uint64_t kFrame = 0;
// The top two bits tell the four kinds of fact apart, so an object's id can never stand where a
// variable's index does.
constexpr std::uint64_t kObjects = std::uint64_t{1} << 62;
constexpr std::uint64_t kVariables = std::uint64_t{2} << 62;
constexpr std::uint64_t kItemsHeld = std::uint64_t{3} << 62;

// The low 24 bits number the field and the id starts above them: field 3 of object 2 stands at
// kObjects plus 0x2000003.
std::uint64_t fieldOf(ObjectId id, std::uint64_t field) {
    return kObjects | static_cast<std::uint64_t>(id) << 24 | field;
}

// Lies above any 32-bit index, so a variable's type has a place apart from its value.
constexpr std::uint64_t kTypeOf = std::uint64_t{1} << 40;

void addVariable(KeySum& sum, std::uint32_t index, const Value& value) {
    const std::uint64_t where = kVariables | index;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                sum.add(where, std::string_view(v));
            } else if constexpr (std::is_same_v<T, double>) {
                sum.add(where, v);
            } else {
                sum.add(where, static_cast<std::uint64_t>(v));
            }
        },
        value);
    // Values of different types may turn into the same number, as true and the integer 1 would;
    // the index of the type held keeps their keys different.
    sum.add(where | kTypeOf, static_cast<std::uint64_t>(value.index()));
}

// The small fields share one word, each from its own bit upwards: opacity from 8, the object's own
// frame from 20, the tint from 32. A wider field needs its neighbours moved, or different states
// would blend into one.
void addObject(KeySum& sum, ObjectId id, const ObjectState& state, bool spent) {
    sum.add(fieldOf(id, 0), static_cast<std::uint64_t>(state.visible) |
                                std::uint64_t{state.tappable} << 1 |
                                std::uint64_t{state.tinted} << 2 | std::uint64_t{spent} << 3 |
                                static_cast<std::uint64_t>(state.opacitySteps) << 8 |
                                static_cast<std::uint64_t>(state.ownFrame) << 20 |
                                static_cast<std::uint64_t>(state.tint) << 32);
    sum.add(fieldOf(id, 1), state.rotation);
    sum.add(fieldOf(id, 2), state.y);
    sum.add(fieldOf(id, 3), state.width);
    if (!state.text.empty()) sum.add(fieldOf(id, 4), std::string_view(state.text));
    // Bindings take the places after the fixed fields, so their order counts, as it does in
    // sameBindings.
    std::uint64_t place = 5;
    for (const Binding& binding : state.bindings) {
        sum.add(fieldOf(id, place++),
                static_cast<std::uint64_t>(binding.step->identity) << 32 |
                    static_cast<std::uint64_t>(static_cast<std::uint32_t>(binding.scope)) << 1 |
                    static_cast<std::uint64_t>(binding.trigger));
    }
}

// The variables that differ from the level's start, in the schema's order.
void addVariables(KeySum& sum, const Stage& stage, const LevelScope& scope, bool selection,
                  const std::vector<std::uint32_t>* changed) {
    const VariableStore& vars = stage.vars();
    const VariableStore& start = scope.start().vars();
    // The shorter list gives the same key as the full one as long as it misses no changed
    // variable. Extra entries do no harm, since each is compared again below, but an index listed
    // twice would be added twice and change the key.
    for (std::uint32_t index : changed ? *changed : scope.variables()) {
        if (!selection && vars.schema().isSelectionFlag(index)) continue;
        const Value& value = vars.get(index);
        if (value == start.get(index)) continue;
        addVariable(sum, index, value);
    }
}

std::uint64_t key(const Stage& stage, const LevelScope& scope, std::vector<ObjectId>& buffer,
                  bool withOverlay, const std::vector<std::uint32_t>* changed) {
    KeySum sum;
    sum.add(kFrame, static_cast<std::uint64_t>(stage.frame()));
    scope.standing(stage, buffer);
    for (ObjectId id : buffer) {
        if (!withOverlay && (id == scope.overlay() || scope.inOverlay(id))) continue;
        addObject(sum, id, stage.object(id), stage.iconSpent(id));
    }
    addVariables(sum, stage, scope, true, changed);
    return sum.value();
}

bool sameBindings(const std::vector<Binding>& a, const std::vector<Binding>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Binding& x, const Binding& y) {
                          return x.trigger == y.trigger && x.step->identity == y.step->identity &&
                                 x.scope == y.scope;
                      });
}

// The level's objects that stand on either stage, each once.
const std::vector<ObjectId>& standingOnEither(const Stage& a, const Stage& b,
                                              const LevelScope& scope, CopyBuffers& buffers) {
    scope.standing(a, buffers.a);
    scope.standing(b, buffers.b);
    for (ObjectId id : buffers.b) {
        if (!a.object(id).standing) buffers.a.push_back(id);
    }
    return buffers.a;
}

}  // namespace

std::uint64_t stateKey(const Stage& stage, const LevelScope& scope, std::vector<ObjectId>& buffer,
                       const std::vector<std::uint32_t>* changed) {
    return key(stage, scope, buffer, true, changed);
}

std::uint64_t stateKeyBesideOverlay(const Stage& stage, const LevelScope& scope,
                                    std::vector<ObjectId>& buffer) {
    return key(stage, scope, buffer, false, nullptr);
}

void changedVariables(const Stage& stage, const LevelScope& scope,
                      std::vector<std::uint32_t>& out) {
    out.clear();
    for (std::uint32_t index : scope.variables()) {
        if (stage.vars().get(index) != scope.start().vars().get(index)) out.push_back(index);
    }
}

// The frame is not added, so walking to another view leaves this key as it was.
std::uint64_t progressKey(const Stage& stage, const LevelScope& scope,
                          const std::vector<std::uint32_t>* changed) {
    KeySum sum;
    for (const LevelIcon& icon : scope.icons()) {
        const ObjectState& state = stage.object(icon.id);
        sum.add(kItemsHeld | static_cast<std::uint64_t>(icon.id),
                std::uint64_t{state.visible} | std::uint64_t{stage.iconSpent(icon.id)} << 1);
    }
    addVariables(sum, stage, scope, false, changed);
    return sum.value();
}

// A level without an overlay is judged by its icons alone, and an icon without a selection flag
// cannot break the rest.
bool atRest(const Stage& stage, const LevelScope& scope) {
    if (scope.overlay() != kNoObject && stage.object(scope.overlay()).visible) return false;
    return std::none_of(scope.icons().begin(), scope.icons().end(), [&](const LevelIcon& icon) {
        return icon.selection != LevelIcon::kNoFlag && isTruthy(stage.vars().get(icon.selection));
    });
}

// Covers the object fields that addObject hashes, and whether the object stands. A field of
// ObjectState that play can change belongs in both: left out here, encode would drop the
// difference and the decoded state would be another one.
bool sameObjectState(const ObjectState& a, const ObjectState& b) {
    return a.standing == b.standing && a.visible == b.visible && a.tappable == b.tappable &&
           a.opacitySteps == b.opacitySteps && a.rotation == b.rotation && a.y == b.y &&
           a.width == b.width && a.tinted == b.tinted && a.tint == b.tint && a.text == b.text &&
           a.ownFrame == b.ownFrame && sameBindings(a.bindings, b.bindings);
}

// Objects standing on the destination alone must be copied too, or they would go on standing after
// the view has changed.
void assignStage(Stage& dest, const Stage& src, const LevelScope& scope, CopyBuffers& buffers) {
    dest.copyFrom(src, standingOnEither(dest, src, scope, buffers), scope.variables());
}

// Undoes just what the log names, so the log must have been recording through every change made
// since the two stages were equal.
void revertStage(Stage& dest, const Stage& src, const AccessLog& log) {
    dest.copyFrom(src, log.objects, log.written);
}

StateCodec::StateCodec(const LevelScope& scope)
    : scope_(scope),
      bases_(static_cast<std::size_t>(scope.start().content().stage().frameCount) + 1) {}

const Stage& StateCodec::base(int frame) const {
    // The acquire pairs with the release in encode, so a thread that sees the pointer also sees
    // the finished stage. The slot must already be filled, which it is for the frame of any
    // encoded snapshot.
    return *bases_.at(static_cast<std::size_t>(frame)).load(std::memory_order_acquire);
}

StateSnapshot StateCodec::encode(const Stage& stage, CopyBuffers& buffers) {
    StateSnapshot snapshot;
    snapshot.frame = stage.frame();
    snapshot.random = stage.randomState();
    scope_.standing(stage, buffers.a);
    for (ObjectId id : buffers.a) {
        // Spent icons are listed in full and not as a difference from the base; decodeInto clears
        // the base's own before it applies them.
        if (stage.iconSpent(id)) snapshot.spentIcons.push_back(id);
    }
    std::atomic<const Stage*>& slot = bases_.at(static_cast<std::size_t>(stage.frame()));
    const Stage* found = slot.load(std::memory_order_acquire);
    if (!found) {
        const std::lock_guard lock(creating_);
        // Another thread may have made the base while this one waited for the lock, so the slot is
        // read again. The mutex already orders this read, hence relaxed.
        found = slot.load(std::memory_order_relaxed);
        if (!found) {
            auto copy = std::make_unique<Stage>(stage);
            // The base is shared between threads and outlives this call, so it must not keep the
            // log of the stage it was copied from.
            copy->setAccessLog(nullptr);
            owned_.push_back(std::move(copy));
            slot.store(owned_.back().get(), std::memory_order_release);
            // The stage equals its new base, so the lists of differences stay empty.
            return snapshot;
        }
    }
    const Stage& base = *found;
    // Walking both stages also records an object that stands on the base but no longer here;
    // without that, decoding would bring it back.
    for (ObjectId id : standingOnEither(stage, base, scope_, buffers)) {
        if (!sameObjectState(stage.object(id), base.object(id))) {
            snapshot.objects.emplace_back(id, stage.object(id));
        }
    }
    for (std::uint32_t index : scope_.variables()) {
        if (stage.vars().get(index) != base.vars().get(index)) {
            snapshot.variables.emplace_back(index, stage.vars().get(index));
        }
    }
    return snapshot;
}

void StateCodec::decodeInto(const StateSnapshot& snapshot, std::optional<Stage>& into,
                            CopyBuffers& buffers) const {
    const Stage& from = base(snapshot.frame);
    if (into) {
        assignStage(*into, from, scope_, buffers);
    } else {
        into.emplace(from);
    }
    // The base has to be in place first, since the snapshot's entries overwrite parts of it. Each
    // object entry is a whole state, not single fields.
    Stage& stage = *into;
    for (const auto& [id, state] : snapshot.objects) stage.object(id) = state;
    for (const auto& [index, value] : snapshot.variables) stage.vars().set(index, value);
    stage.clearSpentIcons();
    for (ObjectId id : snapshot.spentIcons) stage.spendIcon(id);
    stage.setRandomState(snapshot.random);
}

}  // namespace keyhole::check
