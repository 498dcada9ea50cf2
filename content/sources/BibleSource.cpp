// Opening a Bible and its companion by type code: catalogue record, installed entry, version
// range, the cache, and the style variant noted in the database list.
#include "content/references/BookTableView.h"
#include "content/sources/BibleSource.h"

#include <cstring>

#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseList.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/CrossReferenceModule.h"
#include "content/sources/InstalledModule.h"
#include "content/sources/ModuleOpenStatus.h"
#include "content/sources/SourceHost.h"

namespace {

// Holds at most one open Bible text and one companion, both obtained through the module cache.
// Open closes what was open, looks up the accepted version ranges in the catalogue, finds the
// installed modules and opens the text before the companion. Close hands modules back to the
// cache. While nothing is open, both pointers refer to shared empty objects, so they can be used
// without null checks.
constexpr std::uint32_t kNoStyleVariant = 1;

}  // namespace

// One object shared by all sources; its address is the mark of a closed text, which IsTextOpen
// compares against.
CBibleTextModule& BibleSource::EmptyText()
{
    static CBibleTextModule empty;
    return empty;
}

CCrossReferenceModule& BibleSource::EmptyCompanion()
{
    static CCrossReferenceModule empty;
    return empty;
}

BibleSource::BibleSource() : m_text(&EmptyText()), m_companion(&EmptyCompanion())
{
    // Non-zero words mark the first two sections as present in the table that BookTable falls back
    // on. They are copied bytewise because the table is a plain byte buffer.
    const std::uint16_t firstString = 1;
    std::memcpy(m_emptyBookTable + booktable::kSectionWordsOffset, &firstString, sizeof firstString);
    std::memcpy(m_emptyBookTable + booktable::kSectionWordsOffset + 2, &firstString, sizeof firstString);
}

bool BibleSource::IsTextOpen() const { return m_text != &EmptyText(); }

bool BibleSource::IsCompanionOpen() const { return m_companion != &EmptyCompanion(); }

std::uint16_t BibleSource::BookNameFontVariant() const
{
    if (!IsTextOpen())
        return 0;
    const TextSectionHeader* header = m_text->Text().Header();
    return header ? header->font : 0;
}

::BookTable BibleSource::BookTable() const
{
    const ::BookTable table = IsTextOpen() ? m_text->Text().BookTable() : ::BookTable();
    return table ? table : ::BookTable(m_emptyBookTable);
}

bool BibleSource::Open(std::uint32_t type, std::uint32_t companionType)
{
    m_textStatus = 0;
    m_companionStatus = 0;
    Close(false);
    // Set after Close, which zeroes both types.
    m_bibleType = type;
    m_companionType = companionType;

    // A type whose low byte is 0, such as 0x41424300, asks for no text.
    const bool wantText = (type & 0xFF) != 0;
    const bool wantCompanion =
        companionType != 0 && g_pSourceHost && g_pSourceHost->GetProductMode() == kProductReader;
    // Nothing to open counts as success, and the requested types stay recorded.
    if (!wantText && !wantCompanion)
        return true;

    const BookInfoTables* catalogue = g_pSourceHost ? g_pSourceHost->GetCatalogue() : nullptr;
    const BibleBookInfo* info = catalogue ? catalogue->FindBibleInfoAny(type, companionType) : nullptr;
    bool failed = false;
    if (!info) {
        // Reported as the text's status even when only the companion was wanted.
        m_textStatus = kModuleNotInCatalogue;
        failed = true;
    }
    if (!failed && wantText) {
        DatabaseListEntry entry;
        m_textStatus = FindInstalledModule(kReaderCreator, type, info->minVersion, info->maxVersion, &entry, nullptr);
        if (m_textStatus == kModuleOpenOk && !OpenText(&entry))
            m_textStatus = kModuleOpenFailed;
        failed = m_textStatus != kModuleOpenOk;
    }
    // Not tried after a text failure, so the companion's status then stays 0.
    if (!failed && wantCompanion) {
        DatabaseListEntry entry;
        m_companionStatus = FindInstalledModule(kReaderCreator, companionType, info->companionMinVersion,
                                                info->companionMaxVersion, &entry, nullptr);
        if (m_companionStatus == kModuleOpenOk && !OpenCompanion(&entry))
            m_companionStatus = kModuleOpenFailed;
        failed = m_companionStatus != kModuleOpenOk;
    }
    if (!failed)
        return true;

    // A wanted part that did not open loses its type code.
    if (wantText && !IsTextOpen())
        m_bibleType = 0;
    if (wantCompanion && !IsCompanionOpen())
        m_companionType = 0;
    // A text that opened stays open when only its companion failed.
    if (m_textStatus != kModuleOpenOk)
        Close(false);
    return false;
}

void BibleSource::Close(bool clearStatus)
{
    // The test keeps the shared empty object from being handed to the cache.
    if (IsTextOpen()) {
        ReleaseToCache(m_text);
        m_text = &EmptyText();
    }
    if (IsCompanionOpen()) {
        ReleaseToCache(m_companion);
        m_companion = &EmptyCompanion();
    }
    m_bibleType = 0;
    m_companionType = 0;
    m_styleVariant = kNoStyleVariant;
    // Open passes false on failure so that the caller can still read why it failed.
    if (clearStatus) {
        m_textStatus = 0;
        m_companionStatus = 0;
    }
}

bool BibleSource::OpenText(DatabaseListEntry* entry)
{
    CBibleTextModule* module = OpenFromCacheAs<CBibleTextModule>(entry);
    if (!module)
        return false;
    m_text = module;
    // A variant of 0 means none is noted yet: it is then read from the module's first style sheet
    // and written to the database list, so later opens find it there.
    if (entry->styleVariant == 0) {
        const std::uint16_t variant = module->StyleSheets().FirstSheetVariant();
        // The host is not null here, since Open has already reached the catalogue through it.
        DatabaseList* list = g_pSourceHost->GetDatabaseList();
        DatabaseListEntry key = *entry;
        std::uint16_t index = 0;
        if (variant != 0 && list && list->Find(kMatchCreator | kMatchType, &key, &index)) {
            entry->styleVariant = variant;
            key.styleVariant = variant;
            list->Write(index, &key);
        }
    }
    m_styleVariant = entry->styleVariant != 0 ? entry->styleVariant : kNoStyleVariant;
    return true;
}

bool BibleSource::OpenCompanion(DatabaseListEntry* entry)
{
    CCrossReferenceModule* module = OpenFromCacheAs<CCrossReferenceModule>(entry);
    // On failure m_companion still refers to the empty object, so IsCompanionOpen stays false.
    if (!module)
        return false;
    m_companion = module;
    return true;
}
