#pragma once

#include "runtime/content.h"

// The generic actions, each group a content module of its own.
namespace keyhole {

const ContentModule& navigationModule();
const ContentModule& scriptOpsModule();
const ContentModule& resetsModule();
const ContentModule& containersModule();
const ContentModule& inventoryModule();
const ContentModule& closeUpModule();
const ContentModule& clipPagesModule();
const ContentModule& itemsModule();

}  // namespace keyhole
