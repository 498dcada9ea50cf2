// Events as kernel objects; waits poll, sleeping in small steps so the fake clock moves.
#include "host/sys/Events.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "host/sys/Clock.h"
#include "host/sys/FileErrors.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/Process.h"

namespace host::sys {

namespace {

class EventObject : public KernelObject {
public:
    EventObject(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}

    void Set(bool signalled) {
        std::lock_guard lock(m_mutex);
        m_signalled = signalled;
        m_signalAt.reset();
    }
    void SetAt(DWORD tick) {
        std::lock_guard lock(m_mutex);
        m_signalAt = tick;
    }
    // True when signalled, resetting an auto-reset event.
    bool TakeSignal() {
        std::lock_guard lock(m_mutex);
        // A due tick counts as reached while the difference is below half the tick range,
        // so a wrap of the tick count does not postpone it by 49 days.
        if (m_signalAt && static_cast<std::int32_t>(TickCount() - *m_signalAt) >= 0) {
            m_signalled = true;
            m_signalAt.reset();
        }
        if (!m_signalled) return false;
        if (!m_manualReset) m_signalled = false;
        return true;
    }

private:
    std::mutex m_mutex;
    bool m_manualReset;
    bool m_signalled;
    std::optional<DWORD> m_signalAt;
};

EventObject* EventOf(HANDLE handle) { return dynamic_cast<EventObject*>(LookupKernelObject(handle)); }

}  // namespace

bool SignalEventAtTick(HANDLE event, DWORD tick) {
    EventObject* object = EventOf(event);
    if (!object) return false;
    object->SetAt(tick);
    return true;
}

}  // namespace host::sys

using host::sys::EventOf;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR) {
    return RegisterKernelObject(std::make_unique<host::sys::EventObject>(manualReset != FALSE, initialState != FALSE));
}

namespace {

BOOL SetEventState(HANDLE event, bool signalled) {
    host::sys::EventObject* object = EventOf(event);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->Set(signalled);
    return TRUE;
}

}  // namespace

BOOL SetEvent(HANDLE event) { return SetEventState(event, true); }

BOOL ResetEvent(HANDLE event) { return SetEventState(event, false); }

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
    host::sys::EventObject* object = EventOf(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    DWORD start = GetTickCount();
    for (;;) {
        if (object->TakeSignal()) return WAIT_OBJECT_0;
        DWORD waited = GetTickCount() - start;
        if (timeoutMs != INFINITE && waited >= timeoutMs) return WAIT_TIMEOUT;
        Sleep(timeoutMs == INFINITE ? 10 : std::min<DWORD>(10, timeoutMs - waited));
    }
}
