// A text prompt whose script runs once the form is first drawn (what the user types and taps),
// and that hands its events to an input-panel watcher as the application's form hook does.
#pragma once

#include <functional>

#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/forms/TextPromptForm.h"

class ScriptedPrompt : public CTextPromptForm {
public:
    std::function<void(ScriptedPrompt&)> onShown;
    CInputPanelWatcher* watcher = nullptr;

    bool PreHandleEvent(PalEvent* e) override
    {
        if (watcher)
            watcher->HandleEvent(this, e);
        if (e->eType == frmUpdateEvent && e->data.frmUpdate.updateCode == frmDrawUpdateCode && onShown) {
            auto script = std::move(onShown);
            onShown = nullptr;
            script(*this);
        }
        return false;
    }
    HWND Edit() const { return ::GetDlgItem(m_hWnd, kTextPromptEdit); }
    PalRect EditBounds() const
    {
        PalRect r;
        FrmGetObjectBounds(m_hWnd, kTextPromptEdit, &r);
        return r;
    }
};
