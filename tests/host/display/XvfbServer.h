// A private X server for one test process: started on a free display number that
// the server picks itself, stopped by its own process id.
#pragma once

#include <string>
#include <sys/types.h>

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The Xvfb binary from PATH, or empty when it is not installed.
    static std::string FindBinary();
    // Starts the server and waits until it accepts clients; sets DISPLAY to it.
    bool Start(const std::string& binary);

private:
    pid_t m_pid = -1;
};
