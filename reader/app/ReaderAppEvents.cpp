// The application's event hooks, its private events, and the listener lists through which
// the open forms hear of changes.
#include "reader/app/ReaderApp.h"

#include <cstring>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/system/MemBlock.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/VerseEntry.h"
#include "study/concordance/ConcordanceForm.h"
#include "study/modules/ExplorerForm.h"

namespace {

// A lookup for the concordance form waits in the queue while the form is being opened; one
// that has gone round this often will never be delivered.
constexpr u16 kLookupRepostBound = 200;

CPALForm* ActiveFormObject()
{
    HWND window = FrmGetActiveForm();
    return window && g_pApplication ? g_pApplication->FindFormByWindow(window) : nullptr;
}

}  // namespace

bool CReaderApp::AppPreviewEvent(PalEvent* event)
{
    switch (event->eType) {
    case applySelectionEvent: {
        if (m_deferredEvents.Keep(*event))
            return true;
        SelectionRecord* record = ReadApplySelectionRequest(*event).copy;
        if (record && MemBlockSize(record) == sizeof(SelectionRecord))
            ApplySelection(record);
        MemBlockFree(record);
        return true;
    }
    case chooseDatabaseEvent:
        ChooseDatabase(ReadChooseDatabaseRequest(*event).kind);
        return true;
    case concordanceLookupEvent:
        return HandleConcordanceLookup(event);
    default:
        break;
    }
    if (FrmGetActiveFormID() == kReadingFormID) {
        if (CPALForm* form = ActiveFormObject())
            return form->PreHandleEvent(event);
    }
    return false;
}

// The concordance form runs the lookup once it is active. Until then the event goes round
// the queue again, but only while the concordance mode is being entered and not for ever.
bool CReaderApp::HandleConcordanceLookup(PalEvent* event)
{
    ConcordanceLookupRequest lookup = ReadConcordanceLookupRequest(*event);
    char* word = lookup.word;
    if (FrmGetActiveFormID() == kConcordanceFormID) {
        // The form takes the word, or shows its newest lookup without one.
        if (auto* form = dynamic_cast<CConcordanceForm*>(ActiveFormObject()))
            form->ShowLookup(word, lookup.option);
        else
            MemBlockFree(word);
        return true;
    }
    if (m_nMode != kProductConcordance || lookup.reposts >= kLookupRepostBound) {
        MemBlockFree(word);
        return true;
    }
    ++lookup.reposts;
    if (!PostConcordanceLookupRequest(lookup))
        MemBlockFree(word);
    return true;
}

bool CReaderApp::AppHandleEvent(PalEvent* event)
{
    switch (event->eType) {
    case frmLoadEvent: {
        u16 formID = event->data.frmLoad.formID;
        if (formID == kConcordanceFormID)
            return CreateConcordanceForm(*this) != nullptr;
        if (formID == kExplorerFormID)
            return CreateExplorerForm(*this);
        // The three modeless forms of the product modes are made here when their classes
        // exist; every other form is made by the code that runs it. They delete themselves
        // when closed.
        if (formID == kReadingFormID) {
            auto* form = new CReadingFormPpc(*this);
            form->SetAutoDelete(1);
            form->Create();
            return true;
        }
        return formID == kReadingFormID || formID == kConcordanceFormID || formID == kExplorerFormID;
    }
    case menuEvent:
        return RunMenuCommand(event->data.menu.itemID);
    case keyDownEvent: {
        // The keys that type text go on to the window with the keyboard focus (an edit box, say).
        if (IsVerseEntryKey(event->data.keyDown.chr))
            return false;
        CPALForm* form = ActiveFormObject();
        return form && form->DispatchEvent(event);
    }
    case relaunchEvent:
        if (m_deferredEvents.Keep(*event))
            return true;
        OnRelaunch(event->data.relaunch.launchBlock);
        return true;
    case returnToSenderEvent:
        OnReturnToSender(ReadReturnToSenderRequest(*event).creator);
        return false;
    default:
        return false;
    }
}

// A second start hands over its command line; the reader shows what it names.
void CReaderApp::OnRelaunch(void* block)
{
    if (!block)
        return;
    if (IsLaunchBlock(block, launchOpenCommandLine)) {
        auto* text = static_cast<char16_t*>(LaunchBlockPointer(block));
        // The copy was made from what the other process sent: it must end inside its block.
        u32 chars = text ? MemBlockSize(text) / sizeof(char16_t) : 0;
        if (chars && std::char_traits<char16_t>::find(text, chars, u'\0')) {
            DecodeLaunchBlock(block);
            m_nMode = kProductReader;
            if (FrmGetActiveFormID() != kReadingFormID)
                FrmGotoForm(kReadingFormID);
            PostApplySelection(&m_prefs.selection);
        }
        MemBlockFree(text);
    }
    MemBlockFree(block);
}

BOOL CReaderApp::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kStopMessage && m_deferredEvents.KeepStop())
        return TRUE;
    return CAppBase::PreTranslateMessage(msg);
}

bool CReaderApp::AppHandleFormEvent(CPALForm* form, PalEvent* event)
{
    return m_pInputPanelWatcher && m_pInputPanelWatcher->HandleEvent(form, event);
}

void CReaderApp::PostApplySelection(const SelectionRecord* record)
{
    auto* copy = static_cast<SelectionRecord*>(MemBlockNew(sizeof(SelectionRecord)));
    if (!copy)
        return;
    std::memcpy(copy, record, sizeof(SelectionRecord));
    if (!PostApplySelectionRequest({copy}))
        MemBlockFree(copy);
}

void CReaderApp::PostChooseDatabase(u32 kind)
{
    PostChooseDatabaseRequest({kind});
}

void CReaderApp::PostConcordanceLookup(char* word, i16 option)
{
    if (!PostConcordanceLookupRequest({option, word, 0}))
        MemBlockFree(word);
}

void CReaderApp::SetReadingState(u32 state)
{
    u32 before = m_nReadingState;
    m_nReadingState = state;
    for (CAppListener* listener : m_listeners)
        listener->OnReadingState(state, before);
}

void CReaderApp::StartReading()
{
    if (m_nReadingState == kReadingStopped || m_nReadingState == kReadingPaused)
        SetReadingState(kReadingRunning);
}

void CReaderApp::PauseReading()
{
    if (m_nReadingState == kReadingRunning)
        SetReadingState(kReadingPaused);
}

void CReaderApp::StopReading()
{
    if (m_nReadingState == kReadingRunning || m_nReadingState == kReadingPaused)
        SetReadingState(kReadingStopped);
}

void CReaderApp::SetTapMode(u32 mode)
{
    m_nTapMode = mode;
    for (CAppListener* listener : m_listeners)
        listener->OnTapMode();
}

void CReaderApp::SetSearchMatchCount(u16 count, u32 final)
{
    m_nSearchMatchCount = count;
    for (CSearchListener* listener : m_searchListeners)
        listener->OnMatchCount(count, final != 0);
}

void CReaderApp::NotifyNotesChanged()
{
    for (CAppListener* listener : m_listeners)
        listener->OnNotesChanged();
}

void CReaderApp::NotifyMarksChanged()
{
    for (CAppListener* listener : m_listeners)
        listener->OnMarksChanged();
}
