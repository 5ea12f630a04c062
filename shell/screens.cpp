#include "actions/composed_names.h"
#include "shell/level_order.h"
#include "shell/modules.h"
#include "shell/progress.h"

// The options page, the how-to-play page, the end screen and the rating prompt.
namespace keyhole {

namespace {

// The level the rating prompt leads on to: the one after the third.
constexpr std::string_view kAfterRating = kLvlOrder[3];

void openStorePage(Stage& stage) { openPage(stage, textOf(stage, "rate_link")); }

void rateNow(const Call& call) {
    call.stage().play("Btn");
    openStorePage(call.stage());
}

void rateAndGoOn(const Call& call) {
    Stage& stage = call.stage();
    stage.play("Btn");
    openStorePage(stage);
    stage.goToLabel(kAfterRating);
}

// The end screen also closes the last level that this build of the game has: only after
// the twentieth does its note speak of all twenty rooms.
void showEndNote(const Call& call) {
    Stage& stage = call.stage();
    const bool allEscaped = std::get<std::int64_t>(stage.var("nxtGlobal")) == 21;
    for (const auto& [name, shown] :
         {std::pair{"end_note", allEscaped}, std::pair{"end_note_sofar", !allEscaped}}) {
        const ObjectId note = stage.require(name);
        if (note != kNoObject) stage.object(note).visible = shown;
    }
}

void composesEndNotes(ComposedNames& names) {
    names.variable("nxtGlobal");
    names.object("end_note");
    names.object("end_note_sofar");
}

}  // namespace

const ContentModule& screensModule() {
    static const ContentModule module{
        .name = "screens",
        .actions =
            {
                {"ratenow_fnc", rateNow, "", {composesNone}},
                {"rate_fnc", rateAndGoOn, "", {composesNone}},
                {"showEndNote", showEndNote, "", {composesEndNotes}},
            },
        .frames =
            {
                {6,
                 {
                     tap("backmm_btn", "GoToLa_fnc", {"mm", "Btn"}),
                     tap("howtoplay_btn", "GoToLa_fnc", {"htp", "Btn"}),
                     tap("walkthroughs_btn", "GoToLa_fnc", {"wts", "Btn"}),
                     tap("moregames_btn", "GoToLa_fnc", {"more", "Btn"}),
                     tap("ratenow_btn", "ratenow_fnc"),
                 }},
                {7, {tap("backmm2_btn", "GoToLa_fnc", {"options", "Btn"})}},
                {12,
                 {
                     run("showEndNote"),
                     tap("menu_btn", "GoToLa_fnc", {"mm", "Btn"}),
                     tap("moregames_btn", "GoToLa_fnc", {"more", "Btn"}),
                     tap("ratenow_btn", "ratenow_fnc"),
                 }},
                {16,
                 {
                     tap("rate_btn", "rate_fnc"),
                     tap("skip_btn", "GoToLa_fnc", {std::string(kAfterRating), "Btn"}),
                     tap("menu_btn", "gotomm_fnc"),
                 }},
            },
    };
    return module;
}

}  // namespace keyhole
