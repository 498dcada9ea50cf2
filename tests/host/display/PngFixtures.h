// Tiny PNGs made in memory with libpng's full writer, so that every colour type, bit
// depth and interlacing can be fed to the readers; and a chunk builder for broken ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_png {

struct PngSpec {
    int width = 1;
    int height = 1;
    int colorType = 2;  // libpng's PNG_COLOR_TYPE_* values
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::uint8_t> rows{};     // packed rows as stored, top first, no filter bytes
    std::vector<std::uint8_t> palette{};  // RGB triples, for palette images
    std::vector<std::uint8_t> alphas{};   // tRNS: per palette entry
    std::vector<std::uint16_t> transparentGrey{};  // tRNS for a grey image: one value
};

std::vector<std::uint8_t> Encode(const PngSpec& spec);

// One chunk with its length and CRC, to build streams byte by byte.
std::vector<std::uint8_t> Chunk(const std::string& type, const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> Signature();
std::vector<std::uint8_t> Ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, std::uint8_t colorType);

}  // namespace test_png
