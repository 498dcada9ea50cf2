// Form 2200, Edit Search Expression: the expression in an edit line, with buttons that put
// the operators of a search into it. Done and Search give the text back to the caller's
// buffer; Cancel leaves the buffer alone.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/gadgets/MenuBar.h"

constexpr u16 kSearchExpressionFormID = 2200;
constexpr u16 kExpressionAnd = 2201;
constexpr u16 kExpressionOr = 2202;
constexpr u16 kExpressionNot = 2203;
constexpr u16 kExpressionEdit = 2205;
constexpr u16 kExpressionWildcard = 2206;
constexpr u16 kExpressionPhrase = 2207;
constexpr u16 kExpressionCancel = 2208;
constexpr u16 kExpressionDone = 2209;
constexpr u16 kExpressionSearch = 2210;

class CSearchExpressionForm : public CPALForm {
public:
    explicit CSearchExpressionForm(CInputPanelWatcher* watcher)
        : CPALForm(kSearchExpressionFormID), m_inputPanel(watcher, this), m_menuBar(this, 0)
    {
    }

    // The caller's buffer (NUL-terminated, `size` bytes); set before the run.
    void SetBuffer(char* text, u16 size)
    {
        m_text = text;
        m_size = size;
    }

    void OnOpen() override;
    // The dialog's own layout, fitted above the raised input panel.
    void OnUpdate() override { FitFormToInputPanel(m_hWnd); }
    bool HandleEvent(PalEvent* event) override;
    BOOL OnInitDialog() override;

private:
    void Insert(const char* text);
    void WrapSelectionInQuotes();
    void TakeText();

    char* m_text = nullptr;
    u16 m_size = 0;
    CInputPanelRegistration m_inputPanel;
    // Empty but for the keyboard button: the expression is typed here, on the input panel,
    // which this form would otherwise give no way to raise or lower.
    CMenuBar m_menuBar;
};
