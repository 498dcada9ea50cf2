/*
 * Hands application files to the desktop's application manager and gives the device its default
 * preference blocks. RunAppManager checks the synchronisation software's version, then looks up
 * the manager's path, then drops files that do not exist, and starts the manager only if all three
 * steps leave something to run. The preference functions do not depend on that result: they look
 * only at the file names given and at whether the device key already exists.
 */
#include "setup/pages/HandOver.h"

#include "host/rapi/AppManager.h"
#include "host/rapi/Rapi.h"
#include "host/res/Resources.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/WinReg.h"
#include "setup/app/SetupIds.h"
#include "setup/catalogue/DesktopFile.h"

DWORD GetSyncSoftwareMajorVersion()
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows CE Services", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    DWORD value = 0, type = 0, size = sizeof value;
    LONG read = RegQueryValueExW(key, u"MajorVersion", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A value of another type or size counts as unreadable, and the 0 returned then fails the
    // version test in RunAppManager.
    return read == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? value : 0;
}

bool GetAppManagerPath(std::u16string* path)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char16_t buffer[MAX_PATH] = {};
    // One character less than the buffer is offered, so the zeroed last one still ends the text if
    // the stored value has no terminator.
    DWORD type = 0, size = sizeof buffer - sizeof(char16_t);
    LONG read = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_SZ)
        return false;
    *path = buffer;
    // An entry that exists but holds an empty text counts as no manager.
    return !path->empty();
}

bool RunAppManager(const std::vector<std::string>& files, std::vector<std::string>* handedOver, std::string* why)
{
    // Cleared first, so every false return leaves the list empty.
    handedOver->clear();
    std::string ignored;
    std::string& reason = why ? *why : ignored;
    std::u16string manager;
    // Version 2 and below is refused, and so is 0, which stands for a missing or unreadable value.
    if (GetSyncSoftwareMajorVersion() <= 2) {
        reason = "the synchronisation software is not set up on this computer (no MajorVersion above 2 in the "
                 "desktop registry)";
        return false;
    }
    if (!GetAppManagerPath(&manager)) {
        reason = "no application manager is registered on this computer";
        return false;
    }
    std::vector<std::u16string> arguments;
    std::vector<std::string> existing;
    // Both lists take the same files in the same order: one in UTF-16 for the command, the other
    // unchanged for the caller to compare.
    for (const std::string& file : files) {
        if (DesktopFileExists(file)) {
            arguments.push_back(host::sys::FromUtf8(file));
            existing.push_back(file);
        }
    }
    if (arguments.empty()) {
        reason = "their files are missing";
        return false;
    }
    if (!host::rapi::StartAppManager(manager, arguments)) {
        reason = "the application manager \"" + host::sys::ToUtf8(manager) + "\" could not be started";
        return false;
    }
    *handedOver = std::move(existing);
    return true;
}

PreferencesWrite WriteDefaultPreferences(const std::vector<std::string>& files, const char16_t* keyPath,
                                         const char16_t* valueName, const char* trigger, UINT resourceId)
{
    bool wanted = false;
    // One file containing the trigger is enough, and more of them change nothing.
    for (const std::string& file : files)
        wanted = wanted || file.find(trigger) != std::string::npos;
    if (!wanted)
        return PreferencesWrite::NotNeeded;
    HKEY key;
    DWORD disposition = 0;
    if (CeRegCreateKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, 0, nullptr, &key, &disposition) != ERROR_SUCCESS)
        return PreferencesWrite::Failed;
    PreferencesWrite outcome = PreferencesWrite::NotNeeded;
    // Only a key made by this call gets the block, so settings already on the device are never
    // overwritten.
    if (disposition != REG_OPENED_EXISTING_KEY) {
        // Failure is assumed until the value is set, so a resource that is not found is reported
        // as Failed, not as NotNeeded.
        outcome = PreferencesWrite::Failed;
        HRSRC found = FindResourceW(HMODULE(), MAKEINTRESOURCEW(static_cast<WORD>(resourceId)), u"PREF");
        if (found) {
            const BYTE* block = static_cast<const BYTE*>(LockResource(LoadResource(HMODULE(), found)));
            if (CeRegSetValueEx(key, valueName, 0, REG_BINARY, block, SizeofResource(HMODULE(), found)) == ERROR_SUCCESS)
                outcome = PreferencesWrite::Written;
        }
    }
    CeRegCloseKey(key);
    return outcome;
}

bool WriteAllDefaultPreferences(const std::vector<std::string>& files)
{
    // Both writes are done before either result is tested, so a failure of the first does not skip
    // the second. NotNeeded counts as success.
    PreferencesWrite reader = WriteDefaultPreferences(files, u"Software\\ZEL\\Lumera", u"Preferences", "bible",
                                                      IDR_READER_PREFERENCES);
    PreferencesWrite sibling = WriteDefaultPreferences(files, u"Software\\ZEL\\Mardo", u"Preferences", "mardo",
                                                       IDR_SIBLING_PREFERENCES);
    return reader != PreferencesWrite::Failed && sibling != PreferencesWrite::Failed;
}
