/*
 * Turns the bytes of a picture file into an ARGB8888 surface, or gives null and says why. The size
 * the header declares is held against the limit before any pixels are decoded, so an oversized
 * picture costs no memory for them. The signature then picks the decoder, PNG having its own
 * outside the browser, and the finished surface is measured once more.
 */
#include "platform/desktop/picture_decoder.h"

#include <SDL_image.h>
#ifndef __EMSCRIPTEN__
#include <png.h>
#endif

#include "platform/picture_header.h"

namespace keyhole::desktop {

namespace {

SurfaceHandle decodeWithSdlImage(std::string_view bytes, std::string& problem) {
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the loader close the stream, also when it fails.
    SurfaceHandle loaded(in ? IMG_Load_RW(in, 1) : nullptr);
    SurfaceHandle picture(
        loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
    if (!picture) problem = IMG_GetError();
    return picture;
}

#ifdef __EMSCRIPTEN__
// The browser build's SDL_image reads PNG with stb_image, which prints nothing.
SurfaceHandle decodePng(std::string_view bytes, std::string& problem) {
    return decodeWithSdlImage(bytes, problem);
}
#else
// libpng's simplified reader keeps its messages in the image instead of printing them,
// as the reader SDL_image uses for PNG does.
SurfaceHandle decodePng(std::string_view bytes, std::string& problem) {
    png_image image{};
    // libpng checks the version first and refuses the image without it; the other fields have to
    // start as zero.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        problem = image.message;
        return nullptr;
    }
    // ARGB8888 names the order within a 32-bit number. A little-endian machine stores that as the
    // bytes B, G, R, A, so libpng is asked for the order that lies in memory.
    image.format = SDL_BYTEORDER == SDL_BIG_ENDIAN ? PNG_FORMAT_ARGB : PNG_FORMAT_BGRA;
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                         static_cast<int>(image.height), 32,
                                                         SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        // Once reading has begun, the image owns libpng's state. Finishing the read frees it, on
        // failure too, so only this way out has to do it by hand.
        png_image_free(&image);
        problem = SDL_GetError();
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        problem = image.message;
        return nullptr;
    }
    return surface;
}
#endif

}  // namespace

SurfaceHandle decodePicture(std::string_view bytes, std::string& problem, int widest) {
    const auto size = declaredPictureSize(bytes);
    if (!size) {
        problem = "not a PNG, JPEG, GIF or WebP picture";
        return nullptr;
    }
    // Each side is checked on its own: with a limit of 4096, 5000 x 10 is refused although it has
    // few pixels.
    if (size->width > widest || size->height > widest) {
        problem = std::to_string(size->width) + "x" + std::to_string(size->height) +
                  " pixels, more than " + std::to_string(widest) + " across or down";
        return nullptr;
    }
    // The SDL path casts the length to int, which a larger value would not survive.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        problem = "too large";
        return nullptr;
    }
    SurfaceHandle picture = bytes.starts_with("\x89PNG") ? decodePng(bytes, problem)
                                                         : decodeWithSdlImage(bytes, problem);
    // The header may not tell the truth about what the data holds.
    if (picture && (picture->w > widest || picture->h > widest)) {
        problem = "larger than its header declares";
        return nullptr;
    }
    // Whoever gets null also gets a reason, even when the decoder left none.
    if (!picture && problem.empty()) problem = "cannot be decoded";
    return picture;
}

}  // namespace keyhole::desktop
