// Locale settings of the user default locale, with overrides for tests.
#include "host/sys/Locale.h"

#include <map>
#include <mutex>

#include "host/sys/FileErrors.h"
#include "host/win/WinUser.h"

namespace host::sys {

namespace {

// Answers locale queries from a few fixed texts, which tests can replace setting by setting.
// GetLocaleInfoW checks its arguments, has LookUpSetting copy the text into a local string, then
// either measures that string or copies it out. The overrides live in one process-wide state, and
// its mutex is held for each access to the map.
struct LocaleState {
    std::mutex mutex;
    std::map<LCTYPE, std::u16string> overrides;
};

LocaleState& State() {
    static LocaleState state;
    return state;
}

}  // namespace

namespace testing {

void SetLocaleSetting(LCTYPE type, const std::u16string& value) {
    LocaleState& state = State();
    std::lock_guard lock(state.mutex);
    state.overrides[type] = value;
}

void ResetLocaleSettings() {
    LocaleState& state = State();
    std::lock_guard lock(state.mutex);
    state.overrides.clear();
}

}  // namespace testing

// The setting's text; false when it is missing.
static bool LookUpSetting(LCTYPE type, std::u16string* out) {
    {
        LocaleState& state = State();
        std::lock_guard lock(state.mutex);
        // An override settles the answer even when it is empty: the setting then counts as missing
        // and the defaults below are not tried.
        if (auto found = state.overrides.find(type); found != state.overrides.end()) {
            *out = found->second;
            return !out->empty();
        }
    }
    switch (type) {
    case LOCALE_SDATE: *out = u"/"; return true;
    case LOCALE_STIME: *out = u":"; return true;
    case LOCALE_SSHORTDATE: *out = u"M/d/yyyy"; return true;
    case LOCALE_IDATE: *out = u"0"; return true;
    default: return false;
    }
}

}  // namespace host::sys

int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int dataChars) {
    std::u16string value;
    bool knownLocale = locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT || locale == 0x0409;
    if (!knownLocale || dataChars < 0 || !host::sys::LookUpSetting(type, &value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Counts the NUL too: "M/d/yyyy" has 8 characters, so 9 are needed and a buffer of 8 fails.
    int needed = static_cast<int>(value.size()) + 1;
    // Comes before the null check, since a caller asking for the size may pass no buffer.
    if (dataChars == 0) return needed;
    if (!data || dataChars < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    value.copy(data, value.size());
    data[value.size()] = u'\0';
    return needed;
}
