// The text view's tap event read and posted through its pair, against the bytes of its data:
// u16 view id, i16 x, i16 y.
#include "EventBytes.h"

#include "PAL/textview/TextView.h"

namespace {

using event_bytes::DataBytes;
using event_bytes::ExpectNoPenState;
using event_bytes::ExpectPosted;

using TextViewTapEventTest = event_bytes::EventDataTest;

TEST_F(TextViewTapEventTest, TapIsViewThenPoint)
{
    struct Case {
        TextViewTap tap;
        DataBytes bytes;
    };
    const Case cases[] = {
        {{1008, 12, 300}, DataBytes().U16(0, 1008).U16(2, 12).U16(4, 300)},
        {{1902, -1, -240}, DataBytes().U16(0, 1902).U16(2, 0xFFFF).U16(4, 0xFF10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap.viewID);
        const TextViewTap read = ReadTextViewTap(c.bytes.Event(textViewTapEvent));
        EXPECT_EQ(read.viewID, c.tap.viewID);
        EXPECT_EQ(read.x, c.tap.x);
        EXPECT_EQ(read.y, c.tap.y);
        ASSERT_TRUE(PostTextViewTap(c.tap));
        ExpectNoPenState(ExpectPosted(textViewTapEvent, c.bytes));
    }
}

}  // namespace
