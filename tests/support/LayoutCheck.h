// Checks a shown dialog's layout: every control inside the limits, no two overlapping unless
// one is a group box around the other, every text whole in its control in the font it is
// drawn in, and boxes framed and titled with their text wrapped inside the screen.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ProgramDialogs.h"

namespace screens {

enum class LayoutFault {
    OutsideLimits,   // a control, or the dialog, reaches past the screen or the visible desktop
    OutsideDialog,   // a control reaches past its dialog
    Overlap,         // two visible controls share pixels and neither nests the other
    TextTooWide,     // a single-line text is wider than its control's room for it
    TextTooTall,     // a line, or a wrapped text, is taller than its control
    NoFrame,         // a box is drawn without its border
    NoTitle,         // a box has no title
};

struct LayoutProblem {
    WORD dialog = 0;
    WORD control = 0;
    LayoutFault fault = LayoutFault::OutsideLimits;
    std::string detail;
};

const char* FaultName(LayoutFault fault);

// `limits` in screen coordinates: where the dialog and its controls may lie.
std::vector<LayoutProblem> CheckLayout(const ProgramDialog& dialog, HWND shown, const RECT& limits);

std::map<LayoutFault, int> CountByFault(const std::vector<LayoutProblem>& problems);
std::string Describe(const LayoutProblem& problem);

}  // namespace screens
