// The text of a code after the token level as well, with its pair level's figures beside it,
// kept so that the direct expansion copies each code's final bytes at once.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "content/modules/DecompressionTables.h"

namespace {

// Computes the fully expanded text of pairs and single bytes, with the figures the direct
// expansion needs. ComputeFinal flattens a pair, runs each byte through the token level and
// collects the result at the end of m_finalBytes. ComputeByteFinals does the same for single bytes
// straight from the flattened tokens. A text that can't be flattened or outgrows the 16-bit fields
// is left as kWalk, with the cache cut back.
bool FitsInt16(std::int64_t value) { return value >= INT16_MIN + 1 && value <= INT16_MAX; }

}  // namespace

const FinalPair& DecompressionTables::ComputeFinal(std::uint32_t x) const
{
    FinalPair& final = m_final[x];
    if (!Pair(x).bytes) {
        // A pair without a string is marked apart from kWalk, since it has nothing to flatten.
        final.state = FinalPair::kLiteral;
        return final;
    }
    final.state = FinalPair::kWalk;
    const FlatPair& flat = Flatten(x);
    if (flat.state != FlatPair::kFlat || 1u + flat.depth > kMaxPairNesting || flat.expansions > 0xFFFF ||
        !FitsInt16(flat.peak) || flat.length > 0xFFFF)
        return final;
    const std::uint8_t* bytes = FlatBytes(flat);
    const std::uint32_t offset = m_finalBytes.Used();
    std::int64_t need = FinalPair::kNoTokenNeed;
    for (std::uint32_t k = 0; k < flat.length; ++k) {
        const std::uint8_t c = bytes[k];
        bool kept = true;
        if (!m_tokens[c].bytes) {
            kept = m_finalBytes.Append(c);
        } else {
            const FlatPair& token = m_flatTokens[c];
            kept = token.state == FlatPair::kFlat;
            if (kept) {
                // Output so far less the pair-level bytes passed, plus the token's peak: 6 bytes
                // written at k = 2 with peak 1 need 5.
                need = std::max<std::int64_t>(need, std::int64_t(m_finalBytes.Used() - offset) - k + token.peak);
                kept = m_finalBytes.Append(FlatTokenBytes(token), token.length);
            }
        }
        if (!kept || m_finalBytes.Used() - offset > 0xFFFF) {
            // Drops the partial text, so that the next one starts at the same offset.
            m_finalBytes.CutTo(offset);
            return final;
        }
    }
    if (need != FinalPair::kNoTokenNeed && !FitsInt16(need)) {
        m_finalBytes.CutTo(offset);
        return final;
    }
    final = {offset,
             std::uint16_t(m_finalBytes.Used() - offset),
             std::uint16_t(flat.length),
             std::int16_t(flat.peak),
             std::uint16_t(flat.expansions),
             std::int16_t(need),
             FinalPair::kFlat,
             0,
             {}};
    // A short text is kept in the record, the rest of the cache's slack after it.
    if (final.length <= FinalPair::kKeptBytes) {
        // Copies a fixed size whatever the length, then gives the room back, so a short text is
        // found only in final.bytes.
        std::memcpy(final.bytes, m_finalBytes.At(offset), FinalPair::kKeptBytes);
        m_finalBytes.CutTo(offset);
    }
    return final;
}

void DecompressionTables::ComputeByteFinals() const
{
    for (std::uint32_t c = 0; c < 256; ++c) {
        FinalPair& final = m_byteFinals[c];
        final = {};
        if (!m_tokens[c].bytes) {
            final.length = 1;
            final.bytes[0] = static_cast<std::uint8_t>(c);
            final.tokenNeed = FinalPair::kNoTokenNeed;
            final.state = FinalPair::kFlat;
            continue;
        }
        const FlatPair& token = m_flatTokens[c];
        final.state = FinalPair::kWalk;
        if (token.state != FlatPair::kFlat || token.length > 0xFFFF || !FitsInt16(token.peak))
            continue;
        // Takes over the token's own offset and appends nothing to m_finalBytes, unlike
        // ComputeFinal.
        final.offset = token.offset;
        final.length = static_cast<std::uint16_t>(token.length);
        final.tokenNeed = static_cast<std::int16_t>(token.peak);
        final.state = FinalPair::kFlat;
        // Copies just the text's length; the bytes after it stay zero from the reset above.
        if (final.length <= FinalPair::kKeptBytes)
            std::memcpy(final.bytes, FlatTokenBytes(token), final.length);
    }
}
