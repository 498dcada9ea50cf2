#include "host/sys/AsciiRuns.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace host::sys {

namespace {

// Eight characters a step, as units or as bytes.
constexpr std::size_t kStep = 8;
using Units = std::uint16_t __attribute__((vector_size(2 * kStep)));
using Bytes = std::uint8_t __attribute__((vector_size(kStep)));

template <typename Lanes, typename Char>
Lanes Load(const Char* from)
{
    Lanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

// 'A'..'Z' take their lower case; every other lane stays.
template <typename Lanes>
Lanes FoldedLanes(Lanes lanes)
{
    return lanes + (reinterpret_cast<Lanes>(static_cast<Lanes>(lanes - 'A') < 26) & 0x20);
}

template <typename Char>
Char FoldedChar(Char c)
{
    return static_cast<Char>(static_cast<unsigned>(c) - 'A' < 26u ? c + 0x20 : c);
}

// Whether any lane of `seen`, which gathers the bits of every character, has a bit of `beyond`.
template <typename Lanes>
bool AnyBeyond(const Lanes& seen, std::uint64_t beyond)
{
    std::uint64_t words[sizeof(Lanes) / 8];
    std::memcpy(words, &seen, sizeof words);
    std::uint64_t all = 0;
    for (std::uint64_t word : words)
        all |= word;
    return (all & beyond) != 0;
}

constexpr std::uint64_t kUnitsBeyondAscii = 0xFF80FF80FF80FF80ull;
constexpr std::uint64_t kBytesBeyondAscii = 0x8080808080808080ull;

// `step(at)` on the eight characters from each `at`, the last eight overlapping the ones before
// where the count is no multiple of eight (each step writes what it reads, so a character done
// twice comes out the same); `one(i)` on each character of a text shorter than eight.
template <typename Step, typename One>
void InSteps(std::size_t size, Step step, One one)
{
    if (size < kStep) {
        for (std::size_t i = 0; i < size; ++i)
            one(i);
        return;
    }
    for (std::size_t at = 0;; at = std::min(at + kStep, size - kStep)) {
        step(at);
        if (at + kStep == size)
            return;
    }
}

}  // namespace

bool FoldedAscii(std::u16string_view text, char* to)
{
    Units seen{};
    InSteps(
        text.size(),
        [&](std::size_t at) {
            const Units units = Load<Units>(text.data() + at);
            seen |= units;
            const Bytes bytes = __builtin_convertvector(FoldedLanes(units), Bytes);
            std::memcpy(to + at, &bytes, sizeof bytes);
        },
        [&](std::size_t i) {
            seen[0] |= text[i];
            to[i] = static_cast<char>(FoldedChar(text[i]));
        });
    return !AnyBeyond(seen, kUnitsBeyondAscii);
}

bool NarrowedAscii(std::u16string_view text, char* to)
{
    Units seen{};
    InSteps(
        text.size(),
        [&](std::size_t at) {
            const Units units = Load<Units>(text.data() + at);
            seen |= units;
            const Bytes bytes = __builtin_convertvector(units, Bytes);
            std::memcpy(to + at, &bytes, sizeof bytes);
        },
        [&](std::size_t i) {
            seen[0] |= text[i];
            to[i] = static_cast<char>(text[i]);
        });
    return !AnyBeyond(seen, kUnitsBeyondAscii);
}

bool FoldedAscii(std::string_view text, char* to)
{
    Bytes seen{};
    InSteps(
        text.size(),
        [&](std::size_t at) {
            const Bytes bytes = Load<Bytes>(text.data() + at);
            seen |= bytes;
            const Bytes folded = FoldedLanes(bytes);
            std::memcpy(to + at, &folded, sizeof folded);
        },
        [&](std::size_t i) {
            const auto c = static_cast<unsigned char>(text[i]);
            seen[0] |= c;
            to[i] = static_cast<char>(FoldedChar(c));
        });
    return !AnyBeyond(seen, kBytesBeyondAscii);
}

bool WidenedAscii(std::string_view text, char16_t* to)
{
    Bytes seen{};
    InSteps(
        text.size(),
        [&](std::size_t at) {
            const Bytes bytes = Load<Bytes>(text.data() + at);
            seen |= bytes;
            const Units units = __builtin_convertvector(bytes, Units);
            std::memcpy(to + at, &units, sizeof units);
        },
        [&](std::size_t i) {
            const auto c = static_cast<unsigned char>(text[i]);
            seen[0] |= c;
            to[i] = c;
        });
    return !AnyBeyond(seen, kBytesBeyondAscii);
}

}  // namespace host::sys
