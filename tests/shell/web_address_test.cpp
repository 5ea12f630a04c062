#include "shell/web_address.h"

#include <gtest/gtest.h>

#include "platform/curl_address.h"

namespace keyhole {
namespace {

// Addresses are judged as libcurl reads them, and used in the form it writes them back.
TEST(WebAddressTest, OnlyHttpAndHttpsWithAHostAndNoNameBeforeItAreTrusted) {
    const CurlAddressParser parser;
    const struct Case {
        const char* address;
        const char* trusted;  // nullptr: refused
    } cases[] = {
        {"https://games.example/one", "https://games.example/one"},
        {"http://games.example/?a=1&b=2#top", "http://games.example/?a=1&b=2#top"},
        {"HTTPS://games.example/x", "https://games.example/x"},
        {"http:/games.example/path", "http://games.example/path"},
        {"https://trusted.example@other.example/", nullptr},
        {"https://user:secret@games.example/", nullptr},
        {"https://:secret@games.example/", nullptr},
        {"https://", nullptr},
        {"https:///games.example", "https://games.example/"},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"ftp://games.example/", nullptr},
        {"//games.example/", nullptr},
        {"games.example", nullptr},
        {"https://games.example/a b", nullptr},
        {"https://games.example/\"><script>", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto trusted = trustedWebAddress(&parser, c.address);
        if (!c.trusted) {
            EXPECT_FALSE(trusted) << c.address << " -> " << trusted.value_or("");
            EXPECT_FALSE(isWebAddress(&parser, c.address)) << c.address;
            continue;
        }
        ASSERT_TRUE(trusted) << c.address;
        EXPECT_EQ(*trusted, c.trusted);
        EXPECT_TRUE(isWebAddress(&parser, c.address)) << c.address;
    }
    EXPECT_TRUE(isFileAddress(&parser, "file:///usr/share/keyhole/walkthroughs/"));
    EXPECT_FALSE(isFileAddress(&parser, "https://games.example/"));
    // With no parser to read it, nothing is trusted.
    EXPECT_FALSE(isWebAddress(nullptr, "https://games.example/one"));
}

}  // namespace
}  // namespace keyhole
