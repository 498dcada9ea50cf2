/*
 * Counts, for tests, how often one file name is reached. An atomic flag lets a call return without
 * taking the lock while nothing is counted; once it is set, name and count are used under the
 * counter's mutex.
 */
#include "host/sys/FileTouches.h"

#include <atomic>
#include <mutex>

#include "host/sys/CaseFold.h"

namespace host::sys {

namespace {

// Whether touches are counted: asked by every file call, so kept where no first-use check guards it.
std::atomic<bool> g_counting{false};

struct Counter {
    std::mutex mutex;
    std::u16string name;
    std::size_t touches = 0;
};

Counter& TheCounter() {
    static Counter counter;
    return counter;
}

}  // namespace

void NoteFileTouch(std::u16string_view name) {
    if (!g_counting.load(std::memory_order_relaxed)) return;
    Counter& counter = TheCounter();
    std::lock_guard lock(counter.mutex);
    if (EqualIgnoringCase(name, counter.name)) ++counter.touches;
}

void testing::CountTouchesOf(const std::u16string& name) {
    Counter& counter = TheCounter();
    std::lock_guard lock(counter.mutex);
    counter.name = name;
    // Stopping with an empty name clears the count as well, so a test has to read FileTouchCount
    // first.
    counter.touches = 0;
    g_counting.store(!name.empty(), std::memory_order_relaxed);
}

std::size_t testing::FileTouchCount() {
    Counter& counter = TheCounter();
    std::lock_guard lock(counter.mutex);
    return counter.touches;
}

}  // namespace host::sys
