// Palm-style resource calls: typed resources by four-character type and 16-bit id,
// looked up in the program's own resources.
#pragma once

#include "PAL/system/PalTypes.h"

// The resource's bytes (read-only, valid for the whole run), or null; *handle is the
// resource handle when found, else 0. The type's letter case does not matter.
const void* DmGetResource(u32 type, u16 id, u32* handle);
// Resources stay loaded: nothing to do.
void DmReleaseResource(u32 handle);
u32 GetResourceSize(u32 handle);
// A new block with the text of TSTR resource `id` and a 0 byte (size = resource size + 1),
// or null when there is none. The caller frees it.
char* LoadStringResource(u16 id);
