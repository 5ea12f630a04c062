#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>

#include "support/fixture.h"
#include "tools/check/play_support.h"
#include "tools/check/player.h"
#include "tools/check/static_checks.h"

namespace keyhole {
namespace {

using check::DefectLog;
using check::Player;

// A store held in memory, with every level unlocked so that each one can be chosen.
class UnlockedStore : public PersistentStore {
public:
    UnlockedStore() {
        for (int p = 2; p <= 20; ++p)
            values_[p < 10 ? "level0" + std::to_string(p) : "level" + std::to_string(p)] = true;
    }
    bool hasData() const override { return true; }
    bool get(std::string_view key) const override {
        auto it = values_.find(std::string(key));
        return it != values_.end() && it->second;
    }
    bool write(std::string_view key, bool value) override {
        values_[std::string(key)] = value;
        return true;
    }

private:
    std::map<std::string, bool> values_;
};

constexpr int kEventsPerRun = 20000;
constexpr auto kTimePerRun = std::chrono::seconds(20);

// Plays random events: taps and presses on what can be tapped, taps anywhere, waits,
// focus changes, and now and then a puzzle's solution entered as a player would.
class RandomPlay {
public:
    // Levels whose rooms are still to come stay locked, so play never reaches their
    // frames: a frame without a script there is a fault like any other.
    RandomPlay(Stage stage, DefectLog& log, std::uint64_t seed, std::string room)
        : stage_(std::move(stage)), log_(log), random_(seed), player_(std::move(room)) {}

    // Runs until the bound; returns "" or what broke, with the event that broke it.
    std::string run() {
        const auto until = std::chrono::steady_clock::now() + kTimePerRun;
        for (int event = 0; event < kEventsPerRun && std::chrono::steady_clock::now() < until;
             ++event) {
            const int frame = stage_.frame();
            const std::string what = step();
            std::string broken = check::brokenInvariant(stage_);
            if (broken.empty() && !log_.defects.empty()) broken = "defect: " + log_.defects.front();
            if (!broken.empty()) {
                return "event " + std::to_string(event) + " on frame " + std::to_string(frame) +
                       " (" + what + "): " + broken;
            }
        }
        return {};
    }

private:
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string step() {
        const int kind = roll(100);
        if (kind < 8) {
            const int ms = roll(4000);
            stage_.advanceTime(ms);
            return "wait " + std::to_string(ms);
        }
        if (kind < 11) {
            stage_.focusLost();
            stage_.focusGained();
            return "background and foreground";
        }
        if (kind < 18) {
            const double x = roll(stage_.content().stageWidth),
                         y = roll(stage_.content().stageHeight);
            stage_.tapAt(x, y);
            return "tap " + std::to_string(static_cast<int>(x)) + " " +
                   std::to_string(static_cast<int>(y));
        }
        if (kind < 30) {
            ObjectId exit = kNoObject;
            for (const check::Move& move : player_.moves(stage_, &exit)) {
                if (move.kind != check::Move::Kind::Solve) continue;
                const std::string what = player_.describe(stage_, move);
                player_.apply(stage_, move);
                return what;
            }
        }
        std::vector<ObjectId> targets;
        for (ObjectId id : stage_.drawList()) {
            if (!stage_.object(id).bindings.empty() && stage_.object(id).tappable &&
                stage_.shown(id)) {
                targets.push_back(id);
            }
        }
        if (targets.empty()) {
            stage_.advanceTime(100);
            return "wait 100";
        }
        const ObjectId target = targets[roll(static_cast<int>(targets.size()))];
        const auto point = Player::tapPoint(stage_, target);
        if (!point) return "nothing: " + stage_.placement(target).name + " is covered";
        const bool press = roll(8) == 0;
        if (press) {
            stage_.pressAt(point->first, point->second);
        } else {
            stage_.tapAt(point->first, point->second);
        }
        return (press ? "press " : "tap ") + stage_.placement(target).name;
    }

    Stage stage_;
    DefectLog& log_;
    std::mt19937_64 random_;
    Player player_;
};

// Random play from the main menu and from each shipped level's entry frame: after every
// event at most one item is selected, at most one slot is highlighted, the stage stands
// on a scripted frame and no name addressed nothing.
TEST(RandomPlay, KeepsTheGameWholeAcrossMenusLevelsAndTheOverlay) {
    const auto content = test::shippedContent();
    ASSERT_TRUE(content);
    std::uint64_t seed = 20261223;
    DefectLog log;
    UnlockedStore store;
    const Services services{.store = &store, .observer = &log};
    Stage launched(content, services, seed);
    launched.launch();
    const std::string fromStart = RandomPlay(launched, log, seed, "").run();
    EXPECT_EQ(fromStart, "") << "from start-up, seed " << seed;
    for (const check::RoomReference* room : check::shippedRooms(*content)) {
        ++seed;
        const std::string broken = RandomPlay(check::startLevel(content, *room, services, seed),
                                              log, seed, std::string(room->number))
                                       .run();
        EXPECT_EQ(broken, "") << "room " << room->number << ", seed " << seed;
    }
}

}  // namespace
}  // namespace keyhole
