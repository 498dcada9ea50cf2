// Pruning by what each code saves against what its table entry costs, and a least-cost parse
// of every string over a trie of the codes' and the tokens' texts.
#include "tools/mkmodule/PairDictionary.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <unordered_map>

namespace {

constexpr std::int32_t kFirstCode = 256;
// The refinement stops after a round that saves less than this share of the cost: later
// rounds gain next to nothing, and each takes a parse of every text.
constexpr std::int64_t kLeastRoundGain = 200;

bool IsCode(std::int32_t symbol) { return symbol >= kFirstCode; }

// A kept code of stored length L saves L - 2 bytes at each reference and costs its string,
// its NUL and its two table bytes; each reference from a text saves the symbols of its string
// but one.
std::int64_t Gain(std::int64_t references, std::int64_t textReferences, const SymbolString& s)
{
    const auto length = std::int64_t(StoredLength(s));
    return kSymbolsPerByte * (references * (length - 2) - (length + 3)) +
           textReferences * (std::int64_t(s.size()) - 1);
}

std::int64_t Cost(const PairDictionary& d)
{
    std::int64_t cost = 0;
    for (const SymbolString& s : d.texts)
        cost += kSymbolsPerByte * std::int64_t(StoredLength(s)) + std::int64_t(s.size());
    for (const SymbolString& s : d.codes)
        cost += kSymbolsPerByte * std::int64_t(StoredLength(s) + 3);
    return cost;
}

// Writes each dropped code's string where the code stood and renumbers the kept ones.
void DropCodes(const std::vector<bool>& keep, PairDictionary* d)
{
    std::vector<std::int32_t> renumbered(d->codes.size(), -1);
    std::vector<SymbolString> dropped(d->codes.size());
    auto rewrite = [&](const SymbolString& s) {
        SymbolString out;
        out.reserve(s.size());
        for (std::int32_t symbol : s) {
            const std::size_t n = std::size_t(symbol - kFirstCode);
            if (!IsCode(symbol))
                out.push_back(symbol);
            else if (keep[n])
                out.push_back(kFirstCode + renumbered[n]);
            else
                out.insert(out.end(), dropped[n].begin(), dropped[n].end());
        }
        return out;
    };
    std::vector<SymbolString> kept;
    for (std::size_t n = 0; n < d->codes.size(); ++n) {
        SymbolString s = rewrite(d->codes[n]);
        if (keep[n]) {
            renumbered[n] = std::int32_t(kept.size());
            kept.push_back(std::move(s));
        } else {
            dropped[n] = std::move(s);
        }
    }
    for (SymbolString& text : d->texts)
        text = rewrite(text);
    d->codes = std::move(kept);
}

// The gain up to which the weakest codes go so that the rest fit the limits; 0 when they fit.
std::int64_t LimitThreshold(const PairDictionary& d, const std::vector<std::int64_t>& gains,
                            const DictionaryLimits& limits)
{
    const std::size_t n = d.codes.size();
    std::size_t kept = n, blob = 1;
    for (const SymbolString& s : d.codes)
        blob += StoredLength(s) + 1;
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return gains[a] < gains[b]; });
    std::int64_t threshold = 0;
    for (std::size_t i = 0; i < n && (kept > limits.maxCodes || blob > limits.maxBlob); ++i) {
        threshold = gains[order[i]];
        --kept;
        blob -= StoredLength(d.codes[order[i]]) + 1;
    }
    return threshold;
}

// Drops codes until every kept one gains and the limits hold. Each round goes from the
// highest code down, so that a code's references are counted where the codes dropped above
// it wrote its string out; the strings it holds lengthen only after the round, which raises
// its gain.
void Prune(const DictionaryLimits& limits, PairDictionary* d)
{
    for (;;) {
        const std::size_t n = d->codes.size();
        std::vector<std::int64_t> references(n, 0), textReferences(n, 0);
        auto count = [&](const SymbolString& s, std::vector<std::int64_t>& into) {
            for (std::int32_t symbol : s)
                if (IsCode(symbol))
                    ++into[std::size_t(symbol - kFirstCode)];
        };
        for (const SymbolString& s : d->texts)
            count(s, textReferences);
        references = textReferences;
        for (const SymbolString& s : d->codes)
            count(s, references);
        std::vector<std::int64_t> gains(n);
        bool allGain = true;
        for (std::size_t c = 0; c < n; ++c) {
            gains[c] = Gain(references[c], textReferences[c], d->codes[c]);
            allGain = allGain && gains[c] > 0;
        }
        const std::int64_t threshold = allGain ? LimitThreshold(*d, gains, limits) : 0;
        if (allGain && threshold == 0)
            return;
        std::vector<bool> keep(n, true);
        for (std::size_t c = n; c-- > 0;) {
            if (Gain(references[c], textReferences[c], d->codes[c]) > threshold)
                continue;
            keep[c] = false;
            for (std::int32_t symbol : d->codes[c]) {
                if (IsCode(symbol)) {
                    references[std::size_t(symbol - kFirstCode)] += references[c] - 1;
                    textReferences[std::size_t(symbol - kFirstCode)] += textReferences[c];
                }
            }
        }
        DropCodes(keep, d);
    }
}

// The codes' and the tokens' texts in a trie, for the parse. Its edges are looked up in a
// table of open addressing: the parse makes a look-up at every byte it matches, and a map's
// take most of the builder's time.
class CodeTrie {
public:
    CodeTrie(const std::vector<ByteString>& texts, const std::vector<ByteString>& tokenTexts)
    {
        std::unordered_map<std::uint64_t, std::uint32_t> children;
        auto add = [&](const ByteString& text) {
            std::uint32_t node = 0;
            for (std::uint8_t b : text) {
                auto [it, added] = children.try_emplace(Key(node, b), std::uint32_t(m_ends.size()));
                if (added)
                    m_ends.push_back({});
                node = it->second;
            }
            return node;
        };
        for (std::size_t c = 0; c < texts.size(); ++c) {
            const std::uint32_t node = add(texts[c]);
            if (m_ends[node].code < 0)
                m_ends[node].code = std::int32_t(c);
        }
        for (std::size_t t = 0; t < tokenTexts.size(); ++t)
            if (!tokenTexts[t].empty())
                m_ends[add(tokenTexts[t])].token = std::int16_t(t);
        // At most half full, so that every probe ends at an empty slot soon.
        std::size_t size = 2;
        for (m_shift = 63; size < 2 * children.size(); size *= 2)
            --m_shift;
        m_edges.assign(size, Edge{});
        for (const auto& [key, child] : children) {
            std::size_t i = Slot(key);
            while (m_edges[i].child != 0)
                i = (i + 1) & (size - 1);
            m_edges[i] = {key, child};
        }
    }
    // The child of node by byte b, 0 when there is none (no edge leads to the root).
    std::uint32_t Child(std::uint32_t node, std::uint8_t b) const
    {
        const std::uint64_t key = Key(node, b);
        for (std::size_t i = Slot(key);; i = (i + 1) & (m_edges.size() - 1))
            if (m_edges[i].child == 0 || m_edges[i].key == key)
                return m_edges[i].child;
    }
    // The lowest code whose text ends at node, -1 when none.
    std::int32_t CodeAt(std::uint32_t node) const { return m_ends[node].code; }
    // The token byte whose text ends at node, -1 when none.
    std::int32_t TokenAt(std::uint32_t node) const { return m_ends[node].token; }

private:
    struct Edge {
        std::uint64_t key = 0;
        std::uint32_t child = 0;
    };
    static std::uint64_t Key(std::uint32_t node, std::uint8_t b) { return std::uint64_t(node) << 8 | b; }
    std::size_t Slot(std::uint64_t key) const { return std::size_t((key * 0x9E3779B97F4A7C15ull) >> m_shift); }
    struct Ends {
        std::int32_t code = -1;
        std::int16_t token = -1;
    };
    std::vector<Edge> m_edges;
    unsigned m_shift = 63;
    std::vector<Ends> m_ends = std::vector<Ends>(1);
};

// The longest code text the parse matches. Longer ones are met through the codes within them;
// without a bound a run of one byte, which the merges code in doublings, takes a walk as
// long as its longest code at every byte.
constexpr std::size_t kLongestMatch = 256;

// The least cost of `text` with codes below `limit` and the tokens: stored bytes and symbols.
SymbolString Parse(const ByteString& text, const CodeTrie& trie, std::int32_t limit)
{
    struct Step {
        std::int64_t cost = INT64_MAX;
        std::int32_t symbol = 0;
        std::uint32_t from = 0;
    };
    std::vector<Step> best(text.size() + 1);
    best[0].cost = 0;
    auto relax = [&](std::size_t from, std::size_t to, std::int32_t symbol, std::int64_t bytes) {
        const std::int64_t cost = best[from].cost + kSymbolsPerByte * bytes + 1;
        if (cost < best[to].cost)
            best[to] = {cost, symbol, std::uint32_t(from)};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        relax(i, i + 1, text[i], 1);
        std::uint32_t node = 0;
        for (std::size_t j = i; j < text.size() && j - i < kLongestMatch; ++j) {
            node = trie.Child(node, text[j]);
            if (node == 0)
                break;
            const std::int32_t code = trie.CodeAt(node);
            if (code >= 0 && code < limit)
                relax(i, j + 1, kFirstCode + code, 2);
            const std::int32_t token = trie.TokenAt(node);
            if (token >= 0)
                relax(i, j + 1, token, 1);
        }
    }
    SymbolString out;
    for (std::size_t at = text.size(); at > 0; at = best[at].from)
        out.push_back(best[at].symbol);
    std::reverse(out.begin(), out.end());
    return out;
}

// Every code's string and every text parsed again over all the codes' and tokens' texts.
void Reparse(const std::vector<ByteString>& bytes, PairDictionary* d)
{
    std::vector<ByteString> expansions = ExpandCodes(*d);
    for (ByteString& e : expansions)
        e = WithoutTokens(e, *d);
    const CodeTrie trie(expansions, d->tokenTexts);
    for (std::size_t c = 0; c < d->codes.size(); ++c)
        d->codes[c] = Parse(expansions[c], trie, std::int32_t(c));
    for (std::size_t t = 0; t < bytes.size(); ++t)
        d->texts[t] = Parse(bytes[t], trie, std::int32_t(d->codes.size()));
}

// The bytes of `s`, its codes written out from their expansions.
void AppendExpanded(const SymbolString& s, const std::vector<ByteString>& expansions, ByteString* into)
{
    for (std::int32_t symbol : s) {
        if (IsCode(symbol)) {
            const ByteString& inner = expansions[std::size_t(symbol - kFirstCode)];
            into->insert(into->end(), inner.begin(), inner.end());
        } else {
            into->push_back(static_cast<std::uint8_t>(symbol));
        }
    }
}

}  // namespace

std::vector<ByteString> ExpandCodes(const PairDictionary& d)
{
    std::vector<ByteString> expansions(d.codes.size());
    for (std::size_t c = 0; c < d.codes.size(); ++c)
        AppendExpanded(d.codes[c], expansions, &expansions[c]);
    return expansions;
}

ByteString WithoutTokens(const ByteString& s, const PairDictionary& d)
{
    if (d.tokenTexts.empty())
        return s;
    ByteString out;
    for (std::uint8_t b : s) {
        const ByteString& text = d.tokenTexts[b];
        if (text.empty())
            out.push_back(b);
        else
            out.insert(out.end(), text.begin(), text.end());
    }
    return out;
}

std::vector<ByteString> TextsAsBytes(const PairDictionary& d)
{
    const std::vector<ByteString> expansions = ExpandCodes(d);
    std::vector<ByteString> texts(d.texts.size());
    for (std::size_t t = 0; t < d.texts.size(); ++t)
        AppendExpanded(d.texts[t], expansions, &texts[t]);
    return texts;
}

void ReplaceCodesByBytes(const std::vector<std::int32_t>& byteOf, PairDictionary* d)
{
    std::vector<bool> keep(d->codes.size(), true);
    for (std::size_t n = 0; n < d->codes.size(); ++n) {
        if (byteOf[n] >= 0) {
            d->codes[n] = {byteOf[n]};
            keep[n] = false;
        }
    }
    DropCodes(keep, d);
}

std::size_t StoredLength(const SymbolString& s)
{
    std::size_t length = 0;
    for (std::int32_t symbol : s)
        length += IsCode(symbol) ? 2 : 1;
    return length;
}

void RefineDictionary(const std::vector<ByteString>& bytes, const DictionaryLimits& limits, PairDictionary* d)
{
    Prune(limits, d);
    for (std::int64_t cost = Cost(*d);;) {
        // The texts are all parsed again: only the codes carry over.
        PairDictionary next{d->codes, std::vector<SymbolString>(d->texts.size()), d->tokenTexts};
        Reparse(bytes, &next);
        Prune(limits, &next);
        const std::int64_t nextCost = Cost(next);
        if (nextCost >= cost)
            return;
        *d = std::move(next);
        if ((cost - nextCost) * kLeastRoundGain < cost)
            return;
        cost = nextCost;
    }
}
