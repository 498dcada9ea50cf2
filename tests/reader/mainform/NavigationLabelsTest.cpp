// The navigation label bar for each kind of place, the book suggestions' rows and widths, and
// a suggestion picked, over the real program with a Bible of every book.
#include "NavigationLabelsFixture.h"

#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/NotesDatabase.h"
#include "content/userdata/RibbonList.h"
#include "content/references/BookTableView.h"
#include "reader/mainform/ReadingFormCommandIds.h"
#include "tools/mkmodule/ArticleModuleWriter.h"
#include "tools/mkmodule/TextCompressor.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/FileTouches.h"

namespace {

constexpr u32 kCommentaryGroup = 0x4D48433F;   // 'MHC?', the catalogue's group of two parts
constexpr u32 kOldTestamentPart = 0x4D484331;  // 'MHC1'

// A launch verse as the launch commands store it: a one-verse list, padded to even, then the
// tag and the sender.
std::vector<u8> LaunchData(u16 verse, u32 tag, u32 sender)
{
    std::vector<u8> data(4 + 8, 0);
    WriteEndUnit(data.data(), verse);
    std::memcpy(data.data() + 4, &tag, 4);
    std::memcpy(data.data() + 8, &sender, 4);
    return data;
}

}  // namespace

TEST_F(NavigationLabelsFixture, EachKindOfPlaceShowsItsButtons)
{
    StartReader();
    const u16 john3 = Verse(42, 2, 15);
    u8 chapter[kUnitSize];
    WriteChapterUnit(chapter, john3);
    u8 intro[kUnitSize];
    m_app->GetReferenceFormatter()->WriteIntroUnit(intro, 42);
    const u16 commentaryPage[2] = {kCommentaryVerse, 0};
    const std::vector<u8> ours = LaunchData(john3, m_app->LaunchTag(), m_app->LaunchSender());
    const std::vector<u8> other = LaunchData(john3, m_app->LaunchTag() + 1, m_app->LaunchSender());
    const std::vector<u8> otherSender = LaunchData(john3, m_app->LaunchTag(), m_app->LaunchSender() + 1);
    // A stored item whose reference list runs past its data: no tag can be read behind it.
    const std::vector<u8> cut(ours.begin(), ours.begin() + 2);

    struct Case {
        const char* what;
        u16 kind;
        const void* data;
        u16 length;
        const char* shown;  // the visible buttons after the menu, as Describe writes them
    } cases[] = {
        {"verse", kLocationBiblePosition, chapter, sizeof chapter, "John 3 : 16 #1226 #1288"},
        {"from the concordance", 9, chapter, sizeof chapter, "John 3 : 16 #1226 #1232 #1288"},
        {"ribbon", kLocationRibbon, nullptr, 0, "John 3 : 16 #1226 #1234"},
        {"launch verse of this launch", 11, ours.data(), u16(ours.size()), "John 3 : 16 #1226 #1236 #1288"},
        {"launch verse of another", 11, other.data(), u16(other.size()), "John 3 : 16 #1226 #1288"},
        {"launch verse of another sender", 11, otherSender.data(), u16(otherSender.size()), "John 3 : 16 #1226 #1288"},
        {"launch verse cut short", 11, cut.data(), u16(cut.size()), "John 3 : 16 #1226 #1288"},
        {"introduction", kLocationIntroduction, intro, sizeof intro, "John introduction~ #1220"},
        // No commentary is open: every level is unavailable, the verse level is the one shown and
        // with a single page both page buttons go.
        {"commentary page", kLocationCommentary, commentaryPage, sizeof commentaryPage,
         "#1202~ ~ #1206~ : #1222~ #1220 #1226"},
        {"browsed bookmark", kLocationBookmarkTapPosition, chapter, sizeof chapter, ""},
    };
    for (const Case& c : cases) {
        PushCurrent(LocationRecord::Create(c.kind, john3, c.length, c.data, ""));
        EXPECT_EQ(Describe(), c.shown) << c.what;
    }
    // A stored verse past the last one names no book: empty labels, nothing read out of place.
    PushCurrent(LocationRecord::Create(kLocationBiblePosition, kNoVerse, sizeof chapter, chapter, ""));
    EXPECT_EQ(Describe(), ": #1226 #1288");
}

TEST_F(NavigationLabelsFixture, TheBarCentresItsLabels)
{
    StartReader();
    // The flags before this call are the bar's own: centred text.
    EXPECT_EQ(Form().NavigationBar().SetDrawTextFlags(1, 0) & 1, 1u);
}

TEST_F(NavigationLabelsFixture, ReadingModeShowsTheBibleAndTheRibbonsPlace)
{
    StartReader();
    ShowChapter(Verse(0, 0, 0));
    LocationRecord* ribbon = LocationRecord::Create(kLocationRibbon, Verse(18, 22, 0), 0, nullptr, "");
    Form().NavigationBar().HideAllButFirst();
    Form().NavigationBar().ShowReadingRibbon(ribbon);
    LocationRecord::Free(ribbon);
    EXPECT_EQ(Describe(), "Read: KJV Ps 23 : 1");
    // The "Read: " label and the "Bible" menu are two buttons: showing one keeps the other.
    PalRect menu;
    Bar().GetFirstButtonRect(&menu);
    PalRect read;
    Bar().GetButtonRect(&read, kNavReadLabel);
    EXPECT_GT(menu.width, 0);
    EXPECT_GT(read.width, 0);
    EXPECT_LE(menu.x + menu.width, read.x);
}

TEST_F(NavigationLabelsFixture, ANoteChangesTheNotePicture)
{
    StartReader();
    const u16 verse = Verse(0, 0, 0);
    ShowChapter(verse);
    EXPECT_EQ(Bar().GetButtonBitmap(kNavNote), kPictureNoNote);
    ASSERT_TRUE(AddNote(verse));
    m_app->NotifyNotesChanged();
    EXPECT_EQ(Bar().GetButtonBitmap(kNavNote), kPictureNote);
}

// The reading form keeps the notes database open for its life: a chapter turn looks at the
// notes file at most once, and a file another writer put in its place is read at the next turn.
TEST_F(NavigationLabelsFixture, AChapterTurnLooksAtTheNotesFileAtMostOnce)
{
    StartReader();
    m_app->Prefs().display.markUserNotes = 1;
    const u16 first = Verse(0, 0, 0), second = Verse(0, 1, 0);
    ASSERT_TRUE(AddNote(first));
    const std::filesystem::path file = host::sys::DeviceRoot() / "My Documents" / "Orvane" / "BibleNotesDB.pdb";
    const std::filesystem::path withOneNote = file.string() + ".one";
    std::filesystem::copy_file(file, withOneNote);
    ASSERT_TRUE(AddNote(second));
    ShowChapter(first);

    constexpr std::size_t kTurns = 6;
    host::sys::testing::CountTouchesOf(u"BibleNotesDB.pdb");
    for (std::size_t turn = 0; turn < kTurns; ++turn) {
        ShowChapter(turn % 2 ? first : second);
        EXPECT_EQ(Bar().GetButtonBitmap(kNavNote), kPictureNote) << turn;
        EXPECT_EQ(Form().VerseFormatter1().NoteMarks().Count(), 1u) << turn;
    }
    EXPECT_LE(host::sys::testing::FileTouchCount(), kTurns);
    EXPECT_GE(host::sys::testing::FileTouchCount(), 1u) << "the file was never looked at";
    host::sys::testing::CountTouchesOf(u"");
    EXPECT_TRUE(CNotesDatabase::Instance().IsOpen());

    // Another writer puts the file of one note in its place, as a write-back does.
    std::filesystem::rename(withOneNote, file);
    ShowChapter(second);
    EXPECT_EQ(Bar().GetButtonBitmap(kNavNote), kPictureNoNote);
    EXPECT_EQ(Form().VerseFormatter1().NoteMarks().Count(), 0u);
    ShowChapter(first);
    EXPECT_EQ(Bar().GetButtonBitmap(kNavNote), kPictureNote);
}

TEST(BookSuggestionLayout, RowsAndWidthsOnA240PixelScreen)
{
    struct Case {
        u16 matches;
        std::vector<u16> perRow;
    } cases[] = {
            {1, {1}}, {7, {7}}, {8, {4, 4}}, {9, {5, 4}}, {12, {6, 6}}, {15, {5, 5, 5}}, {16, {6, 5, 5}},
    };
    for (const Case& c : cases) {
        std::vector<SuggestionCell> cells(c.matches);
        LayOutSuggestions(c.matches, 240, cells.data());
        std::vector<u16> perRow(SuggestionRowCount(c.matches), 0);
        for (const SuggestionCell& cell : cells) {
            ASSERT_LT(cell.row, perRow.size()) << c.matches;
            ++perRow[cell.row];
            EXPECT_EQ(cell.width, 32) << c.matches << ": (240 - 16) / 7 leaves nothing to spread";
        }
        EXPECT_EQ(perRow, c.perRow) << c.matches;
    }
    // A width with spare pixels gives them to the low places of a row: 244 - 16 = 7 x 32 + 4.
    std::vector<SuggestionCell> cells(7);
    LayOutSuggestions(7, 244, cells.data());
    std::vector<int> widths;
    for (const SuggestionCell& cell : cells)
        widths.push_back(cell.width);
    EXPECT_EQ(widths, (std::vector<int>{33, 33, 33, 33, 32, 32, 32}));
}

TEST_F(NavigationLabelsFixture, TypedLettersOfferTheMatchingBooksInGroupColours)
{
    StartReader();
    ShowChapter(Verse(0, 0, 0));
    PressKey('J');
    CBookSuggestionBar& bar = Form().SuggestionBar();
    ASSERT_TRUE(bar.IsVisible());
    // Every book whose name begins with J once its digits are skipped, the numbered ones too.
    EXPECT_EQ(SuggestionRows(), (std::vector<std::string>{"Josh Judg Job Jer Joel Jon", "John Jas 1Jn 2Jn 3Jn Jude"}));
    const BookTable table = m_app->GetMainBible()->BookTable();
    std::set<u32> colours;
    for (u16 book : {5, 6, 17, 23, 28, 31, 42, 58, 61, 62, 63, 64}) {
        const ButtonRecord* button = bar.FindButton(book);
        ASSERT_NE(button, nullptr) << book;
        EXPECT_EQ(button->fixedWidth, 32) << book;
        u32 text = 1, back = 0;
        m_app->GetCatalogue()->GetGroupColours(table.Group(book), &text, &back);
        EXPECT_EQ(button->textColor, text) << book;
        EXPECT_EQ(button->backColor, back) << book;
        colours.insert(back);
    }
    EXPECT_GT(colours.size(), 1u) << "the books' groups tell them apart";
    const PalRect& rect = bar.BarRect();
    EXPECT_EQ(rect.x, 2);
    EXPECT_EQ(rect.width, 240 - 16);
    EXPECT_EQ(rect.y + rect.height, BottomOfRoom());

    // With the command toolbar shown the suggestions leave its height and two pixels more.
    const i16 bottomWithoutToolbar = BottomOfRoom();
    m_app->Prefs().commandToolbar = kToolbarShow;
    Relayout();
    ASSERT_TRUE(Form().CommandBar().IsVisible());
    EXPECT_EQ(bar.BarRect().y + bar.BarRect().height, bottomWithoutToolbar - kReadingToolbarHeight - 2);

    PressKey('O');
    EXPECT_EQ(SuggestionRows(), (std::vector<std::string>{"Josh Job Joel Jon John"}));
    PressKey('H');
    EXPECT_FALSE(bar.IsVisible()) << "John alone matches: the entry ended";
}

TEST_F(NavigationLabelsFixture, APickedBookKeepsTheChapterWhereItCan)
{
    StartReader();
    struct Case {
        u16 fromBook, fromChapter, picked;
        u16 chapter;  // 0-based, shown at its first verse
    } cases[] = {
        {0, 39, 7, 3},    // Genesis 40 to Ruth, which has 4 chapters: Ruth 4
        {0, 2, 42, 2},    // Genesis 3 to John 3
        {42, 20, 64, 0},  // John 21 to Jude, one chapter
    };
    for (const Case& c : cases) {
        ShowChapter(Verse(c.fromBook, c.fromChapter, 5));
        Form().VerseEntry().Start(false);
        Form().OnBookSuggestionPicked(c.picked);
        EXPECT_GE(RunUntilIdle(), 0);
        EXPECT_EQ(m_app->GetCurrentVerse(), Verse(c.picked, c.chapter, 0)) << c.picked;
        EXPECT_FALSE(Form().VerseEntry().IsActive());
        EXPECT_FALSE(Form().SuggestionBar().IsVisible());
    }
}

TEST_F(NavigationLabelsFixture, APlaceShownFromElsewhereEndsTheEntry)
{
    StartReader();
    ShowChapter(Verse(0, 0, 0));
    PressKey('J');
    ASSERT_TRUE(Form().VerseEntry().IsActive());
    // A link followed, a command run: the place changes while the entry is not moving it.
    ShowChapter(Verse(1, 2, 0));
    EXPECT_FALSE(Form().VerseEntry().IsActive());
    EXPECT_EQ(Describe(), "Exod 3 : 1 #1226 #1288");
    EXPECT_FALSE(Form().SuggestionBar().IsVisible());
}

TEST_F(NavigationLabelsFixture, CommentaryPagesShowTheLevelsAndThePagingTheyHave)
{
    // Genesis has a book article and two on its first verse; the first chapter has none.
    const u16 first = 0;
    ArticleModuleIdentity identity;
    identity.name = "Notes";
    identity.type = kOldTestamentPart;
    identity.version = 130;
    auto text = [](const char* words) { return ByteString(words, words + std::strlen(words)); };
    PdbContents contents;
    std::string error;
    ASSERT_TRUE(BuildCommentaryModule(identity,
                                      {{kCommentaryBook, 0, text("on Genesis")},
                                       {kCommentaryVerse, first, text("first on 1:1")},
                                       {kCommentaryVerse, first, text("second on 1:1")}},
                                      CompressorOptions{}, &contents, &error))
        << error;
    WriteDatabase("notes.pdb", contents);
    ListEntry(contents.creator, contents.type, "\\My Documents\\Orvane\\notes.pdb", contents.version);
    InstallTestBibles(false);
    SelectionRecord selection{};
    selection.bible = kMainType;
    selection.commentary = kCommentaryGroup;
    StoreInstallerPreferences(selection);
    ReadingPanesFixture::StartReader();
    ASSERT_TRUE(m_app->GetCommentaryManager()->HasVerseEntry(first));

    struct Case {
        const char* what;
        u16 level, page;
        const char* shown;
    } cases[] = {
        {"the verse's first page", kCommentaryVerse, 0, "#1200 ~ #1206~ : #1222~ #1214~ #1216 #1220 #1226"},
        {"the verse's last page", kCommentaryVerse, 1, "#1200 ~ #1206~ : #1222~ #1212 #1218~ #1220 #1226"},
        {"the book's one page", kCommentaryBook, 0, "#1222~ ~ #1206~ : #1208 #1220 #1226"},
    };
    for (const Case& c : cases) {
        const u16 data[2] = {c.level, c.page};
        LocationRecord* page = LocationRecord::Create(kLocationCommentary, first, sizeof data, data, "");
        Form().OnLocation(page);  // opens the part's text, as showing the page does
        PushCurrent(page);
        EXPECT_EQ(Describe(), c.shown) << c.what;
    }
}

TEST_F(NavigationLabelsFixture, ARefreshDuringReadingShowsTheRibbonOnlyWhileReadingRuns)
{
    StartReader();
    ShowChapter(Verse(42, 2, 0));
    // The state alone is set: the form does not hear it, so reading mode itself stays out.
    auto setReadingState = [&](u32 state) {
        m_app->RemoveListener(&Form());
        m_app->SetReadingState(state);
        m_app->AddListener(&Form());
    };
    setReadingState(kReadingRunning);
    Bar().HideAllButFirst();
    Bar().RefreshLabels();
    EXPECT_EQ(Describe(), "") << "no current ribbon: the labels stay as they were";

    LocationRecord* ribbon = LocationRecord::Create(kLocationRibbon, Verse(18, 22, 3), 0, nullptr, "");
    ASSERT_TRUE(m_app->GetReferencesDatabase()->GetRibbons()->Add(ribbon));
    LocationRecord::Free(ribbon);
    Bar().RefreshLabels();
    EXPECT_EQ(Describe(), "Read: KJV Ps 23 : 4");

    setReadingState(kReadingPaused);
    Bar().RefreshLabels();
    EXPECT_EQ(Describe(), "John 3 : 1 #1226 #1288") << "paused: the history's place";
    setReadingState(kReadingStopped);
}
