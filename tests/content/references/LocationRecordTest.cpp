// Location records: their sizes, the validation of bytes from outside, and the order of
// the compare table with the current verse standing in for a missing side.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PAL/system/MemBlock.h"
#include "content/references/CurrentVerseSource.h"
#include "content/references/LocationRecord.h"

namespace {

// Frees its record at the end of the scope. Copying is deleted because two owners would free the
// same record twice. Verse and Range can still return one by value, as the result is built
// directly in the caller's variable.
struct RecordPtr {
    LocationRecord* record;
    explicit RecordPtr(LocationRecord* r) : record(r) {}
    ~RecordPtr() { LocationRecord::Free(record); }
    RecordPtr(const RecordPtr&) = delete;
    RecordPtr& operator=(const RecordPtr&) = delete;
    LocationRecord* operator->() const { return record; }
    LocationRecord* get() const { return record; }
};

RecordPtr Verse(u16 value) { return RecordPtr(LocationRecord::Create(kLocationBiblePosition, value, 0, nullptr, "")); }

RecordPtr Range(u16 startVerse, u16 startOffset, u16 endVerse, u16 endOffset)
{
    BookmarkRange range{startVerse, startOffset, endVerse, endOffset};
    return RecordPtr(LocationRecord::Create(kLocationTextRange, startVerse, sizeof range, &range, "title"));
}

// A record is an 8-byte header, the data, the text with its NUL, a padding byte where the length
// so far is odd, and a 2-byte copy of the size. For "abc" that is 8 + 3 + 4 = 15, padded to 16,
// plus 2 = 18. For "ab" it is 8 + 3 + 3 = 14, which needs no padding, plus 2 = 16.
TEST(LocationRecord, CreateLaysOutTheRecord)
{
    const u8 unit[3] = {5, 0, 0};
    struct Case {
        const char* text;
        u16 size;
    } cases[] = {{"", 14}, {"abc", 18}, {"ab", 16}, {nullptr, 14}};
    for (const Case& c : cases) {
        RecordPtr record(LocationRecord::Create(kLocationBiblePosition, 5, 3, unit, c.text));
        ASSERT_NE(record.get(), nullptr);
        EXPECT_EQ(record->Size(), c.size);
        EXPECT_EQ(MemBlockSize(record.get()), c.size);
        EXPECT_EQ(record->Kind(), kLocationBiblePosition);
        EXPECT_EQ(record->Value(), 5);
        EXPECT_EQ(record->DataLength(), 3);
        EXPECT_EQ(std::memcmp(record->Data(), unit, 3), 0);
        EXPECT_STREQ(record->Text(), c.text ? c.text : "");
        u16 trailer;
        std::memcpy(&trailer, reinterpret_cast<const u8*>(record.get()) + c.size - 2, 2);
        EXPECT_EQ(trailer, c.size);
        EXPECT_TRUE(LocationRecord::IsValid(record.get(), c.size));
        RecordPtr copy(LocationRecord::Clone(record.get()));
        ASSERT_NE(copy.get(), nullptr);
        EXPECT_EQ(std::memcmp(copy.get(), record.get(), c.size), 0);
    }
    RecordPtr zeroed(LocationRecord::Create(3, 1, 4, nullptr, "x"));
    EXPECT_EQ(std::vector<u8>(zeroed->Data(), zeroed->Data() + 4), std::vector<u8>(4, 0));
    // A record that would not fit its u16 size is refused.
    std::vector<char> longText(0xFFF8, 'a');
    // With the last element as the NUL, the size would be 8 + 10 + 65528 + 2 = 65548, above the
    // 65535 that a u16 can hold. Cut to 16 bits it would read as 12.
    longText.back() = 0;
    EXPECT_EQ(LocationRecord::Create(1, 0, 10, nullptr, longText.data()), nullptr);
}

// An 18-byte record in a buffer, which each case then spoils in one way.
struct RawRecord {
    // Aligned so that offset 1 is an odd address, and longer than the record so that 18 bytes from
    // there still lie inside the buffer.
    alignas(4) u8 bytes[24] = {};
    RawRecord()
    {
        Word(0, 18);
        Word(2, 1);
        Word(4, 7);
        Word(6, 3);
        // The text starts at 8 + 3 = 11 and its NUL is at 14. Byte 15 stays 0 as padding before
        // the trailer at 16.
        std::memcpy(bytes + 11, "abc", 4);
        Word(16, 18);
    }
    void Word(int at, u16 value) { std::memcpy(bytes + at, &value, 2); }
};

TEST(LocationRecord, IsValidRejectsBrokenBytes)
{
    struct Case {
        const char* what;
        // Size 10 comes with a matching trailer, so it fails for being below the smallest record,
        // 8 + 1 + 1 + 2 = 12. A data length of 8 would start the text at 16, on the trailer. With
        // byte 12 zeroed the text is only "a", and the lengths add up to 16 instead of 18.
        void (*spoil)(RawRecord&);
        u32 offset, available;
        bool valid;
    } cases[] = {
        {"whole record", [](RawRecord&) {}, 0, 18, true},
        {"odd address", [](RawRecord&) {}, 1, 18, false},
        {"size 10", [](RawRecord& r) { r.Word(0, 10); r.Word(8, 10); }, 0, 18, false},
        {"odd size", [](RawRecord& r) { r.Word(0, 17); }, 0, 18, false},
        {"trailer differs", [](RawRecord& r) { r.Word(16, 20); }, 0, 18, false},
        {"data length size - 9", [](RawRecord& r) { r.Word(6, 9); }, 0, 18, false},
        {"data length size - 10", [](RawRecord& r) { r.Word(6, 8); }, 0, 18, false},
        {"text without its NUL", [](RawRecord& r) { r.bytes[14] = 'd'; r.bytes[15] = 'e'; }, 0, 18, false},
        {"size beyond the bytes held", [](RawRecord&) {}, 0, 17, false},
        {"fewer bytes than a header", [](RawRecord&) {}, 0, 6, false},
        {"lengths that disagree with the size", [](RawRecord& r) { r.bytes[12] = 0; }, 0, 18, false},
    };
    for (const Case& c : cases) {
        RawRecord raw;
        c.spoil(raw);
        EXPECT_EQ(LocationRecord::IsValid(raw.bytes + c.offset, c.available), c.valid) << c.what;
    }
    EXPECT_FALSE(LocationRecord::IsValid(nullptr, 100));
}

// Stands in the global source for its own lifetime and sets it to null at the end, so no pointer
// to a dead object remains. It does not bring back an earlier source, so the lifetimes of two must
// not overlap.
class FixedCurrentVerse : public CCurrentVerseSource {
public:
    explicit FixedCurrentVerse(u16 verse) : m_verse(verse) { g_pCurrentVerseSource = this; }
    ~FixedCurrentVerse() override { g_pCurrentVerseSource = nullptr; }
    u16 GetCurrentVerse() const override { return m_verse; }

private:
    u16 m_verse;
};

TEST(LocationRecord, CompareOrdersItemsByTheirPlace)
{
    RecordPtr v5 = Verse(5), v7 = Verse(7), v9 = Verse(9), other5 = Verse(5), v12 = Verse(12);
    // Ranges compare by start verse, start offset, end verse and end offset, in that order.
    // Between longer and sameStartLaterOffset the offsets 0 and 5 decide, as both start in verse
    // 9, and the end in verse 11 does not count.
    RecordPtr oneVerse = Range(9, 3, 9, 20), longer = Range(9, 0, 11, 4);
    RecordPtr sameStartLaterOffset = Range(9, 5, 9, 6), sameStartLongerEnd = Range(9, 3, 10, 0);
    RecordPtr sameButEndOffset = Range(9, 3, 9, 21), twin = Range(9, 3, 9, 20);
    struct Case {
        const char* what;
        const LocationRecord* a;
        const LocationRecord* b;
        // Against the plain verse 9, the one-verse range gives -1 and the longer one gives 1 on
        // whichever side it stands, so swapping the arguments does not flip the sign there.
        int order;
    } cases[] = {
        {"7 after 5", v7.get(), v5.get(), 1},
        {"5 before 7", v5.get(), v7.get(), -1},
        {"equal values", v5.get(), other5.get(), 0},
        {"same record", v5.get(), v5.get(), 0},
        {"both null", nullptr, nullptr, 0},
        {"one-verse range first, on the left", oneVerse.get(), v9.get(), -1},
        {"one-verse range first, on the right", v9.get(), oneVerse.get(), -1},
        {"longer range after, on the left", longer.get(), v9.get(), 1},
        {"longer range after, on the right", v9.get(), longer.get(), 1},
        {"range after an earlier verse", longer.get(), v7.get(), 1},
        {"earlier verse before a range", v7.get(), longer.get(), -1},
        {"range before a later verse", longer.get(), v12.get(), -1},
        {"ranges: start offset decides", oneVerse.get(), sameStartLaterOffset.get(), -1},
        {"ranges: start offset, reversed", sameStartLaterOffset.get(), oneVerse.get(), 1},
        {"ranges: start verse decides first", longer.get(), sameStartLaterOffset.get(), -1},
        {"ranges: end verse decides", sameStartLongerEnd.get(), oneVerse.get(), 1},
        {"ranges: end offset decides", oneVerse.get(), sameButEndOffset.get(), -1},
        {"ranges: all four equal", oneVerse.get(), twin.get(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocationRecord::Compare(c.a, c.b), c.order) << c.what;
}

TEST(LocationRecord, NullSideStandsForTheCurrentVerse)
{
    RecordPtr v100 = Verse(100), range = Range(90, 0, 120, 0);
    FixedCurrentVerse current(100);
    EXPECT_EQ(LocationRecord::Compare(nullptr, v100.get()), 0);
    EXPECT_EQ(LocationRecord::Compare(v100.get(), nullptr), 0);
    // The range from 90 to 120 contains verse 100, but its start decides: 100 comes after 90.
    EXPECT_EQ(LocationRecord::Compare(nullptr, range.get()), 1);
    EXPECT_EQ(LocationRecord::Compare(range.get(), nullptr), -1);
    RecordPtr v101 = Verse(101);
    EXPECT_EQ(LocationRecord::Compare(nullptr, v101.get()), -1);
}

}  // namespace
