// The work area: the part of the screen that boxes are centred in. The shell narrows it while
// the input panel is up, so that an alert stands above the panel.
#pragma once

#include "host/win/WinTypes.h"

namespace host::win {

RECT WorkArea();
// An empty rectangle gives the whole screen back.
void SetWorkArea(const RECT& area);

// Where a box of the size given stands in the work area: in its middle, its top left inside it.
POINT CentredInWorkArea(int width, int height);

}  // namespace host::win
