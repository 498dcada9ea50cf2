// The views of files that were unmapped but are kept mapped a while, so that mapping the same
// range again is free (FileMapping.cpp): what a measurement of memory starts without.
#pragma once

namespace host::sys::testing {

// Unmaps every view kept after its unmapping; views still in use stay.
void UnmapIdleViews();

}  // namespace host::sys::testing
