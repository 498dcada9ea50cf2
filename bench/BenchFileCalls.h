// Counts this process's own calls that reach a file or folder by name, as a trace of its
// system calls would list them: the status calls (stat, lstat, fstatat, statx) and the opens
// (open, openat, and openat2 through syscall), each taken in the program's place, counted and
// passed to the C library's own. A bench reports by them what its run really asks of the file
// system, whichever layer makes the call.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench_files {

struct CallCounts {
    std::size_t stats = 0;
    std::size_t opens = 0;
};

// From now on counts the calls whose path ends in one of the names (its last component,
// compared without regard to ASCII case); an empty list stops.
void CountCallsReaching(const std::vector<std::string>& names);
// The counts since CountCallsReaching, one for each of its names in order.
std::vector<CallCounts> CountedCalls();

}  // namespace bench_files
