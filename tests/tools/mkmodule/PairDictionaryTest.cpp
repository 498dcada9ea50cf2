// The refinement of the pair codes: the texts still spell what they spelt, codes refer only
// to codes below them, every code kept pays for its table entry within the limits, and the
// parse finds the least coding where the first, longest match does not, tokens included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/mkmodule/PairDictionary.h"

namespace {

constexpr std::int32_t kCode = 256;

ByteString Bytes(const std::string& text) { return ByteString(text.begin(), text.end()); }

SymbolString Symbols(const std::string& text) { return SymbolString(text.begin(), text.end()); }

// The text `s` stands for, its codes and tokens written out.
ByteString Expand(const PairDictionary& d, const SymbolString& s)
{
    ByteString out;
    for (std::int32_t symbol : s) {
        if (symbol < kCode && !d.tokenTexts.empty() && !d.tokenTexts[std::size_t(symbol)].empty()) {
            const ByteString& token = d.tokenTexts[std::size_t(symbol)];
            out.insert(out.end(), token.begin(), token.end());
        } else if (symbol < kCode) {
            out.push_back(static_cast<std::uint8_t>(symbol));
        } else {
            const ByteString inner = Expand(d, d.codes.at(std::size_t(symbol - kCode)));
            out.insert(out.end(), inner.begin(), inner.end());
        }
    }
    return out;
}

// The sound state after a refinement, with the bytes that the texts and the tables take. A
// kept code pays: the bytes it saves, less its table bytes, and the symbols the texts save by
// it (a byte worth kSymbolsPerByte of them) come to more than nothing.
std::size_t CheckRefined(const PairDictionary& d, const std::vector<ByteString>& bytes, const DictionaryLimits& limits)
{
    EXPECT_LE(d.codes.size(), limits.maxCodes);
    std::vector<std::int64_t> references(d.codes.size(), 0), textReferences(d.codes.size(), 0);
    std::size_t total = 0, blob = 1;
    for (std::size_t t = 0; t < bytes.size(); ++t) {
        EXPECT_EQ(Expand(d, d.texts[t]), bytes[t]) << "text " << t;
        total += StoredLength(d.texts[t]);
        for (std::int32_t symbol : d.texts[t])
            if (symbol >= kCode)
                ++textReferences[std::size_t(symbol - kCode)];
    }
    references = textReferences;
    for (std::size_t c = 0; c < d.codes.size(); ++c) {
        for (std::int32_t symbol : d.codes[c]) {
            EXPECT_LT(symbol, kCode + std::int32_t(c)) << "code " << c << " refers to itself or a later code";
            if (symbol >= kCode)
                ++references[std::size_t(symbol - kCode)];
        }
        blob += StoredLength(d.codes[c]) + 1;
        total += StoredLength(d.codes[c]) + 3;
    }
    for (std::size_t c = 0; c < d.codes.size(); ++c) {
        const auto length = std::int64_t(StoredLength(d.codes[c]));
        const std::int64_t bytesSaved = references[c] * (length - 2) - (length + 3);
        const std::int64_t symbolsSaved = textReferences[c] * (std::int64_t(d.codes[c].size()) - 1);
        EXPECT_GT(kSymbolsPerByte * bytesSaved + symbolsSaved, 0) << "code " << c << " does not pay";
    }
    EXPECT_LE(blob, limits.maxBlob);
    return total;
}

TEST(PairDictionary, DropsTheCodesThatDoNotPayAndKeepsTheTextsWhole)
{
    // "th" and "e " as codes of two bytes each save no bytes where they stand; "the " does.
    // A code of two bytes still pays for its entry when texts use it often enough, by the
    // symbols it saves the reader.
    struct Case {
        const char* name;
        std::int64_t uses;
        std::vector<SymbolString> codes;
        SymbolString text;
    } cases[] = {
        {"few uses", 8, {Symbols("the ")}, {kCode, 'o', 'n', 'e', ' '}},
        {"many uses", 8 * kSymbolsPerByte, {Symbols("e "), {'t', 'h', kCode}}, {kCode + 1, 'o', 'n', kCode}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ByteString> bytes;
        PairDictionary d;
        d.codes = {{'t', 'h'}, {'e', ' '}, {kCode + 0, kCode + 1}, {'x', 'y'}};
        for (std::int64_t i = 0; i < c.uses; ++i) {
            bytes.push_back(Bytes("the one "));
            d.texts.push_back({kCode + 2, 'o', 'n', kCode + 1});
        }
        bytes.push_back(Bytes("xy"));
        d.texts.push_back({kCode + 3});
        const DictionaryLimits limits{100, 0xFFFF};
        RefineDictionary(bytes, limits, &d);
        CheckRefined(d, bytes, limits);
        EXPECT_EQ(d.codes, c.codes);
        EXPECT_EQ(d.texts[0], c.text);
    }
}

TEST(PairDictionary, ParsesEachTextAtItsLeastStoredSize)
{
    // The longest match at the start ("abcd") leaves "efgh" as bytes (6 bytes stored); the
    // least coding is "ab" and the code for "cdefgh" (4 bytes).
    std::vector<ByteString> bytes;
    PairDictionary d;
    d.codes = {Symbols("abcd"), Symbols("cdefgh")};
    for (int i = 0; i < 10; ++i) {
        bytes.push_back(Bytes("abcdefgh"));
        d.texts.push_back({kCode + 0, 'e', 'f', 'g', 'h'});
        bytes.push_back(Bytes("abcdxx"));
        d.texts.push_back({kCode + 0, 'x', 'x'});
        bytes.push_back(Bytes("zcdefgh"));
        d.texts.push_back({'z', kCode + 1});
    }
    const DictionaryLimits limits{100, 0xFFFF};
    RefineDictionary(bytes, limits, &d);
    CheckRefined(d, bytes, limits);
    ASSERT_EQ(d.codes.size(), 2u);
    EXPECT_EQ(d.texts[0], (SymbolString{'a', 'b', kCode + 1}));
    EXPECT_EQ(StoredLength(d.texts[0]), 4u);
}

TEST(PairDictionary, ParsesTokensWhereverTheirTextsStand)
{
    // A token of " cat" stands in "the cat" and in "the catalogue" alike, at one byte where
    // a code of the same text takes two, so that code goes.
    constexpr std::uint8_t kToken = 0xF0;
    std::vector<ByteString> bytes;
    PairDictionary d;
    d.codes = {Symbols("the"), Symbols(" cat")};
    d.tokenTexts.assign(256, ByteString());
    d.tokenTexts[kToken] = Bytes(" cat");
    for (int i = 0; i < 20; ++i) {
        bytes.push_back(Bytes("the cat"));
        d.texts.push_back({kCode + 0, kCode + 1});
        bytes.push_back(Bytes("the catalogue"));
        d.texts.push_back(Symbols("the catalogue"));
    }
    const DictionaryLimits limits{100, 0xFFFF};
    RefineDictionary(bytes, limits, &d);
    CheckRefined(d, bytes, limits);
    for (const SymbolString& code : d.codes)
        EXPECT_NE(Expand(d, code), Bytes(" cat"));
    for (const SymbolString& text : d.texts)
        EXPECT_NE(std::find(text.begin(), text.end(), kToken), text.end()) << std::string(text.begin(), text.end());
}

TEST(PairDictionary, KeepsTheStrongestCodesWithinTheLimits)
{
    // Words of every length, each used as often: the longer a word, the more its code saves.
    std::vector<ByteString> bytes;
    PairDictionary d;
    const std::string words[] = {"alpha", "bravo-charlie", "delta-echo-foxtrot", "golf-hotel-india-juliet"};
    for (const std::string& word : words) {
        d.codes.push_back(Symbols(word));
        for (int i = 0; i < 8; ++i) {
            bytes.push_back(Bytes(word + "."));
            d.texts.push_back({kCode + std::int32_t(d.codes.size() - 1), '.'});
        }
    }
    struct Case {
        const char* name;
        DictionaryLimits limits;
        std::vector<std::string> kept;
    } cases[] = {
        {"room for all", {10, 0xFFFF}, {"alpha", "bravo-charlie", "delta-echo-foxtrot", "golf-hotel-india-juliet"}},
        {"two codes", {2, 0xFFFF}, {"delta-echo-foxtrot", "golf-hotel-india-juliet"}},
        {"a blob of 40 bytes", {10, 40}, {"golf-hotel-india-juliet"}},
        {"no codes", {0, 0xFFFF}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PairDictionary refined = d;
        RefineDictionary(bytes, c.limits, &refined);
        CheckRefined(refined, bytes, c.limits);
        std::vector<std::string> kept;
        for (const SymbolString& code : refined.codes)
            kept.emplace_back(code.begin(), code.end());
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(PairDictionary, LongRunsKeepCodesLongerThanTheParseMatches)
{
    // Codes of a run of one byte in doublings, up to 1024 bytes, over runs of 1500 bytes: the
    // parse matches no code of more than 256 bytes, and the merges' coding, which is smaller,
    // stays.
    std::vector<ByteString> bytes(4, ByteString(1500, 'a'));
    PairDictionary d;
    d.codes.push_back({'a', 'a'});
    for (std::int32_t c = 1; c < 10; ++c)
        d.codes.push_back({kCode + c - 1, kCode + c - 1});
    const SymbolString merged{kCode + 9, kCode + 7, kCode + 6, kCode + 5, kCode + 3, kCode + 2, kCode + 1};
    d.texts.assign(bytes.size(), merged);
    const DictionaryLimits limits{100, 0xFFFF};
    RefineDictionary(bytes, limits, &d);
    CheckRefined(d, bytes, limits);
    for (const SymbolString& text : d.texts)
        EXPECT_LE(StoredLength(text), StoredLength(merged));
}

TEST(PairDictionary, RefinesByteMergesOverManyTexts)
{
    // Merges of every adjacent pair, as the byte-pair stage proposes them, over verses that
    // repeat with changes: the refinement costs less than the merges did.
    std::vector<ByteString> bytes;
    PairDictionary d;
    const std::string verses[] = {"and the LORD said unto Moses, ", "and God said, Let there be light: ",
                                  "and it came to pass, when the LORD ", "and the earth was without form, "};
    for (int i = 0; i < 60; ++i) {
        const std::string text = verses[i % 4] + std::to_string(i);
        bytes.push_back(Bytes(text));
        d.texts.push_back(Symbols(text));
    }
    // "an", then "an" + "d", "and" + " ": each merged everywhere it stands.
    auto merge = [&](std::int32_t a, std::int32_t b) {
        const std::int32_t code = kCode + std::int32_t(d.codes.size());
        d.codes.push_back({a, b});
        for (SymbolString& s : d.texts)
            for (std::size_t i = 0; i + 1 < s.size(); ++i)
                if (s[i] == a && s[i + 1] == b) {
                    s[i] = code;
                    s.erase(s.begin() + std::ptrdiff_t(i) + 1);
                }
    };
    merge('a', 'n');
    merge(kCode + 0, 'd');
    merge(kCode + 1, ' ');
    merge('t', 'h');
    merge(kCode + 3, 'e');
    std::size_t before = 0;
    for (const SymbolString& s : d.texts)
        before += StoredLength(s);
    for (const SymbolString& s : d.codes)
        before += StoredLength(s) + 3;
    const DictionaryLimits limits{100, 0xFFFF};
    RefineDictionary(bytes, limits, &d);
    EXPECT_LT(CheckRefined(d, bytes, limits), before);
}

}  // namespace
