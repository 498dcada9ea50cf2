// Lower-casing for the word index: ASCII letters only, so no locale changes other bytes.
#include <gtest/gtest.h>

#include "content/databases/CopyLowerCase.h"

namespace {

TEST(CopyLowerCaseTest, OnlyAsciiLettersChangeInACopyOrInPlace)
{
    char copy[16] = {};
    CopyLowerCase(copy, "GoD's \xC9\xD6 Word");
    EXPECT_STREQ(copy, "god's \xC9\xD6 word");
    char inPlace[] = "ABC xyz [@]";
    CopyLowerCase(inPlace, inPlace);
    EXPECT_STREQ(inPlace, "abc xyz [@]");
}

}  // namespace
