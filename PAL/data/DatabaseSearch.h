// The search for databases of a type and creator on the device's storage: a depth-first
// walk over the "Orvane" folder of main memory and of every storage card, one match per
// call, resumable from where the previous call stopped.
#pragma once

#include <cstdint>

#include "PAL/data/DmErrors.h"

struct SearchFrame;

// The innermost folder level of a walk under way, or null.
using DmSearchState = SearchFrame*;

// errNone with the next matching database (card 0, its narrow path in the 260-byte dbID), or
// dmErrCantFind when there is no storage root or no further match. Type or creator 0 match
// any; onlyLatestVers is not used.
Err DmGetNextDatabaseByTypeCreator(bool newSearch, DmSearchState* stateInfoP, std::uint32_t type,
                                   std::uint32_t creator, bool onlyLatestVers, std::uint16_t* cardNoP, char* dbID);
// The type and creator read from the header of the database the last call found, so that
// its caller need not read the header again; false when no walk is under way.
bool DmSearchFoundCodes(DmSearchState state, std::uint32_t* type, std::uint32_t* creator);
// The identity, size and last write time of the file the last call found, as its folder
// listing gave them. Settled when that write lies well before the listing, so that any later
// write must show another time: only then may a caller take an unchanged stamp for an
// unchanged file. Another file put in its place under the same name shows another identity.
struct DmFoundFileStamp {
    std::uint32_t identity = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // microseconds since 1970
    bool settled = false;

    // The same file as it was, when both stamps are settled.
    bool SameSettledFile(const DmFoundFileStamp& other) const
    {
        return settled && other.settled && identity == other.identity && size == other.size &&
               modified == other.modified;
    }
};
// False when no walk is under way.
bool DmSearchFoundStamp(DmSearchState state, DmFoundFileStamp* stamp);
// Frees the walk's frames and stores newValue in the state (callers pass null).
void DmFreeSearchState(DmSearchState* stateInfoP, DmSearchState newValue);
