// A fresh device root per test, and databases written into it by the module builder's writer.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/databases/DatabaseIdentity.h"
#include "tools/mkmodule/PdbWriter.h"

class ModuleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "\My Documents\Orvane\<fileName>" and returns an identity naming it by path.
    DatabaseIdentity WriteDatabase(const std::string& fileName, const PdbContents& contents) const;
    std::filesystem::path MachinePath(const std::string& fileName) const;

    std::filesystem::path m_root;
};

constexpr std::uint32_t FourCC(const char (&code)[5])
{
    return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
           std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint8_t(code[3]);
}
