#pragma once

#include <vector>

#include "runtime/content.h"

namespace keyhole {

const ContentModule& room01();
const ContentModule& room02();
const ContentModule& room06();
const ContentModule& room10();
const ContentModule& room11();

// Every room's content module, in room order.
std::vector<const ContentModule*> roomModules();

}  // namespace keyhole
