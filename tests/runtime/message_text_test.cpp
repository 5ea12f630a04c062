/*
 * Checks how outside text is made fit for messages: excerpt() escapes control bytes and malformed
 * UTF-8 and shortens long text, while FileMessages collects the complaints about one file and
 * limits how many are listed. Its finish() must come last, as it adds the tally of what was left
 * out.
 */
#include "runtime/message_text.h"

#include <gtest/gtest.h>

namespace keyhole {
namespace {

TEST(MessageText, AnExcerptEscapesWhatCouldSteerATerminalAndKeepsText) {
    // Literals such as "\x9b" "2J" are split because a hex escape would otherwise swallow the 2 as
    // another digit. The nul case passes its length, 8, since a plain literal would end at the
    // nul.
    const struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain words", "plain words"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"tab\tand\nnew line\r", "tab\\x09and\\x0anew line\\x0d"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x91", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x91"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},  // a C1 control written in UTF-8
        {"\x9b"
         "2J",
         "\\x9b2J"},                          // the same as a lone byte
        {"\xc0\xaf", "\\xc0\\xaf"},           // an overlong form
        {"\xe2\x82", "\\xe2\\x82"},           // cut short
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {std::string(100, 'a'), std::string(60, 'a') + "... (100 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(excerpt(c.text), c.shown) << c.shown;
}

TEST(MessageText, AFilesMessagesStopAfterAFewWithACountOfTheRest) {
    std::vector<std::string> out;
    FileMessages messages(out, "a.conf");
    for (int line = 1; line <= 25; ++line) messages.add(line, "wrong");
    messages.add("\x1b]0;" + std::string(1000, 'x'));
    // 25 numbered messages and one without a line are all counted, but 20 are listed, leaving 6
    // for the last line.
    EXPECT_EQ(messages.count(), 26u);
    messages.finish();
    ASSERT_EQ(out.size(), FileMessages::kShown + 1);
    EXPECT_EQ(out.front(), "a.conf:1: wrong");
    EXPECT_EQ(out[FileMessages::kShown - 1], "a.conf:20: wrong");
    EXPECT_EQ(out.back(), "a.conf: ... and 6 more");

    // The long message above was among the six not listed, so it is tried alone. It is escaped and
    // cut, and with nothing held back finish() adds no tally.
    std::vector<std::string> one;
    FileMessages single(one, "b.conf");
    single.add("\x1b]0;" + std::string(1000, 'x'));
    single.finish();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].rfind("b.conf: \\x1b]0;xxx", 0), 0u) << one[0];
    EXPECT_LT(one[0].size(), 450u);
    EXPECT_TRUE(one[0].ends_with("...")) << one[0];
}

}  // namespace
}  // namespace keyhole
