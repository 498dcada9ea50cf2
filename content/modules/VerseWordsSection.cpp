// Loading the verse-words section and decoding a verse's block, every read bounded by its record.
#include "content/modules/VerseWordsSection.h"

#include "PAL/data/BigEndian.h"
#include "content/modules/TextAddress.h"

bool CVerseWordsSection::Load(std::uint16_t& record, std::uint16_t tag)
{
    std::uint8_t raw[kHeaderSize];
    if (!CopyHeaderRecord(record, raw, kHeaderSize))
        return false;
    VerseWordsHeader header{};
    header.section = ReadSectionHeader(raw);
    header.bibleType = ReadBigEndian32(raw + 6);
    header.bibleCreator = ReadBigEndian32(raw + 10);
    header.bibleRecords = ReadBigEndian16(raw + 14);
    header.verseCount = ReadBigEndian16(raw + 16);
    header.tableRecords = ReadBigEndian16(raw + 18);
    const std::uint32_t tableNeeded =
        (std::uint32_t(header.verseCount) + kVerseWordsPerTableRecord - 1) / kVerseWordsPerTableRecord;
    if (header.section.size != kHeaderSize || header.tableRecords != tableNeeded ||
        header.tableRecords > header.section.count)
        return false;
    m_headerCopy = header;
    m_header = &m_headerCopy;
    m_width = tag == kWideTag ? kWideEntryBytes : kNarrowEntryBytes;
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    record = static_cast<std::uint16_t>(record + header.section.count + 1);
    return true;
}

void CVerseWordsSection::Clear()
{
    m_views.clear();
    m_header = nullptr;
    m_width = kNarrowEntryBytes;
    m_firstDataRecord = 0;
}

bool CVerseWordsSection::IsFor(std::uint32_t type, std::uint32_t creator, std::uint16_t records) const
{
    return m_header && m_header->bibleType == type && m_header->bibleCreator == creator &&
           m_header->bibleRecords == records;
}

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

bool CVerseWordsSection::Block(std::uint32_t verse, const std::uint8_t** block, std::uint32_t* size) const
{
    if (!m_header || verse >= m_header->verseCount)
        return false;
    RecordView table;
    if (!View(verse / kVerseWordsPerTableRecord, &table))
        return false;
    const std::uint32_t at = 4 * (verse % kVerseWordsPerTableRecord);
    if (at + 4 > table.size)
        return false;
    TextAddress address;
    ReadTextAddress(table.data + at, &address);
    // Blocks stand in the records after the table, each within one record.
    if (address.record < m_header->tableRecords || address.record >= m_header->section.count)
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
    if (Block(verse, &block, &size))
        DecodeVerseWordsBlock(block, size, m_width, out);
}

VerseWordsCursor::VerseWordsCursor(const std::uint8_t* block, std::uint32_t size, std::uint32_t width)
    : m_block(block), m_size(size), m_width(width)
{
    if (size >= 1 && (block[0] == kVerseWordsNoText || block[0] == kVerseWordsUnlisted))
        m_status = block[0];
    else if (size >= 2 && block[0] == kVerseWordsListed) {
        m_status = kVerseWordsListed;
        m_words = block[1];
    }
}

bool VerseWordsCursor::Next(VerseWordEntries* out)
{
    if (m_status != kVerseWordsListed || m_read >= m_words)
        return false;
    const std::uint32_t start = m_at;
    for (;;) {
        if (m_at + m_width > m_size) {
            m_read = m_words;
            return false;
        }
        const bool more = m_block[m_at] & kMoreWordEntries;
        m_at += m_width;
        if (!more)
            break;
    }
    out->at = m_block + start;
    out->count = (m_at - start) / m_width;
    out->width = m_width;
    ++m_read;
    return true;
}

bool DecodeVerseWordsBlock(const std::uint8_t* block, std::uint32_t size, std::uint32_t width, VerseWordList* out)
{
    out->status = kVerseWordsUnlisted;
    out->first.clear();
    VerseWordsCursor cursor(block, size, width);
    if (cursor.Status() != kVerseWordsListed) {
        out->status = cursor.Status();
        // A block that says it has no words is whole; any other head is malformed.
        return size >= 1 && block[0] == cursor.Status();
    }
    const std::uint32_t words = cursor.WordCount();
    // Grown to the most the bytes can hold and never shrunk: the walk runs for every verse.
    out->first.resize(words + 1);
    if (out->entries.size() < (size - 2) / width)
        out->entries.resize((size - 2) / width);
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
        for (std::uint32_t i = 0; i < word.count; ++i)
            if (word.Entry(i) != NoWordEntry(width))
                entries[n++] = word.Entry(i);
        first[w + 1] = static_cast<std::uint16_t>(n);
    }
    out->status = kVerseWordsListed;
    return true;
}
