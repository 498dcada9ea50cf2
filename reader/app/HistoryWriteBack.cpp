// The once-a-minute write-back of the references database.
#include "reader/app/HistoryWriteBack.h"

#include "host/win/WinUser.h"
#include "reader/annotations/ReferenceChanges.h"
#include "reader/app/ReaderApp.h"

namespace {

constexpr UINT_PTR kWriteBackTimerID = 0x5742;

void WriteBackNow(HWND, UINT, UINT_PTR, DWORD)
{
    // A modal form or the reading loop may hold pointers into the records, which a write-back
    // moves: it waits for a tick after they have ended.
    CReaderApp* app = TheReaderApp();
    CReferencesDatabase* db = app ? app->GetReferencesDatabase() : nullptr;
    if (db && db->IsOpen() && !app->AnyFormRunsModally() && app->ReadingState() == kReadingStopped)
        CommitReferences(*db);
}

}  // namespace

void StartHistoryWriteBack(CReaderApp& app) { SetTimer(app.MainWindow(), kWriteBackTimerID, kHistoryWriteBackMs, WriteBackNow); }

void StopHistoryWriteBack(CReaderApp& app) { KillTimer(app.MainWindow(), kWriteBackTimerID); }
