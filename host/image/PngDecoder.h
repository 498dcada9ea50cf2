// Decodes a PNG held in memory into 32-bit pixels, whatever its colour type; every
// failure is a code, never a crash or a read past the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host::image {

enum class PngError {
    None,
    Empty,        // no bytes at all
    NotPng,       // the signature is missing
    TooLarge,     // more pixels than a picture of this system may have
    Corrupt,      // a broken or truncated stream
};

// Pixels are 0xAARRGGBB, top row first; alpha 255 is opaque.
struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The largest picture accepted: a header may claim any size, and the pixels of a
// claimed size are allocated before the stream proves it holds them.
constexpr std::uint32_t kMaxPngSide = 8192;
constexpr std::uint64_t kMaxPngPixels = 16u * 1024 * 1024;

// On failure `out` is left empty.
PngError DecodePng(const std::uint8_t* bytes, std::size_t size, DecodedPng* out);

}  // namespace host::image
