// Items listed without a name: a database takes its header's name, anything else listed its
// file's name; a font is found by the name it is given, so it is left as it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "setup/catalogue/UnnamedComponents.h"

namespace {

// A file whose first 32 bytes are the given header name, zero-filled, then a body.
void WriteModule(const std::filesystem::path& path, const std::string& headerName)
{
    // resize both pads and cuts: "King James Version Bible" has 24 characters and gets 8 zero
    // bytes, while a name over 32 would lose its end. The 100 bytes after it make the file longer
    // than its header.
    std::string bytes = headerName;
    bytes.resize(32, '\0');
    bytes += std::string(100, 'x');
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(UnnamedComponentsTest, TheHeaderNameThenTheFileName)
{
    // The process id in the folder name keeps two runs at the same time from writing into, or
    // removing, each other's files.
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("unnamed-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "modules");
    WriteModule(folder / "modules" / "kjv.pdb", "King James Version Bible");
    WriteModule(folder / "modules" / "blank.pdb", "");
    WriteModule(folder / "modules" / "odd.pdb", "Line\none");
    // The single byte E9 is an accented e in the desktop's code page; the table expects it as the
    // two UTF-8 bytes C3 A9.
    WriteModule(folder / "modules" / "accent.pdb", "Caf\xE9 Bible");
    // Three bytes cannot hold the 32-byte header, so the file's own name has to serve.
    std::ofstream(folder / "short.pdb") << "abc";

    struct Case {
        const char* what;
        int kind;
        std::string name, file;
        bool present;
        std::string shown;
    };
    // Rows with an empty name and a file in a folder expect the last part only, as
    // "modules/blank.pdb" gives "blank.pdb". The "Mine" row points at a file with a good header,
    // to show that the header does not replace a given name.
    const Case cases[] = {
        {"a database by its header", kKindDatabase, "", "modules/kjv.pdb", true, "King James Version Bible"},
        {"a header in the desktop's code page", kKindDatabase, "", "modules/accent.pdb", true, "Caf\xC3\xA9 Bible"},
        {"an empty header", kKindDatabase, "", "modules/blank.pdb", true, "blank.pdb"},
        {"a header that is no name", kKindDatabase, "", "modules/odd.pdb", true, "odd.pdb"},
        {"a file too short for a header", kKindDatabase, "", "short.pdb", true, "short.pdb"},
        {"a database that is not there", kKindDatabase, "", "modules/gone.pdb", false, "gone.pdb"},
        {"an application", kKindApplication, "", "apps/reader.cab", true, "reader.cab"},
        {"a name given stays", kKindDatabase, "Mine", "modules/kjv.pdb", true, "Mine"},
        {"a font keeps its lookup name", kKindFont, "", "fonts/greek.ttf", true, ""},
    };
    Catalogue catalogue;
    for (const Case& c : cases) {
        SetupComponent record;
        record.kind = c.kind;
        record.name = c.name;
        record.file = c.file;
        // The slash is needed because a record's path is its folder and file simply joined.
        record.sourceFolder = folder.string() + "/";
        record.present = c.present;
        catalogue.push_back(record);
    }
    NameUnnamedComponents(&catalogue);
    // Records and rows are matched by index, so this also relies on the naming step keeping the
    // catalogue's order and length.
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        EXPECT_EQ(catalogue[i].name, cases[i].shown) << cases[i].what;
    std::filesystem::remove_all(folder);
}

}  // namespace
