// The editing rules of the edit control's text: selection, replacement within the limit,
// deletion and the one level of undo.
#include <gtest/gtest.h>

#include "host/win/controls/EditBuffer.h"

using host::win::EditBuffer;

TEST(EditBuffer, SelectionsFollowThePlatformRules)
{
    struct Case {
        long start;
        long end;
        std::size_t selStart;
        std::size_t selEnd;
        std::size_t caret;
    } cases[] = {
        {1, 3, 1, 3, 3},
        {3, 1, 1, 3, 1},      // backwards: the caret stays at the end given
        {2, -1, 2, 5, 5},     // −1 is the end of the text
        {0, 99, 0, 5, 5},     // beyond the end is the end
        {-1, 0, 4, 4, 4},     // −1 start: no selection, the caret stays
    };
    for (const Case& c : cases) {
        EditBuffer buffer;
        buffer.SetText(u"hello");
        // The caret goes to 4 first because the −1 start case must leave it where it was. With the
        // caret at 0, a selection wrongly made at the start could not be told from one left alone.
        buffer.MoveCaret(4, false);
        buffer.SetSelection(c.start, c.end);
        EXPECT_EQ(buffer.SelectionStart(), c.selStart) << c.start << "," << c.end;
        EXPECT_EQ(buffer.SelectionEnd(), c.selEnd) << c.start << "," << c.end;
        EXPECT_EQ(buffer.Caret(), c.caret) << c.start << "," << c.end;
    }
}

TEST(EditBuffer, ReplacementIsCutToTheLimit)
{
    EditBuffer buffer;
    buffer.SetText(u"abcd");
    buffer.SetLimit(6);
    buffer.SetSelection(1, 2);
    bool truncated = false;
    // The selected "b" goes first, leaving three of the six characters allowed, so three of the
    // four new ones fit: "a" + "XYZ" + "cd". The caret lands behind what went in, at 1 + 3 = 4.
    EXPECT_TRUE(buffer.ReplaceSelection(u"XYZW", &truncated));
    EXPECT_TRUE(truncated);
    EXPECT_EQ(buffer.Text(), u"aXYZcd");
    EXPECT_EQ(buffer.Caret(), 4u);
    EXPECT_FALSE(buffer.ReplaceSelection(u"Q", &truncated)) << "a full text takes no more";
    EXPECT_TRUE(truncated);
    // A limit of 0 stands for the default limit, not for a text that takes nothing.
    buffer.SetLimit(0);
    EXPECT_EQ(buffer.Limit(), EditBuffer::kDefaultLimit);
}

TEST(EditBuffer, DeletionTakesTheSelectionOrOneCharacterOrALineBreak)
{
    EditBuffer buffer;
    buffer.SetText(u"ab\r\ncd");
    // Offset 4 lies just behind the line feed: a is 0, b is 1, CR is 2 and LF is 3.
    buffer.MoveCaret(4, false);
    EXPECT_TRUE(buffer.DeleteBackward());
    EXPECT_EQ(buffer.Text(), u"abcd") << "CR LF goes as one";
    buffer.MoveCaret(0, false);
    EXPECT_FALSE(buffer.DeleteBackward());
    EXPECT_TRUE(buffer.DeleteForward());
    EXPECT_EQ(buffer.Text(), u"bcd");
    buffer.SetSelection(1, 3);
    // With a selection, forward deletion takes the selected "cd" and not one character more.
    EXPECT_TRUE(buffer.DeleteForward());
    EXPECT_EQ(buffer.Text(), u"b");
    buffer.MoveCaret(1, false);
    EXPECT_FALSE(buffer.DeleteForward());
}

TEST(EditBuffer, UndoSwapsBackAndForthAndSetTextForgetsIt)
{
    EditBuffer buffer;
    buffer.SetText(u"one");
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_FALSE(buffer.Modified());
    buffer.SetSelection(0, -1);
    buffer.ReplaceSelection(u"two");
    EXPECT_TRUE(buffer.Modified());
    EXPECT_TRUE(buffer.Undo());
    EXPECT_EQ(buffer.Text(), u"one");
    EXPECT_EQ(buffer.SelectionEnd(), 3u) << "the old selection comes back";
    // Undoing swaps the text with the one kept, so a second undo acts as a redo.
    EXPECT_TRUE(buffer.Undo());
    EXPECT_EQ(buffer.Text(), u"two");
    buffer.SetText(u"three");
    EXPECT_FALSE(buffer.Undo());
}
