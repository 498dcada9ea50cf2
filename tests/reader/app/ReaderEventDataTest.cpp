// The application's private events read and posted through their pairs, against the bytes of
// their data. A pointer is native: as wide as the host's, and in the lookup at an odd offset.
#include "EventBytes.h"

#include "reader/common/ReaderEvents.h"

namespace {

using event_bytes::DataBytes;
using event_bytes::ExpectNoPenState;
using event_bytes::ExpectPosted;
using event_bytes::FakePointer;

using ReaderEventDataTest = event_bytes::EventDataTest;

// The same hand-laid bytes serve both directions: the read function must recover the value from
// them and the post function must produce them. A reader and a poster that agreed on a wrong
// layout would therefore still fail.
TEST_F(ReaderEventDataTest, ApplySelectionCarriesThePointerToItsCopy)
{
    // The first address has six distinct nonzero bytes, so a swapped or cut copy shows. The second
    // shows that a null pointer is posted like any other value and not refused.
    for (SelectionRecord* copy : {FakePointer<SelectionRecord>(0x0000123456789AB0u), FakePointer<SelectionRecord>(0)}) {
        SCOPED_TRACE(copy);
        const DataBytes bytes = DataBytes().Pointer(0, copy);
        EXPECT_EQ(ReadApplySelectionRequest(bytes.Event(applySelectionEvent)).copy, copy);
        ASSERT_TRUE(PostApplySelectionRequest({copy}));
        ExpectNoPenState(ExpectPosted(applySelectionEvent, bytes));
    }
}

// The three requests that carry one u32 at the start of the data.
TEST_F(ReaderEventDataTest, OneWordRequestsCarryTheirWordFirst)
{
    struct Case {
        u32 type;
        u32 value;
    };
    // The values use the whole word: 0x53545544 has four different bytes, which reveals a wrong
    // byte order, and 0xFFFFFFFF would show a mode narrowed on its way.
    const Case cases[] = {
        {chooseDatabaseEvent, 11},
        {returnToSenderEvent, 0x53545544},
        {readingRunEvent, 2},
        {readingRunEvent, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.value);
        const DataBytes bytes = DataBytes().U32(0, c.value);
        const PalEvent stored = bytes.Event(c.type);
        bool posted = false;
        switch (c.type) {
        case chooseDatabaseEvent:
            EXPECT_EQ(ReadChooseDatabaseRequest(stored).kind, c.value);
            posted = PostChooseDatabaseRequest({c.value});
            break;
        case returnToSenderEvent:
            EXPECT_EQ(ReadReturnToSenderRequest(stored).creator, c.value);
            posted = PostReturnToSenderRequest({c.value});
            break;
        // Takes readingRunEvent. A row with a new event type would also land here and be read as a
        // reading run, so it needs a case of its own.
        default:
            EXPECT_EQ(ReadReadingRunRequest(stored).mode, c.value);
            posted = PostReadingRunRequest({c.value});
            break;
        }
        ASSERT_TRUE(posted);
        ExpectNoPenState(ExpectPosted(c.type, bytes));
    }
}

TEST_F(ReaderEventDataTest, ConcordanceLookupIsOptionThenWordThenRepostCount)
{
    struct Case {
        ConcordanceLookupRequest lookup;
        DataBytes bytes;
    };
    char* word = FakePointer<char>(0x00007F0011223340u);
    // The pointer follows a u16 without padding, so the count's offset depends on the host: 2 + 8
    // = 10 with 64-bit pointers, 2 + 4 = 6 with 32-bit ones.
    const u32 repostsAt = 2 + sizeof(char*);
    // A field a row leaves out of its bytes is expected to be zero, as the null word in the second
    // row and option 0 in the third. Option -1 is stored as 0xFFFF and must come back negative.
    const Case cases[] = {
        {{3, word, 0}, DataBytes().U16(0, 3).Pointer(2, word)},
        {{-1, nullptr, 199}, DataBytes().U16(0, 0xFFFF).U16(repostsAt, 199)},
        {{0, word, 1}, DataBytes().Pointer(2, word).U16(repostsAt, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookup.reposts);
        const ConcordanceLookupRequest read = ReadConcordanceLookupRequest(c.bytes.Event(concordanceLookupEvent));
        EXPECT_EQ(read.option, c.lookup.option);
        EXPECT_EQ(read.word, c.lookup.word);
        EXPECT_EQ(read.reposts, c.lookup.reposts);
        ASSERT_TRUE(PostConcordanceLookupRequest(c.lookup));
        ExpectNoPenState(ExpectPosted(concordanceLookupEvent, c.bytes));
    }
}

TEST_F(ReaderEventDataTest, ListScrolledIsOneListAndBothFirstRows)
{
    struct Case {
        ListScrolled scrolled;
        DataBytes bytes;
    };
    // Four u16 fields lie back to back at 0, 2, 4 and 6. The second row scrolls up, from 300 to
    // 299; both exceed 255, so losing a high byte would show.
    const Case cases[] = {
        {{1, 1101, 0, 12}, DataBytes().U16(0, 1).U16(2, 1101).U16(4, 0).U16(6, 12)},
        {{1, 1101, 300, 299}, DataBytes().U16(0, 1).U16(2, 1101).U16(4, 300).U16(6, 299)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrolled.newFirstRow);
        const ListScrolled read = ReadListScrolled(c.bytes.Event(listScrolledEvent));
        EXPECT_EQ(read.kind, c.scrolled.kind);
        EXPECT_EQ(read.listID, c.scrolled.listID);
        EXPECT_EQ(read.oldFirstRow, c.scrolled.oldFirstRow);
        EXPECT_EQ(read.newFirstRow, c.scrolled.newFirstRow);
        ASSERT_TRUE(PostListScrolled(c.scrolled));
        ExpectNoPenState(ExpectPosted(listScrolledEvent, c.bytes));
    }
}

}  // namespace
