// The arrow keys as directions: every handler hears each arrow, and no other key is taken.
#include <gtest/gtest.h>

#include <vector>

#include "PAL/forms/DirectionHandler.h"

namespace {

// Feeds key events to the direction dispatcher with two recording handlers in its list, and checks
// both what it returns and what each handler heard. The handlers return false, and the second
// still hears every arrow after the first has. The dispatcher's own result depends on the key, not
// on the handlers.
class RecordingHandler : public CDirectionHandler {
public:
    bool OnDirection(u32 direction) override
    {
        heard.push_back(direction);
        return false;
    }
    std::vector<u32> heard;
};

PalEvent Key(u32 type, u16 key)
{
    PalEvent event;
    event.eType = type;
    event.data.keyDown.chr = key;
    return event;
}

}  // namespace

TEST(DirectionKeys, ArrowsBecomeDirectionsForEveryHandlerAndTypingKeysNever)
{
    struct Case {
        u32 type;
        u16 key;
        bool taken;
        int direction;  // -1: none heard
    } cases[] = {
        {keyDownEvent, 37, true, kDirectionLeft},   {keyDownEvent, 38, true, kDirectionPageUp},
        {keyDownEvent, 39, true, kDirectionRight},  {keyDownEvent, 40, true, kDirectionPageDown},
        {keyDownEvent, '0', false, -1},             {keyDownEvent, 'J', false, -1},
        {keyDownEvent, 'j', false, -1},             {keyDownEvent, '.', false, -1},
        {keyDownEvent, ' ', false, -1},             {keyDownEvent, 190, false, -1},
        {keyDownEvent, 9, false, -1},               {penDownEvent, 38, false, -1},
    };
    // The key codes 37 to 40 are left, up, right and down; up and down arrive as page directions.
    // The penDownEvent case carries 38 in the same field, so the event type must be checked before
    // the key.
    for (const Case& c : cases) {
        RecordingHandler first, second;
        GrowArray<CDirectionHandler*> handlers{10};
        handlers.Append(&first);
        handlers.Append(&second);
        const PalEvent event = Key(c.type, c.key);
        EXPECT_EQ(DispatchDirectionKey(&handlers, &event), c.taken) << c.key;
        // A direction of -1 becomes an empty list, so an unexpected call fails as surely as a
        // missing one.
        const std::vector<u32> expected = c.direction < 0 ? std::vector<u32>{} : std::vector<u32>{u32(c.direction)};
        EXPECT_EQ(first.heard, expected) << c.key;
        EXPECT_EQ(second.heard, expected) << c.key;
    }
    // An arrow is taken with nobody to hear it.
    GrowArray<CDirectionHandler*> none{10};
    const PalEvent up = Key(keyDownEvent, 38);
    EXPECT_TRUE(DispatchDirectionKey(&none, &up));
}
