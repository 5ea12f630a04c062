#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_targets.h"

namespace keyhole {
namespace {

// Every kept fuzz input, replayed through its target in the ordinary test run (and so
// under the sanitizers of the asan build too).
TEST(FuzzCorpus, EveryKeptInputRunsThroughItsTarget) {
    const std::pair<const char*, void (*)(std::string_view)> targets[] = {
        {"store", fuzz::storeFile},
        {"assets", fuzz::assetFile},
        {"settings", fuzz::settingsFile},
        {"feed", fuzz::promotionFeed},
    };
    for (const auto& [name, target] : targets) {
        const std::filesystem::path folder =
            std::filesystem::path(KEYHOLE_TEST_DATA) / "fuzz" / "corpus" / name;
        int inputs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            SCOPED_TRACE(entry.path().string());
            target(text.str());
            ++inputs;
        }
        EXPECT_GT(inputs, 0) << name;
    }
}

}  // namespace
}  // namespace keyhole
