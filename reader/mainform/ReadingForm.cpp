// The main reading form's members, its opening and closing, its drawing and its popup.
#include "reader/mainform/ReadingForm.h"

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "content/userdata/NotesAccess.h"
#include "host/win/WinUser.h"
#include "reader/common/ReaderIds.h"
#include "reader/mainform/ReadingHost.h"

namespace {

// Holds the main form together: it wires panes, formatters, decorators, popup and listeners to
// each other and takes them off the shared services again. The constructor and destructor pair the
// input panel registration, while OnOpen and OnClose pair the notes hold, the host listener, the
// scroll callback and the highlight source. The list of direction handlers is shared state: the
// form stands in it while the popup is hidden and the popup's handler while it shows. Relayouts
// are queued as form events, with a flag to keep them from piling up.
u32 ReadBatteryIdleTimeout()
{
    DWORD seconds = 0;
    return SystemParametersInfoW(SPI_GETBATTERYIDLETIMEOUT, 0, &seconds, 0) ? seconds : 0;
}

void RemoveHandler(GrowArray<CDirectionHandler*>& handlers, CDirectionHandler* handler)
{
    // Walks from the end so that a removal does not shift entries still to be looked at. It drops
    // every copy of the handler, not just one.
    for (u32 i = handlers.Count(); i-- > 0;)
        if (handlers[i] == handler)
            handlers.Remove(i);
}

}  // namespace

CReadingForm::CReadingForm(CReadingHost& reader)
    : CPALForm(kReadingFormID),
      m_host(&reader),
      m_menuBar(this),
      m_pane1(this, kPane1ViewID, kPane1ScrollBarID, kPane1ButtonID),
      m_pane2(this, kPane2ViewID, kPane2ScrollBarID, kPane2ButtonID),
      m_popup(this, reader),
      m_verseEntry(reader),
      m_suggestionBar(this, reader),
      m_commandBar(this, kReadingCommandBarID, reader),
      m_tapModeSelector(this, kTapModeSelectorID, reader),
      m_commentarySelector(this, kCommentarySelectorID, reader),
      m_tips(this)
{
    m_savedIdleTimeout = ReadBatteryIdleTimeout();
    m_verseEntry.AddListener(this);
    // The popup starts hidden, so the form itself takes the arrow keys first.
    m_directionHandlers.Append(this);
    if (CInputPanelWatcher* watcher = m_host->InputPanelWatcher())
        watcher->RegisterForm(this);
}

// The host is still used here, so it must outlive the form.
CReadingForm::~CReadingForm()
{
    // Also done in OnClose; repeated so that a form destroyed without closing leaves no pointer to
    // itself behind.
    SetHighlightSource(nullptr);
    if (CInputPanelWatcher* watcher = m_host->InputPanelWatcher())
        watcher->UnregisterForm(this);
}

void CReadingForm::OnOpen()
{
    FrmEraseForm(m_hWnd);
    // Every chapter asks the notes for its marks and the note button: the database stays open.
    HoldNotesDatabase(true);
    m_host->AddListener(this);
    // The callback receives this form as a bare pointer, which is why OnClose has to clear it.
    if (CUiServices* ui = UiServices())
        ui->SetScrollStepCallback(this, &CReadingForm::OnScrollStep);
    // The cached styles are dropped before the formatter is given its Bible, so none carry over
    // from an earlier opening.
    m_verseFormatter1.FreeStyleCache();
    m_verseFormatter1.SetSource(m_host->GetMainBible());
    m_verseFormatter2.FreeStyleCache();
    m_verseFormatter2.SetSource(m_host->GetSecondBible());
    m_commentaryFormatter.SetSource(m_host->GetCommentaryManager());
    m_strongsFormatter.SetSource(m_host->GetStrongsLexiconManager());
    const u32 textSize = m_host->GetDisplayPrefs().textSize;
    m_pane1.Update();
    m_pane1.SetTextSize(textSize);
    m_pane2.Update();
    m_pane2.SetTextSize(textSize);
    m_highlight2.SetFormatter(&m_verseFormatter2);
    // The highlight decorator has its formatter before it starts to listen to the pane.
    m_pane2.AddListener(&m_highlight2);
    m_pane2.AddListener(&m_morphology);
    // From here on, showing or hiding the popup calls OnPopupShown and OnPopupHidden, which swap
    // the direction handlers.
    m_popup.AddListener(this);
    m_popup.GetTextView()->SetTextSize(textSize);
    m_suggestionBar.SetBackgroundColor(0xFFFFFF);
    m_selection.SetView(&m_pane1);
    m_highlight1.SetFormatter(&m_verseFormatter1);
    m_pane1.AddListener(&m_highlight1);
    m_pane1.AddListener(&m_morphology);
    // One morphology decorator listens to both panes and is given the first pane's formatter here.
    m_morphology.SetFormatter(&m_verseFormatter1);
    SetHighlightSource(this);
}

void CReadingForm::Draw()
{
    CPALForm::Draw();
    // A height of 0 means there is no separator to draw.
    if (m_separator.height == 0)
        return;
    if (CUiServices* ui = UiServices())
        ui->FillRect(&m_separator, 0);
}

void CReadingForm::OnClose()
{
    HoldNotesDatabase(false);
    SetHighlightSource(nullptr);
    m_selection.Reset();
    ReleaseReadingMode();
    m_host->RemoveListener(this);
    if (CUiServices* ui = UiServices())
        ui->SetScrollStepCallback(nullptr, nullptr);
}

void CReadingForm::RequestRelayout()
{
    // Showing a place can ask twice, for the passage and for the verse; the second call ends here
    // and one event does for both.
    if (m_relayoutAsked)
        return;
    PalEvent update;
    update.eType = frmUpdateEvent;
    update.data.frmUpdate.formID = kReadingFormID;
    update.data.frmUpdate.updateCode = frmRelayoutUpdateCode;
    // An update the queue had no room for is asked for again next time.
    m_relayoutAsked = EvtAddEventToQueue(&update) ? 1 : 0;
}

void CReadingForm::HidePopup()
{
    // Hidden before its text goes, so an empty popup does not stand over the panes.
    m_popup.Hide();
    m_popup.GetTextView()->SetText(nullptr);
}

void CReadingForm::StackScrollBars(bool top)
{
    for (u16 id : {kPane1ScrollBarID, kPane2ScrollBarID})
        if (HWND bar = GetDlgItem(id))
            SetWindowPos(bar, top ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CReadingForm::OnPopupShown(CPopupTextWindow* popup)
{
    // The form steps out before the popup's handler steps in, so an arrow key scrolls the popup
    // and does not also move the verse.
    RemoveHandler(m_directionHandlers, this);
    m_directionHandlers.Append(m_popup.DirectionHandler());
    StackScrollBars(false);
    // The tips' own popup is left out, as otherwise showing a tip would turn the tips off.
    if (popup->ID() != kReadingTipsPopupID)
        m_tips.DisableTips();
}

void CReadingForm::OnPopupHidden(CPopupTextWindow* popup)
{
    // Should the popup have been reported shown twice, both entries of its handler go here.
    RemoveHandler(m_directionHandlers, m_popup.DirectionHandler());
    m_directionHandlers.Append(this);
    StackScrollBars(true);
    if (popup->ID() != kReadingTipsPopupID)
        m_tips.EnableTips();
}

void CReadingForm::ShowSelectors(bool show)
{
    HWND window = m_hWnd;
    // The casts give the braced list a single element type, which the loop needs because the two
    // selectors are of different classes.
    for (CMenuBarSelector* selector : {static_cast<CMenuBarSelector*>(&m_tapModeSelector),
                                       static_cast<CMenuBarSelector*>(&m_commentarySelector)}) {
        if (show)
            selector->Show(window);
        else
            selector->Hide(window);
    }
}
