/*
 * Keeps one input queue and one owned back end for the whole process, both built on first use,
 * with events leaving in the order they came.
 */
#include "host/display/Display.h"

#include <deque>

#include "host/display/headless/HeadlessBackend.h"

namespace host::display {
namespace {

std::deque<InputEvent>& Queue()
{
    static std::deque<InputEvent> queue;
    return queue;
}

std::unique_ptr<Backend>& Slot()
{
    static std::unique_ptr<Backend> backend = std::make_unique<HeadlessBackend>();
    return backend;
}

}  // namespace

void PushInput(const InputEvent& event) { Queue().push_back(event); }

bool PopInput(InputEvent* out)
{
    if (Queue().empty())
        return false;
    *out = Queue().front();
    Queue().pop_front();
    return true;
}

bool HasInput() { return !Queue().empty(); }

void ClearInput() { Queue().clear(); }

Backend& Current() { return *Slot(); }

// Destroys the former back end, so a reference from Current must not be kept across this call.
void Install(std::unique_ptr<Backend> backend) { Slot() = std::move(backend); }

}  // namespace host::display
