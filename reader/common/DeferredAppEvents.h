// The events that close modules or forms (a selection to apply, a relaunch, the program's
// stop) wait here while a handler of a form runs a message loop of its own, and go back on
// the queue when the outermost such handler returns: nothing is released under a handler
// that is still running.
#pragma once

#include <vector>

#include "PAL/ApplicationLib/PalEvent.h"

class DeferredAppEvents {
public:
    DeferredAppEvents() = default;
    ~DeferredAppEvents();
    DeferredAppEvents(const DeferredAppEvents&) = delete;
    DeferredAppEvents& operator=(const DeferredAppEvents&) = delete;

    void EnterHandler() { ++m_depth; }
    // Leaving the outermost handler queues what was kept, in the order it came, the stop last.
    void LeaveHandler();
    bool InHandler() const { return m_depth > 0; }

    // Keeps the event (and what it points to) while a handler runs; false when none runs.
    bool Keep(const PalEvent& event);
    bool KeepStop();

    u32 KeptCount() const { return static_cast<u32>(m_kept.size()) + (m_stopKept ? 1 : 0); }

private:
    std::vector<PalEvent> m_kept;
    u32 m_depth = 0;
    bool m_stopKept = false;
};

// Marks a running handler for the lifetime of the object.
class DeferringScope {
public:
    explicit DeferringScope(DeferredAppEvents& events) : m_events(events) { m_events.EnterHandler(); }
    ~DeferringScope() { m_events.LeaveHandler(); }
    DeferringScope(const DeferringScope&) = delete;
    DeferringScope& operator=(const DeferringScope&) = delete;

private:
    DeferredAppEvents& m_events;
};
