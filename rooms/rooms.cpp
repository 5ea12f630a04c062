#include "rooms/rooms.h"

namespace keyhole {

std::vector<const ContentModule*> roomModules() {
    return {
        &room01(),
        &room02(),
        &room03(),
        &room04(),
        &room05(),
        &room06(),
        &room08(),
        &room10(),
        &room11(),
        &room13(),
        &room15(),
        &room17(),
        &room19(),
    };
}

}  // namespace keyhole
