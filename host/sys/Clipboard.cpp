// The in-process clipboard: one data handle per format, owned by the clipboard.
#include "host/sys/Clipboard.h"

#include <map>
#include <mutex>

#include "host/sys/KernelObjects.h"
#include "host/sys/LocalMemoryObject.h"
#include "host/win/WinConstants.h"
#include "host/win/WinUser.h"

namespace {

constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

// The mutex guards both other fields. `open` is one flag for the whole process and records no
// owner, neither window nor thread.
struct ClipboardState {
    std::mutex mutex;
    bool open = false;
    std::map<UINT, HANDLE> data;
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

// The caller holds the mutex; the handles are closed here, so pointers or copies of them kept
// elsewhere are stale afterwards.
void FreeAll(ClipboardState& state) {
    for (auto& [format, handle] : state.data) CloseHandle(handle);
    state.data.clear();
}

}  // namespace

// A second open fails until CloseClipboard, even from the thread that holds it open.
BOOL OpenClipboard(HWND) {
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.open) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    state.open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    // The data stays: closing ends only the access, and a later open finds the same handles.
    state.open = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    FreeAll(state);
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return HANDLE();
    }
    // Refused before the map is touched: indexing it first would leave an empty entry, which
    // IsClipboardFormatAvailable would count as data.
    if (!host::sys::MemoryFromHandle(memory)) return HANDLE();
    HANDLE& slot = state.data[format];
    // Setting the handle that the slot already holds must not close it, or the clipboard would
    // keep a dead handle.
    if (slot && slot != memory) CloseHandle(slot);
    slot = memory;
    return memory;
}

HANDLE GetClipboardData(UINT format) {
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return HANDLE();
    }
    auto found = state.data.find(format);
    // A format without data gives null and leaves the last error as it was, unlike a clipboard
    // that is not open.
    return found == state.data.end() ? HANDLE() : found->second;
}

// Works whether or not the clipboard is open.
BOOL IsClipboardFormatAvailable(UINT format) {
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    return state.data.count(format) ? TRUE : FALSE;
}
