/*
 * Checks that a font file is held in memory byte for byte, that loading it again keeps the same
 * memory, and that an empty or missing file is refused.
 */
#include "platform/desktop/font_memory.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace keyhole {
namespace {

TEST(FontMemoryTest, HoldsTheFileAsItIsOrSaysItCannot) {
    const auto dir = test::scratchFolder("keyhole-font-memory-test");
    std::filesystem::create_directories(dir);
    // The length 8 keeps the zero bytes, the first of which would otherwise end the string at
    // once. The file is thus 5008 bytes long.
    const std::string bytes = std::string("\0\1\0\0font", 8) + std::string(5000, 'x');
    std::ofstream(dir / "face.ttf", std::ios::binary) << bytes;
    std::ofstream(dir / "empty.ttf", std::ios::binary);

    desktop::FontMemory face;
    ASSERT_TRUE(face.load(dir / "face.ttf"));
    ASSERT_EQ(face.size(), bytes.size());
    EXPECT_EQ(std::memcmp(face.data(), bytes.data(), bytes.size()), 0);
    const void* first = face.data();
    EXPECT_TRUE(face.load(dir / "face.ttf"));
    EXPECT_EQ(face.data(), first) << "loaded once";

    for (const char* name : {"empty.ttf", "missing.ttf"}) {
        desktop::FontMemory none;
        EXPECT_FALSE(none.load(dir / name)) << name;
        EXPECT_FALSE(none.loaded()) << name;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace keyhole
