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

void TextDecompressor::CopyString(const std::uint8_t* bytes, std::uint32_t length)
{
    // Most strings are short: one fixed-size move, where the buffer has room past them, costs
    // less than a copy of the exact length.
    if (length == 0)
        return;
    if (length <= ByteCache::kReadSlack && m_output + ByteCache::kReadSlack <= m_size)
        std::memcpy(m_buffer + m_output, bytes, ByteCache::kReadSlack);
    else
        std::memcpy(m_buffer + m_output, bytes, length);
}

bool TextDecompressor::AppendFinalByte(std::uint8_t byte, std::int64_t* tokenNeed)
{
    const FinalPair& final = m_tables.ByteFinal(byte);
    if (final.state != FinalPair::kFlat || m_output + final.length > std::int64_t(m_size) - 1)
        return false;
    if (final.tokenNeed != FinalPair::kNoTokenNeed)
        *tokenNeed = std::max<std::int64_t>(*tokenNeed, std::int64_t(m_output) - m_direct + final.tokenNeed);
    CopyString(m_tables.ByteFinalBytes(final), final.length);
    m_output += final.length;
    ++m_direct;
    return true;
}

TextDecompressor::DirectResult TextDecompressor::ExpandDirect(const std::uint8_t* s, std::uint32_t length,
                                                              std::uint8_t highest)
{
    const std::uint16_t limit = m_tables.TopLimit();
    const std::uint32_t first = m_tables.FirstPair();
    const std::int64_t room = std::int64_t(m_size) - 1;
    std::int64_t tokenNeed = FinalPair::kNoTokenNeed;
    // The walk's checks at each code, made once at the end: its expansions so far within
    // the bound (their sum only grows), and the input it grows to, m_direct + (length - i) +
    // peak at the code's byte i, within the room (the largest of m_direct - i + peak).
    std::uint64_t expansions = 0;
    std::int64_t grown = INT64_MIN;
    auto walkWouldFail = [&] {
        return expansions > m_expansionsLeft || (grown != INT64_MIN && grown + length > room);
    };
    m_output = 0;
    m_direct = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        const std::uint8_t b = s[i];
        if (b > highest) {
            if (!AppendFinalByte(b, &tokenNeed))
                return kLeftToWalk;
            continue;
        }
        // A code byte must have a second byte, above the highest, for the string to be separable.
        if (i + 1 >= length || s[i + 1] <= highest)
            return walkWouldFail() ? kLeftToWalk : kNotSeparable;
        const std::uint32_t v = std::uint32_t(b) << 8 | s[i + 1];
        const FinalPair* final = v >= first && v <= limit ? &m_tables.Final(v - first) : nullptr;
        if (!final || final->state == FinalPair::kLiteral) {
            // A NUL would end the walk's text here: left to the walk.
            if (b == 0 || !AppendFinalByte(b, &tokenNeed) || !AppendFinalByte(s[++i], &tokenNeed))
                return kLeftToWalk;
            continue;
        }
        if (final->state != FinalPair::kFlat || m_output + final->length > room)
            return kLeftToWalk;
        expansions += final->expansions;
        grown = std::max<std::int64_t>(grown, std::int64_t(m_direct) - i + final->peak);
        if (final->tokenNeed != FinalPair::kNoTokenNeed)
            tokenNeed = std::max<std::int64_t>(tokenNeed, std::int64_t(m_output) - m_direct + final->tokenNeed);
        CopyString(m_tables.FinalBytes(*final), final->length);
        m_output += final->length;
        m_direct += final->pairLength;
        ++i;
    }
    // The walk's checks between the levels and at each token byte, with the whole text of
    // the pair level known now.
    if (walkWouldFail() || m_direct + 1 >= m_size ||
        (tokenNeed != FinalPair::kNoTokenNeed && tokenNeed + m_direct > room))
        return kLeftToWalk;
    m_buffer[m_output] = 0;
    return kDirectDone;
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
