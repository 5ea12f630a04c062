#pragma once

#include <optional>
#include <string_view>

#include "runtime/platform.h"

namespace keyhole {

// Reads the promotion feed: an XML document whose root element holds the elements
// mang1_img, mang2_img, mang1_link_and and mang2_link_and, each with an address as its
// text; other elements are ignored. Nothing for a document that is not well-formed XML or
// lacks any of the four. The addresses are outside input and are not checked here.
std::optional<PromotionFeed> parsePromotionFeed(std::string_view document);

}  // namespace keyhole
