/*
 * Finds the size a picture states in its own header, or the proportions in an SVG's root tag,
 * without decoding the image. declaredPictureSize checks the signature and hands the bytes to the
 * reader for that format. Each reader checks the length before it indexes and passes its result
 * through sized, which refuses zero and oversized sides. declaredVectorShape works on the tag's
 * plain text with attributeOf and numbersOf.
 */
#include "platform/picture_header.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "runtime/number_text.h"

namespace keyhole {

namespace {

bool looksLikePicture(std::string_view bytes) {
    const bool webp =
        bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP";
    return bytes.starts_with("\x89PNG\r\n\x1a\n") || bytes.starts_with("\xFF\xD8\xFF") ||
           bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a") || webp;
}

// The cast keeps bytes above 7F from turning negative where char is signed. There is no bounds
// check, so callers must test the length first.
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
    // The bound of 16,777,216 keeps the casts to int in range: a PNG can declare a side of
    // FFFFFFFF, which would not fit.
    if (width == 0 || height == 0 || width > kWidest || height > kWidest) return std::nullopt;
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PictureSize> pngSize(std::string_view b) {
    // Signature (8 bytes), chunk length (4) and chunk name (4) come before the width at 16 and the
    // height at 20, so 24 bytes are needed. Width bytes 00 00 02 80 give 0 << 16 | 640.
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
    return sized(static_cast<unsigned long>(bigEndian16(b, 16)) << 16 | bigEndian16(b, 18),
                 static_cast<unsigned long>(bigEndian16(b, 20)) << 16 | bigEndian16(b, 22));
}

// The first start-of-frame segment, walking the segments from the start of the image.
std::optional<PictureSize> jpegSize(std::string_view b) {
    // Steps over the start-of-image marker FF D8, which carries no length.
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
        // C4, C8 and CC lie among the start-of-frame markers but mean other things, so their
        // contents must not be read as a size.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The height stands before the width: height at offsets 5 and 6, width at 7 and 8, so
            // nine bytes from the marker must be present.
            if (at + 9 > b.size()) return std::nullopt;
            return sized(bigEndian16(b, at + 7), bigEndian16(b, at + 5));
        }
        // After the start of scan come compressed bytes, not segments, so the walk stops there and
        // at the end of the image. A length below 2 could not even cover its own field.
        if (marker == 0xD9 || marker == 0xDA || length < 2) return std::nullopt;
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // ends at 20, where the next marker is expected.
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<PictureSize> webpSize(std::string_view b) {
    // The furthest byte read below is 29, so this one test covers all three forms.
    if (b.size() < 30) return std::nullopt;
    const std::string_view chunk = b.substr(12, 4);
    if (chunk == "VP8X") {
        // Each side is stored less one, as 24 bits with the lowest byte first: 7F 02 00 is 639,
        // giving 640.
        return sized((byteAt(b, 24) | byteAt(b, 25) << 8 | byteAt(b, 26) << 16) + 1ul,
                     (byteAt(b, 27) | byteAt(b, 28) << 8 | byteAt(b, 29) << 16) + 1ul);
    }
    if (chunk == "VP8L" && byteAt(b, 20) == 0x2F) {
        // Two 14-bit fields, each one less than the side, packed from the lowest bit: 0x77C27F
        // holds 639 and 479, giving 640 by 480.
        const unsigned long bits = byteAt(b, 21) | byteAt(b, 22) << 8 | byteAt(b, 23) << 16 |
                                   static_cast<unsigned long>(byteAt(b, 24)) << 24;
        return sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    }
    if (chunk == "VP8 " && b.substr(23, 3) == "\x9D\x01\x2A") {
        // This form stores the sides themselves; the mask drops the top two bits, which hold a
        // scaling hint.
        return sized(littleEndian16(b, 26) & 0x3FFF, littleEndian16(b, 28) & 0x3FFF);
    }
    return std::nullopt;
}

// The value of the attribute on the element's text, or nothing.
std::optional<std::string_view> attributeOf(std::string_view element, std::string_view name) {
    for (std::size_t at = element.find(name); at != std::string_view::npos;
         at = element.find(name, at + 1)) {
        const char before = at > 0 ? element[at - 1] : ' ';
        const std::size_t equals = at + name.size();
        // A match counts only with whitespace before it and an equals sign straight after, so a
        // search for width passes over stroke-width="2" and goes on.
        if ((before != ' ' && before != '\n' && before != '\t' && before != '\r') ||
            equals + 1 >= element.size() || element[equals] != '=') {
            continue;
        }
        const char quote = element[equals + 1];
        if (quote != '"' && quote != '\'') continue;
        const std::size_t end = element.find(quote, equals + 2);
        // The caller cuts the tag at the first '>', so a value containing one loses its closing
        // quote and gives nothing.
        if (end == std::string_view::npos) return std::nullopt;
        return element.substr(equals + 2, end - equals - 2);
    }
    return std::nullopt;
}

// The numbers of a list separated by spaces or commas, each perhaps followed by its
// unit ("20", "12.5px"); nothing when a word of it is no number.
std::optional<std::vector<double>> numbersOf(std::string_view text) {
    std::vector<double> numbers;
    constexpr std::string_view kBetween = " ,\t\r\n";
    for (std::size_t at = text.find_first_not_of(kBetween); at != std::string_view::npos;
         at = text.find_first_not_of(kBetween, at)) {
        // For the last word the search returns npos, which min turns into the length of the text.
        const std::size_t end = std::min(text.find_first_of(kBetween, at), text.size());
        std::string_view word = text.substr(at, end - at);
        // Only trailing letters go: "12.5px" becomes "12.5", while "1e3" keeps its e because the 3
        // stops the loop.
        while (!word.empty() &&
               (std::isalpha(static_cast<unsigned char>(word.back())) != 0 || word.back() == '%')) {
            word.remove_suffix(1);
        }
        const std::optional<double> number = readNumber(word);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
        at = end;
    }
    return numbers;
}

}  // namespace

std::optional<VectorShape> declaredVectorShape(std::string_view svg) {
    const std::size_t open = svg.find("<svg");
    // When there is no opening tag, close takes over npos from open, so the one test below catches
    // both cases.
    const std::size_t close = open == std::string_view::npos ? open : svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view root = svg.substr(open, close - open);
    auto positive = [](double w, double h) -> std::optional<VectorShape> {
        // Written as a negation so that NaN, which compares false with everything, is refused
        // along with zero and negative sizes.
        if (!(w > 0) || !(h > 0)) return std::nullopt;
        return VectorShape{w, h};
    };
    if (const auto box = attributeOf(root, "viewBox")) {
        const auto numbers = numbersOf(*box);
        // A viewBox that cannot be read ends the search; width and height are not tried instead.
        // Its last two numbers are the size, so "0 0 200 100" gives 200 by 100.
        if (!numbers || numbers->size() != 4) return std::nullopt;
        return positive((*numbers)[2], (*numbers)[3]);
    }
    const auto width = attributeOf(root, "width"), height = attributeOf(root, "height");
    if (!width || !height) return std::nullopt;
    const auto w = numbersOf(*width), h = numbersOf(*height);
    if (!w || !h || w->size() != 1 || h->size() != 1) return std::nullopt;
    return positive(w->front(), h->front());
}

std::optional<PictureSize> declaredPictureSize(std::string_view bytes) {
    if (!looksLikePicture(bytes)) return std::nullopt;
    // The full signatures were checked above, so short prefixes are enough to tell the formats
    // apart, and what falls through them is WebP.
    if (bytes.starts_with("\x89PNG")) return pngSize(bytes);
    if (bytes.starts_with("\xFF\xD8")) return jpegSize(bytes);
    if (bytes.starts_with("GIF")) {
        if (bytes.size() < 10) return std::nullopt;
        return sized(littleEndian16(bytes, 6), littleEndian16(bytes, 8));
    }
    return webpSize(bytes);
}

}  // namespace keyhole
