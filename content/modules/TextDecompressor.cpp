// The pair and token levels of the text decompression, with the cursors and the nesting
// bounded so that a malformed string fails instead of overrunning or never ending.
#include "content/modules/TextDecompressor.h"

#include <algorithm>
#include <cstring>

#include "PAL/system/MemBlock.h"

std::uint16_t TextDecompressor::BufferSize(const TextSectionHeader& header, std::uint16_t n)
{
    if (header.bufferDivisor == 0)
        return 0;
    const std::uint32_t b0 = header.bufferBase, b2 = header.bufferFactor;
    const std::uint32_t t = b0 + ((b2 - b0) * n) / header.bufferDivisor;
    return static_cast<std::uint16_t>(t > header.largestLength ? header.largestLength + 1u : t);
}

char* TextDecompressor::Decompress(const std::uint8_t* s, std::uint32_t length)
{
    if (length == 0)
        return static_cast<char*>(MemBlockNew(1));
    if (m_header.bufferDivisor == 0 || length > 0xFFFE || !m_tables.PrepareCaches())
        return nullptr;
    const std::uint16_t n = static_cast<std::uint16_t>(length + 1);
    m_size = BufferSize(m_header, n);
    if (m_size < n)
        return nullptr;
    m_buffer = static_cast<std::uint8_t*>(MemBlockNew(m_size));
    if (!m_buffer)
        return nullptr;
    // Each expansion of a well-formed string yields at least one byte of the final text.
    m_expansionsLeft = 4 * m_size + 64;
    const std::uint8_t highest = static_cast<std::uint8_t>(m_tables.TopLimit() >> 8);
    bool separable = length >= 2 && !m_inPlaceWalkOnly && m_tables.PairStringsSeparable();
    if (separable) {
        const DirectResult direct = ExpandDirect(s, length, highest);
        if (direct == kDirectDone) {
            char* text = reinterpret_cast<char*>(m_buffer);
            m_buffer = nullptr;
            MemBlockSetSize(text, m_output + 1);
            return text;
        }
        separable = direct == kLeftToWalk;
        std::memset(m_buffer, 0, m_size);
    }
    std::memcpy(m_buffer + m_size - n, s, length);
    m_buffer[m_size - 1] = 0;
    m_output = 0;
    m_input = m_size - n;
    m_depth = 0;
    m_failed = false;
    if (separable) {
        m_pending = length;
        ExpandSeparable(m_buffer + m_input, length, m_tables.TopLimit());
        m_input = m_size - 1;
    } else if (At(m_input) != 0 && At(m_input + 1) != 0) {
        ExpandPairs(m_tables.TopLimit(), 0);
    }
    if (!m_failed && m_output + 1 < m_size) {
        m_buffer[m_output] = m_buffer[m_input];
        m_buffer[m_output + 1] = 0;
        const std::uint32_t m = static_cast<std::uint32_t>(strnlen(reinterpret_cast<char*>(m_buffer), m_size)) + 1;
        std::memmove(m_buffer + m_size - m, m_buffer, m);
        m_output = 0;
        m_input = m_size - m;
        ExpandTokens();
    } else {
        m_failed = true;
    }
    if (m_failed) {
        MemBlockFree(m_buffer);
        m_buffer = nullptr;
        return nullptr;
    }
    char* text = reinterpret_cast<char*>(m_buffer);
    m_buffer = nullptr;
    MemBlockSetSize(text, static_cast<std::uint32_t>(std::strlen(text)) + 1);
    return text;
}

// The step that starts at s[i] of a separable string, and where the next one starts. A byte
// above the codes is a step of its own; a code byte takes the byte after it (a NUL at the
// end, which makes a split step). Chosen without a branch: which of the two comes next is as
// good as random.
struct TextDecompressor::StepFinder {
    const std::uint8_t* s;
    std::uint32_t length;
    std::uint32_t highest;
    std::uint32_t byteSteps;

    std::uint32_t Index(std::uint32_t i, std::uint32_t* next) const
    {
        const std::uint32_t b = s[i];
        const std::uint32_t c = i + 1 < length ? s[i + 1] : 0;
        const std::uint32_t single = b > highest;
        const std::uint32_t pick = 0u - single;
        *next = i + 2 - single;
        return (pick & (byteSteps + b)) | (~pick & (b << 8 | c));
    }
};

TextDecompressor::DirectResult TextDecompressor::ExpandDirect(const std::uint8_t* s, std::uint32_t length,
                                                              std::uint8_t highest)
{
    const DirectStep* steps = m_tables.Steps();
    const StepFinder finder{s, length, highest, m_tables.ByteStep(0)};
    // Kept in locals: every write to the buffer could alias the members.
    std::uint8_t* const buffer = m_buffer;
    const std::uint32_t size = m_size;
    const std::int64_t room = std::int64_t(size) - 1;
    std::int64_t output = 0, direct = 0;
    // The walk's checks, made once at the end of what was expanded: its expansions within the
    // bound (their sum only grows), and its growth within the room (see WalkOutgrowsRoom). The
    // largest peak and token need bound the growth; only when the bound leaves no room is it
    // worked out exactly.
    std::uint64_t expansions = 0;
    std::int32_t peak = DirectStep::kNoPeak, need = DirectStep::kNoTokenNeed;
    auto walkWouldFail = [&](std::uint32_t end, bool ended) {
        if (expansions > m_expansionsLeft || (ended && direct + 1 >= size))
            return true;
        const bool roomy = (peak == DirectStep::kNoPeak || direct + peak + length <= room) &&
                           (!ended || need == DirectStep::kNoTokenNeed || output + need <= room);
        return !roomy && WalkOutgrowsRoom(finder, end, ended, room);
    };
    std::uint32_t i = 0;
    while (i < length) {
        const std::uint32_t at = i;
        const std::uint32_t index = finder.Index(at, &i);
        const DirectStep* step = steps + index;
        if (step->state != DirectStep::kFlat) {
            step = &m_tables.ResolveStep(index);
            if (step->state == DirectStep::kSplit)
                return walkWouldFail(at, false) ? kLeftToWalk : kNotSeparable;
            if (step->state != DirectStep::kFlat)
                return kLeftToWalk;
        }
        if (output + step->length > room)
            return kLeftToWalk;
        expansions += step->expansions;
        peak = std::max<std::int32_t>(peak, step->peak);
        need = std::max<std::int32_t>(need, step->tokenNeed);
        // Most texts are short: one fixed-size move, where the buffer has room past them,
        // costs less than a copy of the exact length.
        if (step->length <= DirectStep::kKeptBytes && output + DirectStep::kKeptBytes <= size)
            std::memcpy(buffer + output, step->bytes, DirectStep::kKeptBytes);
        else
            std::memcpy(buffer + output, m_tables.FinalBytes(*step), step->length);
        output += step->length;
        direct += step->pairLength;
    }
    if (walkWouldFail(length, true))
        return kLeftToWalk;
    buffer[output] = 0;
    m_output = static_cast<std::uint32_t>(output);
    return kDirectDone;
}

bool TextDecompressor::WalkOutgrowsRoom(const StepFinder& finder, std::uint32_t end, bool ended, std::int64_t room) const
{
    // Over the steps before `end`, all flat: the walk's input grows to direct + (length - i) +
    // peak at a code's byte i (direct: the pair level's bytes before it); and once the pair
    // level is whole, each token byte needs (final bytes before it) - (its place) + (its
    // token's peak) more, beside the pair level's text. Every byte of the pair level yields
    // at least one final byte, so output - direct only grows: the bound ExpandDirect takes,
    // output + the largest token need, is never below what this finds.
    const DirectStep* steps = m_tables.Steps();
    std::int64_t output = 0, direct = 0;
    std::int64_t grown = INT64_MIN, tokenNeed = INT64_MIN;
    for (std::uint32_t i = 0; i < end;) {
        const std::uint32_t at = i;
        const DirectStep& step = steps[finder.Index(at, &i)];
        if (step.peak != DirectStep::kNoPeak)
            grown = std::max<std::int64_t>(grown, direct - at + step.peak);
        if (step.tokenNeed != DirectStep::kNoTokenNeed)
            tokenNeed = std::max<std::int64_t>(tokenNeed, output - direct + step.tokenNeed);
        output += step.length;
        direct += step.pairLength;
    }
    return (grown != INT64_MIN && grown + finder.length > room) ||
           (ended && tokenNeed != INT64_MIN && tokenNeed + direct > room);
}

std::uint32_t TextDecompressor::RunEnd() const
{
    std::uint32_t end = m_input;
    while (At(end) != 0)
        ++end;
    return end;
}

void TextDecompressor::ExpandPairs(std::uint16_t limit, std::uint8_t next)
{
    if (limit == 0 || m_failed)
        return;
    if (++m_depth > kMaxPairNesting) {
        m_failed = true;
        return;
    }
    const std::uint8_t high = static_cast<std::uint8_t>(limit >> 8);
    for (std::uint32_t p = m_input + 1; At(p + 1) != 0 && !m_failed; ++p) {
        if (At(p) > high) {
            const std::uint8_t saved = m_buffer[p + 1];
            m_buffer[p + 1] = 0;
            ExpandPairRun(limit, saved);
            m_buffer[p + 1] = saved;
        }
    }
    if (!m_failed)
        ExpandPairRun(limit, next);
    --m_depth;
}

void TextDecompressor::ExpandPairRun(std::uint16_t limit, std::uint8_t next)
{
    const std::uint32_t end = RunEnd();
    if (end == m_input || m_failed)
        return;
    const std::uint32_t first = m_tables.FirstPair();
    bool found = false;
    std::uint32_t best = 0, bestIndex = 0;
    for (std::uint32_t q = m_input; q + 1 < end; ++q) {
        const std::uint32_t v = std::uint32_t(m_buffer[q]) << 8 | m_buffer[q + 1];
        if (v <= limit && v >= first) {
            const std::uint32_t x = v - first;
            if (x >= bestIndex && x < m_tables.PairCount() && m_tables.Pair(x).bytes) {
                found = true;
                best = q;
                bestIndex = x;
            }
        }
    }
    // The run is left for the caller when its last byte may start a code with what follows;
    // the comparison is with the best index, not the best code.
    const std::uint32_t w = std::uint32_t(m_buffer[end - 1]) << 8 | next;
    if (w <= limit && w > bestIndex && next != 0)
        return;
    if (found) {
        if (m_expansionsLeft-- == 0) {
            m_failed = true;
            return;
        }
        const BlobString& pair = m_tables.Pair(bestIndex);
        const std::int64_t shift = std::int64_t(pair.length) - 2;  // towards the start
        const std::int64_t newInput = std::int64_t(m_input) - shift;
        if (newInput < std::int64_t(m_output)) {
            m_failed = true;
            return;
        }
        std::memmove(m_buffer + newInput, m_buffer + m_input, best - m_input);
        m_input = static_cast<std::uint32_t>(newInput);
        std::memcpy(m_buffer + (best + 2 - pair.length), pair.bytes, pair.length);
        ExpandPairs(static_cast<std::uint16_t>(first + bestIndex), next);
        return;
    }
    if (end - m_input == 1 && (std::uint32_t(m_buffer[m_input]) << 8 | next) < limit)
        return;
    while (m_buffer[m_input] != 0)
        m_buffer[m_output++] = m_buffer[m_input++];
}

void TextDecompressor::ExpandSeparable(const std::uint8_t* bytes, std::uint32_t length, std::uint16_t limit)
{
    // The in-place walk fails when the input, grown by an expansion, would reach back over
    // the output: output + pending + (L - 2) > S - 1, whatever order bytes were moved in.
    if (++m_depth > kMaxPairNesting) {
        m_failed = true;
        return;
    }
    const std::uint8_t highest = static_cast<std::uint8_t>(m_tables.TopLimit() >> 8);
    const std::uint32_t first = m_tables.FirstPair();
    for (std::uint32_t i = 0; i < length && !m_failed; ++i) {
        if (bytes[i] > highest) {
            m_buffer[m_output++] = bytes[i];
            --m_pending;
            continue;
        }
        const std::uint32_t v = std::uint32_t(bytes[i]) << 8 | bytes[i + 1];
        const BlobString* pair = v >= first && v <= limit ? &m_tables.Pair(v - first) : nullptr;
        if (!pair || !pair->bytes) {
            m_buffer[m_output++] = bytes[i];
            m_buffer[m_output++] = bytes[++i];
            m_pending -= 2;
            continue;
        }
        const FlatPair& flat = m_tables.Flatten(v - first);
        if (flat.state == FlatPair::kFails) {
            m_failed = true;
            return;
        }
        if (flat.state == FlatPair::kFlat) {
            // The whole expansion at once, with the checks the code-by-code walk would make.
            if (m_depth + flat.depth > kMaxPairNesting || flat.expansions > m_expansionsLeft ||
                std::int64_t(m_output) + m_pending + flat.peak > std::int64_t(m_size) - 1) {
                m_failed = true;
                return;
            }
            std::memcpy(m_buffer + m_output, m_tables.FlatBytes(flat), flat.length);
            m_output += flat.length;
            m_pending -= 2;
            m_expansionsLeft -= flat.expansions;
            ++i;
            continue;
        }
        if (m_expansionsLeft-- == 0 || m_output + m_pending + pair->length - 2 > m_size - 1) {
            m_failed = true;
            return;
        }
        m_pending += pair->length - 2u;
        ++i;
        ExpandSeparable(pair->bytes, pair->length, static_cast<std::uint16_t>(v));
    }
    --m_depth;
}

void TextDecompressor::ExpandTokens()
{
    std::uint32_t steps = 0;
    while (m_buffer[m_input] != 0) {
        const std::uint8_t c = m_buffer[m_input];
        const BlobString& token = m_tables.Token(c);
        if (!token.bytes) {
            m_buffer[m_output++] = c;
            ++m_input;
            continue;
        }
        const FlatPair& flat = m_tables.FlatToken(c);
        if (flat.state == FlatPair::kFlat && !m_inPlaceWalkOnly) {
            // The whole expansion at once; the push-backs would have needed `peak` more bytes.
            if (std::int64_t(m_output) + (m_size - 1 - m_input) + flat.peak > std::int64_t(m_size) - 1) {
                m_failed = true;
                return;
            }
            std::memcpy(m_buffer + m_output, m_tables.FlatTokenBytes(flat), flat.length);
            m_output += flat.length;
            ++m_input;
            continue;
        }
        // Token strings are acyclic, so pushed-back strings end; the bound is a second guard.
        if (token.length - 1u > m_input - m_output || ++steps > 256u * m_size) {
            m_failed = true;
            return;
        }
        m_input -= token.length - 1u;
        std::memcpy(m_buffer + m_input, token.bytes, token.length);
    }
    m_buffer[m_output] = 0;
}
