// Header fields of database files: read from a file without opening the database or from
// an open database, set through an open and a write-back, and the path and card of an open
// database.
#include <cstring>

#include "PAL/data/DatabasePath.h"
#include "PAL/data/OpenDatabase.h"
#include "host/sys/CrtFiles.h"

namespace {

// Moves header fields between database files and callers, with a null pointer meaning that the
// caller has no interest in that field. DmDatabaseInfo reads just the header bytes from the file,
// while DmOpenDatabaseHeader uses the decoded header of an open database; both pass it to
// CopyHeaderOut. DmSetDatabaseInfo opens the database, overwrites the chosen fields and closes it,
// and that close is what brings them to the file.
template <typename T>
void CopyOut(T* out, T value)
{
    if (out)
        *out = value;
}

// A null input keeps the field's present value.
template <typename T>
void CopyIn(T& field, const T* in)
{
    if (in)
        field = *in;
}

void CopyHeaderOut(const DatabaseHeader& header, char* name, std::uint16_t* attributes, std::uint16_t* version,
                   std::uint32_t* crDate, std::uint32_t* modDate, std::uint32_t* bckUpDate, std::uint32_t* modNum,
                   std::uint32_t* type, std::uint32_t* creator)
{
    if (name) {
        // Callers hold 32-byte buffers: a name filling the whole field loses its last byte.
        std::size_t length = strnlen(header.name, sizeof header.name - 1);
        std::memcpy(name, header.name, length);
        name[length] = '\0';
    }
    CopyOut(attributes, header.attributes);
    CopyOut(version, header.version);
    CopyOut(crDate, header.creationDate);
    CopyOut(modDate, header.modificationDate);
    CopyOut(bckUpDate, header.lastBackupDate);
    CopyOut(modNum, header.modificationNumber);
    CopyOut(type, header.type);
    CopyOut(creator, header.creator);
}

}  // namespace

// The record table is not looked at, so a file with a damaged table still gives its header. On an
// error no output has been written, and the two info id outputs are ignored in either case.
Err DmDatabaseInfo(std::uint16_t /*cardNo*/, const char* dbID, char* name, std::uint16_t* attributes,
                   std::uint16_t* version, std::uint32_t* crDate, std::uint32_t* modDate, std::uint32_t* bckUpDate,
                   std::uint32_t* modNum, std::uint32_t* /*appInfoID*/, std::uint32_t* /*sortInfoID*/,
                   std::uint32_t* type, std::uint32_t* creator)
{
    std::u16string path = WidePath(dbID);
    if (path.empty())
        return dmErrorClass;
    host::sys::DeviceFile* file = host::sys::OpenDeviceFile(path.c_str(), "rb");
    if (!file)
        return dmErrorClass;
    std::uint8_t bytes[kDatabaseHeaderSize];
    std::size_t read = host::sys::ReadDeviceFile(file, bytes, sizeof bytes);
    host::sys::CloseDeviceFile(file);
    // Fewer than 72 bytes cannot be a whole header, and decoding them would read unset parts of
    // the buffer.
    if (read != sizeof bytes)
        return dmErrCorruptDatabase;
    CopyHeaderOut(DecodeDatabaseHeader(bytes), name, attributes, version, crDate, modDate, bckUpDate, modNum, type,
                  creator);
    return errNone;
}

// Reports the header in memory, which may hold changes that are not in the file yet.
Err DmOpenDatabaseHeader(DmOpenRef dbP, char* name, std::uint16_t* attributes, std::uint16_t* version,
                         std::uint32_t* crDate, std::uint32_t* modDate, std::uint32_t* bckUpDate)
{
    if (!dbP)
        return dmErrorClass;
    CopyHeaderOut(dbP->header, name, attributes, version, crDate, modDate, bckUpDate, nullptr, nullptr, nullptr);
    return errNone;
}

Err DmSetDatabaseInfo(std::uint16_t cardNo, const char* dbID, const char* name, const std::uint16_t* attributes,
                      const std::uint16_t* version, const std::uint32_t* crDate, const std::uint32_t* modDate,
                      const std::uint32_t* bckUpDate, const std::uint32_t* modNum,
                      const std::uint32_t* /*appInfoID*/, const std::uint32_t* /*sortInfoID*/,
                      const std::uint32_t* type, const std::uint32_t* creator)
{
    // The open's own error is reduced to dmErrorClass here; DmGetLastErr still has it.
    DmOpenRef db = DmOpenDatabase(cardNo, dbID, 0);
    if (!db)
        return dmErrorClass;
    DatabaseHeader& header = db->header;
    if (name)
        SetDatabaseName(header, name);
    CopyIn(header.attributes, attributes);
    CopyIn(header.version, version);
    CopyIn(header.creationDate, crDate);
    CopyIn(header.modificationDate, modDate);
    CopyIn(header.lastBackupDate, bckUpDate);
    CopyIn(header.modificationNumber, modNum);
    CopyIn(header.type, type);
    CopyIn(header.creator, creator);
    // Set even when every input is null, so a successful open leads to a rewrite of the file.
    db->changed = 1;
    // The close stamps the current time only if the caller gave no modification date; otherwise
    // the stamp would overwrite the date just set.
    return CloseOpenDatabase(db, modDate == nullptr);
}

Err DmOpenDatabaseInfo(DmOpenRef dbP, char* dbID, std::uint16_t* /*openCount*/, std::uint16_t* /*mode*/,
                       std::uint16_t* cardNo, bool* resDB)
{
    if (!dbP)
        return dmErrorClass;
    // The caller's buffer must have room for the whole path that was given to the open, with its
    // NUL.
    if (dbID)
        std::strcpy(dbID, dbP->path);
    CopyOut(cardNo, std::uint16_t(0));
    CopyOut(resDB, false);
    return errNone;
}
