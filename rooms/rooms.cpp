#include "rooms/rooms.h"

namespace keyhole {

std::vector<const ContentModule*> roomModules() {
    return {
        &room02(),
    };
}

}  // namespace keyhole
