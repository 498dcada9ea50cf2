// Form 2100, Search Range: the tree of the concordance's sections, groups and books with
// their check boxes; OK stores the books into the range and the tree's expansion into the
// preferences, Cancel changes nothing.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/gadgets/TreeListGadget.h"

class CStudyHost;

constexpr u16 kSearchRangeFormID = 2100;
constexpr u16 kSearchRangeTree = 2101;
constexpr u16 kSearchRangeScrollBar = 2102;
constexpr u16 kSearchRangeOK = 2103;
constexpr u16 kSearchRangeCancel = 2104;

class CSearchRangeForm : public CPALForm {
public:
    explicit CSearchRangeForm(CStudyHost& host);
    ~CSearchRangeForm() override = default;

    void OnOpen() override;
    void OnUpdate() override;
    bool HandleEvent(PalEvent* event) override;

    CTreeListGadget& Tree() { return m_tree; }
    // A tap on a row at its place in the visible list: the check box, or the text.
    void OnTreeTap(u16 position, u16 part);

private:
    CStudyHost* m_host;
    CTreeListGadget m_tree;
    CInputPanelRegistration m_inputPanel;
};

// The Pocket PC form: the tree's control bound to the form, no popup style, and minimising
// as the way out of the program.
class CSearchRangeFormPpc : public CSearchRangeForm {
public:
    explicit CSearchRangeFormPpc(CStudyHost& host) : CSearchRangeForm(host) {}
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Runs the form; after OK the range's listeners hear of it. The result id.
u16 RunSearchRangeForm(CStudyHost& host);
