// A Greek Bible whose words carry morphology tags of every part of speech, built for the test,
// shown by the started program in its reading form with two highlight rules on: the words the
// rules select take their colours on the screen, the others keep the page's.
#include <string>

#include "MorphologyTestSupport.h"
#include "ReadingPanesFixture.h"
#include "content/databases/CatalogueRecords.h"
#include "host/display/Snapshot.h"
#include "host/gdi/Surface.h"
#include "tests/TestPictures.h"
#include "tools/mkmodule/CatalogueBible.h"

namespace {

constexpr u32 kGreekType = 0x47524B42;  // 'GRKB'
constexpr u32 kNounColour = 0xFF0000;
constexpr u32 kVerbColour = 0x0000FF;

// Greek letters of UTF-8 text in the module's 8-bit code page (1253), other bytes as they are.
std::string Greek(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const u8 c = static_cast<u8>(utf8[i]);
        if ((c == 0xCE || c == 0xCF) && i + 1 < utf8.size()) {
            const u32 code = (u32(c & 0x1F) << 6) | (u8(utf8[++i]) & 0x3F);
            out += static_cast<char>(code - 0x0391 + 0xC1);  // U+0391..U+03C9 sit at 0xC1..0xF9
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A word followed by its hidden morphology tag.
std::string Tagged(const char* word, const char* tag) { return Greek(word) + "$L{" + tag + "}$< "; }

class GreekTextColoursTest : public ReadingPanesFixture {
protected:
    // John 1:1 and 1:29 with a tag of each of the ten parts of speech the parsers know (case,
    // gender, then number, as the grammars read them), in the Greek font.
    void InstallGreekBible()
    {
        BookInfoTables catalogue;
        ASSERT_TRUE(catalogue.Load());
        Versification versification;
        BibleModuleInput input;
        std::string error;
        ASSERT_TRUE(UseCatalogueBible(catalogue, "GRK", &input, &error)) << error;
        UseEnglishBookNames(&input);
        const std::string verse1 = Tagged("εν", "PREP-D") + Tagged("αρχη", "N-DFS") + Tagged("ην", "V-IAI-3S") +
                                   Tagged("ο", "T-NMS") + Tagged("λογος", "N-NMS") + Tagged("και", "CONJC") +
                                   Tagged("ουτως", "ADV") + Tagged("αγαθος", "A-NMS") + Tagged("αυτος", "P-NMS") +
                                   Tagged("ου", "PRT-N") + Tagged("ιδε", "INJ");
        const std::string verse29 = Tagged("ιδε", "INJ") + Tagged("ο", "T-NMS") + Tagged("αμνος", "N-NMS") +
                                    Tagged("βλεπει", "V-PAI-3S");
        auto& section = input.sections[1];
        section.resize(versification.VersesInSection(1));
        const auto put = [&](u16 verse, const std::string& text) {
            section[versification.SectionOfVerse(versification.VerseIndex(42, 0, verse)).verseInSection] =
                ByteString(text.begin(), text.end());
        };
        put(0, verse1);
        put(28, verse29);
        input.books.push_back(42);
        input.type = kGreekType;
        input.font = 2;
        input.version = 125;
        WriteDatabase("grk.pdb", Build(input, CompressorOptions{}));
        ListEntry(kReaderCreator, kGreekType, "\\My Documents\\Orvane\\grk.pdb");
        StoreSelection(kGreekType, 0, 0);
    }

    // Turns the category's rule on with a used style of that background, as the rule form does.
    void EnableRule(const char* path, u32 background)
    {
        const MorphologyNode* node = NodeAt(path);
        ASSERT_NE(node, nullptr) << path;
        auto* rules = dynamic_cast<GreekMorphologyRules*>(m_app->GetGreekRules());
        ASSERT_NE(rules, nullptr);
        rules->SetRule(node->ruleIndex, true);
        StoredHighlightStyle& style = m_app->Prefs().morphologyStyles[node->ruleIndex];
        style.use = 1;
        style.hasBackgroundColour = 1;
        style.SetBackgroundColour(background);
        rules->NotifyRulesListeners();
    }

    // The share of the word's box on the screen shot that has the colour; -1 when no point of
    // the pane hits the n-th occurrence (from 0) of the word.
    double ShareOf(const host::gdi::Surface& shot, const std::string& word, u32 colour, int n = 0)
    {
        CTextView& view = Form().Pane1();
        const std::string text = LaidOutText(view);
        std::size_t offset = text.find(word);
        while (n-- > 0 && offset != std::string::npos)
            offset = text.find(word, offset + 1);
        if (offset == std::string::npos)
            return -1;
        const PalRect& bounds = view.Bounds();
        for (i16 y = bounds.y + 1; y < bounds.y + bounds.height; y += 2) {
            for (i16 x = bounds.x + 1; x < bounds.x + bounds.width; x += 2) {
                u16 at = 0;
                i16 rect[4] = {};
                const u32 point = u32(u16(x)) | u32(u16(y)) << 16;
                if (!view.HitTest(point, &at, rect, nullptr) || at > offset || offset >= at + view.HitWordLength())
                    continue;
                POINT origin{0, 0};
                ClientToScreen(Form().GetSafeHwnd(), &origin);
                int hits = 0;
                for (int py = rect[1]; py < rect[1] + rect[3]; ++py)
                    for (int px = rect[0]; px < rect[0] + rect[2]; ++px)
                        hits += (shot.At(px + origin.x, py + origin.y) & 0xFFFFFF) == colour;
                return double(hits) / (rect[2] * rect[3]);
            }
        }
        return -1;
    }
};

TEST_F(GreekTextColoursTest, NounsAndVerbsTakeTheirRulesColoursOnTheScreen)
{
    InstallGreekBible();
    StartReader();
    m_app->Prefs().greekHighlighting = 1;
    EnableRule("Nouns", kNounColour);
    EnableRule("Verbs", kVerbColour);
    ShowChapter(Verse(42, 0, 0));
    Relayout();
    const std::string path = TestPicturePath("greek-rules-john-1.png");
    ASSERT_TRUE(host::display::WriteScreenPng(path.c_str()));
    host::gdi::Surface shot;
    ASSERT_TRUE(host::display::ReadPng(path.c_str(), &shot));

    struct Case {
        const char* word;
        int occurrence;
        u32 colour;
        bool coloured;
    } cases[] = {
        {"αρχη", 0, kNounColour, true},    {"λογος", 0, kNounColour, true}, {"αμνος", 0, kNounColour, true},
        {"ην", 0, kVerbColour, true},      {"βλεπει", 0, kVerbColour, true},
        // The other eight parts of speech match no rule that is on.
        {"εν", 0, kNounColour, false},     {"ο", 0, kNounColour, false},    {"και", 0, kVerbColour, false},
        {"ουτως", 0, kVerbColour, false},  {"αγαθος", 0, kNounColour, false}, {"αυτος", 0, kNounColour, false},
        {"ου", 1, kVerbColour, false},     {"ιδε", 0, kNounColour, false},
        // Nouns are not drawn in the verbs' colour, nor verbs in the nouns'.
        {"λογος", 0, kVerbColour, false},  {"ην", 0, kNounColour, false},
    };
    for (const Case& c : cases) {
        const double share = ShareOf(shot, Greek(c.word), c.colour, c.occurrence);
        ASSERT_GE(share, 0.0) << c.word << " is not on the screen";
        if (c.coloured)
            EXPECT_GT(share, 0.5) << c.word;
        else
            EXPECT_EQ(share, 0.0) << c.word;
    }

    // With the highlighting switched off the same words are drawn plain.
    m_app->Prefs().greekHighlighting = 0;
    Relayout();
    const std::string plain = TestPicturePath("greek-rules-off-john-1.png");
    ASSERT_TRUE(host::display::WriteScreenPng(plain.c_str()));
    ASSERT_TRUE(host::display::ReadPng(plain.c_str(), &shot));
    EXPECT_EQ(ShareOf(shot, Greek("λογος"), kNounColour), 0.0);
    EXPECT_EQ(ShareOf(shot, Greek("ην"), kVerbColour), 0.0);
}

// A rule's colour changed, and then its rule turned off, in the rule form's way: the words
// it selects are drawn again in the new colour, and then plain.
TEST_F(GreekTextColoursTest, AChangedRuleRecoloursItsWordsOnTheScreen)
{
    InstallGreekBible();
    StartReader();
    m_app->Prefs().greekHighlighting = 1;
    EnableRule("Nouns", kNounColour);
    ShowChapter(Verse(42, 0, 0));
    Relayout();
    constexpr u32 kNewColour = 0x00C000;
    const auto shareAfter = [&](const char* picture, u32 colour) {
        Relayout();
        const std::string path = TestPicturePath(picture);
        host::gdi::Surface shot;
        EXPECT_TRUE(host::display::WriteScreenPng(path.c_str()));
        EXPECT_TRUE(host::display::ReadPng(path.c_str(), &shot));
        return ShareOf(shot, Greek("λογος"), colour);
    };
    EXPECT_GT(shareAfter("greek-rule-before-change.png", kNounColour), 0.5);

    EnableRule("Nouns", kNewColour);
    EXPECT_GT(shareAfter("greek-rule-recoloured.png", kNewColour), 0.5);
    EXPECT_EQ(shareAfter("greek-rule-recoloured.png", kNounColour), 0.0);

    auto* rules = dynamic_cast<GreekMorphologyRules*>(m_app->GetGreekRules());
    ASSERT_NE(rules, nullptr);
    rules->SetRule(NodeAt("Nouns")->ruleIndex, false);
    rules->NotifyRulesListeners();
    EXPECT_EQ(shareAfter("greek-rule-off.png", kNewColour), 0.0);
}

}  // namespace
