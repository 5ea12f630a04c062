#include "actions/composed_names.h"
#include "actions/name_grammar.h"
#include "runtime/stage.h"
#include "shell/modules.h"

// The tutorial: tut_mc walks through the first level's room one picture at a time,
// highlighting the stage's real inventory slots where the walk selects an item.
namespace keyhole {

namespace {

// The tutorial clip's steps are bound by its own scripts, so the clip is the scope.
void showNextTutorialStep(const Call& call) {
    Stage& stage = call.stage();
    if (call.scope() == kNoObject) {
        stage.defect("a tutorial step was run outside tut_mc");
        return;
    }
    stage.clipGoTo(call.scope(), stage.object(call.scope()).ownFrame + 1);
}

void highlightSlot(const Call& call) {
    Stage& stage = call.stage();
    const ObjectId slot = stage.require(names::slot(call.integer(0)));
    if (slot != kNoObject) stage.clipGoTo(slot, 2);
}

std::pair<std::string, Script> selectStep(int slot) {
    Script steps = {run("focreset_fnc"), run("highlightSlot", {slot}), run("tutorialNext")};
    return {"ft_set" + std::to_string(slot), std::move(steps)};
}

// What each button of the walk does, in the order of the clip's frames; tut_btn0 is on
// frame 1, the question on frame 2, tut_btnK on frame K + 2.
const char* const kSteps[] = {
    "ft_det",  "ft_det",  "ft_met", "ft_get",  "ft_det", "ft_det",  "ft_get",
    "ft_set2", "ft_set1", "ft_bet", "ft_det",  "ft_det", "ft_set2", "ft_bet",
    "ft_get",  "ft_det",  "ft_det", "ft_set3", "ft_oet", "ft_ret",
};

std::vector<ClipFrameScript> walk() {
    std::vector<ClipFrameScript> frames;
    for (int k = 0; k < 20; ++k) {
        const int frame = k == 0 ? 1 : k + 2;
        frames.push_back({"tut_mc", frame, {tap("tut_btn" + std::to_string(k), kSteps[k])}});
    }
    frames.push_back({"tut_mc", 2, {tap("tut_yes", "ft_yes"), tap("tut_no", "ft_no")}});
    return frames;
}

}  // namespace

const ContentModule& tutorialModule() {
    static const ContentModule module{
        .name = "tutorial",
        .actions =
            {
                {"tutorialNext", showNextTutorialStep, "", {composesNone}},
                {"highlightSlot", highlightSlot, "slot: number", {composesNone}},
            },
        .handlers =
            {
                {"ft_det", {run("tutorialNext")}},
                {"ft_get", {run("play", {"Getitem"}), run("tutorialNext")}},
                {"ft_met", {run("focreset_fnc"), run("play", {"Move1"}), run("tutorialNext")}},
                {"ft_bet", {run("focreset_fnc"), run("play", {"Tick"}), run("tutorialNext")}},
                {"ft_oet", {run("focreset_fnc"), run("play", {"Opendoor"}), run("tutorialNext")}},
                selectStep(1),
                selectStep(2),
                selectStep(3),
                {"ft_yes", {run("play", {"Btn"}), run("tutorialNext")}},
                {"ft_no", {run("GoToLa_fnc", {"ent", "Btn"})}},
                {"ft_ret",
                 {run("play", {"Getitem"}), run("unlockLevel", {2}),
                  run("GoToLa_fnc", {"per", ""})}},
            },
        .frames = {{19, {tap("menu_btn", "gotomm_fnc")}}},
        .clipFrames = walk(),
    };
    return module;
}

}  // namespace keyhole
