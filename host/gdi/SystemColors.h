// The system colours and the brush handles that name them.
#pragma once

#include "host/gdi/GdiObjects.h"

namespace host::gdi {

// A brush handle as the fill calls take it: a brush, or a system colour index + 1 (the
// platform's form for window-class backgrounds). Null for anything else.
const BrushObject* BrushFromHandle(HBRUSH brush);

}  // namespace host::gdi
