#include "rooms/rooms.h"

namespace keyhole {

std::vector<const ContentModule*> roomModules() {
    return {
        &room01(),
        &room02(),
        &room08(),
        &room11(),
    };
}

}  // namespace keyhole
