// The explorer subcommand: the catalogue row of the type gives name, title and version;
// the input lines give the topics.
#include "tools/mkmodule/ExplorerCommand.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRow.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/CodePage1252.h"
#include "tools/mkmodule/ExplorerDump.h"
#include "tools/mkmodule/ExplorerTsv.h"
#include "tools/mkmodule/InfoSectionWriter.h"
#include "tools/mkmodule/TypeCodeOption.h"
#include "tools/mkmodule/VersifiedDump.h"

namespace {

// Gives back the exit status 2, so that a caller can print the usage and leave in one statement.
// Failures in reading, building or writing return 1 instead.
int ExplorerUsage()
{
    std::fprintf(stderr,
                 "usage: mkmodule explorer IN.tsv OUT.pdb [--type CODE] [--name NAME] [--title TITLE] [--about ABOUT.tsv]\n");
    return 2;
}

}  // namespace

int RunExplorerCommand(int argc, char** argv)
{
    // argv[2] and argv[3] are the input and output paths and are used below without another check.
    if (argc < 4)
        return ExplorerUsage();
    ExplorerModuleInput input;
    input.type = FourCharCode("TOPI");
    std::string name, title, about;
    // Options come as pairs of name and value, hence the step of two. A name without a value ends
    // in the usage text.
    for (int i = 4; i < argc; i += 2) {
        if (i + 1 >= argc)
            return ExplorerUsage();
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        // A value of the wrong length fails its branch and runs down to the final else, so a type
        // of three letters is answered like an unknown option.
        if (option == "--type" && std::strlen(value) == 4)
            input.type = CodeOfText(value);
        else if (option == "--name" && std::strlen(value) <= 31)
            name = value;
        else if (option == "--title")
            title = value;
        else if (option == "--about")
            about = value;
        else
            return ExplorerUsage();
    }
    BookInfoTables catalogue;
    CatalogueRow row;
    // The row is needed even when both --name and --title are given, because the version comes
    // from nowhere else.
    if (!catalogue.Load() || !FindCatalogueRow(catalogue, input.creator, input.type, &row)) {
        std::fprintf(stderr, "mkmodule: no explorer of that type in the catalogue\n");
        return 2;
    }
    // An option given as an empty string counts as not given. The row's title stands in for the
    // name as well as for the title.
    input.name = name.empty() ? row.title : name;
    input.title = Utf8ToWindows1252(title.empty() ? row.title : title).text;
    input.version = row.maxVersion;
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mkmodule: cannot read %s\n", argv[2]);
        return 1;
    }
    std::string error;
    // Without --about the articles stay empty, and the builder then makes a single article of the
    // title.
    if (!about.empty() && !ReadAboutArticles(about, &input.about, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return 1;
    }
    Versification versification;
    ExplorerTsvReport report;
    PdbContents contents;
    // The order matters: the references can be parsed only with the versification loaded, and the
    // builder needs the topics that the parsing puts into the input.
    if (!versification.IsLoaded() || !ReadExplorerTsv(in, versification, &input, &report, &error) ||
        !BuildExplorerModule(input, &contents, &error)) {
        // If the tables are missing nothing has filled in the error yet, so that case has its own
        // text.
        std::fprintf(stderr, "mkmodule: %s: %s\n", argv[2],
                     versification.IsLoaded() ? error.c_str() : "the versification tables are missing");
        return 1;
    }
    // Reached only when the whole module has been built in memory, so faulty input does not touch
    // an existing output file.
    if (!WritePdbFile(argv[3], contents)) {
        std::fprintf(stderr, "mkmodule: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("%zu topics, %u subtopics, %zu records\n", input.topics.size(), report.subtopics,
                contents.records.size());
    // Only a warning: the module is already written and the command still succeeds. The count
    // covers the topic and subtopic titles, not the module's own title.
    if (report.lackingCharacters)
        std::fprintf(stderr, "mkmodule: %u characters lack in the code page, stored as '?'\n",
                     report.lackingCharacters);
    return 0;
}

int RunExplorerDump(const DatabaseIdentity& identity) { return RunVersifiedDump(identity, DumpExplorerModule); }
