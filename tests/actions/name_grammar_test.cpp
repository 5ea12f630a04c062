#include "actions/name_grammar.h"

#include <gtest/gtest.h>

namespace keyhole::names {
namespace {

TEST(NameGrammar, RoomNumbersHaveTwoDigits) {
    const std::pair<int, const char*> cases[] = {
        {0, "00"}, {4, "04"}, {9, "09"}, {10, "10"}, {20, "20"}};
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(twoDigits(number), text) << number;
    }
}

TEST(NameGrammar, PiecesAndTheSetTheyMake) {
    EXPECT_EQ(setBase("s18_getbat1"), "bat");
    EXPECT_EQ(setPiece("s18_getbat1"), "1");
    EXPECT_EQ(setPart("bat", "2"), "bat2");
    EXPECT_EQ(fullSet("bat"), "bats");
    EXPECT_EQ(icon("18", fullSet(setBase("s18_getbat2"))), "s18_bats");
}

}  // namespace
}  // namespace keyhole::names
