// ZELF records are platform logical-font records, used as stored.
#include "PAL/drawing/FontResource.h"

#include <cstring>

#include "PAL/system/ResourceAccess.h"

HFONT LoadFontResource(u16 id, HFONT* out)
{
    *out = HFONT();
    u32 handle = 0;
    const void* data = DmGetResource(kFontResourceType, id, &handle);
    if (!data)
        return HFONT();
    LOGFONTW record;
    bool whole = GetResourceSize(handle) >= sizeof record;
    if (whole)
        std::memcpy(&record, data, sizeof record);
    DmReleaseResource(handle);
    if (!whole)
        return HFONT();
    // A face name that fills all 32 units would otherwise run past the record.
    record.lfFaceName[LF_FACESIZE - 1] = 0;
    *out = CreateFontIndirectW(&record);
    return *out;
}
