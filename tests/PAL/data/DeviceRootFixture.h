// A fresh device root per test with the clock frozen, and helpers to put raw bytes into
// device files and read them back, for the data manager's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class DeviceRootFixture : public ::testing::Test {
protected:
    // 2023-11-14 22:13:20 UTC, the moment the tests start at.
    static constexpr std::int64_t kStartSeconds1970 = 1700000000;

    void SetUp() override;
    void TearDown() override;

    static void SetNow(std::int64_t seconds1970);
    // The machine path of a device path such as "\My Documents\Orvane\x.pdb".
    std::filesystem::path MachinePath(const std::string& devicePath) const;
    bool DeviceFileExists(const std::string& devicePath) const;
    Bytes ReadDeviceFile(const std::string& devicePath) const;
    // Writes the file, creating its folders.
    void WriteDeviceFile(const std::string& devicePath, const Bytes& bytes) const;
    void MakeDeviceFolder(const std::string& devicePath) const;

    std::filesystem::path m_root;
};
