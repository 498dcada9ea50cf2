// Device paths: resolution without regard to case, refusal of paths that would leave the
// root or name the host's own files, and storage cards.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "host/sys/CaseFold.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/FileErrors.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/WinBaseFiles.h"
#include "host/win/WinUser.h"
#include "tests/host/sys/StorageTestRoot.h"

namespace {

using host::sys::ResolvedPath;
using host::sys::ResolveDevicePath;

class StorageDeviceFolderTest : public storage_test::DeviceRootTest {};

TEST_F(StorageDeviceFolderTest, ExistingEntriesAreFoundInAnyCaseAndNewOnesKeepTheGivenCase) {
    MakeFile("My Documents/Orvane/KJV.pdb", "x");
    ResolvedPath resolved;
    ASSERT_TRUE(ResolveDevicePath(u"\\my documents\\ORVANE\\kjv.PDB", &resolved));
    EXPECT_EQ(resolved.path, m_root / "My Documents" / "Orvane" / "KJV.pdb");

    ASSERT_TRUE(ResolveDevicePath(u"\\MY DOCUMENTS\\orvane\\New Folder\\Notes.pdb", &resolved));
    EXPECT_EQ(resolved.path, m_root / "My Documents" / "Orvane" / "New Folder" / "Notes.pdb");

    // Forward slashes and doubled separators are read as the platform reads them.
    ASSERT_TRUE(ResolveDevicePath(u"/My Documents//Orvane/KJV.pdb", &resolved));
    EXPECT_EQ(resolved.path, m_root / "My Documents" / "Orvane" / "KJV.pdb");

    ASSERT_TRUE(ResolveDevicePath(u"\\", &resolved));
    EXPECT_TRUE(resolved.isRoot);
}

// Folding is one rule for ASCII and another above it: the letters on either side of the
// seam fold, and the signs between and around the letters stay.
TEST(CaseFoldTest, LettersFoldOnEitherSideOfTheAsciiSeamAndOtherSignsStay) {
    const std::pair<char16_t, char16_t> cases[] = {
        {u'A', u'a'}, {u'Z', u'z'}, {u'@', u'@'}, {u'[', u'['}, {u'`', u'`'}, {u'a', u'a'}, {u'{', u'{'},
        {0x7F, 0x7F}, {0x80, 0x80}, {0xBF, 0xBF}, {0xC0, 0xE0}, {0xD7, 0xD7}, {0xDE, 0xFE}, {0xDF, 0xDF},
        {0x100, 0x101}, {0x392, 0x3B2}, {0x410, 0x430},
    };
    for (const auto& [given, folded] : cases)
        EXPECT_EQ(host::sys::FoldCase(given), folded) << std::hex << static_cast<int>(given);
    EXPECT_EQ(host::sys::FoldCase(std::u16string_view(u"KJV\u00C9.PDB")), u"kjv\u00E9.pdb");
}

// The case-blind order is the order of the folded texts, also where the texts first differ
// only in case, one is the other's start, or a letter lies above ASCII.
TEST(CaseFoldTest, TextsOrderAsTheirFoldedForms) {
    const std::u16string texts[] = {u"",         u"a",      u"A",       u"ab",    u"aB c",  u"Ab d", u"Ab",
                                    u"Small 10", u"small 9", u"SMALL 9", u"\u00C9t", u"\u00E9u", u"[", u"_"};
    for (const std::u16string& a : texts)
        for (const std::u16string& b : texts)
            EXPECT_EQ(host::sys::LessIgnoringCase(a, b), host::sys::FoldCase(a) < host::sys::FoldCase(b))
                << std::string(a.begin(), a.end()) << " / " << std::string(b.begin(), b.end());
}

// A text appended to a kept buffer reads as its own conversion after what the buffer held,
// whether it is plain ASCII or turns out otherwise partway.
TEST(Utf8Test, AnAppendedTextReadsAsItsOwnConversionAfterTheBuffer) {
    const char* cases[] = {"", "kjv.pdb", "Stra\xC3\x9F" "e", "abc\xE2\x80\x94", "a\xFF" "b", "\xF0\x9F\x93\x96 x"};
    for (const char* text : cases) {
        std::u16string buffer = u"held: ";
        host::sys::AppendFromUtf8(buffer, text);
        EXPECT_EQ(buffer, u"held: " + host::sys::FromUtf8(text)) << text;
    }
    std::u16string buffer;
    host::sys::AppendFromUtf8(buffer, "Stra\xC3\x9F" "e");
    EXPECT_EQ(buffer, u"Stra\u00DFe");
}

// Texts are widened eight bytes at a time: a byte beyond ASCII is found in any step and in the
// bytes left after the last whole step.
TEST(Utf8Test, ATextBeyondAsciiAnywhereIsDecodedWhole) {
    const struct {
        const char* text;
        std::u16string_view expected;
    } cases[] = {
        {"sixteen.bytes.ab", u"sixteen.bytes.ab"},
        {"\xC3\x9F" "abcdefghij", u"\u00DF" "abcdefghij"},
        {"longer name \xC3\x9F.pdb", u"longer name \u00DF.pdb"},
        {"abcdefgh\xFF", u"abcdefgh\uFFFD"},
        {"abcdefghijklmnop\xE2\x80\x94", u"abcdefghijklmnop\u2014"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::sys::FromUtf8(c.text), c.expected) << c.text;
        std::u16string buffer = u"held: ";
        host::sys::AppendFromUtf8(buffer, c.text);
        EXPECT_EQ(buffer, u"held: " + std::u16string(c.expected)) << c.text;
    }
}

// Making many files in one folder reads the folder for the case-blind look-up once, not once
// per file; what other programs change there is still seen.
TEST_F(StorageDeviceFolderTest, ManyNewFilesInOneFolderListItOnceAndOthersChangesAreSeen) {
    MakeFile("My Documents/Orvane/KJV.pdb", "x");
    ResolvedPath resolved;
    ASSERT_TRUE(ResolveDevicePath(u"\\My Documents\\Orvane\\first.pdb", &resolved));
    const std::size_t before = host::sys::testing::FolderListingsRead();
    for (int i = 0; i < 200; ++i) {
        std::u16string name = u"\\My Documents\\Orvane\\file" + host::sys::FromUtf8(std::to_string(i)) + u".pdb";
        HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
        ASSERT_TRUE(MoveFileW(name.c_str(), (name + u".done").c_str()));
    }
    EXPECT_LE(host::sys::testing::FolderListingsRead() - before, 2u);
    ASSERT_TRUE(ResolveDevicePath(u"\\My Documents\\Orvane\\FILE7.PDB.DONE", &resolved));
    EXPECT_EQ(resolved.path.filename(), "file7.pdb.done");
    ASSERT_TRUE(ResolveDevicePath(u"\\My Documents\\Orvane\\FILE7.PDB", &resolved));
    EXPECT_EQ(resolved.type, std::filesystem::file_type::not_found) << "renamed away";

    // Another program's file, and another's removal, in a folder listed a moment ago: past the
    // file system's clock tick, which is what tells a changed folder from an unchanged one.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    MakeFile("My Documents/Orvane/Other.pdb", "x");
    ASSERT_TRUE(ResolveDevicePath(u"\\My Documents\\Orvane\\OTHER.pdb", &resolved));
    EXPECT_EQ(resolved.path.filename(), "Other.pdb");
    std::filesystem::remove(m_root / "My Documents/Orvane/KJV.pdb");
    ASSERT_TRUE(ResolveDevicePath(u"\\My Documents\\Orvane\\kjv.pdb", &resolved));
    EXPECT_EQ(resolved.type, std::filesystem::file_type::not_found);
}

TEST_F(StorageDeviceFolderTest, NonAsciiNamesMatchWithoutRegardToCase) {
    MakeFile("\xCE\x92\xCE\xAF\xCE\xB2\xCE\xBB\xCE\xBF\xCF\x82.pdb", "x");  // "Βίβλος.pdb"
    ResolvedPath resolved;
    ASSERT_TRUE(ResolveDevicePath(u"\\\u03B2\u03AF\u03B2\u03BB\u03BF\u03C2.PDB", &resolved));
    EXPECT_EQ(resolved.path, m_root / "\xCE\x92\xCE\xAF\xCE\xB2\xCE\xBB\xCE\xBF\xCF\x82.pdb");
    // Wide characters whose code units spell another name's bytes are not that name.
    MakeFile("aa.pdb", "x");
    ASSERT_TRUE(ResolveDevicePath(u"\\\u6161\u2E70\u6462", &resolved));
    EXPECT_EQ(resolved.type, std::filesystem::file_type::not_found);
}

TEST_F(StorageDeviceFolderTest, PathsThatWouldLeaveTheRootOrAreMalformedAreRefused) {
    MakeFolder("My Documents");
    std::filesystem::create_directory_symlink("/", m_root / "My Documents" / "outside");
    std::u16string tooLong = u"\\" + std::u16string(MAX_PATH, u'a');
    struct Case {
        const char16_t* path;
        DWORD error;
    };
    const Case cases[] = {
        {u"\\..", ERROR_ACCESS_DENIED},
        {u"\\..\\etc\\passwd", ERROR_ACCESS_DENIED},
        {u"\\My Documents\\..\\..\\x", ERROR_ACCESS_DENIED},
        {u"\\My Documents\\.\\x", ERROR_ACCESS_DENIED},
        {u"\\My Documents\\...\\x", ERROR_ACCESS_DENIED},
        {u"/../x", ERROR_ACCESS_DENIED},
        {u"\\My Documents\\outside\\etc\\passwd", ERROR_CANT_RESOLVE_FILENAME},  // a link is never followed
        {u"\\.registry.reg", ERROR_ACCESS_DENIED},                       // the host's own files
        {u"\\.STORAGE-CARDS", ERROR_ACCESS_DENIED},
        {u"My Documents\\x", ERROR_INVALID_NAME},  // not absolute
        {u"", ERROR_INVALID_NAME},
        {u"\\a:b", ERROR_INVALID_NAME},
        {u"\\a*b", ERROR_INVALID_NAME},
        {u"\\a\nb", ERROR_INVALID_NAME},
        {tooLong.c_str(), ERROR_FILENAME_EXCED_RANGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(host::sys::ToUtf8(c.path));
        ResolvedPath resolved;
        SetLastError(0);
        EXPECT_FALSE(ResolveDevicePath(c.path, &resolved));
        EXPECT_EQ(GetLastError(), c.error);
    }
    ResolvedPath resolved;
    EXPECT_FALSE(ResolveDevicePath(nullptr, &resolved));
}

TEST_F(StorageDeviceFolderTest, StorageCardsReportTheTemporaryAttribute) {
    ASSERT_TRUE(host::sys::AddStorageCard(u"Storage Card"));
    MakeFolder("My Documents");
    EXPECT_EQ(GetFileAttributesW(u"\\storage card"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);
    EXPECT_EQ(GetFileAttributesW(u"\\My Documents"), FILE_ATTRIBUTE_DIRECTORY);
    // Only the top-level folder stands for the card.
    MakeFolder("Storage Card/Orvane");
    EXPECT_EQ(GetFileAttributesW(u"\\Storage Card\\Orvane"), FILE_ATTRIBUTE_DIRECTORY);

    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    std::vector<std::pair<std::u16string, DWORD>> seen;
    do {
        seen.emplace_back(data.cFileName, data.dwFileAttributes);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    // The card list itself is no entry of the device.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::u16string(u"My Documents"), FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(seen[1], std::make_pair(std::u16string(u"Storage Card"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY));
}

// The card list is read again whenever its file changed, by this process or another.
TEST_F(StorageDeviceFolderTest, ACardListedFromOutsideCountsAtTheNextLook) {
    ASSERT_TRUE(host::sys::AddStorageCard(u"Storage Card"));
    MakeFolder("SD Card");
    EXPECT_EQ(GetFileAttributesW(u"\\SD Card"), FILE_ATTRIBUTE_DIRECTORY);
    MakeFile(".storage-cards", ReadMachineFile(".storage-cards") + "SD Card\n");
    EXPECT_EQ(GetFileAttributesW(u"\\SD Card"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);
    EXPECT_EQ(GetFileAttributesW(u"\\Storage Card"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);
    MakeFile(".storage-cards", "Storage Card\n");
    EXPECT_EQ(GetFileAttributesW(u"\\SD Card"), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(StorageDeviceFolderTest, MissingEntriesHaveNoAttributes) {
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesW(u"\\nothing.pdb"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(u"\\no folder\\nothing.pdb"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(u"\\"), FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace
