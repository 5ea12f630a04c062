#include "rooms/rooms.h"

namespace keyhole {

std::vector<const ContentModule*> roomModules() {
    return {
        &room01(), &room02(), &room03(), &room05(), &room06(), &room07(), &room11(), &room15(),
    };
}

}  // namespace keyhole
