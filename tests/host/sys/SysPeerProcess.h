// Second processes for the tests of the named mutex and the instance channel: the peer
// helper started with arguments, its output read line by line with a time limit, and a
// private runtime folder shared by the test and its helpers.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace sysproc_test {

// Points XDG_RUNTIME_DIR at a fresh folder for the life of the object, so that tests see
// only their own helpers' mutexes and sockets.
class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder();
    ~PrivateRuntimeFolder();
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

    // Where the host keeps its files: <XDG_RUNTIME_DIR>/bible-host.
    std::filesystem::path HostFolder() const { return m_base / "bible-host"; }
    const std::filesystem::path& Base() const { return m_base; }

private:
    std::filesystem::path m_base;
    std::string m_previous;
    bool m_hadPrevious = false;
};

// The peer helper running as a child process. It ends when its standard input closes
// (Finish) or when killed; the destructor ends it either way.
class PeerProcess {
public:
    explicit PeerProcess(const std::vector<std::string>& arguments);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    // The next line the helper wrote, without its newline; empty after 10 s or at its end.
    std::string ReadLine();
    // Closes the helper's input and waits for it to end; its exit status.
    int Finish();
    void Kill();

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_pending;
};

}  // namespace sysproc_test
