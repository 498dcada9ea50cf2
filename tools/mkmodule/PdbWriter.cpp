// The Palm database writer of the module builder.
#include "tools/mkmodule/PdbWriter.h"

#include <cstring>
#include <fstream>
#include <system_error>

#include "PAL/data/BigEndian.h"

namespace {

// Lays the database out in memory and then replaces the target by a rename. SerializePdb reserves
// the zeroed header and record list first, because their size fixes the first record's offset,
// then appends the records in the order the offsets were given out.
constexpr std::size_t kHeaderSize = 78;
constexpr std::size_t kRecordEntrySize = 8;
// 2001-01-01 in seconds since 1904, so builds are reproducible.
constexpr std::uint32_t kBuildDate = 3061152000u;

}  // namespace

ByteString SerializePdb(const PdbContents& contents)
{
    const std::size_t count = contents.records.size();
    ByteString file(kHeaderSize + kRecordEntrySize * count, 0);
    // Stopping at 31 leaves at least one zero byte to end the name in its 32-byte field.
    std::memcpy(file.data(), contents.name.data(), std::min<std::size_t>(contents.name.size(), 31));
    WriteBigEndian16(&file[32], contents.attributes);
    WriteBigEndian16(&file[34], contents.version);
    WriteBigEndian32(&file[36], kBuildDate);
    WriteBigEndian32(&file[40], kBuildDate);
    WriteBigEndian32(&file[60], contents.type);
    WriteBigEndian32(&file[64], contents.creator);
    WriteBigEndian32(&file[68], static_cast<std::uint32_t>(count + 1));
    WriteBigEndian16(&file[76], static_cast<std::uint16_t>(count));
    // Two records of 10 and 20 bytes start at 94 and 104, and the file ends at 124.
    std::uint32_t offset = static_cast<std::uint32_t>(file.size());
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* entry = &file[kHeaderSize + kRecordEntrySize * i];
        WriteBigEndian32(entry, offset);
        WriteBigEndian32(entry + 4, static_cast<std::uint32_t>(i + 1));  // attributes 0, unique id i + 1
        offset += static_cast<std::uint32_t>(contents.records[i].size());
    }
    for (const ByteString& record : contents.records)
        file.insert(file.end(), record.begin(), record.end());
    return file;
}

bool WritePdbFile(const std::filesystem::path& path, const PdbContents& contents)
{
    const ByteString bytes = SerializePdb(contents);
    std::filesystem::path temporary = path;
    temporary += ".new";
    {
        // The inner scope closes the stream before the rename, which some systems refuse for an
        // open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out so that a late write error shows in the test below.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}
