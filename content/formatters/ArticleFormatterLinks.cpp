// The article formatter's taps: the back link, a hit of a hit list, a word looked up by
// tap-and-hold, reference, word, see and topic links, or the tapped word, as location records.
#include <cstring>

#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/TextView.h"
#include "content/formatters/ArticleFormatter.h"
#include "content/formatters/ArticleHost.h"
#include "content/formatters/CoveringRecord.h"
#include "content/formatters/FormatterHost.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"

namespace {

// Four 16-bit coordinates, as HitTest fills them.
constexpr u16 kHitRectSize = 8;

// The kind tells a record's data layout: the packed reference list for 1, a word block for 16, a
// rectangle and a word block for 25, and a dictionary's type code with an entry for the others.
enum ArticleTapKind : u16 {
    kTapReference = 1,
    kTapWordLink = 13,
    kTapWord = 16,
    kTapSeeLink = 17,
    kTapTopicLink = 21,
    kTapLookUpWord = 25,
    kTapHit = 26,
};

// The dictionary is named by its type code, not by its index among the open ones.
// FindInDictionaries uses the same order, type code and then entry, for a single hit.
LocationRecord* EntryRecord(u16 kind, u16 value, u32 typeCode, u32 entry)
{
    const u32 data[2] = {typeCode, entry};
    return LocationRecord::Create(kind, value, sizeof data, data, "");
}

// The word block of the words at the offset, behind the hit rectangle when one is given.
LocationRecord* WordRecord(CTextView* view, u16 offset, u16 maxWords, u16 kind, const i16* rect)
{
    u8* words = nullptr;
    if (!view->ExtractWordAt(offset, maxWords, &words))
        return nullptr;
    const u32 prefix = rect ? kHitRectSize : 0;
    // The record's size is 16-bit, so a larger total gives no record. With a rectangle, a 20-byte
    // word block makes 28 bytes of data.
    const u32 size = prefix + MemBlockSize(words);
    LocationRecord* record = nullptr;
    u8* data = size <= 0xFFFF ? static_cast<u8*>(MemBlockNew(size)) : nullptr;
    if (data) {
        if (rect)
            std::memcpy(data, rect, kHitRectSize);
        std::memcpy(data + prefix, words, MemBlockSize(words));
        record = LocationRecord::Create(kind, 0, static_cast<u16>(size), data, "");
    }
    MemBlockFree(data);
    MemBlockFree(words);
    return record;
}

}  // namespace

// The tries run from the most specific to the least: back link, hit, held word, link under the
// tap, plain word. The first that yields a record wins, and the caller receives the record.
LocationRecord* CArticleFormatter::LinkAt(CTextView* view, u32* point)
{
    if (!view || !point)
        return nullptr;
    u16 offset = 0;
    i16 rect[4] = {};
    if (!view->HitTest(*point, &offset, rect, nullptr))
        return nullptr;
    // There is no lower bound to test, since the header starts at 0 wherever it is set.
    if (offset < u32(m_headerStart) + m_headerLength) {
        // The back link is handed out once.
        LocationRecord* link = m_headerLink;
        // Ownership passes to the caller, so the pointer is cleared to keep the destructor or
        // SetHeaderLink from freeing the record again. A later tap on the same spot returns null.
        m_headerLink = nullptr;
        return link;
    }
    // Hits answer only while a back link is held and no dictionary is chosen.
    if (m_headerLink && m_currentDictionary == kNoDictionary) {
        if (const HitRecord* hit = FindCovering(m_hits, offset)) {
            const u16 dictionary = DictionaryAt(offset);
            if (dictionary != kNoDictionary) {
                // Choosing the hit's dictionary turns off further hits and lets ResolveLink follow
                // the links that need a chosen dictionary.
                m_currentDictionary = dictionary;
                return EntryRecord(kTapHit, 0, TypeCodeOf(dictionary), hit->entry);
            }
        }
    }
    const u32 dictionaries = g_pArticleHost ? g_pArticleHost->GetDictionaryCount() : 0;
    CUiServices* ui = g_pFormatterHost ? g_pFormatterHost->GetUiServices() : nullptr;
    // This comes before the links, so holding on a link looks up its words instead of following
    // it. If no word can be taken there, the tap goes on to the links.
    if (dictionaries > 0 && ui && ui->TapAndHold(nullptr) == 0) {
        if (LocationRecord* record =
                WordRecord(view, offset, g_pFormatterHost->GetWordLookupSetting(), kTapLookUpWord, rect))
            return record;
    }
    if (LocationRecord* record = ResolveLink(offset))
        return record;
    // Text outside the dictionaries' ranges, such as a title, gives no word record.
    if (KindAt(offset) == 0)
        return nullptr;
    return WordRecord(view, offset, 1, kTapWord, nullptr);
}

// Where links overlap, the order of the tests decides: reference, word, see, then topic.
LocationRecord* CArticleFormatter::ResolveLink(u16 offset)
{
    const u16 kind = KindAt(offset);
    if (kind == 0)
        return nullptr;
    const u32 typeCode = TypeCodeOf(DictionaryAt(offset));
    // Kinds 1, 3 and 13 follow reference and word links only inside a chosen dictionary's
    // article, and have no topic links.
    const bool articleKind = kind == 1 || kind == 3 || kind == 13;
    // A kind 5 text passes in either case, while a kind 3 text passes only once a dictionary has
    // been chosen.
    const bool current = !articleKind || m_currentDictionary != kNoDictionary;
    if (current) {
        if (const ReferenceLinkRecord* link = FindCovering(m_referenceLinks, offset)) {
            const u32 size = MemBlockSize(link->list);
            // A list too long for the 16-bit size is passed over, and the word links are tried
            // next.
            if (size <= 0xFFFF)
                return LocationRecord::Create(kTapReference, ReadVerseIndex(link->list), static_cast<u16>(size),
                                              link->list, "");
        }
        if (const WordLinkRecord* link = FindCovering(m_wordLinks, offset))
            return EntryRecord(kTapWordLink, link->value, typeCode, link->entry);
    }
    // See links need no chosen dictionary, whatever the kind.
    if (const EntryLinkRecord* link = FindCovering(m_seeLinks, offset))
        return EntryRecord(kTapSeeLink, 0, typeCode, link->entry);
    if (!articleKind)
        if (const EntryLinkRecord* link = FindCovering(m_topicLinks, offset))
            return EntryRecord(kTapTopicLink, 0, typeCode, link->entry);
    return nullptr;
}
