#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/network_limits.h"
#include "runtime/platform.h"

namespace keyhole {

// Reads the promotion feed: an XML document whose root element holds the elements
// mang1_img, mang2_img, mang1_link_and and mang2_link_and, each with an address as its
// text; other elements are ignored. Nothing for a document that is not well-formed XML or
// lacks any of the four. The addresses are outside input and are not checked here.
std::optional<PromotionFeed> parsePromotionFeed(std::string_view document);

// The replies for a fetched feed and picture: failed unless the body arrived whole and
// reads as what was asked for; a picture also when its header declares more pixels
// across or down than the limits allow.
NetworkReply feedReply(int request, bool arrived, std::string_view body);
NetworkReply pictureReply(int request, bool arrived, std::string body, const NetworkLimits& limits);

}  // namespace keyhole
