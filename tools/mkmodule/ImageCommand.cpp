// The image subcommand: the catalogue row of the type gives name and version; the options the
// display format the pictures were made for; the input lines the pictures of the verses.
#include "tools/mkmodule/ImageCommand.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRow.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/ImageDump.h"
#include "tools/mkmodule/ImageTsv.h"
#include "tools/mkmodule/TypeCodeOption.h"
#include "tools/mkmodule/VersifiedDump.h"
#include "tools/mkmodule/InputFile.h"

namespace {

// Runs the image subcommand from its arguments to the written database, with one ImageModuleInput
// carrying the settings and pictures from step to step. Options come first, then the catalogue
// row, the input lines, the records and the output file. The exit code is 2 for wrong usage or a
// type without a catalogue row, 1 when input, build or output fails, and 0 on success. The dump
// goes through RunVersifiedDump, with DumpImageModule as its worker.
int ImageUsage()
{
    std::fprintf(stderr, "usage: mkmodule image IN.tsv OUT.pdb [--type CODE] [--name NAME] [--depth N] [--screen WxH]"
                         " [--density N]\n");
    return 2;
}

bool ParseWord(const char* text, unsigned* value)
{
    // The extra %c catches trailing text: "16x" converts two items instead of one and is refused.
    char tail = 0;
    return std::sscanf(text, "%u%c", value, &tail) == 1 && *value <= 0xFFFF;
}

}  // namespace

int RunImageCommand(int argc, char** argv)
{
    if (argc < 4)
        return ImageUsage();
    ImageModuleInput input;
    input.type = FourCharCode("MAPS");
    std::string name;
    for (int i = 4; i < argc; i += 2) {
        // Options come in pairs from argv[4] on, so a last option without its value ends in the
        // usage text.
        if (i + 1 >= argc)
            return ImageUsage();
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        unsigned a = 0, b = 0;
        char tail = 0;
        // A known option with a bad value fails its condition and falls through to the usage
        // branch. A screen of "240x320" is stored as 240 * 65536 + 320 = 15728960.
        if (option == "--type" && std::strlen(value) == 4)
            input.type = CodeOfText(value);
        else if (option == "--name" && std::strlen(value) <= 31)
            name = value;
        else if (option == "--depth" && ParseWord(value, &a))
            input.depth = static_cast<std::uint16_t>(a);
        else if (option == "--density" && ParseWord(value, &a))
            input.density = static_cast<std::uint16_t>(a);
        else if (option == "--screen" && std::sscanf(value, "%ux%u%c", &a, &b, &tail) == 2 && a <= 0xFFFF && b <= 0xFFFF)
            input.screenSize = a << 16 | b;
        else
            return ImageUsage();
    }
    BookInfoTables catalogue;
    CatalogueRow row;
    // This must follow the options, which may change the type; the creator keeps its default.
    if (!catalogue.Load() || !FindCatalogueRow(catalogue, input.creator, input.type, &row)) {
        std::fprintf(stderr, "mkmodule: no image module of that type in the catalogue\n");
        return 2;
    }
    input.name = name.empty() ? row.title : name;
    input.version = row.maxVersion;
    // Needs the final name, so it comes after the choice between option and catalogue title.
    input.about = SourceArticle(input.name, argv[2]);
    std::ifstream in;
    std::string error;
    if (!OpenInputFile(argv[2], &in, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return 1;
    }
    Versification versification;
    PdbContents contents;
    // The tests stop at the first failure. With the tables missing nothing has filled the error
    // text, which is why the message below asks IsLoaded again.
    if (!versification.IsLoaded() ||
        !ReadImageTsv(in, std::filesystem::path(argv[2]).parent_path(), versification, &input, &error) ||
        !BuildImageModule(input, &contents, &error)) {
        std::fprintf(stderr, "mkmodule: %s: %s\n", argv[2],
                     versification.IsLoaded() ? error.c_str() : "the versification tables are missing");
        return 1;
    }
    // The output is written only once all records are built, so bad input leaves an earlier output
    // file as it was.
    if (!WritePdbFile(argv[3], contents)) {
        std::fprintf(stderr, "mkmodule: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("%zu images on %zu verses\n", input.images.size(), input.verseImages.size());
    return 0;
}

int RunImageDump(const DatabaseIdentity& identity) { return RunVersifiedDump(identity, DumpImageModule); }
