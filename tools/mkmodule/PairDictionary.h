// The pair codes of the compressor as a dictionary that is refined after the byte-pair
// merges: codes whose string costs more to keep than it saves are written out where they
// were used, and every text and code string is parsed again at the least cost (the bytes
// stored, and the symbols the reader's time goes by), with the token bytes wherever their
// texts stand.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mkmodule/PdbWriter.h"

// Symbols below 256 are bytes; 256 + n is code n, whose string holds bytes and codes below n.
using SymbolString = std::vector<std::int32_t>;

// The reader's time goes by the symbols of the stored texts (a code expands at once, however
// long its string); the refinement weighs a byte stored as this many of them. At that rate the
// KJV decodes in under 0.3 of the time zlib takes to inflate it, the Reina-Valera in about a
// third (bench/ModuleBench.cpp). Both come out smallest near it: above, the codes of two bytes
// that save only symbols go, and with them the pairs of codes merged from them.
constexpr std::int64_t kSymbolsPerByte = 14;

struct PairDictionary {
    std::vector<SymbolString> codes;
    std::vector<SymbolString> texts;
    // The text each token byte stands for, by byte: empty, or 256 strings of which those of
    // the bytes that are no token are empty. A token's text holds no token bytes.
    std::vector<ByteString> tokenTexts;
};

struct DictionaryLimits {
    std::size_t maxCodes = 0;
    std::size_t maxBlob = 0;  // bytes of the pair blob: each code's stored string and its NUL, a leading NUL
};

// The stored size of a string: a byte takes one byte, a code two. A kept code takes its
// string, a NUL and a table entry besides.
std::size_t StoredLength(const SymbolString& s);

// Keeps the codes that pay for themselves within the limits, then reparses `bytes` (the
// texts as bytes, in order, without their tokens) and the code strings over what is left,
// until a round gains little.
void RefineDictionary(const std::vector<ByteString>& bytes, const DictionaryLimits& limits, PairDictionary* d);

// Code n's string with the codes in it written out, for each code; the token bytes stay.
std::vector<ByteString> ExpandCodes(const PairDictionary& d);
// `s` with its token bytes written out.
ByteString WithoutTokens(const ByteString& s, const PairDictionary& d);
// The texts with their codes written out; the token bytes stay.
std::vector<ByteString> TextsAsBytes(const PairDictionary& d);

// Puts byteOf[n] wherever code n is used, for each code n where it is not -1, and drops those
// codes; the rest keep their order.
void ReplaceCodesByBytes(const std::vector<std::int32_t>& byteOf, PairDictionary* d);
