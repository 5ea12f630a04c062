#include "platform/picture_header.h"

#include <string_view>

namespace keyhole {

namespace {

bool looksLikePicture(std::string_view bytes) {
    const bool webp =
        bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP";
    return bytes.starts_with("\x89PNG\r\n\x1a\n") || bytes.starts_with("\xFF\xD8\xFF") ||
           bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a") || webp;
}

unsigned byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

unsigned bigEndian16(std::string_view b, std::size_t at) {
    return byteAt(b, at) << 8 | byteAt(b, at + 1);
}

unsigned littleEndian16(std::string_view b, std::size_t at) {
    return byteAt(b, at) | byteAt(b, at + 1) << 8;
}

std::optional<PictureSize> sized(unsigned long width, unsigned long height) {
    constexpr unsigned long kWidest = 1ul << 24;
    if (width == 0 || height == 0 || width > kWidest || height > kWidest) return std::nullopt;
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PictureSize> pngSize(std::string_view b) {
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
    return sized(static_cast<unsigned long>(bigEndian16(b, 16)) << 16 | bigEndian16(b, 18),
                 static_cast<unsigned long>(bigEndian16(b, 20)) << 16 | bigEndian16(b, 22));
}

// The first start-of-frame segment, walking the segments from the start of the image.
std::optional<PictureSize> jpegSize(std::string_view b) {
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (byteAt(b, at) != 0xFF) return std::nullopt;
        const unsigned marker = byteAt(b, at + 1);
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;  // no length follows
            continue;
        }
        const unsigned length = bigEndian16(b, at + 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return std::nullopt;
            return sized(bigEndian16(b, at + 7), bigEndian16(b, at + 5));
        }
        if (marker == 0xD9 || marker == 0xDA || length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<PictureSize> webpSize(std::string_view b) {
    if (b.size() < 30) return std::nullopt;
    const std::string_view chunk = b.substr(12, 4);
    if (chunk == "VP8X") {
        return sized((byteAt(b, 24) | byteAt(b, 25) << 8 | byteAt(b, 26) << 16) + 1ul,
                     (byteAt(b, 27) | byteAt(b, 28) << 8 | byteAt(b, 29) << 16) + 1ul);
    }
    if (chunk == "VP8L" && byteAt(b, 20) == 0x2F) {
        const unsigned long bits = byteAt(b, 21) | byteAt(b, 22) << 8 | byteAt(b, 23) << 16 |
                                   static_cast<unsigned long>(byteAt(b, 24)) << 24;
        return sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    }
    if (chunk == "VP8 " && b.substr(23, 3) == "\x9D\x01\x2A") {
        return sized(littleEndian16(b, 26) & 0x3FFF, littleEndian16(b, 28) & 0x3FFF);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> declaredPictureSize(std::string_view bytes) {
    if (!looksLikePicture(bytes)) return std::nullopt;
    if (bytes.starts_with("\x89PNG")) return pngSize(bytes);
    if (bytes.starts_with("\xFF\xD8")) return jpegSize(bytes);
    if (bytes.starts_with("GIF")) {
        if (bytes.size() < 10) return std::nullopt;
        return sized(littleEndian16(bytes, 6), littleEndian16(bytes, 8));
    }
    return webpSize(bytes);
}

}  // namespace keyhole
