// Each kind of place against what the form's formatters build: the Bible passages fill both
// panes, a ribbon and an introduction only the first, a commentary the first with tap mode off.
#include <cstring>

#include "ReadingPanesFixture.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/references/ReferenceFormatter.h"

void ReadingPanesFixture::CheckPassagesOfEveryKind(u16 chapterVerse)
{
    CReadingForm& form = Form();
    u8 chapter[kUnitSize];
    WriteChapterUnit(chapter, chapterVerse);
    // The chapter's first three verses as a list: a range unit and the end unit.
    u8 list[2 * kUnitSize];
    WriteVerseIndex(chapterVerse, list);
    list[2] = kRange;
    WriteEndUnit(list + kUnitSize, static_cast<u16>(chapterVerse + 2));
    u8 intro[kUnitSize];
    const u16 book = m_app->GetVersification()->BookOfVerse(chapterVerse);
    m_app->GetReferenceFormatter()->WriteIntroUnit(intro, book);

    struct Case {
        const char* what;
        u16 kind;
        const u8* data;
        u16 length;
        bool bothPanes;
    };
    const Case passages[] = {
        {"chapter", kLocationBiblePosition, chapter, sizeof chapter, true},
        {"verse list", kLocationBiblePosition, list, sizeof list, true},
        {"concordance place", 9, list, sizeof list, true},
        {"browsed place", kLocationBookmarkTapPosition, chapter, sizeof chapter, true},
        {"introduction", kLocationIntroduction, intro, sizeof intro, false},
    };
    for (const Case& c : passages) {
        LocationRecord* record = LocationRecord::Create(c.kind, chapterVerse, c.length, c.data, "");
        form.OnLocation(record);
        LocationRecord::Free(record);
        EXPECT_GE(RunUntilIdle(), 0);
        // Fresh formatters over the same Bibles: marks are counted per formatter.
        CVerseFormatter main, second;
        main.SetSource(m_app->GetMainBible());
        second.SetSource(m_app->GetSecondBible());
        const u8* reference = c.data;
        const std::string expected1 = ExpectedText(form.Pane1(), main, main.BuildPassageText(&reference));
        EXPECT_FALSE(expected1.empty()) << c.what;
        EXPECT_EQ(form.Pane1().Formatter(), &form.VerseFormatter1()) << c.what;
        EXPECT_EQ(LaidOutText(form.Pane1()), expected1) << c.what;
        if (c.bothPanes) {
            reference = c.data;
            const std::string expected2 = ExpectedText(form.Pane2(), second, second.BuildPassageText(&reference));
            EXPECT_FALSE(expected2.empty()) << c.what;
            EXPECT_NE(expected1, expected2) << c.what << ": the second pane shows the second Bible";
            EXPECT_EQ(LaidOutText(form.Pane2()), expected2) << c.what;
            EXPECT_GT(form.Separator().height, 0) << c.what;
        } else {
            EXPECT_FALSE(form.Pane2().HasText()) << c.what;
            EXPECT_EQ(form.Separator().height, 0) << c.what;
        }
    }

    // A ribbon shows its verse's chapter in the first pane only, even in split view.
    const u16 ribbonVerse = static_cast<u16>(chapterVerse + 4);
    LocationRecord* ribbon = LocationRecord::Create(kLocationRibbon, ribbonVerse, 0, nullptr, "");
    form.OnLocation(ribbon);
    LocationRecord::Free(ribbon);
    EXPECT_GE(RunUntilIdle(), 0);
    u8 ribbonChapter[kUnitSize];
    WriteChapterUnit(ribbonChapter, ribbonVerse);
    const u8* reference = ribbonChapter;
    CVerseFormatter main;
    main.SetSource(m_app->GetMainBible());
    EXPECT_EQ(LaidOutText(form.Pane1()), ExpectedText(form.Pane1(), main, main.BuildPassageText(&reference)));
    EXPECT_FALSE(form.Pane2().HasText());
    EXPECT_EQ(form.Pane2().Formatter(), nullptr);
    EXPECT_EQ(form.Separator().height, 0);

    // A commentary entry: the first pane's source is the commentary formatter, the second pane
    // stays empty and the tap mode goes off.
    m_app->SetTapMode(2);
    const u16 entry[2] = {kCommentaryVerse, 0};
    LocationRecord* commentary = LocationRecord::Create(kLocationCommentary, chapterVerse, sizeof entry, entry, "");
    form.OnLocation(commentary);
    LocationRecord::Free(commentary);
    EXPECT_GE(RunUntilIdle(), 0);
    EXPECT_EQ(form.Pane1().Formatter(), &form.CommentaryFormatter());
    void* expected = GetCommentaryText(form.CommentaryFormatter(), chapterVerse, kCommentaryVerse, 0);
    EXPECT_EQ(LaidOutText(form.Pane1()), ExpectedText(form.Pane1(), form.CommentaryFormatter(), expected));
    EXPECT_FALSE(form.Pane2().HasText());
    EXPECT_EQ(m_app->GetTapMode(), 0u);
    EXPECT_EQ(form.Separator().height, 0);
}
