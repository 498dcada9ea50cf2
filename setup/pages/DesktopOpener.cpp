#include "setup/pages/DesktopOpener.h"

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

#include "host/display/Display.h"
#include "host/sys/DeviceFolder.h"

extern char** environ;

namespace {

std::vector<std::u16string>& Opened()
{
    static std::vector<std::u16string> opened;
    return opened;
}

bool StartsWith(const std::u16string& text, std::u16string_view prefix)
{
    if (text.size() <= prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

bool IsOpenableAddress(const std::u16string& address)
{
    for (char16_t c : address)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return StartsWith(address, u"http://") || StartsWith(address, u"https://") || StartsWith(address, u"mailto:");
}

bool OpenDesktopAddress(const std::u16string& address)
{
    if (!IsOpenableAddress(address))
        return false;
    Opened().push_back(address);
    // A chosen opener (BIBLE_DESKTOP_OPENER, a program's path) runs in any case; the desktop's
    // own only when a person sits at the screen.
    const char* chosen = std::getenv("BIBLE_DESKTOP_OPENER");
    if ((!chosen || !*chosen) && !host::display::Current().HasViewer())
        return true;
    std::string program = chosen && *chosen ? chosen : "xdg-open";
    std::string text = host::sys::ToUtf8(address);
    char* argv[] = {program.data(), text.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // The opener hands the address on and ends; waiting keeps no zombie behind.
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const std::vector<std::u16string>& OpenedAddresses() { return Opened(); }
