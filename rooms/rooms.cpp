#include "rooms/rooms.h"

namespace keyhole {

std::vector<const ContentModule*> roomModules() {
    return {
        &room01(),
        &room02(),
        &room06(),
        &room10(),
        &room11(),
    };
}

}  // namespace keyhole
