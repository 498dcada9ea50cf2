// The selection events the Pocket PC forms build from combo and list boxes, against the bytes
// of their data: each field at its natural alignment, a window being a 32-bit handle.
#include "EventBytes.h"

#include "PAL/ApplicationLib/SelectEvents.h"

namespace {

using event_bytes::DataBytes;
using event_bytes::ExpectNoPenState;

// Each case is checked in both directions: the built event against expected bytes, and the reader
// against an event made from those bytes.
TEST(SelectEventsTest, PopSelectIsControlListAndSelectionWithNoPrior)
{
    struct Case {
        u16 controlID;
        u32 window;
        u16 listID;
        i16 selection;
        DataBytes bytes;
    };
    // In the first row the 16-bit control id takes bytes 0 and 1, two bytes of padding follow, and
    // the handle starts at 4. The same handle appears again at 12, after the list id at 8. A
    // selection of -1 is stored as 0xFFFF, as is the missing prior selection at 18.
    const Case cases[] = {
        {2904, 0x1234, 2903, 3,
         DataBytes().U16(0, 2904).U32(4, 0x1234).U16(8, 2903).U32(12, 0x1234).U16(16, 3).U16(18, 0xFFFF)},
        {1501, 0, 1502, -1, DataBytes().U16(0, 1501).U16(8, 1502).U16(16, 0xFFFF).U16(18, 0xFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controlID);
        const PalEvent made = MakePopSelectEvent(c.controlID, HWND(c.window), c.listID, c.selection);
        EXPECT_EQ(made.eType, popSelectEvent);
        // The whole raw array is compared, so padding and the unused tail have to match too.
        EXPECT_EQ(std::to_array(made.data.raw), c.bytes.Bytes());
        ExpectNoPenState(made);

        // Reading starts from the expected bytes, not from `made`, so an offset wrong in both
        // maker and reader can't cancel out.
        const PalEvent stored = c.bytes.Event(popSelectEvent);
        const PopSelectData read = PopSelectOf(&stored);
        EXPECT_EQ(read.controlID, c.controlID);
        EXPECT_EQ(read.controlWindow, HWND(c.window));
        EXPECT_EQ(read.listID, c.listID);
        EXPECT_EQ(read.listWindow, HWND(c.window));
        EXPECT_EQ(read.selection, c.selection);
        EXPECT_EQ(read.priorSelection, -1);
    }
}

TEST(SelectEventsTest, ListSelectIsListWindowAndRow)
{
    struct Case {
        u16 listID;
        u32 window;
        i16 row;
        DataBytes bytes;
    };
    // There is one window and no prior selection here, so the row follows the handle directly at
    // 8; row -1 becomes 0xFFFF.
    const Case cases[] = {
        {1701, 0x00C0FFEE, 4, DataBytes().U16(0, 1701).U32(4, 0x00C0FFEE).U16(8, 4)},
        {3301, 7, -1, DataBytes().U16(0, 3301).U32(4, 7).U16(8, 0xFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listID);
        const PalEvent made = MakeListSelectEvent(c.listID, HWND(c.window), c.row);
        EXPECT_EQ(made.eType, lstSelectEvent);
        EXPECT_EQ(std::to_array(made.data.raw), c.bytes.Bytes());
        ExpectNoPenState(made);

        const PalEvent stored = c.bytes.Event(lstSelectEvent);
        const ListSelectData read = ListSelectOf(&stored);
        EXPECT_EQ(read.listID, c.listID);
        EXPECT_EQ(read.listWindow, HWND(c.window));
        EXPECT_EQ(read.selection, c.row);
    }
}

}  // namespace
