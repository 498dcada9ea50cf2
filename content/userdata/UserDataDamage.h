// What the user is to be told of damaged user databases: each one found damaged since the last
// telling, with where the copy of its damaged file was kept. The reader shows them when it can.
#pragma once

#include <cstdint>

struct UserDataDamage {
    // How the user knows the database ("notes", say).
    char what[48];
    // The device path of the copy of the damaged file; empty when none could be made (the file
    // was then left as it was and the database not used).
    char copyPath[260];
};

void ReportUserDataDamage(const char* what, const char* copyPath);
// Hands out the oldest report not yet shown; false when there is none.
bool TakeUserDataDamage(UserDataDamage* out);
