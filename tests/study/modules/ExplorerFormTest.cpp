// The explorer form over a small topical module and a KJV Bible of two sections: the stored
// group and topic found again or replaced, the rows' styles and visibility, the reference
// popup, a topic made current and shown in the reader, and Close.
#include "ReaderTestApp.h"

#include <cstring>
#include <string>

#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/ApplicationLib/ModalFormTesting.h"
#include "PAL/system/MemBlock.h"
#include "content/databases/DatabaseList.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"
#include "host/classlib/CWinThread.h"
#include "reader/about/AboutBox.h"
#include "study/modules/ExplorerForm.h"
#include "tools/mkmodule/BibleModuleWriter.h"
#include "tools/mkmodule/CatalogueBible.h"
#include "tools/mkmodule/ExplorerTsv.h"
#include "tools/mkmodule/PdbWriter.h"

namespace {

constexpr u32 kKjv = FourCharCode("KJVB");
constexpr u32 kTopics = FourCharCode("TOPI");
const std::string kLongTitle =
    "Aaron's rod that budded, laid up before the testimony in the tabernacle as a token against the rebels";

// The application's references database, which the navigation tests' start leaves closed.
struct ReferencesOf : CNavigationTestApp {
    static CReferencesDatabase& Of(CNavigationTestApp& app)
    {
        CReferencesDatabase CReaderApp::*member = &ReferencesOf::m_referencesDb;
        return app.*member;
    }
};

class ExplorerFormTest : public NavigationFormTest {
protected:
    void SetUp() override
    {
        NavigationFormTest::SetUp();
        InstallBible();
        InstallTopics();
        app->SetMode(kProductExplorer);
        ASSERT_TRUE(ReferencesOf::Of(*app).Open(kReferencesDbType, kReaderCreator, kReferencesDbName));
    }

    // What the form left in the queue runs as the program's loop would run it (its events
    // through the application, its paints painted), so that the base's drain of the queue ends.
    void TearDown() override
    {
        RunQueue();
        NavigationFormTest::TearDown();
    }

    static void RunQueue()
    {
        MSG msg;
        for (int i = 0; i < 10000 && PeekMessageW(&msg, HWND(), 0, 0, PM_NOREMOVE); ++i)
            if (!AfxGetThread()->PumpMessage())
                break;
    }

    void Install(const char* file, u32 creator, u32 type, const PdbContents& contents)
    {
        const std::string path = std::string("\\My Documents\\Orvane\\") + file;
        ASSERT_TRUE(WritePdbFile(root / "My Documents" / "Orvane" / file, contents));
        DatabaseListEntry entry{};
        entry.identity.creator = creator;
        entry.identity.type = type;
        ASSERT_TRUE(SetIdentityPath(&entry.identity, path.c_str()));
        entry.version = contents.version;
        ASSERT_TRUE(app->GetDatabaseList()->Write(kAppendEntry, &entry));
    }

    void InstallBible()
    {
        BibleModuleInput input;
        std::string error;
        ASSERT_TRUE(UseCatalogueBible(*app->GetCatalogue(), "KJV", &input, &error)) << error;
        UseEnglishBookNames(&input);
        for (u16 s = 0; s < 2; ++s)
            input.sections[s].assign(app->GetVersification()->VersesInSection(s), ByteString{'w', 'o', 'r', 'd'});
        for (u16 book = 0; book < 66; ++book)
            input.books.push_back(book);
        PdbContents contents;
        BibleModuleReport report;
        ASSERT_TRUE(BuildBibleModule(input, CompressorOptions{}, &contents, &report, &error)) << error;
        Install("kjv.pdb", kReaderCreator, kKjv, contents);
    }

    ByteString List(const char* references)
    {
        ByteString list;
        std::string error;
        EXPECT_TRUE(ParseExplorerReferences(references, *app->GetVersification(), &list, &error)) << error;
        return list;
    }

    static ByteString Text(const std::string& text) { return ByteString(text.begin(), text.end()); }

    void InstallTopics()
    {
        ExplorerModuleInput input;
        input.name = "Topics";
        input.type = kTopics;
        input.version = 121;
        input.title = Text("Test Topics");
        ByteString none(3);
        WriteEmptyList(none.data());
        input.topics.push_back({Text("Aaron"),
                                {{Text("Consecrated priest"), List("2.28.1")},
                                 {Text("Death of"), List("4.20.28;4.33.38")},
                                 {Text(kLongTitle), List("4.17.8")},
                                 {Text("In the old Greek books only"), List("67.1.1")},
                                 {Text("See Priest"), none},
                                 {Text("\tNested under it"), List("2.28.2")}}});
        input.topics.push_back({Text("Zeal"), {{Text("Of Phinehas"), List("4.25.11")}}});
        PdbContents contents;
        std::string error;
        ASSERT_TRUE(BuildExplorerModule(input, &contents, &error)) << error;
        Install("topics.pdb", kExplorerCreator, kTopics, contents);
    }

    // The selection applied and the form made as the application makes it on its load event.
    CExplorerForm* OpenForm()
    {
        SelectionRecord selection{};
        selection.bible = kKjv;
        selection.explorer = kTopics;
        app->ApplySelection(&selection);
        EXPECT_TRUE(app->Explorer().IsBound());
        (void)TakeEvents(nilEvent);
        EXPECT_TRUE(CreateExplorerForm(*app));
        auto* form = static_cast<CExplorerForm*>(app->FindOpenForm(kExplorerFormID));
        if (form)
            form->DispatchOpen();
        return form;
    }

    static void Tap(CExplorerForm* form, u16 row, u16 part)
    {
        PalEvent tap;
        tap.eType = treeListTapEvent;
        const u16 words[3] = {kExplorerTreeID, static_cast<u16>(form->Tree().GetVisiblePosition(row)), part};
        std::memcpy(tap.data.raw, words, sizeof words);
        form->DispatchEvent(&tap);
    }

    static void Press(CExplorerForm* form, u16 button)
    {
        PalEvent press;
        press.eType = ctlSelectEvent;
        press.data.ctlSelect.controlID = button;
        form->DispatchEvent(&press);
    }

    u8* Group() { return app->Prefs().explorerState; }
    u8* Topic() { return app->Prefs().explorerState + 4; }
};

TEST_F(ExplorerFormTest, AStoredGroupThatIsGoneGivesTheFirst)
{
    const u8 gone[4] = {0x01, 0x00, 0x00, 0x00};
    std::memcpy(Group(), gone, 4);
    CExplorerForm* form = OpenForm();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->GroupCount(), 2);
    EXPECT_STREQ(form->Groups()[0].title, "Aaron");
    EXPECT_EQ(std::memcmp(Group(), form->Groups()[0].stored, 4), 0);
    EXPECT_EQ(form->TopicCount(), 6);
    EXPECT_EQ(form->CurrentTopic(), 0);

    HWND combo = form->GetDlgItem(kExplorerGroupsID);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
    char16_t title[40] = {};
    GetWindowTextW(form->m_hWnd, title, 40);
    EXPECT_EQ(std::u16string(title), u"Explorer Test Topics");

    // The second group picked in the popup list: its topics, and its address stored.
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    SendMessageW(form->m_hWnd, WM_COMMAND, MAKEWPARAM(kExplorerGroupsID, CBN_SELCHANGE), static_cast<LPARAM>(combo.id()));
    EXPECT_EQ(form->TopicCount(), 1);
    EXPECT_EQ(std::memcmp(Group(), form->Groups()[1].stored, 4), 0);
    // Found again when the form fills its lists anew.
    form->FillGroups();
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
}

TEST_F(ExplorerFormTest, RowsShowTheirTopicsKind)
{
    CExplorerForm* form = OpenForm();
    ASSERT_NE(form, nullptr);
    const TreeListItem* rows = form->Tree().Items();
    ASSERT_EQ(form->Tree().ItemCount(), 6);
    EXPECT_STREQ(rows[0].text, "Consecrated priest");
    EXPECT_EQ(rows[0].style, 0);
    EXPECT_EQ(rows[0].flags, kTreeItemShown | kTreeItemSelected);
    EXPECT_EQ(std::string(rows[2].text), kLongTitle.substr(0, 63));
    // References only in a section the Bible lacks: no row to show.
    EXPECT_EQ(rows[3].flags & kTreeItemShown, 0);
    // No references: bold, and shown.
    EXPECT_EQ(rows[4].style, 1);
    EXPECT_EQ(rows[4].flags & kTreeItemShown, kTreeItemShown);
    // A title's leading tab is its nesting level.
    EXPECT_STREQ(rows[5].text, "Nested under it");
    EXPECT_EQ(rows[5].level, 1);
    EXPECT_EQ(rows[0].level, 0);
    EXPECT_EQ(form->Tree().VisibleCount(), 5);
}

TEST_F(ExplorerFormTest, TheIconShowsTheReferencesAndACutTitleInFull)
{
    CExplorerForm* form = OpenForm();
    ASSERT_NE(form, nullptr);
    form->UpdateAll();
    Tap(form, 1, kTreePartFirstIcon);
    ASSERT_TRUE(form->Popup().IsVisible());
    char text[200] = {};
    form->Popup().GetTextView()->CopyText(text, 0, sizeof text - 1);
    EXPECT_STREQ(text, "Numbers 20:28; 33:38");

    ASSERT_TRUE(form->Tree().IsTextCut(2));
    Tap(form, 2, kTreePartFirstIcon);
    std::memset(text, 0, sizeof text);
    form->Popup().GetTextView()->CopyText(text, 0, sizeof text - 1);
    EXPECT_EQ(std::string(text), kLongTitle + ":$\nNumbers 17:8");

    PalEvent tap;
    tap.eType = textViewTapEvent;
    const u16 view = kExplorerPopupID;
    std::memcpy(tap.data.raw, &view, 2);
    form->DispatchEvent(&tap);
    EXPECT_FALSE(form->Popup().IsVisible());
}

TEST_F(ExplorerFormTest, ASecondTapOnTheCurrentTopicShowsItInTheReader)
{
    CExplorerForm* form = OpenForm();
    ASSERT_NE(form, nullptr);
    form->UpdateAll();
    Tap(form, 1, kTreePartText);
    EXPECT_EQ(form->CurrentTopic(), 1);
    EXPECT_EQ(form->Tree().Items()[0].flags & kTreeItemSelected, 0);
    EXPECT_EQ(form->Tree().Items()[1].flags & kTreeItemSelected, kTreeItemSelected);
    u8 stored[4];
    std::memcpy(stored, Topic(), 4);
    EXPECT_NE(std::memcmp(stored, "\0\0\0\0", 4), 0);

    // The second tap presses Show, whose click the form hears as a control select.
    Tap(form, 1, kTreePartText);
    RunQueue();
    EXPECT_EQ(app->Mode(), static_cast<u32>(kProductReader));
    EXPECT_EQ(app->LaunchSender(), kExplorerCreator);
    CHistoryList* history = app->GetReferencesDatabase()->GetHistory();
    ASSERT_NE(history, nullptr);
    LocationRecord* item = history->GetCurrent();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Kind(), 11);
    EXPECT_EQ(item->Value(), app->GetVersification()->VerseIndex(3, 19, 27));
    const ByteString expected = List("4.20.28;4.33.38");
    EXPECT_EQ(std::memcmp(item->Data(), expected.data(), expected.size()), 0);
}

TEST_F(ExplorerFormTest, ShowOnATopicWithoutReferencesStaysCloseAsksForAnotherDatabaseAndAboutShowsTheBox)
{
    CExplorerForm* form = OpenForm();
    ASSERT_NE(form, nullptr);
    Tap(form, 4, kTreePartText);
    Press(form, kExplorerShowID);
    EXPECT_EQ(app->Mode(), static_cast<u32>(kProductExplorer));
    (void)TakeEvents(nilEvent);
    Press(form, kExplorerCloseID);
    std::vector<PalEvent> asked = TakeEvents(chooseDatabaseEvent);
    ASSERT_EQ(asked.size(), 1u);
    u32 kind = 0;
    std::memcpy(&kind, asked[0].data.raw, 4);
    EXPECT_EQ(kind, static_cast<u32>(kKindExplorer));

    // The Options menu's About runs the About box.
    std::vector<u16> run;
    SetModalFormHook([&run](CPALForm& modal, u16* result) {
        run.push_back(modal.FormID());
        *result = 0;
        return true;
    });
    PalEvent about;
    about.eType = menuEvent;
    about.data.menu.itemID = kExplorerAboutCommand;
    EXPECT_TRUE(form->HandleEvent(&about));
    SetModalFormHook(nullptr);
    EXPECT_EQ(run, std::vector<u16>{kAboutBoxFormID});
}

}  // namespace
