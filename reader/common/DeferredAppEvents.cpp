// Events kept back while a form's handler runs a nested message loop.
#include "reader/common/DeferredAppEvents.h"

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/system/MemBlock.h"
#include "reader/common/ReaderEvents.h"

namespace {

// What a kept event owns, freed when it can no longer be delivered.
void FreeEventData(const PalEvent& event)
{
    if (event.eType == applySelectionEvent) {
        MemBlockFree(ReadApplySelectionRequest(event).copy);
    } else if (event.eType == relaunchEvent) {
        void* block = event.data.relaunch.launchBlock;
        // The command line is a second block reached through the launch block, so it is freed
        // first, while the pointer to it can still be read.
        if (block && IsLaunchBlock(block, launchOpenCommandLine))
            MemBlockFree(LaunchBlockPointer(block));
        MemBlockFree(block);
    }
}

}  // namespace

DeferredAppEvents::~DeferredAppEvents()
{
    for (const PalEvent& event : m_kept)
        FreeEventData(event);
}

bool DeferredAppEvents::Keep(const PalEvent& event)
{
    if (m_depth == 0)
        return false;
    m_kept.push_back(event);
    return true;
}

bool DeferredAppEvents::KeepStop()
{
    if (m_depth == 0)
        return false;
    m_stopKept = true;
    return true;
}

void DeferredAppEvents::LeaveHandler()
{
    // From depth 2, the first leave only lowers the count to 1; the second reaches 0 and goes on.
    // At depth 0 the call is ignored, or the unsigned count would wrap.
    if (m_depth == 0 || --m_depth > 0)
        return;
    std::vector<PalEvent> kept;
    // Emptying the member first keeps the destructor from freeing blocks that the queue's events
    // now own.
    kept.swap(m_kept);
    for (const PalEvent& event : kept)
        if (!EvtAddEventToQueue(&event))
            FreeEventData(event);
    if (m_stopKept) {
        m_stopKept = false;
        PostAppStop();
    }
}
