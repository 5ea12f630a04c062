#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "actions/composed_names.h"
#include "runtime/action_facts.h"
#include "runtime/script.h"
#include "runtime/stage.h"

// A screen of a room's clip that takes a password on letter wheels of its own, as the
// laptops of the café and of the lobby do. Key "s" + NN + "_pass" + k steps the clip's
// field locktxt<k>_NN round the screen's letters (any other text becomes the first); the
// enter key "s" + NN + "_enterp" clicks and reads the whole word: right, it plays
// "Beepreset", sets ichar_NN and puts the clip on its unlocked screen; wrong, it beeps and
// sets every wheel back to the first letter. The wheels carry the names of dial fields,
// but they are the clip's own, so no dial lock of the room ever reads them.
//
// A room's device wraps the two actions and their facts in native actions of its own,
// which pass its screen, and builds its handlers, its screen's script and its solution
// from the same screen, so that the word is stated once.
namespace keyhole {

struct PasswordScreen {
    std::string_view room;                      // "06"
    std::string_view clip;                      // "s06_lapmc"
    int unlocked = 0;                           // the clip's own frame shown once it is right
    std::string_view word;                      // "CALOR"
    std::span<const std::string_view> letters;  // the wheels' cycle, the first letter first
};

void stepPasswordLetter(const Call& call, const PasswordScreen& screen);
void enterPassword(const Call& call, const PasswordScreen& screen);
void composesPasswordKey(ComposedNames& names);
void composesPasswordEnter(ComposedNames& names, const PasswordScreen& screen);

// The script of the screen's own frame: every wheel back at the first letter, key k bound
// to its handler f<NN>_pass<k> and the enter key to f<NN>_enterp.
Script passwordScreenScript(const PasswordScreen& screen);
// The handlers f<NN>_pass<k>: a click, then the room's action that steps the letter.
std::vector<std::pair<std::string, Script>> passwordKeyHandlers(const PasswordScreen& screen,
                                                                const std::string& stepAction);
// Key k tapped until wheel k shows letter k of the word; then the enter key.
PuzzleEntry passwordSolution(const PasswordScreen& screen);

}  // namespace keyhole
