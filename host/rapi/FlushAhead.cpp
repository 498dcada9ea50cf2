#include "host/rapi/FlushAhead.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace host::rapi {

FlushAhead::FlushAhead() : m_sync(::syncfs) {}

FlushAhead::FlushAhead(Sync sync) : m_sync(sync) {}

bool FlushAhead::Due(std::uint64_t bytesWritten)
{
    // The count of bytes starts again where the connection's faults are set anew.
    if (!m_counting || bytesWritten < m_bytesAt)
        m_bytesAt = bytesWritten;
    m_counting = true;
    ++m_files;
    if (m_files < kFiles && bytesWritten - m_bytesAt < kBytes)
        return false;
    std::lock_guard lock(m_mutex);
    if (!m_done)
        return false;
    // Taken for the Start that follows, so that no other can be due meanwhile.
    m_done = false;
    m_files = 0;
    m_bytesAt = bytesWritten;
    return true;
}

void FlushAhead::Start(std::vector<int> fileSystems)
{
    // The one before has finished: its thread only has to return.
    if (m_running.joinable())
        m_running.join();
    try {
        m_running = std::thread(&FlushAhead::Run, this, std::move(fileSystems));
    } catch (const std::system_error&) {
        // No thread to be had (the process's limit): the last sync does it all, as it would.
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
}

void FlushAhead::Run(std::vector<int> fileSystems)
{
    int error = 0;
    for (int fd : fileSystems)
        if (m_sync(fd) != 0 && error == 0)
            error = errno;
    std::lock_guard lock(m_mutex);
    if (m_error == 0)
        m_error = error;
    m_done = true;
}

int FlushAhead::Finish()
{
    if (m_running.joinable())
        m_running.join();
    m_files = 0;
    m_counting = false;
    std::lock_guard lock(m_mutex);
    const int error = m_error;
    m_error = 0;
    return error;
}

}  // namespace host::rapi
