// A fresh device root in a temporary folder for each test, removed afterwards, with small
// helpers to make and read files of this machine under it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace storage_test {

class DeviceRootTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a machine file below the root (folders made as needed).
    void MakeFile(const std::string& relative, const std::string& content);
    void MakeFolder(const std::string& relative);
    std::string ReadMachineFile(const std::string& relative) const;
    bool MachineExists(const std::string& relative) const;

    std::filesystem::path m_root;
};

}  // namespace storage_test
