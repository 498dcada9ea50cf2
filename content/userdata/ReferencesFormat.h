// The references database's own checks: record 0 the "History" list and record 1 the "Ribbons"
// list (each its name, then location items back to back), every later record a category (its
// 30-byte header, its name, then items); and what of a damaged one can still be read.
#pragma once

#include "content/userdata/UserDatabaseOpen.h"

// How the user knows the references database, in a damage report.
constexpr char kReferencesDbWhat[] = "bookmarks, highlights, ribbons and history";

class CReferencesFormat final : public CUserDatabaseFormat {
public:
    CReferencesFormat(u32 creator, u32 type, const char* name);

    bool IsSound(DmOpenRef database) const override;
    // Each record's readable head with the items that pass their own checks; a record that ran
    // on into the next one (its table entry lost) gives both. Missing lists come back empty.
    std::vector<RecordBytes> Salvage(DmOpenRef database) const override;
};
