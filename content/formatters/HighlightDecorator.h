// The word decorator of a Bible pane that colours what the user's bookmark and highlight
// categories cover, with a per-verse cache of the verses any category touches.
#pragma once

#include "PAL/system/GrowArray.h"
#include "PAL/textview/TextDecorator.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/BookmarkCategory.h"

class BibleSource;
class CReferencesDatabase;
class CVerseFormatter;

class CHighlightDecorator : public CTextDecorator {
public:
    CHighlightDecorator();
    ~CHighlightDecorator();
    CHighlightDecorator(const CHighlightDecorator&) = delete;
    CHighlightDecorator& operator=(const CHighlightDecorator&) = delete;

    void SetPriority(u16 priority) override { m_priority = priority; }
    u16 GetPriority() override { return m_priority; }
    void DecorateWord(const u8* word, u16 pieceOffset, u16 bytesLeft, u16 textPos, TextAttributes* io) override;

    // The pane's formatter, not owned: its verse map, offset mapping and Bible.
    void SetFormatter(CVerseFormatter* formatter) { m_formatter = formatter; }
    // The owner calls it whenever categories, their settings or their items change.
    void ClearCache();
    // Whether a drawn category covers the verse; looked up once, then answered from the cache.
    bool VerseHasHighlight(u16 verse);
    // The piece at textPos of a word of `verse`, whose tag stands at tagPos.
    void DecorateVerseWord(u16 verse, u16 tagPos, u16 pieceOffset, u16 textPos, TextAttributes* io);

private:
    // A kind-1 or kind-22 item of a drawn category that touches the verse being decorated,
    // copied out of its record, with the index of its category's header.
    struct VerseMark {
        u16 header;
        u16 kind;
        u16 value;
        BookmarkRange range;
    };
    static constexpr u16 kNoVerse = 0xFFFF;

    // The categories drawn on this pane: highlighting on and bound to its Bible (or to none).
    bool IsDrawnCategory(CReferencesDatabase* database, u16 category);
    // Offers each drawn category (onCategory) and then the items of its chain in storage
    // order (onItem), until one of them answers false.
    template <typename OnCategory, typename OnItem>
    void WalkDrawnItems(CReferencesDatabase* database, OnCategory onCategory, OnItem onItem);
    // The marks of the verse in walk order (category, record, item); the pieces of one verse
    // come one after another, so one walk serves them all.
    void LoadVerseMarks(CReferencesDatabase* database, u16 verse);
    void ApplyRange(const CategoryHeader& header, u32 start, u32 end, u16 pieceOffset, u16 textPos, TextAttributes* io);

    u16 m_priority = 2;
    u8* m_visited = nullptr;
    u8* m_highlighted = nullptr;
    CVerseFormatter* m_formatter = nullptr;
    u32 m_verseCount = 0;
    u16 m_marksVerse = kNoVerse;
    GrowArray<VerseMark> m_verseMarks{10};
    GrowArray<CategoryHeader> m_markHeaders{10};
};
