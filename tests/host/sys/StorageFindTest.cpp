// Folder search: the platform's wildcard rules and what FindFirstFileW hands out.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/sys/DeviceFolder.h"
#include "host/sys/FileErrors.h"
#include "host/sys/WinBaseFiles.h"
#include "host/sys/Wildcard.h"
#include "host/win/WinUser.h"
#include "tests/host/sys/StorageTestRoot.h"

namespace {

// Each row pairs a pattern with a whole name. A failed row reports both in UTF-8 and the loop goes
// on, so one run shows every row that breaks.
TEST(StorageWildcardTest, MatchesAsThePlatformDoes) {
    struct Case {
        const char16_t* pattern;
        const char16_t* name;
        bool matches;
    };
    // A pattern has to cover the name to its end: in "a*b*c" against "aXXbYYc" the stars take "XX"
    // and "YY" and the last c is matched, while "aXXbYY" leaves that c unmatched. A star may take
    // nothing, a question mark needs exactly one character.
    const Case cases[] = {
        {u"*", u"anything.pdb", true},
        {u"*.*", u"KJV.pdb", true},
        {u"*.*", u"README", true},  // "*.*" also takes names without a dot
        {u"*.*", u"a.b.c", true},
        {u"KJV.*", u"KJV", true},
        {u"*.pdb", u"kjv.PDB", true},  // without regard to case
        {u"*.pdb", u"kjv.pdbx", false},
        {u"*.pdb", u"kjv.pd", false},
        {u"*.pdb", u".pdb", true},
        {u"?.pdb", u"a.pdb", true},
        {u"?.pdb", u"ab.pdb", false},
        {u"a*b*c", u"aXXbYYc", true},
        {u"a*b*c", u"aXXbYY", false},
        {u"**", u"", true},
        {u"?", u"", false},
        {u"\u03B2*", u"\u0392\u03AF\u03B2\u03BB\u03BF\u03C2", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::sys::MatchesWildcard(c.pattern, c.name), c.matches)
            << host::sys::ToUtf8(c.pattern) << " against " << host::sys::ToUtf8(c.name);
    }
}

class StorageFindTest : public storage_test::DeviceRootTest {
protected:
    // Gathers the names in the order the search hands them out, unsorted, so callers can check
    // that order. A search that cannot start gives an empty list.
    std::vector<std::u16string> Names(const char16_t* pattern) {
        std::vector<std::u16string> names;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(pattern, &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        // FindFirstFileW has already filled in the first match, so it is stored before the next
        // one is asked for.
        do {
            names.emplace_back(data.cFileName);
        } while (FindNextFileW(find, &data));
        // FindNextFileW returns FALSE at the end and on an error alike; only the last error tells
        // them apart, and it is read before FindClose can change it.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(find));
        return names;
    }
};

TEST_F(StorageFindTest, ListsMatchesInNameOrderWithFoldersThatMatchToo) {
    MakeFile("My Documents/Orvane/kjv.pdb", "12345");
    MakeFile("My Documents/Orvane/WEB.PDB", "1");
    MakeFile("My Documents/Orvane/notes.txt", "");
    MakeFolder("My Documents/Orvane/Greek");
    MakeFolder("My Documents/Orvane/folder.pdb");
    using List = std::vector<std::u16string>;
    // The order disregards case: by plain character codes "WEB.PDB" would come before
    // "folder.pdb". The folder part of the path is also given in another case.
    EXPECT_EQ(Names(u"\\my documents\\orvane\\*.pdb"), (List{u"folder.pdb", u"kjv.pdb", u"WEB.PDB"}));
    EXPECT_EQ(Names(u"\\My Documents\\Orvane\\*.*"), (List{u"folder.pdb", u"Greek", u"kjv.pdb", u"notes.txt", u"WEB.PDB"}));
    EXPECT_EQ(Names(u"\\My Documents\\Orvane\\kjv.pdb"), (List{u"kjv.pdb"}));

    WIN32_FIND_DATAW data;
    // Only kjv.pdb begins with k, so the first result is the five-byte file made above.
    HANDLE find = FindFirstFileW(u"\\My Documents\\Orvane\\k*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    FindClose(find);
    find = FindFirstFileW(u"\\My Documents\\Orvane\\G*", &data);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(find);
}

// The object identifier stays with the file: the same file lists it again, another one put
// in its place under the same name, with the same size and write time, lists another.
TEST_F(StorageFindTest, AFileReplacedUnderItsNameShowsAnotherObjectIdentifier) {
    MakeFile("My Documents/Orvane/kjv.pdb", "12345");
    // Searches afresh on each call, so two calls compare what the folder lists at two moments.
    auto listed = [] {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(u"\\My Documents\\Orvane\\kjv.pdb", &data);
        EXPECT_NE(find, INVALID_HANDLE_VALUE);
        FindClose(find);
        return data;
    };
    const WIN32_FIND_DATAW first = listed();
    EXPECT_EQ(listed().dwOID, first.dwOID);
    // Five bytes again, so the size cannot give the replacement away.
    MakeFile("My Documents/Orvane/kjv.new", "54321");
    const std::filesystem::path folder = m_root / "My Documents" / "Orvane";
    // Must come before the move, while both files still exist.
    std::filesystem::last_write_time(folder / "kjv.new", std::filesystem::last_write_time(folder / "kjv.pdb"));
    ASSERT_TRUE(MoveFileExW(u"\\My Documents\\Orvane\\kjv.new", u"\\My Documents\\Orvane\\kjv.pdb",
                            MOVEFILE_REPLACE_EXISTING));
    const WIN32_FIND_DATAW replaced = listed();
    // Size and write time are confirmed equal first, so the identifier alone tells the two files
    // apart.
    EXPECT_EQ(replaced.nFileSizeLow, first.nFileSizeLow);
    EXPECT_EQ(replaced.ftLastWriteTime.dwLowDateTime, first.ftLastWriteTime.dwLowDateTime);
    EXPECT_NE(replaced.dwOID, first.dwOID);
}

TEST_F(StorageFindTest, NoMatchAndMissingFoldersFail) {
    MakeFolder("My Documents/Orvane");
    WIN32_FIND_DATAW data;
    // The folder exists but is empty, which is a different error from a missing folder.
    EXPECT_EQ(FindFirstFileW(u"\\My Documents\\Orvane\\*.pdb", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileW(u"\\Storage Card\\Orvane\\*.pdb", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A path climbing above the device root is refused, not reported as missing.
    EXPECT_EQ(FindFirstFileW(u"\\..\\*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
