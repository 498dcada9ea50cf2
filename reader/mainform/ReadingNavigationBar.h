// The menu bar of the main reading form: the "Bible" drop-down menu and, beside it, the
// navigation labels of the current place and the two selectors' buttons.
#pragma once

#include "PAL/gadgets/MenuBar.h"

constexpr u16 kReadingMenuBarID = 1001;

class CReadingNavigationBar : public CMenuBar {
public:
    explicit CReadingNavigationBar(CPALForm* owner) : CMenuBar(owner, kReadingMenuBarID) {}

    // The form's life cycle reaches the bar through these; the labels are built in Open.
    void Open() {}
    void Update() {}
    void Draw() {}
    void Close() {}
    // The labels follow the current place, the notes and the tap mode.
    void RefreshLabels() {}
};
