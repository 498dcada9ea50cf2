// The record plan of a concordance module: record 0 the format, the information section, the
// word index, the book table section with the verse lists, then the address table. Every
// verse list is decoded back with the reader's decoder before it is kept.
#include "tools/mkmodule/ConcordanceModuleWriter.h"

#include <algorithm>
#include <cstring>

#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/BookTableSection.h"
#include "content/modules/VerseWordsSection.h"
#include "content/modules/WordIndexSection.h"
#include "tools/mkmodule/SectionRecordBytes.h"

namespace {

// Turns keys with their verses into the records of a concordance database. BuildConcordanceModule
// sorts pointers to the words by key, checks them, lays out the index, packs one verse list per
// key, and only then knows the record numbers the address table needs. The sorted order is shared
// state: the k-th key entry of the index, the k-th list position and words[k] belong together. The
// optional verse words name keys by input order instead and are mapped through the finished index.
// On failure out and report may already be partly filled, so use them only after true.
constexpr std::uint16_t kAddressTag = 3;
constexpr std::size_t kRecordSize = 4096;
// The reader takes a three-byte window at every bit, so list records end with two spare bytes.
constexpr std::size_t kListPadding = 2;
// Limit for one verse list with its padding. List records otherwise stop at kRecordSize; only a
// list too long for that goes beyond it, alone in its record.
constexpr std::size_t kMaxRecord = 0xFFFF;
// The entry sizes tried in turn when the input leaves the size at 0.
constexpr std::uint16_t kSmallestEntry = 4, kLargestEntry = 40;
// A key is decoded by walking back from its entry towards one that shares nothing, at worst
// to the start of its record: short records keep look-ups fast.
constexpr std::size_t kEntriesPerRecord = 128;

// Packs fields low bit first into bytes filled from their low bit, and a field may cross bytes.
// The value 5 in three bits followed by 1 in two bits gives the byte 0x0D.
class BitWriter {
public:
    void Bits(std::uint32_t value, std::uint32_t n)
    {
        for (std::uint32_t i = 0; i < n; ++i, ++m_bit) {
            if (m_bit % 8 == 0)
                m_bytes.push_back(0);
            // A gamma width can pass 32, as with step 3, where a large value takes 33 bits.
            // Shifting a 32-bit value that far is undefined, so the extra bits stay zero.
            if (i < 32 && (value >> i & 1))
                m_bytes.back() |= static_cast<std::uint8_t>(1u << (m_bit % 8));
        }
    }
    // Writes the width in unary, a one for each step beyond the first and a closing zero, then the
    // value in that width. Value 5 with step 2 needs four bits: 1, 0, then 1, 0, 1, 0 from the low
    // bit up.
    void Gamma(std::uint32_t value, std::uint32_t step)
    {
        const std::uint32_t n = GammaWidth(value, step);
        for (std::uint32_t k = step; k < n; k += step)
            Bits(1, 1);
        Bits(0, 1);
        Bits(value, n);
    }
    // The smallest multiple of step, at least one step, that holds the value; zero still takes one
    // full step. The step must not be 0, or the loop would not advance.
    static std::uint32_t GammaWidth(std::uint32_t value, std::uint32_t step)
    {
        std::uint32_t n = step;
        while (n < 32 && (value >> n) != 0)
            n += step;
        return n;
    }
    static std::uint32_t GammaBits(std::uint32_t value, std::uint32_t step)
    {
        const std::uint32_t n = GammaWidth(value, step);
        // The unary part, closing zero included, is n / step bits long: value 5 with step 2 costs
        // 2 + 4 = 6. This must agree with Gamma, since the choice of list width rests on it.
        return n / step + n;
    }
    // Ends the writer's use: the bytes move out while m_bit keeps its count, so later bits would
    // not start a byte correctly.
    ByteString Take() { return std::move(m_bytes); }

private:
    ByteString m_bytes;
    std::uint32_t m_bit = 0;
};

// Deltas as the reader adds them: v = previous + delta + 1, previous starting at 0xFFFF.
std::vector<std::uint16_t> Deltas(const std::vector<std::uint16_t>& verses)
{
    std::vector<std::uint16_t> deltas;
    std::uint16_t previous = 0xFFFF;
    for (std::uint16_t v : verses) {
        // The 16-bit wrap makes the first delta the first verse itself, and neighbouring verses
        // give 0: 3, 4, 10 becomes 3, 0, 5. A repeated verse would wrap to 0xFFFF, so the list
        // must be strictly ascending.
        deltas.push_back(static_cast<std::uint16_t>(v - previous - 1));
        previous = v;
    }
    return deltas;
}

// Entries of one record of the word index: prefix byte with the stop mark, then the bytes
// the key does not share with the entry before it.
struct IndexLayout {
    std::vector<ByteString> records;
    // Numbered across all records, so a position here is the entry number used by the address
    // table.
    std::vector<bool> isKey;  // per entry: a key's own entry, not a carrier of its bytes
};

// Stores the sorted keys front-coded. With entry size 4, "abcde" takes two entries: shared 0 with
// "abc", then shared 3 with "de" and the stop mark. A following "abcfg" takes one: shared 3, stop
// mark, "fg" and a zero.
IndexLayout LayOutIndex(const std::vector<const ConcordanceWord*>& words, std::uint16_t entrySize)
{
    IndexLayout layout;
    // At entry size 40 the byte limit rules, with 102 entries; up to size 32 the limit is 128.
    // Even at size 2, one key byte per entry, a 99-byte key fits in one record.
    const std::size_t perRecord = std::min(kRecordSize / entrySize, kEntriesPerRecord);
    const std::size_t ownBytes = entrySize - 1u;
    ByteString previous;
    std::size_t inRecord = perRecord;  // start a record at the first key
    for (const ConcordanceWord* word : words) {
        const ByteString& key = word->key;
        auto shared = [&] {
            std::size_t n = 0;
            while (n < previous.size() && n < key.size() && previous[n] == key[n])
                ++n;
            return n;
        };
        std::size_t common = shared();
        // Rounded up: five unshared bytes at three per entry need two entries.
        const std::size_t needed = (key.size() - common + ownBytes - 1) / ownBytes;
        // A key and the entries that carry its bytes stand in one record.
        if (inRecord + std::max<std::size_t>(needed, 1) > perRecord) {
            layout.records.emplace_back();
            inRecord = 0;
            // The first entry of a record shares nothing, so decoding a key does not need the
            // record before. The shared count found against the old record no longer holds and is
            // reset too.
            previous.clear();
            common = 0;
        }
        for (;;) {
            const std::size_t take = std::min(ownBytes, key.size() - common);
            const bool last = common + take == key.size();
            // Zeros fill what the key leaves free. Key bytes are at least 7, so a zero cannot be
            // one of them.
            ByteString entry(entrySize, 0);
            // The shared count is less than the key's length, hence at most 98, and goes into one
            // byte together with the stop mark.
            entry[0] = static_cast<std::uint8_t>(common | (last ? kStopMark : 0));
            std::memcpy(&entry[1], key.data() + common, take);
            layout.records.back().insert(layout.records.back().end(), entry.begin(), entry.end());
            layout.isKey.push_back(last);
            ++inRecord;
            // The next entry builds on the bytes spelled out so far, so a carrier's bytes count as
            // shared by the entry after it.
            previous.assign(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(common + take));
            common += take;
            if (last)
                break;
        }
    }
    return layout;
}

// The last record is only as long as its entries, so the sum shows even small differences between
// entry sizes.
std::size_t IndexBytes(const IndexLayout& layout)
{
    std::size_t n = 0;
    for (const ByteString& r : layout.records)
        n += r.size();
    return n;
}

// Expects the sorted words and runs before any layout, because the index and the list coding rely
// on what it refuses. A key with no verses passes.
bool CheckWords(const std::vector<const ConcordanceWord*>& words, std::string* error)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        const ConcordanceWord& w = *words[i];
        const std::string shown(w.key.begin(), w.key.end());
        if (w.key.empty() || w.key.size() > kMaxKeyLength) {
            *error = "the key \"" + shown + "\" is empty or longer than 99 bytes";
            return false;
        }
        if (std::any_of(w.key.begin(), w.key.end(), [](std::uint8_t c) { return c < 7; })) {
            *error = "the key \"" + shown + "\" holds a byte below 7";
            return false;
        }
        // Sorting has put equal keys next to each other, so comparing neighbours finds every
        // duplicate.
        if (i > 0 && words[i - 1]->key == w.key) {
            *error = "the key \"" + shown + "\" is given twice";
            return false;
        }
        for (std::size_t v = 1; v < w.verses.size(); ++v)
            if (w.verses[v] <= w.verses[v - 1]) {
                *error = "the verses of \"" + shown + "\" are not strictly ascending";
                return false;
            }
        // Strictly ascending 16-bit indexes allow at most 65536 verses, so only a list with every
        // index fails here.
        if (w.verses.size() > 0xFFFF) {
            *error = "the key \"" + shown + "\" has more verses than a list counts";
            return false;
        }
    }
    return true;
}

// Hands the decoder the whole record with its padding and the list's offset, so a list is tested
// among its neighbours and not on its own.
bool ListDecodesBack(const ByteString& record, std::size_t offset, const std::vector<std::uint16_t>& verses)
{
    auto* decoded = DecodeVerseListBytes(record.data(), static_cast<std::uint32_t>(record.size()),
                                         static_cast<std::uint32_t>(offset));
    // The length is compared first, which keeps memcmp within both buffers; for an empty list it
    // is skipped, as data() may then be null.
    const bool same = decoded && MemBlockSize(decoded) == 2 * verses.size() &&
                      (verses.empty() || std::memcmp(decoded, verses.data(), 2 * verses.size()) == 0);
    MemBlockFree(decoded);
    return same;
}

// A word's unit in the block: its code (the entry itself in the narrow form, the code of
// the coded form's table) in the fewest bytes the form has for it.
void AppendWordUnit(ByteString* block, VerseWordsForm form, std::uint32_t code, bool more)
{
    // Remembers the unit's first byte, which takes the mark for further keys once the unit is
    // written.
    const std::size_t start = block->size();
    if (form == VerseWordsForm::kNarrow) {
        block->push_back(static_cast<std::uint8_t>(code >> 8));
        block->push_back(static_cast<std::uint8_t>(code & 0xFF));
    } else {
        // Codes below 0x40 take one byte, those below 0x2000 two, and larger ones three, with the
        // high bits in the lead byte.
        block->push_back(CodedUnitLead(code));
        if (code >= 0x2000)
            block->push_back(static_cast<std::uint8_t>(code >> 8 & 0xFF));
        if (code >= 0x40)
            block->push_back(static_cast<std::uint8_t>(code & 0xFF));
    }
    // Set when another key begins at the same word, so its unit belongs to this word and not to
    // the next.
    if (more)
        (*block)[start] |= kMoreWordEntries;
}

// One verse's block: its status, then for a listed verse its word count and each word's
// units. A verse whose units do not fit a record, or with an entry that has no code, is left
// to its text.
ByteString VerseWordsBlock(const VerseWordsOfVerse& verse, const std::vector<std::uint32_t>& codeOfWord,
                           VerseWordsForm form)
{
    const ByteString unlisted{kVerseWordsUnlisted};
    if (verse.status != kVerseWordsListed)
        return {verse.status};
    // The word count is stored in a single byte, so the limit must hold before the cast below.
    if (verse.words.size() > kMaxVerseWords)
        return unlisted;
    ByteString block{kVerseWordsListed, static_cast<std::uint8_t>(verse.words.size())};
    for (const std::vector<std::uint32_t>& keys : verse.words) {
        // A word where no key begins still takes a unit, or the words after it would lose their
        // positions. Code 0 is free for this in the coded form because real codes start at 1.
        if (keys.empty())
            AppendWordUnit(&block, form, form == VerseWordsForm::kNarrow ? kNoWordEntry : 0, false);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // One key without a code gives up the whole verse, so no block lists only some of its
            // keys.
            if (keys[k] >= codeOfWord.size() || codeOfWord[keys[k]] == kNoWordCode)
                return unlisted;
            AppendWordUnit(&block, form, codeOfWord[keys[k]], k + 1 < keys.size());
        }
    }
    return block.size() > kRecordSize ? unlisted : block;
}

// Each listed word's uses, by entry.
std::vector<std::uint32_t> UsesOfEntries(const ConcordanceModuleInput& input, const std::vector<std::uint32_t>& entryOfWord,
                                         std::uint32_t entries)
{
    std::vector<std::uint32_t> uses(entries, 0);
    // Counts each occurrence, not each verse. Key indexes out of range and words without an entry,
    // marked by the value entries, are left out.
    for (const VerseWordsOfVerse& verse : input.verseWords)
        for (std::size_t w = 0; verse.status == kVerseWordsListed && w < verse.words.size(); ++w)
            for (std::uint32_t key : verse.words[w])
                if (key < entryOfWord.size() && entryOfWord[key] < entries)
                    ++uses[entryOfWord[key]];
    return uses;
}

// The coded form's codes by entry: 1 for the most used, and on; kNoWordCode for an entry no
// verse uses or one past the codes there are.
std::vector<std::uint32_t> CodesByUse(const std::vector<std::uint32_t>& uses)
{
    std::vector<std::uint32_t> used;
    for (std::uint32_t e = 0; e < uses.size(); ++e)
        if (uses[e])
            used.push_back(e);
    // The 63 most used entries get one-byte units. Stable sorting gives ties to the lower entry,
    // so equal input yields equal codes: uses 0, 5, 9, 5 give no code, 2, 1, 3.
    std::stable_sort(used.begin(), used.end(), [&](std::uint32_t a, std::uint32_t b) { return uses[a] > uses[b]; });
    std::vector<std::uint32_t> codes(uses.size(), kNoWordCode);
    for (std::size_t i = 0; i < used.size() && i < kMaxWordCode; ++i)
        codes[used[i]] = static_cast<std::uint32_t>(i + 1);
    return codes;
}

// The verse-words section: header, the address table of the verses' blocks, in the coded
// form the table from entry to code, then the blocks. Where every entry a verse uses fits the
// narrow numbers the section is narrow, so such a module reads as it always has.
std::vector<ByteString> VerseWordsSectionRecords(const ConcordanceModuleInput& input,
                                                 const std::vector<std::uint32_t>& entryOfWord, std::uint32_t entries,
                                                 ConcordanceModuleReport* report)
{
    const std::vector<std::uint32_t> uses = UsesOfEntries(input, entryOfWord, entries);
    // Only used entries from kNoWordEntry on call for codes. The minimum keeps the start of the
    // search within a short table.
    const bool needsCodes = std::any_of(uses.begin() + std::min<std::size_t>(uses.size(), kNoWordEntry), uses.end(),
                                        [](std::uint32_t n) { return n != 0; });
    const VerseWordsForm form = input.verseWordsForm == VerseWordsLayout::kAsNeeded
                                    ? (needsCodes ? VerseWordsForm::kCoded : VerseWordsForm::kNarrow)
                                    : (input.verseWordsForm == VerseWordsLayout::kCoded ? VerseWordsForm::kCoded
                                                                                        : VerseWordsForm::kNarrow);
    std::vector<std::uint32_t> codeOfEntry(entries, kNoWordCode);
    if (form == VerseWordsForm::kCoded)
        codeOfEntry = CodesByUse(uses);
    else
        for (std::uint32_t e = 0; e < entries && e < kNoWordEntry; ++e)
            codeOfEntry[e] = e;
    // Verses name keys by input position, so the codes are carried over from entries to that order
    // once, before the blocks are built.
    std::vector<std::uint32_t> codeOfWord(entryOfWord.size(), kNoWordCode);
    for (std::size_t w = 0; w < entryOfWord.size(); ++w)
        if (entryOfWord[w] < entries)
            codeOfWord[w] = codeOfEntry[entryOfWord[w]];

    const std::size_t verses = input.verseWords.size();
    const std::size_t tableRecords = (verses + kVerseWordsPerTableRecord - 1) / kVerseWordsPerTableRecord;
    const std::size_t codeRecords =
        form == VerseWordsForm::kCoded ? (std::size_t(entries) + kWordCodesPerRecord - 1) / kWordCodesPerRecord : 0;
    // The address table records come first but start empty; each verse adds its four bytes while
    // its block is placed.
    std::vector<ByteString> records(tableRecords);
    for (std::size_t r = 0; r < codeRecords; ++r) {
        ByteString& codes = records.emplace_back();
        for (std::size_t e = r * kWordCodesPerRecord; e < entries && e < (r + 1) * kWordCodesPerRecord; ++e) {
            // Every entry has a slot of fixed width, so a code is found by position alone; 0
            // stands for no code.
            const std::uint32_t code = codeOfEntry[e] == kNoWordCode ? 0 : codeOfEntry[e];
            // Counts down from the top byte, which stores the code big-endian.
            for (std::uint32_t i = kWordCodeBytes; i-- > 0;)
                codes.push_back(static_cast<std::uint8_t>(code >> (8 * i)));
        }
        report->verseWordBytes += static_cast<std::uint32_t>(codes.size());
    }
    // Blocks begin after the tables. Comparing with this count makes the first block open its own
    // record and not run on from a table.
    const std::size_t leading = records.size();
    for (std::size_t v = 0; v < verses; ++v) {
        ByteString block = VerseWordsBlock(input.verseWords[v], codeOfWord, form);
        // Counts verses that came in as unlisted as well as those the block builder gave up on.
        if (block[0] == kVerseWordsUnlisted)
            ++report->versesUnlisted;
        if (records.size() == leading || records.back().size() + block.size() > kRecordSize)
            records.emplace_back();
        // Taken only after a record may have been added, since growing the vector can move the
        // records and leave an earlier reference dangling.
        ByteString& table = records[v / kVerseWordsPerTableRecord];
        const std::size_t at = table.size();
        table.resize(at + 4);
        // The record number counts from the record after the section header, which is not yet in
        // the list, and the offset is read before the block is appended.
        WriteBigEndian16(&table[at], static_cast<std::uint16_t>(records.size() - 1));
        WriteBigEndian16(&table[at + 2], static_cast<std::uint16_t>(records.back().size()));
        records.back().insert(records.back().end(), block.begin(), block.end());
        report->verseWordBytes += static_cast<std::uint32_t>(block.size());
    }
    const bool coded = form == VerseWordsForm::kCoded;
    report->verseWordCodes = coded ? static_cast<std::uint32_t>(std::count_if(codeOfEntry.begin(), codeOfEntry.end(),
                                                                              [](std::uint32_t c) { return c != kNoWordCode; }))
                                   : 0;
    // The header comes last because it needs the final record counts. The coded form has its own
    // size and tag, with room for the code table's records and the entry count.
    ByteString header = SectionHeaderRecord(coded ? CVerseWordsSection::kCodedHeaderSize : CVerseWordsSection::kHeaderSize,
                                            static_cast<std::uint16_t>(records.size()),
                                            coded ? CVerseWordsSection::kCodedTag : CVerseWordsSection::kTag);
    WriteBigEndian32(&header[6], input.bibleType);
    WriteBigEndian32(&header[10], input.bibleCreator);
    WriteBigEndian16(&header[14], input.bibleRecords);
    WriteBigEndian16(&header[16], static_cast<std::uint16_t>(verses));
    WriteBigEndian16(&header[18], static_cast<std::uint16_t>(tableRecords));
    if (coded) {
        WriteBigEndian16(&header[20], static_cast<std::uint16_t>(codeRecords));
        WriteBigEndian32(&header[22], entries);
    }
    // Putting the header in front leaves the stored record numbers valid, as they do not count it.
    records.insert(records.begin(), std::move(header));
    return records;
}

}  // namespace

// Writes the delta width in four bits, the verse count as gamma with step 2, then the deltas.
// Verses 0, 1, 2 have deltas 0, 0, 0 and take width 1: 4 + 3 + 6 = 13 bits, the bytes 0x61 and
// 0x00. An empty list is one zero byte.
ByteString EncodeVerseList(const std::vector<std::uint16_t>& verses)
{
    const std::vector<std::uint16_t> deltas = Deltas(verses);
    std::uint32_t bestWidth = 0;
    // Width 0 means plain 16-bit deltas, the cost to beat. Widths stop at 15, the most the
    // four-bit field holds, and a tie keeps the earlier choice.
    std::uint64_t bestBits = 16ull * deltas.size();
    for (std::uint32_t w = 1; w < 16; ++w) {
        std::uint64_t bits = 0;
        for (std::uint16_t d : deltas)
            bits += BitWriter::GammaBits(d, w);
        if (bits < bestBits) {
            bestBits = bits;
            bestWidth = w;
        }
    }
    BitWriter writer;
    writer.Bits(bestWidth, 4);
    writer.Gamma(static_cast<std::uint32_t>(verses.size()), 2);
    for (std::uint16_t d : deltas) {
        if (bestWidth)
            writer.Gamma(d, bestWidth);
        else
            writer.Bits(d, 16);
    }
    return writer.Take();
}

// Copies the table as it is, then rewrites its five leading words, read in native order, as
// big-endian. The table must provide as many bytes as bookTable holds.
void StoreBookTable(BookTable table, ConcordanceModuleInput* input)
{
    std::memcpy(input->bookTable.data(), table.Bytes(), input->bookTable.size());
    for (std::size_t w = 0; w < 5; ++w)
        WriteBigEndian16(&input->bookTable[2 * w], table.Word(2 * w));
}

bool BuildConcordanceModule(const ConcordanceModuleInput& input, PdbContents* out, ConcordanceModuleReport* report,
                            std::string* error)
{
    // Pointers rather than copies: the input keeps its order, and a word's input position can
    // later be had by pointer subtraction.
    std::vector<const ConcordanceWord*> words;
    for (const ConcordanceWord& w : input.words)
        words.push_back(&w);
    std::sort(words.begin(), words.end(),
              [](const ConcordanceWord* a, const ConcordanceWord* b) { return a->key < b->key; });
    if (!CheckWords(words, error))
        return false;

    IndexLayout index;
    if (input.entrySize) {
        // An entry needs its prefix byte and at least one key byte, and must fit in a record.
        if (input.entrySize < 2 || input.entrySize > kRecordSize) {
            *error = "the entry size must be 2 to 4096 bytes";
            return false;
        }
        index = LayOutIndex(words, input.entrySize);
        report->entrySize = input.entrySize;
    } else {
        for (std::uint16_t size = kSmallestEntry; size <= kLargestEntry; ++size) {
            IndexLayout candidate = LayOutIndex(words, size);
            // The first size is taken without comparison, as index is still empty. Strictly less
            // keeps the smaller entry size on a tie.
            if (size == kSmallestEntry || IndexBytes(candidate) < IndexBytes(index)) {
                index = std::move(candidate);
                report->entrySize = size;
            }
        }
    }
    const std::uint32_t entries = static_cast<std::uint32_t>(index.isKey.size());
    report->indexBytes = static_cast<std::uint32_t>(IndexBytes(index));

    // Verse lists, packed into records; a list larger than a record gets one of its own.
    std::vector<ByteString> listRecords;
    // One item per word in sorted order. The record stays relative because the number of records
    // in front of the lists is worked out further down.
    std::vector<std::pair<std::size_t, std::size_t>> listAt;  // record (relative), offset
    for (const ConcordanceWord* w : words) {
        ByteString list = EncodeVerseList(w->verses);
        if (list.size() + kListPadding > kMaxRecord) {
            *error = "the verse list of \"" + std::string(w->key.begin(), w->key.end()) + "\" exceeds a record";
            return false;
        }
        // Leaves room for the padding, which is added only when all lists are packed. A list too
        // long for kRecordSize fails this test and gets a new record, and so does the list after
        // it.
        if (listRecords.empty() || listRecords.back().size() + list.size() + kListPadding > kRecordSize)
            listRecords.emplace_back();
        ByteString& record = listRecords.back();
        listAt.emplace_back(listRecords.size() - 1, record.size());
        record.insert(record.end(), list.begin(), list.end());
        report->listBytes += static_cast<std::uint32_t>(list.size());
    }
    for (ByteString& record : listRecords)
        record.insert(record.end(), kListPadding, 0);
    // Runs after the padding is in place, so the decoder sees the records just as they will be
    // stored.
    for (std::size_t i = 0; i < words.size(); ++i)
        if (!ListDecodesBack(listRecords[listAt[i].first], listAt[i].second, words[i]->verses)) {
            *error = "the verse list of \"" + std::string(words[i]->key.begin(), words[i]->key.end()) +
                     "\" does not decode back";
            return false;
        }

    std::vector<ByteString> info = InfoSectionRecords(input.name, input.about);
    // Record 0 is the format, hence the 1. With two information, three index and four list
    // records, the index header is record 3, the book header 7, the first list 8 and the address
    // header 12.
    const std::size_t indexHeader = 1 + info.size();
    const std::size_t bookHeader = indexHeader + 1 + index.records.size();
    const std::size_t firstList = bookHeader + 1;
    const std::size_t addressHeader = firstList + listRecords.size();
    const std::size_t addressRecords = (entries * 4 + kRecordSize - 1) / kRecordSize;
    if (addressHeader + 1 + addressRecords > 0xFFFF) {
        *error = "more records than a database holds";
        return false;
    }

    ByteString addresses(4 * std::size_t(entries), 0);
    // k moves on only at key entries, which keeps it in step with the sorted words. Entries that
    // only carry bytes keep a zero address.
    for (std::size_t e = 0, k = 0; e < entries; ++e) {
        if (!index.isKey[e])
            continue;
        // Here the record number is absolute in the database, unlike the numbers in the
        // verse-words table.
        WriteBigEndian16(&addresses[4 * e], static_cast<std::uint16_t>(firstList + listAt[k].first));
        WriteBigEndian16(&addresses[4 * e + 2], static_cast<std::uint16_t>(listAt[k].second));
        ++k;
    }

    ByteString indexHeaderRecord = SectionHeaderRecord(CWordIndexSection::kHeaderSize,
                                                       static_cast<std::uint16_t>(index.records.size()),
                                                       CWordIndexSection::kTag);
    WriteBigEndian16(&indexHeaderRecord[6], input.keyType);
    WriteBigEndian32(&indexHeaderRecord[14], entries);
    WriteBigEndian16(&indexHeaderRecord[18], report->entrySize);
    ByteString bookHeaderRecord = SectionHeaderRecord(CBookTableSection::kHeaderSize,
                                                      static_cast<std::uint16_t>(listRecords.size()),
                                                      CBookTableSection::kTag);
    // Copied as stored: the input must already hold the table in the module's byte order.
    std::memcpy(&bookHeaderRecord[6], input.bookTable.data(), input.bookTable.size());

    out->name = input.name;
    out->type = input.type;
    out->creator = input.creator;
    out->version = input.version;
    out->records.clear();
    // The pushes from here must follow the order the record numbers were computed in, or the
    // addresses point to wrong records.
    out->records.push_back({0x00, 0x02});
    for (ByteString& record : info)
        out->records.push_back(std::move(record));
    out->records.push_back(std::move(indexHeaderRecord));
    for (ByteString& r : index.records)
        out->records.push_back(std::move(r));
    out->records.push_back(std::move(bookHeaderRecord));
    for (ByteString& r : listRecords)
        out->records.push_back(std::move(r));
    out->records.push_back(SectionHeaderRecord(8, static_cast<std::uint16_t>(addressRecords), kAddressTag));
    // Each address is four bytes and 4096 is a multiple of four, so no address is split; a full
    // record holds 1024 entries.
    for (std::size_t at = 0; at < addresses.size(); at += kRecordSize)
        out->records.emplace_back(addresses.begin() + static_cast<std::ptrdiff_t>(at),
                                  addresses.begin() + static_cast<std::ptrdiff_t>(std::min(at + kRecordSize, addresses.size())));

    // Appended at the end, so the absolute record numbers already written stay right.
    if (!input.verseWords.empty()) {
        // Entries by the input's word order, as the verse words name their keys.
        std::vector<std::uint32_t> entryOfWord(input.words.size(), entries);
        // Subtracting the start of the input from the sorted pointer gives the word's input
        // position. Words start out with the value entries, meaning no entry.
        for (std::uint32_t e = 0, k = 0; e < entries; ++e)
            if (index.isKey[e])
                entryOfWord[std::size_t(words[k++] - input.words.data())] = e;
        std::vector<ByteString> section = VerseWordsSectionRecords(input, entryOfWord, entries, report);
        // The earlier limit check did not count this section, so the total is tested again.
        if (out->records.size() + section.size() > 0xFFFF) {
            *error = "more records than a database holds";
            return false;
        }
        for (ByteString& r : section)
            out->records.push_back(std::move(r));
    }

    report->keys = static_cast<std::uint32_t>(words.size());
    report->entries = entries;
    return true;
}
