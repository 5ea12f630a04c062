#include "actions/composed_names.h"
#include "actions/icons.h"
#include "actions/modules.h"
#include "actions/name_grammar.h"
#include "actions/resets.h"

// Containers are only frames; what persists is in the flags. The kind, and with it the
// sound, is read from the tapped opener's or closer's name.
namespace keyhole {

namespace {

enum class KeyLock { Unlocked, KeySelected, Shut };

// A key-locked container or door: unlocked for good once its key has been turned, and
// turned only while the key is the selected item.
KeyLock keyLock(Stage& stage, std::string_view key, std::string_view room) {
    if (stage.flag(names::used(key, room))) {
        return KeyLock::Unlocked;
    }
    if (stage.flag(names::selection(key, room))) {
        return KeyLock::KeySelected;
    }
    return KeyLock::Shut;
}

void turnKey(Stage& stage, std::string_view key, std::string_view room) {
    stage.setVar(names::used(key, room), true);
    clearSelection(stage);
    hideIcon(stage, names::icon(room, key));
}

void playOpening(const Call& call) {
    call.stage().play(names::openSound(names::containerKind(call.name())));
}

// flag, frameIfClear, frameIfSet
void openFree(const Call& call) {
    playOpening(call);
    call.stage().goToFrame(call.flag(0) ? call.integer(2) : call.integer(1));
}

// flag, frameIfClear, frameIfSet
void openWithSmallKey(const Call& call) {
    Stage& stage = call.stage();
    const std::string_view room = names::room(call.name());
    const KeyLock lock = keyLock(stage, "key1", room);
    if (lock == KeyLock::Shut) {
        stage.play("Closed");
        return;
    }
    playOpening(call);
    if (lock == KeyLock::KeySelected) {
        turnKey(stage, "key1", room);
        // Nothing inside can have been taken before the first opening.
        stage.goToFrame(call.integer(1));
        return;
    }
    stage.goToFrame(call.flag(0) ? call.integer(2) : call.integer(1));
}

// solvedFlag, takenFlag, lockFrame, openFrame, emptyFrame
void openWithPuzzle(const Call& call) {
    if (!call.flag(0)) {
        call.stage().goToFrame(call.integer(2));
        return;
    }
    playOpening(call);
    call.stage().goToFrame(call.flag(1) ? call.integer(4) : call.integer(3));
}

// frame
void closeContainer(const Call& call) {
    call.stage().play(names::closeSound(names::containerKind(call.name())));
    call.stage().goToFrame(call.integer(0));
}

void openExitDoor(const Call& call) {
    Stage& stage = call.stage();
    const std::string_view room = names::room(call.name());
    const KeyLock lock = keyLock(stage, "key2", room);
    if (lock == KeyLock::Shut) {
        stage.play("Closed");
        return;
    }
    stage.play("Opendoor");
    if (lock == KeyLock::KeySelected) {
        turnKey(stage, "key2", room);
    }
    stage.goToFrame(stage.frame() + 1);
}

// The opening sound, from the opener's kind.
void composesOpening(ComposedNames& names) {
    names.sound(names::openSound(names::containerKind(names.self())));
}

void composesKeyLock(ComposedNames& names, std::string_view key) {
    names.variable(names::used(key, names.room()));
    names.variable(names::selection(key, names.room()));
    names.icon(key);
    names.sound("Closed");
}

void composesSmallKeyLock(ComposedNames& names) {
    composesOpening(names);
    composesKeyLock(names, "key1");
}

void composesClosing(ComposedNames& names) {
    names.sound(names::closeSound(names::containerKind(names.self())));
}

void composesExitDoor(ComposedNames& names) {
    composesKeyLock(names, "key2");
    names.sound("Opendoor");
    names.step(+1);
}

}  // namespace

const ContentModule& containersModule() {
    static const ContentModule module{
        .name = "containers",
        .actions =
            {
                {"openDC_fnc1",
                 openFree,
                 "flag, frameIfClear: frame, frameIfSet: frame",
                 {composesOpening}},
                {"openDC_fnc2",
                 openWithSmallKey,
                 "flag, frameIfClear: frame, frameIfSet: frame",
                 {composesSmallKeyLock}},
                {"openDC_fnc3",
                 openWithPuzzle,
                 "solvedFlag: flag, takenFlag: flag, lockFrame: frame, openFrame: frame, "
                 "emptyFrame: frame",
                 {composesOpening}},
                {"CloseDC_fnc", closeContainer, "frame", {composesClosing}},
                {"openDoor_fnc1", openExitDoor, "", {composesExitDoor}},
            },
    };
    return module;
}

}  // namespace keyhole
