// What the gadget tests share: an application with a font of fixed cell widths, and the
// events waiting in the queue taken off it by type.
#pragma once

#include "TestApp.h"

#include <vector>

#include "PAL/drawing/FontInterfaces.h"
#include "PAL/drawing/FontRequest.h"
#include "PAL/drawing/UiServices.h"

namespace gadget_test {

// Family 7 is served by cells of 6 pixels, 7 when bold, drawn in standard font 0.
constexpr FontSpec kCellFont{7, 0, 2, 0};
constexpr i16 kCellWidth = 6;
constexpr i16 kBoldCellWidth = 7;

class CellFontFactory : public CFontFactory {
public:
    CFont* CreateFont(u32 key) override;
};

// The PAL events of one type waiting in the thread's queue, taken off it; the others
// are taken off and dropped.
std::vector<PalEvent> TakeEvents(u32 type);

u16 DataWord(const PalEvent& event, int index);

class GadgetTest : public PalTest {
protected:
    void SetUp() override;
    // The screen pixel at a point of the form's client area.
    u32 FormPixel(HWND formWindow, int x, int y) const;
    // The line height of the cell font (that of standard font 0), with a form open.
    static i16 CellLineHeight();

    CUiServices* ui = nullptr;
    CellFontFactory cells;
};

}  // namespace gadget_test
