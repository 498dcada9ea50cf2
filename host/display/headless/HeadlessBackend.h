// The back end with no window: the screen stays in memory and input is scripted by
// pushing it (tests, CI).
#pragma once

#include "host/display/Display.h"

namespace host::display {

class HeadlessBackend : public Backend {
public:
    void Present() override { ++m_presentCount; }
    void PumpInput() override {}
    int PollIntervalMs() const override { return 0; }
    bool HasViewer() const override { return false; }

    int PresentCount() const { return m_presentCount; }

private:
    int m_presentCount = 0;
};

// A tap at a screen point: pen down, then pen up at the same place.
void ScriptTap(int x, int y);
void ScriptKey(int virtualKey);

}  // namespace host::display
