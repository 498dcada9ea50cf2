// The commentary pane: the tags C, R, H, G and Z as golden outputs (cut arguments
// included), the Strong's numbers hidden by the display preference, the links recorded,
// and the text of an entry along its chain.
#include "PAL/system/MemBlock.h"
#include "StudyFixture.h"
#include "content/userdata/DisplayPrefs.h"
#include "study/modules/CommentaryFormatter.h"
#include "study/modules/CommentaryManager.h"

namespace {

// The last character differs from the installed part's MHC1: the manager is opened by the group,
// not by the name of one part.
constexpr std::uint32_t kGroup = FourCC("MHC?");

class CommentaryFormatterTest : public StudyFixture {
protected:
    void SetUp() override
    {
        StudyFixture::SetUp();
        OpenMainBible();
        // Each entry leads with its level, then its key. The first two share level 3 and key 7 and
        // so form a chain, which offsets 0 and 1 tell apart in the order given here.
        Install("ot.pdb", CommentaryPart("MHC1", 130,
                                         {{3, 7, Text("first on seven")},
                                          {3, 7, Text("second on seven")},
                                          {1, 2, Text("on a chapter")},
                                          {0, 1, Text("on a book")}}));
        // The part has to be installed before its group can be opened, and the formatter gets its
        // source only once the manager has it open.
        ASSERT_TRUE(manager.Open(kGroup));
        formatter.SetSource(&manager);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the links and the manager go before the base
        // fixture is torn down.
        formatter.ClearLinks();
        manager.Close(true);
        StudyFixture::TearDown();
    }

    // Expands one tag at a position in the text. No length is passed, so the string's NUL is all
    // that marks its end. `consumed` starts at a value no case expects, which shows up a call that
    // returns text without setting it. A null result reads as "<null>".
    std::string Expand(const std::string& tag, u16 textPos, u16* consumed)
    {
        *consumed = 0xABCD;
        return Take(formatter.ExpandTag(reinterpret_cast<const u8*>(tag.c_str()), consumed, nullptr, textPos));
    }

    // The reference text the main Bible gives a packed list of one verse.
    std::string ReferenceText(u16 verse)
    {
        // The verse is stored low byte first: 300 would give 2C 01, then the zero.
        const u8 list[3] = {static_cast<u8>(verse), static_cast<u8>(verse >> 8), 0};
        char* text = m_formatterHost.references.FormatList(m_bible.BookTable(), list, false, false);
        return Take(text);
    }

    CommentaryManager manager;
    CCommentaryFormatter formatter;
};

TEST_F(CommentaryFormatterTest, TagsExpandToGoldenTextAndNeverReadPastTheirText)
{
    const std::string genesis = ReferenceText(0);
    // Without this check a failed lookup would put "<null>" into the expected texts below.
    ASSERT_NE(genesis, "<null>");
    // Numbers are three digits in base 52, a to z being 0 to 25 and A to Z 26 to 51. So aax is 23
    // (0x17), aFa is 31 * 52 = 1612 (0x64C, low byte 0x4C) and baa is 52 * 52 = 2704. The digit 1
    // in a1a is not one of them. `consumed` includes the tag letter and the closing '.' or space:
    // "Caaa." is 5.
    struct Case {
        std::string tag;
        std::string out;
        u16 consumed;
    } cases[] = {
        {"Caaa. after", "$C" + genesis + "$<", 5},
        {"Raaa.", "$R" + genesis + "$<", 5},
        {"Caaa", "<null>", 0},   // the last token's '.' never comes
        {"Caa", "<null>", 0},
        {"Haaxaay ", "$J\x17\x18$< ", 8},
        {"GaaxaFaa1a ", std::string("$G\x17\x4C\xFF$< "), 11},  // low bytes, 0xFF for an invalid unit
        {"Gaaxaay", "<null>", 0},
        {"Zbaa rest", "$Z<H540d>$<", 4},
        {"Zba", "<null>", 0},
        {"Xabc", "<null>", 0},
    };
    u16 textPos = 0;
    for (const Case& c : cases) {
        u16 consumed = 0;
        EXPECT_EQ(Expand(c.tag, textPos, &consumed), c.out) << c.tag;
        // Only expanded tags have their count compared; the 0 in the "<null>" rows is a filler.
        if (c.out != "<null>") {
            EXPECT_EQ(consumed, c.consumed) << c.tag;
        }
        // Moves on for failed tags too, so a link's position names its case: 70 is the eighth,
        // "Zbaa rest".
        textPos = static_cast<u16>(textPos + 10);
    }
    // One link, though three cases start with C: the two cut tags record none.
    ASSERT_EQ(formatter.CommentaryLinks().Count(), 1u);
    EXPECT_EQ(formatter.CommentaryLinks()[0].textPos, 0);
    EXPECT_EQ(formatter.CommentaryLinks()[0].length, genesis.size() + 2);
    ASSERT_EQ(formatter.ReferenceLinks().Count(), 1u);
    EXPECT_EQ(formatter.ReferenceLinks()[0].textPos, 10);
    ASSERT_EQ(formatter.StrongsLinks().Count(), 1u);
    EXPECT_EQ(formatter.StrongsLinks()[0].textPos, 70);
    EXPECT_EQ(formatter.StrongsLinks()[0].length, 5 + 3);
    EXPECT_EQ(formatter.StrongsLinks()[0].code, 2704u);
    formatter.ClearLinks();
    EXPECT_EQ(formatter.ReferenceLinks().Count() + formatter.CommentaryLinks().Count() +
                  formatter.StrongsLinks().Count(),
              0u);
}

TEST_F(CommentaryFormatterTest, HiddenStrongsNumbersLeaveNoTextAndNoLink)
{
    m_formatterHost.prefs.strongsNumbers = kStrongsHidden;
    u16 consumed = 0;
    // Empty text, not null: the tag is complete, so its 4 characters are still consumed and do not
    // show up as plain text.
    EXPECT_EQ(Expand("Zbaa", 0, &consumed), "");
    EXPECT_EQ(consumed, 4);
    EXPECT_EQ(formatter.StrongsLinks().Count(), 0u);
}

TEST_F(CommentaryFormatterTest, EntryTextsFollowTheirChain)
{
    struct Case {
        u16 key, level, offset;
        std::string text;
    } cases[] = {
        {7, kCommentaryVerse, 0, "first on seven"},
        {7, kCommentaryVerse, 1, "second on seven"},
        {7, kCommentaryVerse, 2, "<null>"},  // past the chain's end
        {2, kCommentaryChapter, 0, "on a chapter"},
        {1, kCommentaryBook, 0, "on a book"},
        {7, 2, 0, "<null>"},                 // level 2 is none
        {8, kCommentaryVerse, 0, "<null>"},
    };
    for (const Case& c : cases) {
        std::string text = Take(GetCommentaryText(formatter, c.key, c.level, c.offset));
        // The text can come back with its terminating NUL counted in, which would make it differ
        // from the literal.
        if (!text.empty() && text.back() == '\0')
            text.pop_back();
        EXPECT_EQ(text, c.text) << c.key << " " << c.level << " " << c.offset;
    }
    // Key 7 has entries, so the null here comes from the formatter having no source.
    CCommentaryFormatter unbound;
    EXPECT_EQ(GetCommentaryText(unbound, 7, kCommentaryVerse, 0), nullptr);
}

}  // namespace
