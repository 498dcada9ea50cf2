// The pair codes of the compressor as a dictionary that is refined after the byte-pair
// merges: codes whose string costs more to keep than it saves are written out where they
// were used, and every text and code string is parsed again at the least cost (the bytes
// stored, and the symbols the reader's time goes by).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mkmodule/PdbWriter.h"

// Symbols below 256 are bytes; 256 + n is code n, whose string holds bytes and codes below n.
using SymbolString = std::vector<std::int32_t>;

struct PairDictionary {
    std::vector<SymbolString> codes;
    std::vector<SymbolString> texts;
};

struct DictionaryLimits {
    std::size_t maxCodes = 0;
    std::size_t maxBlob = 0;  // bytes of the pair blob: each code's stored string and its NUL, a leading NUL
};

// The stored size of a string: a byte takes one byte, a code two. A kept code takes its
// string, a NUL and a table entry besides.
std::size_t StoredLength(const SymbolString& s);

// Keeps the codes that pay for themselves within the limits, then reparses `bytes` (the
// texts as bytes, in order) and the code strings over what is left, until nothing gains.
void RefineDictionary(const std::vector<ByteString>& bytes, const DictionaryLimits& limits, PairDictionary* d);
