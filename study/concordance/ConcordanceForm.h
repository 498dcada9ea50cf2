// Form 1900, the concordance mode's main form: a search expression typed into the Lookup
// line, the verses found in the result view above it, and a tap on a reference that opens
// the verse in the reader with the way back. Modeless: the application makes it when its
// load event comes, and it deletes itself when closed.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/gadgets/ButtonBarGadget.h"
#include "PAL/gadgets/CommandToolbar.h"
#include "PAL/gadgets/EntryGadget.h"
#include "PAL/textview/RegionTextView.h"
#include "PAL/forms/DirectionHandler.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "study/concordance/ConcordanceFormatter.h"
#include "study/concordance/SearchListener.h"
#include "study/concordance/SearchRangeListener.h"

class CStudyHost;
class LocationRecord;

constexpr u16 kConcordanceResultView = 1902;
constexpr u16 kConcordanceResultScrollBar = 1903;
constexpr u16 kConcordanceEntryBar = 1904;
constexpr u16 kConcordanceLookupCombo = 1905;
constexpr u16 kConcordanceLookupLabel = 1907;
constexpr u16 kConcordanceSearchBar = 1908;
constexpr u16 kConcordanceMenuBarID = 1900;
constexpr u16 kConcordanceMatchCountCommand = 0x8002;
constexpr u16 kConcordanceBackCommand = 0x8003;
constexpr u16 kConcordanceLongAlert = 1005;
constexpr u16 kConcordanceTooManyAlert = 1006;
// Location kind of a verse found in the concordance: the reader goes back to it.
constexpr u16 kConcordanceLocationKind = 9;
constexpr u16 kLookupTextBytes = 128;

// The result view keeps its top line in the preferences when it closes.
class CConcordanceResultView : public CControlTextView {
public:
    CConcordanceResultView(CPALForm* form, u16* topLine)
        : CControlTextView(form, kConcordanceResultView, kConcordanceResultScrollBar, 10), m_topLine(topLine)
    {
    }
    void Close() override;

private:
    u16* m_topLine;
};

// The menu bar with the match-count and back-to-reader buttons.
class CConcordanceToolbar : public CCommandToolbar {
public:
    explicit CConcordanceToolbar(CPALForm* owner) : CCommandToolbar(owner, kConcordanceMenuBarID) {}
    void BuildButtons() override;
};

class CConcordanceForm : public CPALForm,
                         public CSearchListener,
                         public CDirectionHandler,
                         public CSearchRangeListener,
                         public CMatchCountHost {
public:
    explicit CConcordanceForm(CStudyHost& host);
    ~CConcordanceForm() override;

    void OnOpen() override;
    void OnUpdate() override;
    void OnClose() override;
    bool PreHandleEvent(PalEvent* event) override;
    bool HandleEvent(PalEvent* event) override;

    void RunLookup();
    // The text (owned, or null for the newest of the history) searched and the view
    // scrolled down by `line`.
    void ShowLookup(char* text, i16 line);
    void EditExpression();
    void OnToolbarCommand(u16 command);
    // The kind-9 location of the reference under the point (x low, y high); null for none.
    LocationRecord* VerseLocationAt(u32 point);
    void FollowVerseLink(u32 point);

    void OnPrefsChanged(const ReaderPrefs* now, const ReaderPrefs* before) override;
    void OnMatchCount(u16 count, bool final) override;
    // The result was found in the modules that close: it goes with them, and the Lookup text
    // is searched again in those of the new selection.
    void OnDatabasesClosing() override;
    void OnSelectionApplied() override;
    void OnRangeChanged() override;
    // Pages and lines through the result view; up stops at the first line, down once the
    // text's last line is in view.
    bool OnDirection(u32 direction) override;
    void SetSearchMatchCount(u16 count, bool final) override;
    u16 SearchMatchCount() const override;

    CEntryGadget& Entry() { return m_entry; }
    CConcordanceResultView& ResultView() { return m_view; }
    CConcordanceFormatter& Formatter() { return m_formatter; }
    CButtonBarGadget& SearchBar() { return m_searchBar; }
    CConcordanceToolbar* Toolbar() const { return m_toolbar; }

protected:
    CConcordanceToolbar* m_toolbar;

private:
    void ShowText(void* text);
    void SetDisplayFromPrefs();
    void PostRelayout();

    CStudyHost* m_host;
    SearchContext m_context;
    CEntryGadget m_entry;
    CConcordanceResultView m_view;
    CButtonBarGadget m_searchBar;
    CConcordanceFormatter m_formatter;
    GrowArray<CDirectionHandler*> m_directionHandlers{10};
    CInputPanelRegistration m_inputPanel;
};

// The Pocket PC form: the menu bar with the Edit and Book sub-menus, the toolbar buttons'
// commands, and the shell's OK as the way out of the program.
class CConcordanceFormPpc : public CConcordanceForm {
public:
    explicit CConcordanceFormPpc(CStudyHost& host) : CConcordanceForm(host) {}
    ~CConcordanceFormPpc() override = default;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
};

// What the application makes on the load event of form 1900; null when it cannot be made.
CPALForm* CreateConcordanceForm(CStudyHost& host);
