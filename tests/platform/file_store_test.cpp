#include "platform/file_store.h"

#include <gtest/gtest.h>

#include <fstream>

namespace keyhole {
namespace {

class FileStoreTest : public ::testing::Test {
protected:
    FileStoreTest() {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("keyhole-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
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

TEST_F(FileStoreTest, ABrokenFileStartsEmptyAndTheNextWriteReplacesIt) {
    const std::string broken[] = {
        "",                                           // empty
        "garbage\n",                                  // not a store
        "keyhole-store 1\nlevel02=true\n",            // cut short before its end
        "keyhole-store 1\nlevel02=maybe\nend\n",      // a value that is not a boolean
        "keyhole-store 1\nlevel02=true\nend\nx=1\n",  // text after the end
        std::string("keyhole-store 1\n\0\0\0", 19),   // torn write
    };
    for (const std::string& text : broken) {
        writeRaw(text);
        FileStore store(file_);
        EXPECT_FALSE(store.hasData()) << text;
        EXPECT_FALSE(store.loadProblem().empty()) << text;
        EXPECT_NE(store.loadProblem().find("myStuff"), std::string::npos);
        ASSERT_TRUE(store.write("level03", true));
        FileStore again(file_);
        EXPECT_TRUE(again.loadProblem().empty());
        EXPECT_TRUE(again.get("level03"));
        EXPECT_FALSE(again.get("level02"));
    }
}

TEST_F(FileStoreTest, AWriteTheDiskRefusesReportsFailureAndKeepsTheValueForTheRun) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "data") << "a file where the folder should be";
    FileStore store(file_);
    EXPECT_FALSE(store.write("level02", true));
    EXPECT_TRUE(store.get("level02"));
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
