// Form 1200, Select Book, Chapter and Verse: a place in the main Bible picked by tapping a
// book, a chapter and a verse in grids, with a bar showing the place being built. The caller
// sets the verse, runs one of the three steps and reads the verse back after OK.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/gadgets/MenuBar.h"
#include "reader/navigation/CurrentVerseToolBar.h"
#include "reader/navigation/NavigationToolBar.h"

class CVerseSelectorHost;

constexpr u16 kVerseSelectorFormID = 1200;
constexpr u16 kCurrentVerseBarID = 1201;
constexpr u16 kSelectorGridID = 1202;
constexpr u16 kSelectorOkID = 1203;
constexpr u16 kSelectorPageID = 1204;
constexpr u16 kSelectorLabelID = 1205;
constexpr u16 kSelectorMenuBarID = 1206;

enum VerseSelectorMode : u32 {
    kSelectBook = 0,
    kSelectChapter = 1,
    kSelectVerse = 2,
};

class CVerseSelectorForm : public CPALForm {
public:
    explicit CVerseSelectorForm(CVerseSelectorHost& host);
    ~CVerseSelectorForm() override;

    bool RunSelectBook() { return Run(kSelectBook); }
    bool RunSelectChapter() { return Run(kSelectChapter); }
    bool RunSelectVerse() { return Run(kSelectVerse); }

    u16 verse = 0;

    u32 Mode() const { return m_nMode; }
    u16 Page() const { return m_page; }
    CNavigationToolBar& Grid() { return m_grid; }
    CCurrentVerseToolBar& CurrentBar() { return m_currentBar; }

    void OnOpen() override;
    void OnUpdate() override;
    bool HandleEvent(PalEvent* event) override;
    // Escape leaves without a choice, as the other pickers' Cancel does: the form has no
    // Cancel button of its own to press.
    void OnCancel() override;

    void Refresh();
    void OnCurrentBarTap(u16 command);
    void OnGridTap(u16 command);
    void TogglePage();

private:
    bool Run(u32 mode);
    VerseSelectorBible Bible() const;
    // The page that shows the selection's chapter or verse.
    void ChoosePage();

    CVerseSelectorHost* m_host;
    CCurrentVerseToolBar m_currentBar;
    CNavigationToolBar m_grid;
    u32 m_nMode = kSelectBook;
    u16 m_page = 0;
};

// The Pocket PC form, with its menu bar of no buttons.
class CVerseSelectorFormPpc : public CVerseSelectorForm {
public:
    explicit CVerseSelectorFormPpc(CVerseSelectorHost& host);
    BOOL OnInitDialog() override;

private:
    CMenuBar m_menuBar;
};

// What the select book, chapter and verse commands run: true after OK, with *verse the choice.
bool RunVerseSelector(CVerseSelectorHost& host, u32 mode, u16* verse);
