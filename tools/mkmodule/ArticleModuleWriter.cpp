// The record plans of the article modules. Every module starts with the format record and the
// information section; string 0 of each text section is a placeholder.
#include "tools/mkmodule/ArticleModuleWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <numeric>

#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/KeyNormalization.h"
#include "tools/mkmodule/SectionRecordBytes.h"
#include "tools/mkmodule/TextSectionWriter.h"
#include "tools/mkmodule/WordListBuilder.h"

namespace {

// A tag goes into the header record of its section and tells the kinds of section apart. The
// lexicon's text section uses the dictionary's text tag.
constexpr std::uint16_t kCommentaryTextTag = 18;
constexpr std::uint16_t kCommentaryIndexTag = 16;
constexpr std::uint16_t kDictionaryTextTag = 21;
constexpr std::uint16_t kWordListTag = 20;
constexpr std::uint16_t kWordListAddressTag = 22;
constexpr std::uint16_t kKeyTableTag = 13;
constexpr std::uint16_t kLexiconAddressTag = 14;
constexpr std::uint16_t kIdentityTag = 50;
// Marks the end of a chain, a key without articles and a range without keys, so real key and
// article numbers must stay below it.
constexpr std::uint16_t kNone = 0xFFFF;
// 2048 values of 2 bytes, like 1024 addresses of 4 bytes, fill a record of 4096 bytes.
constexpr std::size_t kValuesPerRecord = 2048;
constexpr std::size_t kAddressesPerRecord = 1024;

// Must come before the other records are appended: text addresses hold record numbers counted from
// the start of the module.
void StartModule(const ArticleModuleIdentity& identity, std::uint32_t creator, PdbContents* out)
{
    StartModuleRecords(identity.name, identity.type, creator, identity.version, identity.about, out);
}

void AppendIdentity(const ArticleModuleIdentity& identity, const ByteString& code, PdbContents* out)
{
    // The name has the 32 bytes from 6 and the code the 8 bytes from 38. At most 31 and 7 bytes
    // are copied, which leaves the last byte of each field for the end of the string; longer
    // values are cut.
    ByteString header = SectionHeaderRecord(46, 0, kIdentityTag);
    // Copied by iterator: an empty name or code has no data to copy from.
    std::copy_n(identity.name.begin(), std::min<std::size_t>(identity.name.size(), 31), header.begin() + 6);
    std::copy_n(code.begin(), std::min<std::size_t>(code.size(), 7), header.begin() + 38);
    out->records.push_back(std::move(header));
}

// Lays the strings out as a text section whose header record is the next record of `out`,
// with a header of headerSize bytes; the kind's own header fields are filled in by the caller.
bool AppendTextSection(const std::vector<ByteString>& strings, std::uint16_t headerSize, std::uint16_t tag,
                       const CompressorOptions& options, PdbContents* out, TextSectionLayout* layout,
                       std::size_t* headerIndex, std::string* error)
{
    CompressedText text;
    if (!CompressTexts(strings, options, &text, error))
        return false;
    TextSectionPlan plan;
    plan.headerSize = headerSize;
    plan.tag = tag;
    // The layout works out its record addresses from this number, so the header has to be the very
    // next record appended to out.
    plan.headerRecord = static_cast<std::uint16_t>(out->records.size());
    if (out->records.size() > 0xFFFF || !LayOutTextSection(text, plan, layout)) {
        *error = "the text does not fit the record addresses";
        return false;
    }
    // headerSize must be at least the size of the layout's header, which is copied to the front;
    // the bytes after it stay zero for the caller's fields.
    ByteString header(headerSize, 0);
    std::memcpy(header.data(), layout->header.data(), layout->header.size());
    *headerIndex = out->records.size();
    out->records.push_back(std::move(header));
    // StringAddress relies on this order of header, tables, index and strings. The records are
    // moved, so the layout no longer holds them afterwards.
    for (ByteString& r : layout->tables)
        out->records.push_back(std::move(r));
    for (ByteString& r : layout->index)
        out->records.push_back(std::move(r));
    for (ByteString& r : layout->strings)
        out->records.push_back(std::move(r));
    return true;
}

// The address of string s as the section's index gives it: the entry's address, then the
// strings before s within the entry skipped over the stored records.
bool StringAddress(const PdbContents& module, std::size_t headerIndex, std::uint32_t stringNumber,
                   std::uint8_t address[4])
{
    // The header gives the number of strings per index entry at byte 24 and the number of index
    // records at byte 22.
    const std::uint16_t n = ReadBigEndian16(&module.records[headerIndex][24]);
    const std::uint16_t indexRecords = ReadBigEndian16(&module.records[headerIndex][22]);
    const std::size_t entry = stringNumber / n;
    // The index starts 5 records on, after the header and four table records, with 1024 entries of
    // 4 bytes in each record. With 4 strings per entry, string 4099 is in entry 1024: the second
    // index record, slot 0, with 3 strings to skip.
    const std::size_t indexRecord = headerIndex + 5 + entry / 1024;
    if (entry / 1024 >= indexRecords)
        return false;
    std::uint16_t record = ReadBigEndian16(&module.records[indexRecord][4 * (entry % 1024)]);
    std::uint16_t offset = ReadBigEndian16(&module.records[indexRecord][4 * (entry % 1024) + 2]);
    // A stored string ends at its zero byte, so the next one starts just behind it. When that zero
    // is the record's last byte, the next string starts at offset 0 of the following record.
    for (std::uint32_t k = 0; k < stringNumber % n; ++k) {
        const ByteString& r = module.records[record];
        const auto end = std::find(r.begin() + offset, r.end(), 0);
        offset = static_cast<std::uint16_t>(end - r.begin() + 1);
        if (offset >= r.size()) {
            ++record;
            offset = 0;
        }
    }
    WriteBigEndian16(address, record);
    WriteBigEndian16(address + 2, offset);
    return true;
}

// An address table section (header of 8 bytes) of the given addresses.
void AppendAddressTable(std::uint16_t tag, const std::vector<std::array<std::uint8_t, 4>>& addresses, PdbContents* out)
{
    // Rounds up: 1025 addresses take two records, the second with one address. An empty list gives
    // a header with no records behind it.
    const std::size_t records = (addresses.size() + kAddressesPerRecord - 1) / kAddressesPerRecord;
    out->records.push_back(SectionHeaderRecord(8, static_cast<std::uint16_t>(records), tag));
    for (std::size_t r = 0; r < records; ++r) {
        ByteString record;
        for (std::size_t i = r * kAddressesPerRecord; i < std::min(addresses.size(), (r + 1) * kAddressesPerRecord);
             ++i)
            record.insert(record.end(), addresses[i].begin(), addresses[i].end());
        out->records.push_back(std::move(record));
    }
}

// High byte first, as in the rest of the module: 0x1234 is written as 12 34.
void AppendValues(const std::vector<std::uint16_t>& values, ByteString* record)
{
    for (std::uint16_t v : values) {
        record->push_back(static_cast<std::uint8_t>(v >> 8));
        record->push_back(static_cast<std::uint8_t>(v));
    }
}

}  // namespace

ByteString NormalizedWordListKey(const ByteString& key, std::uint16_t keyType)
{
    // The options of the reader's confirmation of a candidate entry.
    const std::uint8_t options[3] = {1, 0, 0};
    const std::string text(key.begin(), key.end());
    char* normalized = NormalizeKeyEx(keyType, text.c_str(), keyType, options);
    ByteString result;
    // A key that does not normalise gives an empty result. The block's size counts the terminating
    // zero, which is left out.
    if (normalized)
        result.assign(normalized, normalized + MemBlockSize(normalized) - 1);
    MemBlockFree(normalized);
    return result;
}

// Works in stages: find the span of keys in each range, collect the articles of each key, link
// them into chains, then write the text, the links and the chain heads. On false *error says why,
// and out may already hold some records.
bool BuildCommentaryModule(const ArticleModuleIdentity& identity, const std::vector<CommentaryArticle>& articles,
                           const CompressorOptions& options, PdbContents* out, std::string* error)
{
    // Range 1 books, range 2 chapters, range 3 verses; each spans its lowest to highest key.
    constexpr std::uint16_t kLevelRange[4] = {0, 1, kNone, 2};
    // A range that no article uses keeps kNone as its low key, which later gives it a count of 0.
    std::uint16_t low[3] = {kNone, kNone, kNone}, high[3] = {0, 0, 0};
    for (const CommentaryArticle& a : articles) {
        if (a.level > 3 || kLevelRange[a.level] == kNone) {
            *error = "a commentary article has a level other than book, chapter or verse";
            return false;
        }
        const std::uint16_t r = kLevelRange[a.level];
        low[r] = std::min(low[r], a.key);
        // A passage reaches to lastKey, so that the span covers its last verse. A lastKey below
        // key changes nothing, and the article counts for its one key.
        high[r] = std::max({high[r], a.key, a.lastKey});
    }
    std::uint16_t firstKey[3], keyCount[3];
    std::uint32_t bits = 0;
    for (int r = 0; r < 3; ++r) {
        firstKey[r] = low[r] == kNone ? 0 : low[r];
        // Both ends count: keys 5 to 9 give a first key of 5 and a count of 5. Keys inside the
        // span without an article are counted too.
        keyCount[r] = low[r] == kNone ? 0 : static_cast<std::uint16_t>(high[r] - low[r] + 1);
        bits += keyCount[r];
    }
    if (bits >= kNone || articles.size() + 1 >= kNone) {
        *error = "too many commentary keys or articles";
        return false;
    }
    // Article n is string n; string 0 is the placeholder. Each key's articles in input order.
    std::vector<ByteString> strings{ByteString{}};
    std::vector<std::vector<std::uint16_t>> chains(bits);
    for (const CommentaryArticle& a : articles) {
        const std::uint16_t r = kLevelRange[a.level];
        // The three spans lie one behind another in a single numbering. With counts of 2 and 5 for
        // books and chapters, the fourth key of the verse span is number 2 + 5 + 3 = 10.
        std::uint32_t bit = a.key - firstKey[r];
        for (int before = 0; before < r; ++before)
            bit += keyCount[before];
        const auto article = static_cast<std::uint16_t>(strings.size());
        strings.push_back(a.text);
        // Puts the same article number under each verse of the passage, so its text is stored
        // once. The position stays inside chains because the span took in lastKey.
        for (std::uint32_t key = a.key; key <= std::max(a.key, a.lastKey); ++key)
            chains[bit + key - a.key].push_back(article);
    }
    // The chains are linked back to front. A passage's article stands in the chains of all its
    // verses; where one of them goes on after it differently, that chain gets a copy of it.
    constexpr std::uint16_t kUnlinked = 0xFFFE;
    // Each string has one link, to the article after it. kUnlinked means not yet placed in a
    // chain, which has to differ from kNone, the end of a chain.
    std::vector<std::uint16_t> heads(bits, kNone), links(strings.size(), kUnlinked);
    for (std::uint32_t b = 0; b < bits; ++b) {
        std::uint16_t next = kNone;
        // Going backwards, the article that follows is already known when a link is set. Chain {1,
        // 2} sets link 2 to kNone, link 1 to 2 and the head to 1.
        for (auto it = chains[b].rbegin(); it != chains[b].rend(); ++it) {
            std::uint16_t article = *it;
            // An article can be shared only if the same article follows it in each chain. With
            // chains {1} and {1, 2}, the first sets link 1 to kNone. The second needs link 1 to be
            // 2, so string 3 becomes a copy of 1 with link 2, and the second head is 3.
            if (links[article] != kUnlinked && links[article] != next) {
                article = static_cast<std::uint16_t>(strings.size());
                ByteString copy = strings[*it];
                strings.push_back(std::move(copy));
                links.push_back(kUnlinked);
            }
            links[article] = next;
            next = article;
        }
        heads[b] = next;
    }
    // Checked again because the copies have added strings since the first check. Nothing has been
    // written to out yet.
    if (strings.size() >= kNone) {
        *error = "too many commentary articles";
        return false;
    }
    // String 0, the placeholder, is in no chain and still has the temporary mark, which must not
    // reach the module.
    for (std::uint16_t& link : links)
        if (link == kUnlinked)
            link = kNone;
    std::vector<bool> present(bits);
    for (std::uint32_t b = 0; b < bits; ++b)
        present[b] = heads[b] != kNone;

    StartModule(identity, 0x5A454C6F, out);  // 'ZELo'
    TextSectionLayout layout;
    std::size_t headerIndex = 0;
    if (!AppendTextSection(strings, 26, kCommentaryTextTag, options, out, &layout, &headerIndex, error))
        return false;
    // 18 fixed bytes, then one bit per key, rounded up to whole groups of 4 bytes. 33 keys need 5
    // bytes, which become 8, so the header has 26.
    const std::uint16_t headerSize = static_cast<std::uint16_t>(18 + ((bits + 7) / 8 + 3) / 4 * 4);
    // There is at least one record of heads, even without keys. The section's record count adds
    // one for the links.
    const std::size_t headRecords = std::max<std::size_t>(1, (bits + kValuesPerRecord - 1) / kValuesPerRecord);
    ByteString header = SectionHeaderRecord(headerSize, static_cast<std::uint16_t>(1 + headRecords),
                                            kCommentaryIndexTag);
    // Three pairs of first key and key count, at bytes 6, 10 and 14.
    for (int r = 0; r < 3; ++r) {
        WriteBigEndian16(&header[6 + 4 * r], firstKey[r]);
        WriteBigEndian16(&header[8 + 4 * r], keyCount[r]);
    }
    for (std::uint32_t b = 0; b < bits; ++b)
        if (present[b])
            header[18 + b / 8] = static_cast<std::uint8_t>(header[18 + b / 8] | 1 << (b % 8));
    out->records.push_back(std::move(header));
    ByteString linkRecord;
    // Indexed by string number, so the placeholder has a value here as well and article n is value
    // n.
    AppendValues(links, &linkRecord);
    out->records.push_back(std::move(linkRecord));
    for (std::size_t r = 0; r < headRecords; ++r) {
        // Both ends are limited to the number of heads, so the last record may be short, and
        // without keys the one record is empty.
        const auto from = heads.begin() + static_cast<std::ptrdiff_t>(std::min(heads.size(), r * kValuesPerRecord));
        const auto to = heads.begin() + static_cast<std::ptrdiff_t>(std::min(heads.size(), (r + 1) * kValuesPerRecord));
        ByteString record;
        AppendValues(std::vector<std::uint16_t>(from, to), &record);
        out->records.push_back(std::move(record));
    }
    if (out->records.size() > 0xFFFF) {
        *error = "more records than a database holds";
        return false;
    }
    return true;
}

bool BuildDictionaryModule(const DictionaryInput& input, const CompressorOptions& options, PdbContents* out,
                           std::string* error)
{
    // Word-list order is the order of the normalised keys; equal keys keep their input order.
    std::vector<ByteString> normalized;
    // The normalised keys decide the order alone; the stored key texts are cut from the input's
    // own keys.
    for (const DictionaryArticle& a : input.articles)
        normalized.push_back(NormalizedWordListKey(a.key, input.keyType));
    // order[w] is the input position of word w of the sorted list. Keys "b", "a" give {1, 0}.
    std::vector<std::size_t> order(input.articles.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&normalized](std::size_t a, std::size_t b) { return normalized[a] < normalized[b]; });
    std::vector<ByteString> sortedKeys;
    for (std::size_t i : order)
        sortedKeys.push_back(normalized[i]);
    WordListPlan plan;
    if (!PlanWordList(sortedKeys, input.maxNodesPerRecord, &plan, error))
        return false;

    // Strings: placeholder, then headword and article of each headword in word-list order, then
    // one key text per word-list entry.
    std::vector<ByteString> strings{ByteString{}};
    // Word w has its headword at string 1 + 2w and its article at 2 + 2w. The addresses below are
    // worked out from this pairing.
    for (std::size_t i : order) {
        strings.push_back(input.articles[i].headword);
        strings.push_back(input.articles[i].article);
    }
    // The key text of entry e is string keyBase + e. Three articles use strings 1 to 6, so keyBase
    // is 7. The header carries it for the reader.
    const auto keyBase = static_cast<std::uint32_t>(strings.size());
    for (const WordListEntry& e : plan.entries) {
        // e.word counts in sorted order, so it goes through order to reach the input. The length
        // is limited to that of the key, since the planned length comes from the normalised form.
        const ByteString& key = input.articles[order[e.word]].key;
        ByteString text(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(std::min(e.keyLength, key.size())));
        if (e.standIn)
            text.push_back(static_cast<std::uint8_t>(kStandInKeyEnd));
        strings.push_back(std::move(text));
    }

    StartModule(input.identity, 0x564F5261, out);  // 'VORa'
    AppendIdentity(input.identity, input.code, out);
    TextSectionLayout layout;
    std::size_t headerIndex = 0;
    if (!AppendTextSection(strings, 146, kDictionaryTextTag, options, out, &layout, &headerIndex, error))
        return false;
    // This reference is good only until the next record is appended to out, so the text header's
    // fields are filled in first.
    ByteString& header = out->records[headerIndex];
    WriteBigEndian16(&header[28], input.formatKind);
    WriteBigEndian32(&header[30], keyBase);

    const std::size_t listRecords = plan.records.size();
    // 18 fixed bytes and a descriptor of 20 bytes for each record of nodes.
    ByteString listHeader = SectionHeaderRecord(static_cast<std::uint16_t>(18 + 20 * listRecords),
                                                static_cast<std::uint16_t>(listRecords), kWordListTag);
    WriteBigEndian16(&listHeader[6], input.keyType);
    // The word count of the longest key, taken as its spaces plus one: "a b c" gives 3, and an
    // empty key still counts as 1.
    std::uint16_t largestWords = 1;
    for (const DictionaryArticle& a : input.articles)
        largestWords = std::max<std::uint16_t>(
            largestWords, static_cast<std::uint16_t>(1 + std::count(a.key.begin(), a.key.end(), ' ')));
    WriteBigEndian16(&listHeader[8], largestWords);
    WriteBigEndian32(&listHeader[14], static_cast<std::uint32_t>(plan.entries.size()));
    for (std::size_t r = 0; r < listRecords; ++r)
        std::memcpy(&listHeader[18 + 20 * r], plan.records[r].descriptor.data(), 20);
    out->records.push_back(std::move(listHeader));
    for (WordListRecordPlan& r : plan.records)
        out->records.push_back(std::move(r.nodes));

    std::vector<std::array<std::uint8_t, 4>> addresses;
    for (const WordListEntry& e : plan.entries) {
        std::array<std::uint8_t, 4> address{};
        if (!StringAddress(*out, headerIndex, static_cast<std::uint32_t>(1 + 2 * e.word), address.data())) {
            *error = "a headword has no address";
            return false;
        }
        addresses.push_back(address);
    }
    AppendAddressTable(kWordListAddressTag, addresses, out);
    if (out->records.size() > 0xFFFF) {
        *error = "more records than a database holds";
        return false;
    }
    return true;
}

bool BuildLexiconModule(const LexiconInput& input, const CompressorOptions& options, PdbContents* out,
                        std::string* error)
{
    // The map sorts the numbers, as the key search needs, and finds duplicates on the way.
    std::map<std::uint32_t, std::size_t> byKey;
    for (std::size_t i = 0; i < input.articles.size(); ++i) {
        // A key has 3 bytes, so codes that differ only above bit 23 count as the same number.
        // 0xFFFFFF is refused because it closes the key table.
        const std::uint32_t key = input.articles[i].code & 0xFFFFFF;
        if (key == 0xFFFFFF || !byKey.emplace(key, i).second) {
            *error = "a lexicon number is given twice or out of range";
            return false;
        }
    }
    // The closing key is counted too, since the header holds the number of keys in 16 bits.
    if (byKey.size() + 1 >= kNone) {
        *error = "too many lexicon entries";
        return false;
    }
    std::vector<ByteString> strings{ByteString{}};
    // The entry in place n of the map has its title at string 1 + 2n and its article at 2 + 2n.
    for (const auto& [key, i] : byKey) {
        strings.push_back(input.articles[i].title);
        strings.push_back(input.articles[i].article);
    }
    StartModule(input.identity, 0x5A454C64, out);  // 'ZELd'
    AppendIdentity(input.identity, input.code, out);
    TextSectionLayout layout;
    std::size_t headerIndex = 0;
    if (!AppendTextSection(strings, 146, kDictionaryTextTag, options, out, &layout, &headerIndex, error))
        return false;
    WriteBigEndian16(&out->records[headerIndex][28], input.formatKind);

    // The bisection covers keys 0 to N - 2, so a last key above every code closes the table.
    constexpr std::size_t kKeyLength = 3, kKeysPerRecord = 1365;
    std::vector<std::uint32_t> keys;
    for (const auto& entry : byKey)
        keys.push_back(entry.first);
    keys.push_back(0xFFFFFF);
    // 1365 keys of 3 bytes make 4095 bytes, so no key is split between records. With 1365 entries
    // the closing key is the 1366th and stands alone in a second record.
    const std::size_t keyRecords = (keys.size() + kKeysPerRecord - 1) / kKeysPerRecord;
    ByteString keyHeader = SectionHeaderRecord(12, static_cast<std::uint16_t>(keyRecords), kKeyTableTag);
    WriteBigEndian16(&keyHeader[6], static_cast<std::uint16_t>(keys.size()));
    WriteBigEndian16(&keyHeader[8], kKeyLength);
    WriteBigEndian16(&keyHeader[10], kKeysPerRecord);
    out->records.push_back(std::move(keyHeader));
    for (std::size_t r = 0; r < keyRecords; ++r) {
        ByteString record;
        for (std::size_t i = r * kKeysPerRecord; i < std::min(keys.size(), (r + 1) * kKeysPerRecord); ++i) {
            // With the highest byte first, comparing the keys byte by byte gives their numeric
            // order.
            record.push_back(static_cast<std::uint8_t>(keys[i] >> 16));
            record.push_back(static_cast<std::uint8_t>(keys[i] >> 8));
            record.push_back(static_cast<std::uint8_t>(keys[i]));
        }
        out->records.push_back(std::move(record));
    }
    std::vector<std::array<std::uint8_t, 4>> addresses;
    // Runs in the order of the key table, so address n belongs to key n. The closing key has no
    // address.
    for (std::uint32_t n = 0; n < byKey.size(); ++n) {
        std::array<std::uint8_t, 4> address{};
        if (!StringAddress(*out, headerIndex, 1 + 2 * n, address.data())) {
            *error = "a lexicon entry has no address";
            return false;
        }
        addresses.push_back(address);
    }
    AppendAddressTable(kLexiconAddressTag, addresses, out);
    if (out->records.size() > 0xFFFF) {
        *error = "more records than a database holds";
        return false;
    }
    return true;
}
