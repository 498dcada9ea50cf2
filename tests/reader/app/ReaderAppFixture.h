// The reader's application object started and stopped over a seeded device: a small Bible
// in the database folder and the database list, a stored preferences record naming it, the
// sibling programs' folders in the registry, and every alert answered and recorded.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "BibleFixture.h"
#include "reader/app/ReaderApp.h"

class CHistoryList;

// Sets a text value of HKEY_LOCAL_MACHINE "Software\ZEL\Common".
void SetCommonValue(const char16_t* name, const std::u16string& value);

class ReaderAppFixture : public BibleFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The Bible file in the database folder and its database list entry; the small Bible of
    // the module tests unless another is given (its type and version become the fixture's).
    void InstallBible();
    void InstallBible(BibleModuleInput input);
    // The Bible's concordance (a one-word module) and its database list entry.
    void ListConcordance();
    void ListEntry(u32 creator, u32 type, const std::string& path, u16 version = 125);
    // The stored preferences record: the installer's 296 bytes, naming the Bible.
    void StorePreferencesNamingBible();
    // The same naming the databases of the selection.
    static void StoreInstallerPreferences(const SelectionRecord& selection);
    // "veskpath" or "tolnpath" naming a folder that holds the program file.
    void InstallSibling(u32 kind);

    // A fresh program object, started with a command line (InitInstance) or a launch block,
    // run until idle. The block is freed after the start, as the PAL does.
    CReaderMainApp& StartWithCommandLine(const char16_t* line);
    CReaderMainApp& StartWithBlock(void* block);
    // Runs the queue until idle: the messages handled, kNeverIdle when it never became idle,
    // kQuit when the program's loop would have ended.
    static constexpr int kNeverIdle = -1;
    static constexpr int kQuit = -2;
    int RunUntilIdle();
    // A fresh program object, not started yet.
    void BeginRun(const char16_t* line);
    // Stops the program object and forgets it.
    void Stop();

    // Empties the history and pushes a chapter place per verse, the last one current.
    static CHistoryList* ReplaceHistory(CReaderMainApp& app, std::initializer_list<u16> verses);

    // The stored record's bytes, read back from the registry.
    std::vector<u8> StoredPreferences() const;

    std::unique_ptr<CReaderMainApp> m_app;
    // The ids of the alerts shown, in order (0 for a text no id here has).
    std::vector<u16> m_alerts;
    // Their texts as shown, in the same order.
    std::vector<std::u16string> m_alertTexts;
    // The ids of the forms run modally, in order.
    std::vector<u16> m_formsRun;
};
