// Form 1000, the main reading form of the Bible mode: one or two panes of Bible text (the
// second Bible below the first in split view), a commentary in the first pane, a popup over
// the panes for what a tap finds, the menu bar with the navigation labels and two selectors,
// the command toolbar and the book suggestion bar. The form listens to the application and
// lays itself out again on every relayout update.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/forms/DirectionHandler.h"
#include "PAL/gadgets/ButtonBarGadget.h"
#include "PAL/system/GrowArray.h"
#include "PAL/textview/PopupTextWindow.h"
#include "PAL/textview/RegionTextView.h"
#include "content/formatters/ArticleFormatter.h"
#include "content/formatters/HighlightDecorator.h"
#include "content/formatters/MorphologyDecorator.h"
#include "content/formatters/SimpleStyleFormatter.h"
#include "content/formatters/VerseFormatter.h"
#include "content/userdata/DisplayPrefs.h"
#include "host/classlib/CMenu.h"
#include "reader/annotations/AnnotationCommands.h"
#include "reader/common/AppListener.h"
#include "reader/mainform/BookSuggestionBar.h"
#include "reader/mainform/ReadingCommandBar.h"
#include "reader/mainform/ReadingLayout.h"
#include "reader/mainform/ReadingNavigationBar.h"
#include "reader/mainform/ReadingPacer.h"
#include "reader/mainform/ReadingTipGadget.h"
#include "reader/mainform/TextSelection.h"
#include "reader/mainform/VerseEntry.h"
#include "resources/bible/mainform_ids.h"
#include "study/modules/CommentaryFormatter.h"
#include "study/modules/CommentaryToolbar.h"
#include "study/modules/StrongsFormatter.h"
#include "study/modules/TapModeToolbar.h"

class CFormatterHost;
class CReadingHost;

// Controls of dialog 1000 and the gadget ids without a control.
constexpr u16 kPane1ViewID = 1002;
constexpr u16 kPane1ScrollBarID = 1003;
constexpr u16 kPane1ButtonID = 1004;
constexpr u16 kPane2ViewID = 1005;
constexpr u16 kPane2ScrollBarID = 1006;
constexpr u16 kPane2ButtonID = 1007;
constexpr u16 kPopupViewID = 1008;
constexpr u16 kPopupScrollBarID = 1009;
constexpr u16 kTapModeSelectorID = 33782;
constexpr u16 kCommentarySelectorID = 33786;

// The pane buttons: their command ids are their picture ids.
constexpr u16 kOpenSecondPaneCommand = 1002;
constexpr u16 kCloseSecondPaneCommand = 1000;
constexpr u16 kPaneButtonSize = 14;
constexpr u16 kPaneButtonRowHeight = 15;

// The menu-bar template, its button's label and the four menus cascaded into its popup.
constexpr u16 kReadingMenuBarResource = 1000;
constexpr u16 kBibleMenuLabelString = 32775;
constexpr u16 kBookMenuID = IDR_MENU_BOOK;
constexpr u16 kEditMenuID = IDR_MENU_EDIT;
constexpr u16 kViewMenuID = IDR_MENU_VIEW;
constexpr u16 kReadMenuID = IDR_MENU_READ;
constexpr DWORD kReadingMenuBarStyle = 0x50002800;
constexpr UINT kReadingMenuBarWindowID = 59392;

// Commands of the navigation label bar (57444 to 57461) and the menu items the form enables.
constexpr u16 kFirstNavigationCommand = 57444;
constexpr u16 kLastNavigationCommand = 57461;
constexpr u16 kCopyActiveVerseCommand = IDM_EDIT_COPY_ACTIVE_VERSE;
constexpr u16 kCopyHighlightCommand = IDM_EDIT_COPY_HIGHLIGHT;

// A text pane: a text view over its placeholder controls and, beside its scroll bar, a bar of
// one button that opens (pane 1) or closes (pane 2) the second pane.
class CReadingPane : public CControlTextView {
public:
    CReadingPane(CPALForm* form, u16 viewID, u16 scrollBarID, u16 buttonID);

    void Open() override;
    void Update() override;
    bool PreviewEvent(PalEvent* event) override;

    CButtonBarGadget& ButtonBar() { return m_buttonBar; }
    bool HasText() const { return Text() != nullptr; }
    CTextFormatter* Formatter() const { return m_formatter; }

private:
    // The button's command and picture: 1002 for pane 1, 1000 for pane 2.
    u16 ButtonCommand() const;

    CButtonBarGadget m_buttonBar;
};

// The popup over the panes: arrow keys scroll it and never close it.
class CReadingPopup : public CControlPopup, public CDirectionHandler {
public:
    // The host's display preferences say whether a page keeps the last line in view.
    CReadingPopup(CPALForm* form, const CFormatterHost& host);

    bool IsDismissEvent(const PalEvent* event) override;
    bool OnDirection(u32 direction) override;

    // The rectangle the last popup was shown beside (form coordinates).
    PalRect& Anchor() { return m_anchor; }
    CDirectionHandler* DirectionHandler() { return this; }

private:
    const CFormatterHost& m_host;
    PalRect m_anchor{};
};

class CReadingForm : public CPALForm,
                     public CPopupListener,
                     public CAppListener,
                     public CVerseEntryListener,
                     public CDirectionHandler,
                     public CHighlightSource {
public:
    explicit CReadingForm(CReadingHost& reader);
    ~CReadingForm() override;

    // Form life cycle (ReadingForm.cpp, ReadingFormLayout.cpp).
    void OnOpen() override;
    void OnUpdate() override;
    void Draw() override;
    void OnClose() override;
    // Events and commands (ReadingFormEvents.cpp, ReadingFormCommands.cpp).
    bool PreHandleEvent(PalEvent* event) override;
    bool HandleEvent(PalEvent* event) override;

    virtual void OnTapModeChosen(u16 mode);
    virtual void OnTapModeButton();
    virtual void OnCommentaryLevelChosen(u8 item);
    virtual void OnCommentaryLevelButton();

    // The popup (ReadingForm.cpp).
    void OnPopupShown(CPopupTextWindow* popup) override;
    void OnPopupHidden(CPopupTextWindow* popup) override;

    // The application's notifications (ReadingFormListener.cpp).
    void OnPrefsChanged(const ReaderPrefs* now, const ReaderPrefs* before) override;
    void OnLocation(const LocationRecord* record) override;
    void OnVerse(u16 verse) override;
    void OnNotesChanged() override;
    void OnReadingState(u32 now, u32 before) override;
    void OnSelectionApplied() override;
    void OnDatabasesClosing() override;
    void OnTapMode() override;
    void OnMarksChanged() override;

    // Direct verse entry changed: the labels echo it (ReadingFormVerseEntry.cpp).
    void OnVerseEntryChanged() override;
    // The arrow keys while the popup is hidden (ReadingFormToggles.cpp).
    bool OnDirection(u32 direction) override;

    // Drops the panes' texts and formatters and the formatters' records.
    void Release();
    // Asks for a new layout and a draw of form 1000; one asked for and not yet made serves
    // (a place shown asks once for its passage and once for its verse).
    void RequestRelayout();

    // Commands (ReadingFormCommands.cpp).
    void RunNavigationCommand(u16 command);
    void OnSelectVerse();
    void OnNextImagedVerse();
    void OnHighlightMode();
    void OnToggleBookmarkBrowsing();
    // Sets the tap mode, making sure a usable category exists for it.
    void SetTapModeChecked(u32 mode);
    void OpenSecondPane();
    void CloseSecondPane();

    // The book suggestion bar, the command toolbar's taps (ReadingFormToggles.cpp), the keys
    // beyond the arrows and typed verses, the display switches, the selection tracker and
    // copying, and reading mode.
    void OnBookSuggestionPicked(u16 command);
    bool OnCommandBarSelect(u16 command);
    bool OnKeyDown(const PalEvent* event);
    bool RunDisplayToggle(u16 command);
    // The moves of the arrow keys from the current verse, across chapters and books in the
    // main Bible's order (ReadingFormMoves.cpp).
    void MoveVerse(bool forward);
    void MovePage(bool forward);
    void ScrollLine(bool forward);
    void MoveChapter(bool forward);
    // The display switches and the commands beside them (ReadingFormToggles.cpp).
    void ToggleFootnotes();
    void ToggleCrossReferences();
    void ToggleStrongsNumbers();
    void ChooseBible();
    void EnterConcordance();
    void EnterExplorer();
    // While a tap mode is on and the popup hidden, the pen's events and text taps go to the
    // selection tracker first; true when it took the event.
    bool RouteTapToSelection(PalEvent* event);
    void OnCopyVerses();
    void OnCopyActiveVerse();
    void OnCopyHighlight();
    // The selection lent to the highlight command (ReadingFormSelection.cpp).
    void GetSelection(u16* start, u16* end) override;
    bool MapSelection(u16 start, u16 end, BookmarkRange* range) override;
    void ClearSelection() override;
    void RunReading(u32 mode);
    // Called before every step of a smooth or wrapping scroll; false stops the scroll.
    static bool OnScrollStep(void* form);

    // Reading mode (ReadingFormReading.cpp): the pane shows the current ribbon's text with
    // the reading display preferences and the hardware keys are the form's until it stops.
    void StartReadingMode();
    void StopReadingMode();
    void PostReadingRun(u32 mode);
    // After every scroll of the first pane: the device kept awake, the text above trimmed,
    // the ribbon moved to the verse now at the top.
    void ReadingStep(u16 lines);
    bool IsReadingModeOn() const { return m_readingModeOn != 0; }
    bool IsReadingLoopRunning() const { return m_reading != 0; }

    // What the event handlers, the commands and the tests reach.
    CReadingHost* Reader() const { return m_host; }
    CTextSelection& Selection() { return m_selection; }
    CHighlightDecorator& HighlightDecorator1() { return m_highlight1; }
    CHighlightDecorator& HighlightDecorator2() { return m_highlight2; }
    CVerseFormatter& VerseFormatter1() { return m_verseFormatter1; }
    CVerseFormatter& VerseFormatter2() { return m_verseFormatter2; }
    CCommentaryFormatter& CommentaryFormatter() { return m_commentaryFormatter; }
    CSimpleStyleFormatter& PopupStyleFormatter() { return m_popupStyleFormatter; }
    CPopupLinkFormatter& PopupLinkFormatter() { return m_popupLinkFormatter; }
    CStrongsFormatter& StrongsFormatter() { return m_strongsFormatter; }
    CArticleFormatter& ArticleFormatter() { return m_articleFormatter; }
    CReadingNavigationBar& NavigationBar() { return m_menuBar; }
    CReadingPane& Pane1() { return m_pane1; }
    CReadingPane& Pane2() { return m_pane2; }
    CReadingPopup& Popup() { return m_popup; }
    const PalRect& Separator() const { return m_separator; }
    CVerseEntry& VerseEntry() { return m_verseEntry; }
    CBookSuggestionBar& SuggestionBar() { return m_suggestionBar; }
    GrowArray<CDirectionHandler*>& DirectionHandlers() { return m_directionHandlers; }
    ReadingPacer& Pacer() { return m_pacer; }
    u32 SavedIdleTimeout() const { return m_savedIdleTimeout; }
    CReadingCommandBar& CommandBar() { return m_commandBar; }
    CTapModeToolbar& TapModeSelector() { return m_tapModeSelector; }
    CCommentaryToolbar& CommentarySelector() { return m_commentarySelector; }
    CReadingTipGadget& Tips() { return m_tips; }
    // Whether the popup shows now.
    bool IsPopupShown() { return m_popup.IsVisible(); }
    // Hides the popup and drops its text.
    void HidePopup();

protected:
    // Shows or hides the two selectors' menu-bar buttons while form 1000 is active.
    void ShowSelectors(bool show);
    // The pane's scroll bar above or below the popup.
    void StackScrollBars(bool top);
    // Pane texts for a location (ReadingFormListener.cpp).
    void ShowBiblePassage(const LocationRecord* record);
    void ShowCommentary(const LocationRecord* record);
    void ShowPane1Passage(const u8* reference);
    // The passage in the first pane, and in the second when a second Bible is open.
    void ShowPassages(const u8* reference);
    void PreSelect(const LocationRecord* record);

    // Reading mode's parts (ReadingFormReading.cpp).
    void RestoreDisplayPrefs();
    void RegisterHardwareKeys();
    void UnregisterHardwareKeys();
    // Gives back what reading mode took when the form closes with it still on.
    void ReleaseReadingMode();
    void StartPacer(u32 mode);
    void EndPacer();
    // The keep-awake key, pressed when due or, with `now`, at once.
    void PressKeepAwake(bool now);
    // Waits for a message, at most until the deadline (when given) or the next keep-awake press.
    void WaitBetweenPolls(const u32* deadline);
    // False when the pane could not move (the end of the text).
    bool ScrollReadingPane(u16 lines);
    // The lines wholly shown, less the one kept in view when the preferences ask for it.
    u16 ReadingPageLines();
    void RunAutoScroll();
    void RunScreenWrap();
    void RunAutomatic(u32 mode);
    void RunManual();
    bool WaitManualKey(u16* lines);
    u32 PollManual(u16* lines);
    bool PaceScrollStep();
    bool PauseFromStep();
    u32 PollRunning(u32 deadline);
    u32 RunPaused();
    u32 PollPaused();
    // The part of the running and paused polls that the head of the queue decides: a tap on a
    // reading button gives readingButtonResult, any other tap stops, a key goes to keyResult.
    u32 PollReadingHead(u32 readingButtonResult, u32 (*keyResult)(const MSG& msg));
    // The reading button under a tap (a kReadingAction), or 0.
    u32 ReadingButtonOf(const MSG& msg);
    // Takes the tap out of the queue: true when it lies on Pause or Resume.
    bool TapsPauseOrResume(const MSG& msg);
    u32 DispatchWhileReading(const MSG& msg);
    void RepostKeptMessages();

    CReadingHost* m_host;
    CTextSelection m_selection{5};
    CHighlightDecorator m_highlight1;
    CMorphologyDecorator m_morphology;
    CHighlightDecorator m_highlight2;
    CVerseFormatter m_verseFormatter1;
    CVerseFormatter m_verseFormatter2;
    CCommentaryFormatter m_commentaryFormatter;
    CSimpleStyleFormatter m_popupStyleFormatter;
    CPopupLinkFormatter m_popupLinkFormatter;
    CStrongsFormatter m_strongsFormatter;
    CArticleFormatter m_articleFormatter;
    CReadingNavigationBar m_menuBar;
    CReadingPane m_pane1;
    CReadingPane m_pane2;
    CReadingPopup m_popup;
    PalRect m_separator{};
    CVerseEntry m_verseEntry;
    CBookSuggestionBar m_suggestionBar;
    GrowArray<CDirectionHandler*> m_directionHandlers{10};
    ReadingPacer m_pacer{};
    u32 m_savedIdleTimeout = 0;
    u32 m_keepAwakeLast = 0;
    u32 m_keepAwakeNext = 0;
    CReadingCommandBar m_commandBar;
    CTapModeToolbar m_tapModeSelector;
    CCommentaryToolbar m_commentarySelector;
    u8 m_reading = 0;
    u8 m_readingModeOn = 0;
    u8 m_pauseRequest = 0;
    DisplayPrefs m_savedDisplay{};
    GrowArray<MSG> m_keptMessages{4};
    CReadingTipGadget m_tips;
    u8 m_relayoutAsked = 0;
};

// The Pocket PC form: the menu bar with the "Bible" menu and its four cascades, the menus'
// updates and the commands of the bar routed to the selectors or queued as bar events.
class CReadingFormPpc : public CReadingForm {
public:
    explicit CReadingFormPpc(CReadingHost& reader);
    ~CReadingFormPpc() override;

    void OnOpen() override;
    void OnTapModeChosen(u16 mode) override;
    void OnTapModeButton() override;
    void OnCommentaryLevelChosen(u8 item) override;
    void OnCommentaryLevelButton() override;
    void OnTapMode() override;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override;

    CMenu& BookMenu() { return m_bookMenu; }
    CMenu& EditMenu() { return m_editMenu; }
    CMenu& ViewMenu() { return m_viewMenu; }
    CMenu& ReadMenu() { return m_readMenu; }

private:
    void InsertCascades(HMENU popup);
    void UpdateMenuItems(HMENU popup);

    CMenu m_bookMenu;
    CMenu m_editMenu;
    CMenu m_viewMenu;
    CMenu m_readMenu;
};

// What a tap in a pane or the popup finds, acted on by its kind; true when the tap is done
// (a tap in the popup then hides it).
bool FollowPaneLink(CReadingForm* form, CTextView* view, u32 point);
