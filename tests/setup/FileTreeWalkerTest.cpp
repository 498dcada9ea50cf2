// The walk for database files: pre-order, files before sub-directories, name order, the
// extension without regard to case, no symbolic link followed, and a stop from the callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "setup/catalogue/FileTreeWalker.h"

namespace {

bool Collect(const std::string& path, void* context)
{
    auto* found = static_cast<std::vector<std::string>*>(context);
    found->push_back(path);
    return found->size() < 100;
}

TEST(FileTreeWalkerTest, WalksInPreOrderAndFollowsNoLink)
{
    namespace fs = std::filesystem;
    fs::path root = fs::path(testing::TempDir()) / ("walk_" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* dir : {"b", "a", "a/deep"})
        fs::create_directories(root / dir);
    for (const char* file : {"z.pdb", "m.PDB", "note.txt", "a/x.pdb", "a/deep/y.pdb", "b/w.pdb", "pdb"})
        std::ofstream(root / file) << "x";
    fs::create_directory_symlink(root, root / "a" / "loop");
    fs::create_symlink(root / "z.pdb", root / "b" / "link.pdb");

    std::vector<std::string> found;
    EXPECT_TRUE(FileTreeWalker(root.string(), ".pdb", Collect, &found).Walk());
    const std::string r = root.string();
    // The link to a file is reported, for the caller to refuse by name; the one to a folder is not walked.
    EXPECT_EQ(found, (std::vector<std::string>{r + "/m.PDB", r + "/z.pdb", r + "/a/x.pdb", r + "/a/deep/y.pdb",
                                                r + "/b/link.pdb", r + "/b/w.pdb"}));

    std::vector<std::string> none;
    EXPECT_TRUE(FileTreeWalker((root / "z.pdb").string(), ".pdb", Collect, &none).Walk());
    EXPECT_TRUE(none.empty()) << "a start that is not a directory walks nothing";
    fs::remove_all(root);
}

TEST(FileTreeWalkerTest, TellsFilesInTheOrderOfTheirNamesBytes)
{
    namespace fs = std::filesystem;
    fs::path root = fs::path(testing::TempDir()) / ("walk_order_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // Names that differ before, at and past their eighth byte, one of exactly eight bytes, and
    // bytes past ASCII, made in no particular order.
    const std::vector<std::string> ordered{"Z.pdb",        "a.pdb",         "abcd.pdb",      "abcd.pdb.pdb",
                                           "abcdefg.pdb",  "abcdefgh.pdb",  "abcdefgh0.pdb", "abcdefghi.pdb",
                                           "small1.pdb",   "small10.pdb",   "small100.pdb",  "small1000.pdb",
                                           "small1001.pdb", "small101.pdb", "small2.pdb",    "\xc3\xa9t\xc3\xa9.pdb"};
    for (std::size_t i = 0; i < ordered.size(); ++i)
        std::ofstream(root / ordered[(i * 7) % ordered.size()]) << "x";

    std::vector<std::string> found;
    EXPECT_TRUE(FileTreeWalker(root.string(), ".pdb", Collect, &found).Walk());
    std::vector<std::string> expected;
    for (const std::string& name : ordered)
        expected.push_back(root.string() + "/" + name);
    EXPECT_EQ(found, expected);

    // A filter asked of every file passes some over; the rest keep their order.
    struct Filtered {
        std::vector<std::string> asked;
        std::vector<std::string> found;
    } filtered;
    const auto wanted = [](const std::string& path, void* context) {
        static_cast<Filtered*>(context)->asked.push_back(path);
        return path.find("abcd") == std::string::npos;
    };
    const auto collect = [](const std::string& path, void* context) {
        static_cast<Filtered*>(context)->found.push_back(path);
        return true;
    };
    EXPECT_TRUE(FileTreeWalker(root.string(), ".pdb", collect, &filtered, wanted).Walk());
    std::sort(filtered.asked.begin(), filtered.asked.end());
    std::vector<std::string> sortedExpected = expected;
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(filtered.asked, sortedExpected) << "each file is asked once";
    std::erase_if(expected, [](const std::string& path) { return path.find("abcd") != std::string::npos; });
    EXPECT_EQ(filtered.found, expected);
    fs::remove_all(root);
}

}  // namespace
