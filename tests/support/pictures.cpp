/*
 * Makes picture files in memory, byte by byte, without an image library. The PNG is complete: its
 * rows are wrapped in a zlib stream and then in checksummed chunks. The GIF and JPEG stop after
 * the headers that give their size, so they hold no pixels to decode.
 */
#include "support/pictures.h"

#include <array>

namespace keyhole::test {

namespace {

void bigEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        // One bit per step: 0u - (crc & 1u) is all ones when the low bit is set, so the polynomial
        // is applied only then.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void chunk(std::string& png, std::string_view type, const std::string& data) {
    bigEndian32(png, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data, while the length before them counts the data
    // alone.
    const std::string body = std::string(type) + data;
    png += body;
    bigEndian32(png, crc32(body));
}

// The rows as a zlib stream of stored (uncompressed) blocks.
std::string zlibStored(const std::string& raw) {
    std::string out = "\x78\x01";
    std::size_t at = 0;
    // Runs at least once, so empty input still gets its final block.
    do {
        // A block's length has 16 bits: 70000 bytes become blocks of 65535 and 4465, and only the
        // second carries the final flag.
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        out += static_cast<char>(at + n == raw.size() ? 1 : 0);
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        // The length is followed by its complement, both low byte first.
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes, stored high byte first, unlike the block lengths.
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    bigEndian32(out, b << 16 | a);
    return out;
}

}  // namespace

std::string pngOf(int width, int height, std::uint32_t colour) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    bigEndian32(header, static_cast<std::uint32_t>(width));
    bigEndian32(header, static_cast<std::uint32_t>(height));
    // The length is given because the literal holds zero bytes, which would otherwise end the
    // string early.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    chunk(png, "IHDR", header);
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each row is 1 + 3 * width bytes, so a 2 by 2 picture has 14.
        raw += '\0';  // no filter
        for (int x = 0; x < width; ++x) {
            raw += static_cast<char>(colour >> 16);
            raw += static_cast<char>(colour >> 8);
            raw += static_cast<char>(colour);
        }
    }
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", "");
    return png;
}

std::string gifHeader(int width, int height) {
    std::string gif = "GIF89a";
    for (const int side : {width, height}) {
        // GIF puts the low byte first: 320 becomes 40 01 in hex.
        gif += static_cast<char>(side & 0xFF);
        gif += static_cast<char>(side >> 8);
    }
    return gif + std::string("\x00\x00\x00", 3);
}

std::string jpegHeader(int width, int height) {
    // Start of image, an application segment to walk past, then a baseline frame.
    std::string jpeg = "\xFF\xD8\xFF\xE0";
    // A segment's length includes its own two bytes: 2 + 4 for "JFIF" makes 6.
    jpeg += std::string("\x00\x06JFIF", 6);
    jpeg += "\xFF\xC0";
    jpeg += std::string("\x00\x0B\x08", 3);
    // JPEG stores the height before the width, each high byte first.
    for (const int side : {height, width}) {
        jpeg += static_cast<char>(side >> 8);
        jpeg += static_cast<char>(side & 0xFF);
    }
    return jpeg + std::string("\x01\x01\x11\x00", 4);
}

}  // namespace keyhole::test
