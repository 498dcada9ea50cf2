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
// chunks written before the failure stay). prefID, version and saved are not used.
std::int16_t PrefSetAppPreferences(std::uint32_t creator, std::uint16_t prefID, std::int16_t version,
                                   const void* prefs, std::uint16_t size, bool saved);
