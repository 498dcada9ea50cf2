// The companion subcommand: the catalogue's Bible row gives the companion's type, title and
// highest version, options override them, and the marker lines become the module.
#include "tools/mkmodule/CompanionCommand.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRecords.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/CompanionDump.h"
#include "tools/mkmodule/CompanionTsv.h"
#include "tools/mkmodule/TypeCodeOption.h"
#include "tools/mkmodule/InputFile.h"

namespace {

// Exit code 2 stands for wrong arguments or a Bible the catalogue cannot serve; the commands
// return 1 when tables, files or the build fail.
int Usage()
{
    std::fprintf(stderr, "usage: mkmodule companion IN.tsv OUT.pdb [--module KJV|WEB|...] [--name NAME] [--type CODE]\n"
                         "                          [--version N] [--links]\n");
    return 2;
}

// The first Bible row, in the reader's table order, of that short name or type that has a
// companion.
const BibleBookInfo* FindCompanionRow(const BookInfoTables& tables, const std::string& module)
{
    const BibleBookInfo* bibles[] = {tables.BibleInfos1(), tables.BibleInfos2(), tables.BibleInfos3()};
    const std::uint16_t counts[] = {tables.BibleInfoCount1(), tables.BibleInfoCount2(), tables.BibleInfoCount3()};
    for (int t = 0; t < 3; ++t) {
        for (std::uint16_t i = 0; bibles[t] && i < counts[t]; ++i) {
            const BibleBookInfo& row = bibles[t][i];
            // The short name is measured within its array, as it may lack a terminating zero. The
            // type is compared only for a text of exactly four characters.
            const bool named = module == std::string(row.shortName, strnlen(row.shortName, sizeof row.shortName)) ||
                               (module.size() == 4 && row.type == CodeOfText(module.c_str()));
            // A matching row without a companion does not end the search, so a later row of the
            // same name or type can still be chosen.
            if (named && row.companionType != 0)
                return &row;
        }
    }
    return nullptr;
}

}  // namespace

int RunCompanionCommand(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    std::string module = "KJV";
    std::string name;
    // Type 0, an empty name and version -1 mean that the option was not given. The version needs a
    // negative marker because 0 is a version the user may ask for.
    std::uint32_t type = 0;
    long version = -1;
    bool links = false;
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--links") {
            links = true;
            continue;
        }
        // From here on the option needs a value; --links, which has none, was handled above.
        if (i + 1 >= argc)
            return Usage();
        const char* value = argv[++i];
        if (option == "--module") {
            module = value;
        } else if (option == "--name" && std::strlen(value) <= 31) {
            // A longer name falls through to the bad option message instead of being cut. The
            // database header keeps 32 bytes for the name, one of them for the terminating zero.
            name = value;
        } else if (option == "--type" && std::strlen(value) == 4) {
            type = CodeOfText(value);
        } else if (option == "--version" && *value && std::strspn(value, "0123456789") == std::strlen(value) &&
                   std::strlen(value) <= 5 && std::atol(value) <= 0xFFFF) {
            version = std::atol(value);
        } else {
            std::fprintf(stderr, "mkmodule: bad option %s %s\n", option.c_str(), value);
            return 2;
        }
    }
    BookInfoTables catalogue;
    if (!catalogue.Load()) {
        std::fprintf(stderr, "mkmodule: the catalogue tables are missing\n");
        return 1;
    }
    // The row is needed even when name, type and version are all given as options, so an unknown
    // module stops the command in that case too.
    const BibleBookInfo* row = FindCompanionRow(catalogue, module);
    if (!row) {
        std::fprintf(stderr, "mkmodule: the catalogue has no Bible %s with cross references\n", module.c_str());
        return 2;
    }
    CompanionModuleInput input;
    input.name = name.empty() ? std::string(row->companionName, strnlen(row->companionName, sizeof row->companionName))
                              : name;
    input.type = type ? type : row->companionType;
    // The row's highest version is the default; a given 0 is kept, because only a negative value
    // means not given.
    input.version = version >= 0 ? static_cast<std::uint16_t>(version) : row->companionMaxVersion;
    input.linkMode = links ? 1 : 0;

    std::ifstream in;
    std::string error;
    if (!OpenInputFile(argv[2], &in, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return 1;
    }
    Versification versification;
    // The tables are tested first, as every verse is checked against them. When they are missing,
    // error is still empty and the message is chosen by the same test.
    if (!versification.IsLoaded() || !ReadCompanionTsv(in, versification, &input, &error)) {
        std::fprintf(stderr, "mkmodule: %s: %s\n", argv[2],
                     versification.IsLoaded() ? error.c_str() : "the versification tables are missing");
        return 1;
    }
    PdbContents contents;
    // The module is built completely in memory before the output is opened for writing, so a
    // failed build does not touch an existing output file.
    if (!BuildCompanionModule(input, &contents, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return 1;
    }
    if (!WritePdbFile(argv[3], contents)) {
        std::fprintf(stderr, "mkmodule: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("%zu markers\n", input.entries.size());
    return 0;
}

int RunCompanionDump(const std::filesystem::path& file)
{
    Versification versification;
    std::string error;
    // The marker lines go to standard output and messages to standard error, so the dump can be
    // redirected into a file and read by the builder again.
    if (!versification.IsLoaded() || !DumpCompanionModule(file, versification, std::cout, &error)) {
        std::fprintf(stderr, "mkmodule: %s: %s\n", file.string().c_str(),
                     versification.IsLoaded() ? error.c_str() : "the versification tables are missing");
        return 1;
    }
    return 0;
}
