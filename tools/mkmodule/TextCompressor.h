// The compressor of the module builder: frequent words become token bytes, then byte-pair
// merges propose pair codes, refined to those that pay (tools/mkmodule/PairDictionary.h), and
// merges of the refined codes propose more; the codes used most take the token bytes left,
// and more merges go into the codes they free.
// Every string is decompressed again by the reader's own decompressor before it is accepted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/modules/TextSectionHeader.h"
#include "tools/mkmodule/PdbWriter.h"

// The defaults bring the KJV to about 0.278 of its text, under gzip -9 of it, while its
// decompression stays well faster than inflating the same text with zlib
// (bench/ModuleBench.cpp). Tokens take every byte the text leaves unused above the control
// bytes; pair codes are kept only where they pay for their table entry, up to the room the
// unused control bytes leave.
struct CompressorOptions {
    std::uint32_t maxTokens = 200;
    std::uint32_t maxPairs = 30000;
};

struct CompressedText {
    // The decompression words of the text header (F, K, B0 to B3); the rest stay 0.
    TextSectionHeader parameters{};
    ByteString tokenBlob, tokenTable, pairBlob, pairTable;
    std::vector<ByteString> stored;  // one per input text, without its NUL
    std::uint32_t tokenCount = 0;
    std::uint32_t pairCount = 0;
    std::uint32_t storedTokensOnly = 0;  // strings whose pair coding did not decode back
    std::uint32_t storedRaw = 0;         // strings stored as they are
};

// Texts must not hold NUL bytes. False (with a message) when no coding decodes back.
bool CompressTexts(const std::vector<ByteString>& texts, const CompressorOptions& options, CompressedText* out,
                   std::string* error);
