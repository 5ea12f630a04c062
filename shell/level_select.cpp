/*
 * Hides the locks of levels that can be played and opens walkthrough pages in the browser. The
 * scripts of frames 9 and 10 are built by loops over the 20 play positions and share
 * hideOpenLocks. videoLink ties the rest together: watchVideo fills it from the pressed button,
 * while watchNow uses what markLevelInPlay left there for the level being played.
 */
#include "actions/composed_names.h"
#include "actions/name_grammar.h"
#include "shell/modules.h"
#include "shell/progress.h"

// The level select, the walkthrough screen and the walkthrough prompt inside a level.
namespace keyhole {

namespace {

// The lock over a play position's button: two sets of pictures, one rule.
std::string lockName(int position) {
    // The number has no leading zero, unlike the one in the unlocked markers: position 2 has the
    // lock xlevel_btn2 but the marker testLevel02. Position 12 is the first with a blevel_btn
    // name.
    return (position <= 11 ? "xlevel_btn" : "blevel_btn") + std::to_string(position);
}

void hideOpenLocks(const Call& call) {
    Stage& stage = call.stage();
    for (int p = 2; p <= 20; ++p) {
        // A marker alone is not enough, since goNextLevel also unlocks a position whose room is
        // not in this build. Such a level keeps its lock.
        if (!stage.flag(unlockedMarker(p)) || !levelInGame(stage, p)) continue;
        const ObjectId lock = stage.require(lockName(p));
        if (lock != kNoObject) stage.object(lock).visible = false;
    }
}

void openVideo(Stage& stage) {
    openPage(stage, textOf(stage, "videoPage") + textOf(stage, "videoLink"));
}

void watchVideo(const Call& call) {
    Stage& stage = call.stage();
    // The prefix "selectwth_btn" is 13 characters long, so selectwth_btn07 leaves "07", position
    // 7, and the video comes from videoId07.
    const auto position = positionIn(call.name(), 13);
    if (!position) {
        stage.defect(std::string(call.name()) + " names no play position");
        return;
    }
    stage.setVar("videoLink", textOf(stage, videoIdName(*position)));
    openVideo(stage);
}

// With answer false the part's tappable state is left alone; the two buttons pass true, so that
// they cannot be tapped while hidden.
void showPromptPart(Stage& stage, std::string_view name, bool shown, bool answer) {
    const ObjectId id = stage.require(name);
    if (id == kNoObject) return;
    stage.object(id).visible = shown;
    if (answer) stage.object(id).tappable = shown;
}

void setPrompt(Stage& stage, bool shown) {
    showPromptPart(stage, "wachstage_mc", shown, false);
    showPromptPart(stage, "watchnow_btn", shown, true);
    showPromptPart(stage, "watchlater_btn", shown, true);
}

void showPrompt(const Call& call) {
    call.stage().play("Btn");
    setPrompt(call.stage(), true);
}

void watchNow(const Call& call) {
    setPrompt(call.stage(), false);
    openVideo(call.stage());
}

void watchLater(const Call& call) { setPrompt(call.stage(), false); }

// The prompt closed on a level's entry frame; its close button is never used.
void putPromptAway(const Call& call) {
    setPrompt(call.stage(), false);
    showPromptPart(call.stage(), "closewt_btn", false, true);
}

// These button names carry plain numbers (selectlvl_btn7), those of the walkthrough screen two
// digits (selectwth_btn07). positionIn reads both forms, and both prefixes are 13 characters long.
Script levelSelect() {
    Script steps = {tap("backmm_btn", "GoToLa_fnc", {"mm", "Btn"}), run("hideOpenLocks")};
    for (int p = 1; p <= 20; ++p) {
        steps.push_back(tap("selectlvl_btn" + std::to_string(p), "GoLevel_fnc"));
    }
    return steps;
}

Script walkthroughScreen() {
    Script steps = {
        tap("backmm2_btn", "GoToLa_fnc", {"options", "Btn"}),
        run("hideOpenLocks"),
        runOn("closewt_btn", "setVisible", {when("false")}),
    };
    for (int p = 1; p <= 20; ++p) {
        steps.push_back(press("selectwth_btn" + names::twoDigits(p), "watchvideo_fnc"));
    }
    return steps;
}

}  // namespace

const ContentModule& levelSelectModule() {
    static const ContentModule module{
        .name = "level select",
        .actions =
            {
                {"hideOpenLocks", hideOpenLocks, "", {composesNone}},
                {"watchvideo_fnc", watchVideo, "", {composesNone}},
                {"showwt_fnc", showPrompt, "", {composesNone}},
                {"watchnow_fnc", watchNow, "", {composesNone}},
                {"watchlater_fnc", watchLater, "", {composesNone}},
                {"putPromptAway", putPromptAway, "", {composesNone}},
            },
        .frames = {{9, levelSelect()}, {10, walkthroughScreen()}},
    };
    return module;
}

}  // namespace keyhole
