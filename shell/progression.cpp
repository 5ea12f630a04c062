/*
 * Marks the level being played and moves the player on from it. currentLevel, the label of the
 * entered frame, is the source: markLevelInPlay turns it into a progress marker, and finishLevel
 * into nxtGlobal, from which goNextLevel picks the next stop. On entry resetLevelMarkers and
 * setCurrentLevel must therefore both run before markLevelInPlay, or the new marker is wiped or
 * set for the wrong level.
 */
#include "actions/composed_names.h"
#include "shell/level_order.h"
#include "shell/modules.h"
#include "shell/progress.h"

// The play order at work: what every room's entry frame does, finishing a level and
// choosing one on the level select.
namespace keyhole {

namespace {

// The play position of the level being played.
std::optional<int> currentPosition(Stage& stage) {
    // At launch currentLevel is "", which is no label of the play order, so a call before any
    // level is entered reports a defect and its caller stops there.
    const std::string label = textOf(stage, "currentLevel");
    const auto position = playPosition(label);
    if (!position) stage.defect("\"" + label + "\" is not a label of the play order");
    return position;
}

// iplayed set, no level in progress; the entry frame marks its own level next.
void resetLevelMarkers(const Call& call) {
    Stage& stage = call.stage();
    stage.setVar("iplayed", true);
    stage.setVar("itut", false);
    // Clearing all 20 leaves the next level's marker as the sole one set; resumeLevel takes the
    // lowest it finds and would otherwise go back to an older level.
    for (int p = 1; p <= 20; ++p) stage.setVar(progressMarker(p), false);
}

void setCurrentLevel(const Call& call) {
    call.stage().setVar("currentLevel", std::string(call.stage().frameLabel()));
}

void markLevelInPlay(const Call& call) {
    Stage& stage = call.stage();
    const auto position = currentPosition(stage);
    if (!position) return;
    // For "car", position 3, this sets ilvl03, copies videoId03 to videoLink for the prompt's
    // watchNow, and shows "3" in lvl_txt.
    stage.setVar(progressMarker(*position), true);
    stage.setVar("videoLink", textOf(stage, videoIdName(*position)));
    const ObjectId number = stage.require("lvl_txt");
    if (number != kNoObject) stage.object(number).text = std::to_string(*position);
}

void goNextLevel(const Call& call) {
    Stage& stage = call.stage();
    const auto next = std::get<std::int64_t>(stage.var("nxtGlobal"));
    // 21 is what finishLevel leaves after position 20, so the game ends with nothing more to
    // unlock. The 0 set at launch falls through to the defect below.
    if (next == 21) {
        stage.goToLabel("end");
        return;
    }
    if (next < 2 || next > 20) {
        stage.defect("nxtGlobal " + std::to_string(next) + " is not a play position to go on to");
        return;
    }
    const int position = static_cast<int>(next);
    // The unlock is saved before the room is looked for, so it is kept even when the game ends
    // here for want of that room.
    unlockLevel(stage, position);
    if (!levelInGame(stage, position)) {
        stage.goToLabel("end");  // the last room this build of the game has
        return;
    }
    // Position 4 goes by way of "rate" instead of straight to "rom"; position 5 goes to
    // kLvlOrder[4], "beb".
    stage.goToLabel(position == 4 ? "rate" : kLvlOrder[position - 1]);
}

void passToNextLevel(const Call& call) { goNextLevel(call); }

void finishLevel(const Call& call) {
    Stage& stage = call.stage();
    const auto position = currentPosition(stage);
    if (!position) return;
    // nxtGlobal must be set before passToNextLevel, which reads it as an int64. Finishing "per",
    // position 2, stores 3 and leads to "car".
    stage.setVar("nxtGlobal", std::int64_t{*position + 1});
    clearLevel(stage);
    passToNextLevel(call);
}

void chooseLevel(const Call& call) {
    Stage& stage = call.stage();
    // "selectlvl_btn" is 13 characters long. A name without a valid position returns before
    // clearLevel, so the room's state is left as it was.
    const auto position = positionIn(call.name(), 13);
    if (!position) {
        stage.defect(std::string(call.name()) + " names no play position");
        return;
    }
    stage.play("Btn");
    clearLevel(stage);
    // The first level is always reached through the tutorial's question.
    stage.goToLabel(*position == 1 ? "tut" : kLvlOrder[*position - 1]);
}

void unlockPosition(const Call& call) { unlockLevel(call.stage(), call.integer(0)); }

}  // namespace

// The steps of resetLevels_fnc use putPromptAway and the prompt's actions from levelSelectModule,
// so the two modules have to be loaded together.
const ContentModule& progressionModule() {
    static const ContentModule module{
        .name = "progression",
        .actions =
            {
                {"resetLevelMarkers", resetLevelMarkers, "", {composesNone}},
                {"setCurrentLevel", setCurrentLevel, "", {composesNone}},
                {"setLevel_fnc", markLevelInPlay, "", {composesNone}},
                {"endLevel_fnc", finishLevel, "", {composesNone}},
                {"transLevel_fnc", passToNextLevel, "", {composesNone}},
                {"gonxtLevel_fnc", goNextLevel, "", {composesNone}},
                {"GoLevel_fnc", chooseLevel, "", {composesNone}},
                {"unlockLevel", unlockPosition, "position: number", {composesNone}},
            },
        .handlers =
            {
                {"resetLevels_fnc",
                 {
                     run("resetLevelMarkers"),
                     run("putPromptAway"),
                     tap("showwt_btn", "showwt_fnc"),
                     press("watchnow_btn", "watchnow_fnc"),
                     press("watchlater_btn", "watchlater_fnc"),
                 }},
            },
    };
    return module;
}

}  // namespace keyhole
