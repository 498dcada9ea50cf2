// The hand-over at the end of the wizard: the ticked applications go to the desktop
// synchronisation software's application manager, and the device gets default preference
// blocks for the programs handed over that have no settings there yet.
#pragma once

#include <string>
#include <vector>

#include "host/win/WinTypes.h"

// The desktop registry's "MajorVersion" of the synchronisation software; 0 when unreadable.
DWORD GetSyncSoftwareMajorVersion();
// The application manager's path from the desktop registry's App Paths.
bool GetAppManagerPath(std::u16string* path);

// Starts the manager with the files that exist on the desktop, one argument each; true
// when it started, `*handedOver` then holding those files. Otherwise `*why`, when given, is
// the reason as the end of a sentence: "no application manager is registered ...".
bool RunAppManager(const std::vector<std::string>& files, std::vector<std::string>* handedOver,
                   std::string* why = nullptr);

enum class PreferencesWrite { NotNeeded, Written, Failed };

// For the first file whose path contains `trigger` (case counts): creates the device key and,
// when this call created it, writes the PREF resource as REG_BINARY. An existing key is left
// alone.
PreferencesWrite WriteDefaultPreferences(const std::vector<std::string>& files, const char16_t* keyPath,
                                         const char16_t* valueName, const char* trigger, UINT resourceId);
// Both programs' blocks; false when a write that was needed failed.
bool WriteAllDefaultPreferences(const std::vector<std::string>& files);
