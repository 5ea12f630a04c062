/*
 * Carries the game from launch to the main menu and back into a level in progress. startUp gives
 * the shell's variables their start values, lays the saved ones over them and starts a timer,
 * which runs showMessage to settle the music and go to "mm". The loading bar's clip runs a timer
 * of its own that widens the mask step by step. Both timers read timer1, which must already hold a
 * whole number.
 */
#include <cmath>

#include "actions/composed_names.h"
#include "actions/overlay.h"
#include "runtime/stage.h"
#include "shell/level_order.h"
#include "shell/modules.h"
#include "shell/progress.h"

namespace keyhole {

namespace {

constexpr int kLoadingBarTicks = 166;  // the whole part of timer1 / 18

double soundVolume(Stage& stage) { return std::get<double>(stage.var("soundVal")); }

// The scene script of frame 1: everything from launch up to the loading bar's delay.
void startUp(const Call& call) {
    Stage& stage = call.stage();
    stage.setFocusHandlers("handleDeactivate", "handleActivate");
    stage.setVar("isound", false);
    stage.setVar("imusic", false);
    stage.setVar("soundVal", 0.6);
    stage.setVar("iplayed", false);
    stage.setVar("currentLevel", std::string{});
    stage.setVar("nxtGlobal", std::int64_t{0});
    stage.setVar("videoLink", std::string{});
    clearLevel(stage);
    stage.setVar("itut", false);
    for (int p = 1; p <= 20; ++p) {
        stage.setVar(progressMarker(p), false);
        if (p >= 2) stage.setVar(unlockedMarker(p), false);
    }
    if (stage.storeHasData()) {
        // Position 1 has no unlocked marker, so the loop starts at 2. unlockLevel writes the same
        // keys: what it saved as level04 comes back as testLevel04. Without saved data the false
        // values set above stand.
        for (int p = 2; p <= 20; ++p) stage.setVar(unlockedMarker(p), stage.storeGet(levelKey(p)));
        stage.setVar("isound", stage.storeGet("isnd"));
        stage.setVar("imusic", stage.storeGet("imsc"));
    }
    // isound true means silence. This has to follow the reading of the store, which may have
    // changed isound.
    stage.setVolume(stage.flag("isound") ? 0 : soundVolume(stage));
    const auto delay = std::get<std::int64_t>(stage.var("timer1"));
    stage.startTimer(kNoObject, static_cast<int>(delay), 0, 1, "showMessage");
    stage.runScript(stage.content().iconBindings, kNoObject, kNoObject);
}

// The first tick of the start-up timer.
void showMessage(const Call& call) {
    Stage& stage = call.stage();
    if (!stage.musicStarted()) stage.startMusic();
    if (stage.flag("imusic")) stage.stopMusic();
    stage.goToLabel("mm");
}

// The loading bar's mask grows from nothing to the bar's width over 166 ticks.
double maskStep(Stage& stage, ObjectId mask) {
    // The width comes from the mask's placement, because startLoadingBar sets object(mask).width
    // to 0 and a step taken from that would be 0. A placement 332.7 wide gives 332 / 166 = 2 a
    // tick.
    return std::floor(stage.placement(mask).rect.w) / kLoadingBarTicks;
}

void startLoadingBar(const Call& call) {
    Stage& stage = call.stage();
    const ObjectId mask = stage.require("loadmsk_mc", call.self());
    if (mask == kNoObject) return;
    stage.object(mask).width = 0;
    const auto ticks = std::get<std::int64_t>(stage.var("timer1"));
    stage.startTimer(call.self(), 1, 1, static_cast<int>(ticks), "loadingBarTick");
}

void growLoadingBar(const Call& call) {
    Stage& stage = call.stage();
    const ObjectId mask = stage.require("loadmsk_mc", call.self());
    if (mask != kNoObject) stage.object(mask).width += maskStep(stage, mask);
}

// itut is looked at before the markers, so the tutorial wins over a level in progress. Otherwise
// the lowest position whose marker is set is taken: ilvl03 leads to kLvlOrder[2], "car". With
// nothing set, the stage stays where it is.
void resumeLevel(const Call& call) {
    Stage& stage = call.stage();
    stage.play("Btn");
    for (int p = 1; p <= 20; ++p) {
        if (stage.flag("itut")) {
            stage.goToLabel("tut");
            return;
        }
        if (stage.flag(progressMarker(p))) {
            stage.goToLabel(kLvlOrder[p - 1]);
            return;
        }
    }
}

void goToMainMenu(const Call& call) {
    Stage& stage = call.stage();
    stage.play("Btn");
    closeOverlay(stage);
    stage.goToLabel("mm");
}

}  // namespace

// On frame 5 resume_btn is dim and cannot be tapped until iplayed is set, which resetLevelMarkers
// does on entering a level.
const ContentModule& bootModule() {
    static const ContentModule module{
        .name = "boot",
        .actions =
            {
                {"startUp", startUp, "", {composesNone}},
                {"showMessage", showMessage, "", {composesNone}},
                {"loadingBarStart", startLoadingBar, "", {composesNone}},
                {"loadingBarTick", growLoadingBar, "", {composesNone}},
                {"resume_fnc", resumeLevel, "", {composesNone}},
                {"gotomm_fnc", goToMainMenu, "", {composesNone}},
            },
        .frames =
            {
                {1, {run("startUp")}},
                {5,
                 {
                     guarded("!iplayed", runOn("resume_btn", "setTappable", {when("false")})),
                     guarded("!iplayed", runOn("resume_btn", "setOpacity", {0.2})),
                     guarded("iplayed", tap("resume_btn", "resume_fnc")),
                     tap("play_btn", "GoToLa_fnc", {"lvls", "Btn"}),
                     tap("options_btn", "GoToLa_fnc", {"options", "Btn"}),
                 }},
            },
        .clipFrames = {{"loading_bar_mc", 1, {run("loadingBarStart")}}},
    };
    return module;
}

}  // namespace keyhole
