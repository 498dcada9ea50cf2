// Read-only file mappings: a whole file mapped, the view outliving the handles, an empty
// file refused, a mapped file kept from deletion, and a mapping made again showing the file
// as it is then.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "host/sys/FileErrors.h"
#include "host/sys/IdleViews.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/WinBaseFiles.h"
#include "host/win/WinUser.h"
#include "tests/host/sys/StorageTestRoot.h"

namespace {

class StorageMappingTest : public storage_test::DeviceRootTest {
protected:
    HANDLE OpenForMapping(const char16_t* path) {
        return CreateFileForMappingW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                     HANDLE());
    }
};

TEST_F(StorageMappingTest, TheViewStaysAfterBothHandlesAreClosed) {
    MakeFile("My Documents/Orvane/kjv.pdb", "database bytes");
    HANDLE file = OpenForMapping(u"\\My Documents\\Orvane\\KJV.pdb");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(file, nullptr), 14u);
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_TRUE(mapping);
    EXPECT_TRUE(CloseHandle(file));
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_EQ(std::memcmp(view, "database bytes", 14), 0);

    // A mapped file is in use: it can be neither deleted nor replaced.
    EXPECT_FALSE(DeleteFileW(u"\\My Documents\\Orvane\\kjv.pdb"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_TRUE(DeleteFileW(u"\\My Documents\\Orvane\\kjv.pdb"));
}

TEST_F(StorageMappingTest, AMappingMadeAgainShowsTheFileAsItIsNow) {
    auto mapAndRead = [this](std::string* text) {
        HANDLE file = OpenForMapping(u"\\m.pdb");
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const DWORD size = GetFileSize(file, nullptr);
        HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        ASSERT_TRUE(mapping);
        const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
        ASSERT_NE(view, nullptr);
        text->assign(static_cast<const char*>(view), size);
        EXPECT_TRUE(UnmapViewOfFile(view));
        CloseHandle(mapping);
        CloseHandle(file);
    };
    std::string text;
    MakeFile("m.pdb", "first version");
    mapAndRead(&text);
    EXPECT_EQ(text, "first version");
    // Written over in place, of the same and of another size.
    MakeFile("m.pdb", "other version");
    mapAndRead(&text);
    EXPECT_EQ(text, "other version");
    MakeFile("m.pdb", "short");
    mapAndRead(&text);
    EXPECT_EQ(text, "short");
    // Replaced by another file, as a write-back replaces a database.
    MakeFile("m.pdb.new", "whole new one");
    std::filesystem::rename(m_root / "m.pdb.new", m_root / "m.pdb");
    mapAndRead(&text);
    EXPECT_EQ(text, "whole new one");
    // An unmapped file is no longer in use.
    EXPECT_TRUE(DeleteFileW(u"\\m.pdb"));
}

// An unmapped view stays mapped as an idle one until the idle views are let go.
TEST_F(StorageMappingTest, IdleViewsAreUnmappedOnRequest) {
    MakeFile("kept.pdb", "kept");
    MakeFile("idle.pdb", "idle");
    auto map = [this](const char16_t* path) {
        HANDLE file = OpenForMapping(path);
        HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
        CloseHandle(mapping);
        CloseHandle(file);
        return view;
    };
    auto mapped = [](const void* view) {
        unsigned char resident = 0;
        return ::mincore(const_cast<void*>(view), 1, &resident) == 0;
    };
    const void* kept = map(u"\\kept.pdb");
    const void* idle = map(u"\\idle.pdb");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(idle, nullptr);
    ASSERT_TRUE(UnmapViewOfFile(idle));
    EXPECT_TRUE(mapped(idle));
    host::sys::testing::UnmapIdleViews();
    EXPECT_FALSE(mapped(idle));
    EXPECT_TRUE(mapped(kept));
    EXPECT_EQ(std::memcmp(kept, "kept", 4), 0);
    EXPECT_TRUE(UnmapViewOfFile(kept));
    host::sys::testing::UnmapIdleViews();
}

TEST_F(StorageMappingTest, AnEmptyFileCannotBeMapped) {
    MakeFile("empty.pdb", "");
    HANDLE file = OpenForMapping(u"\\empty.pdb");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_FILE_INVALID);
    CloseHandle(file);
}

TEST_F(StorageMappingTest, OnlyReadOnlyMappingsOfWholeOrAlignedRangesAreOffered) {
    MakeFile("x.pdb", "0123456789");
    EXPECT_EQ(CreateFileForMappingW(u"\\x.pdb", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, HANDLE()),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenForMapping(u"\\missing.pdb"), INVALID_HANDLE_VALUE);
    HANDLE file = OpenForMapping(u"\\x.pdb");
    EXPECT_FALSE(CreateFileMappingW(file, nullptr, 0x04 /* PAGE_READWRITE */, 0, 0, nullptr));
    EXPECT_FALSE(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 11, nullptr));  // beyond the file
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 1, 0), nullptr);   // unaligned offset
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 11), nullptr);  // longer than the file
    EXPECT_EQ(MapViewOfFile(HANDLE(999), FILE_MAP_READ, 0, 0, 0), nullptr);
    CloseHandle(mapping);
    CloseHandle(file);
}

}  // namespace
