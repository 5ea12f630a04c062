/*
 * Checks that a picture's size can be told from its header bytes, and a vector picture's shape
 * from its root element, with no complete picture needed. In both tables a width of 0 marks input
 * that must give an empty result, such as damaged data or a size of zero.
 */
#include "platform/picture_header.h"

#include <gtest/gtest.h>

#include "support/pictures.h"

namespace keyhole {
namespace {

TEST(PictureHeaderTest, TheSizeIsReadFromEachKindOfHeader) {
    using std::string_literals::operator""s;
    const struct Case {
        const char* what;
        // The WebP literals need the s suffix because they contain zero bytes. Built from a plain
        // literal, the string would end at the first of them and keep just "RIFF". The PNG cut to
        // 20 bytes still has its width, in bytes 16 to 19, but has lost the height that follows.
        std::string bytes;
        int width;  // 0: no size can be read
        int height;
    } cases[] = {
        {"png", test::pngOf(3, 2, 0xff0000), 3, 2},
        {"gif", test::gifHeader(640, 480), 640, 480},
        {"jpeg", test::jpegHeader(30000, 20), 30000, 20},
        {"webp, extended", "RIFF\0\0\0\0WEBPVP8X\0\0\0\0\0\0\0\0\x3F\x1F\0\xDF\x0E\0"s, 8000, 3808},
        {"webp, lossless", "RIFF\0\0\0\0WEBPVP8L\0\0\0\0\x2F\x63\xC0\x1F\0\0\0\0\0\0"s, 100, 128},
        {"webp, lossy", "RIFF\0\0\0\0WEBPVP8 \0\0\0\0\0\0\0\x9D\x01\x2A\x40\x01\xF0\x00"s, 320,
         240},
        {"a page", "<html><body>Not found</body></html>", 0, 0},
        {"nothing", "", 0, 0},
        {"a png cut short", test::pngOf(3, 2, 0).substr(0, 20), 0, 0},
        {"a jpeg with no frame", "\xFF\xD8\xFF\xD9", 0, 0},
        {"a jpeg segment running off the end", "\xFF\xD8\xFF\xE0\xFF\xFF", 0, 0},
        {"a zero width", test::gifHeader(0, 10), 0, 0},
    };
    for (const Case& c : cases) {
        const auto size = declaredPictureSize(c.bytes);
        if (c.width == 0) {
            EXPECT_FALSE(size) << c.what;
            // Leaves before the checks below, which would read through an empty result.
            continue;
        }
        ASSERT_TRUE(size) << c.what;
        EXPECT_EQ(size->width, c.width) << c.what;
        EXPECT_EQ(size->height, c.height) << c.what;
    }
}

TEST(PictureHeaderTest, TheShapeOfAVectorPictureIsReadFromItsRootElement) {
    const struct Case {
        // The viewBox wins over the width attribute: "10,20 12.5 5" with width 40 gives 12.5 by 5,
        // its first two numbers being the origin. Commas and spaces both separate, and either kind
        // of quote works. Without a viewBox both width and height are needed, and a tag that never
        // closes gives nothing.
        const char* svg;
        double width;  // 0: no shape can be read
        double height;
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 150">)", 300, 150},
        {R"(<?xml version="1.0"?><svg viewBox='10,20 12.5 5' width="40">)", 12.5, 5},
        {"<svg\n  viewBox=\"0 0 20 10\"\n>", 20, 10},
        {R"(<svg width="64px" height="32px">)", 64, 32},
        // A stroke's width is no width of the picture.
        {R"(<svg stroke-width="3" height="10">)", 0, 0},
        {R"(<svg viewBox="0 0 0 10">)", 0, 0},
        {R"(<svg viewBox="0 0 ten 10">)", 0, 0},
        {R"(<svg viewBox="0 0 10">)", 0, 0},
        {R"(<svg width="10">)", 0, 0},
        {R"(<svg viewBox="0 0 10 10")", 0, 0},
        {"<html></html>", 0, 0},
    };
    for (const Case& c : cases) {
        const auto shape = declaredVectorShape(c.svg);
        if (c.width == 0) {
            EXPECT_FALSE(shape) << c.svg;
            continue;
        }
        ASSERT_TRUE(shape) << c.svg;
        EXPECT_DOUBLE_EQ(shape->width, c.width) << c.svg;
        EXPECT_DOUBLE_EQ(shape->height, c.height) << c.svg;
    }
}

}  // namespace
}  // namespace keyhole
