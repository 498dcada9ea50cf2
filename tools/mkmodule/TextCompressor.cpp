// Token choice (words, then the codes used most), byte-pair coding with a lazily updated heap
// of pair counts or savings, the tables in the stored layout, and the verification of every
// string through the reader's decompressor.
#include "tools/mkmodule/TextCompressor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <queue>
#include <unordered_map>

#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/TextDecompressor.h"
#include "tools/mkmodule/PairDictionary.h"

namespace {

// The first merges propose as many codes as there is room for; the refinement drops those
// that do not pay, and the merges over the refined codes fill the room again.
constexpr std::uint32_t kMergesPerCode = 1;
constexpr std::uint32_t kMostMerges = 30000;
constexpr std::size_t kMostPairBlob = 0xFFFF;  // the tables' offsets are 16 bits
constexpr std::size_t kMostTokenBlob = 0xFFFF;
// The share of the token bytes, in hundredths, that words take; the codes used most take the
// rest. Near a third the KJV and the Reina-Valera come out smallest.
constexpr std::size_t kWordTokenPercent = 30;

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0; }

// Byte classes: text bytes stand for themselves; tokens and code high bytes are bytes the
// text never uses, so no raw byte pair can read as a code and no raw byte as a token.
struct ByteClasses {
    std::vector<std::uint8_t> tokens;
    std::vector<std::uint8_t> highs;  // ascending, lowest unused bytes, so runs are cut often
    std::vector<std::uint8_t> lows;   // every non-NUL byte that is not a high byte, ascending
};

ByteClasses ChooseByteClasses(const std::vector<ByteString>& texts, const CompressorOptions& options)
{
    std::array<bool, 256> used{};
    for (const ByteString& text : texts)
        for (std::uint8_t c : text)
            used[c] = true;
    std::vector<std::uint8_t> unused;
    for (int c = 1; c < 256; ++c)
        if (!used[c])
            unused.push_back(static_cast<std::uint8_t>(c));
    ByteClasses classes;
    // High bytes from below the printable range, tokens from the top.
    for (std::uint8_t c : unused)
        if (c < 0x20 && options.maxPairs > 0)
            classes.highs.push_back(c);
    for (auto it = unused.rbegin(); it != unused.rend() && classes.tokens.size() < options.maxTokens; ++it)
        if (*it >= 0x20)
            classes.tokens.push_back(*it);
    std::array<bool, 256> high{};
    for (std::uint8_t c : classes.highs)
        high[c] = true;
    for (int c = 1; c < 256; ++c)
        if (!high[c])
            classes.lows.push_back(static_cast<std::uint8_t>(c));
    return classes;
}

// Words after a space, by the bytes they save.
std::vector<ByteString> ChooseTokenStrings(const std::vector<ByteString>& texts, std::size_t count)
{
    std::map<ByteString, std::uint64_t> occurrences;
    for (const ByteString& text : texts) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != ' ')
                continue;
            std::size_t end = i + 1;
            while (end < text.size() && IsLetter(text[end]))
                ++end;
            if (end - i >= 3 && end - i <= 12)
                ++occurrences[ByteString(text.begin() + i, text.begin() + end)];
        }
    }
    std::vector<std::pair<std::uint64_t, ByteString>> ranked;
    for (const auto& [word, n] : occurrences)
        if (n >= 4)
            ranked.emplace_back(n * (word.size() - 1), word);
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<ByteString> chosen;
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i)
        chosen.push_back(ranked[i].second);
    return chosen;
}

ByteString ApplyTokens(const ByteString& text, const std::map<ByteString, std::uint8_t>& tokens)
{
    ByteString out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            std::size_t end = i + 1;
            while (end < text.size() && IsLetter(text[end]))
                ++end;
            auto found = tokens.find(ByteString(text.begin() + i, text.begin() + end));
            if (found != tokens.end()) {
                out.push_back(found->second);
                i = end;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

// Which pair the coder merges next: the most frequent, or the one that saves the most bytes
// (a code takes two, so a pair of two bytes saves none where it stands, though its merge
// leads to pairs that do).
enum class PairOrder { kByCount, kBySaving };

// Byte-pair coding over all strings at once; symbols are bytes (0-255) and codes (256 + n),
// the new codes numbered from `firstCode` on, after those the strings already hold.
class PairCoder {
public:
    template <typename Strings>
    PairCoder(const Strings& strings, std::uint32_t maxCodes, PairOrder order, std::uint32_t firstCode = 0)
        : m_maxCodes(maxCodes), m_order(order), m_firstCode(firstCode)
    {
        for (const auto& s : strings) {
            m_starts.push_back(static_cast<std::int32_t>(m_symbols.size()));
            for (std::size_t i = 0; i < s.size(); ++i) {
                const auto at = static_cast<std::int32_t>(m_symbols.size());
                m_symbols.push_back(s[i]);
                m_prev.push_back(i == 0 ? -1 : at - 1);
                m_next.push_back(i + 1 == s.size() ? -1 : at + 1);
            }
            m_starts.back() = s.empty() ? -1 : m_starts.back();
        }
        // The pairs in one sort, each one's places in order, rather than a growing list each.
        std::vector<std::pair<std::uint64_t, std::int32_t>> pairs;
        pairs.reserve(m_symbols.size());
        for (std::int32_t i = 0; i < std::int32_t(m_symbols.size()); ++i)
            if (m_next[i] != -1)
                pairs.emplace_back(Key(m_symbols[i], m_symbols[m_next[i]]), i);
        std::sort(pairs.begin(), pairs.end());
        std::size_t distinct = 0;
        for (std::size_t i = 0; i < pairs.size(); ++i)
            distinct += i == 0 || pairs[i].first != pairs[i - 1].first;
        m_pairs.reserve(distinct);
        for (std::size_t i = 0, end = 0; i < pairs.size(); i = end) {
            while (end < pairs.size() && pairs[end].first == pairs[i].first)
                ++end;
            PairInfo& info = m_pairs[pairs[i].first];
            info.count = std::int64_t(end - i);
            info.positions.reserve(end - i);
            for (std::size_t j = i; j < end; ++j)
                info.positions.push_back(pairs[j].second);
        }
        for (const auto& [key, info] : m_pairs)
            m_heap.push({Priority(key, info.count), key});
    }

    void Run()
    {
        while (m_codes.size() < m_maxCodes && !m_heap.empty()) {
            const auto [priority, key] = m_heap.top();
            m_heap.pop();
            auto found = m_pairs.find(key);
            if (found == m_pairs.end())
                continue;
            const std::int64_t count = found->second.count;
            if (Priority(key, count) != priority) {
                if (count > 0)
                    m_heap.push({Priority(key, count), key});
                continue;
            }
            // A pair met twice saves less than its table entry costs.
            if (count < 3) {
                if (m_order == PairOrder::kByCount)
                    break;
                continue;
            }
            Merge(key, std::move(found->second.positions));
            m_pairs.erase(key);
        }
    }

    // Pairs of each code, in creation order.
    const std::vector<std::pair<std::int32_t, std::int32_t>>& Codes() const { return m_codes; }
    std::vector<std::int32_t> SymbolsOf(std::size_t string) const
    {
        std::vector<std::int32_t> out;
        for (std::int32_t i = m_starts[string]; i != -1; i = m_next[i])
            out.push_back(m_symbols[i]);
        return out;
    }

private:
    struct PairInfo {
        std::int64_t count = 0;
        std::vector<std::int32_t> positions;
    };
    static std::uint64_t Key(std::int32_t a, std::int32_t b) { return std::uint64_t(a) << 32 | std::uint32_t(b); }
    // By saving, a byte is weighed far above a count, which only orders the pairs of bytes.
    std::int64_t Priority(std::uint64_t key, std::int64_t count) const
    {
        if (m_order == PairOrder::kByCount)
            return count;
        auto stored = [](std::uint64_t symbol) { return symbol >= 256 ? 2 : 1; };
        return count * (16 * (stored(key >> 32) + stored(key & 0xFFFFFFFF) - 2) + 1);
    }

    void AddPair(std::int32_t at)
    {
        PairInfo& info = m_pairs[Key(m_symbols[at], m_symbols[m_next[at]])];
        ++info.count;
        info.positions.push_back(at);
    }
    void DropPair(std::int32_t at)
    {
        auto found = m_pairs.find(Key(m_symbols[at], m_symbols[m_next[at]]));
        if (found != m_pairs.end())
            --found->second.count;
    }

    void Merge(std::uint64_t key, std::vector<std::int32_t> positions)
    {
        const auto a = static_cast<std::int32_t>(key >> 32), b = static_cast<std::int32_t>(key & 0xFFFFFFFF);
        const auto code = static_cast<std::int32_t>(256 + m_firstCode + m_codes.size());
        m_codes.emplace_back(a, b);
        std::vector<std::uint64_t> touched;
        for (std::int32_t i : positions) {
            const std::int32_t j = m_next[i];
            if (m_symbols[i] != a || j == -1 || m_symbols[j] != b)
                continue;
            const std::int32_t before = m_prev[i], after = m_next[j];
            if (before != -1)
                DropPair(before);
            if (after != -1)
                DropPair(j);
            m_symbols[i] = code;
            m_symbols[j] = -1;
            m_next[i] = after;
            if (after != -1)
                m_prev[after] = i;
            if (before != -1) {
                AddPair(before);
                touched.push_back(Key(m_symbols[before], code));
            }
            if (after != -1) {
                AddPair(i);
                touched.push_back(Key(code, m_symbols[after]));
            }
        }
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        for (std::uint64_t t : touched)
            m_heap.push({Priority(t, m_pairs[t].count), t});
    }

    std::uint32_t m_maxCodes;
    PairOrder m_order;
    std::uint32_t m_firstCode;
    std::vector<std::int32_t> m_symbols, m_prev, m_next, m_starts;
    std::unordered_map<std::uint64_t, PairInfo> m_pairs;
    std::priority_queue<std::pair<std::int64_t, std::uint64_t>> m_heap;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_codes;
};

// Proposes pairs by merges over `tokenised`, then keeps and reparses them by what they save
// over `texts`, the same texts without their tokens.
PairDictionary CodePairs(const std::vector<ByteString>& tokenised, const std::vector<ByteString>& texts,
                         std::vector<ByteString> tokenTexts, std::uint32_t maxCodes)
{
    PairCoder coder(tokenised, std::min<std::uint32_t>(kMergesPerCode * maxCodes, kMostMerges), PairOrder::kByCount);
    coder.Run();
    PairDictionary dictionary;
    for (const auto& [a, b] : coder.Codes())
        dictionary.codes.push_back({a, b});
    for (std::size_t i = 0; i < tokenised.size(); ++i)
        dictionary.texts.push_back(coder.SymbolsOf(i));
    dictionary.tokenTexts = std::move(tokenTexts);
    RefineDictionary(texts, {maxCodes, kMostPairBlob}, &dictionary);
    return dictionary;
}

// Merges over the texts as the dictionary parses them, on top of its codes and by what they
// save, then the refinement again: pairs of codes that are met often become codes, and the
// weakest codes make room for them.
void ExtendPairs(const std::vector<ByteString>& texts, std::uint32_t maxCodes, PairDictionary* dictionary)
{
    PairCoder coder(dictionary->texts, maxCodes, PairOrder::kBySaving, std::uint32_t(dictionary->codes.size()));
    coder.Run();
    for (const auto& [a, b] : coder.Codes())
        dictionary->codes.push_back({a, b});
    for (std::size_t i = 0; i < texts.size(); ++i)
        dictionary->texts[i] = coder.SymbolsOf(i);
    RefineDictionary(texts, {maxCodes, kMostPairBlob}, dictionary);
}

// Token bytes and their strings, in the order they go into the blob.
using TokenList = std::vector<std::pair<std::uint8_t, ByteString>>;

std::size_t TokenBlobSize(const TokenList& tokens)
{
    std::size_t size = 1;
    for (const auto& token : tokens)
        size += token.second.size() + 1;
    return size;
}

// The codes used most, in the texts and in other codes, become tokens of the spare bytes: a
// use then takes one byte instead of two. A code gains its uses and the pair blob and table
// bytes it frees, less its token string and NUL. False when no code became a token.
bool PromoteMostUsedCodes(const std::vector<std::uint8_t>& spare, PairDictionary* d, TokenList* tokens)
{
    std::vector<std::int64_t> uses(d->codes.size(), 0);
    for (const std::vector<SymbolString>* strings : {&d->texts, &d->codes})
        for (const SymbolString& s : *strings)
            for (std::int32_t symbol : s)
                if (symbol >= 256)
                    ++uses[std::size_t(symbol - 256)];
    const std::vector<ByteString> expansions = ExpandCodes(*d);
    std::vector<std::size_t> ranked;
    for (std::size_t c = 0; c < d->codes.size(); ++c)
        if (uses[c] + std::int64_t(StoredLength(d->codes[c]) + 3) > std::int64_t(expansions[c].size() + 1))
            ranked.push_back(c);
    std::stable_sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) { return uses[a] > uses[b]; });
    std::vector<std::int32_t> byteOf(d->codes.size(), -1);
    std::size_t blob = TokenBlobSize(*tokens), promoted = 0;
    for (std::size_t c : ranked) {
        if (promoted == spare.size())
            break;
        if (blob + expansions[c].size() + 1 > kMostTokenBlob)
            continue;
        blob += expansions[c].size() + 1;
        byteOf[c] = spare[promoted++];
        tokens->emplace_back(std::uint8_t(byteOf[c]), expansions[c]);
        d->tokenTexts[std::size_t(byteOf[c])] = WithoutTokens(expansions[c], *d);
    }
    if (promoted == 0)
        return false;
    ReplaceCodesByBytes(byteOf, d);
    return true;
}

struct Tables {
    DecompressionTables decoding;
    TextSectionHeader header{};
};

bool Verify(const ByteString& stored, const ByteString& expected, Tables& tables)
{
    char* result = TextDecompressor(tables.decoding, tables.header).Decompress(stored.data(),
                                                                               std::uint32_t(stored.size()));
    const bool same = result && MemBlockSize(result) == expected.size() + 1 &&
                      (expected.empty() || std::memcmp(result, expected.data(), expected.size()) == 0);
    MemBlockFree(result);
    return same;
}

}  // namespace

bool CompressTexts(const std::vector<ByteString>& texts, const CompressorOptions& options, CompressedText* out,
                   std::string* error)
{
    std::size_t longest = 0;
    for (const ByteString& text : texts) {
        if (std::find(text.begin(), text.end(), 0) != text.end()) {
            *error = "a text holds a NUL byte";
            return false;
        }
        longest = std::max(longest, text.size());
    }
    if (longest > 0xF000) {
        *error = "a text is longer than a string record can hold";
        return false;
    }
    const ByteClasses classes = ChooseByteClasses(texts, options);

    // Token level: words first, on their share of the token bytes.
    const std::vector<ByteString> tokenStrings =
        ChooseTokenStrings(texts, classes.tokens.size() * kWordTokenPercent / 100);
    std::map<ByteString, std::uint8_t> tokens;
    TokenList tokenList;
    for (std::size_t i = 0; i < tokenStrings.size(); ++i) {
        tokens[tokenStrings[i]] = classes.tokens[i];
        tokenList.emplace_back(classes.tokens[i], tokenStrings[i]);
    }
    std::vector<ByteString> tokenised;
    tokenised.reserve(texts.size());
    for (const ByteString& text : texts)
        tokenised.push_back(ApplyTokens(text, tokens));
    std::vector<ByteString> tokenTexts(256);
    for (const auto& [byte, text] : tokenList)
        tokenTexts[byte] = text;

    // Pair level: code n is highs[n / lows] * 256 + lows[n % lows], rising with n. The merges
    // propose codes over the texts with their words as tokens; from then on the texts are
    // parsed whole, so that a token stands wherever its text does.
    const std::uint32_t codeRoom = std::uint32_t(classes.highs.size() * classes.lows.size());
    const std::uint32_t maxCodes = std::min(options.maxPairs, codeRoom);
    PairDictionary dictionary = CodePairs(tokenised, texts, std::move(tokenTexts), maxCodes);
    ExtendPairs(texts, maxCodes, &dictionary);
    // The codes used most take the token bytes the words left; more merges then go into the
    // codes they free, twice, as the second still finds pairs of the first's codes.
    const std::vector<std::uint8_t> spare(classes.tokens.begin() + std::ptrdiff_t(tokenStrings.size()),
                                          classes.tokens.end());
    if (PromoteMostUsedCodes(spare, &dictionary, &tokenList))
        ExtendPairs(texts, maxCodes, &dictionary);
    ExtendPairs(texts, maxCodes, &dictionary);
    tokenised = TextsAsBytes(dictionary);
    out->tokenBlob = {0};
    out->tokenTable.assign(512, 0);
    for (const auto& [byte, text] : tokenList) {
        out->tokenBlob.insert(out->tokenBlob.end(), text.begin(), text.end());
        WriteBigEndian16(&out->tokenTable[2 * byte], std::uint16_t(out->tokenBlob.size() - 1));
        out->tokenBlob.push_back(0);
    }
    out->tokenCount = static_cast<std::uint32_t>(tokenList.size());
    const std::vector<SymbolString>& codes = dictionary.codes;
    auto codeValue = [&](std::size_t n) {
        return std::uint16_t(classes.highs[n / classes.lows.size()] << 8 | classes.lows[n % classes.lows.size()]);
    };
    std::vector<ByteString> reps(codes.size());
    auto rep = [&](std::int32_t symbol, ByteString& into) {
        if (symbol < 256) {
            into.push_back(static_cast<std::uint8_t>(symbol));
        } else {
            const std::uint16_t v = codeValue(std::size_t(symbol - 256));
            into.push_back(std::uint8_t(v >> 8));
            into.push_back(std::uint8_t(v));
        }
    };
    std::uint16_t first = 1, count = 1;  // one empty code: the pair level then copies bytes
    if (!codes.empty()) {
        first = codeValue(0);
        count = static_cast<std::uint16_t>(codeValue(codes.size() - 1) - first + 1);
    }
    out->pairBlob = {0};
    out->pairTable.assign(2u * count, 0);
    for (std::size_t n = 0; n < codes.size(); ++n) {
        for (std::int32_t symbol : codes[n])
            rep(symbol, out->pairBlob);
        WriteBigEndian16(&out->pairTable[2 * (codeValue(n) - first)], std::uint16_t(out->pairBlob.size() - 1));
        out->pairBlob.push_back(0);
    }
    out->pairCount = static_cast<std::uint32_t>(codes.size());
    out->stored.clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ByteString stored;
        for (std::int32_t symbol : dictionary.texts[i])
            rep(symbol, stored);
        out->stored.push_back(std::move(stored));
    }

    // The smallest constant buffer (from the longest text + 2 up) that every string decodes
    // in; strings that still fail are stored with tokens only, or raw.
    Tables tables;
    const RecordView tokenBlob{out->tokenBlob.data(), std::uint32_t(out->tokenBlob.size())};
    const RecordView tokenTable{out->tokenTable.data(), std::uint32_t(out->tokenTable.size())};
    const RecordView pairBlob{out->pairBlob.data(), std::uint32_t(out->pairBlob.size())};
    const RecordView pairTable{out->pairTable.data(), std::uint32_t(out->pairTable.size())};
    if (!tables.decoding.Build(tokenBlob, tokenTable, pairBlob, pairTable, first, count)) {
        *error = "the tables built do not pass the reader's checks";
        return false;
    }
    TextSectionHeader& h = tables.header;
    h.firstPair = first;
    h.pairCount = count;
    h.bufferDivisor = 1;
    std::vector<std::size_t> failing;
    for (std::uint32_t size = std::uint32_t(longest) + 2;; size = std::min<std::uint32_t>(size * 2, 0xFFFF)) {
        h.bufferBase = h.bufferFactor = h.largestLength = static_cast<std::uint16_t>(size);
        failing.clear();
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (!Verify(out->stored[i], texts[i], tables))
                failing.push_back(i);
        if (failing.empty() || size == 0xFFFF || size > 4 * longest + 64)
            break;
    }
    for (std::size_t i : failing) {
        if (Verify(tokenised[i], texts[i], tables)) {
            out->stored[i] = tokenised[i];
            ++out->storedTokensOnly;
        } else if (Verify(texts[i], texts[i], tables)) {
            out->stored[i] = texts[i];
            ++out->storedRaw;
        } else {
            *error = "a text does not decode back even as it stands";
            return false;
        }
    }
    out->parameters = h;
    return true;
}
