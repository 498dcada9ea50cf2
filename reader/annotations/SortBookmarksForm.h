// Form 3400, Sort Bookmarks: the current category's items, or every category's, put in verse
// or title order in the references database, with a progress bar while it works.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "host/classlib/CProgressCtrl.h"

class CAnnotationHost;

constexpr u16 kSortBookmarksFormID = 3400;
constexpr u16 kSortByName = 3401;
constexpr u16 kSortByVerse = 3402;
constexpr u16 kSortOK = 3403;
constexpr u16 kSortCancel = 3404;
constexpr u16 kSortProgressBar = 3405;

class CSortBookmarksForm : public CPALForm {
public:
    // The host's references database is sorted, in its preferences' current category.
    explicit CSortBookmarksForm(CAnnotationHost& host);

    void OnOpen() override;
    bool HandleEvent(PalEvent* event) override;

    // Whether every item was placed; a sort that stopped keeps the old order.
    bool Sorted() const { return m_sorted; }
    virtual void ShowProgress(u32) {}

private:
    CAnnotationHost& m_host;
    bool m_sorted = true;
    CInputPanelRegistration m_inputPanel;
};

class CSortBookmarksFormPpc : public CSortBookmarksForm {
public:
    explicit CSortBookmarksFormPpc(CAnnotationHost& host) : CSortBookmarksForm(host) {}
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void ShowProgress(u32 percent) override;
    CProgressCtrl& ProgressBar() { return m_progress; }

private:
    CProgressCtrl m_progress;
};

// The database's progress callback: the bar at the percent, at most its upper bound.
void SortProgressCallback(u32 percent, void* form);
