/*
 * Offers the rooms' modules singly, through one accessor each, or together as a list of pointers.
 */
#pragma once

#include <vector>

#include "runtime/content.h"

namespace keyhole {

// Returned by reference because roomModules keeps the address: the module must outlive that list.
// A new room needs its accessor here and an entry there.
const ContentModule& room01();
const ContentModule& room02();
const ContentModule& room03();
const ContentModule& room04();
const ContentModule& room05();
const ContentModule& room06();
const ContentModule& room07();
const ContentModule& room08();
const ContentModule& room09();
const ContentModule& room10();
const ContentModule& room11();
const ContentModule& room12();
const ContentModule& room13();
const ContentModule& room14();
const ContentModule& room15();
const ContentModule& room16();
const ContentModule& room17();
const ContentModule& room18();
const ContentModule& room19();
const ContentModule& room20();

// Every room's content module, in room order.
std::vector<const ContentModule*> roomModules();

}  // namespace keyhole
