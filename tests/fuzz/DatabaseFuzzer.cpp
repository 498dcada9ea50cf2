// Fuzz target: a database file from outside is opened, its header read, every record read,
// one changed and the order moved, and written back; what was written must open again
// with the same records.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "PAL/data/DataMgr.h"
#include "PAL/data/DatabaseSearch.h"
#include "host/sys/DeviceFolder.h"

namespace {

// The device path of the file that each run writes through the host path under g_root; both must
// name the same file.
constexpr char kPath[] = "\\My Documents\\Orvane\\Fuzz.pdb";
std::filesystem::path g_root;

void RemoveRoot() { std::filesystem::remove_all(g_root); }

// Lengths in record order, so comparing two lists shows a lost, added or reordered record where
// lengths differ, but not changed bytes.
std::vector<std::uint32_t> RecordSizes(DmOpenRef db)
{
    std::vector<std::uint32_t> sizes;
    for (std::uint16_t i = 0; i < DmNumRecords(db); ++i)
        sizes.push_back(MemHandleSize(DmGetRecord(db, i)));
    return sizes;
}

// Aborting makes the fuzzer report a crash and keep the input. It also skips atexit handlers, so
// the folder stays behind.
void Fail(const char* what)
{
    std::fprintf(stderr, "database fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "database-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the root is taken from pattern only afterwards.
    if (!mkdtemp(pattern.data()))
        Fail("no temporary folder");
    g_root = pattern;
    std::atexit(RemoveRoot);
    std::filesystem::create_directories(g_root / "My Documents" / "Orvane");
    host::sys::SetDeviceRoot(g_root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        // The inner block closes the stream, flushing the bytes to disk before the database calls
        // read them.
        std::ofstream out(g_root / "My Documents" / "Orvane" / "Fuzz.pdb", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    char name[32];
    std::uint32_t type = 0, creator = 0;
    DmDatabaseInfo(0, kPath, name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &type,
                   &creator);
    DmSearchState state = nullptr;
    char found[260];
    DmGetNextDatabaseByTypeCreator(true, &state, type, creator, false, nullptr, found);
    DmFreeSearchState(&state, nullptr);

    DmOpenRef db = DmOpenDatabase(0, kPath, 3);
    // Refusing a malformed file is a normal outcome; only failures after a successful open count.
    if (!db)
        return 0;
    // Touch every byte of every record.
    std::uint8_t sum = 0;
    for (std::uint16_t i = 0; i < DmNumRecords(db); ++i) {
        MemHandle record = DmGetRecord(db, i);
        const auto* bytes = static_cast<const std::uint8_t*>(MemHandleLock(record));
        // The sum wraps at 256 (200 + 100 gives 44) and becomes the byte written below.
        for (std::uint32_t j = 0; j < MemHandleSize(record); ++j)
            sum = static_cast<std::uint8_t>(sum + bytes[j]);
    }
    std::uint16_t count = DmNumRecords(db);
    if (count > 0) {
        MemHandle first = DmGetRecord(db, 0);
        // An empty record has no byte at offset 0 to overwrite, so it is left alone.
        if (MemHandleSize(first) > 0 && DmWrite(first, nullptr, 0, &sum, 1) != errNone)
            Fail("write inside a record failed");
        // The target is the position to insert before, so count means the end: A B C becomes B C
        // A.
        if (DmMoveRecord(db, 0, count) != errNone)
            Fail("move within the records failed");
    }
    // Taken after the move, so the list holds the new order, and before the close ends the use of
    // db.
    std::vector<std::uint32_t> sizes = RecordSizes(db);
    if (DmCloseDatabase(db) != errNone)
        Fail("write-back failed");

    db = DmOpenDatabase(0, kPath, 3);
    if (!db)
        Fail("a written database does not open again");
    if (RecordSizes(db) != sizes)
        Fail("a written database reads back other records");
    DmCloseDatabase(db);
    return 0;
}
