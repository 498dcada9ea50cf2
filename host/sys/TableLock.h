// The lock of a table the process's threads share, taken only once the process has a second
// thread. Each file call takes several such locks, and a process with one thread, as the
// programs are for most or all of their run, has no one to keep out. The C library tells
// when a second thread has been started; from then on the lock is always taken. A section
// under it never starts a thread.
#pragma once

#include <sys/single_threaded.h>

#include <mutex>

namespace host::sys {

class TableLock {
public:
    explicit TableLock(std::mutex& mutex) : m_mutex(__libc_single_threaded ? nullptr : &mutex) {
        if (m_mutex) m_mutex->lock();
    }
    ~TableLock() {
        if (m_mutex) m_mutex->unlock();
    }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

private:
    std::mutex* m_mutex;
};

}  // namespace host::sys
