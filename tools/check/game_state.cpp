#include "tools/check/game_state.h"

#include <algorithm>
#include <bit>
#include <string_view>

namespace keyhole::check {

namespace {

class Hasher {
public:
    void add(std::uint64_t value) {
        // splitmix64 over a running sum: fast and well mixed.
        state_ += value + 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        state_ = z ^ (z >> 31);
    }
    void add(double value) { add(std::bit_cast<std::uint64_t>(value)); }
    void add(std::string_view text) {
        add(static_cast<std::uint64_t>(text.size()));
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            word = (word << 8) | static_cast<unsigned char>(text[i]);
            if (i % 8 == 7) {
                add(word);
                word = 0;
            }
        }
        add(word);
    }
    std::uint64_t value() const { return state_; }

private:
    std::uint64_t state_ = 0;
};

void addValue(Hasher& hash, const Value& value) {
    hash.add(static_cast<std::uint64_t>(value.index()));
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                hash.add(std::string_view(v));
            } else if constexpr (std::is_same_v<T, double>) {
                hash.add(v);
            } else {
                hash.add(static_cast<std::uint64_t>(v));
            }
        },
        value);
}

bool sameBindings(const std::vector<Binding>& a, const std::vector<Binding>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Binding& x, const Binding& y) {
                          return x.trigger == y.trigger && x.step == y.step && x.scope == y.scope;
                      });
}

// Icons stand on every frame, so the standing objects include every spent one.
std::vector<ObjectId> spentIcons(const Stage& stage, const std::vector<ObjectId>& standing) {
    std::vector<ObjectId> spent;
    for (ObjectId id : standing) {
        if (stage.iconSpent(id)) spent.push_back(id);
    }
    return spent;
}

}  // namespace

bool sameObjectState(const ObjectState& a, const ObjectState& b) {
    return a.standing == b.standing && a.visible == b.visible && a.tappable == b.tappable &&
           a.opacitySteps == b.opacitySteps && a.rotation == b.rotation && a.y == b.y &&
           a.width == b.width && a.tinted == b.tinted && a.tint == b.tint && a.text == b.text &&
           a.ownFrame == b.ownFrame && sameBindings(a.bindings, b.bindings);
}

std::uint64_t stateKey(const Stage& stage) {
    Hasher hash;
    hash.add(static_cast<std::uint64_t>(stage.frame()));
    const std::vector<ObjectId> standing = stage.drawList();
    for (ObjectId id : standing) {
        const ObjectState& state = stage.object(id);
        hash.add(static_cast<std::uint64_t>(id) << 1 | std::uint64_t{stage.iconSpent(id)});
        hash.add(static_cast<std::uint64_t>(state.visible) | std::uint64_t{state.tappable} << 1 |
                 std::uint64_t{state.tinted} << 2 |
                 static_cast<std::uint64_t>(state.opacitySteps) << 8 |
                 static_cast<std::uint64_t>(state.ownFrame) << 20 |
                 static_cast<std::uint64_t>(state.tint) << 32);
        hash.add(state.rotation);
        hash.add(state.y);
        hash.add(state.width);
        hash.add(std::string_view(state.text));
        for (const Binding& binding : state.bindings) {
            hash.add(reinterpret_cast<std::uintptr_t>(binding.step));
            hash.add(static_cast<std::uint64_t>(binding.scope) << 1 |
                     static_cast<std::uint64_t>(binding.trigger));
        }
    }
    const VariableStore& vars = stage.vars();
    for (std::size_t i = 0; i < vars.schema().size(); ++i) addValue(hash, vars.get(i));
    return hash.value();
}

StateCodec::StateCodec(int frames) : bases_(static_cast<std::size_t>(frames) + 1) {}

StateSnapshot StateCodec::encode(const Stage& stage) {
    StateSnapshot snapshot;
    snapshot.frame = stage.frame();
    snapshot.spentIcons = spentIcons(stage, stage.drawList());
    std::atomic<const Stage*>& slot = bases_.at(static_cast<std::size_t>(stage.frame()));
    const Stage* found = slot.load(std::memory_order_acquire);
    if (!found) {
        const std::lock_guard lock(creating_);
        found = slot.load(std::memory_order_relaxed);
        if (!found) {
            owned_.push_back(std::make_unique<const Stage>(stage));
            slot.store(owned_.back().get(), std::memory_order_release);
            return snapshot;
        }
    }
    const Stage& base = *found;
    const auto count = static_cast<ObjectId>(stage.content().placements.size());
    for (ObjectId id = 0; id < count; ++id) {
        const ObjectState& state = stage.object(id);
        const ObjectState& old = base.object(id);
        if (!state.standing && !old.standing) continue;
        if (!sameObjectState(state, old)) snapshot.objects.emplace_back(id, state);
    }
    const VariableStore& vars = stage.vars();
    for (std::size_t i = 0; i < vars.schema().size(); ++i) {
        if (vars.get(i) != base.vars().get(i)) {
            snapshot.variables.emplace_back(static_cast<std::uint32_t>(i), vars.get(i));
        }
    }
    return snapshot;
}

Stage StateCodec::decode(const StateSnapshot& snapshot, Services services) const {
    std::optional<Stage> stage;
    decodeInto(snapshot, services, stage);
    return std::move(*stage);
}

void StateCodec::decodeInto(const StateSnapshot& snapshot, Services services,
                            std::optional<Stage>& stage) const {
    const Stage& base =
        *bases_.at(static_cast<std::size_t>(snapshot.frame)).load(std::memory_order_acquire);
    if (stage) {
        *stage = base;
    } else {
        stage.emplace(base);
    }
    stage->setServices(services);
    for (const auto& [id, state] : snapshot.objects) stage->object(id) = state;
    for (const auto& [index, value] : snapshot.variables) stage->vars().set(index, value);
    stage->clearSpentIcons();
    for (ObjectId id : snapshot.spentIcons) stage->spendIcon(id);
}

}  // namespace keyhole::check
