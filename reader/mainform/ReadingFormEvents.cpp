// The reading form's event handler: the sources an event is offered to, in a fixed order,
// the first that takes it deciding.
#include <algorithm>

#include "PAL/gadgets/ButtonBarGadget.h"
#include "PAL/gadgets/SelectorGadget.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/ReferencesDatabase.h"
#include "reader/common/BiblePosition.h"
#include "reader/common/DeferredAppEvents.h"
#include "reader/common/ReaderEvents.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/ReadingFormCommandIds.h"
#include "reader/mainform/ReadingHost.h"
#include "reader/mainform/ReadingLayout.h"

namespace {

struct TapPoint {
    u16 viewID;
    u32 point;  // x in the low half, y in the high half
};

TapPoint ReadTap(const PalEvent& event)
{
    const TextViewTap tap = ReadTextViewTap(event);
    return {tap.viewID, u32(u16(tap.x)) | u32(u16(tap.y)) << 16};
}

}  // namespace

// The Edit and View commands that are the form's own; false for any other.
static bool RunMenuCommand(CReadingForm& form, u16 command)
{
    switch (command) {
    case kToggleBookmarkBrowsingCommand:
        form.OnToggleBookmarkBrowsing();
        return true;
    case kSelectVerseCommand:
        form.OnSelectVerse();
        return true;
    case kCopyVersesCommand:
        form.OnCopyVerses();
        return true;
    case kCopyActiveVerseCommand:
        form.OnCopyActiveVerse();
        return true;
    case kCopyHighlightCommand:
        form.OnCopyHighlight();
        return true;
    case kNextImagedVerseCommand:
        form.OnNextImagedVerse();
        return true;
    case kHighlightModeCommand:
        // Only over Bible text; elsewhere the command is not the form's.
        if (form.Pane1().Formatter() != &form.VerseFormatter1())
            return false;
        form.OnHighlightMode();
        return true;
    case kSearchCommand:
    case kExploreCommand:
    case kNavChooseBible:
        return form.RunDisplayToggle(command);
    default:
        return command >= kFirstDisplayToggleCommand && command <= kLastDisplayToggleCommand &&
               form.RunDisplayToggle(command);
    }
}

// Whether the current history item shows the Bible at a verse, where typed keys choose a verse:
// a passage, and also a place reached from the concordance, a ribbon or a bookmark. A
// commentary entry is no Bible passage.
static bool AtBiblePassage(CReadingHost* app)
{
    CReferencesDatabase* references = app->GetReferencesDatabase();
    CHistoryList* history = references && references->IsOpen() ? references->GetHistory() : nullptr;
    const LocationRecord* current = history ? history->GetCurrent() : nullptr;
    return current && IsBiblePositionKind(current->Kind()) && current->Kind() != kLocationCommentary;
}

bool CReadingForm::PreHandleEvent(PalEvent* event)
{
    if (!IsPopupShown() && AtBiblePassage(m_host))
        m_verseEntry.FilterKey(event);
    return false;
}

bool CReadingForm::HandleEvent(PalEvent* event)
{
    // Reading mode, the selection tracker and the modal forms of the commands pump messages
    // inside this handler: what would close the modules or this form waits until it returns.
    DeferringScope running(m_host->DeferredEvents());
    const bool popupShown = IsPopupShown();
    if (RouteTapToSelection(event))
        return true;
    switch (event->eType) {
    case textViewTapEvent: {
        const TapPoint tap = ReadTap(*event);
        if (tap.viewID == kPopupViewID) {
            if (FollowPaneLink(this, m_popup.GetTextView(), tap.point))
                HidePopup();
            return true;
        }
        if (tap.viewID == kPane1ViewID || tap.viewID == kPane2ViewID) {
            FollowPaneLink(this, tap.viewID == kPane1ViewID ? &m_pane1 : &m_pane2, tap.point);
            return true;
        }
        break;
    }
    case buttonBarSelectEvent: {
        const ButtonBarSelection bar = ReadButtonBarSelection(*event);
        if (bar.gadgetID == kPane1ButtonID && bar.commandID == kOpenSecondPaneCommand) {
            OpenSecondPane();
            return true;
        }
        if (bar.gadgetID == kPane2ButtonID && bar.commandID == kCloseSecondPaneCommand) {
            CloseSecondPane();
            return true;
        }
        if (bar.gadgetID == kReadingMenuBarID) {
            RunNavigationCommand(bar.commandID);
            return true;
        }
        if (bar.gadgetID == kReadingCommandBarID)
            return OnCommandBarSelect(bar.commandID);
        if (bar.gadgetID == kBookSuggestionBarID) {
            OnBookSuggestionPicked(bar.commandID);
            return true;
        }
        break;
    }
    case menuEvent:
        if (RunMenuCommand(*this, event->data.menu.itemID))
            return true;
        break;
    case gadgetNotifyEvent: {
        const u16 source = event->data.gadgetNotify.sourceID;
        const u16 subCode = event->data.gadgetNotify.subCode;
        const u8 item = static_cast<u8>(event->data.gadgetNotify.selection);
        if (source == kTapModeSelectorID || source == kCommentarySelectorID) {
            const bool tapMode = source == kTapModeSelectorID;
            if (subCode == selectorItemChosen)
                tapMode ? OnTapModeChosen(item) : OnCommentaryLevelChosen(item);
            else if (subCode == selectorButtonTapped)
                tapMode ? OnTapModeButton() : OnCommentaryLevelButton();
            else
                break;
            return true;
        }
        if (source == kReadingTipsGadgetID && subCode == kHotspotTapSubCode) {
            const HotspotTap tap = ReadHotspotTap(*event);
            m_tips.ShowTip(0, tap.regionID, tap.regionSubID, tap.firstTap ? kReadingTipsHintTextID : 0);
            return true;
        }
        break;
    }
    default:
        break;
    }
    if (event->eType == keyDownEvent) {
        if (!popupShown && AtBiblePassage(m_host) && m_verseEntry.HandleEvent(event))
            return true;
        if (DispatchDirectionKey(&m_directionHandlers, event))
            return true;
        return OnKeyDown(event);
    }
    if (event->eType == readingRunEvent) {
        RunReading(ReadReadingRunRequest(*event).mode);
        return true;
    }
    return false;
}

// Up and down page through the popup's text, a page being the lines wholly shown (less the
// one kept in view when the preferences ask for it); left and right do nothing there.
bool CReadingPopup::OnDirection(u32 direction)
{
    CTextView* view = GetTextView();
    i32 step;
    if (direction == kDirectionPageUp || direction == kDirectionPageDown) {
        step = PageLines(view->GetVisibleLineCount(true), m_host.GetDisplayPrefs().viewLastLine);
    } else if (direction == kDirectionLineUp || direction == kDirectionLineDown) {
        step = 1;
    } else {
        return true;
    }
    const i32 top = view->TopLine();
    const bool down = direction == kDirectionPageDown || direction == kDirectionLineDown;
    const i32 room = down ? view->GetMax() - top : top;
    if (room > 0)
        view->ScrollBy(static_cast<i16>(down ? std::min(step, room) : -std::min(step, room)));
    return true;
}
