// A form's menu bar that also carries the form's own toolbar buttons: the owner form builds
// them once when it opens and calls the hooks from its layout, drawing and closing.
#pragma once

#include "PAL/gadgets/MenuBar.h"

class CCommandToolbar : public CMenuBar {
public:
    CCommandToolbar(CPALForm* owner, u16 barID) : CMenuBar(owner, barID) {}
    ~CCommandToolbar() override = default;

    virtual void BuildButtons() {}
    virtual void OnOwnerUpdate() {}
    virtual void OnOwnerDraw() {}
    virtual void OnOwnerClose() {}

    void SetButtonHidden(u16 command, bool hidden) { HideButton(command, hidden); }
    void SetButtonDisabled(u16 command, bool disabled) { DisableButton(command, disabled); }
};
