#include "host/sys/AsciiRuns.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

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

// The bits of a lane's word that no ASCII character has, for units and for bytes.
template <typename Lanes>
constexpr std::uint64_t kBeyondAscii = sizeof(Lanes) == 2 * kStep ? 0xFF80FF80FF80FF80ull : 0x8080808080808080ull;

// Each character of `text` into `to`: eight a step through `lanes` (the last eight overlapping
// the ones before where the count is no multiple of eight; a character done twice comes out
// the same), each of a text shorter than eight through `one`. True where every one is ASCII.
template <typename In, typename Char, typename Out, typename Lanes, typename One>
bool Converted(std::basic_string_view<Char> text, Out* to, Lanes lanes, One one)
{
    In seen{};
    const std::size_t size = text.size();
    if (size < kStep) {
        for (std::size_t i = 0; i < size; ++i) {
            const auto c = static_cast<std::make_unsigned_t<Char>>(text[i]);
            seen[0] |= c;
            to[i] = static_cast<Out>(one(c));
        }
        return !AnyBeyond(seen, kBeyondAscii<In>);
    }
    for (std::size_t at = 0;; at = std::min(at + kStep, size - kStep)) {
        const In in = Load<In>(text.data() + at);
        seen |= in;
        const auto out = lanes(in);
        std::memcpy(to + at, &out, sizeof out);
        if (at + kStep == size)
            return !AnyBeyond(seen, kBeyondAscii<In>);
    }
}

}  // namespace

bool FoldedAscii(std::u16string_view text, char* to)
{
    return Converted<Units>(
        text, to, [](Units units) { return __builtin_convertvector(FoldedLanes(units), Bytes); },
        [](char16_t c) { return FoldedChar(c); });
}

bool NarrowedAscii(std::u16string_view text, char* to)
{
    return Converted<Units>(
        text, to, [](Units units) { return __builtin_convertvector(units, Bytes); }, [](char16_t c) { return c; });
}

bool FoldedAscii(std::string_view text, char* to)
{
    return Converted<Bytes>(
        text, to, [](Bytes bytes) { return FoldedLanes(bytes); }, [](unsigned char c) { return FoldedChar(c); });
}

bool WidenedAscii(std::string_view text, char16_t* to)
{
    return Converted<Bytes>(
        text, to, [](Bytes bytes) { return __builtin_convertvector(bytes, Units); }, [](unsigned char c) { return c; });
}

}  // namespace host::sys
