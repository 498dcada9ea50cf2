/*
 * Builds the world a study mode's form runs in and takes it down again. SetUp makes the fake host,
 * publishes it through the three global host pointers and fills its preferences, but opens no
 * module. A test then installs its modules, which writes each file and lists it in the host's
 * database list, and only afterwards starts a mode, since the managers look for their modules at
 * that moment. Stop ends the application but leaves the host standing, so a test may start again;
 * TearDown stops whatever still runs before it dismantles the host.
 */
#include "StudyFormFixture.h"

#include <cstring>

#include "AlertIds.h"
#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/ModalFormTesting.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/FontRequest.h"
#include "PAL/drawing/UiServices.h"
#include "content/databases/CatalogueRecords.h"
#include "content/styles/StyleSheetInstall.h"
#include "host/classlib/CWinThread.h"
#include "host/win/DialogTesting.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"
#include "tools/mkmodule/ConcordanceModuleWriter.h"

namespace {

// The search range's stored record the reader reads at its start.
constexpr u16 kSearchRangeRecord = 0;

}  // namespace

void StudyFormFixture::SetUp()
{
    BibleFixture::SetUp();
    host::win::ResetWindowManager();
    ResetDrawStateForTesting();
    m_alerts.clear();
    RecordAlertsShown(&m_alerts);
    m_host = std::make_unique<FakeStudyHost>();
    ASSERT_TRUE(m_host->catalogue.Load());
    ASSERT_TRUE(m_host->databaseList.Open(kDatabaseListType, kReaderCreator, kDatabaseListName));
    g_pSourceHost = m_host.get();
    g_pStudyHost = m_host.get();
    g_pFormatterHost = m_host.get();
    // The installer's record names the Bible and asks for its own concordance; the defaults
    // stand behind it and for what it leaves out of range.
    u8 record[296] = {};
    SelectionRecord selection{};
    selection.bible = kBibleType;
    std::memcpy(record + 4, &selection, sizeof selection);
    record[88] = 1;
    ReaderPrefs defaults;
    FillDefaultPreferences(&defaults, 0, 0);
    ReaderPrefs& prefs = m_host->prefs;
    prefs = defaults;
    // The shorter of the two sizes is copied, so neither record is overrun. The zeros in the
    // installer's record replace defaults too, which is why the range check has to come after this
    // copy.
    std::memcpy(static_cast<void*>(&prefs), record, sizeof record < sizeof prefs ? sizeof record : sizeof prefs);
    TakeDefaultsForOutOfRange(&prefs, defaults);
}

void StudyFormFixture::TearDown()
{
    // Stop still uses the host, so it must run before anything below is closed. A test that has
    // already called it left no application here.
    if (m_app)
        Stop();
    if (m_host) {
        // Released to the cache the host holds, before the hosts are gone.
        m_host->explorer.Release(true);
        m_host->concordance.Close(true);
        m_host->strongsConcordance.Close(true);
        m_host->mainBible.Close(true);
    }
    g_pFormatterHost = nullptr;
    g_pStudyHost = nullptr;
    g_pSourceHost = nullptr;
    if (m_host) {
        // The cache goes only after the managers have given back their modules, and the host
        // itself goes last, once no global pointer leads to it.
        m_host->openDatabases.reset();
        m_host->databaseList.Close();
        m_host.reset();
    }
    host::win::SetModalDialogHook(nullptr);
    SetModalFormHook(nullptr);
    host::win::ResetWindowManager();
    ResetDrawStateForTesting();
    BibleFixture::TearDown();
}

void StudyFormFixture::Install(const std::string& fileName, u32 creator, const PdbContents& contents)
{
    DatabaseListEntry entry{};
    entry.identity = WriteDatabase(fileName, contents);
    entry.identity.creator = creator;
    entry.version = contents.version;
    // A failed assertion returns from this helper only; the calling test runs on.
    ASSERT_TRUE(m_host->databaseList.Write(kAppendEntry, &entry));
}

void StudyFormFixture::InstallBible()
{
    BibleModuleInput input = SmallBible();
    input.type = kBibleType;
    input.version = 125;
    Install("kjv.pdb", kReaderCreator, Build(input, CompressorOptions{}));
}

void StudyFormFixture::InstallConcordance(const std::string& word, const std::vector<u16>& verses)
{
    ConcordanceModuleInput input;
    input.name = "Word Concordance";
    input.type = kConcordanceType;
    input.version = 125;
    input.words.push_back({ByteString(word.begin(), word.end()), verses});
    PdbContents contents;
    ConcordanceModuleReport report;
    std::string error;
    ASSERT_TRUE(BuildConcordanceModule(input, &contents, &report, &error)) << error;
    Install("word.pdb", kConcordanceCreator, contents);
}

// The factory is registered before the form is asked for, and the mode is set before the managers
// open, because they consult it. Failures are expectations rather than assertions, as a function
// that returns a value cannot use the latter. The form exists only once the queue has run.
CPALForm* StudyFormFixture::StartMode(ProductMode mode, const SelectionRecord& selection, u16 formID,
                                      std::function<CPALForm*()> make)
{
    StartApplication();
    m_app->formFactories[formID] = std::move(make);
    m_host->mode = mode;
    m_host->range.Load(kSearchRangeRecord);
    m_host->greekRules.Load(m_host->prefs.morphologyRuleBits, m_host->prefs.morphologyStyles);
    EXPECT_TRUE(m_host->mainBible.Open(selection.bible, 0));
    m_host->versification.SetTranslationCode(selection.bible);
    // Each manager opens only in its own mode.
    EXPECT_TRUE(m_host->concordance.Open(selection.concordance));
    EXPECT_TRUE(m_host->explorer.Bind(selection.explorer));

    FrmGotoForm(formID);
    RunUntilIdle();
    return m_app->FindOpenForm(formID);
}

void StudyFormFixture::StartApplication()
{
    InstallStyleSheetManager();
    m_app = std::make_unique<CTestApp>();
    EXPECT_TRUE(AfxWinInit(HINSTANCE(1u), HINSTANCE(), const_cast<char16_t*>(u""), SW_SHOWNORMAL));
    m_app->LaunchApplication(nullptr);
    // The modules register their fonts and style sheets with the drawing services as they open.
    m_host->ui = *m_app->UiServicesField();
    const FontSpec standardFont{0, 0, 2, 0};
    if (m_host->ui)
        m_host->ui->SelectFont(&standardFont);
}

void StudyFormFixture::RunUntilIdle() { EXPECT_GE(PumpApp(), 0); }

void StudyFormFixture::Stop()
{
    RunUntilIdle();  // what the test left in the queue, as the loop would have handled it
    FrmCloseAllForms();
    // Closing the forms may itself queue events; they are dropped before the application that
    // would handle them is gone.
    EvtDiscardQueuedEvents();
    m_app.reset();
    AfxWinTerm();
    // The services came from the application just destroyed, while the host lives on and would
    // keep a dangling pointer.
    m_host->ui = nullptr;
    host::win::ResetWindowManager();
    ResetDrawStateForTesting();
}
