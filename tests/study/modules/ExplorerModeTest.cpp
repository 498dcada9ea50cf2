// The explorer form in the reader application over a small topical module and a KJV Bible of
// two sections: a topic made current and shown in the reader, and Close, the request for
// another database and About as the application answers them.
#include "ExplorerTestModules.h"
#include "ReaderTestApp.h"

#include <cstring>
#include <string>

#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/ApplicationLib/ModalFormTesting.h"
#include "PAL/system/MemBlock.h"
#include "content/databases/DatabaseList.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/HistoryList.h"
#include "host/classlib/CWinThread.h"
#include "reader/about/AboutBox.h"
#include "reader/common/ReaderEvents.h"
#include "study/modules/ExplorerForm.h"
#include "tools/mkmodule/PdbWriter.h"

namespace {

using namespace explorer_test;

class ExplorerModeTest : public NavigationFormTest {
protected:
    void SetUp() override
    {
        NavigationFormTest::SetUp();
        InstallBible();
        InstallTopics();
        app->SetMode(kProductExplorer);
        // The navigation tests' start leaves the references database closed.
        ASSERT_TRUE(app->References().Open(kReferencesDbType, kReaderCreator, kReferencesDbName));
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

    void InstallBible() { Install("kjv.pdb", kReaderCreator, kKjv, KjvBible(*app->GetCatalogue(), *app->GetVersification())); }
    void InstallTopics() { Install("topics.pdb", kExplorerCreator, kTopics, Topics(*app->GetVersification())); }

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

    static void Press(CExplorerForm* form, u16 button)
    {
        PalEvent press;
        press.eType = ctlSelectEvent;
        press.data.ctlSelect.controlID = button;
        form->DispatchEvent(&press);
    }

    u8* Topic() { return app->Prefs().explorerState + 4; }
};

TEST_F(ExplorerModeTest, ASecondTapOnTheCurrentTopicShowsItInTheReader)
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
    const ByteString expected = List("4.20.28;4.33.38", *app->GetVersification());
    EXPECT_EQ(std::memcmp(item->Data(), expected.data(), expected.size()), 0);
}

TEST_F(ExplorerModeTest, ShowOnATopicWithoutReferencesStaysCloseAsksForAnotherDatabaseAndAboutShowsTheBox)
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
    EXPECT_EQ(ReadChooseDatabaseRequest(asked[0]).kind, static_cast<u32>(kKindExplorer));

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
