// The web-site and e-mail buttons: only http, https and mailto addresses reach the desktop's
// opener; headless, they are recorded and nothing is started.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "setup/catalogue/DesktopOpener.h"

namespace {

// Checks which addresses pass the filter and what an opener is handed. The first test reads the
// list of recorded addresses, which lasts as long as the process, so it compares the count before
// and after each call. The second names a script of its own in BIBLE_DESKTOP_OPENER and reads back
// what the script logged.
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
    // The refused addresses came after the mailto one, so it is still the last recorded.
    EXPECT_EQ(OpenedAddresses().back(), u"mailto:support@orvane.example");
}

}  // namespace

// A chosen opener gets the address as its one argument, untouched by any shell, and its
// failure is the call's.
TEST(DesktopOpenerTest, AChosenOpenerGetsTheAddressAsItsOneArgument)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("desktop-opener-" + std::to_string(reinterpret_cast<std::uintptr_t>(&folder)));
    std::filesystem::create_directories(folder);
    std::filesystem::path opener = folder / "opener";
    std::filesystem::path record = folder / "opened.txt";
    // The script logs its argument count and first argument, then ends with a comparison whose
    // result becomes its exit status: failure for fails.example, success otherwise.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << record.string()
                          << "'\n[ \"$1\" != https://fails.example/ ]\n";
    // A file made by ofstream is not executable, and the script has to be started as a program.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    setenv("BIBLE_DESKTOP_OPENER", opener.c_str(), 1);
    EXPECT_TRUE(OpenDesktopAddress(u"https://a.example/x?y=1&z=$(touch%20gone)';x"));
    EXPECT_FALSE(OpenDesktopAddress(u"https://fails.example/"));
    EXPECT_FALSE(OpenDesktopAddress(u"file:///etc/passwd")) << "refused before any opener";
    // The variable belongs to the whole process and would otherwise reach later tests.
    unsetenv("BIBLE_DESKTOP_OPENER");
    std::ifstream in(record);
    std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two lines for three calls: the file address did not reach the script.
    EXPECT_EQ(lines, "1|https://a.example/x?y=1&z=$(touch%20gone)';x\n1|https://fails.example/\n");
    std::filesystem::remove_all(folder);
}
