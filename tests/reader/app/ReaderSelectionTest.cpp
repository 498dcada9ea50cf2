// Opening a selection on the started program: the alert that names the first database that
// failed, that database leaving the database list, the request to choose a database when
// nothing can be shown, and a failure in the explorer mode reported once.
#include "ReaderAppFixture.h"
#include "RecordingListener.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/ModalFormTesting.h"
#include "PAL/ApplicationLib/PalEvent.h"
#include "PAL/system/MemBlock.h"
#include "content/databases/CatalogueRecords.h"
#include "content/references/LocationRecord.h"
#include "host/sys/WinReg.h"
#include "host/win/DialogTesting.h"
#include "host/win/WinUser.h"
#include "reader/common/ReaderEvents.h"
#include "study/modules/ImageAdvisoryForm.h"
#include "tools/mkmodule/ExplorerModuleWriter.h"

namespace {

constexpr u32 kSecondBibleType = 0x57454242;  // 'WEBB', known to the catalogue, not installed
constexpr u32 kAtlasType = 0x41544C53;        // 'ATLS', an explorer the catalogue knows

struct QueuedEvent {
    u32 type;
    u32 firstWord;  // the first word of the event's data
};

class ReaderSelectionTest : public ReaderAppFixture {
protected:
    void DeleteBibleFile() { std::filesystem::remove(MachinePath("kjv.pdb")); }

    bool Listed(u32 creator, u32 type)
    {
        return m_app->GetDatabaseList() && m_app->GetDatabaseList()->FindByCreatorType(creator, type);
    }

    // The PAL events waiting in the queue, taken out of it.
    static std::vector<QueuedEvent> TakeQueuedEvents()
    {
        std::vector<QueuedEvent> events;
        MSG msg;
        while (PeekMessageW(&msg, HWND(), kPalEventMessage, kPalEventMessage, PM_REMOVE)) {
            auto* event = reinterpret_cast<PalEvent*>(msg.lParam);
            if (msg.wParam != kPalEventTag || !event)
                continue;
            QueuedEvent queued{event->eType, 0};
            std::memcpy(&queued.firstWord, event->data.raw, sizeof queued.firstWord);
            events.push_back(queued);
            // An apply request owns its copy of the selection.
            if (event->eType == applySelectionEvent) {
                MemBlockFree(ReadApplySelectionRequest(*event).copy);
            }
            FreeQueuedEvent(event);
        }
        return events;
    }

    static bool HasChooseRequest(const std::vector<QueuedEvent>& events, u32 kind)
    {
        for (const QueuedEvent& e : events)
            if (e.type == chooseDatabaseEvent && e.firstWord == kind)
                return true;
        return false;
    }

    void InstallAtlas()
    {
        auto text = [](const char* s) { return ByteString(s, s + std::strlen(s)); };
        ExplorerModuleInput input;
        input.name = "Atlas";
        input.type = kAtlasType;
        input.version = 125;
        input.title = text("Atlas");
        input.topics = {{text("RIVERS"), {{text("Jordan"), ByteString{1, 0, 0}}}}};
        PdbContents contents;
        std::string error;
        ASSERT_TRUE(BuildExplorerModule(input, &contents, &error)) << error;
        WriteDatabase("atlas.pdb", contents);
        ListEntry(kExplorerCreator, kAtlasType, "\\My Documents\\Orvane\\atlas.pdb");
    }
};

}  // namespace

TEST_F(ReaderSelectionTest, TheFirstFailedDatabaseIsNamedForgottenAndTheUserAskedWhenNothingShows)
{
    struct Case {
        const char* name;
        bool deleteBibleFile;
        SelectionRecord selection;
        std::u16string alert;
        bool bibleStillListed;
        bool chooseBible;  // the Activate Books request for Bibles
        bool shown;        // the main Bible's start position reached the listeners
    };
    const Case cases[] = {
        {"the Bible's file deleted", true, {.bible = kBibleType},
         u"Failed to open book King James Version Bible in memory", false, true, false},
        {"a type the catalogue does not know", false, {.bible = 0x41424344},
         u"Unsupported book ABCD (VADa)", true, true, false},
        // Not in the database list, so named by its codes.
        {"the second Bible not installed", false, {.bible = kBibleType, .secondBible = kSecondBibleType},
         u"Cannot find book WEBB (VADa)", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        InstallBible();
        if (c.deleteBibleFile)
            DeleteBibleFile();
        CReaderMainApp& app = StartWithBlock(nullptr);  // nothing stored: nothing opens
        RecordingListener listener;
        app.AddListener(&listener);
        app.Prefs().singlePane = 1;
        m_alertTexts.clear();

        app.ApplySelection(&c.selection);
        const std::vector<QueuedEvent> queued = TakeQueuedEvents();
        EXPECT_EQ(m_alertTexts, std::vector<std::u16string>{c.alert});
        EXPECT_EQ(Listed(kReaderCreator, kBibleType), c.bibleStillListed);
        EXPECT_EQ(HasChooseRequest(queued, kKindBible), c.chooseBible);
        EXPECT_EQ(listener.shown.size(), c.shown ? 1u : 0u);
        EXPECT_TRUE(!c.shown || listener.shown[0].first == kLocationBiblePosition);
        EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(), "applied"), c.shown ? 1 : 0);
        EXPECT_EQ(app.Prefs().singlePane, 0) << "no second Bible is open";
        app.RemoveListener(&listener);
    }
}

TEST_F(ReaderSelectionTest, AFailedDatabaseInTheExplorerModeIsReportedOnceAndTheRestShown)
{
    InstallBible();
    DeleteBibleFile();
    InstallAtlas();
    InstallSibling(2);
    std::vector<u8> stored(296, 0);
    std::memcpy(&stored[4], &kBibleType, 4);       // selection.bible
    std::memcpy(&stored[4 + 44], &kAtlasType, 4);  // selection.explorer
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Lumera", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"Preferences", 0, REG_BINARY, stored.data(), static_cast<DWORD>(stored.size()));
    RegCloseKey(key);

    // The start enters the explorer mode and applies the stored selection; without the mend
    // the same failing selection would be posted again for ever and the run never idle.
    CReaderMainApp& app = StartWithCommandLine(u"toln");
    EXPECT_EQ(app.Mode(), u32(kProductExplorer));
    EXPECT_EQ(m_alertTexts, std::vector<std::u16string>{u"Failed to open book King James Version Bible in memory"});
    EXPECT_FALSE(Listed(kReaderCreator, kBibleType));
    SelectionRecord open{};
    app.SaveSelection(&open, true);
    EXPECT_EQ(open.explorer, kAtlasType);
    EXPECT_EQ(open.bible, 0u);
}

// The reader mode opens no explorer database, yet the selection it saves, as it does on the
// way into the explorer mode, keeps the one chosen there.
TEST_F(ReaderSelectionTest, TheReaderModeKeepsTheExplorersChoiceInTheSelectionItSaves)
{
    InstallBible();
    InstallAtlas();
    SelectionRecord stored{};
    stored.bible = kBibleType;
    stored.explorer = kAtlasType;
    StoreInstallerPreferences(stored);
    CReaderMainApp& app = StartWithBlock(nullptr);
    ASSERT_EQ(app.Mode(), u32(kProductReader));
    SelectionRecord open{};
    app.SaveSelection(&open, true);
    EXPECT_EQ(open.explorer, kAtlasType);
    EXPECT_EQ(open.bible, kBibleType);
}

TEST_F(ReaderSelectionTest, EachStatusHasItsAlertAndTheDatabaseItsNameAndPlace)
{
    InstallBible();
    CReaderMainApp& app = StartWithBlock(nullptr);
    DatabaseListEntry onCard{};
    onCard.identity = {kReaderCreator, kSecondBibleType, 1, "\\Storage Card\\Orvane\\web.pdb"};
    onCard.version = 125;
    ASSERT_TRUE(app.GetDatabaseList()->Write(0xFFFF, &onCard));
    constexpr u32 kConciseGroup = 0x4D48433F;  // 'MHC?', a commentary group of the catalogue

    struct Case {
        u16 status;
        u32 creator;
        u32 type;
        const char16_t* alert;  // null: none
    };
    const Case cases[] = {
        // A type the catalogue lacks is named by its codes even when the list has it.
        {0x9001, kReaderCreator, kBibleType, u"Unsupported book KJVB (VADa)"},
        {0x9002, kReaderCreator, kBibleType, u"Cannot find book King James Version Bible"},
        {0x9003, kReaderCreator, kBibleType, u"Failed to open book King James Version Bible in memory"},
        {0x9004, kReaderCreator, kBibleType,
         u"The King James Version Bible database version in memory does not match the application version. "
         u"Please download the latest versions"},
        {0x9005, kReaderCreator, kBibleType,
         u"The King James Version Bible database version in memory does not match the application version. "
         u"Please download the latest versions"},
        {0x9006, kReaderCreator, kBibleType, u"None book part opened for data book King James Version Bible in memory"},
        // On a card the place is the file; a commentary group lies in several files.
        {0x9003, kReaderCreator, kSecondBibleType,
         u"Failed to open book World English Bible Bible in \\Storage Card\\Orvane\\web.pdb"},
        {0x9003, kCommentaryCreator, kConciseGroup, u"Failed to open book Concise Commentary"},
        {0x9003, kReaderCreator, 0x58595A57, u"Failed to open book XYZW (VADa)"},
        // Parts of a manager with none failed and unknown codes: nothing.
        {0x9007, kCommentaryCreator, kConciseGroup, nullptr},
        {0x1234, kReaderCreator, kBibleType, nullptr},
    };
    for (const Case& c : cases) {
        m_alertTexts.clear();
        u16 answer = 99;
        app.ReportOpenError(c.status, c.creator, c.type, &answer);
        EXPECT_EQ(m_alertTexts, c.alert ? std::vector<std::u16string>{c.alert} : std::vector<std::u16string>{})
            << std::hex << c.status;
        EXPECT_EQ(answer, 0);
    }
}

TEST_F(ReaderSelectionTest, AnImageDatabaseForAnotherScreenIsAdvisedWithItsFolderOrAnsweredAsBefore)
{
    InstallBible();
    CReaderMainApp& app = StartWithBlock(nullptr);
    constexpr u32 kMaps = 0x4D415053;  // 'MAPS', the catalogue's Bible maps
    CImageAdvisoryFormPpc advisory(&app);
    advisory.SetMessage("Bible Maps", "", "");
    EXPECT_STREQ(advisory.Message(), "For best view of Bible Maps it is recomended to upload the database file from "
                                     "img_240_320 folder in your distribution ZIP.");
    // The form runs, with the message in its text, until the user ticks "do not tell again";
    // from then on the kept answer stands without the form.
    std::vector<std::u16string> shown;
    bool tick = false;
    SetModalFormHook([&](CPALForm& form, u16* result) {
        char16_t text[256] = {};
        GetDlgItemTextW(form.GetSafeHwnd(), kImageAdvisoryMessageID, text, 256);
        shown.emplace_back(text);
        if (tick)
            CtlSetValue(FrmGetObjectPtr(form.GetSafeHwnd(), kImageAdvisoryCheckID), 1);
        *result = kImageAdvisoryOkID;
        return true;
    });
    struct Step {
        bool tick;
        size_t shownAfter;
        u16 stored;
    } steps[] = {{false, 1, 0}, {true, 2, 2803}, {true, 2, 2803}, {false, 2, 2803}};
    for (const Step& step : steps) {
        tick = step.tick;
        u16 answer = 0;
        app.ReportOpenError(0x9064, kImageCreator, kMaps, &answer);
        EXPECT_EQ(answer, kImageAdvisoryOkID);
        EXPECT_EQ(shown.size(), step.shownAfter);
        EXPECT_EQ(app.Prefs().imageAdvisoryAnswer, step.stored);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].rfind(u"For best view of Bible Maps", 0), 0u);
    EXPECT_TRUE(m_alertTexts.empty());
}
