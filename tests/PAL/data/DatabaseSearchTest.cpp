// The database search over main memory's and the storage cards' "Orvane" folders: the
// order of the walk, the header match, and what is skipped.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "DeviceRootFixture.h"
#include "PAL/data/DataMgr.h"
#include "PAL/data/DatabaseSearch.h"
#include "host/sys/DeviceFolder.h"

namespace {

constexpr std::uint32_t kCreator = 0x5A454C63;  // 'ZELc'
constexpr std::uint32_t kBible = 0x42424C45;    // 'BBLE'
constexpr std::uint32_t kNotes = 0x4E4F5445;    // 'NOTE'

class DatabaseSearchTest : public DeviceRootFixture {
protected:
    // A header-only database file of that type and creator.
    void PutDatabase(const std::string& devicePath, std::uint32_t type, std::uint32_t creator = kCreator)
    {
        Bytes file(80, 0);
        for (int i = 0; i < 4; ++i) {
            file[60 + i] = static_cast<std::uint8_t>(type >> (24 - 8 * i));
            file[64 + i] = static_cast<std::uint8_t>(creator >> (24 - 8 * i));
        }
        WriteDeviceFile(devicePath, file);
    }

    // Every match of one search, in the order the calls return them.
    static std::vector<std::string> FindAll(std::uint32_t type, std::uint32_t creator)
    {
        std::vector<std::string> found;
        DmSearchState state = nullptr;
        std::uint16_t cardNo = 9;
        char path[260];
        for (bool first = true; DmGetNextDatabaseByTypeCreator(first, &state, type, creator, false, &cardNo, path) ==
                                errNone;
             first = false) {
            EXPECT_EQ(cardNo, 0);
            found.push_back(path);
        }
        EXPECT_EQ(state, nullptr);
        DmFreeSearchState(&state, nullptr);
        return found;
    }
};

TEST_F(DatabaseSearchTest, FindsMainMemoryFirstThenTheCardsAndSubfoldersAfterTheirFolder)
{
    ASSERT_TRUE(host::sys::AddStorageCard(u"Storage Card"));
    ASSERT_TRUE(host::sys::AddStorageCard(u"SD Card 2"));
    ASSERT_TRUE(host::sys::AddStorageCard(u"Empty Card"));  // no search folder: contributes nothing
    PutDatabase("\\Storage Card\\Orvane\\Card1.pdb", kBible);
    PutDatabase("\\SD Card 2\\Orvane\\Sub\\Card2.pdb", kBible);
    PutDatabase("\\My Documents\\Orvane\\Sub\\Deeper\\Deep.pdb", kBible);
    PutDatabase("\\My Documents\\Orvane\\Sub\\InSub.pdb", kBible);
    PutDatabase("\\My Documents\\Orvane\\Zeta.pdb", kBible);
    PutDatabase("\\My Documents\\Orvane\\Alpha.pdb", kBible);
    PutDatabase("\\My Documents\\Orvane\\Notes.pdb", kNotes);
    PutDatabase("\\My Documents\\Orvane\\Other.pdb", kBible, 0x4F544852);
    PutDatabase("\\My Documents\\Orvane\\Bible.txt", kBible);
    PutDatabase("\\My Documents\\Bible.pdb", kBible);   // outside the search folder
    PutDatabase("\\Plain\\Orvane\\Plain.pdb", kBible);  // a folder that is no card
    WriteDeviceFile("\\My Documents\\Orvane\\Short.pdb", Bytes(71, 0));
    // A folder named like a database: tried as a file (and skipped), then walked as a folder.
    PutDatabase("\\My Documents\\Orvane\\Folder.pdb\\InFolder.pdb", kBible);

    const std::vector<std::string> expected = {
        "\\My Documents\\Orvane\\Alpha.pdb",
        "\\My Documents\\Orvane\\Zeta.pdb",
        "\\My Documents\\Orvane\\Folder.pdb\\InFolder.pdb",
        "\\My Documents\\Orvane\\Sub\\InSub.pdb",
        "\\My Documents\\Orvane\\Sub\\Deeper\\Deep.pdb",
        "\\SD Card 2\\Orvane\\Sub\\Card2.pdb",
        "\\Storage Card\\Orvane\\Card1.pdb",
    };
    EXPECT_EQ(FindAll(kBible, kCreator), expected);
    EXPECT_EQ(FindAll(kNotes, 0), std::vector<std::string>{"\\My Documents\\Orvane\\Notes.pdb"});
    EXPECT_EQ(FindAll(0, 0x4F544852), std::vector<std::string>{"\\My Documents\\Orvane\\Other.pdb"});
    // Type and creator 0 match every readable file of at least a header.
    EXPECT_EQ(FindAll(0, 0).size(), expected.size() + 2);
}

TEST_F(DatabaseSearchTest, OneMatchPerCallUntilTheWalkEnds)
{
    ASSERT_TRUE(host::sys::AddStorageCard(u"Storage Card"));
    PutDatabase("\\My Documents\\Orvane\\Main.pdb", kBible);
    PutDatabase("\\Storage Card\\Orvane\\Card.pdb", kBible);
    DmSearchState state = nullptr;
    char path[260];
    ASSERT_EQ(DmGetNextDatabaseByTypeCreator(true, &state, kBible, kCreator, false, nullptr, path), errNone);
    EXPECT_STREQ(path, "\\My Documents\\Orvane\\Main.pdb");
    ASSERT_EQ(DmGetNextDatabaseByTypeCreator(false, &state, kBible, kCreator, false, nullptr, path), errNone);
    EXPECT_STREQ(path, "\\Storage Card\\Orvane\\Card.pdb");
    EXPECT_EQ(DmGetNextDatabaseByTypeCreator(false, &state, kBible, kCreator, false, nullptr, path), dmErrCantFind);
    EXPECT_EQ(DmGetNextDatabaseByTypeCreator(false, &state, kBible, kCreator, false, nullptr, path), dmErrCantFind);
    // A new search starts over, and a search ended early frees its frames.
    ASSERT_EQ(DmGetNextDatabaseByTypeCreator(true, &state, kBible, kCreator, false, nullptr, path), errNone);
    EXPECT_STREQ(path, "\\My Documents\\Orvane\\Main.pdb");
    DmFreeSearchState(&state, nullptr);
    EXPECT_EQ(state, nullptr);
}

TEST_F(DatabaseSearchTest, NoStorageRootFindsNothing)
{
    DmSearchState state = nullptr;
    char path[260];
    EXPECT_EQ(DmGetNextDatabaseByTypeCreator(true, &state, 0, 0, false, nullptr, path), dmErrCantFind);
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(DmOpenDatabaseByTypeCreator(kBible, kCreator, 3), nullptr);
}

TEST_F(DatabaseSearchTest, OpenByTypeCreatorOpensTheFirstMatch)
{
    ASSERT_TRUE(host::sys::AddStorageCard(u"Storage Card"));
    PutDatabase("\\Storage Card\\Orvane\\Card.pdb", kBible);
    PutDatabase("\\My Documents\\Orvane\\Main.pdb", kBible);
    DmOpenRef db = DmOpenDatabaseByTypeCreator(kBible, kCreator, 3);
    ASSERT_NE(db, nullptr);
    char path[260];
    DmOpenDatabaseInfo(db, path, nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(path, "\\My Documents\\Orvane\\Main.pdb");
    EXPECT_EQ(DmCloseDatabase(db), errNone);
    EXPECT_EQ(DmOpenDatabaseByTypeCreator(kNotes, kCreator, 3), nullptr);
    EXPECT_EQ(DmGetLastErr(), dmErrCantFind);
}

TEST_F(DatabaseSearchTest, CreatedDatabasesAreFoundInTheDatabaseFolder)
{
    ASSERT_EQ(DmCreateDatabase(0, "Made", kCreator, kNotes, false), errNone);
    EXPECT_EQ(FindAll(kNotes, kCreator), std::vector<std::string>{"\\My Documents\\Orvane\\Made.pdb"});
}

}  // namespace

// The stamp of each file found is its listing's identity, size and write time; only a file
// written well before the walk counts as settled, and only a settled file's header is taken as
// read before.
TEST_F(DatabaseSearchTest, FoundFilesCarryTheirStampAndSettledHeadersAreNotReadAgain)
{
    PutDatabase("\\My Documents\\Orvane\\Fresh.pdb", kBible);
    PutDatabase("\\My Documents\\Orvane\\Old.pdb", kBible);
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(MachinePath("\\My Documents\\Orvane\\Old.pdb"), old);
    auto stamps = [] {
        std::vector<std::pair<std::string, DmFoundFileStamp>> found;
        DmSearchState state = nullptr;
        char path[260];
        for (bool first = true; DmGetNextDatabaseByTypeCreator(first, &state, 0, 0, false, nullptr, path) == errNone;
             first = false) {
            DmFoundFileStamp stamp;
            EXPECT_TRUE(DmSearchFoundStamp(state, &stamp));
            found.emplace_back(path, stamp);
        }
        return found;
    };
    const auto first = stamps();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].first, "\\My Documents\\Orvane\\Fresh.pdb");
    EXPECT_FALSE(first[0].second.settled);
    EXPECT_TRUE(first[1].second.settled);
    EXPECT_EQ(first[1].second.size, 80u);
    struct stat info {};
    ASSERT_EQ(stat(MachinePath("\\My Documents\\Orvane\\Old.pdb").c_str(), &info), 0);
    EXPECT_EQ(first[1].second.modified, std::int64_t{info.st_mtim.tv_sec} * 1000000 + info.st_mtim.tv_nsec / 1000);

    // Both rewritten as notes with size and time as they were: the fresh one is read again,
    // the settled one keeps the codes its header had, as a file that cannot have changed.
    PutDatabase("\\My Documents\\Orvane\\Fresh.pdb", kNotes);
    PutDatabase("\\My Documents\\Orvane\\Old.pdb", kNotes);
    std::filesystem::last_write_time(MachinePath("\\My Documents\\Orvane\\Old.pdb"), old);
    EXPECT_EQ(FindAll(kNotes, kCreator), std::vector<std::string>{"\\My Documents\\Orvane\\Fresh.pdb"});
    // Another write time, and it is read again.
    std::filesystem::last_write_time(MachinePath("\\My Documents\\Orvane\\Old.pdb"), old + std::chrono::seconds(1));
    EXPECT_EQ(FindAll(kNotes, kCreator).size(), 2u);
    // Another file put in its place, of the same size and write time: its header is read.
    PutDatabase("\\My Documents\\Orvane\\Old.tmp", kBible);
    std::filesystem::last_write_time(MachinePath("\\My Documents\\Orvane\\Old.tmp"), old + std::chrono::seconds(1));
    std::filesystem::rename(MachinePath("\\My Documents\\Orvane\\Old.tmp"), MachinePath("\\My Documents\\Orvane\\Old.pdb"));
    EXPECT_EQ(FindAll(kNotes, kCreator), std::vector<std::string>{"\\My Documents\\Orvane\\Fresh.pdb"});
}
