/*
 * Registers the game's sounds and runs two switches, one for the volume and one for the music. A
 * tap on a switch goes to an action that sets the stage variable, writes the same value to the
 * store, changes the volume or the music, and turns the switch's clip. isound and imusic are true
 * when their switch is off; frame 1 of a switch clip stands for on and frame 2 for off.
 */
#include "actions/composed_names.h"
#include "runtime/stage.h"
#include "shell/modules.h"

namespace keyhole {

namespace {

// play takes the first name, as in play("Beep"). The second cannot be worked out from the first by
// a rule: Opensafe goes with sndopenfridge and Opendrwr with sndopendrwr1.
std::vector<SoundDecl> registry() {
    return {
        {"Music", "sndmusic"},
        {"Btn", "sndbtn"},
        {"Getitem", "sndgetitem"},
        {"Closed", "sndclosed"},
        {"Tick", "sndtick"},
        {"Click", "sndclick"},
        {"Lock", "sndlock"},
        {"Beep", "sndbeep"},
        {"Beepreset", "sndbeepreset"},
        {"Opendrwr", "sndopendrwr1"},
        {"Closedrwr", "sndclosedrwr1"},
        {"Openbox", "sndopenbox"},
        {"Closebox", "sndclosebox"},
        {"Opencloset", "sndopencloset"},
        {"Closecloset", "sndclosecloset"},
        {"Opensafe", "sndopenfridge"},
        {"Closesafe", "sndclosefridge"},
        {"Openwd", "sndopenwardrobe"},
        {"Closewd", "sndclosewardrobe"},
        {"Opendoor", "sndopendoor"},
        {"Openbook", "sndopenbook"},
        {"Closebook", "sndclosebook"},
        {"Move1", "sndmove1"},
        {"Movechair", "sndmovechair"},
        {"Lap1", "sndlap1"},
        {"Zip", "sndzip"},
        {"Blade", "sndblade"},
        {"Scratch", "sndscratch"},
        {"Spill", "sndspill"},
        {"Water1", "sndwater1"},
        {"Water2", "sndwater2"},
        {"Whip", "sndwhip"},
        {"Iron", "sndiron"},
        {"Horn", "sndhorn"},
        {"Lighter", "sndlighter"},
        {"Coffe", "sndcoffe"},
        {"Paper", "sndpaper"},
        {"Saw", "sndsaw"},
        {"Clean", "sndclean"},
        {"Paperflip", "sndpaperflip"},
        {"Gun", "sndgun"},
        {"Glass", "sndglass"},
        {"Toy", "sndtoy"},
        {"Spray", "sndspray"},
        {"Gun2", "sndgun2"},
        {"Sword", "sndsword"},
        {"Ball", "sndball"},
        {"Coin", "sndcoin"},
        {"Car", "sndcar"},
        {"Crash", "sndcrash"},
        {"Flush", "sndflush"},
        {"Pi1", "sndpi1"},
        {"Pi2", "sndpi2"},
        {"Pi3", "sndpi3"},
        {"Pi4", "sndpi4"},
    };
}

// soundVal is declared as Real; std::get<double> throws if the value holds another type.
double soundVolume(Stage& stage) { return std::get<double>(stage.var("soundVal")); }

// The switches' buttons are bound by the switch clips' own scripts, so the clip to
// turn is the binding's scope.

void soundOff(const Call& call) {
    Stage& stage = call.stage();
    stage.setVar("isound", true);
    stage.storeWrite("isnd", true);
    stage.setVolume(0);
    stage.clipGoTo(call.scope(), 2);
}

void soundOn(const Call& call) {
    Stage& stage = call.stage();
    stage.play("Beep");
    // The flag must be false before the clip goes to frame 1, whose script sends it back to frame
    // 2 while isound is true.
    stage.setVar("isound", false);
    stage.storeWrite("isnd", false);
    stage.setVolume(soundVolume(stage));
    stage.clipGoTo(call.scope(), 1);
}

void musicOff(const Call& call) {
    Stage& stage = call.stage();
    stage.setVar("imusic", true);
    stage.storeWrite("imsc", true);
    // Stops the music itself and leaves the volume alone, so the other sounds are not affected.
    stage.stopMusic();
    stage.clipGoTo(call.scope(), 2);
}

void musicOn(const Call& call) {
    Stage& stage = call.stage();
    // As with isound, this comes before the move to frame 1, where a true imusic would turn the
    // clip back.
    stage.setVar("imusic", false);
    stage.storeWrite("imsc", false);
    stage.startMusic();
    stage.clipGoTo(call.scope(), 1);
}

// The music keeps playing in the background; only the volume changes.
void handleDeactivate(const Call& call) { call.stage().setVolume(0); }

void handleActivate(const Call& call) {
    Stage& stage = call.stage();
    // Without this test, coming back to the game would undo a switched-off sound, since
    // handleDeactivate and soundOff both leave the volume at 0.
    if (!stage.flag("isound")) stage.setVolume(soundVolume(stage));
}

}  // namespace

const ContentModule& soundModule() {
    // On frame 1 of a switch clip the guards choose: with the flag set the clip goes on to frame
    // 2, otherwise the off button is bound. A clip entered at frame 1 thus comes to show the
    // current state.
    static const ContentModule module{
        .name = "sound",
        .actions =
            {
                {"soundoff", soundOff, "", {composesNone}},
                {"soundon", soundOn, "", {composesNone}},
                {"musicoff", musicOff, "", {composesNone}},
                {"musicon", musicOn, "", {composesNone}},
                {"handleDeactivate", handleDeactivate, "", {composesNone}},
                {"handleActivate", handleActivate, "", {composesNone}},
            },
        .sounds = registry(),
        .clipFrames =
            {
                {"soundfx_mc",
                 1,
                 {guarded("isound", run("clipGoTo", {2})),
                  guarded("!isound", tap("soundfxoff_btn", "soundoff"))}},
                {"soundfx_mc", 2, {tap("soundfxon_btn", "soundon")}},
                {"musicfx_mc",
                 1,
                 {guarded("imusic", run("clipGoTo", {2})),
                  guarded("!imusic", tap("musicfxoff_btn", "musicoff"))}},
                {"musicfx_mc", 2, {tap("musicfxon_btn", "musicon")}},
            },
    };
    return module;
}

}  // namespace keyhole
