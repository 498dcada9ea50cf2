// The armed file faults: one countdown per kind of operation.
#include "host/sys/FileFaults.h"

#include <array>
#include <mutex>

#include "host/sys/TableLock.h"

namespace host::sys {

namespace {

// One slot per enumerator of FileOperation, whose value is the index: a new kind needs this raised
// too.
constexpr std::size_t kKinds = 5;

struct FaultState {
    std::mutex mutex;
    std::array<int, kKinds> countdown{};  // 0 = not armed
};

FaultState& State() {
    static FaultState state;
    return state;
}

}  // namespace

bool ShouldFailFileOperation(FileOperation kind) {
    FaultState& state = State();
    TableLock lock(state.mutex);
    int& countdown = state.countdown[static_cast<std::size_t>(kind)];
    if (countdown == 0) return false;
    // Armed with 3, the count goes 3 to 2, 2 to 1, 1 to 0: two calls pass, the third fails and
    // leaves the slot disarmed.
    return --countdown == 0;
}

namespace testing {

void FailFileOperation(FileOperation kind, int nth) {
    FaultState& state = State();
    TableLock lock(state.mutex);
    // A count of zero or below disarms the kind; arming again replaces a running count.
    state.countdown[static_cast<std::size_t>(kind)] = nth > 0 ? nth : 0;
}

void ClearFileFaults() {
    FaultState& state = State();
    TableLock lock(state.mutex);
    state.countdown.fill(0);
}

}  // namespace testing

}  // namespace host::sys
