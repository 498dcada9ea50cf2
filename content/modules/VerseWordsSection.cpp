// Loading the verse-words section and decoding a verse's block, every read bounded by its record.
#include "content/modules/VerseWordsSection.h"

#include "PAL/data/BigEndian.h"
#include "content/modules/TextAddress.h"

namespace {

// An entry's code as the table stores it, 0 for an entry in no listed verse.
std::uint32_t StoredCode(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) << 16 | std::uint32_t(at[1]) << 8 | at[2];
}

}  // namespace

// Reads the header in the form the tag selects and accepts it only when its record counts agree
// with its verse and entry counts. The section's fields and `record` change only after every check
// has passed.
bool CVerseWordsSection::Load(std::uint16_t& record, std::uint16_t tag)
{
    const bool coded = tag == kCodedTag;
    const std::uint16_t headerSize = coded ? kCodedHeaderSize : kHeaderSize;
    std::uint8_t raw[kCodedHeaderSize];
    if (!CopyHeaderRecord(record, raw, headerSize))
        return false;
    // Zeroed so that the narrow form, which has no code fields, passes the shared checks below
    // with 0 code records needed.
    VerseWordsHeader header{};
    header.section = ReadSectionHeader(raw);
    header.bibleType = ReadBigEndian32(raw + 6);
    header.bibleCreator = ReadBigEndian32(raw + 10);
    header.bibleRecords = ReadBigEndian16(raw + 14);
    header.verseCount = ReadBigEndian16(raw + 16);
    header.tableRecords = ReadBigEndian16(raw + 18);
    if (coded) {
        header.codeRecords = ReadBigEndian16(raw + 20);
        header.codedEntries = ReadBigEndian32(raw + 22);
    }
    // Rounded up, so one verse beyond a full table record calls for another record.
    const std::uint32_t tableNeeded =
        (std::uint32_t(header.verseCount) + kVerseWordsPerTableRecord - 1) / kVerseWordsPerTableRecord;
    const std::uint32_t codesNeeded = (header.codedEntries + kWordCodesPerRecord - 1) / kWordCodesPerRecord;
    if (header.section.size != headerSize || header.tableRecords != tableNeeded || header.codeRecords != codesNeeded ||
        std::uint32_t(header.tableRecords) + header.codeRecords > header.section.count)
        return false;
    m_headerCopy = header;
    m_header = &m_headerCopy;
    m_form = coded ? VerseWordsForm::kCoded : VerseWordsForm::kNarrow;
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    record = static_cast<std::uint16_t>(record + header.section.count + 1);
    return true;
}

void CVerseWordsSection::Clear()
{
    // View refills this list only when its size differs from the section's record count, so views
    // left here could be taken for those of a later load with the same count.
    m_views.clear();
    m_header = nullptr;
    m_form = VerseWordsForm::kNarrow;
    m_firstDataRecord = 0;
}

bool CVerseWordsSection::IsFor(std::uint32_t type, std::uint32_t creator, std::uint16_t records) const
{
    return m_header && m_header->bibleType == type && m_header->bibleCreator == creator &&
           m_header->bibleRecords == records;
}

// Takes a number counted from the section's first data record. The caller must have a loaded
// header and keep the number below the section's count, as it indexes m_views directly.
bool CVerseWordsSection::View(std::uint16_t dataRecord, RecordView* out) const
{
    // The views stay valid while the module is open; kept, a verse costs no record look-up.
    if (m_views.size() != m_header->section.count)
        m_views.assign(m_header->section.count, RecordView{});
    RecordView& view = m_views[dataRecord];
    if (!view.data && !CachedRecord(std::uint32_t(m_firstDataRecord) + dataRecord, &view))
        return false;
    *out = view;
    return true;
}

std::uint32_t CVerseWordsSection::CodeOfEntry(std::uint32_t entry) const
{
    if (!m_header)
        return kNoWordCode;
    // In the narrow form an entry number is its own code, so no table is read.
    if (m_form == VerseWordsForm::kNarrow)
        return entry < kNoWordEntry ? entry : kNoWordCode;
    RecordView codes;
    // The code records follow the table records. The quotient picks the record and the remainder
    // below picks the slot in it.
    if (entry >= m_header->codedEntries ||
        !View(static_cast<std::uint16_t>(m_header->tableRecords + entry / kWordCodesPerRecord), &codes))
        return kNoWordCode;
    const std::uint32_t at = kWordCodeBytes * (entry % kWordCodesPerRecord);
    if (at + kWordCodeBytes > codes.size)
        return kNoWordCode;
    const std::uint32_t code = StoredCode(codes.data + at);
    // Both 0 and a code above the maximum are reported as no code, so callers have one value to
    // test.
    return code == 0 || code > kMaxWordCode ? kNoWordCode : code;
}

bool CVerseWordsSection::EntryOfCode(std::uint32_t code, std::uint32_t* entry) const
{
    // Clear sets the narrow form, so a cleared section returns here before m_header is used.
    if (m_form == VerseWordsForm::kNarrow) {
        *entry = code;
        return code < kNoWordEntry;
    }
    // Record by record, so that a table that ends early ends the walk.
    for (std::uint16_t r = 0; code != kNoWordCode && r < m_header->codeRecords; ++r) {
        RecordView codes;
        if (!View(static_cast<std::uint16_t>(m_header->tableRecords + r), &codes))
            return false;
        // The second bound stops at the record's nominal number of codes; reading further would
        // give entry numbers that belong to the next record. The first match wins.
        for (std::uint32_t at = 0; at + kWordCodeBytes <= codes.size && at < kWordCodeBytes * kWordCodesPerRecord;
             at += kWordCodeBytes)
            if (StoredCode(codes.data + at) == code) {
                *entry = std::uint32_t(r) * kWordCodesPerRecord + at / kWordCodeBytes;
                // Slots after the last counted entry may still fit in the record, so a match there
                // is refused.
                return *entry < m_header->codedEntries;
            }
    }
    return false;
}

bool CVerseWordsSection::Block(std::uint32_t verse, const std::uint8_t** block, std::uint32_t* size) const
{
    // Finds where a verse's block starts. The size handed back runs to the end of the record, not
    // of the block, so the decoder has to find the block's own end.
    if (!m_header || verse >= m_header->verseCount)
        return false;
    RecordView table;
    if (!View(verse / kVerseWordsPerTableRecord, &table))
        return false;
    // Each verse has one four-byte address in the table, so the sixth verse of a table record is
    // at offset 20.
    const std::uint32_t at = 4 * (verse % kVerseWordsPerTableRecord);
    if (at + 4 > table.size)
        return false;
    TextAddress address;
    ReadTextAddress(table.data + at, &address);
    // Blocks stand in the records after the tables, each within one record.
    if (address.record < std::uint32_t(m_header->tableRecords) + m_header->codeRecords ||
        address.record >= m_header->section.count)
        return false;
    RecordView blocks;
    if (!View(address.record, &blocks) || address.offset >= blocks.size)
        return false;
    *block = blocks.data + address.offset;
    *size = blocks.size - address.offset;
    return true;
}

void CVerseWordsSection::Decode(std::uint32_t verse, VerseWordList* out) const
{
    out->status = kVerseWordsUnlisted;
    out->first.clear();
    const std::uint8_t* block = nullptr;
    std::uint32_t size = 0;
    if (!Block(verse, &block, &size) || !DecodeVerseWordsBlock(block, size, m_form, out))
        return;
    // Turns the decoded codes into entry numbers in place, which works because EntryOfCode takes
    // the code by value. The status is tested first: `first` is empty unless the status is listed,
    // and back() must not be called on it then.
    for (std::uint32_t i = 0; out->status == kVerseWordsListed && i < out->first.back(); ++i)
        if (!EntryOfCode(out->entries[i], &out->entries[i])) {
            // One code without an entry discards the whole verse, so a caller never gets a partly
            // translated list.
            out->status = kVerseWordsUnlisted;
            out->first.clear();
        }
}

VerseWordsCursor::VerseWordsCursor(const std::uint8_t* block, std::uint32_t size, VerseWordsForm form)
    : m_block(block), m_size(size), m_form(form)
{
    // The first byte is the status. A listed block also needs its second byte, the word count, so
    // one cut off after the first byte is not taken as listed.
    if (size >= 1 && (block[0] == kVerseWordsNoText || block[0] == kVerseWordsUnlisted))
        m_status = block[0];
    else if (size >= 2 && block[0] == kVerseWordsListed) {
        m_status = kVerseWordsListed;
        m_words = block[1];
    }
}

bool VerseWordsCursor::Next(VerseWordEntries* out)
{
    // Yields one word per call as a view into the block, without copying, so the block must
    // outlive the result.
    if (m_status != kVerseWordsListed || m_read >= m_words)
        return false;
    const std::uint32_t start = m_at;
    std::uint32_t count = 0;
    for (;;) {
        std::uint32_t length = 0;
        ReadWordUnit(m_form, m_block + m_at, m_size - m_at, &length);
        // A unit that cannot be read ends the walk for good: marking all words as read makes later
        // calls fail too.
        if (length == 0) {
            m_read = m_words;
            return false;
        }
        // The flag is taken from the unit's first byte before m_at moves on. A word with three
        // entries has it set in two units and clear in the third.
        const bool more = m_block[m_at] & kMoreWordEntries;
        m_at += length;
        ++count;
        if (!more)
            break;
    }
    out->at = m_block + start;
    out->count = count;
    out->bytes = m_at - start;
    out->form = m_form;
    ++m_read;
    return true;
}

bool DecodeVerseWordsBlock(const std::uint8_t* block, std::uint32_t size, VerseWordsForm form, VerseWordList* out)
{
    out->status = kVerseWordsUnlisted;
    out->first.clear();
    VerseWordsCursor cursor(block, size, form);
    if (cursor.Status() != kVerseWordsListed) {
        // Nothing but the status is filled in for such a block, and `first` stays empty.
        out->status = cursor.Status();
        // A block that says it has no words is whole; any other head is malformed.
        return size >= 1 && block[0] == cursor.Status();
    }
    const std::uint32_t words = cursor.WordCount();
    // Grown to the most the bytes can hold and never shrunk: the walk runs for every verse.
    out->first.resize(words + 1);
    // A listed block has at least two bytes, so the subtraction cannot wrap. The vector may be
    // longer than this verse needs, so the last value in `first`, not its size, tells how many
    // entries count.
    if (out->entries.size() < size - 2)
        out->entries.resize(size - 2);
    std::uint16_t* first = out->first.data();
    std::uint32_t* entries = out->entries.data();
    std::uint32_t n = 0;
    first[0] = 0;
    VerseWordEntries word;
    for (std::uint32_t w = 0; w < words; ++w) {
        if (!cursor.Next(&word)) {
            out->first.clear();
            return false;
        }
        // Missing codes are dropped but the word keeps its place with fewer or no entries. Words
        // with 2, 0 and 1 codes give `first` 0, 2, 2, 3, where word w owns the entries from
        // first[w] up to first[w + 1].
        word.ForEachCode([&](std::uint32_t code) {
            if (code != kNoWordCode)
                entries[n++] = code;
        });
        first[w + 1] = static_cast<std::uint16_t>(n);
    }
    // Set only after the last word, so a block that breaks off midway keeps the unlisted status
    // from the start.
    out->status = kVerseWordsListed;
    return true;
}
