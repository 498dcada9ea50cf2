// The reports of damaged user databases, waiting to be shown.
#include "content/userdata/UserDataDamage.h"

#include <cstring>
#include <deque>

namespace {

std::deque<UserDataDamage>& Pending()
{
    // Built on first use, so a report made during static initialisation finds it ready.
    static std::deque<UserDataDamage> reports;
    return reports;
}

void CopyText(char* out, std::size_t capacity, const char* text)
{
    // One byte is left for the terminator: a 48-byte field keeps at most 47 bytes. Null text gives
    // an empty string.
    std::size_t length = text ? strnlen(text, capacity - 1) : 0;
    if (length)
        std::memcpy(out, text, length);
    out[length] = '\0';
}

}  // namespace

void ReportUserDataDamage(const char* what, const char* copyPath)
{
    UserDataDamage report{};
    CopyText(report.what, sizeof report.what, what);
    CopyText(report.copyPath, sizeof report.copyPath, copyPath);
    Pending().push_back(report);
}

bool TakeUserDataDamage(UserDataDamage* out)
{
    if (Pending().empty() || !out)
        return false;
    *out = Pending().front();
    // Removed after the copy; a null out leaves the report waiting.
    Pending().pop_front();
    return true;
}
