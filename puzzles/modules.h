#pragma once

#include <vector>

#include "runtime/content.h"

// The puzzle widgets, each kind a content module of its own.
namespace keyhole {

const ContentModule& textLocksModule();  // digit dials, letter and numeral wheels
const ContentModule& keypadModule();
const ContentModule& symbolWheelsModule();
const ContentModule& colourTilesModule();
const ContentModule& opacityPiecesModule();  // toggles and dimmers
const ContentModule& pointersModule();
const ContentModule& slidersModule();
const ContentModule& jigsawModule();
const ContentModule& sequenceModule();

// All of the above.
std::vector<const ContentModule*> puzzleModules();

}  // namespace keyhole
