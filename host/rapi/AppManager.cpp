// Starting the application manager with posix_spawn and an argument vector.
#include "host/rapi/AppManager.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "host/sys/DeviceFolder.h"

extern char** environ;

namespace host::rapi {

bool StartAppManager(const std::u16string& managerPath, const std::vector<std::u16string>& files) {
    std::string program = sys::ToUtf8(managerPath);
    if (program.empty() || program.front() != '/') return false;
    std::vector<std::string> arguments{program};
    for (const std::u16string& file : files) arguments.push_back(sys::ToUtf8(file));
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The manager outlives the wizard's interest in it; a watcher collects its exit status
    // so it never lingers as a zombie.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace host::rapi
