// Form 1100, Activate Books: the installed-database list with its tips, Done to apply the
// choice, Scan to look for databases on the storage again, and Close to leave the program.
// The form opens no module itself: what it decides reaches the application in the events it
// posts while closing.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/textview/PopupTextWindow.h"
#include "content/formatters/BookListStyleFormatter.h"
#include "reader/navigation/ActivateBooksGroups.h"
#include "reader/navigation/ActivateBooksList.h"

class CActivateBooksTips;
class CActivateBooksHost;

constexpr u16 kActivateBooksFormID = 1100;
constexpr u16 kBooksListID = 1101;
constexpr u16 kBooksListBarID = 1102;
constexpr u16 kBooksDoneID = 1103;
constexpr u16 kBooksScanID = 1104;
constexpr u16 kBooksCloseID = 1105;
constexpr u16 kBooksInfoViewID = 1106;
constexpr u16 kBooksInfoBarID = 1107;
constexpr u16 kBooksMenuBarID = 1110;
constexpr u16 kDatabaseNotFoundAlert = 1001;
constexpr u16 kNothingSelectedAlert = 1002;

class CActivateBooksForm : public CPALForm, public CPopupListener {
public:
    // The form works on the application's selection, database list and scanner.
    explicit CActivateBooksForm(CActivateBooksHost& reader);
    ~CActivateBooksForm() override;

    // The group shown first; set before the run.
    void SetKind(u32 kind) { m_kind = kind; }
    u32 Kind() const { return m_kind; }
    u16 Result() const { return m_result; }
    const SelectionRecord& Selection() const { return m_selection; }
    CActivateBooksList& List() { return m_list; }
    CActivateBooksGroups& Groups() { return m_groups; }
    CActivateBooksTips* Tips() const { return m_tips; }
    CControlPopup& InfoPopup() { return m_infoPopup; }

    void OnOpen() override;
    void OnUpdate() override;
    void OnClose() override;
    bool HandleEvent(PalEvent* event) override;

    void OnPopupShown(CPopupTextWindow* popup) override;
    void OnPopupHidden(CPopupTextWindow* popup) override;

    bool OnListTap(i16 x, i16 y, u16 position, u16 part);
    // True (handled, the form stays) when the mode's main group has no choice.
    bool OnDone();
    void OnCloseButton();
    void OnScan();
    void ScrollToKind();
    void ShowExplorerInfo(u16 row);

private:
    void RebuildList();
    // Whether the database list holds any database of the mode's main creators.
    bool FindsMainDatabases() const;
    bool HasMainRows() const;
    // The scroll bar and the buttons that a shown popup overlaps go under it; null puts them
    // all back on top.
    void StackControls(CPopupTextWindow* popup);
    void HideInfoPopup();
    void PressControl(u16 id);

    CActivateBooksHost* m_host;
    u32 m_kind = kKindBible;
    u8 m_scanned = 0;
    SelectionRecord m_selection{};
    u16 m_result = 0;
    CActivateBooksList m_list;
    CActivateBooksTips* m_tips = nullptr;
    u8 m_nothingFound = 0;
    u8 m_scrollPending = 0;
    CActivateBooksGroups m_groups;
    CControlPopup m_infoPopup;
    CBookListStyleFormatter m_popupFormatter;
};

// The Pocket PC form: a menu bar without buttons, the title bar, minimising ends the program
// and the shell's OK presses Done.
class CActivateBooksFormPpc : public CActivateBooksForm {
public:
    explicit CActivateBooksFormPpc(CActivateBooksHost& reader);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    CMenuBar m_menuBar;
    CFormTitleBar m_title;
};

// What the application's database chooser runs: the form for the kind, modally.
void RunActivateBooksForm(CActivateBooksHost& reader, u32 kind);
