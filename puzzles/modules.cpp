/*
 * Gathers pointers to the puzzle modules, each a single object owned by its own accessor function.
 */
#include "puzzles/modules.h"

namespace keyhole {

std::vector<const ContentModule*> puzzleModules() {
    return {
        &textLocksModule(),   &keypadModule(),        &symbolWheelsModule(),
        &colourTilesModule(), &opacityPiecesModule(), &pointersModule(),
        &slidersModule(),     &jigsawModule(),        &sequenceModule(),
    };
}

}  // namespace keyhole
