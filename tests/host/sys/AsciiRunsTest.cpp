// ASCII texts folded, narrowed and widened eight characters a step: every length around the steps, with
// one character of each kind at every place, against the fold of one character at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/sys/AsciiRuns.h"

namespace {

constexpr char kGuard = '#';

template <typename Char>
Char FoldedOne(Char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c + 0x20) : c;
}

// Texts of 0 to 19 characters of `filler`, with `odd` at each place in turn.
template <typename Text, typename Check>
void ForEachText(typename Text::value_type filler, const std::vector<unsigned>& odds, Check check)
{
    for (std::size_t size = 0; size < 20; ++size) {
        check(Text(size, filler));
        for (unsigned odd : odds)
            for (std::size_t at = 0; at < size; ++at) {
                Text text(size, filler);
                text[at] = static_cast<typename Text::value_type>(odd);
                check(text);
            }
    }
}

TEST(AsciiRunsTest, UnitsFoldAndNarrowAsOneAtATimeAndAnyUnitBeyondAsciiIsTold)
{
    // 0x4100 and 0x0141 hold an ASCII letter in one of their bytes.
    const std::vector<unsigned> odds{'A', 'Z', '@', '[', 'a', 'z', 0x7F, 0x80, 0xC9, 0x100, 0x0141, 0x4100, 0xFFFF};
    ForEachText<std::u16string>(u'M', odds, [](const std::u16string& text) {
        std::string folded(text.size() + 1, kGuard);
        std::string narrowed(text.size() + 1, kGuard);
        const bool ascii = host::sys::FoldedAscii(text, folded.data());
        bool expectedAscii = true;
        std::string expectedFolded;
        std::string expectedNarrowed;
        for (char16_t c : text) {
            expectedAscii = expectedAscii && c < 0x80;
            expectedFolded += static_cast<char>(FoldedOne(c));
            expectedNarrowed += static_cast<char>(c);
        }
        EXPECT_EQ(ascii, expectedAscii) << text.size();
        EXPECT_EQ(host::sys::NarrowedAscii(text, narrowed.data()), expectedAscii) << text.size();
        EXPECT_EQ(folded.back(), kGuard);  // nothing written past the text
        EXPECT_EQ(narrowed.back(), kGuard);
        if (ascii) {
            EXPECT_EQ(folded.substr(0, text.size()), expectedFolded);
            EXPECT_EQ(narrowed.substr(0, text.size()), expectedNarrowed);
        }
    });
}

TEST(AsciiRunsTest, BytesFoldAndWidenAsOneAtATimeAndAnyByteBeyondAsciiIsTold)
{
    const std::vector<unsigned> odds{'A', 'Z', '@', '[', 'a', 'z', 0x7F, 0x80, 0xC3, 0xFF};
    ForEachText<std::string>('M', odds, [](const std::string& text) {
        bool expectedAscii = true;
        std::string folded;
        std::u16string widened;
        for (char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            expectedAscii = expectedAscii && byte < 0x80;
            folded += static_cast<char>(FoldedOne(byte));
            widened += static_cast<char16_t>(byte);
        }
        std::string foldedOut(text.size() + 1, kGuard);
        std::u16string widenedOut(text.size() + 1, u'#');
        EXPECT_EQ(host::sys::FoldedAscii(text, foldedOut.data()), expectedAscii) << text.size();
        EXPECT_EQ(host::sys::WidenedAscii(text, widenedOut.data()), expectedAscii) << text.size();
        EXPECT_EQ(foldedOut.back(), kGuard);
        EXPECT_EQ(widenedOut.back(), u'#');
        if (expectedAscii) {
            EXPECT_EQ(foldedOut.substr(0, text.size()), folded);
            EXPECT_EQ(widenedOut.substr(0, text.size()), widened);
        }
    });
}

}  // namespace
