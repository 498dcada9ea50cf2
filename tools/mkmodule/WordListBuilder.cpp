// Building the node records of a word list: the path of every key is its chain of ancestors,
// kept on a stack while the sorted keys are walked, and each record starts a fresh tree.
#include "tools/mkmodule/WordListBuilder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "PAL/data/BigEndian.h"

namespace {

struct PathStep {
    std::size_t length;       // key bytes the node stands for
    std::uint32_t nodeIndex;  // within its record
};

struct RecordBuilder {
    std::vector<std::uint8_t> chars;
    std::vector<std::uint16_t> depths;
    std::vector<std::uint32_t> backs;
    ByteString firstKey, lastKey;
};

void FinishRecord(RecordBuilder& builder, std::uint16_t depthBits, std::vector<WordListRecordPlan>* records)
{
    WordListRecordPlan plan;
    plan.nodes.resize(3 * builder.chars.size());
    for (std::size_t i = 0; i < builder.chars.size(); ++i) {
        plan.nodes[3 * i] = builder.chars[i];
        WriteBigEndian16(&plan.nodes[3 * i + 1],
                         static_cast<std::uint16_t>(builder.backs[i] << depthBits | builder.depths[i]));
    }
    plan.descriptor.assign(20, 0);
    std::memcpy(&plan.descriptor[0], builder.firstKey.data(), std::min<std::size_t>(8, builder.firstKey.size()));
    std::memcpy(&plan.descriptor[8], builder.lastKey.data(), std::min<std::size_t>(8, builder.lastKey.size()));
    WriteBigEndian16(&plan.descriptor[16], static_cast<std::uint16_t>(builder.chars.size()));
    WriteBigEndian16(&plan.descriptor[18], depthBits);
    records->push_back(std::move(plan));
    builder = RecordBuilder{};
}

// The search stops in the record that holds a word's start: a record may not end where the
// next key extends the last one or shares its first 8 bytes, which the record bounds compare.
bool MaySplitBefore(const std::vector<ByteString>& keys, std::size_t w)
{
    const ByteString& last = keys[w - 1];
    const ByteString& next = keys[w];
    const bool extends = next.size() >= last.size() && std::equal(last.begin(), last.end(), next.begin());
    const std::size_t bound = 8;
    const bool sameBound = last.size() >= bound && next.size() >= bound &&
                           std::equal(last.begin(), last.begin() + bound, next.begin());
    return !extends && !sameBound;
}

// Records of 3-byte nodes stay below 64K bytes.
constexpr std::uint32_t kMostNodesPerRecord = 21845;

}  // namespace

bool PlanWordList(const std::vector<ByteString>& sortedKeys, std::uint32_t maxNodesPerRecord, WordListPlan* out,
                  std::string* error)
{
    out->entries.clear();
    out->records.clear();
    // Equal keys are told apart by trailing duplicate bytes, which keeps them sorted.
    std::vector<ByteString> keys = sortedKeys;
    std::size_t longest = 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].empty() || std::any_of(keys[i].begin(), keys[i].end(), [](std::uint8_t c) { return c < 0x20; })) {
            *error = "a headword key is empty or holds control bytes";
            return false;
        }
        if (i > 0 && sortedKeys[i] < sortedKeys[i - 1]) {
            *error = "the headword keys are not sorted";
            return false;
        }
        if (i > 0 && sortedKeys[i] == sortedKeys[i - 1]) {
            keys[i] = keys[i - 1];
            keys[i].push_back(kDuplicateKeyByte);
        }
        longest = std::max(longest, keys[i].size());
    }
    if (maxNodesPerRecord < longest) {
        *error = "a record cannot hold the longest headword's path";
        return false;
    }
    const auto depthBits = static_cast<std::uint16_t>(std::bit_width(longest - 1));
    if (depthBits > 15) {
        *error = "a headword is too long";
        return false;
    }
    const std::uint32_t backLimit = 1u << (16 - depthBits);

    RecordBuilder record;
    std::vector<PathStep> path;
    for (std::size_t w = 0; w < keys.size(); ++w) {
        const ByteString& key = keys[w];
        auto sharesPath = [&key, &keys, w](const PathStep& step) {
            return w > 0 && step.length <= key.size() &&
                   std::equal(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(step.length), keys[w - 1].begin());
        };
        // The stack holds prefixes of the previous key; keep those this key shares.
        while (!path.empty() && !sharesPath(path.back()))
            path.pop_back();
        std::size_t from = path.empty() ? 0 : path.back().length;
        const std::size_t needed = key.size() - from;
        const std::uint32_t next = static_cast<std::uint32_t>(record.chars.size());
        const bool backTooFar = !path.empty() && next + needed - path.back().nodeIndex >= backLimit;
        if (!record.chars.empty() && (next + needed > maxNodesPerRecord || backTooFar) && MaySplitBefore(keys, w)) {
            FinishRecord(record, depthBits, &out->records);
            path.clear();
            from = 0;
        }
        if (record.chars.empty())
            record.firstKey.assign(key.begin(), key.begin() + 1);
        if (next + needed > kMostNodesPerRecord) {
            *error = "a run of headwords that one record must hold is too long";
            return false;
        }
        for (std::size_t length = from + 1; length <= key.size(); ++length) {
            const auto index = static_cast<std::uint32_t>(record.chars.size());
            const std::uint32_t back = path.empty() ? 0 : index - path.back().nodeIndex - 1;
            if (back >= backLimit) {
                *error = "a back distance does not fit its node";
                return false;
            }
            record.chars.push_back(key[length - 1]);
            record.depths.push_back(static_cast<std::uint16_t>(length - 1));
            record.backs.push_back(back);
            out->entries.push_back({w, length < key.size(), length});
            path.push_back({length, index});
        }
        record.lastKey = key;
    }
    if (!record.chars.empty())
        FinishRecord(record, depthBits, &out->records);
    return true;
}
