#pragma once

#include <cstdint>
#include <string>

namespace keyhole::test {

// A real PNG file of one colour (0xRRGGBB, opaque), made without any library.
std::string pngOf(int width, int height, std::uint32_t colour);

// The first bytes of a GIF, JPEG or WebP file that declares the size, and nothing more:
// enough for what reads headers, not for a decoder.
std::string gifHeader(int width, int height);
std::string jpegHeader(int width, int height);

}  // namespace keyhole::test
