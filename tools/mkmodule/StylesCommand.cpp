// The styles command: the module read back, the font and style sections of the list added after its records,
// and a Bible checked by opening the result as the reader does.
#include "tools/mkmodule/StylesCommand.h"

#include <cstdio>
#include <fstream>

#include "content/databases/CatalogueRecords.h"
#include "content/modules/BibleTextModule.h"
#include "tools/mkmodule/ModuleFile.h"
#include "tools/mkmodule/PdbReader.h"
#include "tools/mkmodule/StyleList.h"
#include "tools/mkmodule/InputFile.h"

namespace {

// The written Bible opens with every font entry and sheet in place.
bool CheckBible(const std::filesystem::path& file, const StyleList& styles, std::string* error)
{
    DatabaseIdentity identity{};
    if (!IdentifyModuleFile(file, &identity, error))
        return false;
    CBibleTextModule module;
    if (!module.Open(&identity, 0, 0)) {
        *error = "the written module does not open (status " + std::to_string(module.Status()) + ")";
        return false;
    }
    // The counts must match exactly, so a list without fonts also requires that the module reads
    // back no font entries.
    if (module.Fonts().EntryCount() != styles.fonts.size() || module.StyleSheets().SheetCount() != styles.sheets.size()) {
        *error = "the written module reads back other sections than were written";
        return false;
    }
    return true;
}

}  // namespace

// Returns 2 for wrong usage, 1 for a failure and 0 on success.
int RunStylesCommand(int argc, char** argv)
{
    // The five are the program, the command word and three paths, so the paths start at argv[2].
    if (argc != 5) {
        std::fprintf(stderr, "usage: mkmodule styles MODULE.pdb STYLES.txt OUT.pdb\n");
        return 2;
    }
    std::string error;
    PdbContents contents;
    if (!ReadPdbFile(argv[2], &contents, &error)) {
        std::fprintf(stderr, "mkmodule: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    std::ifstream in;
    StyleList styles;
    if (!OpenInputFile(argv[3], &in, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return 1;
    }
    // The whole list is parsed before anything is written, so a refused line leaves the output
    // path untouched.
    if (!ParseStyleList(in, &styles, &error)) {
        std::fprintf(stderr, "mkmodule: %s: %s\n", argv[3], error.c_str());
        return 1;
    }
    // An empty kind adds no section at all, not even a header with a zero count.
    if (!styles.fonts.empty())
        AppendRecords(&contents, FontSectionRecords(styles.fonts));
    if (!styles.sheets.empty())
        AppendRecords(&contents, StyleSectionRecords(styles.sheets));
    // The record count of a PDB file is a 16-bit field. Testing it first means that too many
    // records stop the command before the write is tried.
    if (contents.records.size() > 0xFFFF || !WritePdbFile(argv[4], contents)) {
        std::fprintf(stderr, "mkmodule: %s cannot be written\n", argv[4]);
        return 1;
    }
    // Modules with another creator skip this check and stay as written.
    if (contents.creator == kReaderCreator && !CheckBible(argv[4], styles, &error)) {
        std::fprintf(stderr, "mkmodule: %s: %s\n", argv[4], error.c_str());
        // With an error code passed, remove reports a failure there instead of throwing, so the
        // command still ends with the message above and status 1.
        std::error_code ignored;
        std::filesystem::remove(argv[4], ignored);
        return 1;
    }
    std::printf("%zu fonts, %zu style sheets added\n", styles.fonts.size(), styles.sheets.size());
    return 0;
}
