// Two real processes of one program: the second start hands its command line to the
// first and ends.
#include <gtest/gtest.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A child process with its standard output read line by line.
class Child {
public:
    explicit Child(const std::vector<std::string>& args)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_out = fds[0];
    }
    ~Child()
    {
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            close(m_out);
    }

    // The next line of output, or "" when none came within the time.
    std::string NextLine(int timeoutMs = 15000)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            auto nl = m_buffer.find('\n');
            if (nl != std::string::npos) {
                std::string line = m_buffer.substr(0, nl);
                m_buffer.erase(0, nl + 1);
                return line;
            }
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            deadline - std::chrono::steady_clock::now()).count());
            if (left <= 0)
                return "";
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, left) <= 0)
                return "";
            char chunk[256];
            ssize_t n = read(m_out, chunk, sizeof chunk);
            if (n <= 0)
                return "";
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // The exit status, waiting at most the time; -1000 when it did not end.
    int Wait(int timeoutMs = 15000)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_reaped = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
            usleep(20000);
        }
        return -1000;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    bool m_reaped = false;
    std::string m_buffer;
};

std::string AppPath() { return std::filesystem::canonical("/proc/self/exe").parent_path() / "pal_instance_app"; }

}  // namespace

TEST(Instance, ASecondStartHandsItsCommandLineToTheFirst)
{
    std::string root = std::filesystem::temp_directory_path() / ("pal-instance-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    std::vector<std::string> base = {AppPath(), "--display=headless", "--root=" + root};
    auto withArgs = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = base;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };

    Child first(base);
    ASSERT_EQ(first.NextLine(), "start:0000");
    // Reads up to the expected line; activation reports on the way are fine, any other
    // relaunch is not.
    auto await = [&](const std::string& expected) {
        for (std::string line = first.NextLine(); !line.empty(); line = first.NextLine()) {
            if (line == expected)
                return true;
            EXPECT_EQ(line.rfind("activated:", 0), 0u) << "unexpected: " << line;
        }
        return false;
    };
    ASSERT_TRUE(await("ready"));

    {
        Child second(withArgs({"Genesis", "1"}));
        EXPECT_EQ(second.Wait(), 255) << "the second start ends with -1";
    }
    EXPECT_TRUE(await("relaunch:Genesis 1"));

    {
        // An empty command line only brings the first instance's titled form to the front.
        Child second(base);
        EXPECT_EQ(second.Wait(), 255);
    }
    EXPECT_TRUE(await("activated:1000"));

    {
        Child second(withArgs({"stop"}));
        EXPECT_EQ(second.Wait(), 255);
    }
    EXPECT_TRUE(await("relaunch:stop"));
    EXPECT_TRUE(await("stopped"));
    EXPECT_EQ(first.Wait(), 0);
    std::filesystem::remove_all(root);
}
