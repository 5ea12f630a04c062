/*
 * Checks that the promotion feed's XML is turned into four strings, or into nothing if the
 * document is malformed or incomplete. The parser unpacks the text but does not judge whether a
 * value is a usable address.
 */
#include "platform/promotion_feed.h"

#include <gtest/gtest.h>

namespace keyhole {
namespace {

TEST(PromotionFeedTest, TheFourElementsAreReadFromUnderTheRoot) {
    // The values come in different wrappings on purpose: blanks around the text are trimmed, CDATA
    // is unwrapped, &amp; becomes a plain ampersand, and an unknown element is skipped.
    const auto feed = parsePromotionFeed(
        "<?xml version=\"1.0\"?>\n<games>\n  <other>ignored</other>\n"
        "  <mang1_img> https://a.example/1.png </mang1_img>\n"
        "  <mang2_img><![CDATA[https://a.example/2.png]]></mang2_img>\n"
        "  <mang1_link_and>https://a.example/one?x=1&amp;y=2</mang1_link_and>\n"
        "  <mang2_link_and>javascript:alert(1)</mang2_link_and>\n</games>\n");
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->mang1_img, "https://a.example/1.png");
    EXPECT_EQ(feed->mang2_img, "https://a.example/2.png");
    EXPECT_EQ(feed->mang1_link_and, "https://a.example/one?x=1&y=2");
    EXPECT_EQ(feed->mang2_link_and, "javascript:alert(1)");  // judged by the game, not here
}

TEST(PromotionFeedTest, AMalformedOrIncompleteDocumentGivesNothing) {
    // Reading is all or nothing: three values out of four give no feed, not a partly filled one,
    // so a caller that gets a feed has all four elements.
    const char* documents[] = {
        "",
        "not xml at all",
        "<games><mang1_img>https://a.example/1.png</mang1_img>",  // cut short
        "<games><mang1_img>a</mang1_img><mang2_img>b</mang2_img>"
        "<mang1_link_and>c</mang1_link_and></games>",  // one missing
        "<games><x><mang1_img>a</mang1_img><mang2_img>b</mang2_img><mang1_link_and>c"
        "</mang1_link_and><mang2_link_and>d</mang2_link_and></x></games>",  // not under the root
    };
    for (const char* document : documents) EXPECT_FALSE(parsePromotionFeed(document)) << document;
}

}  // namespace
}  // namespace keyhole
