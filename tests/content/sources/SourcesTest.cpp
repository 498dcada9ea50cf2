// The Bible and cross-reference sources over the catalogue's rows (KJVB with companion KJVX,
// versions 121 to 130; the cross references TSKX): what opens, and the status of what does not.
#include "PAL/drawing/UiServices.h"
#include "SourceFixture.h"
#include "content/databases/DatabaseFolderPath.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/CrossReferenceModule.h"
#include "content/references/BookTableView.h"
#include "content/sources/BibleSource.h"
#include "content/sources/CrossReferenceSource.h"
#include "content/sources/ModuleOpenStatus.h"
#include "tools/mkmodule/StyleSectionWriter.h"

namespace {

// Runs the Bible and cross-reference sources against installed modules, checking the result of an
// open together with the statuses, types and modules the source holds afterwards and what the
// cache has open. Two tables cover the status codes; the other tests cover the empty modules, two
// sources sharing one module, the style variant kept in the database list, and a listed path that
// is refused. Requests pass through the catalogue and the database list before a module is opened,
// so a test fills the list first and then calls Open.
constexpr std::uint32_t kKjv = FourCC("KJVB");
constexpr std::uint32_t kKjvCompanion = FourCC("KJVX");
constexpr std::uint32_t kTreasury = FourCC("TSKX");

class SourcesTest : public SourceFixture {
protected:
    // Find fills the key with the entry it matched, so the variant is read from the key itself.
    // 0xFFFF means no such entry, which keeps it apart from 0, an entry whose variant has not been
    // noted.
    std::uint16_t ListedStyleVariant(std::uint32_t type)
    {
        DatabaseListEntry key{};
        key.identity.creator = kReader;
        key.identity.type = type;
        return m_host.list.Find(kMatchCreator | kMatchType, &key, nullptr) ? key.styleVariant : 0xFFFF;
    }
};

TEST_F(SourcesTest, BibleSourceStatusCodes)
{
    enum Installed { kNothing, kBibleOnly, kBoth, kBrokenBible };
    // Text and companion have separate statuses and types. A problem with the request or with the
    // text opens neither module and resets both types to 0. A missing companion fails the call but
    // leaves the text open, with the companion's status alone set. In the other product modes the
    // companion's type is remembered though its module is not opened.
    struct Case {
        const char* name;
        Installed install;
        std::uint16_t bibleVersion;
        std::uint32_t type, companionType;
        ProductMode mode;
        bool result;
        std::uint16_t textStatus, companionStatus;
        bool textOpen, companionOpen;
        std::uint32_t bibleTypeAfter, companionTypeAfter;
    } cases[] = {
        {"nothing asked", kBoth, 125, 0, 0, kProductReader, true, 0, 0, false, false, 0, 0},
        {"Bible and companion", kBoth, 125, kKjv, kKjvCompanion, kProductReader, true, 0, 0, true, true, kKjv,
         kKjvCompanion},
        {"Bible alone", kBoth, 125, kKjv, 0, kProductReader, true, 0, 0, true, false, kKjv, 0},
        {"companion ignored outside the reader", kBoth, 125, kKjv, kKjvCompanion, kProductConcordance, true, 0, 0,
         true, false, kKjv, kKjvCompanion},
        {"companion ignored in the explorer", kBoth, 125, kKjv, kKjvCompanion, kProductExplorer, true, 0, 0, true,
         false, kKjv, kKjvCompanion},
        {"a type no catalogue row lists", kBoth, 125, FourCC("ZZZB"), 0, kProductReader, false, kModuleNotInCatalogue,
         0, false, false, 0, 0},
        {"a companion that is not the row's", kBoth, 125, kKjv, kTreasury, kProductReader, false,
         kModuleNotInCatalogue, 0, false, false, 0, 0},
        {"not installed", kNothing, 125, kKjv, kKjvCompanion, kProductReader, false, kModuleNotInstalled, 0, false,
         false, 0, 0},
        {"lowest version", kBoth, 121, kKjv, 0, kProductReader, true, 0, 0, true, false, kKjv, 0},
        {"highest version", kBoth, 130, kKjv, 0, kProductReader, true, 0, 0, true, false, kKjv, 0},
        {"below the lowest", kBoth, 120, kKjv, kKjvCompanion, kProductReader, false, kModuleVersionBelowCatalogue, 0,
         false, false, 0, 0},
        {"above the highest", kBoth, 131, kKjv, 0, kProductReader, false, kModuleVersionAboveCatalogue, 0, false,
         false, 0, 0},
        {"a module that does not open", kBrokenBible, 125, kKjv, 0, kProductReader, false, kModuleOpenFailed, 0,
         false, false, 0, 0},
        {"companion missing: the text stays", kBibleOnly, 125, kKjv, kKjvCompanion, kProductReader, false, 0,
         kModuleNotInstalled, true, false, kKjv, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty list, so a row meets just the versions it installs itself.
        EmptyList();
        // Cross-reference records under the Bible's type: the catalogue and version checks pass,
        // and the failure comes when the module itself is opened.
        if (c.install == kBrokenBible)
            Install("kjv.pdb", CrossReferences(kKjv, c.bibleVersion));
        else if (c.install != kNothing)
            Install("kjv.pdb", Bible(kKjv, c.bibleVersion));
        if (c.install == kBoth)
            Install("kjvx.pdb", CrossReferences(kKjvCompanion, 125));
        m_host.mode = c.mode;

        BibleSource source;
        EXPECT_EQ(source.Open(c.type, c.companionType), c.result);
        EXPECT_EQ(source.TextStatus(), c.textStatus);
        EXPECT_EQ(source.CompanionStatus(), c.companionStatus);
        EXPECT_EQ(source.IsTextOpen(), c.textOpen);
        EXPECT_EQ(source.IsCompanionOpen(), c.companionOpen);
        EXPECT_EQ(source.BibleType(), c.bibleTypeAfter);
        EXPECT_EQ(source.CompanionType(), c.companionTypeAfter);
        // The cache is asked as well as the source, so a module left open after a failed request
        // would show here.
        EXPECT_EQ(m_host.cache->IsOpen(kReader, kKjv), c.textOpen);
        EXPECT_EQ(m_host.cache->IsOpen(kReader, kKjvCompanion), c.companionOpen);
        // The module pointers are usable after a failure too, as the empty modules fill the gap;
        // callers need no null check.
        ASSERT_NE(source.TextModule(), nullptr);
        ASSERT_NE(source.CompanionModule(), nullptr);

        // Close(false) releases the modules but keeps the status for reporting. Close(true) clears
        // both statuses.
        source.Close(false);
        EXPECT_EQ(source.TextStatus(), c.textStatus);
        EXPECT_FALSE(m_host.cache->IsOpen(kReader, kKjv));
        EXPECT_FALSE(m_host.cache->IsOpen(kReader, kKjvCompanion));
        source.Close(true);
        EXPECT_EQ(source.TextStatus(), 0);
        EXPECT_EQ(source.CompanionStatus(), 0);
    }
}

TEST_F(SourcesTest, AClosedBibleSourceHoldsTheEmptyModules)
{
    BibleSource source;
    // Compared by address: the closed source hands out these very objects, so a caller can tell
    // closed from open by the pointer.
    EXPECT_EQ(source.TextModule(), &BibleSource::EmptyText());
    EXPECT_EQ(source.CompanionModule(), &BibleSource::EmptyCompanion());
    EXPECT_EQ(source.TextModule()->Database(), nullptr);
    EXPECT_FALSE(source.TextModule()->Text().IsPresent());
    // A closed source still gives a usable book table, kept here to check that the same one
    // returns after a close.
    const BookTable table = source.BookTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table.SectionFirstString(0), 1);
    EXPECT_EQ(table.SectionFirstString(1), 1);
    EXPECT_EQ(table.SectionFirstString(2), 0);
    EXPECT_EQ(table.TextVariant(), 0);

    Install("kjv.pdb", Bible(kKjv, 125));
    ASSERT_TRUE(source.Open(kKjv, 0));
    // While a Bible is open, the table must be that of its own text and not the default one.
    EXPECT_EQ(source.BookTable(), source.TextModule()->Text().BookTable());
    source.Close(true);
    EXPECT_EQ(source.BookTable(), table);
}

TEST_F(SourcesTest, TwoSourcesShareOneModuleUntilBothClose)
{
    // The font section makes the module's lifetime visible outside the cache, through the font
    // manager's factory count.
    std::vector<ByteString> fonts =
        FontSectionRecords({{7, 0, 2, 0, 0, LogicalFontRecord(u"DejaVu Sans", -14, 400, false, 0)}});
    Install("kjv.pdb", Bible(kKjv, 125, fonts));
    const u32 factories = m_host.ui->FontManager().FactoryCount();
    BibleSource main, second;
    ASSERT_TRUE(main.Open(kKjv, 0));
    ASSERT_TRUE(second.Open(kKjv, 0));
    EXPECT_EQ(main.TextModule(), second.TextModule());
    // Two sources, one module, two references; closing the first source leaves one.
    EXPECT_EQ(m_host.cache->ReferenceCount(main.TextModule()), 2);
    main.Close(true);
    EXPECT_EQ(m_host.cache->ReferenceCount(second.TextModule()), 1);
    // The first close must not withdraw the fonts, because the second source still uses the
    // module.
    EXPECT_EQ(m_host.ui->FontManager().FactoryCount(), factories + 1);
    second.Close(true);
    EXPECT_FALSE(m_host.cache->IsOpen(kReader, kKjv));
    EXPECT_EQ(m_host.ui->FontManager().FactoryCount(), factories);
}

TEST_F(SourcesTest, TheFirstOpenNotesTheStyleVariantInTheDatabaseList)
{
    // The leading 2 is the style variant that the source must pick up on opening.
    const std::vector<ByteString> styles = StyleSectionRecords({{2, 1, "Bible", {ByteString(78, 0)}}});
    Install("kjv.pdb", Bible(kKjv, 125, styles));
    Install("kjvx.pdb", CrossReferences(kKjvCompanion, 125));
    // 0 is the state before the first open, when there is no noted variant to take over.
    ASSERT_EQ(ListedStyleVariant(kKjv), 0);
    BibleSource source;
    ASSERT_TRUE(source.Open(kKjv, 0));
    EXPECT_EQ(source.StyleVariant(), 2u);
    // The open wrote the variant found in the module back to the list entry.
    EXPECT_EQ(ListedStyleVariant(kKjv), 2);
    source.Close(true);

    // The next open takes the variant from the list.
    DatabaseListEntry key{};
    key.identity.creator = kReader;
    key.identity.type = kKjv;
    std::uint16_t index = 0;
    ASSERT_TRUE(m_host.list.Find(kMatchCreator | kMatchType, &key, &index));
    // 3 differs from the 2 in the module, so getting 3 back proves that the listed value is used
    // and the module's sheets are not consulted again.
    key.styleVariant = 3;
    // Writing at the index that Find returned replaces the entry; appending would leave two
    // entries for KJVB.
    ASSERT_TRUE(m_host.list.Write(index, &key));
    ASSERT_TRUE(source.Open(kKjv, 0));
    EXPECT_EQ(source.StyleVariant(), 3u);
    source.Close(true);
    // A closed source reports variant 1, not the variant of the last Bible.
    EXPECT_EQ(source.StyleVariant(), 1u);

    // A Bible without style sheets is noted with variant 1.
    EmptyList();
    Install("plain.pdb", Bible(kKjv, 125));
    ASSERT_TRUE(source.Open(kKjv, 0));
    EXPECT_EQ(source.StyleVariant(), 1u);
    // Noting 1 rather than leaving 0 marks the Bible as already examined.
    EXPECT_EQ(ListedStyleVariant(kKjv), 1);
    source.Close(true);
}

TEST_F(SourcesTest, AListedPathOutsideTheDatabaseFoldersIsNotOpened)
{
    const PdbContents bible = Bible(kKjv, 125);
    ASSERT_TRUE(WritePdbFile(m_root / "My Documents" / "kjv.pdb", bible));
    // The entry is made by hand because Install would write the file into the database folder and
    // list that path.
    DatabaseListEntry entry{};
    entry.identity.creator = kReader;
    entry.identity.type = kKjv;
    entry.version = 125;
    ASSERT_TRUE(SetIdentityPath(&entry.identity, "\\My Documents\\kjv.pdb"));
    // Checks the premise of the test: the path must really count as outside, or the refusal below
    // would prove nothing.
    ASSERT_FALSE(IsInDatabaseFolder(entry.identity.path));
    ASSERT_TRUE(m_host.list.Write(kAppendEntry, &entry));
    BibleSource source;
    EXPECT_FALSE(source.Open(kKjv, 0));
    // The entry is found and version 125 is within range, so the refusal shows up as a failed open
    // and not as a missing module.
    EXPECT_EQ(source.TextStatus(), kModuleOpenFailed);
    EXPECT_FALSE(m_host.cache->IsOpen(kReader, kKjv));
}

TEST_F(SourcesTest, CrossReferenceSourceStatusCodes)
{
    // Requests for type 0 or in another product mode succeed without opening anything. KJVX is
    // installed as a proper cross-reference module and still refused, since the catalogue knows it
    // as a Bible's companion and not as a cross-reference work of its own.
    struct Case {
        const char* name;
        std::uint32_t type;
        std::uint16_t installedVersion;  // 0: not installed
        ProductMode mode;
        bool result;
        std::uint32_t status;
        bool open;
    } cases[] = {
        {"none asked", 0, 125, kProductReader, true, 0, false},
        {"opens", kTreasury, 125, kProductReader, true, 0, true},
        {"nothing in the explorer", kTreasury, 125, kProductExplorer, true, 0, false},
        {"nothing in the concordance", kTreasury, 125, kProductConcordance, true, 0, false},
        {"a companion type is no cross-reference row", kKjvCompanion, 125, kProductReader, false,
         kModuleNotInCatalogue, false},
        {"not installed", kTreasury, 0, kProductReader, false, kModuleNotInstalled, false},
        {"below the lowest", kTreasury, 120, kProductReader, false, kModuleVersionBelowCatalogue, false},
        {"above the highest", kTreasury, 131, kProductReader, false, kModuleVersionAboveCatalogue, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyList();
        if (c.installedVersion != 0)
            Install("refs.pdb", CrossReferences(c.type, c.installedVersion));
        m_host.mode = c.mode;
        CrossReferenceSource source;
        EXPECT_EQ(source.Open(c.type), c.result);
        EXPECT_EQ(source.Status(), c.status);
        EXPECT_EQ(source.IsModuleOpen(), c.open);
        // In the explorer and concordance modes the type asked for is still remembered, as the
        // result is true; a failed open gives 0.
        EXPECT_EQ(source.Type(), c.result ? c.type : 0);
        EXPECT_EQ(m_host.cache->IsOpen(kReader, c.type), c.open);
        EXPECT_NE(source.Module(), nullptr);
        source.Close(true);
        EXPECT_EQ(source.Status(), 0u);
        // After closing, the source is back on the shared empty module, whichever way the open
        // went.
        EXPECT_EQ(source.Module(), &CrossReferenceSource::EmptyModule());
        EXPECT_FALSE(m_host.cache->IsOpen(kReader, c.type));
    }
}

}  // namespace
