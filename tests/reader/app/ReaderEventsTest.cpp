// The application's hooks and private events: which keys go to the active form, the
// concordance lookup that waits for its form, a second start's hand-over, the menu command
// table, and the listeners' notifications.
#include "ReaderAppFixture.h"

#include <cstring>
#include <fstream>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/ApplicationLib/ModalFormTesting.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/RibbonList.h"
#include "reader/navigation/ActivateBooksForm.h"

namespace {

// Records the keys that reach it.
class CKeyForm : public CPALForm {
public:
    CKeyForm() : CPALForm(kReadingFormID) {}
    bool HandleEvent(PalEvent* event) override
    {
        if (event->eType != keyDownEvent)
            return false;
        keys.push_back(event->data.keyDown.chr);
        return true;
    }
    std::vector<u16> keys;
};

// Records what the application tells it, in order, with its own name.
class CRecordingListener : public CAppListener {
public:
    CRecordingListener(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void OnPrefsChanged(const ReaderPrefs*, const ReaderPrefs*) override { Log("prefs"); }
    void OnLocation(const LocationRecord*) override { Log("location"); }
    void OnVerse(u16) override { Log("verse"); }
    void OnNotesChanged() override { Log("notes"); }
    void OnReadingState(u32 now, u32 before) override
    {
        Log("reading " + std::to_string(before) + ">" + std::to_string(now));
    }
    void OnSelectionApplied() override { Log("applied"); }
    void OnDatabasesClosing() override { Log("closing"); }
    void OnTapMode() override { Log("tap"); }
    void OnMarksChanged() override { Log("marks"); }

private:
    void Log(const std::string& what) { m_log.push_back(m_name + " " + what); }
    std::vector<std::string>& m_log;
    std::string m_name;
};

class ReaderEventsTest : public ReaderAppFixture {
protected:
    void PostLookup(const char* word)
    {
        m_app->PostConcordanceLookup(word ? CopyStringBlock(word) : nullptr, 3);
    }
};

TEST_F(ReaderEventsTest, KeysOtherThanTextKeysGoToTheActiveForm)
{
    CReaderMainApp& app = StartWithBlock(nullptr);
    auto* form = new CKeyForm;
    form->SetAutoDelete(1);
    ASSERT_TRUE(form->Create());
    struct Case {
        u16 key;
        bool toForm;
    } cases[] = {
        {'0', false}, {'9', false}, {'A', false}, {'Z', false}, {' ', false}, {190, false},
        {46, false},                                  // Delete passes on to the focused window
        {96, false}, {105, false}, {110, false},      // the pad's 0 and 9 and its decimal key
        {106, true}, {109, true}, {111, true},        // the pad's operators
        {112, true}, {115, true}, {122, true},        // F1, F4 and F11, never letters
        {37, true},  {40, true}, {13, true}, {8, true}, {134, true},
        {47, true},  {64, true}, {91, true}, {188, true}, {189, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        form->keys.clear();
        PalEvent event;
        event.eType = keyDownEvent;
        event.data.keyDown.chr = c.key;
        EXPECT_EQ(app.AppHandleEvent(&event), c.toForm);
        EXPECT_EQ(form->keys, c.toForm ? std::vector<u16>{c.key} : std::vector<u16>{});
    }
}

TEST_F(ReaderEventsTest, AConcordanceLookupWaitsOnlyWhileTheConcordanceModeIsEntered)
{
    InstallBible();
    StorePreferencesNamingBible();
    ListConcordance();
    InstallSibling(1);
    CReaderMainApp& app = StartWithBlock(nullptr);
    // In the reader mode nobody will take it: it goes at once.
    PostLookup("light");
    EXPECT_EQ(RunUntilIdle(), 1);
    // Once the concordance form is active it is taken at once.
    ASSERT_TRUE(app.EnterConcordanceMode(nullptr, false));
    EXPECT_EQ(app.Mode(), kProductConcordance);
    RunUntilIdle();
    EXPECT_EQ(FrmGetActiveFormID(), kConcordanceFormID);
    PostLookup(nullptr);
    EXPECT_EQ(RunUntilIdle(), 2);  // the lookup, then the relayout the form posts for it
}

TEST_F(ReaderEventsTest, ASecondStartHandsOverABibleToOpen)
{
    struct Case {
        const char* name;
        std::u16string text;
        bool endsInBlock;  // the copy's NUL lies inside its block
        u32 bibleAfter;
    } cases[] = {
        {"a Bible file", u"\\My Documents\\Orvane\\other.pdb", true, kBibleType},
        {"a text without its end", u"\\My Documents\\Orvane\\other.pdb", false, 0},
        {"a path too long for the device", u"\\My Documents\\Orvane\\" + std::u16string(300, u'x') + u".pdb", true,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDevice();
        BibleModuleInput input = SmallBible();
        input.type = kBibleType;
        input.version = 125;
        WriteDatabase("other.pdb", Build(input, CompressorOptions{}));
        CReaderMainApp& app = StartWithBlock(nullptr);
        u32 chars = static_cast<u32>(c.text.size()) + (c.endsInBlock ? 1 : 0);
        auto* copy = static_cast<char16_t*>(MemBlockNew(chars * 2));
        std::memcpy(copy, c.text.data(), chars * 2 - (c.endsInBlock ? 2 : 0));
        if (c.endsInBlock)
            copy[chars - 1] = 0;
        PalEvent event;
        event.eType = relaunchEvent;
        event.data.relaunch.launchBlock = NewPointerLaunchBlock(launchOpenCommandLine, copy, 0);
        ASSERT_TRUE(EvtAddEventToQueue(&event));
        RunUntilIdle();
        EXPECT_EQ(app.Mode(), kProductReader);
        EXPECT_EQ(app.Prefs().selection.bible, c.bibleAfter);
        EXPECT_EQ(app.GetMainBibleType(), c.bibleAfter);
    }
}

TEST_F(ReaderEventsTest, EveryMenuCommandIsTakenAndOthersAreNot)
{
    CReaderMainApp& app = StartWithBlock(nullptr);
    // The Book menu's database commands run Activate Books on their own section.
    std::vector<u32> kindsChosen;
    SetModalFormHook([&kindsChosen](CPALForm& form, u16* result) {
        if (auto* books = dynamic_cast<CActivateBooksForm*>(&form))
            kindsChosen.push_back(books->Kind());
        *result = 0;
        return true;
    });
    const u16 commands[] = {1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1903, 1904, 1011, 1905, 1012, 1906, 1100, 1101,
                            1102, 1910, 1103, 1911, 1201, 1202, 1203, 1204, 1208, 1206, 1207, 1301, 1302, 1300, 1304,
                            1305, 1306};
    for (u16 id : commands) {
        SCOPED_TRACE(id);
        PalEvent event;
        event.eType = menuEvent;
        event.data.menu.itemID = id;
        EXPECT_TRUE(app.AppHandleEvent(&event));
        RunUntilIdle();
    }
    // Set Highlight-Greek without the Greek databases, Edit Category on "General", then Start
    // Reading and Add Ribbon Mark without a Bible place.
    EXPECT_EQ(m_alerts, (std::vector<u16>{1044, 1033, 1010, 1010}));
    EXPECT_EQ(kindsChosen, (std::vector<u32>{kKindBible, kKindComplementary, kKindBibleNotes, kKindCommentary,
                                             kKindCrossReferences, kKindStrongsLexicon, kKindReferenceResources,
                                             kKindImages, kKindConcordance, kKindStrongsConcordance}));
    for (u16 id : {1000, 1104, 1209, 1999}) {
        PalEvent event;
        event.eType = menuEvent;
        event.data.menu.itemID = id;
        EXPECT_FALSE(app.AppHandleEvent(&event)) << id;
    }
}

TEST_F(ReaderEventsTest, ReadingStartsFromTheReadingRibbonMadeAtTheCurrentVerse)
{
    InstallBible();
    StorePreferencesNamingBible();
    CReaderMainApp& app = StartWithBlock(nullptr);
    std::vector<std::string> log;
    CRecordingListener listener(log, "a");
    app.AddListener(&listener);
    ASSERT_NE(app.GetCurrentVerse(), 0xFFFF);
    u16 verse = app.GetCurrentVerse();
    ASSERT_TRUE(app.RunMenuCommand(1301));
    CRibbonList* ribbons = app.GetReferencesDatabase()->GetRibbons();
    const LocationRecord* ribbon = ribbons->FindById(0);
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon->Value(), verse);
    EXPECT_EQ(app.ReadingState(), kReadingRunning);
    EXPECT_EQ(log.back(), "a reading 0>1");
    // Add Ribbon Mark makes a second ribbon with a new id.
    ASSERT_TRUE(app.RunMenuCommand(1306));
    EXPECT_EQ(ribbons->ItemCount(), 2);
    // Stopped before its loop runs: nothing here gives it input.
    app.StopReading();
    app.RemoveListener(&listener);
}

TEST_F(ReaderEventsTest, ListenersHearInTheirOrderAndOnlyOfRealChanges)
{
    CReaderMainApp& app = StartWithBlock(nullptr);
    std::vector<std::string> log;
    CRecordingListener first(log, "a");
    CRecordingListener second(log, "b");
    app.AddListener(&first);
    app.AddListener(&second);
    app.StopReading();  // already stopped: nothing
    app.StartReading();
    app.StartReading();  // already running: nothing
    app.PauseReading();
    app.StartReading();
    app.StopReading();
    app.SetTapMode(2);
    app.NotifyMarksChanged();
    app.RemoveListener(&first);
    app.NotifyNotesChanged();
    const std::vector<std::string> expected = {
        "a reading 0>1", "b reading 0>1", "a reading 1>2", "b reading 1>2", "a reading 2>1", "b reading 2>1",
        "a reading 1>0", "b reading 1>0", "a tap",         "b tap",         "a marks",       "b marks",
        "b notes",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(app.GetTapMode(), 2u);
    app.RemoveListener(&second);
}

}  // namespace
