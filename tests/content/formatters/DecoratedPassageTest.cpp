// A passage of a Bible module laid out by the verse formatter and drawn with both word
// decorators: a highlighted range, a bookmarked verse and Greek morphology colours, checked
// on the picture written to a PNG and read back.
#include "DecoratorTestSupport.h"
#include "VerseFormatterFixture.h"

#include <string>

#include "content/formatters/HighlightDecorator.h"
#include "content/formatters/MorphologyDecorator.h"
#include "host/display/Snapshot.h"
#include "host/gdi/Surface.h"
#include "tests/TestPictures.h"

namespace {

constexpr u32 kGreen = 0x00FF00;
constexpr u32 kBlue = 0x0000FF;
constexpr u32 kRed = 0xFF0000;

class DecoratedPassageTest : public VerseFormatterTest {
protected:
    void SetUp() override
    {
        VerseFormatterTest::SetUp();
        ASSERT_TRUE(refs.Open());
        refs.AddCategory("General", kNoColour, kRed);
        formatterHost.referencesDb = refs.Database();
        formatterHost.rules = &rules;
    }
    void TearDown() override
    {
        refs.Close();
        VerseFormatterTest::TearDown();
    }

    // The offset of the n-th occurrence (from 0) of the word in the laid-out text.
    u16 OffsetOf(const std::string& word, int n = 0)
    {
        const std::string text = textview_test::TextOf(*view);
        size_t at = text.find(word);
        while (n-- > 0 && at != std::string::npos)
            at = text.find(word, at + 1);
        EXPECT_NE(at, std::string::npos) << word;
        return static_cast<u16>(at);
    }
    // The share of the word's box, in the picture of the unscrolled view, that has the colour;
    // -1 when no point of the view hits the word.
    double ShareOf(const host::gdi::Surface& shot, u16 offset, u32 colour)
    {
        for (i16 y = 1; y < view->Bounds().height; y += 2) {
            for (i16 x = 1; x < view->Bounds().width; x += 2) {
                u16 at = 0;
                i16 rect[4] = {};
                const u32 point = u32(u16(x)) | u32(u16(y)) << 16;
                if (!view->HitTest(point, &at, rect, nullptr) || at > offset || offset >= at + view->HitWordLength())
                    continue;
                int hits = 0;
                for (int py = rect[1]; py < rect[1] + rect[3]; ++py)
                    for (int px = rect[0]; px < rect[0] + rect[2]; ++px)
                        hits += (shot.At(px, py) & 0xFFFFFF) == colour;
                return double(hits) / (rect[2] * rect[3]);
            }
        }
        return -1;
    }

    TestReferences refs;
    TestRules rules;
};

TEST_F(DecoratedPassageTest, HighlightsBookmarksAndGreekColoursOnTheDrawnWords)
{
    ASSERT_TRUE(OpenBible(Bible(kKjv, {
                                          {1, 1, 1, "In the beginning God created the heaven and the earth."},
                                          {1, 1, 2, "And the earth was without form, and void."},
                                          {1, 1, 3, "logos$L{N-NSM}$< kai$L{CONJ}$< theos$L{XYZ}{N-NSM}$<"},
                                      })));
    LayOut(formatter.BuildChapterText(V(1, 1, 1)));
    const VerseMapEntry* first = formatter.FindVerseEntry(V(1, 1, 1));
    ASSERT_NE(first, nullptr);

    // "God" of verse 1 highlighted, the whole of verse 2 bookmarked.
    const u16 green = refs.AddCategory("Green", kNoColour, kGreen);
    const u16 god = static_cast<u16>(OffsetOf("God") - first->textPos);
    refs.AddRange(green, V(1, 1, 1), god, V(1, 1, 1), static_cast<u16>(god + 3));
    const u16 blue = refs.AddCategory("Blue", kNoColour, kBlue);
    refs.AddItem(blue, kLocationBiblePosition, V(1, 1, 2));
    rules.Add("N-", kRed);

    CHighlightDecorator highlight;
    highlight.SetFormatter(&formatter);
    CMorphologyDecorator morphology;
    morphology.SetFormatter(&formatter);
    ASSERT_TRUE(view->AddListener(&highlight));
    ASSERT_TRUE(view->AddListener(&morphology));
    view->Draw();
    const std::string path = TestPicturePath("decorated-passage.png");
    ASSERT_TRUE(host::display::WriteScreenPng(path.c_str()));
    host::gdi::Surface shot;
    ASSERT_TRUE(host::display::ReadPng(path.c_str(), &shot));

    EXPECT_GT(ShareOf(shot, OffsetOf("God"), kGreen), 0.5);
    EXPECT_EQ(ShareOf(shot, OffsetOf("beginning"), kGreen), 0.0);
    EXPECT_EQ(ShareOf(shot, OffsetOf("created"), kGreen), 0.0);
    EXPECT_EQ(ShareOf(shot, OffsetOf("earth"), kBlue), 0.0);   // verse 1
    EXPECT_GT(ShareOf(shot, OffsetOf("earth", 1), kBlue), 0.5);  // verse 2
    EXPECT_GT(ShareOf(shot, OffsetOf("without"), kBlue), 0.5);
    EXPECT_GT(ShareOf(shot, OffsetOf("logos"), kRed), 0.5);
    EXPECT_EQ(ShareOf(shot, OffsetOf("kai"), kRed), 0.0);
    EXPECT_GT(ShareOf(shot, OffsetOf("theos"), kRed), 0.5);
    // "General" is never drawn, though red as well.
    EXPECT_EQ(ShareOf(shot, OffsetOf("void"), kRed), 0.0);
}

}  // namespace
