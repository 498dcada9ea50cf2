// Loading the word index, decoding its prefix-compressed keys through one cache per record,
// the bisection search and the wildcard expansion.
#include "content/modules/WordIndexSection.h"

#include <cstring>

#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/KeyNormalization.h"

namespace {

constexpr unsigned char kKeyEnd = 7;  // bytes below this end a key

// Stops at the first byte below 7, and a NUL is one, so the scan stays inside a NUL-terminated
// key. Any bytes after such an end byte are not counted.
std::size_t KeyLength(const char* key)
{
    std::size_t n = 0;
    while (static_cast<unsigned char>(key[n]) >= kKeyEnd)
        ++n;
    return n;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The casts to unsigned make bytes from 0x80 up sort after ASCII, whatever the sign of char.
// Find's bisection relies on the index being sorted in this same order.
int KeyCompare(const char* a, const char* b)
{
    for (std::size_t i = 0;; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // An end byte becomes 0, below every key byte, so "ab" sorts before "abc", and two keys
        // that end in different bytes below 7 still compare equal.
        const int cx = x < kKeyEnd ? 0 : x;
        const int cy = y < kKeyEnd ? 0 : y;
        if (cx != cy)
            return cx - cy;
        if (cx == 0)
            return 0;
    }
}

// m_header is set only once every check has passed, so a failed load leaves the section absent to
// the other methods. The caller's record number also moves only on success, past the header and
// its data records.
bool CWordIndexSection::Load(std::uint16_t& record)
{
    Clear();
    std::uint8_t raw[kHeaderSize];
    if (!CopyHeaderRecord(record, raw, kHeaderSize))
        return false;
    m_headerCopy.section = ReadSectionHeader(raw);
    m_headerCopy.keyType = ReadBigEndian16(raw + 6);
    m_headerCopy.unused8 = ReadBigEndian16(raw + 8);
    m_headerCopy.unused10 = ReadBigEndian32(raw + 10);
    m_headerCopy.total = ReadBigEndian32(raw + 14);
    m_headerCopy.entrySize = ReadBigEndian16(raw + 18);
    const WordIndexHeader& h = m_headerCopy;
    // An entry size of 0 would divide by zero; the records must hold the entries counted.
    if (h.section.size != kHeaderSize || h.entrySize == 0)
        return false;
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    // With no data records there is no cache array. Such an index loads only if its total is 0,
    // and Locate then refuses each entry before it touches m_caches.
    m_caches = h.section.count ? static_cast<KeyCache*>(MemBlockNew(h.section.count * sizeof(KeyCache))) : nullptr;
    if (h.section.count && !m_caches) {
        Clear();
        return false;
    }
    m_cacheCount = h.section.count;
    std::uint32_t entries = 0;
    for (std::uint16_t i = 0; i < m_cacheCount; ++i) {
        RecordView view;
        if (!CachedRecord(std::uint32_t(m_firstDataRecord) + i, &view)) {
            Clear();
            return false;
        }
        KeyCache& cache = m_caches[i];
        cache.data = view.data;
        cache.entriesBefore = entries;
        // The division drops a tail too short for an entry: 4096 bytes with 10-byte entries give
        // 409 entries, and the last 6 bytes are ignored. A record shorter than one entry counts 0.
        cache.entries = view.size / h.entrySize;
        cache.record = static_cast<std::uint16_t>(m_firstDataRecord + i);
        cache.cachedIndex = kNoEntry;
        entries += cache.entries;
    }
    // The records may hold more entries than the total, but not fewer. Locate tests against the
    // total, so surplus entries are not reached.
    if (entries < h.total) {
        Clear();
        return false;
    }
    m_header = &m_headerCopy;
    record = static_cast<std::uint16_t>(record + h.section.count + 1);
    return true;
}

void CWordIndexSection::Clear()
{
    MemBlockFree(m_caches);
    m_caches = nullptr;
    m_cacheCount = 0;
    // Locate indexes m_caches with this before any search, so a number kept from a larger index
    // could lie past the end of the next array.
    m_lastLocated = 0;
    m_lastFound = kNoEntry;
    m_header = nullptr;
    m_firstDataRecord = 0;
}

CWordIndexSection::KeyCache* CWordIndexSection::Locate(std::uint32_t entry, std::uint32_t* index) const
{
    if (!m_header || entry >= m_header->total)
        return nullptr;
    // A search and a wildcard's walk step through neighbouring entries: mostly the record
    // of the entry before.
    const KeyCache& last = m_caches[m_lastLocated];
    // The subtraction comes after the test that entry is not below the start, so it cannot wrap.
    if (entry >= last.entriesBefore && entry - last.entriesBefore < last.entries) {
        *index = entry - last.entriesBefore;
        return &m_caches[m_lastLocated];
    }
    // The last record whose first entry is not past the entry: records without entries
    // share their start with the record after them and are passed over.
    std::uint32_t low = 0, high = m_cacheCount;
    // The start of record low is at or below the entry, and high is the record count or a record
    // that starts past it. With starts 0, 5, 5, 9 and entry 5, mid 2 raises low to 2 and mid 3
    // lowers high to 3, so record 2 is chosen and the empty record 1 is skipped.
    while (high - low > 1) {
        const std::uint32_t mid = low + (high - low) / 2;
        if (m_caches[mid].entriesBefore <= entry)
            low = mid;
        else
            high = mid;
    }
    *index = entry - m_caches[low].entriesBefore;
    m_lastLocated = static_cast<std::uint16_t>(low);
    return &m_caches[low];
}

// Reads only the flag byte, so it leaves the record's key buffer as it is. An entry out of range
// counts as unmarked.
bool CWordIndexSection::HasStopMark(std::uint32_t entry) const
{
    std::uint32_t index = 0;
    const KeyCache* cache = Locate(entry, &index);
    return cache && (cache->data[std::size_t(index) * m_header->entrySize] & kStopMark);
}

const char* CWordIndexSection::KeyOfEntry(std::uint32_t entry)
{
    std::uint32_t index = 0;
    KeyCache* cache = Locate(entry, &index);
    return cache ? DecodeKey(*cache, index) : nullptr;
}

// An entry holds a flag byte with its prefix length, then its own bytes, NUL-padded. The prefix is
// gathered by walking back from the entry, each earlier entry filling only positions still
// missing. With "abcd", then 2 shared and "xy", then 3 shared and "z", the third takes "x" from
// the second and "ab" from the first, giving "abxz".
const char* CWordIndexSection::DecodeKey(KeyCache& cache, std::uint32_t index) const
{
    if (cache.cachedIndex == index)
        return cache.key;
    const std::uint32_t size = m_header->entrySize;
    const std::uint32_t ownBytes = size - 1;
    auto entryAt = [&](std::uint32_t i) { return cache.data + std::size_t(i) * size; };
    const std::uint32_t prefix = entryAt(index)[0] & kPrefixMask;
    // The first entry of a record shares nothing, and no key outgrows the buffer.
    if (prefix > kMaxKeyLength || (index == 0 && prefix > 0)) {
        cache.cachedIndex = kNoEntry;
        return nullptr;
    }
    // The buffer is marked empty while it is rebuilt, so a return halfway does not leave a mixed
    // key that a later call would take for a decoded one.
    std::uint32_t held = cache.cachedIndex;
    cache.cachedIndex = kNoEntry;
    if (prefix > 0) {
        // A held key from further on may have overwritten bytes this entry needs, so decoding
        // restarts from the record's first entry, which must share nothing.
        if (held != kNoEntry && held > index) {
            const std::uint8_t* first = entryAt(0);
            const std::size_t length = strnlen(reinterpret_cast<const char*>(first + 1), ownBytes);
            if ((first[0] & kPrefixMask) != 0 || length > kMaxKeyLength)
                return nullptr;
            std::memcpy(cache.key, first + 1, length);
            cache.key[length] = 0;
            held = 0;
        }
        // Entries between the held one and this one supply the bytes the held key lacks.
        std::uint32_t p = prefix;
        // The walk can stop just after the held entry: the p bytes still missing then are the
        // first p of the held key, already in the buffer.
        const std::uint32_t lowest = held == kNoEntry ? 0 : held + 1;
        for (std::uint32_t j = index; j > lowest && p > 0;) {
            --j;
            const std::uint8_t* e = entryAt(j);
            const std::uint32_t q = e[0] & kPrefixMask;
            if (q < p) {
                // p is the number of leading bytes still missing. The cap at ownBytes keeps the
                // copy from reading into the following entry.
                const std::uint32_t n = p - q < ownBytes ? p - q : ownBytes;
                std::memcpy(cache.key + q, e + 1, n);
                p = q;
            }
        }
        // Without a held key the walk must reach an entry that shares nothing.
        if (held == kNoEntry && p > 0)
            return nullptr;
    }
    const std::uint8_t* own = entryAt(index) + 1;
    // Own bytes that fill the entry have no NUL after them, so the length is bounded by the entry.
    const std::size_t length = strnlen(reinterpret_cast<const char*>(own), ownBytes);
    if (prefix + length > kMaxKeyLength)
        return nullptr;
    std::memcpy(cache.key + prefix, own, length);
    cache.key[prefix + length] = 0;
    cache.cachedIndex = index;
    return cache.key;
}

bool CWordIndexSection::FindAfterLastFound(const char* key, std::uint32_t* entryOut)
{
    // Also covers kNoEntry, which no total can exceed. Find has already checked that m_header is
    // set.
    if (m_lastFound >= m_header->total)
        return false;
    // The last key found, or the next key: its entries up to the next stop mark.
    std::uint32_t entry = m_lastFound;
    const char* known = KeyOfEntry(entry);
    if (known && KeyCompare(known, key) == 0) {
        *entryOut = entry;
        return true;
    }
    // A key may run over several entries, with the stop mark on its last. With marks at 10 and 13
    // and 10 last found, the loop ends at 13. The step limit bounds the walk through a long run
    // without marks.
    do
        ++entry;
    while (entry < m_header->total && entry - m_lastFound <= kMaxKeyLength && !HasStopMark(entry));
    // The mark is tested again because the loop may have ended at its step limit instead.
    const char* next = entry < m_header->total && HasStopMark(entry) ? KeyOfEntry(entry) : nullptr;
    if (!next || KeyCompare(next, key) != 0)
        return false;
    *entryOut = m_lastFound = entry;
    return true;
}

bool CWordIndexSection::Find(const char* key, std::uint32_t* entryOut)
{
    *entryOut = 0;
    if (!m_header || m_header->total == 0 || !key)
        return false;
    // The forms of a wildcard come in key order: a key is often the one after the last found.
    if (FindAfterLastFound(key, entryOut))
        return true;
    // Both bounds are inclusive. hi stays a candidate throughout: it is the last entry or a marked
    // one whose key is not below the wanted key.
    std::uint32_t lo = 0, hi = m_header->total - 1;
    bool found = false;
    for (;;) {
        std::uint32_t mid = lo + (hi - lo) / 2;
        // Only a marked entry holds a whole key, so mid moves back to a mark, or failing that
        // forward, but stays below hi. If there is none, hi is the answer.
        while (!HasStopMark(mid) && mid > lo)
            --mid;
        while (!HasStopMark(mid) && mid + 1 < hi)
            ++mid;
        if (!HasStopMark(mid))
            break;
        const char* midKey = KeyOfEntry(mid);
        if (!midKey)
            return false;
        const int order = KeyCompare(key, midKey);
        if (order == 0) {
            hi = mid;
            found = true;
            break;
        }
        // As mid is below hi whenever the range has more than one entry, either branch shrinks it.
        if (order < 0)
            hi = mid;
        else
            lo = mid + 1;
        if (lo >= hi)
            break;
    }
    const char* hiKey = KeyOfEntry(hi);
    if (!hiKey)
        return false;
    char result[kMaxKeyLength + 1];
    std::memcpy(result, hiKey, std::strlen(hiKey) + 1);
    while (!HasStopMark(hi) && hi + 1 < m_header->total)
        ++hi;
    *entryOut = hi;
    if (found || KeyCompare(result, key) == 0) {
        // Remembered only for an exact match, so the shortcut starts from a key that was really
        // found.
        m_lastFound = hi;
        return true;
    }
    // A key finds the first of its numbered entries, key(1).
    const std::size_t length = KeyLength(key);
    // "light" sorts before "light(1)", so the search for it can end on the latter: 5 bytes match
    // and the rest equals "(1)". The length test comes first to keep both comparisons inside
    // result.
    return length + 3 <= kMaxKeyLength && std::memcmp(result, key, length) == 0 &&
           KeyCompare(result + length, "(1)") == 0;
}

char* CWordIndexSection::ExpandWildcard(const char* pattern)
{
    if (!m_header || !pattern)
        return nullptr;
    const std::size_t length = std::strlen(pattern);
    // A '*' anywhere takes precedence over an earlier '?', which then counts as an ordinary byte.
    // A '+' is a wildcard only at the end.
    const char* wildcard = std::strchr(pattern, '*');
    if (!wildcard)
        wildcard = std::strchr(pattern, '?');
    if (!wildcard && length > 0 && pattern[length - 1] == '+')
        wildcard = pattern + length - 1;
    if (!wildcard || wildcard == pattern)
        return nullptr;
    const char kind = *wildcard;
    // n bytes stand before the wildcard and s after it: "lo*ed" gives n = 2 and s = 2.
    const std::size_t n = static_cast<std::size_t>(wildcard - pattern);
    const std::size_t s = length - n - 1;
    char* key = NormalizeKey(m_header->keyType, pattern, m_header->keyType);
    // A date index parses the pattern into another text: its wildcard no longer stands where
    // it stood, so such a pattern matches nothing rather than cutting the key at random.
    if (!key || std::strlen(key) != length) {
        MemBlockFree(key);
        return nullptr;
    }
    char prefix[kMaxKeyLength + 1] = {};
    const char* suffix = key + n + 1;
    auto* list = static_cast<char*>(MemBlockNew(kWildcardListLimit));
    std::uint32_t used = 0;
    bool tooLong = false;
    std::uint32_t entry = 0;
    if (list && n <= kMaxKeyLength && m_header->total > 0) {
        std::memcpy(prefix, key, n);
        // The result is ignored: only the entry where the search ended matters, as the walk over
        // the sorted keys starts there.
        Find(prefix, &entry);
        for (; entry < m_header->total; ++entry) {
            if (!HasStopMark(entry))
                continue;
            const char* candidate = KeyOfEntry(entry);
            if (!candidate)
                break;
            const std::size_t k = KeyLength(candidate);
            // Keys with the same prefix are neighbours, so the first key without it ends the walk.
            if (k < n || std::memcmp(candidate, prefix, n) != 0)
                break;
            // Keeps the suffix from overlapping the prefix, and candidate + k - s from pointing
            // before the key: "aba*ba" does not match "aba", as 3 + 2 > 3.
            bool matches = n + s <= k;
            if (matches && kind == '?')
                matches = k == length;
            if (matches && s >= 1)
                matches = std::memcmp(candidate + k - s, suffix, s) == 0;
            // "love+" takes "love" and "loves" but not "love1" or "loving".
            if (matches && kind == '+')
                matches = k == n || (k == n + 1 && !IsDigit(candidate[n]));
            if (!matches)
                continue;
            if (used + k + 1 >= kWildcardListLimit) {
                tooLong = true;
                break;
            }
            std::memcpy(list + used, candidate, k);
            list[used + k] = 0;
            used += static_cast<std::uint32_t>(k + 1);
        }
    }
    MemBlockFree(key);
    // A list that grew too long is dropped whole and gives null, while a search without matches
    // gives a block of size 0.
    auto* block = list && !tooLong ? static_cast<char*>(MemBlockNew(used)) : nullptr;
    if (block && used)
        std::memcpy(block, list, used);
    MemBlockFree(list);
    return block;
}
