// The four tables of a compressed text (token blob and table, pair blob and table), checked
// once and indexed so that each code or token finds its string without a scan.
#pragma once

#include <climits>
#include <cstdint>

#include "content/modules/ByteCache.h"
#include "content/modules/ModuleSection.h"

// Real texts nest pair expansions a few hundred deep; far more is a code that expands itself.
constexpr std::uint32_t kMaxPairNesting = 2048;
// The most bytes each cache of expanded codes keeps.
constexpr std::uint32_t kFlatCacheLimit = 4u << 20;
constexpr std::uint32_t kFlatTokenLimit = 1u << 20;

// A pair code's whole expansion, flattened once: its bytes, and what expanding it in place
// costs (the peak growth of the input over the expansion, the codes expanded, the nesting).
struct FlatPair {
    enum State : std::uint8_t { kUnknown, kFlat, kFails, kNotKept, kInProgress };
    std::uint32_t offset;
    std::uint32_t length;
    std::int32_t peak;
    std::uint32_t expansions;
    std::uint16_t depth;
    State state;
};

// A code's text after both levels, with what the direct expansion checks of it, in one
// record so that a code costs the direct expansion one lookup: its expansion with every token
// byte expanded too (in the record itself when it is short); the length, peak and expansions
// of its pair-level expansion (FlatPair); and what the token level's room checks need of it:
// the largest (final bytes before a token byte) - (the token byte's place in the expansion) +
// (the token's peak), kNoTokenNeed when the expansion holds no token byte. kLiteral: the code
// has no string and stands as its two bytes; kWalk: only the in-place walk can tell (not flat,
// too deep, a figure too large for its field, or the cache full). A byte above the codes has
// such a record too: its token's text, or the byte itself.
struct FinalPair {
    enum State : std::uint8_t { kUnknown, kFlat, kLiteral, kWalk };
    static constexpr std::int16_t kNoTokenNeed = INT16_MIN;
    static constexpr std::uint32_t kKeptBytes = 16;
    std::uint32_t offset;  // in its cache, for a text longer than kKeptBytes
    std::uint16_t length;
    std::uint16_t pairLength;
    std::int16_t peak;
    std::uint16_t expansions;
    std::int16_t tokenNeed;
    State state;
    std::uint8_t unused;
    std::uint8_t bytes[kKeptBytes];
};
static_assert(sizeof(FinalPair) == 32);

struct BlobString {
    const std::uint8_t* bytes;  // null when the code or byte has no string
    std::uint16_t length;
};

class DecompressionTables {
public:
    static constexpr std::uint32_t kTokenTableSize = 512;

    DecompressionTables() = default;
    DecompressionTables(const DecompressionTables&) = delete;
    DecompressionTables& operator=(const DecompressionTables&) = delete;
    ~DecompressionTables();

    // Whether the two tables have the sizes F and K ask and F + K - 1 is a code.
    static bool SizesFit(RecordView tokenTable, RecordView pairTable, std::uint16_t firstPair, std::uint16_t pairCount);
    // False when a table has the wrong size, an entry points outside its blob or at a NUL,
    // a blob does not begin with NUL, token strings form a cycle, or F + K - 1 is not a code.
    bool Build(RecordView tokenBlob, RecordView tokenTable, RecordView pairBlob, RecordView pairTable,
               std::uint16_t firstPair, std::uint16_t pairCount);
    void Reset();

    // Makes the caches of the pair strings and their expansions, on the first decompression
    // rather than at every open; false when memory runs out. Pair, Flatten and Final need it.
    bool PrepareCaches() const;

    const BlobString& Token(std::uint8_t byte) const { return m_tokens[byte]; }
    // x = code - F, below PairCount().
    const BlobString& Pair(std::uint32_t x) const
    {
        if (!m_pairs[x].bytes && m_pairEntries[x])
            LocatePair(x);
        return m_pairs[x];
    }
    std::uint16_t FirstPair() const { return m_firstPair; }
    std::uint16_t PairCount() const { return m_pairCount; }
    // The largest code the pair level starts from, F + K - 1.
    std::uint16_t TopLimit() const { return static_cast<std::uint16_t>(m_firstPair + m_pairCount - 1); }
    // True when in every pair string each byte up to the top limit's high byte is followed
    // by a byte above it: such bytes then only start codes, and codes never touch.
    bool PairStringsSeparable() const { return m_separable; }
    // The flattened expansion of separable code F + x (x below PairCount(), with a string),
    // computed on first use; kNotKept when the cache is full.
    const FlatPair& Flatten(std::uint32_t x) const
    {
        if (m_flat[x].state == FlatPair::kUnknown)
            FlattenInto(x, kMaxPairNesting);
        return m_flat[x];
    }
    const std::uint8_t* FlatBytes(const FlatPair& flat) const { return m_flatBytes.At(flat.offset); }
    // The text after both levels of separable code F + x (x below PairCount()), computed on
    // first use.
    const FinalPair& Final(std::uint32_t x) const
    {
        return m_final[x].state == FinalPair::kUnknown ? ComputeFinal(x) : m_final[x];
    }
    const std::uint8_t* FinalBytes(const FinalPair& final) const
    {
        return final.length <= FinalPair::kKeptBytes ? final.bytes : m_finalBytes.At(final.offset);
    }
    // The final text of a byte above the codes (PrepareCaches makes them).
    const FinalPair& ByteFinal(std::uint8_t byte) const { return m_byteFinals[byte]; }
    const std::uint8_t* ByteFinalBytes(const FinalPair& final) const
    {
        return final.length <= FinalPair::kKeptBytes ? final.bytes : m_flatTokenBytes.At(final.offset);
    }
    // The whole expansion of a token byte, flattened with the caches (expansions and depth unused).
    const FlatPair& FlatToken(std::uint8_t byte) const { return m_flatTokens[byte]; }
    const std::uint8_t* FlatTokenBytes(const FlatPair& flat) const { return m_flatTokenBytes.At(flat.offset); }

private:
    bool TokensFormCycle() const;
    void FlattenToken(std::uint8_t byte) const;
    void LocatePair(std::uint32_t x) const;
    void FlattenInto(std::uint32_t x, std::uint32_t depthLeft) const;
    const FinalPair& ComputeFinal(std::uint32_t x) const;
    void ComputeByteFinals() const;

    // Set once Build began: only then has Reset anything to clear.
    bool m_holdsState = false;
    BlobString m_tokens[256] = {};
    mutable BlobString* m_pairs = nullptr;  // found on first use
    std::uint16_t* m_pairEntries = nullptr;
    RecordView m_pairBlob = {};
    std::uint16_t m_firstPair = 0;
    std::uint16_t m_pairCount = 0;
    bool m_separable = false;
    mutable bool m_prepared = false;
    // The cache of flattened codes, filled as strings are decompressed.
    mutable FlatPair m_flatTokens[256] = {};
    mutable ByteCache m_flatTokenBytes{kFlatTokenLimit};
    mutable FlatPair* m_flat = nullptr;
    mutable ByteCache m_flatBytes{kFlatCacheLimit};
    mutable FinalPair* m_final = nullptr;
    mutable FinalPair* m_byteFinals = nullptr;  // 256, made with the caches: an open stays small
    mutable ByteCache m_finalBytes{kFlatCacheLimit};
};

