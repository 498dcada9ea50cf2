/*
 * Sets up a shell script in the place of the desktop's application manager and reads back what it
 * was called with. A test first writes the script, then enters its path and a version in the
 * registry, runs the code that starts it, and last collects the arguments. The script and the
 * reader share only a file name, the script's own path with ".args" added, so both sides must keep
 * that suffix alike.
 */
#include "tests/setup/StandInManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "host/sys/WinReg.h"

std::filesystem::path MakeStandInManager(const std::filesystem::path& folder)
{
    std::filesystem::path manager = folder / "manager";
    // The arguments go to ".part" first and are renamed when complete, so a reader that sees
    // ".args" never finds it half written. The temporary stream closes at the end of the
    // statement, before the script can be started.
    std::ofstream(manager) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"\n"
                              "mv \"$0.part\" \"$0.args\"\n";
    std::filesystem::permissions(manager, std::filesystem::perms::owner_all);
    return manager;
}

void RegisterSyncSoftware(DWORD version, const std::filesystem::path& manager)
{
    HKEY key;
    // A failed ASSERT returns from this function only; the calling test goes on.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows CE Services", 0, nullptr, 0, 0, nullptr,
                              &key, nullptr), ERROR_SUCCESS);
    RegSetValueExW(key, u"MajorVersion", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&version), sizeof version);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE",
                              0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    std::u16string path = manager.u16string();
    // The size is in bytes and counts the closing zero: a path of 10 units gives (10 + 1) * 2 =
    // 22.
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * 2));
    RegCloseKey(key);
}

std::string ManagerArguments(const std::filesystem::path& manager)
{
    std::filesystem::path args = manager.string() + ".args";
    // At most 300 waits of 10 ms, about three seconds. If the file never comes, the stream below
    // fails to open and the result is an empty string.
    for (int i = 0; i < 300 && !std::filesystem::exists(args); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(args);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
