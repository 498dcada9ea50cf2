// Genesis 1 and John 3 of the KJV and the WEB built from Debian's packages: each chapter's
// passage expanded by the verse formatter, laid out in a text view and drawn to a PNG, the
// words of the laid-out lines checked against the module's own verse texts; the markers of
// footnotes, Strong's numbers and both kinds of cross references counted against the module
// and tapped. The modules come from the demo script (see demo-passages-test.sh); without them
// the tests are skipped.
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "PAL/system/MemBlock.h"
#include "VerseFormatterFixture.h"
#include "content/modules/BibleTextModule.h"
#include "content/references/BookTableView.h"
#include "content/references/LocationRecord.h"
#include "content/references/MarkupNumbers.h"
#include "content/references/PackedReference.h"
#include "content/references/StripMarkup.h"
#include "host/display/Snapshot.h"
#include "tests/TestPictures.h"

namespace {

constexpr u32 kKjvType = 0x4B4A5642, kWebType = 0x57454242, kWebCompanion = 0x57454258;

const char* ModulePath(const char* variable)
{
    const char* path = std::getenv(variable);
    return path && *path ? path : nullptr;
}

// The words a reader sees in markup: breaks become spaces, hidden runs and codes go.
std::vector<std::string> VisibleWords(std::string bytes)
{
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == '$' && (bytes[i + 1] == '\f' || bytes[i + 1] == '\n'))
            bytes[i] = bytes[i + 1] = ' ';
    bytes.push_back('\0');
    StripHiddenMarkup(reinterpret_cast<u8*>(bytes.data()), static_cast<u16>(bytes.size() - 1));
    std::vector<std::string> words;
    std::string word;
    for (const char* p = bytes.c_str();; ++p) {
        if (*p == ' ' || *p == '\xa0' || *p == '\0') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            if (!*p)
                return words;
        } else {
            word += *p;
        }
    }
}

std::string Join(const std::vector<std::string>& words, std::size_t from, std::size_t count)
{
    std::string out;
    for (std::size_t i = from; i < words.size() && i < from + count; ++i)
        out += words[i] + " ";
    return out;
}

}  // namespace

class PassageTest : public VerseFormatterTest {
protected:
    CBibleTextModule& Text() { return *source.TextModule(); }

    std::string Decompressed(TextAddress address)
    {
        char* text = Text().Text().Decompress(address);
        std::string out = text ? std::string(text) : std::string();
        MemBlockFree(text);
        return out;
    }
    std::string VerseText(u16 verse)
    {
        const SectionPosition at = versification.SectionOfVerse(verse);
        return Decompressed(Text().Text().VerseTextAddress({at.section, at.verseInSection}));
    }
    std::string Heading(const std::string& tag)
    {
        const u16 base = Text().Text().BibleHeader()->headingBase;
        return Decompressed(Text().Text().StringAddress(u32(base) + DecodeBase52(reinterpret_cast<const u8*>(tag.data()) + 3)));
    }

    // What the chapter shows with every marker hidden, from the module's verse texts alone.
    std::vector<std::string> ExpectedWords(u16 book, u16 chapter)
    {
        std::ostringstream shown;
        const u16 count = versification.VersesInChapter(static_cast<u16>(book - 1), static_cast<u16>(chapter - 1));
        for (u16 v = 1; v <= count; ++v) {
            std::string text = VerseText(V(book, chapter, v));
            if (text.empty())
                continue;
            if (text.rfind("$@C_", 0) == 0) {
                text.erase(0, 4);
                shown << source.BookTable().FullName(static_cast<u16>(book - 1)) << ' ' << chapter << ' ';
            }
            while (text.rfind("$@S", 0) == 0) {
                shown << Heading(text.substr(0, 6)) << ' ';
                text.erase(0, 6);
            }
            std::vector<char> plain(text.begin(), text.end());
            plain.push_back('\0');
            StripMarkup(plain.data());
            shown << v << ' ' << plain.data() << ' ';
        }
        return VisibleWords(shown.str());
    }

    // The words of the laid-out lines, line by line in order.
    std::vector<std::string> LaidOutWords()
    {
        std::vector<std::string> words;
        const std::string text(reinterpret_cast<const char*>(view->Text()), view->TextCount());
        for (const TextLine& line : view->Lines()) {
            for (const std::string& w : VisibleWords(text.substr(line.offset, line.length)))
                words.push_back(w);
        }
        return words;
    }

    // Counts a tag's occurrences in the chapter's verse texts.
    u32 CountTags(u16 book, u16 chapter, const char* tag)
    {
        u32 n = 0;
        const u16 count = versification.VersesInChapter(static_cast<u16>(book - 1), static_cast<u16>(chapter - 1));
        for (u16 v = 1; v <= count; ++v) {
            const std::string text = VerseText(V(book, chapter, v));
            for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1))
                ++n;
        }
        return n;
    }

    void ShowChapter(u16 book, u16 chapter)
    {
        formatter.ClearRecords();
        LayOut(formatter.BuildChapterText(V(book, chapter, 1)));
    }

    // Draws the first screen into a PNG named after the passage, and checks that ink reached
    // the rows of the first lines.
    void DrawToPng(const std::string& name)
    {
        view->Draw();
        const std::string path = TestPicturePath(name + ".png");
        ASSERT_TRUE(host::display::WriteScreenPng(path.c_str()));
        host::gdi::Surface shot;
        ASSERT_TRUE(host::display::ReadPng(path.c_str(), &shot));
        int inked = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x)
                inked += (shot.At(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_GT(inked, 2000) << path;
    }

    VerseMapEntry FindEntry(u16 verse)
    {
        const VerseMapEntry* entry = formatter.FindVerseEntry(verse);
        EXPECT_NE(entry, nullptr) << verse;
        return entry ? *entry : VerseMapEntry{};
    }

    LocationRecord* TapAt(u16 offset)
    {
        u32 point = PointAt(offset);
        return point ? formatter.LinkAt(view.get(), &point) : nullptr;
    }
};

TEST_F(PassageTest, GenesisOneAndJohnThreeShowTheModuleText)
{
    struct Case {
        const char* variable;
        u32 type;
        const char* name;
    } bibles[] = {{"BIBLE_KJV_MODULE", kKjvType, "kjv"}, {"BIBLE_WEB_MODULE", kWebType, "web"}};
    const u16 chapters[][2] = {{1, 1}, {43, 3}};
    int shown = 0;
    for (const Case& bible : bibles) {
        const char* path = ModulePath(bible.variable);
        if (!path)
            continue;
        ASSERT_TRUE(OpenBibleFile(path, bible.type)) << path;
        for (const auto& [book, chapter] : chapters) {
            const std::string passage = std::string(bible.name) + "-" + std::to_string(book) + "-" + std::to_string(chapter);
            // Every marker hidden: the lines hold exactly the module's words, in order.
            formatterHost.prefs.showFootnotes = formatterHost.prefs.showCrossReferences = 0;
            formatterHost.prefs.strongsNumbers = kStrongsHidden;
            ShowChapter(book, chapter);
            const std::vector<std::string> expected = ExpectedWords(book, chapter);
            const std::vector<std::string> laidOut = LaidOutWords();
            ASSERT_GT(expected.size(), 100u) << passage;
            ASSERT_EQ(laidOut.size(), expected.size()) << passage;
            for (std::size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ(laidOut[i], expected[i]) << passage << " word " << i << ": " << Join(laidOut, i, 6);
            // A hidden Strong's tag leaves no space behind: no punctuation stands as a word of its own.
            for (std::size_t i = 0; i < laidOut.size(); ++i)
                EXPECT_EQ(laidOut[i].find_first_not_of(",.;:?!)"), 0u) << passage << ": " << Join(laidOut, i ? i - 1 : 0, 3);
            EXPECT_EQ(formatter.VerseMap().Count(),
                      versification.VersesInChapter(static_cast<u16>(book - 1), static_cast<u16>(chapter - 1)));
            DrawToPng(passage + "-plain");

            // Footnotes and Strong's numbers shown: one record per tag of the module's text.
            for (u32 mode : {kStrongsNumbers, kStrongsMarksOnly}) {
                formatterHost.prefs.showFootnotes = 1;
                formatterHost.prefs.strongsNumbers = mode;
                ShowChapter(book, chapter);
                EXPECT_EQ(formatter.FootnoteMarkers().Count(), CountTags(book, chapter, "$@F")) << passage;
                EXPECT_EQ(formatter.StrongsNumbers().Count(), CountTags(book, chapter, "$@Z")) << passage;
                // Each number is glued to its word: the words carry it, none is added.
                const std::vector<std::string> words = LaidOutWords();
                EXPECT_EQ(words.size(), expected.size()) << passage << " mode " << mode;
                EXPECT_NE(words, expected) << passage;
                DrawToPng(passage + (mode == kStrongsNumbers ? "-numbers" : "-marks"));
            }
            ++shown;
        }
    }
    if (shown == 0)
        GTEST_SKIP() << "no demo modules (BIBLE_KJV_MODULE, BIBLE_WEB_MODULE)";
}

// The KJV's markup that the style sheets show: Psalm 119's acrostic headings with their Hebrew
// letters in the Hebrew font (alef 0xE0, bet 0xE1 of its table), the words of Christ in the red
// run, an epistle's subscription after its last verse.
TEST_F(PassageTest, TheKjvKeepsItsHeadingsRedLettersAndSubscriptions)
{
    const char* path = ModulePath("BIBLE_KJV_MODULE");
    if (!path)
        GTEST_SKIP() << "no demo KJV module";
    ASSERT_TRUE(OpenBibleFile(path, kKjvType));
    const struct {
        u16 book, chapter, verse;
        const char* heading;  // the heading the verse opens with, after its chapter mark
    } headings[] = {{19, 119, 1, "$H\xE0$< ALEPH."}, {19, 119, 9, "$H\xE1$< BETH."}};
    for (const auto& h : headings) {
        std::string text = VerseText(V(h.book, h.chapter, h.verse));
        if (text.rfind("$@C_", 0) == 0)
            text.erase(0, 4);
        ASSERT_EQ(text.rfind("$@S", 0), 0u) << h.verse << ": " << text;
        EXPECT_EQ(Heading(text.substr(0, 6)), h.heading) << h.verse;
    }
    const std::string romans = VerseText(V(45, 16, 27));
    const std::size_t subscription = romans.rfind("$@S");
    ASSERT_NE(subscription, std::string::npos) << romans;
    EXPECT_GT(subscription, romans.find("Amen"));
    EXPECT_EQ(Heading(romans.substr(subscription, 6)).rfind("Written to the Romans", 0), 0u);
    const std::string verily = VerseText(V(43, 3, 3));
    EXPECT_NE(verily.find("$JVerily"), std::string::npos) << verily;
    EXPECT_LT(verily.find("$JVerily"), verily.rfind("$<"));

    // Laid out, the heading stands before the first verse with its letter and name.
    formatterHost.prefs.strongsNumbers = kStrongsHidden;
    ShowChapter(19, 119);
    const std::vector<std::string> words = LaidOutWords();
    ASSERT_GE(words.size(), 5u);
    EXPECT_EQ(Join(words, 0, 5), "Psalms 119 \xE0 ALEPH. 1 ");
}

TEST_F(PassageTest, TapsOnTheKjvsFootnotesAndStrongsNumbers)
{
    const char* path = ModulePath("BIBLE_KJV_MODULE");
    if (!path)
        GTEST_SKIP() << "no demo KJV module";
    ASSERT_TRUE(OpenBibleFile(path, kKjvType));
    formatterHost.prefs.showFootnotes = 1;
    formatterHost.prefs.strongsNumbers = kStrongsNumbers;
    ShowChapter(1, 1);
    // Genesis 1:1 reads "In the beginning{H7225} God{H430} ...".
    const std::vector<std::string> words = LaidOutWords();
    ASSERT_GE(words.size(), 7u);
    EXPECT_EQ(Join(words, 0, 7), "Genesis 1 1 In the beginning{H7225} God{H430} ");
    ASSERT_GT(formatter.StrongsNumbers().Count(), 0u);
    LocationRecord* strongs = TapAt(static_cast<u16>(formatter.StrongsNumbers()[0].textPos + 3));
    ASSERT_NE(strongs, nullptr);
    EXPECT_EQ(strongs->Kind(), 7);
    EXPECT_EQ(strongs->Value(), V(1, 1, 1));
    u32 code;
    std::memcpy(&code, strongs->Data(), 4);
    EXPECT_EQ(code, 7225u * 5);
    LocationRecord::Free(strongs);
    // The KJV numbers its footnotes: Genesis 1:4 holds the first.
    ASSERT_GT(formatter.FootnoteMarkers().Count(), 0u);
    const MarkerRecord& marker = formatter.FootnoteMarkers()[0];
    EXPECT_EQ(formatter.FindVerseAt(marker.textPos), V(1, 1, 4));
    LocationRecord* footnote = TapAt(static_cast<u16>(marker.textPos + 2));
    ASSERT_NE(footnote, nullptr);
    EXPECT_EQ(footnote->Kind(), 4);
    EXPECT_EQ(footnote->Value(), marker.value);
    LocationRecord::Free(footnote);
}

TEST_F(PassageTest, TheWebsCrossReferencesInBothCompanionModes)
{
    const char* bible = ModulePath("BIBLE_WEB_MODULE");
    const char* companion = ModulePath("BIBLE_WEB_COMPANION");
    if (!bible || !companion)
        GTEST_SKIP() << "no demo WEB modules";
    ASSERT_TRUE(OpenBibleFile(bible, kWebType));
    formatterHost.prefs.showCrossReferences = 1;
    // John 1:23 quotes Isaiah 40:3: its marker stands in the verse text.
    ASSERT_TRUE(OpenCompanionFile(companion, kWebCompanion));
    ShowChapter(43, 1);
    ASSERT_EQ(formatter.ReferenceMarkers().Count(), 1u);
    const MarkerRecord marker = formatter.ReferenceMarkers()[0];
    EXPECT_EQ(formatter.FindVerseAt(marker.textPos), V(43, 1, 23));
    EXPECT_GT(marker.textPos, FindEntry(V(43, 1, 23)).blockEnd);
    LocationRecord* reference = TapAt(static_cast<u16>(marker.textPos + 3));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->Kind(), 5);
    void* list = source.CompanionModule()->Lists().CopyReferenceList(
        source.CompanionModule()->Addresses().EntryAddress(reference->Value()));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ReadVerseIndex(static_cast<const u8*>(list)), V(23, 40, 3));
    MemBlockFree(list);
    LocationRecord::Free(reference);
    DrawToPng("web-43-1-companion");

    // The same module as the application's cross references: a block before the verse text.
    ASSERT_TRUE(OpenBibleFile(bible, kWebType));
    ASSERT_TRUE(OpenCrossReferencesFile(companion, kWebCompanion));
    ShowChapter(43, 1);
    ASSERT_EQ(formatter.ReferenceMarkers().Count(), 1u);
    const VerseMapEntry entry = FindEntry(V(43, 1, 23));
    EXPECT_NE(entry.blockStart, 0);
    EXPECT_LE(entry.blockStart, formatter.ReferenceMarkers()[0].textPos);
    EXPECT_LT(formatter.ReferenceMarkers()[0].textPos, entry.blockEnd);
    reference = TapAt(static_cast<u16>(formatter.ReferenceMarkers()[0].textPos + 3));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->Kind(), 6);
    LocationRecord::Free(reference);
    DrawToPng("web-43-1-block");
}
