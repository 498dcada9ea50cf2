// The sections that dictionaries and lexicons accept but do not keep: their header size is
// still checked before the loader steps over them.
#pragma once

#include <cstdint>

class CPalmDatabase;

// Tags 13 (exactly 12), 14 and 22 (at least 8) and 20 (at least 38 and 18 + 20 per data
// record). False for another size or tag, or a header that is unreadable or counts records
// past the database.
bool StepOverUnkeptSection(CPalmDatabase* database, std::uint16_t tag, std::uint16_t& record);
