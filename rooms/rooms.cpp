#include "rooms/rooms.h"

namespace keyhole {

std::vector<const ContentModule*> roomModules() { return {&room11()}; }

}  // namespace keyhole
