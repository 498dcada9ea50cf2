// The gadgets' events read and posted through their pairs, against the bytes each event's data
// holds: every field at its own offset and width.
#include "EventBytes.h"

#include "PAL/drawing/PenPoint.h"
#include "PAL/gadgets/ButtonBarGadget.h"
#include "PAL/gadgets/EntryGadget.h"
#include "PAL/gadgets/HotspotGadget.h"
#include "PAL/gadgets/TreeListGadget.h"

namespace {

using event_bytes::DataBytes;
using event_bytes::EventDataTest;
using event_bytes::ExpectNoPenState;
using event_bytes::ExpectPosted;

using GadgetEventsTest = EventDataTest;

// Both directions are checked against bytes laid out by hand, so a mistake made alike in the
// reader and the poster would still show. Both fields are unsigned 16-bit: 57445 and 0xFFFF would
// turn negative in a signed one.
TEST_F(GadgetEventsTest, ButtonBarSelectionIsGadgetThenCommand)
{
    struct Case {
        ButtonBarSelection selection;
        DataBytes bytes;
    };
    const Case cases[] = {
        {{1001, 57445}, DataBytes().U16(0, 1001).U16(2, 57445)},
        {{0xFFFF, 1}, DataBytes().U16(0, 0xFFFF).U16(2, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.commandID);
        const ButtonBarSelection read = ReadButtonBarSelection(c.bytes.Event(buttonBarSelectEvent));
        EXPECT_EQ(read.gadgetID, c.selection.gadgetID);
        EXPECT_EQ(read.commandID, c.selection.commandID);
        ASSERT_TRUE(PostButtonBarSelection(c.selection));
        // ExpectPosted compares the queued event's data with the bytes and returns the event,
        // which must carry no pen state.
        ExpectNoPenState(ExpectPosted(buttonBarSelectEvent, c.bytes));
    }
}

// The index is a signed word: -1 is stored as 0xFFFF at offset 2 and must read back as -1.
TEST_F(GadgetEventsTest, EntryEventsCarryTheGadgetAndAHistoryIndex)
{
    struct Case {
        u32 type;
        EntryNotice notice;
        DataBytes bytes;
    };
    // The first two types leave the index at 0. Their bytes name just the gadget, and the bytes
    // not set read as 0.
    const Case cases[] = {
        {entryChangedEvent, {1904, 0}, DataBytes().U16(0, 1904)},
        {entryCurrentPickEvent, {1904, 0}, DataBytes().U16(0, 1904)},
        {entryHistoryPickEvent, {1904, 2}, DataBytes().U16(0, 1904).U16(2, 2)},
        {entryHistoryPickEvent, {7, -1}, DataBytes().U16(0, 7).U16(2, 0xFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.notice.historyIndex);
        const EntryNotice read = ReadEntryNotice(c.bytes.Event(c.type));
        EXPECT_EQ(read.gadgetID, c.notice.gadgetID);
        EXPECT_EQ(read.historyIndex, c.notice.historyIndex);
        ASSERT_TRUE(PostEntryNotice(c.type, c.notice));
        ExpectNoPenState(ExpectPosted(c.type, c.bytes));
    }
}

// Unlike the other events here, a posted tree tap carries the pen's state next to its data.
TEST_F(GadgetEventsTest, TreeListTapIsGadgetPositionPartWithThePen)
{
    struct Case {
        TreeListTap tap;
        DataBytes bytes;
    };
    // 513 is 0x0201, two different bytes, so a position cut to one byte or with its bytes swapped
    // would not match.
    const Case cases[] = {
        {{1101, 0, kTreePartFirstIcon}, DataBytes().U16(0, 1101).U16(2, 0).U16(4, 3)},
        {{2906, 513, kTreePartText}, DataBytes().U16(0, 2906).U16(2, 513).U16(4, 5)},
    };
    // The pen is set before anything is posted, because the event takes the pen's state at that
    // time. Expected values are read back through EvtGetPen and not assumed to be 31 and 47.
    EvtSetPenPoint(31, 47);
    i16 penX = 0, penY = 0;
    u8 penDown = 0;
    EvtGetPen(&penX, &penY, &penDown);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap.gadgetID);
        const TreeListTap read = ReadTreeListTap(c.bytes.Event(treeListTapEvent));
        EXPECT_EQ(read.gadgetID, c.tap.gadgetID);
        EXPECT_EQ(read.position, c.tap.position);
        EXPECT_EQ(read.part, c.tap.part);
        ASSERT_TRUE(PostTreeListTap(c.tap));
        const PalEvent posted = ExpectPosted(treeListTapEvent, c.bytes);
        EXPECT_EQ(posted.screenX, penX);
        EXPECT_EQ(posted.screenY, penY);
        EXPECT_EQ(posted.penDown, penDown);
    }
}

// The coordinates are signed: x -2 is stored as 0xFFFE. The first-tap flag is a single byte at
// offset 12, after six words, hence U8.
TEST_F(GadgetEventsTest, HotspotTapIsANotificationWithPointRegionAndFirstTapFlag)
{
    struct Case {
        HotspotTap tap;
        DataBytes bytes;
    };
    // The second case leaves region, sub id and flag at 0, so their bytes are not set at all.
    const Case cases[] = {
        {{1013, kHotspotTapSubCode, 120, 33, 4, 57446, 1},
         DataBytes().U16(0, 1013).U16(2, 1).U16(4, 120).U16(6, 33).U16(8, 4).U16(10, 57446).U8(12, 1)},
        {{1105, kHotspotTapSubCode, -2, 319, 0, 0, 0},
         DataBytes().U16(0, 1105).U16(2, 1).U16(4, 0xFFFE).U16(6, 319)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap.gadgetID);
        const HotspotTap read = ReadHotspotTap(c.bytes.Event(gadgetNotifyEvent));
        EXPECT_EQ(read.gadgetID, c.tap.gadgetID);
        EXPECT_EQ(read.subCode, c.tap.subCode);
        EXPECT_EQ(read.x, c.tap.x);
        EXPECT_EQ(read.y, c.tap.y);
        EXPECT_EQ(read.regionID, c.tap.regionID);
        EXPECT_EQ(read.regionSubID, c.tap.regionSubID);
        EXPECT_EQ(read.firstTap, c.tap.firstTap);
        ASSERT_TRUE(PostHotspotTap(c.tap));
        const PalEvent posted = ExpectPosted(gadgetNotifyEvent, c.bytes);
        ExpectNoPenState(posted);
        // The notification's common head reads the same through the typed fields.
        EXPECT_EQ(posted.data.gadgetNotify.sourceID, c.tap.gadgetID);
        // The form sorts notifications by source and sub code, so these have to be readable
        // without knowing that a hotspot sent them.
        EXPECT_EQ(posted.data.gadgetNotify.subCode, kHotspotTapSubCode);
    }
}

}  // namespace
