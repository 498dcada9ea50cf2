// Opening a user database the program keeps for the user: found by type and creator (or, when
// its header was lost, by its file name), checked against its own format, and when it fails
// those checks copied beside itself, repaired to what can still be read of it, and reported.
#pragma once

#include <vector>

#include "PAL/data/DataMgr.h"
#include "PAL/system/PalTypes.h"

using RecordBytes = std::vector<u8>;

// What one user database is, and what its format says of its records.
class CUserDatabaseFormat {
public:
    CUserDatabaseFormat(u32 creator, u32 type, const char* name, u16 version, u16 attributes, const char* what)
        : m_creator(creator), m_type(type), m_name(name), m_version(version), m_attributes(attributes), m_what(what)
    {
    }
    virtual ~CUserDatabaseFormat() = default;

    // Whether every record of a database of this version passes the format's checks.
    virtual bool IsSound(DmOpenRef database) const = 0;
    // The records to keep of a damaged database: every one (or part of one) that passes its
    // own checks, in order, with what the format needs in front put back when it was lost.
    virtual std::vector<RecordBytes> Salvage(DmOpenRef database) const = 0;

    u32 Creator() const { return m_creator; }
    u32 Type() const { return m_type; }
    const char* Name() const { return m_name; }
    u16 Version() const { return m_version; }
    u16 Attributes() const { return m_attributes; }
    // How the user knows the database, in the damage report.
    const char* What() const { return m_what; }

private:
    u32 m_creator;
    u32 m_type;
    const char* m_name;
    u16 m_version;
    u16 m_attributes;
    const char* m_what;
};

// Opens the user database for reading and writing, creating it when there is none. One whose
// record table is not as a write-back leaves it, or of this version that fails its format's
// checks, or whose header no longer names it, is first copied beside itself, then written back
// with what can be read of it, and reported (ReportUserDataDamage); when no copy can be made it
// is left as it is, reported, and null returned. The records of other versions are left to the
// caller's rules. Null when the database can be neither opened nor made.
DmOpenRef OpenOrCreateUserDatabase(const CUserDatabaseFormat& format);

// The record's bytes (empty for a record that cannot be had).
RecordBytes CopyRecord(DmOpenRef database, u16 index);
