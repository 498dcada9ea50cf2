// The counting stand-ins of the C library's path calls. Each finds the library's own call once
// (dlsym RTLD_NEXT) and counts only while a count runs. Every call that this program's code and
// the C++ library make through those names is seen; what the C library calls inside itself (a
// file stream's open) is not.
#include "BenchFileCalls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <mutex>

namespace bench_files {

namespace {

// names and counts run in parallel, entry i of one belonging to entry i of the other, and both are
// guarded by the mutex. The flag is atomic so that calls outside a count can leave without
// locking.
struct Counter {
    std::atomic<bool> on{false};
    std::mutex mutex;
    std::vector<std::string> names;
    std::vector<CallCounts> counts;
};

// Made on first use, because other static constructors may open files before the globals of this
// file would be ready.
Counter& TheCounter()
{
    static Counter counter;
    return counter;
}

// Matches whole path components from the end, ignoring case and trailing slashes. For "book.db",
// "/usr/Book.db/" is cut to 12 characters, the tail starts at 5 and follows a slash, so it
// matches; "/usr/Notebook.db" does not, as an 'e' comes before the tail.
bool EndsInName(const char* path, const std::string& name)
{
    std::size_t length = std::strlen(path);
    while (length > 1 && path[length - 1] == '/')
        --length;
    if (length < name.size())
        return false;
    const char* last = path + length - name.size();
    if (last != path && last[-1] != '/')
        return false;
    return ::strncasecmp(last, name.c_str(), name.size()) == 0;
}

// Runs before the real call, so failed calls count too and the errno of the real call reaches the
// caller untouched. A path that ends in several of the names counts for each.
void Note(const char* path, bool open)
{
    Counter& counter = TheCounter();
    if (!path || !counter.on.load(std::memory_order_relaxed))
        return;
    std::lock_guard lock(counter.mutex);
    for (std::size_t i = 0; i < counter.names.size(); ++i)
        if (EndsInName(path, counter.names[i]))
            ++(open ? counter.counts[i].opens : counter.counts[i].stats);
}

template <typename Function>
Function Real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// Starts a new count from zero, or stops counting if names is empty. Stopping also drops the
// counts, so CountedCalls has to be read first.
void CountCallsReaching(const std::vector<std::string>& names)
{
    Counter& counter = TheCounter();
    std::lock_guard lock(counter.mutex);
    counter.names = names;
    counter.counts.assign(names.size(), CallCounts{});
    counter.on.store(!names.empty(), std::memory_order_relaxed);
}

// Returns a copy in the order of the names given; the count goes on.
std::vector<CallCounts> CountedCalls()
{
    Counter& counter = TheCounter();
    std::lock_guard lock(counter.mutex);
    return counter.counts;
}

}  // namespace bench_files

using bench_files::Note;
using bench_files::Real;

extern "C" {

int stat(const char* __restrict path, struct stat* __restrict info) noexcept
{
    static const auto real = Real<int (*)(const char*, struct stat*)>("stat");
    Note(path, false);
    return real(path, info);
}

int lstat(const char* __restrict path, struct stat* __restrict info) noexcept
{
    static const auto real = Real<int (*)(const char*, struct stat*)>("lstat");
    Note(path, false);
    return real(path, info);
}

// The path is compared as passed, without the folder in front, so a name with a folder part
// matches only if the path spells it out.
int fstatat(int folder, const char* __restrict path, struct stat* __restrict info, int flags) noexcept
{
    static const auto real = Real<int (*)(int, const char*, struct stat*, int)>("fstatat");
    // A status of the descriptor itself names no path.
    if (!(flags & AT_EMPTY_PATH) || *path)
        Note(path, false);
    return real(folder, path, info, flags);
}

int statx(int folder, const char* __restrict path, int flags, unsigned int mask, struct statx* __restrict info) noexcept
{
    static const auto real = Real<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    // As in fstatat, the path's first byte is read only when the flag allows an empty path.
    if (!(flags & AT_EMPTY_PATH) || *path)
        Note(path, false);
    return real(folder, path, flags, mask, info);
}

int open(const char* path, int flags, ...)
{
    static const auto real = Real<int (*)(const char*, int, ...)>("open");
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    Note(path, true);
    // The mode is handed on in either case; it is 0 when none was read.
    return real(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...)
{
    static const auto real = Real<int (*)(int, const char*, int, ...)>("openat");
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    Note(path, true);
    return real(folder, path, flags, mode);
}

long syscall(long number, ...) noexcept
{
    static const auto real = Real<long (*)(long, ...)>("syscall");
    va_list rest;
    va_start(rest, number);
    long arguments[6];
    for (long& argument : arguments)
        argument = va_arg(rest, long);
    va_end(rest);
    // For openat2 the path is the second argument, after the folder. Other system calls pass
    // through uncounted, even those that take a path.
    if (number == SYS_openat2)
        Note(reinterpret_cast<const char*>(arguments[1]), true);
    return real(number, arguments[0], arguments[1], arguments[2], arguments[3], arguments[4], arguments[5]);
}

}  // extern "C"
