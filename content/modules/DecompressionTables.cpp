// Checking and indexing the decompression tables.
#include "content/modules/DecompressionTables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"

namespace {

// No buffer is longer than this.
constexpr std::uint32_t kMaxFlatLength = 0xFFFF;

// The string whose last byte is at `entry`: the bytes after the nearest NUL before it.
bool LocateBlobString(RecordView blob, std::uint16_t entry, BlobString* out)
{
    if (entry == 0) {
        *out = {nullptr, 0};
        return true;
    }
    if (entry >= blob.size || blob.data[entry] == 0)
        return false;
    // Found at the latest at 0: the blob begins with NUL.
    const auto* nul = static_cast<const std::uint8_t*>(memrchr(blob.data, 0, entry));
    const std::uint32_t start = static_cast<std::uint32_t>(nul - blob.data) + 1;
    *out = {blob.data + start, static_cast<std::uint16_t>(entry - start + 1)};
    return true;
}

// Whether in every NUL-ended string of the blob (those no entry names too) each byte up to
// `highest` is followed by a byte above it. Such a byte starts a code whose second byte lies
// above it, so the rule is that no two neighbours lie up to `highest` and no string ends in
// such a byte. Written without branches, as every open checks it.
bool BlobStringsSeparable(RecordView blob, std::uint8_t highest)
{
    // Sixteen neighbour pairs at a time (the blob can hold 64 KB), then the rest one by one.
    using Lanes = std::uint8_t __attribute__((vector_size(16)));
    const Lanes limit = Lanes{} + highest;
    Lanes touchingLanes = {};
    std::uint32_t i = 0;
    for (; i + 17 <= blob.size; i += 16) {
        Lanes here, next;
        std::memcpy(&here, blob.data + i, 16);
        std::memcpy(&next, blob.data + i + 1, 16);
        touchingLanes |= reinterpret_cast<Lanes>((here - 1) < limit) & reinterpret_cast<Lanes>(next <= limit);
    }
    std::uint64_t halves[2];
    std::memcpy(halves, &touchingLanes, 16);
    unsigned touching = (halves[0] | halves[1]) != 0;
    for (; i + 1 < blob.size; ++i)
        touching |= unsigned(std::uint8_t(blob.data[i] - 1) < highest) & unsigned(blob.data[i + 1] <= highest);
    const std::uint8_t last = blob.size ? blob.data[blob.size - 1] : 0;
    return touching == 0 && (last == 0 || last > highest);
}

}  // namespace

DecompressionTables::~DecompressionTables() { Reset(); }

void DecompressionTables::LocatePair(std::uint32_t x) const
{
    LocateBlobString(m_pairBlob, m_pairEntries[x], &m_pairs[x]);
}

void DecompressionTables::Reset()
{
    // Modules are opened and closed often without a text shown: nothing built, nothing to clear.
    if (!m_holdsState)
        return;
    m_holdsState = false;
    MemBlockFree(m_pairs);
    MemBlockFree(m_pairEntries);
    m_pairs = nullptr;
    m_pairEntries = nullptr;
    m_pairBlob = {};
    m_prepared = false;
    MemBlockFree(m_flat);
    std::free(m_steps);
    m_flat = nullptr;
    m_steps = nullptr;
    m_byteSteps = 0;
    m_flatBytes.Clear();
    m_finalBytes.Clear();
    m_flatTokenBytes.Clear();
    for (FlatPair& flat : m_flatTokens)
        flat = {};
    m_pairCount = 0;
    m_firstPair = 0;
    m_separable = false;
    for (BlobString& token : m_tokens)
        token = {nullptr, 0};
}

bool DecompressionTables::SizesFit(RecordView tokenTable, RecordView pairTable, std::uint16_t firstPair,
                                   std::uint16_t pairCount)
{
    const std::uint32_t topLimit = std::uint32_t(firstPair) + pairCount;  // F + K - 1 + 1
    return tokenTable.size == kTokenTableSize && pairTable.size >= 2u * pairCount && topLimit != 0 &&
           topLimit <= 0x10000;
}

bool DecompressionTables::Build(RecordView tokenBlob, RecordView tokenTable, RecordView pairBlob,
                                RecordView pairTable, std::uint16_t firstPair, std::uint16_t pairCount)
{
    Reset();
    m_holdsState = true;
    if (!SizesFit(tokenTable, pairTable, firstPair, pairCount))
        return false;
    if ((tokenBlob.size && tokenBlob.data[0] != 0) || (pairBlob.size && pairBlob.data[0] != 0))
        return false;
    for (std::uint32_t c = 0; c < 256; ++c) {
        if (!LocateBlobString(tokenBlob, ReadBigEndian16(tokenTable.data + 2 * c), &m_tokens[c]))
            return false;
    }
    m_pairEntries = static_cast<std::uint16_t*>(MemBlockNew(std::uint32_t(pairCount) * 2 + 1));
    if (!m_pairEntries)
        return false;
    m_pairCount = pairCount;
    m_firstPair = firstPair;
    m_pairBlob = pairBlob;
    // Every entry is checked now; the strings are found on first use (most codes of a text
    // are never needed at once, and an open should not walk them all).
    unsigned bad = 0;
    for (std::uint32_t x = 0; x < pairCount; ++x) {
        const std::uint16_t entry = ReadBigEndian16(pairTable.data + 2 * x);
        m_pairEntries[x] = entry;
        bad |= unsigned(entry != 0) & (unsigned(entry >= pairBlob.size) | unsigned(entry < pairBlob.size && pairBlob.data[entry] == 0));
    }
    if (bad) {
        Reset();
        return false;
    }
    if (TokensFormCycle()) {
        Reset();
        return false;
    }
    const auto highest = static_cast<std::uint8_t>(TopLimit() >> 8);
    m_separable = TopLimit() != 0 && BlobStringsSeparable(pairBlob, highest);
    return true;
}

bool DecompressionTables::PrepareCaches() const
{
    if (m_prepared)
        return true;
    const std::uint32_t n = m_pairCount;
    const std::uint32_t byteSteps = (std::uint32_t(TopLimit() >> 8) + 1) << 8;
    m_pairs = static_cast<BlobString*>(MemBlockNew(n * sizeof(BlobString) + 1));
    if (m_pairs && m_separable) {
        m_flat = static_cast<FlatPair*>(MemBlockNew(n * sizeof(FlatPair) + 1));
        // Every code byte's 256 steps, of which a text uses few: pages the system gives zeroed
        // become resident only where a step is computed, as a zero-filled block's would not.
        m_steps = static_cast<DirectStep*>(std::calloc(byteSteps + 256, sizeof(DirectStep)));
    }
    if (!m_pairs || (m_separable && (!m_flat || !m_steps))) {
        MemBlockFree(m_pairs);
        MemBlockFree(m_flat);
        std::free(m_steps);
        m_pairs = nullptr;
        m_flat = nullptr;
        m_steps = nullptr;
        return false;
    }
    for (std::uint32_t c = 0; c < 256; ++c)
        if (m_tokens[c].bytes)
            FlattenToken(static_cast<std::uint8_t>(c));
    if (m_separable) {
        m_byteSteps = byteSteps;
        ComputeByteSteps();
    }
    m_prepared = true;
    return true;
}

bool DecompressionTables::TokensFormCycle() const
{
    // Depth-first over token bytes; a byte met again while on the path closes a cycle.
    enum : std::uint8_t { kUnseen, kOnPath, kDone };
    std::uint8_t state[256] = {};
    std::uint16_t stack[256];
    std::uint16_t next[256];
    for (std::uint32_t root = 0; root < 256; ++root) {
        if (!m_tokens[root].bytes || state[root] != kUnseen)
            continue;
        std::uint32_t depth = 0;
        stack[0] = static_cast<std::uint16_t>(root);
        next[0] = 0;
        state[root] = kOnPath;
        while (true) {
            const std::uint16_t node = stack[depth];
            const BlobString& token = m_tokens[node];
            if (next[depth] == token.length) {
                state[node] = kDone;
                if (depth == 0)
                    break;
                --depth;
                continue;
            }
            const std::uint8_t child = token.bytes[next[depth]++];
            if (!m_tokens[child].bytes || state[child] == kDone)
                continue;
            if (state[child] == kOnPath)
                return true;
            state[child] = kOnPath;
            ++depth;
            stack[depth] = child;
            next[depth] = 0;
        }
    }
    return false;
}

// A token pushes its string back onto the input, which grows by L - 1; the string's own
// tokens follow in order. Token strings are acyclic, so the recursion ends within 256 levels.
void DecompressionTables::FlattenToken(std::uint8_t byte) const
{
    FlatPair& flat = m_flatTokens[byte];
    if (flat.state != FlatPair::kUnknown)
        return;
    const BlobString& token = m_tokens[byte];
    std::uint64_t length = 0;
    std::int64_t running = std::int64_t(token.length) - 1, peak = running;
    for (std::uint32_t i = 0; i < token.length; ++i) {
        const std::uint8_t c = token.bytes[i];
        if (!m_tokens[c].bytes) {
            ++length;
            continue;
        }
        FlattenToken(c);
        const FlatPair& inner = m_flatTokens[c];
        if (inner.state != FlatPair::kFlat) {
            flat.state = inner.state;
            return;
        }
        peak = std::max(peak, running + inner.peak);
        running += std::int64_t(inner.length) - 1;
        length += inner.length;
    }
    if (length > kMaxFlatLength) {
        flat.state = FlatPair::kFails;
        return;
    }
    const std::uint32_t offset = m_flatTokenBytes.Used();
    for (std::uint32_t i = 0; i < token.length; ++i) {
        const std::uint8_t c = token.bytes[i];
        const FlatPair& inner = m_flatTokens[c];
        const bool kept = m_tokens[c].bytes ? m_flatTokenBytes.Append(m_flatTokenBytes.At(inner.offset), inner.length)
                                            : m_flatTokenBytes.Append(c);
        if (!kept) {
            m_flatTokenBytes.CutTo(offset);
            flat.state = FlatPair::kNotKept;
            return;
        }
    }
    flat = {offset, std::uint32_t(length), std::int32_t(peak), 0, 0, FlatPair::kFlat};
}

// The expansion of code F + x with the limit at its own value, as the decompressor does it:
// inner codes up to it expand, the rest stand as bytes. A code inside its own string never
// ends and an expansion longer than any buffer never fits: both always fail.
void DecompressionTables::FlattenInto(std::uint32_t x, std::uint32_t depthLeft) const
{
    FlatPair& flat = m_flat[x];
    const BlobString& pair = Pair(x);
    const std::uint32_t code = m_firstPair + x;
    const auto highest = static_cast<std::uint8_t>(TopLimit() >> 8);
    // Out of depth here says nothing of the code's own depth: leave it to the walk.
    if (depthLeft == 0) {
        flat.state = FlatPair::kNotKept;
        return;
    }
    flat.state = FlatPair::kInProgress;
    std::uint64_t length = 0, expansions = 1;
    std::int64_t running = std::int64_t(pair.length) - 2, peak = running;
    std::uint32_t depth = 0;
    for (std::uint32_t i = 0; i < pair.length; ++i) {
        if (pair.bytes[i] > highest) {
            ++length;
            continue;
        }
        const std::uint32_t v = std::uint32_t(pair.bytes[i]) << 8 | pair.bytes[i + 1];
        ++i;
        if (v < m_firstPair || v > code || !Pair(v - m_firstPair).bytes) {
            length += 2;
            continue;
        }
        FlatPair& inner = m_flat[v - m_firstPair];
        if (inner.state == FlatPair::kUnknown)
            FlattenInto(v - m_firstPair, depthLeft - 1);
        if (inner.state == FlatPair::kInProgress || inner.state == FlatPair::kFails) {
            flat.state = FlatPair::kFails;
            return;
        }
        if (inner.state == FlatPair::kNotKept) {
            flat.state = FlatPair::kNotKept;
            return;
        }
        peak = std::max(peak, running + inner.peak);
        running += std::int64_t(inner.length) - 2;
        length += inner.length;
        expansions += inner.expansions;
        depth = std::max<std::uint32_t>(depth, inner.depth);
    }
    if (length > kMaxFlatLength || depth + 1 > kMaxPairNesting) {
        flat.state = FlatPair::kFails;
        return;
    }
    const std::uint32_t offset = m_flatBytes.Used();
    for (std::uint32_t i = 0; i < pair.length; ++i) {
        bool kept = true;
        if (pair.bytes[i] > highest) {
            kept = m_flatBytes.Append(pair.bytes + i, 1);
        } else {
            const std::uint32_t v = std::uint32_t(pair.bytes[i]) << 8 | pair.bytes[i + 1];
            if (v < m_firstPair || v > code || !Pair(v - m_firstPair).bytes) {
                kept = m_flatBytes.Append(pair.bytes + i, 2);
            } else {
                const FlatPair& inner = m_flat[v - m_firstPair];
                kept = m_flatBytes.Append(m_flatBytes.At(inner.offset), inner.length);
            }
            ++i;
        }
        if (!kept) {
            m_flatBytes.CutTo(offset);
            flat.state = FlatPair::kNotKept;
            return;
        }
    }
    flat = {offset, std::uint32_t(length), std::int32_t(peak), std::uint32_t(expansions), std::uint16_t(depth + 1),
            FlatPair::kFlat};
}
