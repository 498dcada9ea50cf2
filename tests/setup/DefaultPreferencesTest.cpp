// The installer's default preference blocks: the reader's is the first 296 bytes of the
// record the reader makes for itself, so a fresh device starts the reader as a fresh reader
// would; the sibling program's is 756 zero bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <sstream>

#include "host/res/Resources.h"
#include "content/userdata/ReaderPrefs.h"

namespace {

std::string Resource(WORD id, DWORD* size)
{
    HRSRC found = FindResourceW(HMODULE(), MAKEINTRESOURCEW(id), u"PREF");
    if (!found)
        return {};
    *size = SizeofResource(HMODULE(), found);
    return std::string(static_cast<const char*>(LockResource(LoadResource(HMODULE(), found))), *size);
}

TEST(DefaultPreferencesTest, TheReadersBlockIsTheStartOfItsDefaultRecord)
{
    // The reader's own defaults on this host: 200 ms a reading step, auto scroll.
    ReaderPrefs defaults;
    FillDefaultPreferences(&defaults, 200, kReadingAutoScroll);
    std::string expected(reinterpret_cast<const char*>(&defaults), 296);
    DWORD size = 0;
    std::string block = Resource(1000, &size);
    ASSERT_EQ(size, 296u);
    std::ostringstream hex;
    for (unsigned char c : expected)
        hex << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(c);
    EXPECT_EQ(block, expected) << "the record's first 296 bytes: " << hex.str();
}

TEST(DefaultPreferencesTest, TheSiblingsBlockIsZeroFilled)
{
    DWORD size = 0;
    std::string block = Resource(1001, &size);
    EXPECT_EQ(size, 756u);
    EXPECT_EQ(block, std::string(756, '\0'));
}

}  // namespace
