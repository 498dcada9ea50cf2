// The installed-database list over the program's catalogue and a database list of a few
// installed modules: the rows built per group, the tap rules by sequences of taps, the
// selection record both ways, grey groups, and marks and the scroll place across a rebuild.
#include "GadgetTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PAL/ApplicationLib/FormFunctions.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/DatabaseList.h"
#include "host/sys/DeviceFolder.h"
#include "reader/app/ReaderApp.h"
#include "reader/navigation/ActivateBooksGroups.h"

namespace {

using namespace gadget_test;

constexpr u32 Code(const char (&code)[5]) { return FourCharCode(code); }

// What the fixture installs, and the reader-mode rows it gives:
//   0 Bible: 1 KJV, 2 its cross references, 3 WEB, 4 its cross references, 5 TYN, 6 (no companion)
//   7 Complementary Bible: 8 KJV, 9, 10 WEB, 11, 12 TYN, 13
//   14 Bible Notes: 15 KJV Interlinear, 16 (its companion is not installed)
//   17 Cross References: 18 TSK      19 Strong's Lexicons (grey: none installed)
//   20 Reference Resources: 21 Topical Bible (record 0), 22 record 2, 23 record 3
//   24 Commentary: 25 Concise Commentary, 26 OT, 27 NT, 28 a commentary of one part, 29 (its hidden part)
//   30 Images Resources: 31 Bible Maps
struct Installed {
    u32 creator;
    const char* type;
};
const Installed kInstalled[] = {
    {kReaderCreator, "KJVB"}, {kReaderCreator, "KJVX"}, {kReaderCreator, "WEBB"}, {kReaderCreator, "WEBX"},
    {kReaderCreator, "TYNB"}, {kReaderCreator, "KJVI"}, {kReaderCreator, "TSKX"}, {kDictionaryCreator, "NAVD"},
    {kDictionaryCreator, "EASD"}, {kDictionaryCreator, "SMID"}, {kCommentaryCreator, "MHC1"},
    {kCommentaryCreator, "MHC2"}, {kCommentaryCreator, "WPN1"}, {kImageCreator, "MAPS"},
};

class ActivateBooksListTest : public GadgetTest {
protected:
    void SetUp() override
    {
        GadgetTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "books-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        host::sys::SetDeviceRoot(root);
        ASSERT_TRUE(catalogue.Load());
        ASSERT_TRUE(databases.Open(kDatabaseListType, kDatabaseListCreator, kDatabaseListName));
        for (const Installed& module : kInstalled)
            Install(module.creator, module.type);
        form = std::make_unique<CTestForm>(1100);
        list = std::make_unique<CActivateBooksList>(form.get(), 1101, 1102);
        list->SetStyles(DatabaseListStyleTable());
        form->Create();
        form->DispatchOpen();
        PumpApp();
        groups = std::make_unique<CActivateBooksGroups>(list.get(), &catalogue, &databases);
    }
    void TearDown() override
    {
        form->DispatchClose();
        groups.reset();
        list.reset();
        form.reset();
        databases.Close();
        GadgetTest::TearDown();
        std::filesystem::remove_all(root);
    }
    void Install(u32 creator, const char* type)
    {
        DatabaseListEntry entry{};
        entry.identity.creator = creator;
        std::memcpy(&entry.identity.type, type, 4);
        entry.identity.type = __builtin_bswap32(entry.identity.type);
        ASSERT_TRUE(SetIdentityPath(&entry.identity, (std::string("\\My Documents\\Orvane\\") + type + ".pdb").c_str()));
        entry.version = 121;
        ASSERT_TRUE(databases.Write(kAppendEntry, &entry));
    }
    std::vector<u8> Styles(u16 first, u16 last) const
    {
        std::vector<u8> styles;
        for (u16 r = first; r <= last; ++r)
            styles.push_back(list->Items()[r].style);
        return styles;
    }
    SelectionRecord Selection() const
    {
        SelectionRecord record{};
        EXPECT_TRUE(groups->ListToSelection(&record));
        return record;
    }
    void Layout() { form->DispatchUpdate(frmRelayoutUpdateCode); }

    std::filesystem::path root;
    BookInfoTables catalogue;
    DatabaseList databases;
    std::unique_ptr<CTestForm> form;
    std::unique_ptr<CActivateBooksList> list;
    std::unique_ptr<CActivateBooksGroups> groups;
};

TEST_F(ActivateBooksListTest, RowsOfEveryGroupFollowTheInstalledDatabases)
{
    groups->BuildList(SelectionRecord{});
    ASSERT_EQ(list->ItemCount(), 32);
    // The default choice selects the first Bible; its companion sub-row stays unticked, and a
    // Bible without an installed companion keeps its pair with a hidden sub-row.
    EXPECT_EQ(Styles(0, 6), (std::vector<u8>{2, 6, 1, 5, 1, 5, 0}));
    EXPECT_STREQ(list->Items()[2].text, "KJV Cross References");
    EXPECT_FALSE(list->Items()[6].flags & kTreeItemShown);
    EXPECT_FALSE(list->Items()[16].flags & kTreeItemShown);
    EXPECT_STREQ(list->Items()[19].text, "Strong's Lexicons");
    EXPECT_EQ(list->Items()[19].style, 9);
    // A commentary of two installed parts shows plain rows without icons under its radio row; one
    // of a single part hides it.
    EXPECT_EQ(Styles(24, 29), (std::vector<u8>{1, 5, 17, 17, 5, 17}));
    EXPECT_TRUE(list->Items()[27].flags & kTreeItemShown);
    EXPECT_FALSE(list->Items()[29].flags & kTreeItemShown);
    EXPECT_EQ(list->Items()[23].ownerByte, 3);
    EXPECT_EQ(groups->RowKind(19), kKindStrongsLexicon);
    EXPECT_EQ(groups->RowKind(31), kKindImages);
    EXPECT_TRUE(groups->IsGroupHead(30));
    EXPECT_FALSE(groups->IsRowEnabled(19));
    EXPECT_FALSE(groups->IsRowEnabled(32));
    const SelectionRecord record = Selection();
    EXPECT_EQ(record.bible, Code("KJVB"));
    EXPECT_EQ(record.bibleCompanion, 0u);
}

struct TapCase {
    const char* what;
    std::vector<u16> taps;
    u16 firstRow, lastRow;
    std::vector<u8> styles;
    std::vector<u32> expected;  // the reader mode's slots from 0, the rest 0
};

TEST_F(ActivateBooksListTest, TapSequencesGiveTheRowStylesAndTheSelection)
{
    const u32 kjv = Code("KJVB"), web = Code("WEBB");
    const TapCase cases[] = {
        {"the sub-row of an unselected Bible selects it with its companion", {4}, 0, 6, {2, 5, 1, 6, 2, 5, 0},
         {web, Code("WEBX")}},
        {"the sub-row of the selected Bible flips alone", {2, 2, 2}, 0, 2, {2, 6, 2}, {kjv, Code("KJVX")}},
        {"off and on again restores the Bible with its companion tick", {4, 0, 0}, 0, 4, {2, 5, 1, 6, 2},
         {web, Code("WEBX")}},
        {"the head off clears the group", {0}, 0, 4, {1, 5, 1, 5, 1}, {}},
        {"a tapped Bible row keeps its sub-row unticked", {2, 3}, 0, 4, {2, 5, 1, 6, 1}, {web}},
        {"a complementary Bible", {10, 11}, 7, 11, {2, 5, 1, 6, 2}, {kjv, 0, web, Code("WEBX")}},
        {"Bible notes switch the complementary Bible off", {8, 15}, 7, 15, {1, 5, 1, 5, 1, 5, 0, 2, 6},
         {kjv, 0, Code("KJVI")}},
        {"a complementary Bible switches the notes off", {15, 8}, 7, 15, {2, 6, 1, 5, 1, 5, 0, 1, 5}, {kjv, 0, kjv}},
        {"single choice: a second row replaces the first", {18}, 17, 18, {2, 6},
         {kjv, 0, 0, 0, Code("TSKX")}},
        {"single choice: a tap on the selected row changes nothing", {18, 18}, 17, 18, {2, 6},
         {kjv, 0, 0, 0, Code("TSKX")}},
        {"dictionaries 0 and 3 make the mask 9", {21, 23}, 20, 23, {2, 2, 1, 2}, {kjv, 0, 0, 0, 0, 0, 9}},
        {"the dictionary head off clears the ticks", {21, 23, 20}, 20, 23, {1, 1, 1, 1}, {kjv}},
        {"the dictionary head on again restores them", {21, 23, 20, 20}, 20, 23, {2, 2, 1, 2},
         {kjv, 0, 0, 0, 0, 0, 9}},
        {"an untick of the last dictionary turns the head off", {22, 22}, 20, 23, {1, 1, 1, 1}, {kjv}},
        {"a head with nothing remembered ticks the first row", {20}, 20, 23, {2, 2, 1, 1}, {kjv, 0, 0, 0, 0, 0, 1}},
        {"a commentary part selects its commentary, its parts turn bold", {27}, 24, 29, {2, 6, 16, 16, 5, 17},
         {kjv, 0, 0, 0, 0, 0, 0, 0, Code("MHC?")}},
        {"another commentary makes the parts plain again", {27, 28}, 24, 29, {2, 5, 17, 17, 6, 16},
         {kjv, 0, 0, 0, 0, 0, 0, 0, Code("WPN?")}},
        {"images are a mask too", {31}, 30, 31, {2, 2}, {kjv, 0, 0, 0, 0, 0, 0, 1}},
        {"a grey group takes no taps", {19}, 19, 19, {9}, {kjv}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        list->SetItems(nullptr);  // a first build, with no marks to keep
        groups->BuildList(SelectionRecord{});
        for (u16 row : c.taps)
            groups->TapRow(row);
        EXPECT_EQ(Styles(c.firstRow, c.lastRow), c.styles);
        const SelectionRecord record = Selection();
        for (u16 slot = 0; slot < kSelectionSlotCount; ++slot)
            EXPECT_EQ(GetSelectionSlot(record, slot), slot < c.expected.size() ? c.expected[slot] : 0) << slot;
    }
}

TEST_F(ActivateBooksListTest, SelectionBecomesMarksAndOtherModesKeepTheirSlots)
{
    SelectionRecord selection{};
    selection.bible = Code("WEBB");
    selection.bibleCompanion = Code("WEBX");
    selection.secondBible = Code("KJVI");  // not a complementary Bible: the notes group's
    selection.dictionary = 9 | (1u << 31);  // bit 31 names no installed record
    selection.commentary = Code("MHC?");
    selection.concordance = Code("KJVC");
    groups->BuildList(selection);
    EXPECT_EQ(Styles(0, 4), (std::vector<u8>{2, 5, 1, 6, 2}));
    EXPECT_EQ(list->Items()[7].style, 1);
    EXPECT_EQ(Styles(14, 15), (std::vector<u8>{2, 6}));
    EXPECT_EQ(Styles(20, 23), (std::vector<u8>{2, 2, 1, 2}));
    EXPECT_EQ(Styles(24, 27), (std::vector<u8>{2, 6, 16, 16}));
    SelectionRecord record = selection;
    ASSERT_TRUE(groups->ListToSelection(&record));
    EXPECT_EQ(record.bible, Code("WEBB"));
    EXPECT_EQ(record.bibleCompanion, Code("WEBX"));
    EXPECT_EQ(record.secondBible, Code("KJVI"));
    EXPECT_EQ(record.dictionary, 9u);
    EXPECT_EQ(record.commentary, Code("MHC?"));
    EXPECT_EQ(record.concordance, Code("KJVC"));

    // A slot naming a database that is gone leaves no row on, and the head follows the choice.
    selection = SelectionRecord{};
    selection.crossReferences = Code("KJRX");
    list->SetItems(nullptr);
    groups->BuildList(selection);
    EXPECT_EQ(Styles(17, 18), (std::vector<u8>{2, 5}));
    groups->TapRow(18);
    EXPECT_EQ(Styles(17, 18), (std::vector<u8>{2, 6}));
    groups->TapRow(17);
    EXPECT_EQ(Styles(17, 18), (std::vector<u8>{1, 5}));
}

TEST_F(ActivateBooksListTest, OtherModesListTheirOwnGroups)
{
    Install(kConcordanceCreator, "WEBC");
    Install(kExplorerCreator, "TIME");
    groups->SetMode(kProductConcordance);
    groups->BuildList(SelectionRecord{});
    ASSERT_EQ(list->ItemCount(), 3);
    EXPECT_STREQ(list->Items()[2].text, "Strongs Concordances");
    EXPECT_EQ(Styles(0, 2), (std::vector<u8>{2, 6, 9}));  // the default choice
    EXPECT_EQ(Selection().concordance, Code("WEBC"));

    groups->SetMode(kProductExplorer);
    list->SetItems(nullptr);
    groups->BuildList(SelectionRecord{});
    ASSERT_EQ(list->ItemCount(), 2);
    EXPECT_EQ(Styles(0, 1), (std::vector<u8>{1, 5}));  // no default choice here
    groups->TapRow(1);
    EXPECT_EQ(Selection().explorer, Code("TIME"));
    EXPECT_EQ(groups->RowType(1), Code("TIME"));
}

TEST_F(ActivateBooksListTest, ARebuildKeepsTheMarksAndTheFirstGroupShown)
{
    groups->BuildList(SelectionRecord{});
    Layout();
    groups->TapRow(4);
    groups->TapRow(23);
    groups->ScrollToKind(kKindReferenceResources);
    const u16 first = list->FirstShown();
    EXPECT_EQ(list->VisibleIndex(first), 20);

    // A scan found a lexicon and a dictionary listed before the ticked ones.
    Install(kLexiconCreator, "SGRK");
    Install(kDictionaryCreator, "BDCD");
    groups->BuildList(SelectionRecord{});
    ASSERT_EQ(list->ItemCount(), 34);
    EXPECT_EQ(Styles(0, 4), (std::vector<u8>{2, 5, 1, 6, 2}));
    EXPECT_EQ(Styles(21, 25), (std::vector<u8>{2, 1, 1, 1, 2}));  // BDCD (record 1) came in unticked
    EXPECT_EQ(list->FirstShown(), first);
    EXPECT_EQ(Selection().dictionary, 8u);
}

TEST_F(ActivateBooksListTest, TheImagesHeadCanScrollToTheTop)
{
    groups->BuildList(SelectionRecord{});
    Layout();
    ASSERT_GT(list->VisibleCount(), list->GetPageRows());
    const u16 imagesPosition = static_cast<u16>(list->GetVisiblePosition(30));
    EXPECT_EQ(list->ExtensionRow(), imagesPosition);
    EXPECT_GT(imagesPosition, list->VisibleCount() - list->GetPageRows());
    groups->ScrollToKind(kKindImages);
    EXPECT_EQ(list->FirstShown(), imagesPosition);

    // A scroll tells the form where the list was and is.
    (void)TakeEvents(listScrolledEvent);
    list->ScrollBy(-2, 1102);
    const std::vector<PalEvent> events = TakeEvents(listScrolledEvent);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(DataWord(events[0], 0), 1);
    EXPECT_EQ(DataWord(events[0], 1), 1101);
    EXPECT_EQ(DataWord(events[0], 2), imagesPosition);
    EXPECT_EQ(DataWord(events[0], 3), imagesPosition - 2);
}

TEST_F(ActivateBooksListTest, TheStyleTableHasItsIconsAndBoldness)
{
    TreeListStyle* styles = DatabaseListStyleTable();
    ASSERT_EQ(MemBlockSize(styles), kDatabaseListStyleCount * sizeof(TreeListStyle));
    const u16 icons[] = {1012, 1012, 1014, 1014, 1020, 1020, 1022, 1022, 1016,
                         1016, 1018, 1018, 1024, 1024, 1026, 1026, 0,    0};
    for (u8 i = 0; i < kDatabaseListStyleCount; ++i) {
        EXPECT_EQ(styles[i].firstIcon, icons[i]) << int(i);
        EXPECT_EQ(styles[i].flags, i % 2 == 0 ? 1 : 0) << int(i);
    }
    MemBlockFree(styles);
}

}  // namespace

TEST_F(ActivateBooksListTest, ANameTooLongForItsRowEndsInCutMarks)
{
    groups->BuildList(SelectionRecord{});
    // A list as narrow as a name: the long names are drawn cut, with "..." at the row's end,
    // the short head in full.
    const PalRect narrow{0, 20, 110, 200};
    FrmSetObjectBounds(form->m_hWnd, 1101, &narrow);
    list->Update();
    EXPECT_TRUE(list->IsTextCut(1)) << list->Items()[1].text;
    EXPECT_FALSE(list->IsTextCut(0)) << list->Items()[0].text;
}
