/*
 * Takes the figures from Linux's /proc/self files, opened anew on each call.
 */
#include "BenchMemory.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

long long StatusBytes(const char* name)
{
    std::ifstream status("/proc/self/status");
    const std::size_t length = std::strlen(name);
    // The colon must follow at once, so "VmRS" does not match "VmRSS:"; "12 kB" gives 12288.
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
            return std::atoll(line.c_str() + length + 1) * 1024;
    return 0;
}

bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}
