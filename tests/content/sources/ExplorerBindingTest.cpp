// The explorer binding over the catalogue's explorer rows (ATLS, versions 121 to 130): what
// binds in which product mode, the status of what does not, and the answers of its sections
// with a module bound and with the empty one.
#include <cstring>

#include "PAL/system/MemBlock.h"
#include "SourceFixture.h"
#include "content/modules/ExplorerModule.h"
#include "content/sources/ExplorerBinding.h"
#include "content/sources/ModuleOpenStatus.h"

namespace {

// Drives an ExplorerBinding through its whole life against the fixture's catalogue, database list
// and open-database cache. The first test runs a table of requests, comparing result, status, type
// and the cache's view after Bind, then again after two forms of Release. The second asks the
// section getters the same questions before binding, while bound and after release. Both rely on
// the fixture's host being set up, and on the module being in the database list before Bind is
// called.
constexpr std::uint32_t kAtlas = FourCC("ATLS");
constexpr std::uint32_t kExplorer = FourCC("ZELe");

// Takes over the block: the text is copied out and the block freed, so a getter's result can be
// passed straight in. The length comes from the block size rather than a terminator, which keeps
// embedded and trailing NULs in the compared string. A null block reads as "(null)".
std::string BlockText(void* block)
{
    std::string text = block ? std::string(static_cast<const char*>(block), MemBlockSize(block)) : "(null)";
    MemBlockFree(block);
    return text;
}

using ExplorerBindingTest = SourceFixture;

TEST_F(ExplorerBindingTest, BindsInTheExplorerModeWithStatusCodes)
{
    struct Case {
        const char* name;
        std::uint32_t type;
        std::uint16_t installedVersion;  // 0: not installed
        ProductMode mode;
        bool result;
        std::uint32_t status;
        bool bound;
    } cases[] = {
        {"none asked", 0, 125, kProductExplorer, true, 0, false},
        {"binds", kAtlas, 125, kProductExplorer, true, 0, true},
        {"lowest version", kAtlas, 121, kProductExplorer, true, 0, true},
        {"highest version", kAtlas, 130, kProductExplorer, true, 0, true},
        {"nothing in the reader", kAtlas, 125, kProductReader, true, 0, false},
        {"nothing in the concordance", kAtlas, 125, kProductConcordance, true, 0, false},
        {"a type of no explorer row", FourCC("ZZZE"), 125, kProductExplorer, false, kModuleNotInCatalogue, false},
        {"not installed", kAtlas, 0, kProductExplorer, false, kModuleNotInstalled, false},
        {"below the lowest", kAtlas, 120, kProductExplorer, false, kModuleVersionBelowCatalogue, false},
        {"above the highest", kAtlas, 131, kProductExplorer, false, kModuleVersionAboveCatalogue, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list outlives a case, so without this an atlas.pdb entry of an earlier version could
        // still answer the "not installed" row.
        EmptyList();
        if (c.installedVersion != 0)
            Install("atlas.pdb", Explorer(c.type, c.installedVersion));
        m_host.mode = c.mode;
        ExplorerBinding binding;
        EXPECT_EQ(binding.Bind(c.type), c.result);
        EXPECT_EQ(binding.Status(), c.status);
        EXPECT_EQ(binding.IsBound(), c.bound);
        // The type follows the result, not the binding: in the reader mode Bind succeeds, binds
        // nothing and still reports ATLS, while a refused request reports 0.
        EXPECT_EQ(binding.Type(), c.result ? c.type : 0);
        EXPECT_EQ(m_host.cache->IsOpen(kExplorer, c.type), c.bound);
        // Release(false) lets the module go but keeps the status for a caller that still has to
        // report it; Release(true) further down clears the status as well.
        binding.Release(false);
        EXPECT_EQ(binding.Status(), c.status);
        EXPECT_EQ(binding.Module(), &ExplorerBinding::EmptyModule());
        EXPECT_FALSE(m_host.cache->IsOpen(kExplorer, c.type));
        binding.Release(true);
        EXPECT_EQ(binding.Status(), 0u);
    }
}

TEST_F(ExplorerBindingTest, SectionsAnswerFromTheBoundModuleOrAsAbsent)
{
    Install("atlas.pdb", Explorer(kAtlas, 125));
    m_host.mode = kProductExplorer;
    ExplorerBinding binding;

    // Unbound: every answer is that of an absent section.
    EXPECT_EQ(binding.GetTopicList(), nullptr);
    EXPECT_EQ(binding.GetRecordCopy(0), nullptr);
    EXPECT_EQ(binding.GetTitle(), nullptr);
    EXPECT_EQ(binding.GetInfoText(), nullptr);
    EXPECT_EQ(binding.GetReferenceList({1, 0}), nullptr);
    EXPECT_EQ(binding.GetTopicTitle({1, 0}), nullptr);
    const TextAddress none = binding.FindTopicRange({1, 0});
    EXPECT_EQ(none.record, 0);
    EXPECT_EQ(none.offset, 0);

    ASSERT_TRUE(binding.Bind(kAtlas));
    // Length 7 is the six letters of the title plus its closing NUL, which the block includes.
    EXPECT_EQ(BlockText(binding.GetTitle()), std::string("Topics", 7));
    const std::string list = BlockText(binding.GetTopicList());
    EXPECT_NE(list.find("ALPHA"), std::string::npos);
    // Record 0 is the two bytes 00 02. The explicit length is needed because a plain literal would
    // end at the leading zero.
    EXPECT_EQ(BlockText(binding.GetRecordCopy(0)), std::string("\0\2", 2));
    EXPECT_EQ(BlockText(binding.GetTopicList()),
              BlockText(binding.Module()->Topics().CopyTopicList()));
    binding.Release(true);
    EXPECT_EQ(binding.GetTitle(), nullptr);
}

}  // namespace
