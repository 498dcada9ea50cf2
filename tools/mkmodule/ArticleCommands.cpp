// Building the article modules from TSV input.
#include "tools/mkmodule/ArticleCommands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRecords.h"
#include "content/databases/CatalogueRow.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/ArticleModuleWriter.h"
#include "tools/mkmodule/ArticleText.h"
#include "tools/mkmodule/InfoSectionWriter.h"
#include "tools/mkmodule/InputFile.h"
#include "tools/mkmodule/StrongsNumberText.h"
#include "tools/mkmodule/TypeCodeOption.h"

namespace {

// Turns tab-separated lines into commentary, dictionary and lexicon modules. The three commands
// share one path: ParseOptions settles the module's identity, ReadTsv yields checked rows with
// their line numbers, a loop makes an article of each row, a builder fills the PdbContents, and
// Finish writes them and prints the counts. They differ in what the leading fields mean: a Bible
// place, a headword or a Strong's number. One counter of unconvertible characters runs through all
// Stored calls of a command. Failed options end with 2, failed input, building or writing with 1.
struct BuildOptions {
    ArticleModuleIdentity identity;
    std::string about;
    std::string code;
    std::uint16_t kind = 0;
    // Tells whether --kind was given; without it the commands leave the input's own default
    // formatKind in place.
    bool hasKind = false;
};

int Usage(const char* command)
{
    std::fprintf(stderr, "usage: mkmodule %s IN.tsv OUT.pdb --type CODE [--name NAME] [--version N] [--about ABOUT.tsv]%s\n",
                 command,
                 std::strcmp(command, "commentary") == 0 ? "" : " [--code CODE] [--kind N]");
    return 2;
}

// The options, with the catalogue row of the creator and type giving the name and the highest
// readable version unless they are given.
bool ParseOptions(int argc, char** argv, std::uint32_t creator, BuildOptions* out)
{
    bool hasName = false, hasVersion = false;
    for (int i = 4; i < argc; i += 2) {
        // An option without a value ends parsing here, before argv[i + 1] is read.
        if (i + 1 >= argc)
            return false;
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        char* end = nullptr;
        const unsigned long number = std::strtoul(value, &end, 10);
        // The whole value has to be consumed: "12" counts as a number, "12x" and an empty value do
        // not. Computed for all options, used by --version and --kind.
        const bool isNumber = *value && !*end;
        // The limits are part of the conditions, so a known option with an unfit value, such as a
        // three-letter --type or --kind 14, falls through to the last branch and is reported as a
        // bad option.
        if (option == "--type" && std::strlen(value) == 4) {
            out->identity.type = CodeOfText(value);
        } else if (option == "--name" && std::strlen(value) <= 31) {
            out->identity.name = value;
            hasName = true;
        } else if (option == "--version" && isNumber && number <= 0xFFFF) {
            out->identity.version = static_cast<std::uint16_t>(number);
            hasVersion = true;
        } else if (option == "--about") {
            out->about = value;
        } else if (option == "--code" && std::strlen(value) <= 7) {
            out->code = value;
        } else if (option == "--kind" && isNumber && number >= 1 && number <= 13) {
            out->kind = static_cast<std::uint16_t>(number);
            out->hasKind = true;
        } else {
            std::fprintf(stderr, "mkmodule: bad option %s %s\n", option.c_str(), value);
            return false;
        }
    }
    // Type 0 stands for "not given", since the identity starts without a type.
    if (out->identity.type == 0) {
        std::fprintf(stderr, "mkmodule: --type is required\n");
        return false;
    }
    BookInfoTables catalogue;
    CatalogueRow row{};
    // Unloadable tables and an absent row are treated alike: both are acceptable when name and
    // version were given. When a row is found, it fills just the missing one, so --name alone
    // still takes the version from the catalogue.
    if (catalogue.Load() && FindCatalogueRow(catalogue, creator, out->identity.type, &row)) {
        if (!hasName)
            out->identity.name = row.title;
        if (!hasVersion)
            out->identity.version = row.maxVersion;
    } else if (!hasName || !hasVersion) {
        std::fprintf(stderr, "mkmodule: the catalogue has no such module; give --name and --version\n");
        return false;
    }
    std::string error;
    // Comes after the catalogue lookup because it is passed the final name, whether typed or taken
    // from the row.
    if (!CommandAboutArticles(out->about, out->identity.name, argv[2], &out->identity.about, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return false;
    }
    return true;
}

// One non-blank input line. The line number is kept because places, headwords and Strong's numbers
// are checked after the file has been read, and their errors still have to point at it.
struct TsvRow {
    std::size_t line;
    std::vector<std::string> fields;
};

// Reports an input error at a line of the input and gives the command's failure status.
int InputError(const char* path, std::size_t line, const std::string& message)
{
    std::fprintf(stderr, "mkmodule: %s:%zu: %s\n", path, line, message.c_str());
    return 1;
}

// The TSV lines split at their tabs, each with its line number; false (naming the file and the
// line) on a line of another field count, and on a file without a single entry.
bool ReadTsv(const char* path, std::size_t fields, std::vector<TsvRow>* rows)
{
    std::ifstream in;
    std::string error;
    if (!OpenInputFile(path, &in, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return false;
    }
    std::string line;
    std::size_t number = 1;
    // Blank lines are skipped but counted, so the numbers match those of a text editor.
    for (; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::vector<std::string> parts;
        std::size_t start = 0;
        // Splits at no more than fields - 1 tabs, so further tabs stay in the last field: with two
        // fields, "a<TAB>b<TAB>c" gives "a" and "b<TAB>c". A line with too few tabs leaves the
        // loop early and fails the count below.
        while (parts.size() + 1 < fields) {
            const std::size_t tab = line.find('\t', start);
            if (tab == std::string::npos)
                break;
            parts.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        parts.push_back(line.substr(start));
        if (parts.size() != fields) {
            InputError(path, number, "expected " + std::to_string(fields) + " tab-separated fields");
            return false;
        }
        // Later code relies on this: the rows handed on have exactly the requested number of
        // fields, none of them empty.
        for (const std::string& part : parts)
            if (part.empty()) {
                InputError(path, number, "a field is empty");
                return false;
            }
        rows->push_back({number, std::move(parts)});
    }
    if (rows->empty()) {
        InputError(path, number - 1, "no entries");
        return false;
    }
    return true;
}

// Converts one UTF-8 field to the bytes a module stores. The count is added to lacking, not
// assigned, so the caller starts it at 0 and passes the same counter for all fields.
ByteString Stored(const std::string& utf8, bool scriptTags, std::uint32_t* lacking,
                  std::string_view latinFaceLetters = {})
{
    ArticleConversion converted = Utf8ToArticleText(utf8, scriptTags, latinFaceLetters);
    *lacking += converted.lacking;
    return converted.text;
}

// Last step of the three commands; its result is their exit status. Unconvertible characters give
// a warning and leave the status at 0.
int Finish(const char* path, const PdbContents& contents, std::size_t entries, std::uint32_t lacking)
{
    if (!WritePdbFile(path, contents)) {
        std::fprintf(stderr, "mkmodule: cannot write %s\n", path);
        return 1;
    }
    std::printf("%zu entries, %zu records\n", entries, contents.records.size());
    if (lacking)
        std::fprintf(stderr, "mkmodule: %u characters lack in the code pages, stored as '?'\n", lacking);
    return 0;
}

// Succeeds when the number reaches the end of the text, so "3a" fails. Empty text needs its own
// test: strtoul would stop at the terminator at once and look like a success with 0. The output is
// written even on failure.
bool ParseNumber(const std::string& text, unsigned long* out)
{
    char* end = nullptr;
    *out = std::strtoul(text.c_str(), &end, 10);
    return !text.empty() && !*end;
}

}  // namespace

// A commentary place: "book chapter verse", the verse also a range "first-last" whose every
// verse leads to the passage's one article; chapter 0 (verse 0) is the book's article, verse 0 the
// chapter's. False with the reason.
bool ParsePlace(const Versification& versification, const TsvRow& row, std::uint16_t* level,
                std::uint16_t* first, std::uint16_t* last, std::string* reason)
{
    unsigned long book = 0, chapter = 0, verse = 0, lastVerse = 0;
    const std::string& verses = row.fields[2];
    const std::size_t dash = verses.find('-');
    // Without a dash, substr(0, npos) is the whole field. A dash needs a number on both sides:
    // "3-" and "-3" each leave an empty part, which ParseNumber rejects.
    if (!ParseNumber(row.fields[0], &book) || !ParseNumber(row.fields[1], &chapter) ||
        !ParseNumber(verses.substr(0, dash), &verse) ||
        (dash != std::string::npos && !ParseNumber(verses.substr(dash + 1), &lastVerse))) {
        *reason = "expected book, chapter and verse (or verses first-last) as numbers";
        return false;
    }
    // A single verse becomes a range of one, so the checks and keys below need no separate case.
    if (dash == std::string::npos)
        lastVerse = verse;
    const std::string place = row.fields[0] + " " + row.fields[1] + " " + verses;
    // The order matters: book is known to be in range before book - 1 is narrowed to 16 bits,
    // where book 0 would become 65535. Chapter 0 passes with verse 0 and is refused with any other
    // starting verse.
    if (book < 1 || book > kBookCount || (chapter == 0 && verse != 0) ||
        chapter > versification.ChaptersInBook(static_cast<u16>(book - 1))) {
        *reason = "no such place: " + place;
        return false;
    }
    const auto b = static_cast<u16>(book - 1);
    // Testing chapter first keeps chapter - 1 from wrapping. The upper bound is checked on
    // lastVerse alone, as verse cannot exceed it here. "5-3" fails as reversed and "0-4" because a
    // chapter's article cannot be part of a range.
    if (chapter > 0 && (lastVerse < verse || (verse == 0 && lastVerse != 0) ||
                        lastVerse > versification.VersesInChapter(b, static_cast<u16>(chapter - 1)))) {
        *reason = "no such verse or verses: " + place;
        return false;
    }
    // The level decides what the keys count: books at 0, chapters across the whole Bible at 1,
    // verses at 3. Typed numbers start from 1 and indexes from 0, so "1 2 3-5" gives level 3 with
    // the keys of VerseIndex(0, 1, 2) and VerseIndex(0, 1, 4).
    if (chapter == 0) {
        *level = 0;
        *first = *last = b;
    } else if (verse == 0) {
        *level = 1;
        *first = *last = versification.GlobalChapterIndex(b, static_cast<u16>(chapter - 1));
    } else {
        *level = 3;
        *first = versification.VerseIndex(b, static_cast<u16>(chapter - 1), static_cast<u16>(verse - 1));
        *last = versification.VerseIndex(b, static_cast<u16>(chapter - 1), static_cast<u16>(lastVerse - 1));
    }
    return true;
}

int RunCommentaryCommand(int argc, char** argv)
{
    BuildOptions options;
    // The argc test has to come first, since ParseOptions reads argv[2] and takes options from
    // argv[4] on.
    if (argc < 4 || !ParseOptions(argc, argv, kCommentaryCreator, &options))
        return Usage("commentary");
    std::vector<TsvRow> rows;
    if (!ReadTsv(argv[2], 4, &rows))
        return 1;
    Versification versification;
    std::vector<CommentaryArticle> articles;
    std::uint32_t lacking = 0;
    for (const TsvRow& row : rows) {
        CommentaryArticle article;
        std::string reason;
        // The first bad place ends the command, before anything is built or written.
        if (!ParsePlace(versification, row, &article.level, &article.key, &article.lastKey, &reason))
            return InputError(argv[2], row.line, reason);
        article.text = Stored(row.fields[3], false, &lacking);
        articles.push_back(std::move(article));
    }
    PdbContents contents;
    std::string error;
    if (!BuildCommentaryModule(options.identity, articles, CompressorOptions{}, &contents, &error)) {
        std::fprintf(stderr, "mkmodule: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return Finish(argv[3], contents, articles.size(), lacking);
}

int RunDictionaryCommand(int argc, char** argv)
{
    BuildOptions options;
    if (argc < 4 || !ParseOptions(argc, argv, kDictionaryCreator, &options))
        return Usage("dictionary");
    std::vector<TsvRow> rows;
    if (!ReadTsv(argv[2], 2, &rows))
        return 1;
    DictionaryInput input;
    input.identity = options.identity;
    input.code.assign(options.code.begin(), options.code.end());
    // Has to precede scriptTags below, which depends on the final formatKind.
    if (options.hasKind)
        input.formatKind = options.kind;
    std::uint32_t lacking = 0;
    // Works of the Strong's kind draw Greek and Hebrew words through the word tags.
    constexpr std::uint16_t kStrongsKind = 4;
    const bool scriptTags = input.formatKind == kStrongsKind;
    for (const TsvRow& row : rows) {
        DictionaryArticle article;
        article.headword = Stored(row.fields[0], false, &lacking);
        // Looks at the converted bytes, so codes put in by the conversion count as well, while the
        // message quotes the headword as typed.
        if (std::any_of(article.headword.begin(), article.headword.end(), [](std::uint8_t c) { return c < 0x20; }))
            return InputError(argv[2], row.line, "the headword holds control characters: " + row.fields[0]);
        // The key is an exact copy of the stored headword, so both have the same bytes.
        article.key = article.headword;
        article.article = Stored(row.fields[1], scriptTags, &lacking);
        input.articles.push_back(std::move(article));
    }
    PdbContents contents;
    std::string error;
    if (!BuildDictionaryModule(input, CompressorOptions{}, &contents, &error)) {
        std::fprintf(stderr, "mkmodule: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return Finish(argv[3], contents, input.articles.size(), lacking);
}

int RunLexiconCommand(int argc, char** argv)
{
    BuildOptions options;
    if (argc < 4 || !ParseOptions(argc, argv, kLexiconCreator, &options))
        return Usage("lexicon");
    std::vector<TsvRow> rows;
    if (!ReadTsv(argv[2], 2, &rows))
        return 1;
    LexiconInput input;
    input.identity = options.identity;
    input.code.assign(options.code.begin(), options.code.end());
    if (options.hasKind)
        input.formatKind = options.kind;
    std::uint32_t lacking = 0;
    // Maps each code to the line that first gave it, for the duplicate message.
    std::map<std::uint32_t, std::size_t> lineOfCode;
    for (const TsvRow& row : rows) {
        LexiconArticle article;
        if (!ParseStrongsNumber(row.fields[0], &article.code))
            return InputError(argv[2], row.line, "not a Strong's number: " + row.fields[0]);
        // emplace leaves an existing entry alone, so at->second is still the first line. The
        // parsed code is compared, not the text: two spellings that parse to the same number are
        // duplicates.
        if (const auto [at, added] = lineOfCode.emplace(article.code, row.line); !added)
            return InputError(argv[2], row.line,
                              row.fields[0] + " is given twice (first on line " + std::to_string(at->second) + ")");
        // The title keeps the number as typed, byte for byte, without passing through Stored.
        article.title.assign(row.fields[0].begin(), row.fields[0].end());
        // Unlike the dictionary, where the kind decides, a lexicon has script tags switched on for
        // all its articles and also passes its own set of Latin face letters.
        article.article = Stored(row.fields[1], true, &lacking, kLexiconLatinFaceLetters);
        input.articles.push_back(std::move(article));
    }
    PdbContents contents;
    std::string error;
    if (!BuildLexiconModule(input, CompressorOptions{}, &contents, &error)) {
        std::fprintf(stderr, "mkmodule: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return Finish(argv[3], contents, input.articles.size(), lacking);
}
