/*
 * Turns fetched bytes into the reply handed to the game. A reply always carries its request
 * number, but is marked ok only when the body arrived and passed its check: all four elements
 * found for a feed, a readable size within the limits for a picture.
 */
#include "platform/promotion_feed.h"

#include <pugixml.hpp>

#include <memory>
#include <utility>

#include "platform/picture_header.h"

namespace keyhole {

namespace {

std::optional<std::string> elementText(const pugi::xml_node& root, const char* name) {
    const pugi::xml_node element = root.child(name);
    if (!element) return std::nullopt;
    std::string_view text = element.text().get();
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // An element that is present but blank gives an empty string, so the feed still counts as
    // complete; nullopt is kept for a missing element.
    if (first == std::string_view::npos) return std::string{};
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    // Copied because the view points into the XML document, which is gone once parsePromotionFeed
    // returns.
    return std::string(text);
}

}  // namespace

std::optional<PromotionFeed> parsePromotionFeed(std::string_view document) {
    pugi::xml_document xml;
    if (!xml.load_buffer(document.data(), document.size())) return std::nullopt;
    const pugi::xml_node root = xml.document_element();
    auto img1 = elementText(root, "mang1_img");
    auto img2 = elementText(root, "mang2_img");
    auto link1 = elementText(root, "mang1_link_and");
    auto link2 = elementText(root, "mang2_link_and");
    if (!img1 || !img2 || !link1 || !link2) return std::nullopt;
    return PromotionFeed{std::move(*img1), std::move(*img2), std::move(*link1), std::move(*link2)};
}

NetworkReply feedReply(int request, bool arrived, std::string_view body) {
    NetworkReply reply;
    reply.request = request;
    if (arrived) {
        if (auto feed = parsePromotionFeed(body)) {
            reply.ok = true;
            reply.feed = std::move(*feed);
        }
    }
    return reply;
}

NetworkReply pictureReply(int request, bool arrived, std::string body,
                          const NetworkLimits& limits) {
    NetworkReply reply;
    reply.request = request;
    // Must come before the body is moved into the reply below.
    const auto size = arrived ? declaredPictureSize(body) : std::nullopt;
    if (size && size->width <= limits.pictureSide && size->height <= limits.pictureSide) {
        reply.ok = true;
        // Held through a shared pointer, so copying the reply does not copy the picture.
        reply.picture = std::make_shared<const std::string>(std::move(body));
    }
    return reply;
}

}  // namespace keyhole
