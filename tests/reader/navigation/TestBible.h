// A KJV module made with mkmodule for the tests that need a Bible open: every verse "v",
// English book names, entered in the database list and opened as the main Bible.
#pragma once

#include <filesystem>

#include "PAL/system/PalTypes.h"

class CNavigationTestApp;

constexpr u32 kTestBibleType = 0x4B4A5642;  // 'KJVB'

// Gtest failures when the module can't be made or opened.
void InstallTestBible(CNavigationTestApp& app, const std::filesystem::path& root);
