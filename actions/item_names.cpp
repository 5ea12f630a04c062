/*
 * Finds the text shown for an item by going from a close-up's label to an icon name, and from that
 * icon to the caption on its placement.
 */
#include "actions/item_names.h"

#include "actions/name_grammar.h"

namespace keyhole {

std::string_view itemName(const Content& content, std::string_view icon) {
    for (const ObjectId id : content.placementsNamed(icon)) {
        const Placement& placed = content.placements[static_cast<std::size_t>(id)];
        // Placements on other timelines are passed over, even when they carry a caption.
        if (placed.timeline != 0) continue;
        auto caption = placed.art.find("caption");
        if (caption != placed.art.end()) return caption->second;
    }
    return {};
}

std::string closeUpIcon(std::string_view label) {
    const auto cut = label.rfind('_');
    // For "cutter2_11" the cut is 7 and the size 10, so exactly two characters follow; this
    // guarantees that room[0] and room[1] exist.
    if (cut == std::string_view::npos || cut == 0 || label.size() != cut + 3) return {};
    const std::string_view room = label.substr(cut + 1);
    if (room[0] < '0' || room[0] > '9' || room[1] < '0' || room[1] > '9') return {};
    return names::icon(room, label.substr(0, cut));
}

std::string_view closeUpTitle(const Content& content, const Timeline& clip, int frame) {
    if (frame < 1 || frame > clip.frameCount) return {};
    // Frames count from 1, labels and art from 0.
    const auto index = static_cast<std::size_t>(frame - 1);
    const std::string_view named = itemName(content, closeUpIcon(clip.labels[index]));
    if (!named.empty()) return named;
    const auto caption = clip.art[index].find("caption");
    return caption == clip.art[index].end() ? std::string_view{} : caption->second;
}

}  // namespace keyhole
