// The application's preference record in the registry, in the manner of the Palm
// preference calls: cut into REG_BINARY chunks of at most 2048 bytes ("Preferences",
// "Preferences1", ...) under a key chosen by the creator code.
#pragma once

#include <cstdint>

// Reads up to *size bytes of the stored record into prefs and sets *size to the number read:
// 0, or -1 when no record is stored (a missing key is created empty). prefID and saved are
// not used.
std::int16_t PrefGetAppPreferences(std::uint32_t creator, std::uint16_t prefID, void* prefs, std::uint16_t* size,
                                   bool saved);

// Stores the record: 0, or -1 when the key could not be created or a chunk not written (the
// chunks written before the failure stay), or when the stored record is held (below).
// prefID, version and saved are not used.
std::int16_t PrefSetAppPreferences(std::uint32_t creator, std::uint16_t prefID, std::int16_t version,
                                   const void* prefs, std::uint16_t size, bool saved);

// A stored chunk longer than a chunk can be is damaged. The read takes the chunk's share of it
// and keeps the whole value beside it as "<name>.bak" (or "<name>.<n>.bak", the first n from 1
// whose name is free), so that the next write loses nothing without a copy. When no copy can be
// written the read finds no record, and the stored record is held: left as it is, never written.
struct PrefDamagedValue {
    // "<key>\<copy name>", the key as it stands below HKEY_LOCAL_MACHINE (so that a line of an
    // alert holds it); empty when no copy could be written.
    char copyPath[260];
};
// Hands out the oldest damaged value the reads found and not yet taken; false when none is left.
bool PrefTakeDamagedValue(PrefDamagedValue* out);
// Lets the records held so far be written again, as a new run of the program would.
void ForgetHeldPreferencesForTesting();
