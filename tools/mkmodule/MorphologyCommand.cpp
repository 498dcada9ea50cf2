// The morphology command: a tag code table stored as the reader's Greek morphology database.
#include "tools/mkmodule/MorphologyCommand.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "tools/mkmodule/InputFile.h"
#include "tools/mkmodule/PdbWriter.h"

namespace {

// Turns a tab-separated table into a database holding one record per code, in the order of the
// lines. The command opens the input, lets ReadCodes check and collect the lines, and writes only
// after the whole table has passed, so a bad line ends the run before the output is touched. It
// returns 2 for wrong usage, 1 for failed input or output and 0 for success.
constexpr std::uint32_t kReaderCreator = 0x56414461;     // 'VADa'
constexpr std::uint32_t kMorphologyType = 0x47524B72;    // 'GRKr'

// Code "N" with meaning "Noun" gives seven bytes: N, 0, N, o, u, n, 0.
ByteString CodeRecord(const std::string& code, const std::string& meaning)
{
    ByteString record(code.begin(), code.end());
    record.push_back(0);
    record.insert(record.end(), meaning.begin(), meaning.end());
    record.push_back(0);
    return record;
}

// The table's lines as records; false with "PATH:LINE: reason" on a line without both fields
// or with a code given before, "PATH: no codes" when no line has one.
bool ReadCodes(const std::string& path, std::ifstream& in, PdbContents* contents, std::string* error)
{
    std::set<std::string> seen;
    std::string line;
    // Counted in the loop header, so skipped blank lines still count and the number reported
    // matches the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty())
            continue;
        const std::size_t tab = line.find('\t');
        // Only the first tab separates; later ones stay in the meaning.
        if (tab == 0 || tab == std::string::npos || tab + 1 == line.size()) {
            *error = path + ":" + std::to_string(number) + ": a field is empty";
            return false;
        }
        const std::string code = line.substr(0, tab);
        // Keyed on the code alone, so a repeat is refused even when its meaning differs.
        if (!seen.insert(code).second) {
            *error = path + ":" + std::to_string(number) + ": " + code + " is given twice";
            return false;
        }
        contents->records.push_back(CodeRecord(code, line.substr(tab + 1)));
    }
    if (contents->records.empty()) {
        *error = path + ": no codes";
        return false;
    }
    return true;
}

}  // namespace

int RunMorphologyCommand(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: mkmodule morphology IN.tsv OUT.pdb\n");
        return 2;
    }
    std::ifstream in;
    std::string error;
    if (!OpenInputFile(argv[2], &in, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return 1;
    }
    PdbContents contents;
    contents.name = "Greek Morphology";
    contents.type = kMorphologyType;
    contents.creator = kReaderCreator;
    contents.version = 1;
    if (!ReadCodes(argv[2], in, &contents, &error)) {
        std::fprintf(stderr, "mkmodule: %s\n", error.c_str());
        return 1;
    }
    if (!WritePdbFile(argv[3], contents)) {
        std::fprintf(stderr, "mkmodule: %s: cannot write\n", argv[3]);
        return 1;
    }
    std::printf("%s: %zu morphology codes\n", argv[3], contents.records.size());
    return 0;
}
