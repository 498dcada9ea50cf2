// Hebrew in a lexicon article read right to left where the article is drawn: the headword of
// H430 (alef lamed he yod final mem) in the lexicon popup and in a reading pane, and a Hebrew
// word inside an English line of the popup. A letter's place is found by its pixels: the
// glyph of alef, drawn alone as the headword of H1254, is matched against the drawn words.
// Also the transliteration's e with breve, drawn with its breve.
#include "LinkTapFixture.h"

#include <algorithm>
#include <cstdlib>

#include "host/display/Snapshot.h"
#include "host/gdi/Surface.h"
#include "host/win/WinUser.h"
#include "study/modules/StrongsFormatter.h"
#include "tests/TestPictures.h"
#include "tools/mkmodule/ArticleText.h"

namespace {

// Hebrew words as the article markup's word tags: each letter's byte of the Hebrew table in
// three base-52 digits (alef 0xE0 "aeq", lamed "aeC", he "aeu", yod "aez", final mem "aeD").
const std::string kElohim = "$@HaeqaeCaeuaezaeD ";
const std::string kAlef = "$@Haeq ";
const std::string kEl = "$@HaeqaeC ";

// Which pixels of a box differ from the paper colour, row by row.
struct InkMask {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<bool> ink;
    bool At(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x]; }
};

InkMask MaskOf(const PalRect& box)
{
    const host::gdi::Surface& screen = host::gdi::Screen();
    InkMask m{box.x, box.y, box.width, box.height, {}};
    const u32 paper = screen.At(box.x + box.width - 1, box.y) & 0xFFFFFF;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            m.ink.push_back((screen.At(x, y) & 0xFFFFFF) != paper);
    return m;
}

// The columns of a mask that hold ink, first and last; -1 both when none does.
std::pair<int, int> InkColumns(const InkMask& m)
{
    int first = -1, last = -1;
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y)
            if (m.At(x, y)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The inked columns [first, last] of the reference cut out, with all its rows.
InkMask Glyph(const InkMask& line)
{
    const auto [first, last] = InkColumns(line);
    InkMask g{0, 0, last - first + 1, line.height, {}};
    for (int y = 0; y < line.height; ++y)
        for (int x = first; x <= last; ++x)
            g.ink.push_back(line.At(x, y));
    return g;
}

// Whether the glyph's ink stands in the line with its left column at x.
bool GlyphAt(const InkMask& line, const InkMask& glyph, int x)
{
    if (x < 0 || x + glyph.width > line.width || glyph.height != line.height)
        return false;
    for (int y = 0; y < glyph.height; ++y)
        for (int gx = 0; gx < glyph.width; ++gx)
            if (glyph.At(gx, y) != line.At(x + gx, y))
                return false;
    return true;
}

// Where the glyph stands in the line (its left column), every place it does.
std::vector<int> GlyphPlaces(const InkMask& line, const InkMask& glyph)
{
    std::vector<int> places;
    for (int x = 0; x + glyph.width <= line.width; ++x)
        if (GlyphAt(line, glyph, x))
            places.push_back(x);
    return places;
}

// The screen box of a view's line.
PalRect LineBox(CTextView& view, HWND form, u16 line)
{
    view.LayoutAll();
    const PalRect bounds = view.Bounds();
    int y = bounds.y;
    for (u16 i = view.TopLine(); i < line; ++i)
        y += view.Lines()[i].height;
    POINT p{bounds.x, y};
    ClientToScreen(form, &p);
    // The scroll bar's column is left out.
    return PalRect{static_cast<i16>(p.x), static_cast<i16>(p.y), static_cast<i16>(bounds.width - 12),
                   static_cast<i16>(view.Lines()[line].height)};
}

class HebrewArticlesTest : public LinkTapFixture {
protected:
    // H430 opened from Genesis 1:1's number, then the popup's first line drawn.
    CReadingForm& OpenElohim()
    {
        Modules modules;
        modules.lexicon = true;
        modules.article430 = "$T" + kElohim + "$<$\fGod; see $@R" + B52Of(kOtherCode) + " also the " + kEl + "word";
        // Alef alone in the headword's style, then in the text's.
        modules.article1254 = "$T" + kAlef + "$<$\f" + kAlef + "$\fto create";
        CReadingForm& form = StartReader(modules);
        const WideMarkerRecord number = form.VerseFormatter1().StrongsNumbers()[0];
        EXPECT_TRUE(TapAt(form.Pane1(), static_cast<u16>(number.textPos + number.length / 2)));
        EXPECT_TRUE(form.IsPopupShown());
        return form;
    }
    static std::string B52Of(u32 code)
    {
        const char* d = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        return {d[code / 2704], d[code / 52 % 52], d[code % 52]};
    }
    // Alef's glyph as H1254's article draws it on a line of its own (0: the headword's style,
    // 1: the text's), reached by the link in H430's article.
    InkMask AlefGlyph(CReadingForm& form, u16 line)
    {
        CTextView& popup = *form.Popup().GetTextView();
        const std::size_t link = PopupText().find("H1254");
        EXPECT_NE(link, std::string::npos) << PopupText();
        EXPECT_TRUE(TapAt(popup, static_cast<u16>(link + 1)));
        popup.Draw();
        return Glyph(MaskOf(LineBox(popup, form.m_hWnd, line)));
    }
};

}  // namespace

TEST_F(HebrewArticlesTest, TheHeadwordReadsRightToLeftInThePopupAndInAPane)
{
    CReadingForm& form = OpenElohim();
    CTextView& popup = *form.Popup().GetTextView();
    popup.Draw();
    const InkMask inPopup = MaskOf(LineBox(popup, form.m_hWnd, 0));
    const InkMask alef = AlefGlyph(form, 0);
    ASSERT_GT(alef.width, 2);
    // The same article as a reading pane's text, the popup put away.
    PressKey(VK_TAB);
    ASSERT_FALSE(form.IsPopupShown());
    form.StrongsFormatter().ClearLinks();
    void* text = FindStrongsArticles(form.StrongsFormatter(), kStrongsCode);
    ASSERT_NE(text, nullptr);
    form.Pane1().SetFormatter(&form.StrongsFormatter());
    ASSERT_TRUE(form.Pane1().SetText(text));
    form.Pane1().Draw();
    const InkMask inPane = MaskOf(LineBox(form.Pane1(), form.m_hWnd, 0));
    ASSERT_TRUE(host::display::WriteScreenPng(TestPicturePath("lexicon-pane-hebrew.png").c_str()));
    for (const InkMask* line : {&inPopup, &inPane}) {
        const auto [first, last] = InkColumns(*line);
        ASSERT_GT(last - first, 3 * alef.width) << "the headword is not drawn";
        // Alef, the first letter, ends the word at its right; nowhere else is it drawn.
        EXPECT_EQ(GlyphPlaces(*line, alef), std::vector<int>{last - alef.width + 1});
    }
}

TEST_F(HebrewArticlesTest, AHebrewWordInsideAnEnglishLineReadsRightToLeft)
{
    CReadingForm& form = OpenElohim();
    CTextView& popup = *form.Popup().GetTextView();
    popup.LayoutAll();
    // The line of "the אל word": the article's last.
    const u16 mixed = static_cast<u16>(popup.GetLineCount() - 1);
    popup.Draw();
    const InkMask line = MaskOf(LineBox(popup, form.m_hWnd, mixed));
    ASSERT_TRUE(host::display::WriteScreenPng(TestPicturePath("lexicon-popup-hebrew.png").c_str()));
    const InkMask alef = AlefGlyph(form, 1);
    const std::vector<int> places = GlyphPlaces(line, alef);
    ASSERT_EQ(places.size(), 1u) << "alef is not drawn once in the line";
    // Read right to left, alef is the word's right end: a space follows it before "word", and
    // lamed stands close on its left.
    auto inkIn = [&line](int from, int to) {
        for (int x = std::max(from, 0); x < std::min(to, line.width); ++x)
            for (int y = 0; y < line.height; ++y)
                if (line.At(x, y))
                    return true;
        return false;
    };
    const int right = places[0] + alef.width;
    EXPECT_FALSE(inkIn(right, right + 3)) << "a letter follows alef on its right";
    EXPECT_TRUE(inkIn(right + 3, line.width)) << "no English word after the Hebrew one";
    EXPECT_TRUE(inkIn(places[0] - 3, places[0])) << "lamed does not stand left of alef";
}

// H430's transliteration stored as the module builder stores the lexicon's: the e with breve on
// the first line, a plain e in the same style on the second. The breve is ink above the e,
// over the e itself.
TEST_F(HebrewArticlesTest, TheTransliterationsEWithBreveShowsItsBreve)
{
    const ArticleConversion stored =
        Utf8ToArticleText("$W\xC4\x95$<$\f$We$<", true, kLexiconLatinFaceLetters);
    ASSERT_EQ(stored.lacking, 0u);
    Modules modules;
    modules.lexicon = true;
    modules.article430.assign(stored.text.begin(), stored.text.end());
    CReadingForm& form = StartReader(modules);
    const WideMarkerRecord number = form.VerseFormatter1().StrongsNumbers()[0];
    ASSERT_TRUE(TapAt(form.Pane1(), static_cast<u16>(number.textPos + number.length / 2)));
    ASSERT_TRUE(form.IsPopupShown());
    CTextView& popup = *form.Popup().GetTextView();
    popup.Draw();
    ASSERT_TRUE(host::display::WriteScreenPng(TestPicturePath("lexicon-popup-breve.png").c_str()));
    const InkMask breve = MaskOf(LineBox(popup, form.m_hWnd, 0));
    const InkMask plain = MaskOf(LineBox(popup, form.m_hWnd, 1));
    ASSERT_EQ(breve.height, plain.height);
    const auto [plainFirst, plainLast] = InkColumns(plain);
    const auto [first, last] = InkColumns(breve);
    ASSERT_GE(plainFirst, 0) << "the plain e is not drawn";
    ASSERT_GE(first, 0) << "the e with breve is not drawn";
    EXPECT_LE(std::abs((last - first) - (plainLast - plainFirst)), 1) << "not a letter as wide as e";
    auto topRow = [](const InkMask& m) {
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                if (m.At(x, y))
                    return y;
        return m.height;
    };
    ASSERT_LT(topRow(breve), topRow(plain)) << "nothing is drawn above the e";
    // Below the breve stands the e itself.
    int differing = 0;
    for (int y = topRow(plain); y < plain.height; ++y)
        for (int x = 0; x <= plainLast - plainFirst; ++x)
            differing += breve.At(first + x, y) != plain.At(plainFirst + x, y);
    EXPECT_EQ(differing, 0) << "the letter under the breve is not the e";
}
