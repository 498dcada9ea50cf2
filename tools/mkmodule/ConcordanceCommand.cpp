// mkmodule concordance BIBLE.pdb OUT.pdb [--module SHORT|TYPE] [--name NAME] [--type CODE]
//     [--version N] [--key-type EN|DE|ES] [--entry-size N] [--forms-apart FORM,...] [--strongs]
//     [--no-verse-words] [--about ABOUT.tsv]
// The catalogue's concordance paired with the Bible's type names the module unless the
// options say otherwise; the written module is opened again and every key looked up. With
// --strongs the keys are the Strong's numbers of the verses' tags, and the pair is taken
// from the Strong's concordance table. A word concordance lists each verse's words as index
// entries too, for the phrase check, unless --no-verse-words leaves them out.
#include "tools/mkmodule/ConcordanceCommand.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "PAL/system/MemBlock.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRecords.h"
#include "content/databases/CatalogueRow.h"
#include "content/databases/PalmDatabase.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/ConcordanceModule.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/ConcordanceDump.h"
#include "tools/mkmodule/ConcordanceModuleWriter.h"
#include "tools/mkmodule/ConcordanceWords.h"
#include "tools/mkmodule/InfoSectionWriter.h"
#include "tools/mkmodule/InputFile.h"
#include "tools/mkmodule/ModuleFile.h"
#include "tools/mkmodule/TypeCodeOption.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: mkmodule concordance BIBLE.pdb OUT.pdb [--module SHORT|TYPE] [--name NAME] [--type CODE]\n"
                         "                [--version N] [--key-type EN|DE|ES] [--entry-size N] [--forms-apart FORM,...]\n"
                         "                [--strongs] [--no-verse-words] [--about ABOUT.tsv]\n");
    return 2;
}

// Holds what the command line asked for. The starting values mean not given: empty texts, type 0,
// version -1 and entry size 0.
struct Options {
    std::string module;  // a concordance row's short name or type; empty: the Bible's pair
    std::string name;
    std::string about;
    std::uint32_t type = 0;
    // Wider than the 16-bit version, so that -1 can mean not given while 0 to 65535 remain usable.
    std::int32_t version = -1;
    std::uint16_t entrySize = 0;
    bool strongs = false;
    bool verseWords = true;
    WordCollectionOptions words;
};

bool ParseOptions(int argc, char** argv, Options* options)
{
    // Options come in pairs with their values after the two file names, hence the step of two.
    for (int i = 4; i < argc; i += 2) {
        // The third character tells the two flags apart. For --strongs it is 's', which sets
        // strongs to true; for --no-verse-words it is 'n', which sets verseWords to false.
        if (std::strcmp(argv[i], "--strongs") == 0 || std::strcmp(argv[i], "--no-verse-words") == 0) {
            (argv[i][2] == 's' ? options->strongs : options->verseWords) = argv[i][2] == 's';
            // A flag has no value, so one step is taken back and the loop's two move on by a
            // single argument.
            --i;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const std::string option = argv[i], value = argv[i + 1];
        char* end = nullptr;
        // The value is read as a number before the option is known. It counts as one only if
        // nothing is left over: "12x" stops at the x and is refused where a number is needed.
        const unsigned long number = std::strtoul(value.c_str(), &end, 10);
        const bool isNumber = !value.empty() && !*end;
        if (option == "--module") {
            options->module = value;
        } else if (option == "--name" && value.size() <= 31) {
            options->name = value;
        } else if (option == "--type" && value.size() == 4) {
            options->type = CodeOfText(value.c_str());
        } else if (option == "--version" && isNumber && number <= 0xFFFF) {
            options->version = static_cast<std::int32_t>(number);
        } else if (option == "--entry-size" && isNumber && number >= 2 && number <= 4096) {
            options->entrySize = static_cast<std::uint16_t>(number);
        } else if (option == "--key-type" && (value == "EN" || value == "DE" || value == "ES")) {
            // The two letters are packed with the first in the high byte: EN gives 0x454E.
            options->words.keyType = static_cast<std::uint16_t>(value[0] << 8 | value[1]);
        } else if (option == "--about") {
            options->about = value;
        } else if (option == "--forms-apart") {
            std::stringstream forms(value);
            // Empty forms, as in "A,,B", are dropped. A repeated option adds to the forms of the
            // earlier one.
            for (std::string form; std::getline(forms, form, ',');)
                if (!form.empty())
                    options->words.formsApart.push_back(form);
        } else {
            std::fprintf(stderr, "mkmodule: bad option %s %s\n", option.c_str(), value.c_str());
            return false;
        }
    }
    return true;
}

// The catalogue's concordance row: by the option, else the one paired with the Bible's type.
bool FindConcordanceRow(const BookInfoTables& tables, const std::string& module, std::uint32_t bibleType,
                        bool strongs, std::uint32_t* type, CatalogueRow* row)
{
    *type = 0;
    // The Strong's tables have the same layout as those of the word concordances, so the choice is
    // made once here and the search below serves both.
    const BibleConcordancePair* pairs = strongs ? tables.StrongsConcordancePairs() : tables.ConcordancePairs();
    const std::uint16_t pairCount = strongs ? tables.StrongsConcordancePairCount() : tables.ConcordancePairCount();
    const BookInfo* infos = strongs ? tables.StrongsConcordanceInfos() : tables.ConcordanceInfos();
    const std::uint16_t infoCount = strongs ? tables.StrongsConcordanceInfoCount() : tables.ConcordanceInfoCount();
    // Just one of the two loops runs, depending on whether a module was named. Neither stops at a
    // match, so the last matching row decides.
    for (std::uint16_t i = 0; module.empty() && i < pairCount; ++i)
        if (pairs[i].bibleType == bibleType)
            *type = pairs[i].concordanceType;
    for (std::uint16_t i = 0; !module.empty() && i < infoCount; ++i) {
        const BookInfo& info = infos[i];
        // The short name may fill its array without a terminating zero.
        const std::size_t length = strnlen(info.shortName, sizeof info.shortName);
        if ((module.size() == length && module.compare(0, length, info.shortName, length) == 0) ||
            (module.size() == 4 && info.type == CodeOfText(module.c_str())))
            *type = info.type;
    }
    // Type 0 means that neither loop found a match. When the catalogue row is missing, the type
    // stays set although the result is false.
    return *type && FindCatalogueRow(tables, kConcordanceCreator, *type, row);
}

// Every key of the input is found again, at an entry whose list holds the key's verses.
bool ReadBack(const std::filesystem::path& file, const ConcordanceModuleInput& input, std::string* error)
{
    DatabaseIdentity identity;
    CConcordanceModule module;
    // The file is opened through the reader's own module class, so this also checks the headers
    // and tables that lookups depend on.
    if (!IdentifyModuleFile(file, &identity, error) || !module.Open(&identity, 0, 0)) {
        *error = "the written module does not open (status " + std::to_string(module.Status()) + ")";
        return false;
    }
    for (const ConcordanceWord& word : input.words) {
        const std::string key(word.key.begin(), word.key.end());
        std::uint32_t entry = 0;
        // The entry number leads through the address table to the packed verse list, which is
        // decoded into a block that is freed below.
        const bool found = module.Words().Find(key.c_str(), &entry);
        auto* verses = module.Books().DecodeVerseList(module.Addresses().EntryAddress(entry));
        // Sizes are compared in bytes, two for each verse: three verses need a block of 6. The
        // size test comes before memcmp, which would otherwise read past a shorter block.
        const bool same = found && verses && MemBlockSize(verses) == 2 * word.verses.size() &&
                          std::memcmp(verses, word.verses.data(), 2 * word.verses.size()) == 0;
        MemBlockFree(verses);
        if (!same) {
            *error = "the written module does not give back the verses of \"" + key + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

int RunConcordanceCommand(int argc, char** argv)
{
    Options options;
    // Both file names are needed before the options are looked at. A bad option prints its own
    // message and then the usage.
    if (argc < 4 || !ParseOptions(argc, argv, &options))
        return Usage();
    BookInfoTables catalogue;
    Versification versification;
    if (!catalogue.Load() || !versification.IsLoaded()) {
        std::fprintf(stderr, "mkmodule: the catalogue or versification tables are missing\n");
        return 1;
    }
    ConcordanceModuleInput input;
    input.keyType = options.words.keyType;
    input.entrySize = options.entrySize;
    WordCollection words;
    std::string error;
    {
        // The Bible module lives only in this block, so it is gone before the output file is
        // written and read back.
        DatabaseIdentity identity;
        CBibleTextModule bible;
        std::ifstream probe;
        // Opened just to give a missing or unreadable file its own message, apart from a file that
        // is no Bible module. It is closed again before the module is opened.
        if (!OpenInputFile(argv[2], &probe, &error)) {
            std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
            return 1;
        }
        probe.close();
        if (!IdentifyModuleFile(argv[2], &identity, &error) || !bible.Open(&identity, 0, 0)) {
            std::fprintf(stderr, "mkmodule: %s: not a Bible module that opens (status %u)\n", argv[2], bible.Status());
            return 1;
        }
        // With --strongs the word options, such as key type and forms apart, are not passed to the
        // collection.
        const bool collected = options.strongs ? CollectStrongsNumbers(bible, versification, &words, &error)
                                               : CollectBibleWords(bible, versification, options.words, &words, &error);
        // The second pass over the Bible needs the words gathered by the first, so it runs only
        // after that succeeded. With --strongs or --no-verse-words it is skipped and
        // input.verseWords stays empty.
        const bool listed = collected && (options.strongs || !options.verseWords ||
                                          CollectVerseWords(bible, versification, words, &input.verseWords, &error));
        if (!listed) {
            std::fprintf(stderr, "mkmodule: %s: %s\n", argv[2], error.c_str());
            return 1;
        }
        // Type, creator, record count and book table are taken from the Bible that was actually
        // read, not from the catalogue.
        input.bibleType = identity.type;
        input.bibleCreator = identity.creator;
        input.bibleRecords = bible.Database()->GetRecordCount();
        StoreBookTable(bible.Text().BookTable(), &input);
        CatalogueRow row{};
        // On success this also fills in the type; options given by the user replace these values
        // further down.
        if (FindConcordanceRow(catalogue, options.module, identity.type, options.strongs, &input.type, &row)) {
            input.name = row.title;
            input.version = row.maxVersion;
        } else if (!options.type || options.name.empty()) {
            // Without a catalogue row the module has neither type nor title, so both options are
            // required. The version may still be left out.
            std::fprintf(stderr, "mkmodule: the catalogue names no concordance for this Bible: give --type and --name\n");
            return 2;
        }
    }
    if (options.type)
        input.type = options.type;
    if (!options.name.empty())
        input.name = options.name;
    if (options.version >= 0)
        input.version = static_cast<std::uint16_t>(options.version);
    // Comes after the overrides, because it is handed the final module name.
    if (!CommandAboutArticles(options.about, input.name, argv[2], &input.about, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return 1;
    }
    // The verse lists are moved, not copied, so words.keys must not be used for its verses
    // afterwards. The counters printed below are separate fields and remain valid.
    for (auto& [key, verses] : words.keys)
        input.words.push_back({key, std::move(verses)});

    PdbContents contents;
    ConcordanceModuleReport report;
    // The build fills contents and report in memory, so a failure here leaves an existing output
    // file alone.
    if (!BuildConcordanceModule(input, &contents, &report, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return 1;
    }
    if (!WritePdbFile(argv[3], contents)) {
        std::fprintf(stderr, "mkmodule: cannot write %s\n", argv[3]);
        return 1;
    }
    // The check needs the finished file, so when it fails the file is already on disk and stays
    // there; the exit code 1 tells that it did not pass.
    if (!ReadBack(argv[3], input, &error)) {
        std::fprintf(stderr, "mkmodule: %s: %s\n", argv[3], error.c_str());
        return 1;
    }
    std::printf("%u verses, %u words, %u keys in %u entries of %u bytes (%u bytes), %u bytes of verse lists\n",
                words.verses, words.occurrences, report.keys, report.entries, report.entrySize, report.indexBytes,
                report.listBytes);
    // Empty for a Strong's concordance and with --no-verse-words, where these figures would say
    // nothing.
    if (!input.verseWords.empty()) {
        // The part about word codes is printed only when the report counts some.
        const std::string codes = report.verseWordCodes ? " (" + std::to_string(report.verseWordCodes) + " word codes)" : "";
        std::printf("%u bytes of verse words%s, %u verses left to their text\n", report.verseWordBytes, codes.c_str(),
                    report.versesUnlisted);
    }
    // Left-out words are a warning on standard error; the module is still complete enough to count
    // as success, so the result stays 0.
    if (words.tooLong)
        std::fprintf(stderr, "mkmodule: %u words longer than a key were left out\n", words.tooLong);
    return 0;
}

// Takes an identity that the caller has already made, where the companion dump starts from a file
// path.
int RunConcordanceDump(const DatabaseIdentity& identity)
{
    Versification versification;
    std::string error;
    // When the tables are missing the dump is not started and error stays empty, so the message
    // below is chosen by testing the tables again.
    if (!versification.IsLoaded() || !DumpConcordanceModule(identity, versification, std::cout, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", versification.IsLoaded() ? error.c_str() : "the versification tables are missing");
        return 1;
    }
    return 0;
}
