#pragma once

#include <vector>

#include "runtime/content.h"

namespace keyhole {

const ContentModule& room02();

// Every room's content module, in room order.
std::vector<const ContentModule*> roomModules();

}  // namespace keyhole
