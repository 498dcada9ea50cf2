/*
 * Runs the reader application inside a test, over the databases, registry values and neighbouring
 * programs that the test has set up. A test first writes what the run should find, then starts the
 * application from a command line or a launch block, and both ways handle messages until the queue
 * is empty. Alerts and modal forms are recorded for the test to look at. The registry, window
 * manager and drawing state are shared by the whole process, so they are reset around each test.
 */
#include "ReaderAppFixture.h"

#include <cstring>
#include <fstream>

#include "AlertIds.h"

#include "PAL/ApplicationLib/ModalFormTesting.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/system/MemBlock.h"
#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseList.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"
#include "host/classlib/CWinThread.h"
#include "host/sys/WinReg.h"
#include "host/win/DialogTesting.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"
#include "tools/mkmodule/ConcordanceModuleWriter.h"

void SetCommonValue(const char16_t* name, const std::u16string& value)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Common", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and includes the closing null: a nine-character path takes 20.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

void ReaderAppFixture::SetUp()
{
    BibleFixture::SetUp();
    host::sys::testing::ReloadRegistry();
    host::win::ResetWindowManager();
    ResetDrawStateForTesting();
    RecordAlertsShown(&m_alerts, &m_alertTexts);
    // A form run modally (Activate Books when nothing can be shown) is left as a person
    // would leave it without choosing: no result, so nothing is applied and no stop posted.
    SetModalFormHook([this](CPALForm& form, u16* result) {
        // Noted in the order they were run, so that a test can tell which forms came up.
        m_formsRun.push_back(form.FormID());
        *result = 0;
        return true;
    });
}

void ReaderAppFixture::TearDown()
{
    // Covers a test that left the application running. It has to stop before the hooks and windows
    // it may still use are taken away.
    if (m_app)
        Stop();
    host::win::SetModalDialogHook(nullptr);
    // The hook holds a pointer to this fixture and must not outlive it.
    SetModalFormHook(nullptr);
    host::win::ResetWindowManager();
    ResetDrawStateForTesting();
    host::sys::testing::ReloadRegistry();
    BibleFixture::TearDown();
}

void ReaderAppFixture::InstallBible() { InstallBible(SmallBible()); }

// Taken by value because type and version are overwritten here, whatever the caller had set. The
// file name written and the one at the end of the listed path must agree.
void ReaderAppFixture::InstallBible(BibleModuleInput input)
{
    input.type = kBibleType;
    input.version = 125;
    WriteDatabase("kjv.pdb", Build(input, CompressorOptions{}));
    ListEntry(kReaderCreator, kBibleType, "\\My Documents\\Orvane\\kjv.pdb");
}

void ReaderAppFixture::ListConcordance()
{
    // A concordance of one word: the concordance mode opens it with the selection.
    ConcordanceModuleInput input;
    input.name = "Small Concordance";
    input.type = kConcordanceType;
    input.version = 125;
    input.words.push_back({{'l', 'i', 'g', 'h', 't'}, {0}});
    PdbContents contents;
    ConcordanceModuleReport report;
    std::string error;
    ASSERT_TRUE(BuildConcordanceModule(input, &contents, &report, &error)) << error;
    WriteDatabase("kjvc.pdb", contents);
    ListEntry(kConcordanceCreator, kConcordanceType, "\\My Documents\\Orvane\\kjvc.pdb");
}

void ReaderAppFixture::ListEntry(u32 creator, u32 type, const std::string& path, u16 version)
{
    DatabaseList list;
    ASSERT_TRUE(list.Open(kDatabaseListType, kReaderCreator, kDatabaseListName));
    // Zeroed first, so fields not set below do not hold stray values.
    DatabaseListEntry entry{};
    entry.identity.creator = creator;
    entry.identity.type = type;
    ASSERT_TRUE(SetIdentityPath(&entry.identity, path.c_str()));
    entry.version = version;
    ASSERT_TRUE(list.Write(0xFFFF, &entry));
    list.Close();
}

void ReaderAppFixture::StorePreferencesNamingBible()
{
    SelectionRecord selection{};
    selection.bible = kBibleType;
    StoreInstallerPreferences(selection);
}

void ReaderAppFixture::StoreInstallerPreferences(const SelectionRecord& selection)
{
    // Much shorter than the full 6024-byte record: it ends just before offset 296. The selection
    // lies at offset 4 and the flag at 88, the same places as in the default record table.
    u8 record[296] = {};
    std::memcpy(record + 4, &selection, sizeof selection);
    record[88] = 1;  // use the default translation's concordance
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Lumera", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"Preferences", 0, REG_BINARY, record, sizeof record);
    RegCloseKey(key);
}

void ReaderAppFixture::InstallSibling(u32 kind)
{
    // Kind 1 is the first program and any other value the second. The file holds only a word of
    // text, so it can be found but not run.
    const char* file = kind == 1 ? "vesk.exe" : "toln.exe";
    std::filesystem::create_directories(m_root / "Programs");
    std::ofstream(m_root / "Programs" / file) << "program";
    SetCommonValue(kind == 1 ? u"veskpath" : u"tolnpath", u"\\Programs");
}

// Clears what an earlier run recorded, so a test that starts twice sees only the latest run. The
// application object is made before AfxWinInit, as MFC expects.
void ReaderAppFixture::BeginRun(const char16_t* line)
{
    m_alerts.clear();
    m_alertTexts.clear();
    m_formsRun.clear();
    m_app = std::make_unique<CReaderMainApp>();
    ASSERT_TRUE(AfxWinInit(HINSTANCE(1u), HINSTANCE(), const_cast<char16_t*>(line), SW_SHOWNORMAL));
}

CReaderMainApp& ReaderAppFixture::StartWithCommandLine(const char16_t* line)
{
    BeginRun(line);
    EXPECT_TRUE(m_app->InitInstance());
    EXPECT_GE(RunUntilIdle(), 0);
    return *m_app;
}

// Launches from the block instead of going through InitInstance. The block is freed here, so the
// caller hands it over and must not use it afterwards.
CReaderMainApp& ReaderAppFixture::StartWithBlock(void* block)
{
    BeginRun(u"");
    m_app->LaunchApplication(block);
    MemBlockFree(block);
    EXPECT_GE(RunUntilIdle(), 0);
    return *m_app;
}

// Through the application's message filter, as its loop runs them.
int ReaderAppFixture::RunUntilIdle()
{
    // Messages that keep posting new ones would otherwise hang the test; past this bound the run
    // is reported as never idle.
    constexpr int kBound = 10000;
    MSG msg;
    int count = 0;
    // The peek leaves the message in the queue, so that PumpMessage is the one to take it out and
    // handle it.
    for (; PeekMessageW(&msg, HWND(), 0, 0, PM_NOREMOVE); ++count) {
        if (count > kBound)
            return kNeverIdle;
        if (!AfxGetThread()->PumpMessage())
            return kQuit;
    }
    return count;
}

void ReaderAppFixture::Stop()
{
    RunUntilIdle();  // what the test left in the queue, as the loop would have handled it
    m_app->ExitInstance();
    AfxWinTerm();
    // Leaves the pointer null, which is how TearDown knows that there is nothing left to stop.
    m_app.reset();
    host::win::ResetWindowManager();
    ResetDrawStateForTesting();
}

CHistoryList* ReaderAppFixture::ReplaceHistory(CReaderMainApp& app, std::initializer_list<u16> verses)
{
    CHistoryList* history = app.GetReferencesDatabase()->GetHistory();
    // Asks for the first item afresh each time, so the loop never steps on from an item it has
    // just erased.
    while (LocationRecord* item = history->NextItem(nullptr))
        history->Erase(item);
    // Pushed in the order given, so the last verse is the latest entry.
    for (u16 verse : verses) {
        u8 unit[3];
        WriteChapterUnit(unit, verse);
        LocationRecord* item = LocationRecord::Create(kLocationBiblePosition, verse, sizeof unit, unit, "");
        history->Push(item);
        LocationRecord::Free(item);
    }
    return history;
}

std::vector<u8> ReaderAppFixture::StoredPreferences() const
{
    std::vector<u8> bytes;
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Lumera", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return bytes;
    // The record may be split over several values, which are joined in this order. The first
    // missing one ends the search, and an empty result means that none was found.
    for (const char16_t* name : {u"Preferences", u"Preferences1", u"Preferences2"}) {
        // The first query fetches only the size, and the second fills a buffer of that length.
        DWORD size = 0;
        if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
            break;
        std::vector<u8> chunk(size);
        RegQueryValueExW(key, name, nullptr, nullptr, chunk.data(), &size);
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + size);
    }
    RegCloseKey(key);
    return bytes;
}
