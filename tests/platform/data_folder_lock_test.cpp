/*
 * Checks that a data folder serves one holder at a time, first between running copies of the game
 * and then between lock objects inside the test process. The copies are started from the built
 * binary and judged by exit status, output and the files they leave. Both tests work in a scratch
 * folder named after the running test, removed before and after use.
 */
#include "platform/data_folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/processes.h"
#include "support/scratch_folder.h"

namespace keyhole {
namespace {

namespace fs = std::filesystem;

using test::Finished;
using test::runKeyhole;

class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::scratchFolder(
            "keyhole-lock-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, so no old data folder or picture
        // is mistaken for a new one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "menu.khs") << "wait 3000\nexpect frame 5\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The paths stand in single quotes so that spaces do not split them into several arguments.
    std::string headless(const fs::path& data) const {
        return "--headless --data-dir '" + data.string() + "' '" + (dir_ / "menu.khs").string() +
               "'";
    }

    fs::path dir_;
};

// The first copy holds the folder until it ends; a second one on the same folder says so
// and ends with status 2, in every mode, while a copy with a folder of its own plays.
TEST_F(DataFolderLockTest, ASecondCopyOnTheSameDataFolderSaysSoAndEnds) {
    const fs::path data = dir_ / "data";
    // The first copy reads its commands from a pipe this test holds open.
    FILE* first =
        popen(("'" KEYHOLE_BINARY "' --headless --data-dir '" + data.string() + "' >/dev/null 2>&1")
                  .c_str(),
              "w");
    ASSERT_TRUE(first);
    bool held = false;
    // Each try takes a temporary lock that is gone by the end of the statement; a conflict shows
    // that the first copy has the folder. 500 tries with 10 ms between them wait about five
    // seconds at most.
    for (int k = 0; k < 500 && !held; ++k) {
        held = !DataFolderLock(data).conflict().empty();
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(held) << "the first copy never took the folder";

    const std::string said = "the game is already running with the data directory " + data.string();
    const Finished second = runKeyhole(headless(data));
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.output.find(said), std::string::npos) << second.output;
    // The refused copy must end before it reports any play, so its output may not even show the
    // first frame.
    EXPECT_EQ(second.output.find("frame 1"), std::string::npos) << second.output;
    const Finished picture =
        runKeyhole("--script '" + (dir_ / "menu.khs").string() + "' --screenshot '" +
                   (dir_ / "menu.png").string() + "' --data-dir '" + data.string() + "'");
    EXPECT_EQ(picture.status, 2);
    EXPECT_NE(picture.output.find(said), std::string::npos) << picture.output;
    EXPECT_FALSE(fs::exists(dir_ / "menu.png"));
    const Finished elsewhere = runKeyhole(headless(dir_ / "other"));
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.output;

    // The commands are sent only now: until then the first copy waits on its pipe and keeps the
    // folder through all the checks above.
    std::fputs("wait 3000\ntap soundfxoff_btn\n", first);
    const int raw = pclose(first);  // the end of its commands ends it
    // pclose() returns a wait status, not an exit code, so it has to be taken apart with the wait
    // macros.
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    const Finished after = runKeyhole(headless(data));
    EXPECT_EQ(after.status, 0) << after.output;
    EXPECT_NE(after.output.find("volume 0\n"), std::string::npos) << after.output;  // saved
}

// Both locks live in one process here, so a lock that only counted between processes would fail
// the second check. The refused attempt must not release the lock already held, and leaving the
// inner scope must free the folder.
TEST_F(DataFolderLockTest, TheLockLastsAsLongAsItsHolder) {
    const fs::path data = dir_ / "data";
    {
        const DataFolderLock held(data);
        EXPECT_EQ(held.conflict(), "");
        EXPECT_NE(DataFolderLock(data).conflict(), "");
        EXPECT_EQ(DataFolderLock(dir_ / "other").conflict(), "");
    }
    EXPECT_EQ(DataFolderLock(data).conflict(), "");
}

}  // namespace
}  // namespace keyhole
