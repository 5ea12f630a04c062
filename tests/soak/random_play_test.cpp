#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "platform/file_store.h"
#include "shell/progress.h"

#include "support/fixture.h"
#include "support/scratch_folder.h"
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

// The real store, telling a pipe about each write before it starts and after it ends, so
// that whoever kills the game knows what the disk may hold.
class ToldStore : public PersistentStore {
public:
    ToldStore(FileStore& store, int pipe) : store_(store), pipe_(pipe) {}
    bool hasData() const override { return store_.hasData(); }
    bool get(std::string_view key) const override { return store_.get(key); }
    bool write(std::string_view key, bool value) override {
        tell('w', key, value);
        const bool saved = store_.write(key, value);
        tell(saved ? 'd' : 'f', key, value);
        return saved;
    }

private:
    void tell(char what, std::string_view key, bool value) const {
        const std::string line =
            std::string(1, what) + ' ' + std::string(key) + (value ? " 1\n" : " 0\n");
        (void)!::write(pipe_, line.data(), line.size());
    }

    FileStore& store_;
    int pipe_;
};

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

// Random play against the real store in a folder of its own, killed at a random moment
// of each run and started again on what is on the disk: the store always reads back
// whole, no unlocked level is ever lost, and each key holds the value last saved or the
// one whose save was under way when the game was killed.
TEST(RandomPlay, TheFileStoreSurvivesKillsAtAnyMomentOfPlay) {
    const auto content = test::shippedContent();
    ASSERT_TRUE(content);
    const auto dir = test::scratchFolder("keyhole-soak-store");
    std::filesystem::remove_all(dir);
    const auto file = dir / "myStuff";
    std::map<std::string, bool> onDisk;
    {
        FileStore store(file);
        for (int p = 2; p <= 20; ++p) {
            ASSERT_TRUE(store.write(levelKey(p), true));
            onDisk[levelKey(p)] = true;
        }
    }
    std::mt19937_64 random(77);
    for (int run = 0; run < 30; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int told[2];
        ASSERT_EQ(::pipe(told), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(told[0]);
            FileStore store(file);
            ToldStore watched(store, told[1]);
            DefectLog log;
            Stage stage(content, {.store = &watched, .observer = &log}, 1000 + run);
            stage.launch();
            RandomPlay(stage, log, 1000 + run, "").run();
            ::_exit(0);
        }
        ::close(told[1]);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 120)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::string lines;
        char buffer[4096];
        for (ssize_t n; (n = ::read(told[0], buffer, sizeof buffer)) > 0;) lines.append(buffer, n);
        ::close(told[0]);

        std::map<std::string, bool> saved = onDisk;
        std::map<std::string, bool> underWay;
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            char what = 0;
            std::string key;
            int value = 0;
            words >> what >> key >> value;
            if (what == 'w') {
                underWay[key] = value != 0;
            } else {
                underWay.erase(key);
                if (what == 'd') saved[key] = value != 0;
            }
        }
        const FileStore restarted(file);
        ASSERT_EQ(restarted.loadProblem(), "");
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
        for (const auto& [key, value] : saved) {
            const bool read = restarted.get(key);
            const auto pending = underWay.find(key);
            EXPECT_TRUE(read == value || (pending != underWay.end() && read == pending->second))
                << key << " reads " << read << " after " << lines.size() << " bytes of writes";
            onDisk[key] = read;
        }
        for (int p = 2; p <= 20; ++p) EXPECT_TRUE(restarted.get(levelKey(p))) << levelKey(p);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace keyhole
