// mkmodule: builds content modules from plain text input and prints them back.
//   mkmodule bible IN.tsv OUT.pdb [--module KJV|WEB|...] [--name NAME] [--type CODE] [--version N]
//                  [--tokens N] [--pairs N]
//   mkmodule morphology IN.tsv OUT.pdb
//   mkmodule dump MODULE.pdb
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "content/databases/BookInfoTables.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/ArticleCommands.h"
#include "tools/mkmodule/CatalogueBible.h"
#include "tools/mkmodule/BibleDump.h"
#include "tools/mkmodule/AnnotatedBibleCommand.h"
#include "tools/mkmodule/BibleTsv.h"
#include "tools/mkmodule/CompanionCommand.h"
#include "tools/mkmodule/ExplorerCommand.h"
#include "tools/mkmodule/ImageCommand.h"
#include "tools/mkmodule/InputFile.h"
#include "tools/mkmodule/ConcordanceCommand.h"
#include "tools/mkmodule/ModuleFile.h"
#include "tools/mkmodule/MorphologyCommand.h"
#include "tools/mkmodule/StylesCommand.h"
#include "tools/mkmodule/TypeCodeOption.h"

namespace {

// Returns 2, the status for a wrong command line, so that a caller can return the call itself;
// work that fails later gives 1.
int Usage()
{
    std::fprintf(stderr,
                 "usage: mkmodule bible IN.tsv OUT.pdb [--module KJV|WEB|...] [--name NAME] [--type CODE]\n"
                 "                [--version N] [--tokens N] [--pairs N]\n"
                 "       mkmodule explorer IN.tsv OUT.pdb [--type CODE] [--name NAME] [--title TITLE] [--about ABOUT.tsv]\n"
                 "       mkmodule image IN.tsv OUT.pdb [--type CODE] [--name NAME] [--depth N] [--screen WxH] [--density N]\n"
                 "       mkmodule companion IN.tsv OUT.pdb [--module KJV|WEB|...] [--links]\n"
                 "       mkmodule commentary|dictionary|lexicon IN.tsv OUT.pdb --type CODE [--name NAME] [--version N]\n"
                 "                [--about ABOUT.tsv]\n"
                 "       mkmodule concordance BIBLE.pdb OUT.pdb [--module SHORT|TYPE] [--forms-apart FORM,...] [...]\n"
                 "       mkmodule annotated VERSES.tsv STRINGS.tsv OUT.pdb [--module KJV|WEB|...] [--about ABOUT.tsv]\n"
                 "       mkmodule morphology IN.tsv OUT.pdb\n"
                 "       mkmodule lookup MODULE.pdb KEY\n"
                 "       mkmodule styles MODULE.pdb STYLES.txt OUT.pdb\n"
                 "       mkmodule dump MODULE.pdb\n");
    return 2;
}

// Reads a decimal number no greater than limit; on failure *value keeps what it had.
bool ParseCount(const char* text, std::uint32_t limit, std::uint32_t* value)
{
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    // An empty text would parse as 0, so it is refused apart; *end catches trailing characters, as
    // in "12x". A number too large for strtoul comes back as its greatest value, which is over the
    // limits passed in this file.
    if (!*text || *end || parsed > limit)
        return false;
    *value = static_cast<std::uint32_t>(parsed);
    return true;
}

// Gathers the options, fills the input from the catalogue row, lays the overrides over it, reads
// the verses, then builds and writes the module. Status 2 means a bad option or a module the
// catalogue step refused, 1 a failure in loading, reading, building or writing.
int BuildBible(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    // The catalogue row comes first; explicit options then override what it gave.
    std::string module = "KJV";
    // Kept apart from the real input because the catalogue row is only looked up after all options
    // are read. The flags record what was given, so that an explicit "--version 0" still counts as
    // an override.
    BibleModuleInput overrides;
    bool hasName = false, hasType = false, hasVersion = false;
    CompressorOptions options;
    // Options come in pairs of name and value from argv[4] on; a name left without a value ends in
    // the usage text. When an option is repeated, the last value wins.
    for (int i = 4; i < argc; i += 2) {
        if (i + 1 >= argc)
            return Usage();
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        std::uint32_t number = 0;
        if (option == "--module") {
            module = value;
        } else if (option == "--name" && std::strlen(value) <= 31) {
            overrides.name = value;
            hasName = true;
        } else if (option == "--type" && std::strlen(value) == 4) {
            // The length test above guarantees the four characters that CodeOfText reads; "ABCD"
            // becomes 0x41424344.
            overrides.type = CodeOfText(value);
            hasType = true;
        } else if (option == "--version" && ParseCount(value, 0xFFFF, &number)) {
            overrides.version = static_cast<std::uint16_t>(number);
            hasVersion = true;
        } else if (option == "--tokens" && ParseCount(value, 200, &number)) {
            // The limits for tokens and pairs equal the defaults in CompressorOptions, so these
            // two options can only lower them. If those defaults change, these limits need the
            // same change.
            options.maxTokens = number;
        } else if (option == "--pairs" && ParseCount(value, 30000, &number)) {
            options.maxPairs = number;
        } else {
            // Reached by unknown names and also by known ones whose value failed its test, such as
            // a name of 32 bytes, so the message shows both.
            std::fprintf(stderr, "mkmodule: bad option %s %s\n", option.c_str(), value);
            return 2;
        }
    }
    BookInfoTables catalogue;
    BibleModuleInput input;
    std::string error;
    if (!catalogue.Load()) {
        std::fprintf(stderr, "mkmodule: the catalogue tables are missing\n");
        return 1;
    }
    if (!UseCatalogueBible(catalogue, module, &input, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return 2;
    }
    // The overrides must follow the catalogue step, which works on the same input, and come before
    // SourceArticle, which takes the final name.
    if (hasName)
        input.name = overrides.name;
    if (hasType)
        input.type = overrides.type;
    if (hasVersion)
        input.version = overrides.version;
    UseEnglishBookNames(&input);
    std::ifstream in;
    if (!OpenInputFile(argv[2], &in, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return 1;
    }
    Versification versification;
    TsvReport tsv;
    if (!ReadBibleTsv(in, versification, &input, &tsv, &error)) {
        std::fprintf(stderr, "mkmodule: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    input.about = SourceArticle(input.name, argv[2]);
    PdbContents contents;
    BibleModuleReport report;
    if (!BuildBibleModule(input, options, &contents, &report, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return 1;
    }
    // The output path is first used here, so a failure in any earlier step leaves an existing file
    // at that path as it was.
    if (!WritePdbFile(argv[3], contents)) {
        std::fprintf(stderr, "mkmodule: cannot write %s\n", argv[3]);
        return 1;
    }
    std::size_t stored = 0;
    // The stored strings lack their NUL, while the section layout adds one to each, hence the 1.
    for (const ByteString& s : report.text.stored)
        stored += s.size() + 1;
    std::printf("%u verses, %u strings, %u tokens, %u pair codes, %zu bytes of strings\n", tsv.verses,
                report.stringCount, report.text.tokenCount, report.text.pairCount, stored);
    if (report.text.storedTokensOnly || report.text.storedRaw)
        std::printf("%u strings stored with tokens only, %u raw (their pair coding did not decode back)\n",
                    report.text.storedTokensOnly, report.text.storedRaw);
    // Replaced characters are only a warning: the module has been written by now and the status
    // stays 0.
    if (tsv.lackingCharacters)
        std::fprintf(stderr, "mkmodule: %u characters on %u lines lack in the code page, stored as '?' (first at %s)\n",
                     tsv.lackingCharacters, tsv.linesWithLacking, tsv.firstLackingAt.c_str());
    return 0;
}

// Picks the dump from the module itself, not from an option: companion and article modules are
// tried first, then the creators known here, and whatever is left is read as a Bible.
int Dump(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    if (IsCompanionModuleFile(argv[2]))
        return RunCompanionDump(argv[2]);
    if (IsArticleModuleFile(argv[2]))
        return DumpArticleModule(argv[2]);
    Versification versification;
    std::string error;
    // A file that cannot be identified does not stop here: it falls through these three tests to
    // the Bible dump, and it is that step's error which gets printed.
    if (DatabaseIdentity identity{}; IdentifyModuleFile(argv[2], &identity, &error) && identity.creator == kExplorerCreator)
        return RunExplorerDump(identity);
    if (DatabaseIdentity identity{}; IdentifyModuleFile(argv[2], &identity, &error) && identity.creator == kConcordanceCreator)
        return RunConcordanceDump(identity);
    if (DatabaseIdentity identity{}; IdentifyModuleFile(argv[2], &identity, &error) && identity.creator == kImageCreator)
        return RunImageDump(identity);
    // The tables are tested first so that the dump does not run without them; error would then
    // hold nothing about the tables, which is why the message tests the same condition again.
    if (!versification.IsLoaded() || !DumpBibleModule(argv[2], versification, std::cout, &error)) {
        std::fprintf(stderr, "mkmodule: %s: %s\n", argv[2],
                     versification.IsLoaded() ? error.c_str() : "the versification tables are missing");
        return 1;
    }
    return 0;
}

}  // namespace

// Each command gets the whole argv, so its own arguments start at argv[2], and its result becomes
// the exit status.
int main(int argc, char** argv)
{
    // This must come before any output. From here on std::cout and printf buffer separately, so a
    // command that wrote to standard output through both could have its lines come out in the
    // wrong order; BuildBible uses printf alone there, and the Bible dump is handed std::cout.
    std::ios::sync_with_stdio(false);
    // The count is tested first because without a command argv[1] is a null pointer, which strcmp
    // must not get.
    if (argc >= 2 && std::strcmp(argv[1], "bible") == 0)
        return BuildBible(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "explorer") == 0)
        return RunExplorerCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "image") == 0)
        return RunImageCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "companion") == 0)
        return RunCompanionCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "concordance") == 0)
        return RunConcordanceCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "annotated") == 0)
        return RunAnnotatedBibleCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "dump") == 0)
        return Dump(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "commentary") == 0)
        return RunCommentaryCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "dictionary") == 0)
        return RunDictionaryCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "lexicon") == 0)
        return RunLexiconCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "lookup") == 0)
        return RunLookupCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "morphology") == 0)
        return RunMorphologyCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "styles") == 0)
        return RunStylesCommand(argc, argv);
    // Reached when no command was given or its name matched none of the above.
    return Usage();
}
