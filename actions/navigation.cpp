#include "actions/navigation.h"

#include "actions/modules.h"
#include "actions/overlay.h"
#include "runtime/stage.h"

namespace keyhole {

namespace {

// In every navigation action the sound starts first and the move follows.

void goToNo(const Call& call) {
    call.stage().play(call.text(1));
    call.stage().goToFrame(call.integer(0));
}

void goToLa(const Call& call) {
    call.stage().play(call.text(1));
    call.stage().goToLabel(call.text(0));
}

void goToCo0(const Call& call) {
    call.stage().play(call.text(2));
    if (!call.flag(0)) call.stage().goToFrame(call.integer(1));
}

void goToCo1(const Call& call) {
    call.stage().play(call.text(3));
    call.stage().goToFrame(call.flag(0) ? call.integer(2) : call.integer(1));
}

void goToCo2(const Call& call) {
    call.stage().play(call.text(5));
    const bool a = call.flag(0);
    const bool b = call.flag(1);
    call.stage().goToFrame(a && b ? call.integer(4) : a ? call.integer(3) : call.integer(2));
}

void goToCo3(const Call& call) {
    // The highest set flag wins.
    for (int k = 2; k >= 0; --k) {
        if (call.flag(k)) {
            call.stage().play(call.text(8));
            call.stage().goToFrame(call.integer(4 + k));
            return;
        }
    }
    call.stage().play(call.text(7));
    call.stage().goToFrame(call.integer(3));
}

void closeBtn1(const Call& call) { call.stage().goToFrame(call.stage().frame() - 1); }
void closeBtn2(const Call& call) { call.stage().goToFrame(call.stage().frame() - 2); }

void closeOverlayOp(const Call& call) { closeOverlay(call.stage()); }

}  // namespace

void closeOverlay(Stage& stage) {
    const ObjectId overlay = stage.require(kOverlay);
    if (overlay == kNoObject) return;
    stage.object(overlay).visible = false;
    stage.clipGoTo(overlay, 1);
}

std::pair<std::string, Script> backHandler(std::string name, int frame) {
    Script steps = {run("closeOverlay"), run("GoToNo_fnc", {frame, ""})};
    return {std::move(name), std::move(steps)};
}

std::pair<std::string, Script> backHandler(std::string name, std::string_view flag,
                                           int frameIfClear, int frameIfSet) {
    Script steps = {run("closeOverlay"),
                    run("GoToCo1_fnc", {when(flag), frameIfClear, frameIfSet, ""})};
    return {std::move(name), std::move(steps)};
}

const ContentModule& navigationModule() {
    static const ContentModule module{
        .name = "navigation",
        .actions =
            {
                {"GoToNo_fnc", goToNo, "fs"},
                {"GoToLa_fnc", goToLa, "ls"},
                {"GoToCo0_fnc8", goToCo0, "bfs"},
                {"GoToCo1_fnc", goToCo1, "bffs"},
                {"GoToCo2_fnc", goToCo2, "bbfffs"},
                {"GoToCo3_fnc", goToCo3, "bbbffffss"},
                {"closeBtn_fnc1", closeBtn1, ""},
                {"closeBtn_fnc2", closeBtn2, ""},
                {"closeOverlay", closeOverlayOp, ""},
            },
    };
    return module;
}

}  // namespace keyhole
