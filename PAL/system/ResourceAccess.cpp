/*
 * Looks up resources by numeric type and id and hands them on as integer handles, with 0 for not
 * found. The string loader chains the calls: the lookup gives bytes and handle, the handle gives
 * the size, and the size bounds the copy into a new block.
 */
#include "PAL/system/ResourceAccess.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "host/res/Resources.h"

namespace {

constexpr u32 kTextResourceType = 0x74535452;  // 'tSTR', stored as TSTR

}  // namespace

const void* DmGetResource(u32 type, u16 id, u32* handle)
{
    // The high byte is the first letter: 0x74535452 becomes "tSTR", closed by a 0.
    char16_t typeName[5] = {static_cast<char16_t>((type >> 24) & 0xFF), static_cast<char16_t>((type >> 16) & 0xFF),
                            static_cast<char16_t>((type >> 8) & 0xFF), static_cast<char16_t>(type & 0xFF), 0};
    HRSRC found = FindResourceW(HMODULE(), MAKEINTRESOURCEW(id), typeName);
    if (handle)
        *handle = found ? found.id() : 0;
    if (!found)
        return nullptr;
    return LockResource(LoadResource(HMODULE(), found));
}

void DmReleaseResource(u32) {}

u32 GetResourceSize(u32 handle) { return handle ? SizeofResource(HMODULE(), HRSRC(handle)) : 0; }

char* LoadStringResource(u16 id)
{
    u32 handle = 0;
    const auto* text = static_cast<const char*>(DmGetResource(kTextResourceType, id, &handle));
    if (!text)
        return nullptr;
    u32 size = GetResourceSize(handle);
    // The extra byte leaves room for the terminator when the resource has none: 5 bytes without a
    // 0 are copied whole and the 0 goes to block[5].
    auto* block = static_cast<char*>(MemBlockNew(size + 1));
    if (!block)
        return nullptr;
    // Up to and including the 0 byte, never past the resource's end.
    std::size_t length = strnlen(text, size);
    std::memcpy(block, text, length);
    block[length] = 0;
    DmReleaseResource(handle);
    return block;
}
