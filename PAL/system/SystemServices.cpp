/*
 * Answers Palm-style calls from the host's clock, random generator and sound player, and builds
 * parameter texts itself. The code here keeps no state between calls; the random sequence lives in
 * the host's generator.
 */
#include "PAL/system/SystemServices.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PAL/system/MemBlock.h"
#include "PAL/system/NarrowText.h"
#include "PAL/system/ParamText.h"
#include "host/sys/Random.h"
#include "host/sys/Sound.h"
#include "host/sys/WinBaseTime.h"

i16 SysRandom(u32 seed)
{
    // Every call seeds: with 0, the clock's second does, so calls within a second agree.
    host::sys::SRand(seed != 0 ? seed : static_cast<u32>(host::sys::SecondsSince1970()));
    return static_cast<i16>(host::sys::Rand());
}

i32 StrAToI(const char* text) { return text ? std::atoi(text) : 0; }

void SndPlayFile(const char* fileName)
{
    std::u16string wide = WidenText(fileName);
    PlaySoundW(wide.c_str(), HMODULE(), SND_FILENAME);
}

u32 TimGetSeconds() { return host::sys::LocalSecondsNow(); }

void DateSecondsToDate(u32 seconds, u16* date)
{
    if (!date)
        return;
    // The clamp comes before the conversion, so the year term never falls below 66. 1970-01-01
    // packs as 2048 + 128 + 66 = 2242.
    SYSTEMTIME day = host::sys::DateFromLocalSeconds(std::max(seconds, host::sys::kSeconds1904To1970));
    *date = static_cast<u16>((day.wDay << 11) | (day.wMonth << 7) | ((day.wYear - 1904) & 0x7F));
}

char* TxtParamString(const char* pattern, const char* p0, const char* p1, const char* p2, const char* p3)
{
    auto slot = [](char digit, const char* text) {
        // The slots only view the caller's texts, which must stay alive until the substitution is
        // done. An empty text differs from a null one: it removes the placeholder.
        return ParamSlot<char>{digit, text ? std::optional<std::string_view>(text) : std::nullopt};
    };
    const ParamSlot<char> slots[] = {slot('0', p0), slot('1', p1), slot('2', p2), slot('3', p3)};
    // A null pattern counts as empty and still yields a block, holding just the 0 byte.
    std::string text = SubstituteParams<char>(pattern ? pattern : "", slots, 4);
    auto* block = static_cast<char*>(MemBlockNew(static_cast<std::uint32_t>(text.size() + 1)));
    if (block)
        std::memcpy(block, text.c_str(), text.size() + 1);
    return block;
}
