// The expression editor: operator buttons edit the line where its caret is.
#include "study/concordance/SearchExpressionForm.h"

#include <cstring>

#include "PAL/ApplicationLib/FieldShims.h"

namespace {

struct OperatorButton {
    u16 id;
    const char* text;
};
// "and" is a space: words apart are terms that must all be found.
constexpr OperatorButton kOperators[] = {
    {kExpressionAnd, " "}, {kExpressionOr, "|"}, {kExpressionNot, "!"}, {kExpressionWildcard, "*"}};

}  // namespace

BOOL CSearchExpressionForm::OnInitDialog()
{
    const BOOL result = CPALForm::OnInitDialog();
    m_menuBar.CreateOnOwner();
    FrmSetFocus(m_hWnd, kExpressionEdit);
    return result ? FALSE : result;
}

void CSearchExpressionForm::OnOpen()
{
    HWND edit = GetDlgItem(kExpressionEdit);
    const char* text = m_text && m_size ? m_text : "";
    // The field holds what the buffer does, its NUL aside.
    if (m_size)
        FldSetMaxChars(edit, u16(m_size - 1));
    FldSetText(edit, text);
    FldSetInsPtPosition(edit, u16(strnlen(text, m_size)));
}

void CSearchExpressionForm::Insert(const char* text)
{
    HWND edit = GetDlgItem(kExpressionEdit);
    FldInsert(edit, text, u16(std::strlen(text)));
    FrmSetFocus(m_hWnd, kExpressionEdit);
}

void CSearchExpressionForm::WrapSelectionInQuotes()
{
    HWND edit = GetDlgItem(kExpressionEdit);
    u32 start = 0, end = 0;
    FldGetSelection(edit, &start, &end);
    FldSetInsPtPosition(edit, u16(start));
    FldInsert(edit, "\"", 1);
    FldSetInsPtPosition(edit, u16(end + 1));
    FldInsert(edit, "\"", 1);
    // With nothing selected the caret stands between the two quotes.
    if (start >= end)
        FldSetInsPtPosition(edit, u16(end + 1));
    FrmSetFocus(m_hWnd, kExpressionEdit);
}

void CSearchExpressionForm::TakeText()
{
    if (!m_text || m_size == 0)
        return;
    FldCopyText(GetDlgItem(kExpressionEdit), m_text, u16(m_size - 1));
    FrmSetFocus(m_hWnd, kExpressionEdit);
}

bool CSearchExpressionForm::HandleEvent(PalEvent* event)
{
    if (event->eType != ctlSelectEvent)
        return false;
    const u16 id = event->data.ctlSelect.controlID;
    for (const OperatorButton& button : kOperators) {
        if (button.id == id) {
            Insert(button.text);
            return true;
        }
    }
    if (id == kExpressionPhrase) {
        WrapSelectionInQuotes();
        return true;
    }
    // Done and Search end the form with their own ids once the text is taken.
    if (id == kExpressionDone || id == kExpressionSearch)
        TakeText();
    return false;
}
