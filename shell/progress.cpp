/*
 * Turns a play position into the names of its variables and its store key, reads a position back
 * out of a button's name, and holds the steps that the shell's other code shares for clearing,
 * checking and unlocking levels. Positions count from 1, while kLvlOrder and the scripted list
 * count from 0.
 */
#include "shell/progress.h"

#include <charconv>

#include "actions/name_grammar.h"
#include "actions/resets.h"
#include "shell/level_order.h"

namespace keyhole {

std::string levelKey(int position) { return "level" + names::twoDigits(position); }
std::string unlockedMarker(int position) { return "testLevel" + names::twoDigits(position); }
std::string progressMarker(int position) { return "ilvl" + names::twoDigits(position); }
std::string videoIdName(int position) { return "videoId" + names::twoDigits(position); }

// The whole rest of the name has to be the number: "7" and "07" give 7, while "7a", an empty rest,
// "0", "21" and a number too big for an int give nothing.
std::optional<int> positionIn(std::string_view name, std::size_t from) {
    const std::string_view digits = names::from(name, from);
    int position = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), position);
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    if (position < 1 || position > 20) return std::nullopt;
    return position;
}

void clearLevel(Stage& stage) {
    hideObjects(stage);
    clearSelection(stage);
    clearRoomVariables(stage);
}

bool levelInGame(const Stage& stage, int position) {
    if (position < 1 || position > static_cast<int>(kLvlOrder.size())) return false;
    const int frame = stage.frameOfLabel(kLvlOrder[position - 1]);
    // A frame of 0 or less has to be ruled out first, or the index would fall before the start of
    // the list.
    return frame > 0 && stage.content().stage().scripted[frame - 1];
}

// The variable serves the present run; the stored value is what startUp reads at the next launch.
void unlockLevel(Stage& stage, int position) {
    stage.setVar(unlockedMarker(position), true);
    stage.storeWrite(levelKey(position), true);
}

void openPage(Stage& stage, std::string_view url) {
    if (Browser* browser = stage.services().browser) browser->open(url);
}

std::string textOf(Stage& stage, std::string_view variable) {
    const Value value = stage.var(variable);
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    stage.defect("variable " + std::string(variable) + " does not hold a text");
    return {};
}

}  // namespace keyhole
