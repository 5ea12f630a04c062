#include "platform/file_store.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

namespace keyhole {
namespace {

class FileStoreTest : public ::testing::Test {
protected:
    FileStoreTest() {
        dir_ = test::scratchFolder(
            "keyhole-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        file_ = dir_ / "data" / "myStuff";
    }
    ~FileStoreTest() override { std::filesystem::remove_all(dir_); }

    void writeRaw(const std::string& text) {
        std::filesystem::create_directories(file_.parent_path());
        std::ofstream(file_, std::ios::binary) << text;
    }

    std::filesystem::path dir_;
    std::filesystem::path file_;
};

TEST_F(FileStoreTest, AMissingFileIsAnEmptyStore) {
    FileStore store(file_);
    EXPECT_FALSE(store.hasData());
    EXPECT_FALSE(store.get("level02"));
    EXPECT_TRUE(store.loadProblem().empty());
}

TEST_F(FileStoreTest, WritesReachTheDiskAtOnceAndReadBackInTheNextRun) {
    {
        FileStore store(file_);
        ASSERT_TRUE(store.write("level02", true));
        ASSERT_TRUE(store.write("isnd", false));
    }
    FileStore again(file_);
    EXPECT_TRUE(again.hasData());
    EXPECT_TRUE(again.get("level02"));
    EXPECT_FALSE(again.get("isnd"));
    EXPECT_FALSE(std::filesystem::exists(file_.string() + ".tmp"));
}

TEST_F(FileStoreTest, AStoreSavedByAnEditorReadsTheSame) {
    const std::string saved[] = {
        "keyhole-store 1\r\nlevel02=true\r\nimsc=true\r\nend\r\n",
        "\xEF\xBB\xBFkeyhole-store 1\nlevel02=true\nimsc=true\nend\n",
        "\xEF\xBB\xBFkeyhole-store 1\r\nlevel02=true\r\nimsc=true\r\nend",
    };
    for (const std::string& text : saved) {
        writeRaw(text);
        const FileStore store(file_);
        EXPECT_EQ(store.loadProblem(), "") << text;
        EXPECT_TRUE(store.get("level02")) << text;
        EXPECT_TRUE(store.get("imsc")) << text;
        EXPECT_FALSE(store.get("isnd")) << text;
    }
}

// Whatever stands where the store should be and cannot be read is kept, under a name of
// its own, before the first save could replace it; the message says where it went.
TEST_F(FileStoreTest, AnUnreadableStoreIsMovedAsideBeforeAnythingIsSavedOverIt) {
    using Make = std::function<void(const std::filesystem::path&)>;
    auto text = [](std::string contents) -> Make {
        return [contents](const std::filesystem::path& f) {
            std::ofstream(f, std::ios::binary) << contents;
        };
    };
    const struct Case {
        const char* what;
        Make make;
        const char* problem;
    } cases[] = {
        {"empty", text(""), "the file is empty"},
        {"not a store", text("garbage\n"), "line 1: not a store file"},
        {"cut short", text("keyhole-store 1\nlevel02=true\n"), "the file is cut short"},
        {"a value that is not a boolean", text("keyhole-store 1\nlevel02=maybe\nend\n"),
         "line 2: 'level02=maybe' is not key=true or key=false"},
        {"text after the end", text("keyhole-store 1\nlevel02=true\nend\nx=1\n"),
         "line 4: text after the end"},
        {"a torn write", text(std::string("keyhole-store 1\n\0\0\0", 19)),
         "line 2: '\\x00\\x00\\x00' is not key=true or key=false"},
        {"too large", text(std::string(std::size_t{1} << 20, 'x')), "is larger than 64 KiB"},
        {"a folder", [](const auto& f) { std::filesystem::create_directory(f); },
         "is a folder, not a file"},
        {"a pipe", [](const auto& f) { ::mkfifo(f.c_str(), 0644); }, "is not a regular file"},
        {"endless", [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); },
         "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(file_.parent_path());
        c.make(file_);
        const auto kind = std::filesystem::symlink_status(file_).type();
        FileStore store(file_);
        EXPECT_FALSE(store.hasData());
        EXPECT_EQ(store.loadProblem().rfind(file_.string() + ": " + c.problem, 0), 0u)
            << store.loadProblem();
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path())) {
            if (entry.path().filename().string().starts_with("myStuff.damaged-")) {
                aside.push_back(entry.path());
            }
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(std::filesystem::symlink_status(aside[0]).type(), kind);
        EXPECT_NE(store.loadProblem().find("; moved to " + aside[0].string()), std::string::npos)
            << store.loadProblem();
        ASSERT_TRUE(store.write("level03", true));
        const FileStore again(file_);
        EXPECT_EQ(again.loadProblem(), "");
        EXPECT_TRUE(again.get("level03"));
        EXPECT_FALSE(again.get("level02"));
    }
}

TEST_F(FileStoreTest, ATemporaryFileLeftByAKillIsRemovedAtStart) {
    writeRaw(FileStore::serialize({{"level02", true}}));
    std::ofstream(file_.string() + ".tmp") << "keyhole-store 1\nlev";
    const FileStore store(file_);
    EXPECT_TRUE(store.get("level02"));
    EXPECT_FALSE(std::filesystem::exists(file_.string() + ".tmp"));
}

// A refused save is said once for each cause and keeps the value for the run; the next
// write saves everything once the disk takes it again.
TEST_F(FileStoreTest, AWriteTheDiskRefusesIsReportedOncePerCauseAndSavedWithTheNext) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "data") << "a file where the folder should be";
    std::ostringstream warnings;
    FileStore store(file_, &warnings);
    EXPECT_FALSE(store.write("level02", true));
    EXPECT_FALSE(store.write("level03", true));
    EXPECT_TRUE(store.get("level02"));
    const std::string said = warnings.str();
    EXPECT_EQ(said.rfind("keyhole: progress cannot be saved: cannot create the folder " +
                             file_.parent_path().string(),
                         0),
              0u)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // A full disk: no file may grow past a few bytes.
    std::filesystem::remove(dir_ / "data");
    struct rlimit was {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = was;
    tight.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool first = store.write("isnd", true);
    const bool second = store.write("isnd", false);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &was), 0);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    const std::string full = warnings.str().substr(said.size());
    EXPECT_NE(full.find("cannot write " + file_.string() + ".tmp (File too large)"),
              std::string::npos)
        << full;
    EXPECT_EQ(std::count(full.begin(), full.end(), '\n'), 1) << full;
    EXPECT_FALSE(std::filesystem::exists(file_.string() + ".tmp"));

    ASSERT_TRUE(store.write("imsc", true));
    const FileStore again(file_);
    EXPECT_TRUE(again.get("level02"));
    EXPECT_TRUE(again.get("level03"));
    EXPECT_TRUE(again.get("imsc"));
}

TEST(FileStoreFormat, SerializedValuesParseBackToTheSameValues) {
    const std::map<std::string, bool, std::less<>> values = {
        {"imsc", true}, {"isnd", false}, {"level02", true}, {"level20", true}};
    std::map<std::string, bool, std::less<>> read;
    ASSERT_TRUE(FileStore::parse(FileStore::serialize(values), read, nullptr));
    EXPECT_EQ(read, values);
}

}  // namespace
}  // namespace keyhole
