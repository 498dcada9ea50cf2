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

// One step of the direct expansion of a separable string, a code or a byte, with what that
// expansion checks of it, in one record so that a step costs one lookup: its text after both
// levels (in the record itself when it is short); the length, peak and expansions of its
// pair-level text (FlatPair; kNoPeak for a step that expands nothing); and what the token
// level's room checks need of it: the largest (final bytes before a token byte) - (the token
// byte's place in the pair-level text) + (the token's peak), kNoTokenNeed when it holds no
// token byte. A byte above the codes stands for its token's text or itself; a code byte with
// a byte above the codes after it for the code's text, or for the two bytes' texts when no
// string is stored for it. kSplit: a code byte followed by another, so the string is not
// separable; kWalk: only the in-place walk can tell (not flat, too deep, a figure too large
// for its field, or the cache full).
struct DirectStep {
    enum State : std::uint8_t { kUnknown, kFlat, kSplit, kWalk };
    static constexpr std::int16_t kNoTokenNeed = INT16_MIN;
    static constexpr std::int16_t kNoPeak = INT16_MIN;
    static constexpr std::uint32_t kKeptBytes = 16;
    std::uint32_t offset;  // in the final cache, for a text longer than kKeptBytes
    std::uint16_t length;
    std::uint16_t pairLength;
    std::int16_t peak;
    std::uint16_t expansions;
    std::int16_t tokenNeed;
    State state;
    std::uint8_t unused;
    std::uint8_t bytes[kKeptBytes];
};
static_assert(sizeof(DirectStep) == 32);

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
    // rather than at every open; false when memory runs out. Pair, Flatten and the steps need it.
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
    // The steps of separable strings, computed on first use: a code byte b followed by c
    // (above the highest code byte) at b << 8 | c, a byte above the codes at ByteStep(byte).
    // Steps() may be read directly where the state is kFlat; ResolveStep fills in the rest.
    const DirectStep* Steps() const { return m_steps; }
    std::uint32_t ByteStep(std::uint8_t byte) const { return m_byteSteps + byte; }
    const DirectStep& ResolveStep(std::uint32_t index) const
    {
        return m_steps[index].state == DirectStep::kUnknown ? ComputeStep(index) : m_steps[index];
    }
    const std::uint8_t* FinalBytes(const DirectStep& final) const
    {
        return final.length <= DirectStep::kKeptBytes ? final.bytes : m_finalBytes.At(final.offset);
    }
    // The whole expansion of a token byte, flattened with the caches (expansions and depth unused).
    const FlatPair& FlatToken(std::uint8_t byte) const { return m_flatTokens[byte]; }
    const std::uint8_t* FlatTokenBytes(const FlatPair& flat) const { return m_flatTokenBytes.At(flat.offset); }

private:
    bool TokensFormCycle() const;
    void FlattenToken(std::uint8_t byte) const;
    void LocatePair(std::uint32_t x) const;
    void FlattenInto(std::uint32_t x, std::uint32_t depthLeft) const;
    const DirectStep& ComputeStep(std::uint32_t index) const;
    void ComputeCodeStep(std::uint32_t code, DirectStep* step) const;
    void ComputeLiteralStep(std::uint8_t high, std::uint8_t low, DirectStep* step) const;
    void ComputeByteSteps() const;
    // Moves a step's text, appended to the final cache from `offset` on, into the record
    // when it is short.
    void KeepShortStepText(std::uint32_t offset, DirectStep* step) const;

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
    // Made with the caches, so that an open stays small: every code byte's 256 steps, then
    // the 256 bytes' steps from m_byteSteps on.
    mutable DirectStep* m_steps = nullptr;
    mutable std::uint32_t m_byteSteps = 0;
    mutable ByteCache m_finalBytes{kFlatCacheLimit};
};

