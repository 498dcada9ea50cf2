// A folder name held by many records: each copy reads as the name it was given, and giving one
// copy another name leaves the rest as they were.
#include <gtest/gtest.h>

#include "setup/catalogue/SetupComponent.h"

TEST(SharedFolderTest, CopiesShareTheNameUntilOneIsGivenAnother)
{
    SetupComponent none;
    EXPECT_EQ(none.sourceFolder.str(), "");
    none.file = "kjv.pdb";
    EXPECT_EQ(none.SourcePath(), "kjv.pdb") << "a record with no folder names its file alone";

    SetupComponent first;
    first.sourceFolder = std::string("/home/reader/Modules with a long name/");
    first.file = "kjv.pdb";
    SetupComponent second = first;
    EXPECT_EQ(&second.sourceFolder.str(), &first.sourceFolder.str());
    second.sourceFolder = "/elsewhere/";
    EXPECT_EQ(first.SourcePath(), "/home/reader/Modules with a long name/kjv.pdb");
    EXPECT_EQ(second.SourcePath(), "/elsewhere/kjv.pdb");
    EXPECT_TRUE(first.sourceFolder == "/home/reader/Modules with a long name/");
    EXPECT_FALSE(second.sourceFolder == "/elsewhere");
}
