// The database scan over a device folder with hand-made databases in main memory and on a
// card: what is entered and counted, modules gone or installed twice, the offer to remove a
// redundant copy, the scope of the pattern, and the paths the scan accepts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "DeviceRootFixture.h"
#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/data/DataMgr.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/DatabaseFolderPath.h"
#include "content/databases/DatabaseList.h"
#include "content/databases/DatabaseScanHost.h"
#include "content/databases/DatabaseScanner.h"
#include "content/databases/EnumerateDatabases.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/DialogTesting.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"

namespace {

DatabaseIdentity Pattern(const char (&creator)[5], std::uint16_t card = 0)
{
    DatabaseIdentity pattern{};
    pattern.creator = FourCharCode(creator);
    pattern.card = card;
    return pattern;
}

class ScanHostDouble : public CDatabaseScanHost {
public:
    bool IsConcordanceInstalled() const override { return concordance; }
    bool IsExplorerInstalled() const override { return explorer; }
    DatabaseList* GetDatabaseList() override { return &list; }
    const BookInfoTables* GetCatalogue() const override { return &catalogue; }

    bool concordance = false;
    bool explorer = false;
    DatabaseList list;
    BookInfoTables catalogue;
};

class DatabaseScannerTest : public DeviceRootFixture {
protected:
    void SetUp() override
    {
        DeviceRootFixture::SetUp();
        host::win::ResetWindowManager();
        ASSERT_TRUE(host.catalogue.Load());
        ASSERT_TRUE(host.list.Open(kDatabaseListType, kDatabaseListCreator, kDatabaseListName));
        g_pDatabaseScanHost = &host;
    }
    void TearDown() override
    {
        g_pDatabaseScanHost = nullptr;
        host.list.Close();
        host::win::SetModalDialogHook(nullptr);
        host::win::ResetWindowManager();
        DeviceRootFixture::TearDown();
    }

    // A database of that name in main memory's folder, or in the card folder's when a card is named.
    std::string MakeDatabase(const char* name, const char (&creator)[5], const char (&type)[5], std::uint16_t version,
                             const char* card = nullptr)
    {
        EXPECT_EQ(DmCreateDatabase(0, name, FourCharCode(creator), FourCharCode(type), false), errNone);
        std::string path = std::string("\\My Documents\\Orvane\\") + name + ".pdb";
        EXPECT_EQ(DmSetDatabaseInfo(0, path.c_str(), nullptr, nullptr, &version, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr),
                  errNone);
        if (!card)
            return path;
        EXPECT_TRUE(host::sys::AddStorageCard(host::sys::FromUtf8(card)));
        std::string onCard = std::string("\\") + card + "\\Orvane\\" + name + ".pdb";
        std::filesystem::create_directories(MachinePath(onCard).parent_path());
        std::filesystem::rename(MachinePath(path), MachinePath(onCard));
        return onCard;
    }

    // A write time long past, another one at each call, as modules copied with their times
    // kept: the rescans may then take these files as they were read before.
    void Settle(const std::string& path)
    {
        m_settledAt += std::chrono::seconds(1);
        std::filesystem::last_write_time(MachinePath(path), m_settledAt);
    }

    std::vector<DatabaseListEntry> Entries()
    {
        std::vector<DatabaseListEntry> entries;
        for (std::uint16_t i = 0; i < host.list.GetCount(); ++i) {
            DatabaseListEntry entry;
            EXPECT_TRUE(host.list.Read(i, &entry));
            entries.push_back(entry);
        }
        return entries;
    }
    const DatabaseListEntry* EntryOf(const std::vector<DatabaseListEntry>& entries, const char (&creator)[5],
                                     const char (&type)[5])
    {
        for (const DatabaseListEntry& e : entries) {
            if (e.identity.creator == FourCharCode(creator) && e.identity.type == FourCharCode(type))
                return &e;
        }
        return nullptr;
    }

    std::uint16_t Rescan(std::uint32_t flags = kScanMatchCreator, std::uint16_t card = 0)
    {
        DatabaseIdentity pattern = Pattern("ZEL?", card);
        return scanner.Rescan(flags, &pattern, host.catalogue.CreatorTypeList());
    }

    // Runs the alert, keeps its text, and taps the button.
    bool OfferRemoval(int pressed)
    {
        host::win::SetModalDialogHook([this, pressed](HWND dialog) {
            char16_t text[128] = {};
            GetDlgItemTextW(dialog, kAlertTextControlID, text, 128);
            shown = text;
            RECT r;
            GetWindowRect(GetDlgItem(dialog, pressed), &r);
            host::display::ScriptTap(r.left + 2, r.top + 2);
        });
        return ShowRedundantDatabase(&scanner);
    }

    ScanHostDouble host;
    DatabaseScanner scanner;
    std::u16string shown;
    std::filesystem::file_time_type m_settledAt = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
};

TEST_F(DatabaseScannerTest, KnownDatabasesInMemoryAndOnACardAreEnteredWithTheSiblings)
{
    const std::string kjv = MakeDatabase("kjv", "VADa", "KJVB", 121);
    const std::string companion = MakeDatabase("kjvx", "VADa", "KJVX", 122);
    const std::string topical = MakeDatabase("topical", "VORa", "NAVD", 125, "Storage Card");
    const std::string greek = MakeDatabase("greek", "ZELd", "SGRK", 130, "Storage Card");
    MakeDatabase("unknown", "ZELd", "XXXX", 121);   // a type the catalogue does not list
    MakeDatabase("stranger", "ABCD", "KJVB", 121);  // a creator of no module kind
    host.concordance = true;

    EXPECT_EQ(Rescan(), 4);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 6u);  // four modules, the concordance program and the reader
    const struct {
        const char* creator;
        const char* type;
        std::string path;
        std::uint16_t version;
    } expected[] = {
        {"VADa", "KJVB", kjv, 121},   {"VADa", "KJVX", companion, 122}, {"VORa", "NAVD", topical, 125},
        {"ZELd", "SGRK", greek, 130}, {"ZELc", "appl", "", 500},        {"VADa", "appl", "", 500},
    };
    for (const auto& e : expected) {
        char creator[5], type[5];
        std::memcpy(creator, e.creator, 5);
        std::memcpy(type, e.type, 5);
        const DatabaseListEntry* entry = EntryOf(entries, creator, type);
        ASSERT_NE(entry, nullptr) << e.creator << " " << e.type;
        EXPECT_EQ(std::string(entry->identity.path), e.path);
        EXPECT_EQ(entry->version, e.version);
        EXPECT_EQ(entry->identity.card, 0);
    }
    EXPECT_EQ(scanner.GetRedundantPair().redundant.identity.type, 0u);

    // Uninstalled concordance program: its entry goes, the reader's stays.
    host.concordance = false;
    EXPECT_EQ(Rescan(), 4);
    EXPECT_EQ(EntryOf(Entries(), "ZELc", "appl"), nullptr);
    EXPECT_NE(EntryOf(Entries(), "VADa", "appl"), nullptr);
}

bool CountUpTo(CPalmDatabase*, void* context)
{
    auto* left = static_cast<int*>(context);
    return --*left > 0;
}

TEST_F(DatabaseScannerTest, TheWalkMatchesTypePatternsAndStopsWhenTheCallbackSaysSo)
{
    MakeDatabase("kjv", "VADa", "KJVB", 121);
    MakeDatabase("kjvx", "VADa", "KJVX", 121);
    MakeDatabase("web", "VADa", "WEBB", 121, "Card");
    DatabaseIdentity pattern{};
    pattern.type = FourCharCode("KJV?");
    int left = 10;
    EXPECT_TRUE(EnumerateDatabases(kScanMatchType, &pattern, CountUpTo, &left));
    EXPECT_EQ(left, 8);  // KJVB and KJVX
    left = 1;
    EXPECT_FALSE(EnumerateDatabases(0, nullptr, CountUpTo, &left));  // every database; stopped at the first
    EXPECT_EQ(left, 0);
    left = 10;
    EXPECT_TRUE(EnumerateDatabases(0, nullptr, CountUpTo, &left));
    EXPECT_EQ(left, 6);  // the three modules and the database list
}

TEST_F(DatabaseScannerTest, AModuleWhoseFileIsGoneLeavesTheList)
{
    const std::string kjv = MakeDatabase("kjv", "VADa", "KJVB", 121);
    MakeDatabase("web", "VADa", "WEBB", 121);
    EXPECT_EQ(Rescan(), 2);
    ASSERT_EQ(DmDeleteDatabase(0, kjv.c_str()), errNone);
    EXPECT_EQ(Rescan(), 1);
    EXPECT_EQ(EntryOf(Entries(), "VADa", "KJVB"), nullptr);
    EXPECT_NE(EntryOf(Entries(), "VADa", "WEBB"), nullptr);
}

// Rescans by one scanner, each after one change to the files the previous scan saw: a scan
// that skips what it has seen before must still notice every one of these, whether the
// changed file has a time long past (copied with its time kept) or was just written.
TEST_F(DatabaseScannerTest, EachRescanNoticesWhatChangedSinceTheLast)
{
    const std::string kjv = MakeDatabase("kjv", "VADa", "KJVB", 121);
    const std::string web = MakeDatabase("web", "VADa", "WEBB", 121);
    Settle(kjv);
    Settle(web);
    EXPECT_EQ(Rescan(), 2);
    EXPECT_EQ(Rescan(), 2);  // nothing changed

    // A new version written in place: same file, same size.
    const std::uint16_t newer = 122;
    ASSERT_EQ(DmSetDatabaseInfo(0, kjv.c_str(), nullptr, nullptr, &newer, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr),
              errNone);
    Settle(kjv);
    EXPECT_EQ(Rescan(), 2);
    const auto afterUpdate = Entries();
    ASSERT_NE(EntryOf(afterUpdate, "VADa", "KJVB"), nullptr);
    EXPECT_EQ(EntryOf(afterUpdate, "VADa", "KJVB")->version, 122);

    // Another module copied over the file under the same name.
    const std::string other = MakeDatabase("other", "VADa", "KJVX", 123);
    Settle(other);
    std::filesystem::rename(MachinePath(other), MachinePath(web));
    EXPECT_EQ(Rescan(), 2);
    const auto entries = Entries();
    EXPECT_EQ(EntryOf(entries, "VADa", "WEBB"), nullptr);
    const DatabaseListEntry* replaced = EntryOf(entries, "VADa", "KJVX");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(std::string(replaced->identity.path), web);
    EXPECT_EQ(replaced->version, 123);

    // A file cut short inside its header is no database any more.
    std::filesystem::resize_file(MachinePath(kjv), 40);
    EXPECT_EQ(Rescan(), 1);
    EXPECT_EQ(EntryOf(Entries(), "VADa", "KJVB"), nullptr);
    // Nor one just written that cannot be opened (a record list past its end).
    const std::string broken = MakeDatabase("broken", "VADa", "KJVB", 124);
    Settle(broken);
    EXPECT_EQ(Rescan(), 2);
    std::vector<std::uint8_t> bytes(80);
    {
        std::ifstream in(MachinePath(broken), std::ios::binary);
        in.read(reinterpret_cast<char*>(bytes.data()), 78);
    }
    bytes[76] = 0x7F;  // record count: far more entries than the file holds
    {
        std::ofstream out(MachinePath(broken), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), 78);
    }
    EXPECT_EQ(Rescan(), 1);
    EXPECT_EQ(EntryOf(Entries(), "VADa", "KJVB"), nullptr);
    std::filesystem::remove(MachinePath(broken));
    EXPECT_EQ(EntryOf(Entries(), "VADa", "KJVB"), nullptr);

    // The last file removed.
    std::filesystem::remove(MachinePath(web));
    EXPECT_EQ(Rescan(), 0);
    EXPECT_EQ(EntryOf(Entries(), "VADa", "KJVX"), nullptr);
}

TEST_F(DatabaseScannerTest, ANewerCopyIsKeptAndTheOlderOneIsRemovedOnRequest)
{
    const std::string older = MakeDatabase("kjv", "VADa", "KJVB", 121);
    EXPECT_EQ(Rescan(), 1);
    const std::string newer = MakeDatabase("kjv-new", "VADa", "KJVB", 124, "Card");
    Rescan();
    const RedundantPair& pair = scanner.GetRedundantPair();
    EXPECT_EQ(std::string(pair.redundant.identity.path), older);
    EXPECT_EQ(pair.redundant.version, 121);
    EXPECT_EQ(std::string(pair.kept.identity.path), newer);
    EXPECT_EQ(pair.kept.version, 124);

    EXPECT_TRUE(OfferRemoval(1));
    EXPECT_EQ(shown, u"Redundant database for King James Version Bible found in \\My Documents\\Orvane\\kjv.pdb.");
    EXPECT_FALSE(DeviceFileExists(older));
    EXPECT_TRUE(DeviceFileExists(newer));
    EXPECT_EQ(scanner.GetRedundantPair().redundant.identity.type, 0u);
    EXPECT_FALSE(ShowRedundantDatabase(&scanner));  // nothing left to offer

    EXPECT_EQ(Rescan(), 1);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    const DatabaseListEntry* kept = EntryOf(entries, "VADa", "KJVB");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->version, 124);
    EXPECT_EQ(std::string(kept->identity.path), newer);
}

TEST_F(DatabaseScannerTest, TwoCopiesOfOneVersionMakeTheSecondFoundRedundant)
{
    const std::string first = MakeDatabase("ab-kjv", "VADa", "KJVB", 121);
    const std::string second = MakeDatabase("b-kjv-copy-with-a-long-file-name", "VADa", "KJVB", 121);
    Rescan();
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    const RedundantPair& pair = scanner.GetRedundantPair();
    const std::string listed = EntryOf(entries, "VADa", "KJVB")->identity.path;
    const std::string redundant = pair.redundant.identity.path;
    EXPECT_NE(listed, redundant);
    EXPECT_TRUE((listed == first && redundant == second) || (listed == second && redundant == first));
    EXPECT_EQ(std::string(pair.kept.identity.path), listed);

    // Ignore leaves the pair and both files.
    EXPECT_FALSE(OfferRemoval(0));
    EXPECT_NE(scanner.GetRedundantPair().redundant.identity.type, 0u);
    EXPECT_TRUE(DeviceFileExists(first));
    EXPECT_TRUE(DeviceFileExists(second));
    // A path of 32 characters or more is shown as its first 28 and "...", a shorter one whole.
    const std::u16string place = redundant == second ? u"\\My Documents\\Orvane\\b-kjv-c..."
                                                     : u"\\My Documents\\Orvane\\ab-kjv.pdb";
    EXPECT_EQ(shown, u"Redundant database for King James Version Bible found in " + place + u".");
}

TEST_F(DatabaseScannerTest, AVersionZeroDatabaseIsCountedButNotKept)
{
    MakeDatabase("draft", "VADa", "WEBB", 0);
    EXPECT_EQ(Rescan(), 1);
    EXPECT_EQ(EntryOf(Entries(), "VADa", "WEBB"), nullptr);
}

TEST_F(DatabaseScannerTest, APatternOnAnotherCardFindsNothingAndEmptiesItsScope)
{
    MakeDatabase("kjv", "VADa", "KJVB", 121);
    MakeDatabase("greek", "ZELd", "SGRK", 121);
    DatabaseListEntry outside{};
    outside.identity.creator = FourCharCode("ABCD");
    outside.identity.type = FourCharCode("ABCD");
    outside.version = 7;
    ASSERT_TRUE(host.list.Write(kAppendEntry, &outside));
    EXPECT_EQ(Rescan(), 2);
    EXPECT_EQ(Rescan(kScanMatchCreator | kScanCardZeroOnly, 2), 0);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(EntryOf(entries, "ABCD", "ABCD"), nullptr);  // outside the scope: kept as it was
    EXPECT_EQ(EntryOf(entries, "ABCD", "ABCD")->version, 7);
    EXPECT_NE(EntryOf(entries, "VADa", "appl"), nullptr);  // the reader is always entered
}

TEST_F(DatabaseScannerTest, TheCreatorPatternAcceptsTheCatalogueCreatorsOnlyWithTheList)
{
    const std::uint32_t* list = host.catalogue.CreatorTypeList();
    const DatabaseIdentity pattern = Pattern("ZEL?");
    const struct {
        const char* creator;
        const char* type;
        bool withList;
        bool matches;
    } cases[] = {
        {"ZELd", "SGRK", true, true},  {"VADa", "KJVB", true, true},  {"VORa", "NAVD", true, true},
        {"ZELd", "KJVB", true, false},  // the type is not in the ZELd row
        {"ABCD", "KJVB", true, false},  {"VADa", "KJVB", false, false}, {"ZELx", "ANY!", false, true},
    };
    for (const auto& c : cases) {
        DatabaseIdentity entry{};
        char creator[5], type[5];
        std::memcpy(creator, c.creator, 5);
        std::memcpy(type, c.type, 5);
        entry.creator = FourCharCode(creator);
        entry.type = FourCharCode(type);
        EXPECT_EQ(DatabaseScanner::MatchesMask(&entry, kScanMatchCreator, &pattern, c.withList ? list : nullptr),
                  c.matches)
            << c.creator << " " << c.type;
    }
}

TEST_F(DatabaseScannerTest, OnlyPathsInsideTheDatabaseFoldersAreAccepted)
{
    ASSERT_TRUE(host::sys::AddStorageCard(u"Storage Card"));
    MakeDeviceFolder("\\My Documents\\Orvane");
    MakeDeviceFolder("\\Elsewhere\\Orvane");
    const struct {
        const char* path;
        bool accepted;
    } cases[] = {
        {"\\My Documents\\Orvane\\kjv.pdb", true},
        {"\\my documents\\ORVANE\\books\\kjv.pdb", true},  // letter case aside, subfolders walked too
        {"\\Storage Card\\Orvane\\kjv.pdb", true},
        {"\\Storage Card\\kjv.pdb", false},
        {"\\Elsewhere\\Orvane\\kjv.pdb", false},  // not a card
        {"\\My Documents\\kjv.pdb", false},
        {"\\My Documents\\Orvane\\..\\kjv.pdb", false},
        {"\\My Documents\\Orvane\\.\\kjv.pdb", false},
        {"\\My Documents\\OrvaneX\\kjv.pdb", false},
        {"\\My Documents\\Orvane\\", false},
        {"/My Documents/Orvane/kjv.pdb", false},
        {"\\My Documents\\Orvane/../../x.pdb", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInDatabaseFolder(c.path), c.accepted) << (c.path ? c.path : "null");
}

}  // namespace
