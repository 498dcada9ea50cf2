// The tap-mode form: a mode shown as the check box and two combo boxes, and read back.
#include "reader/annotations/HighlightModeForm.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/system/NarrowText.h"

namespace {

constexpr u16 kEnableCheck = 3356;
constexpr u16 kHighlightCombo = 3352;
constexpr u16 kAddBookmarkCombo = 3354;

void FillCombo(HWND combo, std::initializer_list<const char*> items)
{
    if (!combo)
        return;
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const char* item : items) {
        std::u16string text = WidenText(item);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

}  // namespace

// Modes 1 and 3 go by letters, 2 and 4 by words; 1 and 2 use the current category, 3 and 4 ask for
// one from the list. Mode 3 thus gives indexes 1 and 1. For 0 or a value above 4, both outputs
// keep what they held.
void SplitTapMode(u16 mode, u16* highlightIndex, u16* addBookmarkIndex)
{
    if (mode == 0 || mode > 4)
        return;
    *highlightIndex = mode == 1 || mode == 3 ? 1 : 0;
    *addBookmarkIndex = mode >= 3 ? 1 : 0;
}

// The reverse of SplitTapMode for modes 1 to 4: indexes 0 and 1 give 4, which splits into 0 and 1
// again. When disabled, the result is 0 and both combo choices are lost.
u16 JoinTapMode(bool enabled, u16 highlightIndex, u16 addBookmarkIndex)
{
    if (!enabled)
        return 0;
    const bool letters = highlightIndex == 1;
    if (addBookmarkIndex == 1)
        return letters ? 3 : 4;
    return letters ? 1 : 2;
}

CHighlightModeForm::CHighlightModeForm()
    : CPALForm(kHighlightModeFormID),
      m_highlight(&m_highlightIndex, kHighlightCombo, kHighlightCombo + 1),
      m_addBookmark(&m_addBookmarkIndex, kAddBookmarkCombo, kAddBookmarkCombo + 1)
{
}

void CHighlightModeForm::OnOpen()
{
    m_enabled = m_nTapMode != 0;
    SplitTapMode(m_nTapMode, &m_highlightIndex, &m_addBookmarkIndex);
    // The combo boxes' rows are the form's own texts.
    FillCombo(GetDlgItem(kHighlightCombo), {"by Words", "by Letters"});
    FillCombo(GetDlgItem(kAddBookmarkCombo), {"in current Category", "choose Category from list"});
    CtlSetValue(GetDlgItem(kEnableCheck), m_enabled);
    // The bindings select a row from the indexes, so they are loaded after the rows have been
    // added.
    m_highlight.Load();
    m_addBookmark.Load();
    CPALForm::OnOpen();
}

// Only OK is acted on, and even then the answer is false, so the press goes on to its further
// handling. The mode is joined after both combo boxes are saved, since it is built from their
// indexes.
bool CHighlightModeForm::HandleEvent(PalEvent* event)
{
    if (event->eType != ctlSelectEvent || event->data.ctlSelect.controlID != kHighlightModeOK)
        return false;
    m_enabled = CtlGetValue(GetDlgItem(kEnableCheck)) ? 1 : 0;
    m_highlight.Save();
    m_addBookmark.Save();
    m_nTapMode = JoinTapMode(m_enabled, m_highlightIndex, m_addBookmarkIndex);
    return false;
}

// The result of RunModal is not needed: m_nTapMode changes only on OK, so a cancelled form returns
// the mode passed in.
u16 RunTapModeForm(u16 mode)
{
    CHighlightModeForm form;
    form.m_nTapMode = mode;
    form.RunModal();
    return form.m_nTapMode;
}
