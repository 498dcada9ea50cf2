// A Bible text with its companion cross-reference database, opened by type code through the
// open-database cache; while nothing is open it holds the shared empty modules.
#pragma once

#include <cstdint>

#include "content/references/BookTableView.h"

class CBibleTextModule;
class CCrossReferenceModule;
struct DatabaseListEntry;

class BibleSource {
public:
    BibleSource();
    ~BibleSource() = default;
    BibleSource(const BibleSource&) = delete;
    BibleSource& operator=(const BibleSource&) = delete;

    // Opens the Bible of `type` and, in the reader product mode, its companion of
    // `companionType` (0 = none). False with the reason in the status words; a failed
    // companion alone keeps the text open.
    bool Open(std::uint32_t type, std::uint32_t companionType);
    void Close(bool clearStatus);
    bool OpenText(DatabaseListEntry* entry);
    bool OpenCompanion(DatabaseListEntry* entry);

    // Never null: the empty module while none is open.
    CBibleTextModule* TextModule() const { return m_text; }
    CCrossReferenceModule* CompanionModule() const { return m_companion; }
    bool IsTextOpen() const;
    bool IsCompanionOpen() const;
    // The open Bible's book table, or the empty one.
    ::BookTable BookTable() const;
    // The font variant its book names are drawn in, so that they show in the Bible's script:
    // the text header's; 0 without a Bible.
    std::uint16_t BookNameFontVariant() const;
    // The variant of style sheet 1 for this Bible (1 when none is known).
    std::uint32_t StyleVariant() const { return m_styleVariant; }
    std::uint16_t TextStatus() const { return m_textStatus; }
    std::uint16_t CompanionStatus() const { return m_companionStatus; }
    std::uint32_t BibleType() const { return m_bibleType; }
    std::uint32_t CompanionType() const { return m_companionType; }

    // The shared empty modules: no database, every section absent.
    static CBibleTextModule& EmptyText();
    static CCrossReferenceModule& EmptyCompanion();

private:
    std::uint32_t m_styleVariant = 1;
    CBibleTextModule* m_text;
    CCrossReferenceModule* m_companion;
    std::uint8_t m_emptyBookTable[booktable::kSize] = {};
    std::uint16_t m_textStatus = 0;
    std::uint16_t m_companionStatus = 0;
    std::uint32_t m_bibleType = 0;
    std::uint32_t m_companionType = 0;
};
