// concordance-search: runs the concordance form's search over a device's concordance modules
// paired with one Bible, and prints the verses found in result order, one "book chapter
// verse" a line (everything counted from 1), then "N verses".
//   concordance-search [--root=DIR] [--bible=NAME] EXPRESSION
// The expression is UTF-8, searched as the form searches its typed text, in the system's code page.
// Exit status 0 when the search ran (also when it found nothing), 2 for a usage or module
// error, with the reason on standard error.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "PAL/system/MemBlock.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRecords.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/ConcordanceModule.h"
#include "content/references/Versification.h"
#include "host/gdi/CodePages.h"
#include "host/sys/DeviceFolder.h"
#include "study/concordance/ConcordanceSearch.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: concordance-search [--root=DIR] [--bible=NAME] EXPRESSION\n");
    return 2;
}

constexpr std::uint32_t kBibleCreator = 0x56414461;  // 'VADa'
// The Lookup field's limit: what the form would search.
constexpr std::size_t kMaxExpressionLength = 127;

std::uint32_t CodeOf(const std::string& text)
{
    std::uint32_t code = 0;
    for (char c : text)
        code = code << 8 | std::uint8_t(c);
    return code;
}

bool NameMatches(const char (&field)[8], std::uint32_t type, const std::string& name)
{
    return name == std::string(field, strnlen(field, sizeof field)) || (name.size() == 4 && CodeOf(name) == type);
}

// The Bible's type from its short name or type code in the catalogue; 0 when none has it.
std::uint32_t FindBibleType(const BookInfoTables& catalogue, const std::string& name)
{
    const BibleBookInfo* tables[] = {catalogue.BibleInfos1(), catalogue.BibleInfos2(), catalogue.BibleInfos3()};
    const std::uint16_t counts[] = {catalogue.BibleInfoCount1(), catalogue.BibleInfoCount2(),
                                    catalogue.BibleInfoCount3()};
    for (int t = 0; t < 3; ++t)
        for (std::uint16_t i = 0; i < counts[t]; ++i)
            if (NameMatches(tables[t][i].shortName, tables[t][i].type, name))
                return tables[t][i].type;
    return 0;
}

std::uint32_t PairedType(const BibleConcordancePair* pairs, std::uint16_t count, std::uint32_t bibleType)
{
    for (std::uint16_t i = 0; i < count; ++i)
        if (pairs[i].bibleType == bibleType)
            return pairs[i].concordanceType;
    return 0;
}

// Opens the installed database of that creator and type; false when there is none or it
// does not open.
template <typename Module>
bool OpenInstalled(Module& module, std::uint32_t creator, std::uint32_t type)
{
    DatabaseIdentity identity{};
    identity.creator = creator;
    identity.type = type;
    return type != 0 && module.Open(&identity, 0, 0);
}

// The command line's UTF-8 as the form's Lookup field hands it to the search: in the system's
// 8-bit code page, the text modules' own, cut to the field's limit.
std::string FormText(const char* utf8)
{
    const std::u16string wide = host::sys::FromUtf8(utf8);
    std::string text(wide.size(), '\0');
    if (!wide.empty())
        WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), text.data(),
                            int(text.size()), nullptr, nullptr);
    text.resize(strnlen(text.c_str(), kMaxExpressionLength));
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string bibleName = "KJV";
    const char* expression = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--root=", 7) == 0 && argv[i][7])
            host::sys::SetDeviceRoot(argv[i] + 7);
        else if (std::strncmp(argv[i], "--bible=", 8) == 0 && argv[i][8])
            bibleName = argv[i] + 8;
        else if (!expression && argv[i][0] != '-')
            expression = argv[i];
        else
            return Usage();
    }
    if (!expression)
        return Usage();

    BookInfoTables catalogue;
    Versification versification;
    if (!catalogue.Load() || !versification.IsLoaded()) {
        std::fprintf(stderr, "concordance-search: the catalogue or versification tables are missing\n");
        return 2;
    }
    const std::uint32_t bibleType = FindBibleType(catalogue, bibleName);
    if (!bibleType) {
        std::fprintf(stderr, "concordance-search: the catalogue has no Bible %s\n", bibleName.c_str());
        return 2;
    }
    versification.SetTranslationCode(bibleType);
    CBibleTextModule bible;
    CConcordanceModule concordance, strongs;
    const bool hasBible = OpenInstalled(bible, kBibleCreator, bibleType);
    const bool hasWords = OpenInstalled(
        concordance, kConcordanceCreator, PairedType(catalogue.ConcordancePairs(), catalogue.ConcordancePairCount(), bibleType));
    const bool hasStrongs =
        OpenInstalled(strongs, kConcordanceCreator,
                      PairedType(catalogue.StrongsConcordancePairs(), catalogue.StrongsConcordancePairCount(), bibleType));
    if (!hasWords && !hasStrongs) {
        std::fprintf(stderr, "concordance-search: no concordance of %s is installed\n", bibleName.c_str());
        return 2;
    }

    SearchContext context;
    context.concordance = hasWords ? &concordance : nullptr;
    context.strongsConcordance = hasStrongs ? &strongs : nullptr;
    context.versification = &versification;
    context.bible = hasBible ? &bible : nullptr;
    // The book order comes from the word concordance; a Strong's one alone gives its own.
    if (!hasWords) {
        context.concordance = &strongs;
        context.strongsConcordance = nullptr;
    }

    const std::string text = FormText(expression);
    SearchTermList positive;
    VerseList found = nullptr;
    if (!EvaluateSearchExpression(context, text.c_str(), &positive, &found)) {
        std::printf("0 verses\n");
        return 0;
    }
    // The form checks the positive phrases lazily as it shows the verses; here all at once.
    found = FilterVersesByPhrases(context, found, &positive);
    const std::uint32_t n = VerseCount(found);
    std::string out;
    out.reserve(16 * n + 16);
    // Written without printf: a long result is thousands of lines.
    char line[32];
    for (std::uint32_t i = 0; i < n; ++i) {
        u16 book = 0, chapter = 0, verse = 0;
        versification.SplitVerseIndex(found[i], &book, &chapter, &verse);
        char* end = line;
        for (const u32 number : {book + 1u, chapter + 1u, verse + 1u}) {
            end = std::to_chars(end, line + sizeof line, number).ptr;
            *end++ = ' ';
        }
        end[-1] = '\n';
        out.append(line, std::size_t(end - line));
    }
    std::fputs(out.c_str(), stdout);
    std::printf("%u verses\n", n);
    if (context.cut)
        std::fprintf(stderr, "concordance-search: a verse list was cut at %u verses\n", kVerseListCap);
    MemBlockFree(found);
    return 0;
}
