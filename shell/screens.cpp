/*
 * Builds the table of buttons for frames 6, 7, 12 and 16 of the stage, and the two actions that
 * open the store page. A tap either runs one of those actions or goes to a navigation action, such
 * as GoToLa_fnc with a label and a sound. The store address is not held here: it is read from the
 * stage variable rate_link, which applySettings fills from the store_page setting.
 */
#include "actions/composed_names.h"
#include "shell/level_order.h"
#include "shell/modules.h"
#include "shell/progress.h"

// The options page, the how-to-play page, the end screen and the rating prompt.
namespace keyhole {

namespace {

// The level the rating prompt leads on to: the one after the third.
constexpr std::string_view kAfterRating = kLvlOrder[3];

// The address is looked up at each tap, so a setting applied after the module was built still
// takes effect.
void openStorePage(Stage& stage) { openPage(stage, textOf(stage, "rate_link")); }

void rateNow(const Call& call) {
    call.stage().play("Btn");
    openStorePage(call.stage());
}

// Goes on to the same label as skip_btn on frame 16, so both answers lead to the same level.
void rateAndGoOn(const Call& call) {
    Stage& stage = call.stage();
    stage.play("Btn");
    openStorePage(stage);
    stage.goToLabel(kAfterRating);
}

}  // namespace

const ContentModule& screensModule() {
    static const ContentModule module{
        .name = "screens",
        .actions =
            {
                {"ratenow_fnc", rateNow, "", {composesNone}},
                {"rate_fnc", rateAndGoOn, "", {composesNone}},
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
