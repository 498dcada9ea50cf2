// A stand-in for the desktop's application manager: a script that writes the arguments it
// was started with, one a line, registered in the desktop registry as the platform has it.
#pragma once

#include <filesystem>
#include <string>

#include "host/win/WinTypes.h"

// Writes the script into `folder` and returns its path.
std::filesystem::path MakeStandInManager(const std::filesystem::path& folder);
// Registers the synchronisation software `version` and the manager at `manager`.
void RegisterSyncSoftware(DWORD version, const std::filesystem::path& manager);
// The arguments the manager was started with, waited for a few seconds; empty when none came.
std::string ManagerArguments(const std::filesystem::path& manager);
