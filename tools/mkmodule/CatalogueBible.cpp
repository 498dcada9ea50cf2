// The Bible tables are searched in the reader's order, so a row listed twice gives its first copy.
#include "tools/mkmodule/CatalogueBible.h"

#include <cstring>

#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRow.h"
#include "tools/mkmodule/BookGroups.h"
#include "tools/mkmodule/EnglishBookNames.h"

namespace {

// Tries the short name first and then the type code, so a four-character text can match either
// way, while a text of another length can match only as a short name.
bool NamesRow(const BibleBookInfo& bible, const std::string& module)
{
    // The name may fill its array without a terminating zero, so the search for its end stops at
    // the array size.
    const std::size_t length = strnlen(bible.shortName, sizeof bible.shortName);
    if (module.size() == length && module.compare(0, length, bible.shortName, length) == 0)
        return true;
    if (module.size() != 4)
        return false;
    // The fifth byte stays zero and ends the four copied characters as a string.
    char code[5] = {};
    std::memcpy(code, module.data(), 4);
    return bible.type == FourCharCode(code);
}

const BibleBookInfo* FindBibleRow(const BookInfoTables& tables, const std::string& module)
{
    const BibleBookInfo* bibles[] = {tables.BibleInfos1(), tables.BibleInfos2(), tables.BibleInfos3()};
    const std::uint16_t counts[] = {tables.BibleInfoCount1(), tables.BibleInfoCount2(), tables.BibleInfoCount3()};
    for (int t = 0; t < 3; ++t) {
        // A table whose pointer is null is passed over whatever its count says.
        for (std::uint16_t i = 0; bibles[t] && i < counts[t]; ++i) {
            if (NamesRow(bibles[t][i], module))
                return &bibles[t][i];
        }
    }
    return nullptr;
}

}  // namespace

bool UseCatalogueBible(const BookInfoTables& tables, const std::string& module, BibleModuleInput* input,
                       std::string* error)
{
    const BibleBookInfo* bible = FindBibleRow(tables, module);
    CatalogueRow row{};
    // A row in the Bible tables is not enough: title and version come from the catalogue row of
    // the same type. Lacking either one gives the same message and leaves input untouched.
    if (!bible || !FindCatalogueRow(tables, kReaderCreator, bible->type, &row)) {
        *error = "the catalogue has no Bible " + module;
        return false;
    }
    input->creator = kReaderCreator;
    input->type = bible->type;
    input->name = row.title;
    input->version = row.maxVersion;
    return true;
}

void UseEnglishBookNames(BibleModuleInput* input)
{
    for (std::uint16_t b = 0; b < kEnglishBookNameCount; ++b) {
        const EnglishBookName* name = FindEnglishBookName(b);
        input->fullNames[b] = name->full;
        input->shortNames[b] = name->abbreviation;
    }
    UseBookGroups(input);
}
