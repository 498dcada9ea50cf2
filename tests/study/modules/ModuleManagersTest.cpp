// The module managers over the built-in catalogue (commentary group MHC? with parts MHC1 and
// MHC2, versions 121-130; lexicons SGRK and SHEB, 121-130; dictionaries NAVD/NAVP first;
// images MAPS, 101-110): the status of each cause, the parts' statuses, the product mode's
// gate, and every cache reference given back on Close.
#include <cstring>

#include "PAL/system/MemBlock.h"
#include "StudyFixture.h"
#include "content/modules/CommentaryModule.h"
#include "content/modules/DictionaryModule.h"
#include "content/modules/StrongsLexiconModule.h"
#include "content/sources/ModuleOpenStatus.h"
#include "host/res/ResourceTesting.h"
#include "study/modules/CommentaryManager.h"
#include "study/modules/DictionaryManager.h"
#include "study/modules/ImageManager.h"
#include "study/modules/StrongsLexiconManager.h"

namespace {

// Each test installs small module files through the fixture, opens a manager over them, and
// compares the return value, the overall status and the status of each part. The fixture's host
// supplies the catalogue that says what may open, the database list that says what is installed,
// and the cache that holds opened modules. A test therefore sets up its files, and any changed
// table or mode, before it calls Open. Close comes before the cache count, because the count has
// to show that Close itself gave the modules back. Where the cases of a table install files of
// their own, the list is emptied first, so that no case sees the files of the one before.
constexpr std::uint32_t kGroup = FourCC("MHC?");
constexpr std::uint32_t kOldTestament = FourCC("MHC1");
constexpr std::uint32_t kNewTestament = FourCC("MHC2");
constexpr std::uint32_t kGreek = FourCC("SGRK");
constexpr std::uint32_t kMaps = FourCC("MAPS");
constexpr std::uint32_t kNaves = FourCC("NAVP");

class ModuleManagersTest : public StudyFixture {
protected:
    // Gives a part one verse entry, number 7, and one chapter entry, number 2; the first value of
    // each triple picks the kind (3 verse, 1 chapter). The array reference accepts only a
    // four-letter literal with its terminator.
    static PdbContents Part(const char (&type)[5], std::uint16_t version)
    {
        return CommentaryPart(type, version, {{3, 7, Text("verse seven")}, {1, 2, Text("chapter two")}});
    }

    // A file that the list names but that is no module.
    void InstallBroken(const std::string& fileName, std::uint32_t creator, std::uint32_t type, std::uint16_t version)
    {
        PdbContents contents;
        contents.name = "Broken";
        contents.creator = creator;
        contents.type = type;
        contents.version = version;
        // Two bytes are all the content there is, so the list can match creator, type and version
        // while opening the module itself fails.
        contents.records = {{0x00, 0x02}};
        Install(fileName, contents);
    }

    // Flattens the status list into pairs, so that one EXPECT_EQ compares keys, statuses, their
    // number and their order, and prints both lists when they differ.
    std::vector<std::pair<std::uint32_t, std::uint16_t>> Parts(const ModuleManagerBase& manager)
    {
        std::vector<std::pair<std::uint32_t, std::uint16_t>> parts;
        for (const ModuleStatusEntry& part : manager.StatusList())
            parts.emplace_back(part.key, part.status);
        return parts;
    }

    // Adds up the modules in the cache's lists over every kind. Zero after Close means that no
    // module is still listed, whichever kind the manager uses.
    std::uint32_t HeldModules() const
    {
        std::uint32_t held = 0;
        for (std::uint32_t kind = 0; kind < kModuleKindCount; ++kind)
            held += m_host.cache->List(static_cast<ModuleKindList>(kind)).Count();
        return held;
    }
};

TEST_F(ModuleManagersTest, CommentaryStatusOfEachCause)
{
    using PartList = std::vector<std::pair<std::uint32_t, std::uint16_t>>;
    // The versions lie on both sides of the catalogue's range: 121 and 130 open, 120 and 131 do
    // not. A part that is merely absent leaves the overall status 0 as long as another opens, but
    // a part that is present and refused gives kModuleSomePartsFailed even beside a good one. So
    // result and status have to be read separately: the "too new" row returns true with a status
    // that is not 0.
    struct Case {
        const char* what;
        std::uint32_t group;
        std::uint16_t firstVersion;  // 0: not installed; 1: a broken file
        std::uint16_t secondVersion;
        bool result;
        std::uint16_t status;
        PartList parts;
    } cases[] = {
        {"no such group", FourCC("NONE"), 130, 0, false, kModuleNotInCatalogue, {}},
        {"nothing installed", kGroup, 0, 0, false, kModuleNoPartOpened,
         {{kOldTestament, kModuleNotInstalled}, {kNewTestament, kModuleNotInstalled}}},
        {"one part missing", kGroup, 130, 0, true, 0, {{kOldTestament, 0}, {kNewTestament, kModuleNotInstalled}}},
        {"both parts", kGroup, 125, 121, true, 0, {{kOldTestament, 0}, {kNewTestament, 0}}},
        {"too old", kGroup, 120, 0, false, kModuleSomePartsFailed,
         {{kOldTestament, kModuleVersionBelowCatalogue}, {kNewTestament, kModuleNotInstalled}}},
        {"too new beside a good one", kGroup, 131, 130, true, kModuleSomePartsFailed,
         {{kOldTestament, kModuleVersionAboveCatalogue}, {kNewTestament, 0}}},
        {"unreadable", kGroup, 1, 0, false, kModuleSomePartsFailed,
         {{kOldTestament, kModuleOpenFailed}, {kNewTestament, kModuleNotInstalled}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyList();
        // Version 1 is only a marker here. The broken file is listed as 125, inside the range, so
        // that its status comes from the failed open and not from the version check.
        if (c.firstVersion == 1)
            InstallBroken("ot.pdb", FourCC("ZELo"), kOldTestament, 125);
        else if (c.firstVersion != 0)
            Install("ot.pdb", Part("MHC1", c.firstVersion));
        if (c.secondVersion != 0)
            Install("nt.pdb", Part("MHC2", c.secondVersion));
        CommentaryManager manager;
        EXPECT_EQ(manager.Open(c.group), c.result);
        EXPECT_EQ(manager.Status(), c.status);
        EXPECT_EQ(Parts(manager), c.parts);
        // A failed Open leaves no group behind: the id is 0, not the group asked for.
        EXPECT_EQ(manager.GroupId(), c.result ? c.group : 0);
        EXPECT_EQ(manager.IsOpen(), c.result);
        // Close(false) gives up the modules but keeps the statuses, so a report can still be made
        // from a closed manager; Close(true) clears them too.
        manager.Close(false);
        EXPECT_EQ(manager.Status(), c.status) << "kept for the report";
        EXPECT_EQ(Parts(manager), c.parts);
        manager.Close(true);
        EXPECT_EQ(manager.Status(), 0);
        EXPECT_TRUE(manager.StatusList().Count() == 0);
        // Checked while the manager is still in scope, so the destructor cannot be what emptied
        // the cache.
        EXPECT_EQ(HeldModules(), 0u);
    }
}

TEST_F(ModuleManagersTest, AGroupHeadFollowedByAnotherHeadIsNoGroup)
{
    // Two heads in a row, then MHC?'s own part: the first head has no part of its own.
    std::vector<std::uint8_t> commentaries;
    // Appends one 48-byte catalogue row: the name from byte 0, padded with zeros, the type at 40,
    // then the lowest and highest version at 44 and 46, high byte first. Version 121 is stored as
    // 00 79 and 130 as 00 82. A name has to stay under 40 bytes, or the type would overwrite its
    // end.
    auto append = [&](const char* name, const char (&type)[5], std::uint16_t low, std::uint16_t high) {
        std::vector<std::uint8_t> row(48, 0);
        std::memcpy(row.data(), name, std::strlen(name));
        std::memcpy(row.data() + 40, type, 4);
        row[44] = std::uint8_t(low >> 8), row[45] = std::uint8_t(low);
        row[46] = std::uint8_t(high >> 8), row[47] = std::uint8_t(high);
        commentaries.insert(commentaries.end(), row.begin(), row.end());
    };
    // The order of the rows is the point of the test: the parts of a group are the rows straight
    // after its head, and here EMP? is followed by another head.
    append("Empty Notes", "EMP?", 0, 0);
    append("Concise Commentary", "MHC?", 0, 0);
    append("Concise Commentary", "MHC1", 121, 130);
    Install("ot.pdb", Part("MHC1", 125));
    {
        // The block limits the life of the replacement table; it has to be gone before the
        // catalogue is loaded again below, or that load would read these rows once more.
        host::res::ExtraResources extra;
        extra.Add(u"DBBI", MAKEINTRESOURCEW(7000), commentaries);
        // The catalogue is already loaded from the built-in table, so it is freed and loaded again
        // to take up the replacement.
        m_host.catalogue.Free();
        ASSERT_TRUE(m_host.catalogue.Load());
        CommentaryManager manager;
        EXPECT_FALSE(manager.Open(FourCC("EMP?")));
        // A head without parts gets the same status as an unknown group, not kModuleNoPartOpened,
        // and adds nothing to the status list.
        EXPECT_EQ(manager.Status(), kModuleNotInCatalogue);
        EXPECT_EQ(manager.StatusList().Count(), 0u);
        EXPECT_TRUE(manager.Open(kGroup));
        EXPECT_EQ(manager.Status(), 0);
        manager.Close(true);
    }
    // The program's own table again, for what the fixture does after.
    m_host.catalogue.Free();
    ASSERT_TRUE(m_host.catalogue.Load());
}

TEST_F(ModuleManagersTest, APartKeepsItsIndexWithItsDatabaseClosed)
{
    Install("ot.pdb", Part("MHC1", 125));
    CommentaryManager manager;
    ASSERT_TRUE(manager.Open(kGroup));
    ASSERT_EQ(manager.PartCount(), 1u);
    // The part's module stays while its database is closed, so the presence tests below are
    // answered from the index it kept.
    EXPECT_EQ(manager.PartModule(0)->Database(), nullptr);
    EXPECT_TRUE(manager.HasVerseEntry(7));
    EXPECT_TRUE(manager.HasChapterEntry(2));
    EXPECT_FALSE(manager.HasVerseEntry(8));
    // The text still comes, through the cache.
    u16 entry = 0;
    CCommentaryModule* text = manager.FindVerseEntry(7, &entry);
    ASSERT_NE(text, nullptr);
    // The module returned here has its database open, unlike the part's own module above.
    EXPECT_NE(text->Database(), nullptr);
    EXPECT_EQ(manager.CountEntries(kCommentaryVerse, 7), 1);
    manager.Close(true);
}

TEST_F(ModuleManagersTest, CommentaryEntriesComeFromTheFirstPartThatHasThem)
{
    // Verse 7 is in both parts and verse 9 only in the second, twice; these overlaps let the
    // counts below tell which part was used.
    Install("ot.pdb", CommentaryPart("MHC1", 130, {{3, 7, Text("first on seven")}, {0, 1, Text("book one")}}));
    Install("nt.pdb", CommentaryPart("MHC2", 130,
                                     {{3, 7, Text("second on seven")}, {3, 9, Text("nine a")}, {3, 9, Text("nine b")}}));
    CommentaryManager manager;
    ASSERT_TRUE(manager.Open(kGroup));
    // Entries are counted in the text module that the last successful lookup opened, so before any
    // lookup the count is 0 even for a verse that has entries.
    EXPECT_EQ(manager.CountEntries(kCommentaryVerse, 9), 0) << "no part text opened yet";
    EXPECT_EQ(HeldModules(), 0u) << "the presence tests need no cache module";
    EXPECT_TRUE(manager.HasVerseEntry(7));
    EXPECT_TRUE(manager.HasVerseEntry(9));
    EXPECT_FALSE(manager.HasVerseEntry(8));
    EXPECT_TRUE(manager.HasBookEntry(1));
    EXPECT_FALSE(manager.HasChapterEntry(1));

    u16 entry = 0xABCD;
    CCommentaryModule* text = manager.FindVerseEntry(9, &entry);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(m_host.cache->ReferenceCount(text), 1);
    EXPECT_EQ(manager.CountEntries(kCommentaryVerse, 9), 2);
    // Only the part opened for verse 9 is counted: verse 7 has an entry in each part, and a sum
    // over both would give 2.
    EXPECT_EQ(manager.CountEntries(kCommentaryVerse, 7), 1);
    EXPECT_EQ(manager.CountEntries(kCommentaryChapter, 0), 0);
    // A lookup in the other part gives the first text module back.
    ASSERT_NE(manager.FindVerseEntry(7, &entry), nullptr);
    // Verse 7 is found in the first part, so the manager now holds that text. One module in the
    // list shows that the second part's was released and not kept beside it.
    EXPECT_EQ(m_host.cache->List(kCommentaryList).Count(), 1u);
    EXPECT_EQ(manager.FindVerseEntry(8, &entry), nullptr);
    manager.Close(true);
    EXPECT_EQ(HeldModules(), 0u);
}

TEST_F(ModuleManagersTest, LexiconStatusOfEachCauseAndItsStyleVariantWrittenOnce)
{
    struct Case {
        const char* what;
        std::uint32_t type;
        std::uint16_t version;  // 0: not installed, 1: broken
        bool result;
        std::uint16_t status;
    } cases[] = {
        {"no descriptor", FourCC("NONE"), 125, false, kModuleNotInCatalogue},
        {"not installed", kGreek, 0, false, kModuleNotInstalled},
        {"unreadable", kGreek, 1, false, kModuleOpenFailed},
        {"too old", kGreek, 120, false, kModuleVersionBelowCatalogue},
        {"too new", kGreek, 131, false, kModuleVersionAboveCatalogue},
        {"opens", kGreek, 125, true, 0},
    };
    // The row that opens has to stay last: the checks after the loop use the lex.pdb it leaves
    // installed and the style variant its Open wrote to the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyList();
        if (c.version == 1)
            InstallBroken("lex.pdb", FourCC("ZELd"), kGreek, 125);
        else if (c.version != 0)
            Install("lex.pdb", Lexicon("SGRK", c.version, {{10130, "love"}}));
        StrongsLexiconManager manager;
        EXPECT_EQ(manager.Open(c.type), c.result);
        EXPECT_EQ(manager.Status(), c.status);
        EXPECT_EQ(manager.IsOpen(), c.result);
        EXPECT_EQ(manager.Type(), c.result ? c.type : 0);
        ASSERT_NE(manager.Module(), nullptr) << "the empty lexicon stands in";
        manager.Close(true);
        // Module() gives the shared empty lexicon again after Close, so callers get a pointer that
        // is not null both before and after.
        EXPECT_EQ(manager.Module(), &StrongsLexiconManager::EmptyModule());
        EXPECT_EQ(HeldModules(), 0u);
    }

    // The variant is learnt on the first open and written to the list; a known one stays.
    DatabaseListEntry key{};
    key.identity.creator = FourCC("ZELd");
    key.identity.type = kGreek;
    ASSERT_TRUE(m_host.list.Find(kMatchCreator | kMatchType, &key, nullptr));
    EXPECT_EQ(key.styleVariant, 1) << "a module without sheets has variant 1";
    u16 index = 0;
    // The second search also asks for the entry's index, which Write needs to put the changed
    // entry back in the same place.
    ASSERT_TRUE(m_host.list.Find(kMatchCreator | kMatchType, &key, &index));
    // 7 differs from the 1 that would be learnt from this module, so an Open that learnt the
    // variant again would show in both checks below.
    key.styleVariant = 7;
    ASSERT_TRUE(m_host.list.Write(index, &key));
    StrongsLexiconManager manager;
    ASSERT_TRUE(manager.Open(kGreek));
    EXPECT_EQ(manager.StyleVariant(), 7u);
    ASSERT_TRUE(m_host.list.Find(kMatchCreator | kMatchType, &key, nullptr));
    EXPECT_EQ(key.styleVariant, 7);
}

TEST_F(ModuleManagersTest, EveryManagerOpensNothingOutsideTheReaderMode)
{
    Install("ot.pdb", Part("MHC1", 130));
    Install("lex.pdb", Lexicon("SGRK", 125, {{10130, "love"}}));
    Install("maps.pdb", Images("MAPS", {{4, 4, 1, "Map", "", false}}, {{5, {0}}}));
    // In these modes Open succeeds with status 0 and opens nothing, so success alone does not mean
    // there is a module to use; IsOpen tells. The commentary, lexicon and image files have
    // versions that open in the reader mode, which leaves the mode as the reason they stay closed.
    for (ProductMode mode : {kProductConcordance, kProductExplorer}) {
        m_host.mode = mode;
        CommentaryManager commentary;
        StrongsLexiconManager lexicon;
        DictionaryManager dictionaries;
        ImageManager images;
        EXPECT_TRUE(commentary.Open(kGroup));
        EXPECT_TRUE(lexicon.Open(kGreek));
        EXPECT_TRUE(dictionaries.Open(1));
        EXPECT_TRUE(images.Open(1));
        // The statuses are joined with OR, so the result is 0 only if all four are 0.
        EXPECT_EQ(commentary.Status() | lexicon.Status() | dictionaries.Status() | images.Status(), 0);
        EXPECT_FALSE(commentary.IsOpen() || lexicon.IsOpen() || dictionaries.IsOpen() || images.IsOpen());
        EXPECT_EQ(HeldModules(), 0u);
    }
}

TEST_F(ModuleManagersTest, MasksOpenOnlyTheRowsOfTheTable)
{
    const std::uint32_t rows = m_host.catalogue.ImageInfoCount();
    // Bit i of a mask selects row i. With fewer than 31 rows, 1u << rows is a valid shift, names
    // the first row past the table and differs from bit 31, which the cases test on its own.
    ASSERT_LT(rows, 31u);
    Install("maps.pdb", Images("MAPS", {{4, 4, 1, "Map", "", false}}, {{5, {0}}}));
    struct Case {
        std::uint32_t mask;
        bool result;
        std::uint16_t status;
        std::uint32_t open;
    } cases[] = {
        {1u << rows, false, kModuleNoPartOpened, 0},
        {0x80000000u, false, kModuleNoPartOpened, 0},
        {1u | 1u << rows | 0x80000000u, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        ImageManager images;
        EXPECT_EQ(images.Open(c.mask), c.result);
        EXPECT_EQ(images.Status(), c.status);
        EXPECT_EQ(images.OpenCount(), c.open);
        DictionaryManager dictionaries;
        // With bit 0 taken out, the third mask keeps only 1 << rows and bit 31. No dictionary is
        // installed, so nothing opens whether or not a remaining bit names a dictionary row.
        EXPECT_FALSE(dictionaries.Open(c.mask & ~1u));
        EXPECT_EQ(dictionaries.Status(), kModuleNoPartOpened);
    }
}

TEST_F(ModuleManagersTest, AnImageDatabaseForAnotherScreenStaysOpenAndIsReported)
{
    struct Case {
        const char* what;
        // Width in the high half and height in the low one: 480 by 640 is 0x01E00280. The rows
        // with 0 are not reported for their size, so the second row differs from the screen by
        // density alone.
        std::uint32_t size;
        std::uint16_t density;
        std::uint16_t status;
    } cases[] = {
        {"this screen", 0, 144, 0},
        {"another density", 0, 72, kModuleImageSizeMismatch},
        {"another size", 480u << 16 | 640u, 144, kModuleImageSizeMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyList();
        Install("maps.pdb", Images("MAPS", {{4, 4, 1, "Map", "", false}}, {{5, {0}}}, c.size, c.density));
        ImageManager images;
        EXPECT_TRUE(images.Open(1));
        // The manager's own status says only that some part has a problem; the mismatch itself is
        // in that part's entry. Open still returns true, and the verse lookups below work in all
        // three cases.
        EXPECT_EQ(images.Status(), c.status ? kModuleSomePartsFailed : 0);
        ASSERT_EQ(images.StatusList().Count(), 1u);
        EXPECT_EQ(images.StatusList()[0].key, kMaps);
        EXPECT_EQ(images.StatusList()[0].status, c.status);
        EXPECT_TRUE(images.HasImagesForVerse(5));
        EXPECT_FALSE(images.HasImagesForVerse(6));
        images.Close(true);
        EXPECT_EQ(HeldModules(), 0u);
    }
}

TEST_F(ModuleManagersTest, DictionariesAreFoundByTheirPartTypeAndTitledByEntry)
{
    // The file is of type NAVD, but the manager lists and finds it under the part type NAVP;
    // searching for NAVD gives 0xFFFF, the value for not found.
    Install("naves.pdb", Dictionary("NAVD", 125, {{"ABEL", "the second son"}, {"ZION", "a hill"}}));
    DictionaryManager dictionaries;
    ASSERT_TRUE(dictionaries.Open(1)) << dictionaries.Status();
    ASSERT_EQ(dictionaries.Count(), 1u);
    EXPECT_EQ(dictionaries.StatusList()[0].key, kNaves);
    EXPECT_EQ(dictionaries.IndexOfDatabase(kNaves), 0);
    EXPECT_EQ(dictionaries.IndexOfDatabase(FourCC("NAVD")), 0xFFFF);
    EXPECT_EQ(dictionaries.FindByDatabase(kNaves), dictionaries.Dictionary(0));
    EXPECT_EQ(dictionaries.Dictionary(1), nullptr);
    u16 io[3] = {0, 0, 0};
    // The lookup ignores case: "zion" finds the headword ZION. It returns the entry as two 16-bit
    // words, low word first, which are joined below as io[0] | io[1] << 16.
    ASSERT_TRUE(dictionaries.Dictionary(0)->LookupWord("zion", io));
    u16 letter = 0xFFFF;
    // The expected length of 5 counts the terminating zero, which is part of the returned block.
    EXPECT_EQ(Take(GetDictionaryEntryTitle(dictionaries.Dictionary(0), io[0] | u32(io[1]) << 16, &letter)), std::string("ZION", 5));
    EXPECT_EQ(letter, 0);
    // An entry value that belongs to no headword gives a null title, which Take turns into
    // "<null>".
    EXPECT_EQ(Take(GetDictionaryEntryTitle(dictionaries.Dictionary(0), 0x00FFFFFF, &letter)), "<null>");
    dictionaries.Close(true);
    EXPECT_EQ(HeldModules(), 0u);
}

}  // namespace
