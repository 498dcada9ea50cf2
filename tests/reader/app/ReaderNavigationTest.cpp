// Showing places on the started program with its Bible open: the fallbacks when a place
// cannot be shown (the history walked back or forth with dead ribbon references erased, the
// current item erased, the first chapter of the Bible), and the book found by its short name.
#include "ReaderAppFixture.h"
#include "RecordingListener.h"

#include <cstring>
#include <utility>

#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/RibbonList.h"
#include "reader/main/RunReport.h"

namespace {

using Item = std::pair<u16, u16>;  // kind, value

constexpr u16 kDeadRibbon = 77;  // no ribbon has this id

LocationRecord* Make(Item item)
{
    const auto [kind, value] = item;
    if (kind == kLocationRibbon) {
        const u32 id = kDeadRibbon;
        return LocationRecord::Create(kind, value, sizeof id, &id, "");
    }
    if (kind == kLocationCommentary) {
        const u16 verseLevel = 3;
        return LocationRecord::Create(kind, value, sizeof verseLevel, &verseLevel, "");
    }
    u8 unit[kUnitSize];
    WriteChapterUnit(unit, value);
    return LocationRecord::Create(kind, value, sizeof unit, unit, "");
}

class ReaderNavigationTest : public ReaderAppFixture {
protected:
    // Starts on the installed Bible and replaces the history by these items, the one at
    // `current` current.
    CReaderMainApp& StartWithHistory(const std::vector<Item>& items, size_t current)
    {
        CReaderMainApp& app = StartWithBlock(nullptr);
        CHistoryList* history = app.GetReferencesDatabase()->GetHistory();
        while (LocationRecord* item = history->NextItem(nullptr))
            history->Erase(item);
        for (Item item : items) {
            LocationRecord* record = Make(item);
            history->Push(record);
            LocationRecord::Free(record);
        }
        for (size_t i = items.size() - 1; i > current; --i)
            history->Back();
        return app;
    }

    static std::vector<Item> HistoryItems(CReaderMainApp& app)
    {
        std::vector<Item> items;
        CHistoryList* history = app.GetReferencesDatabase()->GetHistory();
        for (LocationRecord* item = history->NextItem(nullptr); item; item = history->NextItem(item))
            items.emplace_back(item->Kind(), item->Value());
        return items;
    }
};

}  // namespace

TEST_F(ReaderNavigationTest, APlaceThatCannotBeShownFallsBackAsAsked)
{
    const Item V31{kLocationBiblePosition, 31};
    const Item V62{kLocationBiblePosition, 62};
    const Item ribbon{kLocationRibbon, 40};       // its ribbon is gone
    const Item note{kLocationCommentary, 50};     // no commentary is open
    InstallBible();
    StorePreferencesNamingBible();
    u16 firstChapter = 0;
    {
        CReaderMainApp& app = StartWithBlock(nullptr);
        LocationRecord* start = app.MakeDefaultLocation();
        ASSERT_NE(start, nullptr);
        firstChapter = start->Value();
        LocationRecord::Free(start);
        Stop();
    }
    const Item D{kLocationBiblePosition, firstChapter};

    struct Case {
        const char* name;
        i32 fallback;
        std::vector<Item> history;
        size_t current;  // also the place asked for
        Item shown;
        std::vector<Item> historyAfter;
        Item currentAfter;
    };
    const Case cases[] = {
        {"0: the first chapter, pushed", 0, {V31, note, V62}, 1, D, {V31, note, D}, D},
        {"1: back over the dead ribbon, erased on the way", 1, {V31, ribbon, note, V62}, 2, V31, {V31, note, V62}, V31},
        {"1: nothing before: the first chapter", 1, {note, V62}, 0, D, {note, D}, D},
        {"2: on past the dead ribbon", 2, {V31, ribbon, note, V62}, 1, V62, {V31, note, V62}, V62},
        {"2: a dead ribbon at the end: the first chapter", 2, {V31, ribbon}, 1, D, {V31, D}, D},
        {"3: the current item erased, then the first chapter", 3, {V31, note, V62}, 1, D, {V31, V62, D}, D},
        {"4: the first chapter", 4, {V31, note, V62}, 1, D, {V31, note, D}, D},
        {"a place that can be shown is shown where it is", 3, {V31, V62}, 0, V31, {V31, V62}, V31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReaderMainApp& app = StartWithHistory(c.history, c.current);
        RecordingListener listener;
        app.AddListener(&listener);
        LocationRecord* asked = Make(c.history[c.current]);
        app.GoToLocation(asked, false, c.fallback);
        LocationRecord::Free(asked);
        EXPECT_EQ(listener.shown, std::vector<Item>{c.shown});
        EXPECT_EQ(HistoryItems(app), c.historyAfter);
        const LocationRecord* current = app.GetReferencesDatabase()->GetHistory()->GetCurrent();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(Item(current->Kind(), current->Value()), c.currentAfter);
        EXPECT_EQ(app.GetCurrentVerse(), c.currentAfter.second);
        app.RemoveListener(&listener);
        Stop();
    }
}

// A ribbon read on from verse 40 to verse 62 while its reference in the history kept 40, as a
// run that ended while reading leaves them: the reference shows the ribbon's verse, and the
// history keeps that verse for the next start.
TEST_F(ReaderNavigationTest, AReferenceToARibbonShowsWhereTheRibbonIsNow)
{
    InstallBible();
    StorePreferencesNamingBible();
    CReaderMainApp& app = StartWithBlock(nullptr);
    const u32 id = 5;
    LocationRecord* ribbon = LocationRecord::Create(kLocationRibbon, 62, sizeof id, &id, "");
    LocationRecord* reference = LocationRecord::Create(kLocationRibbon, 40, sizeof id, &id, "");
    ASSERT_TRUE(ribbon && reference);
    ASSERT_TRUE(app.GetReferencesDatabase()->GetRibbons()->Add(ribbon));
    CHistoryList* history = app.GetReferencesDatabase()->GetHistory();
    history->Push(reference);
    LocationRecord::Free(ribbon);
    LocationRecord::Free(reference);
    RecordingListener listener;
    app.AddListener(&listener);
    app.GoToLocation(history->GetCurrent(), false, 0);
    EXPECT_EQ(listener.shown, std::vector<Item>{Item(kLocationRibbon, 62)});
    EXPECT_EQ(app.GetCurrentVerse(), 62);
    EXPECT_EQ(history->GetCurrent()->Value(), 62);
    app.RemoveListener(&listener);
}

// The run's report says what the labels show: a new place once, and a verse made current
// within the place shown (a verse number tapped) as well.
TEST_F(ReaderNavigationTest, TheRunReportShowsEachVerseMadeCurrentOnce)
{
    InstallBible();
    StorePreferencesNamingBible();
    CReaderMainApp& app = StartWithBlock(nullptr);
    CRunReport report(app);
    CRunReport::Enable();
    app.AddListener(&report);
    testing::internal::CaptureStdout();
    app.GoToChapterOf(31);
    app.SetCurrentVerse(33);
    app.SetCurrentVerse(33);
    const std::string said = testing::internal::GetCapturedStdout();
    app.RemoveListener(&report);
    // Each "shown: TYPE BOOK CHAPTER VERSE" without its first 12 characters.
    std::string places;
    for (std::size_t at = said.find("shown: "); at != std::string::npos; at = said.find("shown: ", at + 1))
        places += said.substr(at + 12, said.find('\n', at) + 1 - (at + 12));
    std::string expected;
    for (u16 index : {31, 33}) {
        u16 book = 0, chapter = 0, verse = 0;
        app.GetVersification()->SplitVerseIndex(index, &book, &chapter, &verse);
        expected += std::to_string(book + 1) + " " + std::to_string(chapter + 1) + " " + std::to_string(verse + 1) + "\n";
    }
    EXPECT_EQ(places, expected) << said;
}

TEST_F(ReaderNavigationTest, WithoutABibleNothingIsShown)
{
    CReaderMainApp& app = StartWithBlock(nullptr);
    // The start asks once for a Bible, and leaving the form unanswered asks no more.
    EXPECT_EQ(m_formsRun, std::vector<u16>{1100});
    RecordingListener listener;
    app.AddListener(&listener);
    EXPECT_EQ(app.MakeDefaultLocation(), nullptr);
    for (i32 fallback = 0; fallback <= 4; ++fallback)
        app.GoToLocation(nullptr, true, fallback);
    EXPECT_TRUE(listener.shown.empty());
    EXPECT_EQ(app.FindBookByPrefix("Fst"), kNoBook);
    app.RemoveListener(&listener);
}

TEST_F(ReaderNavigationTest, ABookIsFoundByTheStartOfItsShortNameAfterItsDigits)
{
    BibleModuleInput input = SmallBible();
    input.shortNames[1] = "Gen";
    input.shortNames[40] = "1Co";
    InstallBible(input);
    StorePreferencesNamingBible();
    CReaderMainApp& app = StartWithBlock(nullptr);
    struct Case {
        const char* text;
        u16 book;
    };
    const Case cases[] = {
        {"gen", 1}, {"Gen", 1}, {"GE", 1}, {"co", 40}, {"C", 40}, {"1co", kNoBook}, {"Gens", kNoBook}, {"x", kNoBook},
        {"", 1}, {nullptr, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app.FindBookByPrefix(c.text), c.book) << (c.text ? c.text : "null");
    EXPECT_EQ(app.FindNextBookByPrefix(1, ""), 40);
    EXPECT_EQ(app.FindNextBookByPrefix(1, "g"), kNoBook);
    EXPECT_EQ(app.FindNextBookByPrefix(40, nullptr), kNoBook);
}
