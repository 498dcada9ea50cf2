// The main form's keys beyond the arrows and typed verses, its display switches, and the
// commands that choose the Bible or leave for the concordance or the explorer. A switch
// changes one display setting and lets the application spread the change as any other
// preference change.
#include <cstring>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/system/MemBlock.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/ReaderPrefs.h"
#include "content/userdata/ReferencesDatabase.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/ReadingFormCommandIds.h"
#include "reader/mainform/ReadingHost.h"
#include "reader/mainform/StrongsSwitch.h"

namespace {

constexpr u16 kBackspaceKey = 8;
constexpr u16 kSpaceKey = 32;
// Asks for the current place again; no keyboard key has this code, it is posted.
constexpr u16 kShowAgainKey = 310;

// The Strong's mode shown before the last switch to hidden; numbers at program start.
u32 g_rememberedStrongsMode = kStrongsNumbers;

// Changes the application's record and spreads the change against a copy of the old one;
// without room for the copy nothing changes, as the change could not be spread.
template <typename Change>
void ChangeDisplayPrefs(CReadingHost* app, Change change)
{
    auto* before = static_cast<ReaderPrefs*>(MemBlockNew(sizeof(ReaderPrefs)));
    if (!before)
        return;
    ReaderPrefs& live = app->Prefs();
    std::memcpy(static_cast<void*>(before), &live, sizeof live);
    change(live.display);
    app->ApplyPrefsChange(&live, before);
    MemBlockFree(before);
}

}  // namespace

u32 SwitchStrongsMode(u32 mode, u32* rememberedShownMode)
{
    if (mode == kStrongsNumbers || mode == kStrongsMarksOnly) {
        *rememberedShownMode = mode;
        return kStrongsHidden;
    }
    if (*rememberedShownMode != kStrongsNumbers && *rememberedShownMode != kStrongsMarksOnly)
        *rememberedShownMode = kStrongsNumbers;
    return *rememberedShownMode;
}

bool CReadingForm::OnKeyDown(const PalEvent* event)
{
    if (event->eType != keyDownEvent)
        return false;
    switch (event->data.keyDown.chr) {
    case kBackspaceKey: return m_host->RunMenuCommand(kCmdPrevious);
    case kSpaceKey: return m_host->RunMenuCommand(kCmdNext);
    case kShowAgainKey: {
        CReferencesDatabase* references = m_host->GetReferencesDatabase();
        CHistoryList* history = references && references->IsOpen() ? references->GetHistory() : nullptr;
        m_host->GoToLocation(history ? history->GetCurrent() : nullptr, false, 0);
        return true;
    }
    default: return false;
    }
}

bool CReadingForm::RunDisplayToggle(u16 command)
{
    switch (command) {
    // The switches leave the event to later handlers.
    case kCmdFootnotes: ToggleFootnotes(); return false;
    case kCmdCrossReferences: ToggleCrossReferences(); return false;
    case kCmdStrongs: ToggleStrongsNumbers(); return false;
    case kNavChooseBible: ChooseBible(); return true;
    case kSearchCommand: EnterConcordance(); return true;
    case kExploreCommand: EnterExplorer(); return true;
    default: return false;
    }
}

void CReadingForm::ToggleFootnotes()
{
    ChangeDisplayPrefs(m_host, [](DisplayPrefs& display) { display.showFootnotes = display.showFootnotes ? 0 : 1; });
}

void CReadingForm::ToggleCrossReferences()
{
    ChangeDisplayPrefs(m_host, [](DisplayPrefs& display) {
        display.showCrossReferences = display.showCrossReferences ? 0 : 1;
    });
}

void CReadingForm::ToggleStrongsNumbers()
{
    ChangeDisplayPrefs(m_host, [](DisplayPrefs& display) {
        display.strongsNumbers = SwitchStrongsMode(display.strongsNumbers, &g_rememberedStrongsMode);
    });
}

void CReadingForm::ChooseBible() { m_host->PostChooseDatabase(kKindBible); }

void CReadingForm::EnterConcordance() { m_host->EnterConcordanceMode(nullptr, true); }

void CReadingForm::EnterExplorer() { m_host->EnterExplorerMode(nullptr, true); }

// A toolbar button does what the menu item of the same id does.
bool CReadingForm::OnCommandBarSelect(u16 command)
{
    PalEvent event;
    event.eType = menuEvent;
    event.data.menu.itemID = command;
    EvtAddEventToQueue(&event);
    return true;
}
