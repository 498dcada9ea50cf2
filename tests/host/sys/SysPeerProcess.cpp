// Starting the peer helper with pipes on its standard input and output.
#include "SysPeerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

// Starts the helper with a pipe at each end, cuts its output into lines, and ends it by closing
// its input or by SIGKILL. The child inherits this process's environment, so a
// PrivateRuntimeFolder must exist before the peer starts if both are to use the same folder. A pid
// of -1 means there is no child to wait for, which keeps Kill and the destructor from signalling a
// process already reaped.
extern char** environ;

namespace sysproc_test {

PrivateRuntimeFolder::PrivateRuntimeFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "sysproc-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so pattern then holds the real path.
    if (mkdtemp(pattern.data()))
        m_base = pattern;
    if (const char* previous = std::getenv("XDG_RUNTIME_DIR")) {
        m_previous = previous;
        m_hadPrevious = true;
    }
    setenv("XDG_RUNTIME_DIR", m_base.c_str(), 1);
}

PrivateRuntimeFolder::~PrivateRuntimeFolder()
{
    if (m_hadPrevious)
        setenv("XDG_RUNTIME_DIR", m_previous.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(m_base, ignored);
}

PeerProcess::PeerProcess(const std::vector<std::string>& arguments)
{
    int toChild[2], fromChild[2];
    // Close-on-exec keeps the pipes' original descriptors out of the helper, and only the dup2
    // copies survive. A helper that held the write end of its own input would never see that input
    // close.
    if (pipe2(toChild, O_CLOEXEC) != 0)
        return;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    std::vector<std::string> all{SYS_PEER_HELPER};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, SYS_PEER_HELPER, &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With the child's ends closed here, m_output reaches its end once the helper is gone.
    close(toChild[0]);
    close(fromChild[1]);
    m_input = toChild[1];
    m_output = fromChild[0];
}

PeerProcess::~PeerProcess()
{
    if (m_pid > 0)
        Kill();
    if (m_input >= 0)
        close(m_input);
    if (m_output >= 0)
        close(m_output);
}

std::string PeerProcess::ReadLine()
{
    for (;;) {
        // One read may bring several lines or part of one. With "first\nex" pending, this returns
        // "first" and keeps "ex" for the next call.
        std::size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return line;
        }
        pollfd ready{m_output, POLLIN, 0};
        if (m_output < 0 || poll(&ready, 1, 10000) <= 0)
            return "";
        char buffer[256];
        ssize_t n = read(m_output, buffer, sizeof buffer);
        if (n <= 0)
            return "";
        m_pending.append(buffer, static_cast<std::size_t>(n));
    }
}

int PeerProcess::Finish()
{
    if (m_input >= 0) {
        close(m_input);
        m_input = -1;
    }
    int status = -1;
    // This is the raw wait status: 0 for a normal exit with code 0, but 256 for exit code 1.
    if (m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid)
        m_pid = -1;
    return status;
}

void PeerProcess::Kill()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

}  // namespace sysproc_test
