// Keeps the draw state's font id while a gadget selects its own fonts, and puts it back
// when the scope ends.
#pragma once

#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/UiServices.h"

class FontIdKeeper {
public:
    explicit FontIdKeeper(CUiServices* ui) : m_ui(ui), m_fontID(TheDrawState().FontID()) {}
    ~FontIdKeeper()
    {
        if (m_ui)
            m_ui->SetFont(m_fontID);
    }
    FontIdKeeper(const FontIdKeeper&) = delete;
    FontIdKeeper& operator=(const FontIdKeeper&) = delete;

private:
    CUiServices* m_ui;
    i32 m_fontID;
};
