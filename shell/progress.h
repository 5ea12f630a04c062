#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/stage.h"

// The names that go by play position, and the steps every level start and end share.
namespace keyhole {

std::string levelKey(int position);        // the store key "level04"
std::string unlockedMarker(int position);  // testLevel04
std::string progressMarker(int position);  // ilvl04
std::string videoIdName(int position);     // videoId04, the setting with the video's id

// The play position a button's name ends in ("selectlvl_btn7" from 13 gives 7), if it
// names one.
std::optional<int> positionIn(std::string_view name, std::size_t from);

// The finished or abandoned room's icons hidden, nothing selected, its variables cleared.
void clearLevel(Stage& stage);

// Whether the room of the play position is in this build of the game: its entry frame
// carries the level's label and a scene script. A game still growing room by room
// keeps the others locked and ends after the last level it has.
bool levelInGame(const Stage& stage, int position);

// Marks the play position unlocked and saves that at once.
void unlockLevel(Stage& stage, int position);

// Opens an external web page through the platform.
void openPage(Stage& stage, std::string_view url);

// A string variable's text ("" for any other kind, which a defect reports).
std::string textOf(Stage& stage, std::string_view variable);

}  // namespace keyhole
