// The walk for database files: pre-order, files before sub-directories, name order, the
// extension without regard to case, no symbolic link followed, and a stop from the callback.
#include <gtest/gtest.h>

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

}  // namespace
