// Starts the disk on a batch's data while the rest is still being copied. A batch waits for
// the disk once, at its end; with thousands of files that wait is as long as the copying,
// and the disk sits idle until then. Once enough has gathered, one sync of the file systems
// runs on a thread of its own, so that the last sync finds less left to write. Only the last
// sync is what a caller waits for: one that ran ahead and failed is told by the next Finish.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace host::rapi {

class FlushAhead {
public:
    // 0, or -1 with errno, as syncfs answers.
    using Sync = int (*)(int fd);

    // A sync runs ahead once this many files, or this many bytes, were left to the last sync
    // since the one before began: at a few thousand small files the disk's work is worth a
    // thread's start, and much less would make the file system commit over and over.
    static constexpr std::size_t kFiles = 2048;
    static constexpr std::uint64_t kBytes = 4ull * 1024 * 1024;

    // Syncs the file systems with syncfs, or with `sync` in its place.
    FlushAhead();
    explicit FlushAhead(Sync sync);
    FlushAhead(const FlushAhead&) = delete;
    FlushAhead& operator=(const FlushAhead&) = delete;
    ~FlushAhead() { Finish(); }

    // One more file's data was left to the last sync, `bytesWritten` counting every byte
    // written so far: true when a sync should start ahead now (none is running), and then
    // Start must follow.
    bool Due(std::uint64_t bytesWritten);
    // Starts it on a descriptor of each file system the files went to, which stay open
    // until Finish.
    void Start(std::vector<int> fileSystems);
    // Waits for the sync that runs ahead, if any; 0, or the errno of the first that failed
    // since the last Finish.
    int Finish();

private:
    void Run(std::vector<int> fileSystems);

    Sync m_sync;
    std::size_t m_files = 0;        // noted since the last sync ahead began
    std::uint64_t m_bytesAt = 0;    // bytesWritten when it began, or at the first file noted
    bool m_counting = false;        // m_bytesAt is set: a file was noted since the last Finish
    std::thread m_running;
    std::mutex m_mutex;             // guards the two below, set by the running sync
    bool m_done = true;             // no sync runs ahead, or is due to
    int m_error = 0;
};

}  // namespace host::rapi
