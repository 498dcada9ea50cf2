// The built-in catalogue: typed resources loaded at start into native-order heap copies, the
// tables they hold, and the lookups by type and creator that the rest of the program asks.
#pragma once

#include <cstdint>

#include "content/databases/CatalogueRecords.h"

class BookInfoTables {
public:
    BookInfoTables() = default;
    ~BookInfoTables() { Free(); }
    BookInfoTables(const BookInfoTables&) = delete;
    BookInfoTables& operator=(const BookInfoTables&) = delete;

    // Fetches every catalogue resource and converts it; false at the first one missing, or
    // when the creator/type list does not end inside its resource.
    bool Load();
    void Free();

    const std::uint32_t* CreatorTypeList() const { return Table<std::uint32_t>(kCreatorTypes); }
    const BibleBookInfo* BibleInfos1() const { return Table<BibleBookInfo>(kBibles1); }
    std::uint16_t BibleInfoCount1() const { return m_slots[kBibles1].count; }
    const BibleBookInfo* BibleInfos2() const { return Table<BibleBookInfo>(kBibles2); }
    std::uint16_t BibleInfoCount2() const { return m_slots[kBibles2].count; }
    const BibleBookInfo* BibleInfos3() const { return Table<BibleBookInfo>(kBibles3); }
    std::uint16_t BibleInfoCount3() const { return m_slots[kBibles3].count; }
    const BookInfo* CommentaryInfos() const { return Table<BookInfo>(kCommentaries); }
    std::uint16_t CommentaryInfoCount() const { return m_slots[kCommentaries].count; }
    const BookInfo* ExplorerInfos() const { return Table<BookInfo>(kExplorers); }
    std::uint16_t ExplorerInfoCount() const { return m_slots[kExplorers].count; }
    const BookInfo* CrossRefInfos() const { return Table<BookInfo>(kCrossRefs); }
    std::uint16_t CrossRefInfoCount() const { return m_slots[kCrossRefs].count; }
    const DictionaryBookInfo* LexiconInfos() const { return Table<DictionaryBookInfo>(kLexicons); }
    std::uint16_t LexiconInfoCount() const { return m_slots[kLexicons].count; }
    const DictionaryBookInfo* DictionaryInfos() const { return Table<DictionaryBookInfo>(kDictionaries); }
    std::uint16_t DictionaryInfoCount() const { return m_slots[kDictionaries].count; }
    const BookInfo* ImageInfos() const { return Table<BookInfo>(kImages); }
    std::uint16_t ImageInfoCount() const { return m_slots[kImages].count; }
    const BookInfo* ConcordanceInfos() const { return Table<BookInfo>(kConcordances); }
    std::uint16_t ConcordanceInfoCount() const { return m_slots[kConcordances].count; }
    const BibleConcordancePair* ConcordancePairs() const { return Table<BibleConcordancePair>(kConcordancePairs); }
    std::uint16_t ConcordancePairCount() const { return m_slots[kConcordancePairs].count; }
    const BookInfo* StrongsConcordanceInfos() const { return Table<BookInfo>(kStrongsConcordances); }
    std::uint16_t StrongsConcordanceInfoCount() const { return m_slots[kStrongsConcordances].count; }
    const BibleConcordancePair* StrongsConcordancePairs() const { return Table<BibleConcordancePair>(kStrongsPairs); }
    std::uint16_t StrongsConcordancePairCount() const { return m_slots[kStrongsPairs].count; }

    // The caller passes a group index 0..9; text is black.
    void GetGroupColours(std::uint16_t index, std::uint32_t* textColour, std::uint32_t* backColour) const;

    // Each gives the first matching record of its table(s), or null.
    const BibleBookInfo* FindBibleInfo(std::uint32_t type, std::uint32_t companionType) const;
    const BibleBookInfo* FindBibleInfoAny(std::uint32_t type, std::uint32_t companionType) const;
    // A group head of that type, only when a record follows it.
    const BookInfo* FindCommentaryGroup(std::uint32_t id) const;
    const BookInfo* FindCrossRefInfo(std::uint32_t type) const;
    const DictionaryBookInfo* FindLexiconInfo(std::uint32_t type) const;
    const DictionaryBookInfo* FindDictionaryInfo(std::uint32_t secondType) const;
    const BookInfo* FindImageInfo(std::uint32_t type) const;
    const BookInfo* FindConcordanceInfo(std::uint32_t type) const;
    const BookInfo* FindExplorerInfo(std::uint32_t type) const;

    // Whether a table of the creator's module kind has the type with the version in its range.
    bool IsVersionKnown(std::uint32_t creator, std::uint32_t type, std::uint16_t version) const;
    // Whether the list's row of that creator holds the type.
    static bool IsTypeInList(std::uint32_t creator, std::uint32_t type, const std::uint32_t* list);
    // Whether the list has a row of that creator.
    static bool IsCreatorInList(std::uint32_t creator, const std::uint32_t* list);
    // The title shown for a database, cut to len - 1 characters (with "..." when cut and len
    // is at least 4); false with an empty dst when the catalogue has none.
    bool GetDisplayName(std::uint32_t creator, std::uint32_t type, char* dst, std::uint16_t len) const;

private:
    enum TableIndex {
        kCreatorTypes,
        kBibles1,
        kBibles2,
        kBibles3,
        kCommentaries,
        kExplorers,
        kCrossRefs,
        kLexicons,
        kDictionaries,
        kImages,
        kConcordances,
        kStrongsConcordances,
        kConcordancePairs,
        kStrongsPairs,
        kGroupColours,
        kTableCount
    };
    struct Slot {
        std::uint32_t handle;  // the resource while it is held unconverted
        void* data;            // the resource's bytes, then the converted MemBlock copy
        std::uint16_t count;
    };

    template <typename Record>
    const Record* Table(TableIndex index) const
    {
        return static_cast<const Record*>(m_slots[index].data);
    }
    bool ConvertAll();
    bool BuildDisplayName(std::uint32_t creator, std::uint32_t type, char* name, std::uint32_t size) const;
    bool CommentaryDisplayName(std::uint32_t type, char* name, std::uint32_t size) const;

    Slot m_slots[kTableCount] = {};
};
