// Stored text styles turned to native order, and the bold and colour display adjustments.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "content/styles/TextStyle.h"

namespace {

// Exercises the three TextStyle functions on records built in memory, without any sheet resource.
// Conversion is checked with a record whose bytes equal their offsets and with signed values
// converted in place. The bold and colour adjustments start from a fully zeroed style, so a test
// sets just the fields it depends on and everything else counts as absent.
TextStyle Zeroed()
{
    TextStyle style;
    std::memset(&style, 0, sizeof style);
    return style;
}

// A stored record whose every byte holds its own offset, so each converted field shows
// which bytes it was read from and in what order.
std::array<u8, 78> DistinctStoredRecord()
{
    std::array<u8, 78> bytes{};
    // The offsets run from 0 to 77 (0x4D), so they fit a byte and no two bytes are alike.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<u8>(i);
    return bytes;
}

TEST(TextStyle, ConvertTurnsEveryWordAndLongAndKeepsTheBytes)
{
    std::array<u8, 78> stored = DistinctStoredRecord();
    TextStyle style;
    ConvertTextStyle(stored.data(), &style);
    // Each u16 at offset n was stored as bytes n, n + 1 (big-endian).
    EXPECT_EQ(style.characterGroupPresent, 0x0203);
    EXPECT_EQ(style.textColourPresent, 0x0405);
    // Read from bytes 6 to 9. Stored longs may sit at offsets that are not multiples of 4, so they
    // cannot be assumed to be aligned.
    EXPECT_EQ(style.textColour, 0x06070809u);
    EXPECT_EQ(style.backColour, 0x0C0D0E0Fu);
    EXPECT_EQ(style.fontFamily, 0x1213);
    EXPECT_EQ(style.fontFlags, 0x1617);
    EXPECT_EQ(style.underlineLines, 0x2021);
    EXPECT_EQ(style.underlineColour, 0x24252627u);
    EXPECT_EQ(style.paragraphColour, 0x2E2F3031u);
    EXPECT_EQ(style.firstExtra, 0x3839);
    EXPECT_EQ(style.alignment, 0x3E3F);
    EXPECT_EQ(style.leftMargin, 0x4445);
    EXPECT_EQ(style.firstLineIndent, 0x4C4D);
    // The u8 and i8 fields stay as stored.
    const std::size_t byteOffsets[] = {0, 1, 24, 25, 30, 31, 40, 41, 50, 51};
    // Comparing by raw offset also requires the native struct to keep the stored layout: byte 24
    // has to be the same field in both.
    const auto* converted = reinterpret_cast<const u8*>(&style);
    for (std::size_t offset : byteOffsets)
        EXPECT_EQ(converted[offset], stored[offset]) << "offset " << offset;
}

TEST(TextStyle, ConvertInPlaceAndSignedFields)
{
    std::array<u8, 78> stored{};
    stored[24] = 0x01;  // rise present
    stored[25] = 0xFC;  // rise -4
    stored[76] = 0xFF;  // first-line indent -4
    stored[77] = 0xFC;
    TextStyle style;
    std::memcpy(&style, stored.data(), sizeof style);
    // Source and destination are the same storage, so a field's stored bytes must be read before
    // they are overwritten.
    ConvertTextStyle(reinterpret_cast<const u8*>(&style), &style);
    EXPECT_EQ(style.risePresent, 1);
    EXPECT_EQ(style.rise, -4);
    EXPECT_EQ(style.firstLineIndent, -4);
}

// Set and add gain the bold bit: 0x1001 becomes 0x1003. Clear loses it from the bits it removes,
// so 0x4003 becomes 0x4001 and bold text stays bold. Other operations pass through unchanged.
TEST(TextStyle, ForceBold)
{
    struct Case {
        const char* what;
        u16 fontGroupPresent;
        u16 flags;
        u16 expectedFlags;
    } cases[] = {
        {"set plain gains bold", 1, 0x1000, 0x1002},
        {"set italic gains bold", 1, 0x1001, 0x1003},
        {"add italic gains bold", 1, 0x2001, 0x2003},
        {"clear italic and bold no longer clears bold", 1, 0x4003, 0x4001},
        {"toggle left alone", 1, 0x3001, 0x3001},
        {"other operation left alone", 1, 0x5002, 0x5002},
    };
    for (const Case& c : cases) {
        TextStyle style = Zeroed();
        style.fontGroupPresent = c.fontGroupPresent;
        // A family other than 0 shows that a font group already present keeps its remaining
        // fields.
        style.fontFamily = 3;
        style.fontFlags = c.flags;
        ForceBoldStyle(&style);
        EXPECT_EQ(style.fontFlags, c.expectedFlags) << c.what;
        EXPECT_EQ(style.fontFamily, 3) << c.what;
    }
}

TEST(TextStyle, ForceBoldWithoutFontGroupAddsBoldAndClearsTheGroup)
{
    TextStyle style = Zeroed();
    // Stale values behind an absent group must not come back to life.
    style.fontFamily = 7;
    style.sizeStep = 4;
    style.risePresent = 1;
    style.rise = -3;
    style.underlineGroupPresent = 1;
    ForceBoldStyle(&style);
    EXPECT_EQ(style.fontGroupPresent, 1);
    EXPECT_EQ(style.fontFamily, 0);
    EXPECT_EQ(style.sizeStep, 0);
    // The add operation with the bold bit, not a set, so an italic already in force survives.
    EXPECT_EQ(style.fontFlags, 0x2002);
    // The rise is cleared along with the font group, while the underline group below is separate
    // and keeps its presence.
    EXPECT_EQ(style.risePresent, 0);
    EXPECT_EQ(style.rise, 0);
    EXPECT_EQ(style.underlineGroupPresent, 1);
}

// The presence words alone switch the colours off. The stored values survive, so code that reads a
// colour has to look at its presence word first.
TEST(TextStyle, StripColoursClearsOnlyThePresenceWords)
{
    TextStyle style = Zeroed();
    style.textColourPresent = style.backColourPresent = 1;
    style.underlineColourPresent = style.paragraphColourPresent = 1;
    style.textColour = 0x0000FF;
    style.backColour = 0xFFFFFF;
    style.underlineColour = 0x123456;
    style.paragraphColour = 0xFFFFC0;
    style.alignment = 2;
    StripStyleColours(&style);
    EXPECT_EQ(style.textColourPresent, 0);
    EXPECT_EQ(style.backColourPresent, 0);
    EXPECT_EQ(style.underlineColourPresent, 0);
    EXPECT_EQ(style.paragraphColourPresent, 0);
    EXPECT_EQ(style.textColour, 0x0000FFu);
    EXPECT_EQ(style.backColour, 0xFFFFFFu);
    EXPECT_EQ(style.underlineColour, 0x123456u);
    EXPECT_EQ(style.paragraphColour, 0xFFFFC0u);
    EXPECT_EQ(style.alignment, 2);
}

}  // namespace
