// The notes database's own checks: record 0 the category names (key 0xFFFF, as many
// NUL-terminated names as its count says), every later record one note (its size word the
// record's size, its text NUL-terminated within its text length); and what of a damaged one
// can still be read.
#pragma once

#include "content/userdata/UserDatabaseOpen.h"

// How the user knows the notes database, in a damage report.
constexpr char kNotesDbWhat[] = "notes";

class CNotesFormat final : public CUserDatabaseFormat {
public:
    CNotesFormat(u32 creator, u32 type, const char* name);

    bool IsSound(DmOpenRef database) const override;
    // Every note found in the records, also two run together when the table lost an entry;
    // the names record, or "General" alone when it was lost, with notes of a lost category
    // moved to category 0.
    std::vector<RecordBytes> Salvage(DmOpenRef database) const override;
};
