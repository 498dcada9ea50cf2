// The command toolbar of the main reading form: one row of picture buttons at the top or the
// bottom of the display, shown as the toolbar settings and the input panel allow.
#pragma once

#include "PAL/gadgets/ButtonBarGadget.h"

class CReaderApp;

constexpr u16 kReadingCommandBarID = 1011;
constexpr u16 kReadingToolbarHeight = 16;
constexpr u32 kCommandBarBackground = 0xECE9D8;
constexpr u32 kReadingActionResume = 1;
constexpr u32 kReadingActionStop = 2;
constexpr u32 kReadingActionPause = 3;

class CReadingCommandBar : public CButtonBarGadget {
public:
    explicit CReadingCommandBar(CPALForm* form) : CButtonBarGadget(form, kReadingCommandBarID) {}

    void Open() override;
    // The form places the bar before the panes (Layout); the gadget pass has nothing to do.
    void Update() override {}
    // Places and shows the bar when the settings want it, else hides it.
    void Layout(CReaderApp* app);
    const PalRect& BarRect() const { return m_barRect; }
    // The buttons follow the current place, the tap mode and the toggles.
    void RefreshButtons() {}
    void RefreshToggleButtons() {}
    void ShowReadingButtons(bool paused);
    void HideReadingButtons();
    bool ReadingButtonAt(const PalEvent* penDown, u32* action);

private:
    PalRect m_barRect{};
};

// Whether the settings want the bar: shown, or shown while the input panel is down, and not
// while manual reading runs.
bool IsCommandBarWanted(u32 setting, bool panelShown, u32 readingState, u32 readingMode);
