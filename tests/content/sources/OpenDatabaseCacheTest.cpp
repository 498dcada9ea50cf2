// The open-database cache: modules shared by reference count, the list each kind goes to,
// fonts and style sheets offered while a module is open, parts that share a database, and
// stored paths outside the database folders refused.
#include <cstring>

#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/UiServices.h"
#include "SourceFixture.h"
#include "content/databases/PalmDatabase.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/CrossReferenceModule.h"
#include "content/modules/DictionaryModule.h"
#include "content/modules/ExplorerModule.h"
#include "content/styles/StyleSheetManager.h"
#include "tools/mkmodule/ArticleModuleWriter.h"
#include "tools/mkmodule/StyleSectionWriter.h"

namespace {

constexpr std::uint32_t kKjv = FourCC("KJVB");
constexpr std::uint16_t kKjvVersion = 125;

class OpenDatabaseCacheTest : public SourceFixture {
protected:
    OpenDatabaseCache& Cache() { return *m_host.cache; }
};

TEST_F(OpenDatabaseCacheTest, OpensOnceAndClosesWithTheLastReference)
{
    const DatabaseListEntry first = EntryFor("kjv.pdb", Bible(kKjv, kKjvVersion));
    // A second copy of the same type elsewhere gets the module of the first.
    const DatabaseListEntry copy = EntryFor("kjv-copy.pdb", Bible(kKjv, kKjvVersion));
    // Opened directly and not through the cache, so the cache has no entry for it and releasing it
    // there must change nothing.
    CBibleTextModule foreign;
    ASSERT_TRUE(foreign.Open(&first.identity, 0, 0));

    CContentModule* module = nullptr;
    enum Action { kOpenFirst, kOpenCopy, kRelease, kReleaseForeign, kReleaseNull };
    // The count is the one expected after the action. The run climbs to 3 over both files, falls
    // to 0, then opens again from the copy, which shows that the type can be opened afresh once
    // its module is gone.
    struct Step {
        Action action;
        std::int32_t count;
    } steps[] = {
        {kOpenFirst, 1}, {kOpenFirst, 2}, {kOpenCopy, 3}, {kReleaseForeign, 3}, {kReleaseNull, 3},
        {kRelease, 2},   {kRelease, 1},   {kRelease, 0},  {kOpenCopy, 1},     {kRelease, 0},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        switch (step.action) {
        case kOpenFirst:
        case kOpenCopy: {
            CContentModule* opened = Cache().Open(step.action == kOpenFirst ? &first : &copy);
            ASSERT_NE(opened, nullptr);
            // With a count of 1 the module has just been opened, and the pointer kept from before
            // belongs to a module already released, so there is nothing to compare it with.
            if (step.count > 1) {
                EXPECT_EQ(opened, module);
            }
            module = opened;
            break;
        }
        case kRelease:
            Cache().Release(module);
            break;
        case kReleaseForeign:
            Cache().Release(&foreign);
            break;
        case kReleaseNull:
            Cache().Release(nullptr);
            break;
        }
        // The list holds one entry per module, not per reference: at a count of 3 it still has
        // length 1.
        EXPECT_EQ(Cache().List(kTextList).Count(), step.count > 0 ? 1u : 0u);
        EXPECT_EQ(Cache().IsOpen(kReader, kKjv), step.count > 0);
        // At a count of 0 the pointer refers to a released module and must not be followed or
        // looked up.
        if (step.count > 0) {
            EXPECT_EQ(Cache().ReferenceCount(module), step.count);
            EXPECT_EQ(module->Database()->Identity().type, kKjv);
        }
    }
    // Its own database is still open, so the cache did not close a module it does not hold.
    EXPECT_NE(foreign.Database(), nullptr);
}

TEST_F(OpenDatabaseCacheTest, EachTypeGoesToTheListOfItsKind)
{
    struct Case {
        const char* name;
        PdbContents contents;
        ModuleKindList list;  // kModuleKindCount: not opened
        bool crossReference;
    } cases[] = {
        {"a Bible", Bible(kKjv, kKjvVersion), kTextList, false},
        {"the companion type of a first-table Bible", CrossReferences(FourCC("KJVX"), 125), kCompanionList, true},
        {"a cross-reference table type", CrossReferences(FourCC("TSKX"), 125), kCompanionList, true},
        {"a companion type of the third Bible table only", CrossReferences(FourCC("KJIX"), 125), kCompanionList, true},
        {"an explorer", Explorer(FourCC("ATLS"), 125), kExplorerList, false},
        {"a creator of no kind", Bible(FourCC("ABCD"), 1), kModuleKindCount, false},
    };
    // Bible takes no creator, so the last row gets its creator here. The index ties this line to
    // the order of the table: a row put in before it must move the index too.
    cases[5].contents.creator = FourCC("WXYZ");
    int file = 0;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file name of its own for each row, m0.pdb, m1.pdb and so on, keeps a row from reading
        // the file of another.
        const DatabaseListEntry entry = EntryFor("m" + std::to_string(file++) + ".pdb", c.contents);
        CContentModule* module = Cache().Open(&entry);
        if (c.list == kModuleKindCount) {
            EXPECT_EQ(module, nullptr);
            continue;
        }
        ASSERT_NE(module, nullptr);
        // The class is checked along with the list because one follows from the creator and type
        // and the other from the opener chosen; the companion rows must give a cross-reference
        // module and neither of the other two classes.
        EXPECT_EQ(dynamic_cast<CCrossReferenceModule*>(module) != nullptr, c.crossReference);
        EXPECT_EQ(dynamic_cast<CBibleTextModule*>(module) != nullptr, c.list == kTextList);
        EXPECT_EQ(dynamic_cast<CExplorerModule*>(module) != nullptr, c.list == kExplorerList);
        ASSERT_EQ(Cache().List(c.list).Count(), 1u);
        EXPECT_EQ(Cache().List(c.list)[0].module, module);
        EXPECT_TRUE(Cache().IsOpen(c.contents.creator, c.contents.type));
        Cache().Release(module);
        EXPECT_FALSE(Cache().IsOpen(c.contents.creator, c.contents.type));
    }
    EXPECT_FALSE(Cache().IsOpen(FourCC("WXYZ"), FourCC("ABCD")));
}

TEST_F(OpenDatabaseCacheTest, AModuleThatFailsToOpenIsNotEntered)
{
    // A Bible type installed with the records of a cross-reference module, and a Bible
    // whose font section is malformed.
    PdbContents wrongKind = CrossReferences(kKjv, kKjvVersion);
    std::vector<ByteString> fonts = FontSectionRecords({{1, 0, 0, 0, 0, LogicalFontRecord(u"DejaVu Sans", -12, 400, false, 0)}});
    // Overwrites the first two bytes of the section's first record with 00 14. The Bible records
    // before it stay as built, so the failure comes from the font section alone.
    WriteBigEndian16(&fonts[0][0], 20);
    // Both modules carry the type KJVB, so a leftover entry from the first failure would show in
    // the checks of the second.
    for (const PdbContents& contents : {wrongKind, Bible(kKjv, kKjvVersion, fonts)}) {
        const DatabaseListEntry entry = EntryFor("broken.pdb", contents);
        EXPECT_EQ(Cache().Open(&entry), nullptr);
        EXPECT_EQ(Cache().List(kTextList).Count(), 0u);
        EXPECT_FALSE(Cache().IsOpen(kReader, kKjv));
    }
}

TEST_F(OpenDatabaseCacheTest, FontsAndStyleSheetsAreOfferedWhileTheModuleIsOpen)
{
    std::vector<ByteString> sections = FontSectionRecords({{7, 0, 2, 0, 0, LogicalFontRecord(u"DejaVu Sans", -14, 400, false, 0)}});
    // The leading 2 and 11 are what GetStyles(11, 2) asks for below, in the opposite order. The 78
    // bytes are all 5, so reading a 5 back shows that the sheet came from this module.
    const std::vector<ByteString> styles = StyleSectionRecords({{2, 11, "Extra", {ByteString(78, 5)}}});
    sections.insert(sections.end(), styles.begin(), styles.end());
    const DatabaseListEntry entry = EntryFor("styled.pdb", Bible(kKjv, kKjvVersion, sections));
    CFontManager& fonts = m_host.ui->FontManager();
    CStyleSheetManager& sheets = *m_host.ui->StyleSheets();
    // Taken as a baseline because the font manager may already have factories; the checks below
    // count from it.
    const u32 factories = fonts.FactoryCount();
    // Selects font 7 by the same leading values as the font record and returns the identifier the
    // draw state ends up with, so the test covers the route a drawing caller takes.
    auto fontShown = [&] {
        FontSpec spec{7, 0, 2, 0};
        m_host.ui->SelectFont(&spec);
        return TheDrawState().FontID();
    };

    CContentModule* first = Cache().Open(&entry);
    CContentModule* second = Cache().Open(&entry);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first, second);
    // Two opens add one factory: the fonts are offered when the module is opened, not for each
    // reference.
    EXPECT_EQ(fonts.FactoryCount(), factories + 1);
    EXPECT_GE(fontShown(), 128);
    ASSERT_NE(sheets.GetStyles(11, 2), nullptr);
    EXPECT_EQ(sheets.GetStyles(11, 2)[0], 5);

    // Brings the count from 2 to 1, so fonts and styles must still be there.
    Cache().Release(first);
    EXPECT_EQ(fonts.FactoryCount(), factories + 1);
    EXPECT_GE(fontShown(), 128);
    EXPECT_NE(sheets.GetStyles(11, 2), nullptr);

    // The last reference withdraws everything: the factory count is back at its baseline, the
    // cached font 7 is dropped and the style lookup gives null.
    Cache().Release(second);
    EXPECT_EQ(fonts.FactoryCount(), factories);
    EXPECT_EQ(fonts.CachedFont(7, 0), nullptr);
    EXPECT_EQ(sheets.GetStyles(11, 2), nullptr);
}

// A dictionary stand-in: the whole work opens its own database; a part is made over the
// database object of the work and reads it.
class CTestDictionary final : public CContentModule {
public:
    CTestDictionary() = default;
    CTestDictionary(CPalmDatabase* shared, std::uint32_t part) : m_part(part)
    {
        // Borrows the database object of the work. Clearing the ownership flag marks it as not
        // this object's to close, since the work goes on using it.
        m_database = shared;
        m_ownsDatabase = 0;
    }
    ~CTestDictionary() { Close(); }

    // Accepts format 2 alone. The test file's record 0 is 00 02, which reads big-endian as 2; a
    // record that cannot be locked gives 0 and so fails the load.
    bool Load() override { return FormatOfDatabase() == 2; }
    void Clear() override {}
    // A part answers with its own key, such as 9, and the whole work falls back to the base class.
    std::uint32_t GetTypeCode() override { return m_part ? m_part : CContentModule::GetTypeCode(); }

    // Reads the format from the database each time instead of keeping it, which lets a test prove
    // that a shared database is still readable. The value is copied out before the unlock, as the
    // pointer is good only while the record is locked.
    std::uint16_t FormatOfDatabase()
    {
        MemHandle handle = nullptr;
        const void* data = m_database->LockRecord(0, &handle);
        if (!data)
            return 0;
        const std::uint16_t format = ReadBigEndian16(static_cast<const std::uint8_t*>(data));
        m_database->UnlockRecord(0, handle);
        return format;
    }

private:
    // 0 stands for the whole work, so a part needs a key other than 0.
    std::uint32_t m_part = 0;
};

// Opener in the form the kind table expects: 0 means success with the module stored in out, any
// other value is the failure status and out is left alone. The status is read before the module
// that holds it is deleted.
std::uint16_t OpenTestDictionary(const DatabaseListEntry* entry, std::uint32_t, CContentModule** out)
{
    auto* module = new CTestDictionary;
    if (!module->Open(&entry->identity, 0, 0)) {
        const std::uint16_t status = module->Status();
        delete module;
        return status;
    }
    *out = module;
    return 0;
}

// Makes a part over the shared module's database. There is no file to open here, so Load is called
// directly to check the format. The 100 merely has to differ from 0 to count as a failure.
std::uint16_t OpenTestDictionaryOnShared(CContentModule* shared, std::uint32_t key, CContentModule** out)
{
    auto* module = new CTestDictionary(shared->Database(), key);
    if (!module->Load()) {
        delete module;
        return 100;
    }
    *out = module;
    return 0;
}

// Deletes through the concrete class, so its destructor runs and closes the module. Valid just for
// modules made by the two openers above.
void DestroyTestDictionary(CContentModule* module) { delete static_cast<CTestDictionary*>(module); }

class SharedPartTest : public OpenDatabaseCacheTest {
protected:
    void SetUp() override
    {
        OpenDatabaseCacheTest::SetUp();
        std::memcpy(m_kinds, ProgramModuleKinds(), sizeof m_kinds);
        m_kinds[kDictionaryList] = {FourCC("VORa"), nullptr, OpenTestDictionary, OpenTestDictionaryOnShared,
                                    DestroyTestDictionary};
        m_host.cache = std::make_unique<OpenDatabaseCache>(m_kinds);
        PdbContents contents;
        contents.name = "Dictionary";
        contents.type = FourCC("DICT");
        contents.creator = FourCC("VORa");
        // One record is enough: its two bytes are the format that Load checks.
        contents.records = {{0x00, 0x02}};
        m_entry = EntryFor("dictionary.pdb", contents);
    }

    ModuleKindOps m_kinds[kModuleKindCount];
    DatabaseListEntry m_entry;
};

TEST_F(SharedPartTest, APartKeepsTheModuleWhoseDatabaseItReadsOpen)
{
    // The second argument is the key to open and the third the key of the module to share with, 0
    // for none. So this opens the work under key 1, and the next call opens part 9 over it.
    CContentModule* work = Cache().OpenKeyed(&m_entry, 1, 0);
    ASSERT_NE(work, nullptr);
    CContentModule* part = Cache().OpenKeyed(&m_entry, 9, 1);
    ASSERT_NE(part, nullptr);
    ASSERT_NE(part, work);
    EXPECT_EQ(part->Database(), work->Database());
    EXPECT_EQ(part->GetTypeCode(), 9u);
    // One reference belongs to the caller that opened the work, the other to the part.
    EXPECT_EQ(Cache().ReferenceCount(work), 2);
    EXPECT_EQ(Cache().OpenKeyed(&m_entry, 9, 1), part);
    EXPECT_EQ(Cache().ReferenceCount(part), 2);
    // Undoes the repeated open, leaving the part with one reference for the rest of the test.
    Cache().Release(part);

    // The work's own user lets go first: the part still reads the database safely.
    Cache().Release(work);
    // The work went from 2 references to 1, the one its part holds, so both entries stay in the
    // list and key 1 still counts as open.
    ASSERT_EQ(Cache().List(kDictionaryList).Count(), 2u);
    EXPECT_TRUE(Cache().IsOpen(FourCC("VORa"), 1));
    EXPECT_EQ(static_cast<CTestDictionary*>(part)->FormatOfDatabase(), 2);

    // The part's last reference takes the work with it.
    Cache().Release(part);
    EXPECT_EQ(Cache().List(kDictionaryList).Count(), 0u);
    EXPECT_FALSE(Cache().IsOpen(FourCC("VORa"), 1));
}

TEST_F(SharedPartTest, APartWithoutAnOpenSharedModuleOpensItsOwnDatabase)
{
    // Key 1 is not open, so there is no database to share. The request then goes to the ordinary
    // opener, and the entry records no shared module.
    CContentModule* part = Cache().OpenKeyed(&m_entry, 9, 1);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(Cache().List(kDictionaryList).Count(), 1u);
    EXPECT_EQ(Cache().List(kDictionaryList)[0].shared, nullptr);
    Cache().Release(part);
    EXPECT_EQ(Cache().List(kDictionaryList).Count(), 0u);
    // Keyed opening serves only lexicons and dictionaries.
    const DatabaseListEntry bible = EntryFor("kjv.pdb", Bible(kKjv, kKjvVersion));
    EXPECT_EQ(Cache().OpenKeyed(&bible, 9, 0), nullptr);
}

TEST_F(OpenDatabaseCacheTest, ADictionaryPartReadsTheSharedDatabaseAfterItsWorkIsReleased)
{
    DictionaryInput input;
    input.identity = {"Words", FourCC("DICT"), 1, {}};
    input.code = {'W', 'D'};
    // Three words with distinct first letters, so the lookup of "grace" further down has one
    // match. Key, title and body text can be alike, as the test reads back the key only.
    for (const char* word : {"faith", "grace", "hope"}) {
        const ByteString text(word, word + std::strlen(word));
        input.articles.push_back({text, text, text});
    }
    PdbContents contents;
    std::string error;
    ASSERT_TRUE(BuildDictionaryModule(input, CompressorOptions{}, &contents, &error)) << error;
    const DatabaseListEntry entry = EntryFor("words.pdb", contents);

    auto* work = dynamic_cast<CDictionaryModule*>(Cache().OpenKeyed(&entry, 1, 0));
    ASSERT_NE(work, nullptr);
    auto* part = dynamic_cast<CDictionaryModule*>(Cache().OpenKeyed(&entry, 2, 1));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Database(), work->Database());
    EXPECT_EQ(part->GetTypeCode(), 2u);
    // The caller's reference to the work goes, yet the lookup below must still find its records
    // through the part.
    Cache().Release(work);

    std::uint16_t io[3] = {0, 0, 0};
    ASSERT_TRUE(part->LookupWord("grace", io));
    // The entry number comes back in two halves, low half first: 2 and 1 would make 0x10002. The
    // third word is not part of it.
    const std::uint32_t found = io[0] | std::uint32_t(io[1]) << 16;
    // This value reports that no key matched, so it must be ruled out before being used as an
    // entry number.
    ASSERT_NE(found, CDictionaryModule::kNoKeyStartsWith);
    char* key = part->EntryKeyText({found, 0});
    ASSERT_NE(key, nullptr);
    EXPECT_STREQ(key, "grace");
    MemBlockFree(key);
    Cache().Release(part);
    EXPECT_EQ(Cache().List(kDictionaryList).Count(), 0u);
}

TEST_F(OpenDatabaseCacheTest, StoredPathsOutsideTheDatabaseFoldersAreNeverOpened)
{
    const PdbContents bible = Bible(kKjv, kKjvVersion);
    // A well-formed Bible in both places, so a refusal can be put down to the path and not to the
    // file.
    ASSERT_TRUE(WritePdbFile(m_root / "My Documents" / "outside.pdb", bible));
    WriteDatabase("inside.pdb", bible);
    // Letter case does not matter, but the form of the path does: forward slashes and dot
    // components are refused even where they would lead to the file inside. An empty path is no
    // refusal, since the database is then found by type and creator.
    struct Case {
        const char* path;
        bool opens;
    } cases[] = {
        {"\\My Documents\\Orvane\\inside.pdb", true},
        {"\\my documents\\ORVANE\\Inside.PDB", true},
        {"", true},  // by type and creator
        {"\\My Documents\\outside.pdb", false},
        {"\\My Documents\\Orvane\\..\\outside.pdb", false},
        {"\\My Documents\\Orvane\\.\\inside.pdb", false},
        {"/My Documents/Orvane/inside.pdb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        DatabaseListEntry entry{};
        entry.identity.creator = kReader;
        entry.identity.type = kKjv;
        ASSERT_TRUE(SetIdentityPath(&entry.identity, c.path));
        CContentModule* module = Cache().Open(&entry);
        EXPECT_EQ(module != nullptr, c.opens);
        if (module)
            Cache().Release(module);
        // Checked for both outcomes: an opened module was released just above, and a refused one
        // must have left no entry.
        EXPECT_FALSE(Cache().IsOpen(kReader, kKjv));
    }
    // The file outside is a sound module: only the guard keeps it shut.
    DatabaseListEntry outside{};
    outside.identity.creator = kReader;
    outside.identity.type = kKjv;
    SetIdentityPath(&outside.identity, "\\My Documents\\outside.pdb");
    // Opening the module directly skips the cache and its path check, and the same file opens.
    CBibleTextModule direct;
    EXPECT_TRUE(direct.Open(&outside.identity, 0, 0));
    // A path field without its NUL names no file at all.
    std::memset(outside.identity.path, 'a', sizeof outside.identity.path);
    EXPECT_EQ(Cache().Open(&outside), nullptr);
    EXPECT_EQ(Cache().OpenKeyed(&outside, 1, 0), nullptr);
}

}  // namespace
