/*
 * Runs a password lock on letter wheels whose text fields are themselves the store of what has
 * been entered. One screen value yields the actions that step and read those fields, the lists of
 * names the actions use, the script that resets and binds the wheels, the handlers behind the keys
 * and the solution. The parts meet through names built from the room number and a wheel number
 * counted from 1, so a changed name pattern has to change in its counterparts as well.
 */
#include "rooms/password_screen.h"

#include "actions/name_grammar.h"
#include "puzzles/check.h"
#include "puzzles/cycle.h"

namespace keyhole {

namespace {

std::string keyName(const PasswordScreen& screen, std::size_t k) {
    return "s" + std::string(screen.room) + "_pass" + std::to_string(k);
}

std::string enterKey(const PasswordScreen& screen) {
    return "s" + std::string(screen.room) + "_enterp";
}

std::string field(const PasswordScreen& screen, std::size_t k) {
    return names::wheelText("lock", static_cast<int>(k), screen.room);
}

// The wheel a key steps: "s06_pass2" steps the clip's locktxt2_06.
std::string fieldOfKey(std::string_view key) {
    return names::wheelText("lock", names::pieceNumber(key, "pass"), names::room(key));
}

// Wheels count from 1 but the word from 0, so k = 2 in "CALOR" gives "A". k must not be 0: the
// unsigned subtraction would wrap and substr would throw.
std::string_view letter(const PasswordScreen& screen, std::size_t k) {
    return screen.word.substr(k - 1, 1);
}

}  // namespace

void stepPasswordLetter(const Call& call, const PasswordScreen& screen) {
    const ObjectId shown = call.find(fieldOfKey(call.name()));
    if (shown == kNoObject || screen.letters.empty()) return;
    std::string& text = call.stage().object(shown).text;
    // The view passed in looks into the very string being replaced. Building a complete
    // std::string first means that nothing reads the old text once the assignment changes it.
    text = std::string(nextInCycle(screen.letters, std::string_view(text), screen.letters.front()));
}

void enterPassword(const Call& call, const PasswordScreen& screen) {
    Stage& stage = call.stage();
    stage.play("Click");
    bool right = true;
    for (std::size_t k = 1; k <= screen.word.size(); ++k) {
        const ObjectId shown = call.find(field(screen, k));
        // The test for kNoObject has to precede the read of the object. One missing field or wrong
        // letter keeps right false for the remaining wheels.
        right = right && shown != kNoObject && stage.object(shown).text == letter(screen, k);
    }
    if (right) {
        stage.play("Beepreset");
        stage.setVar(names::solved("char", screen.room), true);
        stage.clipGoTo(call.find(screen.clip), screen.unlocked);
        return;
    }
    stage.play("Beep");
    for (std::size_t k = 1; k <= screen.word.size(); ++k) {
        const ObjectId shown = call.find(field(screen, k));
        if (shown != kNoObject) stage.object(shown).text = std::string(screen.letters.front());
    }
}

void composesPasswordKey(ComposedNames& names) { names.object(fieldOfKey(names.self())); }

// Mirrors what enterPassword looks up, sets and plays under names built at run time, so a sound,
// flag or object added there belongs here too.
void composesPasswordEnter(ComposedNames& names, const PasswordScreen& screen) {
    names.fields("lock", screen.word.size());
    names.variable(names::solved("char", screen.room));
    names.object(std::string(screen.clip));
    for (const char* sound : {"Click", "Beepreset", "Beep"}) names.sound(sound);
}

Script passwordScreenScript(const PasswordScreen& screen) {
    Script steps;
    for (std::size_t k = 1; k <= screen.word.size(); ++k) {
        steps.push_back(runOn(field(screen, k), "setText", {std::string(screen.letters.front())}));
    }
    const std::string prefix = "f" + std::string(screen.room);
    for (std::size_t k = 1; k <= screen.word.size(); ++k) {
        steps.push_back(tap(keyName(screen, k), prefix + "_pass" + std::to_string(k)));
    }
    steps.push_back(tap(enterKey(screen), prefix + "_enterp"));
    return steps;
}

std::vector<std::pair<std::string, Script>> passwordKeyHandlers(const PasswordScreen& screen,
                                                                const std::string& stepAction) {
    std::vector<std::pair<std::string, Script>> rows;
    for (std::size_t k = 1; k <= screen.word.size(); ++k) {
        rows.push_back({"f" + std::string(screen.room) + "_pass" + std::to_string(k),
                        {run("play", {"Click"}), run(stepAction)}});
    }
    return rows;
}

PuzzleEntry passwordSolution(const PasswordScreen& screen) {
    return wheelWordEntry({.room = screen.room,
                           .keys = "pass",
                           .fields = "lock",
                           .word = screen.word,
                           .cycle = static_cast<int>(screen.letters.size()),
                           .check = enterKey(screen),
                           .solvedFlag = names::solved("char", screen.room)});
}

}  // namespace keyhole
