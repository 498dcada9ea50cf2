// The copies of resources the application hands out.
#include "reader/app/ReaderApp.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "PAL/system/ResourceAccess.h"

// The bytes are copied before the resource is released, so the result does not depend on its
// handle. The caller must free the block.
void* CReaderApp::CopyResourceBlock(u32 type, u16 id)
{
    u32 handle = 0;
    const void* data = DmGetResource(type, id, &handle);
    if (!data)
        return nullptr;
    u32 size = GetResourceSize(handle);
    void* copy = MemBlockNew(size);
    if (copy)
        std::memcpy(copy, data, size);
    DmReleaseResource(handle);
    return copy;
}
