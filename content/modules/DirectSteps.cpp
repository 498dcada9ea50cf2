// The steps of the direct expansion: each code's or byte's text after the token level as
// well, with its pair level's figures beside it, kept so that a step copies its final bytes
// at once.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "content/modules/DecompressionTables.h"

namespace {

// Computes the final text of two-byte indexes and single bytes, with the figures needed to expand
// them in one copy. ComputeStep chooses between a split, a code with a string and two literal
// bytes. The literal case combines the single-byte steps, so ComputeByteSteps must have run first.
// Texts are built at the end of the shared cache m_finalBytes, and a failed attempt cuts it back
// to where it began. Whatever can't be flattened or exceeds the 16-bit fields stays in state
// kWalk.
bool FitsInt16(std::int64_t value) { return value >= INT16_MIN + 1 && value <= INT16_MAX; }

}  // namespace

// The text must be the last one in the cache, since CutTo drops everything from offset on.
// Afterwards the next text reuses that room, so a step this short has its text only in
// step->bytes.
void DecompressionTables::KeepShortStepText(std::uint32_t offset, DirectStep* step) const
{
    // The cache's slack after the text makes the fixed-size copy safe.
    if (step->length <= DirectStep::kKeptBytes) {
        std::memcpy(step->bytes, m_finalBytes.At(offset), DirectStep::kKeptBytes);
        m_finalBytes.CutTo(offset);
    }
}

const DirectStep& DecompressionTables::ComputeStep(std::uint32_t index) const
{
    DirectStep& step = m_steps[index];
    const auto high = static_cast<std::uint8_t>(index >> 8), low = static_cast<std::uint8_t>(index);
    // Such a low byte could itself be the high byte of a code. With a top limit of 0x1234, index
    // 0x1105 is split because 0x05 is not above 0x12, while 0x1120 goes on to the tests below.
    // This test comes first, so it also overrides an index that has a string.
    if (low <= static_cast<std::uint8_t>(TopLimit() >> 8))
        step.state = DirectStep::kSplit;
    else if (index >= m_firstPair && index <= TopLimit() && Pair(index - m_firstPair).bytes)
        ComputeCodeStep(index, &step);
    else
        ComputeLiteralStep(high, low, &step);
    return step;
}

void DecompressionTables::ComputeCodeStep(std::uint32_t code, DirectStep* step) const
{
    // Set first, so that each early return below leaves the step marked for the walk.
    step->state = DirectStep::kWalk;
    const FlatPair& flat = Flatten(code - m_firstPair);
    // These limits keep the narrowing casts into the 16-bit step fields lossless.
    if (flat.state != FlatPair::kFlat || 1u + flat.depth > kMaxPairNesting || flat.expansions > 0xFFFF ||
        !FitsInt16(flat.peak) || flat.length > 0xFFFF)
        return;
    const std::uint8_t* bytes = FlatBytes(flat);
    const std::uint32_t offset = m_finalBytes.Used();
    // std::max below relies on this marker being lower than any real need.
    std::int64_t need = DirectStep::kNoTokenNeed;
    for (std::uint32_t k = 0; k < flat.length; ++k) {
        const std::uint8_t c = bytes[k];
        bool kept = true;
        if (!m_tokens[c].bytes) {
            kept = m_finalBytes.Append(c);
        } else {
            const FlatPair& token = m_flatTokens[c];
            kept = token.state == FlatPair::kFlat;
            if (kept) {
                // The growth so far, output bytes less the k pair-level bytes already passed, plus
                // the token's own peak. If the first byte became 4 bytes, a token at k = 1 with
                // peak 3 needs 4 - 1 + 3 = 6.
                need = std::max<std::int64_t>(need, std::int64_t(m_finalBytes.Used() - offset) - k + token.peak);
                kept = m_finalBytes.Append(FlatTokenBytes(token), token.length);
            }
        }
        if (!kept || m_finalBytes.Used() - offset > 0xFFFF) {
            m_finalBytes.CutTo(offset);
            return;
        }
    }
    if (need != DirectStep::kNoTokenNeed && !FitsInt16(need)) {
        m_finalBytes.CutTo(offset);
        return;
    }
    *step = {offset,
             std::uint16_t(m_finalBytes.Used() - offset),
             std::uint16_t(flat.length),
             std::int16_t(flat.peak),
             std::uint16_t(flat.expansions),
             std::int16_t(need),
             DirectStep::kFlat,
             0,
             {}};
    // Called after the assignment, which supplies the length it tests and clears the bytes it
    // fills.
    KeepShortStepText(offset, step);
}

// A code byte whose code has no string stands as its two bytes, each then through the token
// level: one step of both bytes' texts, with the second's token need taken from its place.
void DecompressionTables::ComputeLiteralStep(std::uint8_t high, std::uint8_t low, DirectStep* step) const
{
    step->state = DirectStep::kWalk;
    const DirectStep& first = m_steps[ByteStep(high)];
    const DirectStep& second = m_steps[ByteStep(low)];
    // A NUL would end the walk's text here.
    if (high == 0 || first.state != DirectStep::kFlat || second.state != DirectStep::kFlat ||
        first.length + second.length > 0xFFFF)
        return;
    std::int64_t need = first.tokenNeed;
    // By the second byte the first has turned one byte into first.length, a growth of length - 1.
    // A first text of 5 bytes and a second need of 2 give 6.
    if (second.tokenNeed != DirectStep::kNoTokenNeed)
        need = std::max<std::int64_t>(need, std::int64_t(first.length) - 1 + second.tokenNeed);
    if (need != DirectStep::kNoTokenNeed && !FitsInt16(need))
        return;
    const std::uint32_t offset = m_finalBytes.Used();
    if (!m_finalBytes.Append(FinalBytes(first), first.length) || !m_finalBytes.Append(FinalBytes(second), second.length)) {
        // Also removes the first text when only the second append failed.
        m_finalBytes.CutTo(offset);
        return;
    }
    *step = {offset, std::uint16_t(first.length + second.length), 2, DirectStep::kNoPeak, 0, std::int16_t(need),
             DirectStep::kFlat, 0, {}};
    KeepShortStepText(offset, step);
}

void DecompressionTables::ComputeByteSteps() const
{
    for (std::uint32_t c = 0; c < 256; ++c) {
        DirectStep& step = m_steps[ByteStep(static_cast<std::uint8_t>(c))];
        step = {};
        step.pairLength = 1;
        step.peak = DirectStep::kNoPeak;
        if (!m_tokens[c].bytes) {
            step.length = 1;
            // A byte without a token is its own text and takes no room in the cache.
            step.bytes[0] = static_cast<std::uint8_t>(c);
            step.tokenNeed = DirectStep::kNoTokenNeed;
            step.state = DirectStep::kFlat;
            continue;
        }
        const FlatPair& token = m_flatTokens[c];
        // Stays in force if a check or the append below fails.
        step.state = DirectStep::kWalk;
        if (token.state != FlatPair::kFlat || token.length > 0xFFFF || !FitsInt16(token.peak))
            continue;
        const std::uint32_t offset = m_finalBytes.Used();
        if (!m_finalBytes.Append(FlatTokenBytes(token), token.length))
            continue;
        step.offset = offset;
        step.length = static_cast<std::uint16_t>(token.length);
        step.tokenNeed = static_cast<std::int16_t>(token.peak);
        step.state = DirectStep::kFlat;
        KeepShortStepText(offset, &step);
    }
}
