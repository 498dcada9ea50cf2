// The names that choose desktop sources and device destinations: plain names only.
#include <gtest/gtest.h>

#include "setup/catalogue/SetupNames.h"

namespace {

// Accepted and refused paths share one table, so the flag on each row is the whole expectation.
// The refused rows cover dot parts at the start, middle and whole of a path, a leading or trailing
// separator, a drive colon, the other separator, reserved characters and control characters.
TEST(SetupNamesTest, OnlyPlainNamesAndRelativePathsOfThemPass)
{
    struct Case {
        const char* path;
        bool plain;  // as a backslash path, empty allowed
    };
    const Case cases[] = {
        {"", true},
        {"Bibles", true},
        {"Bibles\\Greek", true},
        {"Bibles é", true},
        {"..", false},
        {".", false},
        {"..\\..\\Windows", false},
        {"Bibles\\..\\x", false},
        {"\\Windows", false},
        {"Bibles\\", false},
        {"C:", false},
        {"a/b", false},
        {"a*b", false},
        {"a?", false},
        {"a\"b", false},
        {"a<b>|", false},
        {"tab\there", false},
        {"del\x7f", false},
    };
    // The path is printed on failure because the line number is the same for every row.
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainRelativePath(c.path, '\\', true), c.plain) << c.path;
    // The third argument alone decides about the empty path: the first row of the table passes
    // with true, and the same path fails here with false.
    EXPECT_FALSE(IsPlainRelativePath("", '\\', false));
    // A device folder may use either separator; no folder is the device's own.
    EXPECT_TRUE(IsPlainDeviceFolder(""));
    EXPECT_TRUE(IsPlainDeviceFolder("Bibles/Greek"));
    EXPECT_FALSE(IsPlainDeviceFolder("Bibles/../x"));
    EXPECT_FALSE(IsPlainDeviceFolder("/Bibles"));
    // The limit is inclusive: exactly kMaxNameLength characters pass and one more is refused.
    EXPECT_TRUE(IsPlainName(std::string(kMaxNameLength, 'a')));
    EXPECT_FALSE(IsPlainName(std::string(kMaxNameLength + 1, 'a')));
}

TEST(SetupNamesTest, TheBaseNameIsTakenAfterEitherSeparator)
{
    EXPECT_EQ(BaseName("kjv.pdb"), "kjv.pdb");
    EXPECT_EQ(BaseName("a\\b\\kjv.pdb"), "kjv.pdb");
    EXPECT_EQ(BaseName("a/b/kjv.pdb"), "kjv.pdb");
    // Nothing follows the last separator, so the result is empty, not the folder part before it.
    EXPECT_EQ(BaseName("..\\"), "");
    // With mixed separators the later one counts, whichever kind it is, so both orders are tried.
    EXPECT_EQ(BaseName("a/b\\kjv.pdb"), "kjv.pdb");
    EXPECT_EQ(BaseName("a\\b/kjv.pdb"), "kjv.pdb");
    EXPECT_EQ(BaseName(""), "");
    // A default string_view has a null data pointer, unlike the empty literal above, so this row
    // covers length zero with no characters behind it.
    EXPECT_EQ(BaseName(std::string_view()), "");
}

}  // namespace
