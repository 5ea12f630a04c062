#include "platform/desktop/system_browser.h"

#include <gtest/gtest.h>

#include <sstream>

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
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktop::isOpenableAddress(c.address), c.opened) << c.address;
    }
}

TEST(SystemBrowserTest, ARefusedAddressIsReportedWithoutItsControlCharacters) {
    std::ostringstream warnings;
    desktop::SystemBrowser browser(warnings);
    browser.open("javascript:\x1b[2Jalert(1)");
    EXPECT_EQ(warnings.str(),
              "keyhole: not opening 'javascript:?[2Jalert(1)': only http, https and file "
              "addresses are opened\n");
}

}  // namespace
}  // namespace keyhole
