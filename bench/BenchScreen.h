// The headless screen the drawing benchmarks draw on: a 240 x 320 window made the draw window,
// the drawing services and a form for text views to belong to; and a text view over the whole
// screen.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/textview/TextView.h"

struct BenchScreen {
    HWND window;
    CUiServices* ui;
    CPALForm* form;
};

// Made on the first call and kept for the run.
BenchScreen& TheBenchScreen();

class BenchTextView : public CTextView {
public:
    BenchTextView(CPALForm* form, CUiServices** ui) : CTextView(form, 1, 0, 64), m_region(form, 0, 0, 240, 320)
    {
        m_ppUiServices = ui;
        SetAdaptor(&m_region);
    }

private:
    CRegionAdaptor m_region;
};
