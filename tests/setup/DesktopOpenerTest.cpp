// The web-site and e-mail buttons: only http, https and mailto addresses reach the desktop's
// opener; headless, they are recorded and nothing is started.
#include <gtest/gtest.h>

#include "setup/pages/DesktopOpener.h"

namespace {

TEST(DesktopOpenerTest, OnlyWebAndMailAddressesAreOpened)
{
    struct Case {
        const char16_t* address;
        bool openable;
    };
    const Case cases[] = {
        {u"https://www.orvane.example/", true},
        {u"HTTP://www.orvane.example/", true},
        {u"mailto:support@orvane.example", true},
        {u"https://", false},
        {u"file:///etc/passwd", false},
        {u"javascript:alert(1)", false},
        {u"/usr/bin/xterm", false},
        {u"https://a.example/ --help", false},
        {u"https://a.example/\nx", false},
        {u"-https://a.example/", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        std::size_t before = OpenedAddresses().size();
        EXPECT_EQ(OpenDesktopAddress(c.address), c.openable);
        EXPECT_EQ(OpenedAddresses().size(), before + (c.openable ? 1 : 0));
    }
    EXPECT_EQ(OpenedAddresses().back(), u"mailto:support@orvane.example");
}

}  // namespace
