// One lookup over the catalogue's tables by the creator's module kind.
#include "content/databases/CatalogueRow.h"

#include <cstdio>
#include <cstring>

#include "content/databases/BookInfoTables.h"

namespace {

// The range is passed in because a Bible record holds two of them. The title is cut to 31
// characters to leave room for the NUL, while the short name is copied as 8 raw bytes and may have
// no NUL.
template <typename Record>
void Fill(const Record& record, std::uint16_t low, std::uint16_t high, CatalogueRow* out)
{
    std::snprintf(out->title, sizeof out->title, "%.31s", record.name);
    std::memcpy(out->shortName, record.shortName, sizeof out->shortName);
    out->minVersion = low;
    out->maxVersion = high;
}

// A null record means the lookup failed, and minVersion 0 marks a group head; both give false and
// leave out untouched.
template <typename Record>
bool FillFrom(const Record* record, CatalogueRow* out)
{
    if (!record || record->minVersion == 0)
        return false;
    Fill(*record, record->minVersion, record->maxVersion, out);
    return true;
}

// Needed where the table's own lookup uses another key: FindDictionaryInfo matches the second
// type, and FindCommentaryGroup returns heads only.
template <typename Record>
const Record* ByType(const Record* records, std::uint16_t count, std::uint32_t type)
{
    for (std::uint16_t i = 0; records && i < count; ++i) {
        if (records[i].type == type)
            return &records[i];
    }
    return nullptr;
}

// Bibles and companions are tried before the cross references, and the first record that fits
// wins.
bool FindReaderRow(const BookInfoTables& tables, std::uint32_t type, CatalogueRow* out)
{
    const BibleBookInfo* bibles[] = {tables.BibleInfos1(), tables.BibleInfos2(), tables.BibleInfos3()};
    const std::uint16_t counts[] = {tables.BibleInfoCount1(), tables.BibleInfoCount2(), tables.BibleInfoCount3()};
    for (int t = 0; t < 3; ++t) {
        for (std::uint16_t i = 0; bibles[t] && i < counts[t]; ++i) {
            const BibleBookInfo& bible = bibles[t][i];
            if (bible.type == type) {
                Fill(bible, bible.minVersion, bible.maxVersion, out);
                return true;
            }
            // The title filled in here is still the Bible's; FindCatalogueRow replaces it with the
            // companion's through GetDisplayName. Only the range has to be the companion's at this
            // point.
            if (bible.companionType != 0 && bible.companionType == type) {
                Fill(bible, bible.companionMinVersion, bible.companionMaxVersion, out);
                return true;
            }
        }
    }
    return FillFrom(tables.FindCrossRefInfo(type), out);
}

}  // namespace

bool FindCatalogueRow(const BookInfoTables& tables, std::uint32_t creator, std::uint32_t type, CatalogueRow* out)
{
    // The row is built here and copied out at the end, so on every false return the caller's row
    // is unchanged.
    CatalogueRow row{};
    bool found = false;
    switch (creator) {
    case kReaderCreator:
        found = FindReaderRow(tables, type, &row);
        break;
    case kConcordanceCreator:
        found = FillFrom(tables.FindConcordanceInfo(type), &row);
        break;
    case kLexiconCreator:
        found = FillFrom(tables.FindLexiconInfo(type), &row);
        break;
    case kImageCreator:
        found = FillFrom(tables.FindImageInfo(type), &row);
        break;
    case kDictionaryCreator:
        found = FillFrom(ByType(tables.DictionaryInfos(), tables.DictionaryInfoCount(), type), &row);
        break;
    case kCommentaryCreator:
        found = FillFrom(ByType(tables.CommentaryInfos(), tables.CommentaryInfoCount(), type), &row);
        break;
    case kExplorerCreator:
        found = FillFrom(tables.FindExplorerInfo(type), &row);
        break;
    default:
        break;
    }
    // This must come before the naming below, since GetDisplayName also names commentary heads,
    // which FillFrom has refused.
    if (!found)
        return false;
    // Bibles and commentary parts are shown under a name built from their rows.
    if ((creator == kReaderCreator || creator == kCommentaryCreator) &&
        !tables.GetDisplayName(creator, type, row.title, sizeof row.title))
        return false;
    *out = row;
    return true;
}
