// Small Bible modules built by the module builder for the reader's tests: a few verses of
// plain English in two sections, with the coding chosen per test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ModuleFixture.h"
#include "tools/mkmodule/BibleModuleWriter.h"

class BibleFixture : public ModuleFixture {
protected:
    // Records of the built module: format, info header, the article titles and the one article,
    // text header, then tables.
    static constexpr std::size_t kInfoHeaderRecord = 1;
    static constexpr std::size_t kTextHeaderRecord = 4;
    static constexpr std::size_t kTokenBlobRecord = 5;
    static constexpr std::size_t kTokenTableRecord = 6;
    static constexpr std::size_t kPairBlobRecord = 7;
    static constexpr std::size_t kPairTableRecord = 8;
    static constexpr std::size_t kIndexRecord = 9;

    // Types of the catalogue's KJV and its concordance, for Bibles that stand in for them.
    static constexpr std::uint32_t kBibleType = 0x4B4A5642;  // 'KJVB'
    static constexpr std::uint32_t kConcordanceType = 0x4B4A5643;  // 'KJVC'

    // The fixture's own tear-down and set-up again: an empty device for the next case of a table.
    void FreshDevice()
    {
        TearDown();
        SetUp();
    }

    static BibleModuleInput SmallBible();
    // Builds the module; the test fails when the builder refuses it.
    static PdbContents Build(const BibleModuleInput& input, const CompressorOptions& options,
                             BibleModuleReport* report = nullptr);
    static ByteString Bytes(const std::string& text) { return ByteString(text.begin(), text.end()); }
};
