#include "platform/desktop/system_browser.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/curl_address.h"

namespace keyhole {
namespace {

TEST(SystemBrowserTest, OnlyWebAndFileAddressesAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/game", true},
        {"http://example.org/?v=abc&t=1", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///usr/share/keyhole/walkthroughs/room01.html", true},
        {"https://", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"mailto:someone@example.org", false},
        {"/etc/passwd", false},
        {"--help", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nrm -rf", false},
        {"https://trusted.example@other.example/", false},
        {"https://user:secret@example.org/", false},
        {"", false},
    };
    const CurlAddressParser parser;
    for (const Case& c : cases) {
        EXPECT_EQ(desktop::isOpenableAddress(parser, c.address), c.opened) << c.address;
    }
}

TEST(SystemBrowserTest, ARefusedAddressIsReportedWithoutItsControlCharacters) {
    std::ostringstream warnings;
    const CurlAddressParser parser;
    desktop::SystemBrowser browser(parser, warnings);
    browser.open("javascript:\x1b[2Jalert(1)");
    EXPECT_EQ(warnings.str(),
              "keyhole: not opening 'javascript:\\x1b[2Jalert(1)': only http, https and file "
              "addresses are opened\n");
}

}  // namespace
}  // namespace keyhole
