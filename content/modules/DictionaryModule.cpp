// The dictionary's section table, its parts, and the search of its word lists.
#include "content/modules/DictionaryModule.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/modules/KeyNormalization.h"
#include "content/modules/PartHeader.h"
#include "content/modules/UnkeptSection.h"

namespace {

// Loads a dictionary from the tagged sections of its database and searches its headwords. Load
// sends each section by tag to a member and fills the word list and address table slots in order
// of arrival, so list n and table n are partners. LookupWord takes a candidate range from a word
// list, and NextMatchingEntry walks it, comparing key texts that EntryKeyText decompresses from
// m_text. LocateEntry and ArticleTextAddress lead from a packed key to the article. Load only
// raises the slot counts, so Clear must run before loading again.
constexpr std::uint16_t kWordListTags[] = {20, 51};
constexpr std::uint16_t kAddressTableTags[] = {22, 53};
constexpr std::uint16_t kExtraWordListTag = 33;
constexpr std::uint16_t kExtraAddressTag = 34;
constexpr std::uint16_t kUnkeptKeyTable = 13;
constexpr std::uint16_t kUnkeptAddresses = 14;
constexpr std::uint32_t kEntryBits = 0x00FFFFFF;

}  // namespace

CDictionaryModule::CDictionaryModule()
    : m_wordLists{WordListSection(this), WordListSection(this)},
      m_addressTables{AddressTableSection(this), AddressTableSection(this)},
      m_text(this, false),
      m_extraWordList(this),
      m_extraAddresses(this),
      m_pictures(this),
      m_identity(this)
{
}

CDictionaryModule::CDictionaryModule(CPalmDatabase* database, std::uint32_t partId) : CDictionaryModule()
{
    m_ownsDatabase = 0;
    m_database = database;
    m_partId = partId;
}

std::uint32_t CDictionaryModule::GetTypeCode() { return m_partId ? m_partId : CContentModule::GetTypeCode(); }

bool CDictionaryModule::OpenPart(const DatabaseIdentity* identity, std::uint32_t partId, std::uint16_t minVersion,
                                 std::uint16_t maxVersion)
{
    // Set before Open, so that GetTypeCode and the part header step of Load see the part id if
    // Open reaches them.
    m_partId = partId;
    return Open(identity, minVersion, maxVersion);
}

bool CDictionaryModule::Load()
{
    const bool loaded = LoadSections([this](std::uint16_t tag, std::uint16_t& record) {
        switch (tag) {
        case CDictionaryTextSection::kTag:
            return m_text.Load(record);
        // Both tags share one path: the slot follows the order of loading, not the tag, so a list
        // of tag 51 that comes first gets slot 0.
        case kWordListTags[0]:
        case kWordListTags[1]: {
            // More lists than the two the layout supports are refused.
            if (m_wordListCount >= kMaxWordLists)
                return false;
            WordListSection& list = m_wordLists[m_wordListCount];
            if (!list.Load(record))
                return false;
            // The list gets its slot number, counted from 0, and the count rises only once the
            // list has loaded.
            list.SetListNumber(m_wordListCount++);
            return true;
        }
        case kAddressTableTags[0]:
        case kAddressTableTags[1]:
            if (m_addressTableCount >= kMaxWordLists)
                return false;
            return m_addressTables[m_addressTableCount++].Load(record);
        case kExtraWordListTag:
            return m_extraWordList.Load(record);
        case kExtraAddressTag:
            return m_extraAddresses.Load(record);
        case kUnkeptKeyTable:
        case kUnkeptAddresses:
            return StepOverUnkeptSection(m_database, tag, record);
        case kPartHeaderTag:
            return StepThroughPartHeader(m_database, m_partId, record);
        case CPictureSection::kTag:
            return m_pictures.Load(record);
        case IdentitySection::kTag:
            return m_identity.Load(record);
        case InfoSection::kTag:
            return m_info.Load(record);
        default:
            return LoadStyledSection(tag, record);
        }
    });
    // One complete pair in the same slot is enough; a list in slot 0 with a table only in slot 1
    // does not count.
    bool pair = false;
    for (std::uint16_t n = 0; n < kMaxWordLists && !pair; ++n)
        pair = m_wordLists[n].IsPresent() && m_addressTables[n].IsPresent();
    // The extra list and its table must come together or not at all, and pictures are optional.
    return loaded && pair && m_info.IsPresent() && m_text.IsPresent() &&
           m_extraWordList.IsPresent() == m_extraAddresses.IsPresent() && m_identity.IsPresent();
}

// m_partId stays, so the module remains the same part when it is loaded again.
void CDictionaryModule::Clear()
{
    for (WordListSection& list : m_wordLists)
        list.Clear();
    for (AddressTableSection& table : m_addressTables)
        table.Clear();
    m_wordListCount = 0;
    m_addressTableCount = 0;
    m_text.Clear();
    m_extraWordList.Clear();
    m_extraAddresses.Clear();
    m_pictures.Clear();
    m_identity.Clear();
    m_info.Clear();
    ClearStyledSections();
}

// When two lists share a key type, the one loaded first wins. LookupWord answers kNoWordList like
// any other list number out of range.
std::uint16_t CDictionaryModule::FindWordList(std::uint16_t keyType) const
{
    for (std::uint16_t n = 0; n < m_wordListCount; ++n) {
        if (m_wordLists[n].KeyType() == keyType)
            return n;
    }
    return kNoWordList;
}

bool CDictionaryModule::LookupWord(const char* word, std::uint16_t io[3])
{
    std::uint32_t result = 0;
    WordListRange range{};
    const std::uint16_t list = io[2];
    if (word && *word) {
        if (list >= m_wordListCount || !m_wordLists[list].FindPrefix(word, &range)) {
            result = kNoKeyStartsWith;
        } else {
            // Stands as the answer when no normalised key in the range begins with the word.
            result = range.first;
            DictionaryCursor cursor{kBeforeRange, list};
            const std::uint32_t bounds[2] = {range.first, range.last};
            const std::uint8_t options[3] = {1, 0, 0};
            if (NextMatchingEntry(&cursor, word, bounds, options, true))
                result = cursor.entry;
        }
    }
    // Entry 70000 (0x11170) is returned as io[0] = 0x1170 and io[1] = 1.
    io[0] = static_cast<std::uint16_t>(result);
    io[1] = static_cast<std::uint16_t>(result >> 16);
    return true;
}

char* CDictionaryModule::NormalizedEntryKey(const DictionaryCursor& cursor, const std::uint8_t options[3])
{
    // Must come before the list is indexed below, because EntryKeyText returns null for list
    // numbers of kMaxWordLists and above.
    char* key = EntryKeyText(cursor);
    if (!key)
        return nullptr;
    const std::uint16_t keyType = m_wordLists[cursor.list].KeyType();
    char* normalized = NormalizeKeyEx(keyType, key, keyType, options);
    MemBlockFree(key);
    return normalized;
}

// The range includes both ends, and the cursor stays on the match so that the next call resumes
// after it. With matches at 6 and 8 in 5 to 9, successive calls stop at 6, then 8, then return
// false. The word is compared as given, so it must already be in the list's normalised form.
bool CDictionaryModule::NextMatchingEntry(DictionaryCursor* cursor, const char* word, const std::uint32_t range[2],
                                          const std::uint8_t options[3], bool prefix)
{
    if (!word || cursor->list >= m_wordListCount)
        return false;
    cursor->entry = cursor->entry == kBeforeRange ? range[0] : cursor->entry + 1;
    const std::size_t wordLength = std::strlen(word);
    // Entries past the list's own count have no key, so a range reaching beyond it ends there.
    const std::uint32_t entries = m_wordLists[cursor->list].EntryCount();
    for (; cursor->entry <= range[1] && cursor->entry < entries; ++cursor->entry) {
        char* key = NormalizedEntryKey(*cursor, options);
        // An entry whose key can't be produced is passed over and does not end the search.
        if (!key)
            continue;
        const std::size_t keyLength = std::strlen(key);
        // A key shorter than the word falls to the second branch even in prefix mode and fails on
        // length, which keeps memcmp inside the key.
        const bool match = prefix && keyLength >= wordLength ? std::memcmp(key, word, wordLength) == 0
                                                              : keyLength == wordLength && std::strcmp(key, word) == 0;
        MemBlockFree(key);
        if (match)
            return true;
    }
    return false;
}

char* CDictionaryModule::EntryKeyText(const DictionaryCursor& cursor)
{
    const DictionaryTextHeader* header = m_text.DictionaryHeader();
    if (!header || cursor.list >= kMaxWordLists)
        return nullptr;
    // Entry 25 of a list with base 1000 is string 1025. The sum is 64 bits wide so that an
    // overflow is refused instead of wrapping round to a low string number.
    const std::uint64_t string = std::uint64_t(header->wordListBase[cursor.list]) + cursor.entry;
    if (string > 0xFFFFFFFF)
        return nullptr;
    const TextAddress address = m_text.StringAddress(static_cast<std::uint32_t>(string));
    return IsNoAddress(address) ? nullptr : m_text.Decompress(address);
}

TextAddress CDictionaryModule::LocateEntry(std::uint32_t key) const
{
    // Key 0x0100002A means table 1, entry 42.
    const std::uint32_t table = key >> 24;
    if (table >= kMaxWordLists)
        return {0, 0};
    return m_addressTables[table].EntryAddress(key & kEntryBits);
}

TextAddress CDictionaryModule::ArticleTextAddress(std::uint32_t key) const
{
    // A local copy, which SkipString moves past the headword to the article body.
    TextAddress address = LocateEntry(key);
    if (IsNoAddress(address) || !m_text.SkipString(address))
        return {0, 0};
    return address;
}

bool CDictionaryModule::LetterKey(const char* text, std::uint16_t length, DictionaryLetterKey* out)
{
    // Without this test text[0] would be read from an empty text. The letter is not checked: 'c'
    // gives 2, but 'A' wraps to 65504.
    if (length == 0)
        return false;
    *out = {static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[0]) - 'a'), 0, 0};
    return true;
}
