/*
 * Hands web and mail addresses to an opener program and waits for its verdict. OpenAddressOrSay is
 * the route that tells the person: it checks the address, looks for an opener, lets
 * OpenDesktopAddress run it, and shows a message if either step fails. Addresses that
 * OpenDesktopAddress accepts are also kept in a list for the whole run, which OpenedAddresses
 * exposes.
 */
#include "setup/catalogue/DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "host/display/Display.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/WinUser.h"

extern char** environ;

namespace {

std::vector<std::u16string>& Opened()
{
    static std::vector<std::u16string> opened;
    return opened;
}

bool StartsWith(const std::u16string& text, std::u16string_view prefix)
{
    // Something must follow the prefix: "mailto:" alone fails, "MAILTO:a" passes. Only the text is
    // lowered, so the prefix must be given in lower case.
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
    // Recorded before anything is started, so the list also holds addresses whose opener then
    // failed or was not run.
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
    // The caller blocks here until the opener exits. A nonzero exit code or an end by signal
    // counts as failure.
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool DesktopOpenerInstalled()
{
    if (const char* chosen = std::getenv("BIBLE_DESKTOP_OPENER"); chosen && *chosen)
        return true;
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    // Takes one PATH entry per turn. An empty entry is skipped, not read as the current folder.
    while (!folders.empty()) {
        std::size_t cut = folders.find(':');
        std::string folder(folders.substr(0, cut));
        if (!folder.empty() && ::access((folder + "/xdg-open").c_str(), X_OK) == 0)
            return true;
        folders.remove_prefix(cut == std::string_view::npos ? folders.size() : cut + 1);
    }
    return false;
}

void OpenAddressOrSay(HWND owner, const std::u16string& address)
{
    // An address of another form is dropped without a message.
    if (!IsOpenableAddress(address))
        return;
    if (DesktopOpenerInstalled() && OpenDesktopAddress(address))
        return;
    std::u16string text = u"This computer has no program set up to open \"" + address +
                          u"\". Please open it in your web browser or mail program.";
    ::MessageBoxW(owner, text.c_str(), u"Setup Information", MB_OK | MB_ICONASTERISK);
}

const std::vector<std::u16string>& OpenedAddresses() { return Opened(); }
