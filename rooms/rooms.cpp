/*
 * Gathers the addresses of the twenty room modules, room 01 first, by calling each room's
 * accessor.
 */
#include "rooms/rooms.h"

namespace keyhole {

std::vector<const ContentModule*> roomModules() {
    return {
        &room01(), &room02(), &room03(), &room04(), &room05(), &room06(), &room07(),
        &room08(), &room09(), &room10(), &room11(), &room12(), &room13(), &room14(),
        &room15(), &room16(), &room17(), &room18(), &room19(), &room20(),
    };
}

}  // namespace keyhole
