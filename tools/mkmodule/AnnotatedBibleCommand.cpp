// The annotated Bible subcommand: the catalogue row stamps the module, the verse lines and
// the numbered strings become its text, and Strong's tags in the verses set its flag.
#include "tools/mkmodule/AnnotatedBibleCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/databases/BookInfoTables.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/BibleTsv.h"
#include "tools/mkmodule/CatalogueBible.h"
#include "tools/mkmodule/InfoSectionWriter.h"
#include "tools/mkmodule/InputFile.h"
#include "tools/mkmodule/ScriptRunText.h"

namespace {

// Builds an annotated Bible module from a verse file and a strings file. One BibleModuleInput
// travels through the steps: the catalogue goes first, then the verse lines, then the footnotes
// and headings, and the builder turns the result into database contents. The Strong's flag is
// computed from verses already read, so that step has to stand between reading and building. A
// failing step prints its reason on standard error; bad arguments and an unknown module end with
// 2, the other failures with 1.
int Usage()
{
    std::fprintf(stderr,
                 "usage: mkmodule annotated VERSES.tsv STRINGS.tsv OUT.pdb [--module KJV|WEB|...] [--about ABOUT.tsv]\n");
    return 2;
}

bool HasStrongsTags(const BibleModuleInput& input)
{
    // The search range ends at kTag + 3, which leaves out the terminating null; with it the tag
    // would match only when a zero byte followed.
    static const char kTag[] = "$@Z";
    for (const auto& section : input.sections)
        for (const ByteString& verse : section)
            if (std::search(verse.begin(), verse.end(), kTag, kTag + 3) != verse.end())
                return true;
    return false;
}

// Footnotes and headings in the order of their numbers, their Greek and Hebrew behind font
// codes; false with the line on a line of another kind.
bool ReadStrings(std::istream& in, BibleModuleInput* input, std::uint32_t* lacking, std::string* error)
{
    std::string line;
    // Counts from 1 for the error message. Blank lines are not skipped: an empty line is shorter
    // than two characters and fails the check below.
    for (std::uint32_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 2 || line[1] != '\t' || (line[0] != 'F' && line[0] != 'S')) {
            *error = "line " + std::to_string(number) + ": not F or S, a tab and a text";
            return false;
        }
        // Drops the kind letter and the tab. "F<TAB>" alone passes the check and stores an empty
        // footnote, which still takes up a number.
        ConversionResult text = Utf8ToScriptRuns(std::string_view(line).substr(2));
        *lacking += text.lacking;
        (line[0] == 'F' ? input->footnotes : input->headings).push_back(std::move(text.text));
    }
    return true;
}

// A Bible without footnotes or headings comes with an empty strings file; any other is checked
// as every input is.
bool OpenStringsFile(const char* path, std::ifstream* in, std::string* error)
{
    std::error_code ec;
    // Just one case gets past this test: a regular file whose size was read without error and is
    // zero. A missing path, a directory or a failed size query goes to OpenInputFile, which
    // supplies the message.
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) != 0 || ec)
        return OpenInputFile(path, in, error);
    in->open(path, std::ios::binary);
    if (!*in)
        *error = std::string(path) + ": cannot be read";
    return static_cast<bool>(*in);
}

}  // namespace

int RunAnnotatedBibleCommand(int argc, char** argv)
{
    // Three paths fill argv[2] to argv[4], so option pairs start at 5 and a complete command line
    // has an odd argc. With argc 6 an option would lack its value; rejecting even counts lets the
    // loop read argv[i + 1] unchecked.
    if (argc < 5 || argc % 2 == 0)
        return Usage();
    std::string module = "KJV";
    std::string about;
    for (int i = 5; i < argc; i += 2) {
        if (std::strcmp(argv[i], "--module") == 0)
            module = argv[i + 1];
        else if (std::strcmp(argv[i], "--about") == 0)
            about = argv[i + 1];
        else
            return Usage();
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
    UseEnglishBookNames(&input);
    std::ifstream verses, strings;
    // Both files are opened before either is parsed, so a wrong strings path is reported without
    // first reading the verses.
    if (!OpenInputFile(argv[2], &verses, &error) || !OpenStringsFile(argv[3], &strings, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return 1;
    }
    Versification versification;
    TsvReport tsv;
    if (!ReadBibleTsv(verses, versification, &input, &tsv, &error)) {
        std::fprintf(stderr, "mkmodule: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    std::uint32_t lacking = 0;
    if (!ReadStrings(strings, &input, &lacking, &error)) {
        std::fprintf(stderr, "mkmodule: %s: %s\n", argv[3], error.c_str());
        return 1;
    }
    // Needs the sections that ReadBibleTsv filled, and must be set before BuildBibleModule reads
    // the input.
    input.hasStrongs = HasStrongsTags(input);
    if (!CommandAboutArticles(about, input.name, argv[2], &input.about, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return 1;
    }
    PdbContents contents;
    BibleModuleReport report;
    if (!BuildBibleModule(input, CompressorOptions{}, &contents, &report, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return 1;
    }
    // The output path is first used here, after parsing and building have succeeded, so bad input
    // does not replace an existing module.
    if (!WritePdbFile(argv[4], contents)) {
        std::fprintf(stderr, "mkmodule: cannot write %s\n", argv[4]);
        return 1;
    }
    std::printf("%u verses, %zu footnotes, %zu headings, %u strings\n", tsv.verses, input.footnotes.size(),
                input.headings.size(), report.stringCount);
    // Verses and strings are counted separately and reported as one sum. Replaced characters are a
    // warning: the module is written and the status stays 0.
    if (tsv.lackingCharacters + lacking)
        std::fprintf(stderr, "mkmodule: %u characters lack in the code page, stored as '?'\n",
                     tsv.lackingCharacters + lacking);
    return 0;
}
