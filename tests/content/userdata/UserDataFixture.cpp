// The user-database tests' device root, application double and record builders.
#include "UserDataFixture.h"

#include <cstring>

#include "PAL/system/MemBlock.h"

Item::Item(u16 kind, u16 value, const char* text, Bytes data)
    : m_record(LocationRecord::Create(kind, value, u16(data.size()), data.empty() ? nullptr : data.data(), text))
{
}

// The start verse is used twice: as the item's value and as the first field of the range in its
// data.
Item Item::Range(u16 startVerse, u16 startOffset, u16 endVerse, u16 endOffset, const char* text)
{
    BookmarkRange range{startVerse, startOffset, endVerse, endOffset};
    Bytes data(sizeof range);
    std::memcpy(data.data(), &range, sizeof range);
    return Item(kLocationTextRange, startVerse, text, data);
}

Bytes Item::bytes() const
{
    return ItemBytes(m_record);
}

Bytes ItemBytes(const LocationRecord* item)
{
    const u8* p = reinterpret_cast<const u8*>(item);
    return Bytes(p, p + item->Size());
}

std::string BlockText(char* block)
{
    // A null block becomes readable text, since building a std::string from a null pointer is
    // undefined.
    std::string text = block ? block : "<null>";
    MemBlockFree(block);
    return text;
}

void UserDataFixture::SetUp()
{
    DeviceRootFixture::SetUp();
    g_pUserDataHost = &m_host;
    g_pCurrentVerseSource = &m_host;
}

void UserDataFixture::TearDown()
{
    // The globals point into this fixture, so they are cleared before m_host is destroyed.
    g_pUserDataHost = nullptr;
    g_pCurrentVerseSource = nullptr;
    DeviceRootFixture::TearDown();
}

DmOpenRef UserDataFixture::MakeDatabase(const std::vector<Bytes>& records)
{
    EXPECT_EQ(DmCreateDatabase(0, "Lists", 0x56414461, 0x74657374, false), errNone);
    DmOpenRef db = DmOpenDatabase(0, "\\My Documents\\Orvane\\Lists.pdb", 3);
    EXPECT_NE(db, nullptr);
    for (const Bytes& bytes : records) {
        // 0xFFFF asks for a place at the end, which keeps the records in the vector's order;
        // DmNewRecord writes back the real index, needed for the release.
        u16 at = 0xFFFF;
        MemHandle h = DmNewRecord(db, &at, u32(bytes.size()));
        EXPECT_NE(h, nullptr);
        if (!bytes.empty())
            DmWrite(h, nullptr, 0, bytes.data(), u32(bytes.size()));
        DmReleaseRecord(db, at, true);
    }
    return db;
}

Bytes UserDataFixture::RecordBytes(DmOpenRef db, u16 index) const
{
    MemHandle h = DmGetRecord(db, index);
    if (!h)
        return {};
    const u8* p = static_cast<const u8*>(MemHandleLock(h));
    // Copied while the handle is locked, as the pointer is good only until the unlock.
    Bytes bytes(p, p + MemHandleSize(h));
    MemHandleUnlock(h);
    DmReleaseRecord(db, index, false);
    return bytes;
}

Bytes UserDataFixture::NameBytes(const std::string& name)
{
    Bytes bytes(name.begin(), name.end());
    // Adds the closing NUL and pads to an even length: 7 characters give 9 & ~1 = 8 bytes, and 6
    // also give 8, with two zeros.
    bytes.resize((name.size() + 2) & ~size_t(1), 0);
    return bytes;
}
