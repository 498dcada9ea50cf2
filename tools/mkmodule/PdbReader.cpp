// The Palm database layout read back: the 78-byte header, the record list, the records.
#include "tools/mkmodule/PdbReader.h"
#include "tools/mkmodule/InputFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "PAL/data/BigEndian.h"

namespace {

// Slices a database image into records. ReadPdbFile loads the whole file and ParsePdb checks the
// header size, then the list, then each offset, so that every read stays within bytes already
// proved present. The result is built aside and handed over at the end, so a refused file leaves
// the caller's object as it was.
constexpr std::size_t kHeaderSize = 78;
constexpr std::size_t kRecordEntrySize = 8;

}  // namespace

bool ParsePdb(const ByteString& file, PdbContents* out, std::string* error)
{
    if (file.size() < kHeaderSize) {
        *error = "shorter than a database header";
        return false;
    }
    const std::size_t count = ReadBigEndian16(&file[76]);
    const std::size_t listEnd = kHeaderSize + kRecordEntrySize * count;
    if (listEnd > file.size()) {
        *error = "the record list runs past the file";
        return false;
    }
    PdbContents contents;
    // Bounded to the 32-byte field, which may hold no NUL.
    contents.name.assign(reinterpret_cast<const char*>(file.data()), strnlen(reinterpret_cast<const char*>(file.data()), 32));
    contents.attributes = ReadBigEndian16(&file[32]);
    contents.version = ReadBigEndian16(&file[34]);
    contents.type = ReadBigEndian32(&file[60]);
    contents.creator = ReadBigEndian32(&file[64]);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t start = ReadBigEndian32(&file[kHeaderSize + kRecordEntrySize * i]);
        // An entry stores no length, so a record ends where the next starts and the last at the
        // file's end: starts 94 and 150 in a 200-byte file give 56 and 50 bytes.
        const std::size_t end =
            i + 1 < count ? ReadBigEndian32(&file[kHeaderSize + kRecordEntrySize * (i + 1)]) : file.size();
        // Equal offsets pass and give an empty record.
        if (start < listEnd || start > end || end > file.size()) {
            *error = "record " + std::to_string(i) + " lies outside the file";
            return false;
        }
        contents.records.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(start),
                                      file.begin() + static_cast<std::ptrdiff_t>(end));
    }
    *out = std::move(contents);
    return true;
}

bool ReadPdbFile(const std::filesystem::path& path, PdbContents* out, std::string* error)
{
    std::ifstream in;
    if (!OpenInputFile(path, &in, error))
        return false;
    const ByteString file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParsePdb(file, out, error);
}
