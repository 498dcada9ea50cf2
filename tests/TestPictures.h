// Where tests put the pictures they draw: a folder of the build tree (BIBLE_TEST_PICTURES,
// set for every test program), so that the last run's pictures can be looked at and the
// system's temporary folder stays clean.
#pragma once

#include <filesystem>
#include <string>

inline std::string TestPicturePath(const std::string& name)
{
    const std::filesystem::path folder = BIBLE_TEST_PICTURES;
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}
