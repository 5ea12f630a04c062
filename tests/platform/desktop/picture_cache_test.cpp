#include "platform/desktop/picture_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/offscreen_sdl.h"
#include "support/scratch_folder.h"

namespace keyhole {
namespace {

using desktop::PictureCache;

// A picture folder of the test's own, removed afterwards.
class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::offscreenSdl();
        // One folder per test: the tests run side by side.
        folder_ =
            test::scratchFolder(std::string("keyhole-pictures-") +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name) << text;
    }

    static Uint32 pixel(const SDL_Surface* s, int x, int y) {
        const auto* row =
            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        return reinterpret_cast<const Uint32*>(row)[x];
    }

    std::filesystem::path folder_;
};

// Left half red, right half blue, on a 20 x 10 view box.
const char* kHalves = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10">
<rect x="0" y="0" width="10" height="10" fill="#ff0000"/>
<rect x="10" y="0" width="10" height="10" fill="#0000ff"/></svg>)";

TEST_F(PictureCacheTest, VectorPicturesAreRasterizedAtTheSizeAsked) {
    write("halves.svg", kHalves);
    PictureCache cache(folder_);
    for (const int width : {20, 200, 640}) {
        const SDL_Surface* s = cache.get("halves.svg", width, width / 2);
        ASSERT_NE(s, nullptr) << width;
        EXPECT_EQ(s->w, width);
        EXPECT_EQ(s->h, width / 2);
        // The edge between the halves is sharp at every size: no scaling blurs it.
        EXPECT_EQ(pixel(s, width / 2 - 1, 2), 0xffff0000u) << width;
        EXPECT_EQ(pixel(s, width / 2, 2), 0xff0000ffu) << width;
    }
    // Each size is made once and kept.
    EXPECT_EQ(cache.get("halves.svg", 200, 100), cache.get("halves.svg", 200, 100));
}

TEST_F(PictureCacheTest, PreparedPicturesAreMadeOnTheWorker) {
    write("halves.svg", kHalves);
    PictureCache cache(folder_);
    cache.prepare("halves.svg", 400, 200);
    // The worker's copy is there once it is done; removing the file shows that a later
    // get does not read it again.
    for (int i = 0; i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        cache.prepare("halves.svg", 400, 200);
    }
    std::filesystem::remove(folder_ / "halves.svg");
    const SDL_Surface* s = cache.get("halves.svg", 400, 200);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 400);
    EXPECT_EQ(cache.get("halves.svg", 401, 200), nullptr);
}

TEST_F(PictureCacheTest, TrimDropsPicturesNotUsedSince) {
    write("halves.svg", kHalves);
    PictureCache cache(folder_);
    ASSERT_NE(cache.get("halves.svg", 20, 10), nullptr);
    ASSERT_NE(cache.get("halves.svg", 40, 20), nullptr);
    const std::uint64_t mark = cache.uses();
    ASSERT_NE(cache.get("halves.svg", 40, 20), nullptr);
    std::filesystem::remove(folder_ / "halves.svg");
    cache.trim(mark + 1);
    EXPECT_NE(cache.get("halves.svg", 40, 20), nullptr);  // used after the mark: kept
    EXPECT_EQ(cache.get("halves.svg", 20, 10), nullptr);  // dropped, and the file is gone
}

TEST_F(PictureCacheTest, DrawnPicturesAreDroppedAndPreparedOnesKept) {
    write("halves.svg", kHalves);
    PictureCache cache(folder_);
    cache.prepare("halves.svg", 40, 20);  // for a view ahead, not drawn yet
    ASSERT_NE(cache.get("halves.svg", 20, 10), nullptr);
    cache.prepare("halves.svg", 60, 30);
    // The worker's picture is waited for, not made twice; then the file goes.
    ASSERT_NE(cache.get("halves.svg", 60, 30), nullptr);
    cache.prepare("halves.svg", 40, 20);
    for (int i = 0; i < 200 && cache.get("halves.svg", 40, 20) == nullptr; ++i) {
    }
    cache.prepare("halves.svg", 80, 40);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::filesystem::remove(folder_ / "halves.svg");
    cache.dropUsed();
    EXPECT_EQ(cache.get("halves.svg", 20, 10), nullptr);  // drawn, so dropped
    EXPECT_NE(cache.get("halves.svg", 80, 40), nullptr);  // prepared and kept
}

TEST_F(PictureCacheTest, UnreadablePicturesGiveNothingAndAreReportedOnce) {
    write("broken.svg", "<svg this is not");
    write("empty.png", "");
    PictureCache cache(folder_);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(cache.get("broken.svg", 20, 10), nullptr);
    EXPECT_EQ(cache.get("broken.svg", 40, 20), nullptr);
    EXPECT_EQ(cache.get("empty.png", 20, 10), nullptr);
    EXPECT_EQ(cache.get("missing.svg", 20, 10), nullptr);
    EXPECT_EQ(cache.get("../picture_cache/halves.svg", 20, 10), nullptr);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string broken = (folder_ / "broken.svg").string();
    EXPECT_NE(said.find(broken), std::string::npos) << said;
    EXPECT_EQ(said.find(broken), said.rfind(broken)) << said;
    EXPECT_NE(said.find("empty.png"), std::string::npos) << said;
    EXPECT_EQ(said.find("missing.svg"), std::string::npos) << said;
}

}  // namespace
}  // namespace keyhole
