// The built-in sheets: STYS resources found by sheet id, checked against their own count.
#include "content/styles/BuiltinStyleProvider.h"

#include "PAL/data/BigEndian.h"
#include "PAL/system/ResourceAccess.h"

// Serves style sheets straight from program resources. GetSheet picks the holder for a sheet id
// and has it load and check its resource; the sheet returned points into the provider's own array,
// so it lives no longer than the provider, whose destructor unloads the holders.
bool CStyleSheetHolder::Load(CStyleProvider* owner, u16 id)
{
    m_owner = owner;
    u32 handle = 0;
    const auto* data = static_cast<const u8*>(DmGetResource(kStyleSheetResourceType, id, &handle));
    // Kept before the checks, so Unload can release even a resource that was rejected.
    m_resourceHandle = handle;
    m_data = nullptr;
    m_count = 0;
    if (!data)
        return false;
    u32 size = GetResourceSize(handle);
    if (size < kStyleSheetResourceHeaderSize)
        return false;
    u16 count = ReadBigEndian16(data + 32);
    // A count of 2 needs 34 + 78 * 2 = 190 bytes; extra bytes are accepted.
    if (size < kStyleSheetResourceHeaderSize + kTextStyleSize * count)
        return false;
    m_data = data;
    m_count = count;
    return true;
}

void CStyleSheetHolder::Unload()
{
    DmReleaseResource(m_resourceHandle);
    m_resourceHandle = 0;
    m_data = nullptr;
    m_count = 0;
}

CBuiltinStyleProvider::~CBuiltinStyleProvider()
{
    for (u16 id = kStyleSheetIdCount; id-- > 0;)
        m_holders[id].Unload();
}

CStyleSheet* CBuiltinStyleProvider::GetSheet(u16 sheetId, u16 variant)
{
    if (variant != kBuiltinStyleVariant || sheetId >= kStyleSheetIdCount)
        return nullptr;
    CStyleSheetHolder& holder = m_holders[sheetId];
    return holder.Load(this, sheetId) ? &holder : nullptr;
}
