// The catalogue over a fixture installer folder: setup.xml's records and their presence, the
// found database files with their embedded descriptions, and the names that are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "host/sys/DeviceFolder.h"
#include "setup/catalogue/Catalogue.h"
#include "setup/catalogue/MarkerSearch.h"

namespace {

namespace fs = std::filesystem;

// Runs the catalogue's loaders against a folder built afresh for each test and compares the
// records and refusals that come back. A test writes setup.xml and the files it speaks of, then
// calls LoadSetupXml alone or follows the whole chain: setup.xml first, then FindDatabaseFiles,
// then ParseEmbeddedSetupData on each candidate. The order matters, because the walk is handed the
// records read so far and leaves out files that a present record names. Where a ScanReport is
// passed along, it gathers the refusals of all three steps in the order they are met.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps two test runs at the same time out of each other's folder. Within
        // one process the path is the same for each test, so SetUp and TearDown both have to empty
        // it.
        m_folder = (fs::path(testing::TempDir()) / ("installer_" + std::to_string(::getpid()))).string();
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Parent folders are made first because an ofstream does not create them. Opening truncates a
    // file that is already there, which lets a test write setup.xml again in a loop.
    void Write(const std::string& relative, const std::string& bytes)
    {
        fs::path path = fs::path(m_folder) / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before a loader opens it. Binary mode and an explicit length keep line breaks
        // and zero bytes as given.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // The scan as the scan page runs it: setup.xml, then every accepted found file.
    Catalogue Scan()
    {
        Catalogue catalogue;
        // The result is not looked at: with no readable setup.xml the catalogue stays empty and
        // the walk still runs.
        LoadSetupXml(m_folder, &catalogue);
        // Candidates are kept apart because the walk reads the catalogue while it fills them, and
        // a candidate joins the catalogue only once its embedded description has been accepted.
        Catalogue candidates;
        FindDatabaseFiles(m_folder, catalogue, &candidates);
        // Taken by reference to non-const, since ParseEmbeddedSetupData writes the name, kind,
        // folder and fonts it reads into the candidate that is then appended.
        for (SetupComponent& candidate : candidates)
            if (ParseEmbeddedSetupData(candidate.SourcePath(), nullptr, nullptr, &candidate))
                catalogue.push_back(candidate);
        return catalogue;
    }

    // Bytes long enough to be a database: the scan refuses a database file shorter than a header.
    static std::string AsDatabase(const std::string& bytes)
    {
        // The padding alone is as long as the least length, so even an empty argument gives a file
        // that passes. It goes after the bytes, which leaves a description at the front in one
        // piece.
        return bytes + std::string(kSmallestDatabaseBytes, ' ');
    }

    // Compares the file field exactly and gives the first match, or null. The pointer leads into
    // the caller's catalogue, so it holds only until that catalogue grows or goes away.
    const SetupComponent* ByFile(const Catalogue& catalogue, const std::string& file)
    {
        for (const SetupComponent& record : catalogue)
            if (record.file == file)
                return &record;
        return nullptr;
    }

    // Kept without a closing slash, whereas a record's sourceFolder ends in one; comparisons below
    // therefore add "/".
    std::string m_folder;
};

TEST_F(CatalogueTest, SetupXmlRecordsTheirKindsPresenceSizesAndFonts)
{
    // Six records come of this, in document order: two applications, two databases, the font, and
    // the database of the second databases section. The element spelled Application gives none,
    // since XML names are case-sensitive.
    Write("setup.xml", R"(<?xml version="1.0"?>
<setup>
  <applications>
    <application name="Reader" file="bin\bible.cab" folder="">
      <component file="bin/help.txt"/>
      <component file=""/>
    </application>
    <application name="Broken" file="bin\bible.cab"><component file="missing.dll"/></application>
    <Application name="Wrong case" file="bin\bible.cab"/>
  </applications>
  <!-- a comment between sections -->
  <databases>
    <database name="King James" file="kjv.pdb" folder="Bibles" url="https://example.org/kjv">
      <require-font name="Greek"/><require-font name=""/><require-font name="Hebrew"/>
    </database>
    <database name="Gone" file="gone.pdb"><require-font name="Greek"/></database>
  </databases>
  <fonts><font name="Greek" file="fonts/greek.ttf"/></fonts>
  <databases><database name="Second section" file="kjv.pdb"/></databases>
</setup>)");
    Write("bin/bible.cab", "cab");
    Write("bin/help.txt", "help");
    // 1234 bytes is the size expected of the record below. The other files hold three or four
    // bytes and are still accepted, because the least length is asked only of databases.
    Write("kjv.pdb", std::string(1234, 'k'));
    Write("fonts/greek.ttf", "ttf");

    Catalogue catalogue;
    ASSERT_TRUE(LoadSetupXml(m_folder, &catalogue));
    ASSERT_EQ(catalogue.size(), 6u);
    EXPECT_EQ(catalogue[0].kind, kKindApplication);
    // The backslash of setup.xml has become a slash, so the name can be joined to the folder as a
    // path on this host.
    EXPECT_EQ(catalogue[0].file, "bin/bible.cab");
    EXPECT_EQ(catalogue[0].SourcePath(), m_folder + "/bin/bible.cab");
    EXPECT_TRUE(catalogue[0].present) << "an empty component is not tested";
    EXPECT_FALSE(catalogue[1].present) << "a missing component makes the application absent";
    // bible.cab itself is there with 3 bytes, yet the absent record keeps size 0.
    EXPECT_EQ(catalogue[1].size, 0u);

    const SetupComponent& kjv = catalogue[2];
    EXPECT_EQ(kjv.kind, kKindDatabase);
    EXPECT_TRUE(kjv.present);
    EXPECT_EQ(kjv.size, 1234u);
    EXPECT_EQ(kjv.deviceFolder, "Bibles");
    EXPECT_EQ(kjv.url, "https://example.org/kjv");
    // The font with the empty name is dropped and the other two keep their document order.
    EXPECT_EQ(kjv.requiredFonts, (std::vector<std::string>{"Greek", "Hebrew"}));

    const SetupComponent& gone = catalogue[3];
    EXPECT_FALSE(gone.present);
    EXPECT_EQ(gone.size, 0u);
    EXPECT_TRUE(gone.requiredFonts.empty()) << "fonts are read only for a present file";

    EXPECT_EQ(catalogue[4].kind, kKindFont);
    EXPECT_EQ(catalogue[4].size, 3u);
    // Compares addresses: the look-up must give the record inside the catalogue itself, not an
    // equal copy.
    EXPECT_EQ(FindComponent(catalogue, kKindFont, "Greek"), &catalogue[4]);
    EXPECT_EQ(FindComponent(catalogue, kKindFont, "greek"), nullptr) << "names match exactly";
    EXPECT_EQ(catalogue[5].name, "Second section");
    // Again addresses, not text: with one string per record the folder names would be equal and
    // this would still fail.
    for (const SetupComponent& record : catalogue)
        EXPECT_EQ(&record.sourceFolder.str(), &catalogue[0].sourceFolder.str())
            << record.name << ": the records of one file keep their folder's name once";

    // One catalogue serves both failing loads, first with no setup.xml and then with an unclosed
    // databases element, so the last check covers the two together.
    Catalogue none;
    fs::remove(fs::path(m_folder) / "setup.xml");
    EXPECT_FALSE(LoadSetupXml(m_folder, &none));
    Write("setup.xml", "<setup><databases></setup>");
    EXPECT_FALSE(LoadSetupXml(m_folder, &none));
    EXPECT_TRUE(none.empty());
}

TEST_F(CatalogueTest, OnlyARecordsOwnChildrenAreItsComponentsAndFonts)
{
    // A component or font deeper than a record's child, or below an element of another name,
    // is none of the record's; a record outside its own section is no record.
    Write("setup.xml", R"(<setup>
  <applications>
    <application name="Grouped" file="app.cab"><group><component file="missing.dll"/></group></application>
    <tool name="Tool" file="app.cab"><component file="missing.dll"/></tool>
    <application name="Then missing" file="app.cab"><component file="app.cab"/><component file="missing.dll"/>
      <component file="../climbs.dll"/></application>
    <database name="Misplaced" file="kjv.pdb"/>
  </applications>
  <databases>
    <database name="Fonts" file="kjv.pdb"><require-font name="Greek"/><x><require-font name="Deep"/></x>
      <component file="missing.dll"/></database>
    <font name="Misplaced" file="kjv.pdb"/>
  </databases>
</setup>)");
    Write("app.cab", "cab");
    Write("kjv.pdb", AsDatabase("k"));
    Catalogue catalogue;
    ASSERT_TRUE(LoadSetupXml(m_folder, &catalogue));
    // Six elements carry a name and a file, and three become records. The tool element, the
    // database under applications and the font under databases give none.
    ASSERT_EQ(catalogue.size(), 3u);
    EXPECT_EQ(catalogue[0].name, "Grouped");
    // missing.dll sits inside the group element, so it is not tested and the application stays
    // present.
    EXPECT_TRUE(catalogue[0].present);
    EXPECT_EQ(catalogue[1].name, "Then missing");
    // Absent is not the same as refused: the record stays in the catalogue. Had ../climbs.dll been
    // looked at, its climbing path would be a matter for refusal, so the order of the two
    // components decides the outcome.
    EXPECT_FALSE(catalogue[1].present) << "a missing component settles it: the next is not looked at";
    EXPECT_EQ(catalogue[2].name, "Fonts");
    // Fonts are read only for a present file, so finding Greek here also shows that the component
    // under a database was ignored, although missing.dll does not exist. Deep lies one level too
    // far down.
    EXPECT_EQ(catalogue[2].requiredFonts, (std::vector<std::string>{"Greek"}));
}

TEST_F(CatalogueTest, ASetupXmlWithAFaultPastItsFirstRecordsLeavesTheCatalogueAndReportAsTheyWere)
{
    Write("kjv.pdb", AsDatabase("k"));
    // Before any fault is reached, the parser passes one good record, one refused and one absent.
    // The text ends with the fonts section still open, so each tail decides whether the document
    // is well formed.
    const std::string records = R"(<setup><databases>
      <database name="Fine" file="kjv.pdb"><require-font name="Greek"/></database>
      <database name="Climbs" file="../outside.pdb"/>
      <database name="Missing" file="gone.pdb"/>
    </databases><fonts><font name="Greek" file="kjv.pdb"/>)";
    // The three faults are a fonts element that is not closed, a second fonts section that is not
    // closed, and an entity that was not declared.
    for (const std::string& tail : {std::string("</setup>"), std::string("</fonts>\n<fonts></setup>"),
                                    std::string("</fonts><fonts><font name=\"&undeclared;\"/></fonts></setup>")}) {
        Write("setup.xml", records + tail);
        // Starting from one named record tells a catalogue left alone from one that was emptied or
        // refilled; an empty one could not show the difference.
        Catalogue catalogue(1);
        catalogue[0].name = "Before";
        ScanReport report;
        report.Refuse("Earlier", "earlier.pdb", "is not a regular file");
        // Put in by hand, because Refuse only adds the entry and its reason; the comparison after
        // the load expects this one path and no other.
        report.refusedPaths.insert("earlier");
        EXPECT_FALSE(LoadSetupXml(m_folder, &catalogue, &report)) << tail;
        ASSERT_EQ(catalogue.size(), 1u) << tail;
        EXPECT_EQ(catalogue[0].name, "Before");
        ASSERT_EQ(report.refused.size(), 1u) << tail;
        EXPECT_EQ(report.refused[0].entry, "\"Earlier\" (earlier.pdb)");
        EXPECT_EQ(report.refusedPaths, (std::unordered_set<std::string>{"earlier"}));
        // The error text is the one thing a failed load adds to the report.
        EXPECT_NE(report.setupXmlError.find("line "), std::string::npos) << report.setupXmlError;
    }
    // Whole, the same file appends its records and tells its refusals after those before.
    Write("setup.xml", records + "</fonts></setup>");
    Catalogue catalogue(1);
    ScanReport report;
    report.Refuse("Earlier", "earlier.pdb", "is not a regular file");
    ASSERT_TRUE(LoadSetupXml(m_folder, &catalogue, &report));
    // The record from before is followed by Fine, Missing and the font, which makes four. Climbs
    // is refused and so is not recorded, while Missing is recorded as absent.
    ASSERT_EQ(catalogue.size(), 4u);
    EXPECT_EQ(catalogue[1].requiredFonts, (std::vector<std::string>{"Greek"}));
    EXPECT_FALSE(catalogue[2].present);
    ASSERT_EQ(report.refused.size(), 2u);
    EXPECT_EQ(report.refused[1].entry, "\"Climbs\" (../outside.pdb)");
    // The path is kept as folder, slash and file, with the .. still in it, so a look-up has to
    // spell it the same way.
    EXPECT_EQ(report.refusedPaths.count(m_folder + "/../outside.pdb"), 1u);
}

TEST_F(CatalogueTest, NamesThatCouldLeaveTheirFoldersAreRefused)
{
    Write("setup.xml", R"(<setup><databases>
      <database name="Climbs out" file="../outside.pdb"/>
      <database name="Absolute" file="/etc/hostname"/>
      <database name="Drive" file="C:\x.pdb"/>
      <database name="Folder climbs" file="kjv.pdb" folder="..\..\Windows"/>
      <database name="Fine" file="kjv.pdb" folder="Bibles\Greek"/>
    </databases></setup>)");
    // Because the file exists and is long enough, "Folder climbs" can fall only for its folder:
    // Fine names the same file and is accepted.
    Write("kjv.pdb", AsDatabase("k"));
    Write("evil.pdb", "x<setupxmldata><database name=\"Evil\" folder=\"..\\..\\Windows\"/></setupxmldata>");
    Catalogue catalogue = Scan();
    // The walk adds nothing for kjv.pdb either, since the present record Fine already names it.
    ASSERT_EQ(catalogue.size(), 1u);
    EXPECT_EQ(catalogue[0].name, "Fine");
}

TEST_F(CatalogueTest, FoundFilesTakeTheirEmbeddedDescriptions)
{
    // Two database elements in one description: the second gives only a name and a font, which
    // shows what is replaced and what is added up.
    const std::string fragment =
        "<setupxmldata><database name=\"Commentary\" folder=\"Notes\" url=\"https://example.org/c\">"
        "<require-font name=\"Greek\"/></database><database name=\"Renamed\"><require-font name=\"Hebrew\"/>"
        "</database></setupxmldata>";
    Write("setup.xml", "<setup><databases><database name=\"Listed\" file=\"sub/listed.pdb\"/></databases></setup>");
    // The embedded name would give the file away if the walk examined it a second time; the record
    // must still be called Listed.
    Write("sub/listed.pdb", AsDatabase("<setupxmldata><database name=\"Twice\"/></setupxmldata>"));
    Write("a_end.pdb", std::string(700, 'x') + fragment);
    // The same description at another place: here it starts at byte 497 and has bytes after it,
    // while in a_end.pdb it starts at byte 700 and ends with the file. Both must read alike.
    Write("b_boundary.pdb", std::string(497, 'x') + fragment + "tail");
    // The file ends in the middle of the opening tag, which counts as having no description and
    // not as having a malformed one.
    Write("c_short.pdb", "<setupx");
    Write("d_malformed.pdb", "<setupxmldata><database name=\"A\"></setupxmldata>");
    Write("e_plain.pdb", std::string(5000, 'p'));
    Write("f_western.pdb", AsDatabase("<setupxmldata><database name=\"Caf\xE9 \x80\"/></setupxmldata>"));

    Catalogue catalogue = Scan();
    EXPECT_EQ(ByFile(catalogue, "listed.pdb"), nullptr) << "the file setup.xml names is not examined again";
    ASSERT_NE(ByFile(catalogue, "sub/listed.pdb"), nullptr);
    EXPECT_EQ(ByFile(catalogue, "sub/listed.pdb")->name, "Listed");

    for (const char* file : {"a_end.pdb", "b_boundary.pdb"}) {
        const SetupComponent* record = ByFile(catalogue, file);
        ASSERT_NE(record, nullptr) << file;
        EXPECT_EQ(record->kind, kKindDatabase) << file;
        EXPECT_EQ(record->name, "Renamed") << file << ": each database element sets the name again";
        // The first element set Notes; the second has no folder attribute, and that clears it.
        // Fonts are not cleared but gathered from both elements.
        EXPECT_EQ(record->deviceFolder, "") << file;
        EXPECT_EQ(record->requiredFonts, (std::vector<std::string>{"Greek", "Hebrew"})) << file;
        EXPECT_EQ(record->sourceFolder, m_folder + "/") << file;
    }
    ASSERT_NE(ByFile(catalogue, "c_short.pdb"), nullptr) << "no fragment: accepted";
    // Without a description the kind stays kKindNone, and so the least length of a database is not
    // asked of these seven bytes.
    EXPECT_EQ(ByFile(catalogue, "c_short.pdb")->kind, kKindNone);
    EXPECT_EQ(ByFile(catalogue, "d_malformed.pdb"), nullptr) << "a malformed fragment drops the file";
    ASSERT_NE(ByFile(catalogue, "e_plain.pdb"), nullptr);
    EXPECT_EQ(ByFile(catalogue, "e_plain.pdb")->size, 5000u);
    ASSERT_NE(ByFile(catalogue, "f_western.pdb"), nullptr);
    // The bytes E9 and 80 are é and the euro sign in Windows-1252; the record holds them as UTF-8,
    // in two and three bytes.
    EXPECT_EQ(ByFile(catalogue, "f_western.pdb")->name, "Caf\xC3\xA9 \xE2\x82\xAC") << "read in the desktop code page";
}

TEST_F(CatalogueTest, DuplicateEntriesAreKeptAndEveryPresentOneHidesItsFileFromTheWalk)
{
    // Each file listed several times: every listing stays a record of its own, in document
    // order; a file that any present listing names is not examined again; a listing of a
    // missing file hides nothing, and neither does one under another spelling of the path (names match exactly).
    Write("setup.xml", R"(<setup><databases>
      <database name="KJV 1" file="bibles/kjv.pdb"/>
      <database name="Gone" file="bibles/web.pdb"/>
      <database name="KJV 2" file="bibles\kjv.pdb"/>
      <database name="KJV 3" file="bibles/kjv.pdb"/>
      <database name="Gone again" file="bibles/web.pdb"/>
    </databases><fonts>
      <font name="Greek" file="greek.ttf"/><font name="Greek" file="greek2.ttf"/>
    </fonts></setup>)");
    Write("bibles/kjv.pdb", AsDatabase("k"));
    // Differs from kjv.pdb only in case, so the test needs a file system that tells the two apart;
    // otherwise this write would replace the file before it.
    Write("bibles/KJV.pdb", AsDatabase("<setupxmldata><database name=\"Other spelling\"/></setupxmldata>"));
    Write("bibles/web2.pdb", AsDatabase("<setupxmldata><database name=\"Found\"/></setupxmldata>"));
    Write("greek.ttf", "g");
    Write("greek2.ttf", "g2");
    Catalogue catalogue = Scan();
    std::vector<std::string> names;
    for (const SetupComponent& record : catalogue)
        names.push_back(record.name + (record.present ? "" : " (absent)"));
    // The records of setup.xml come first, then the found files. KJV 2 was written with a
    // backslash and still names the same file as KJV 1.
    EXPECT_EQ(names, (std::vector<std::string>{"KJV 1", "Gone (absent)", "KJV 2", "KJV 3", "Gone again (absent)", "Greek",
                                               "Greek", "Other spelling", "Found"}));
    // Many names looked up at once answer as one look-up each does: the first record wins.
    auto fonts = FirstComponentsByName(catalogue, kKindFont);
    // Two fonts are called Greek, and the map holds one entry for the name.
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts.at("Greek"), FindComponent(catalogue, kKindFont, "Greek"));
    EXPECT_EQ(fonts.at("Greek")->file, "greek.ttf");
    EXPECT_TRUE(FirstComponentsByName(catalogue, kKindApplication).empty());
}

TEST_F(CatalogueTest, EntriesThatReachOutOrAreNoFilesAreRefusedAndNamed)
{
    // Each entry's file as setup.xml names it, and what the folder holds there.
    Write("outside/secret.pdb", AsDatabase("secret"));
    // The links lead out of the installer folder but end inside m_folder, except rootlink, so
    // TearDown clears the targets as well. remove_all deletes a link itself and does not follow
    // it.
    const std::string outside = m_folder + "/outside";
    fs::create_directories(fs::path(m_folder) / "installer");
    const std::string installer = m_folder + "/installer";
    auto at = [&](const std::string& relative) { return fs::path(installer) / relative; };
    // With this link rootlink/etc/passwd holds neither .. nor a leading slash, so the text of the
    // name alone does not show that it leaves the folder. The path has to be checked on disk, part
    // by part.
    fs::create_symlink("/", at("rootlink"));
    fs::create_symlink(outside, at("outlink"));
    fs::create_symlink(outside + "/secret.pdb", at("Link.pdb"));
    // Opening a pipe for reading waits until someone writes to it, so the loader must learn the
    // file's kind before it opens it, or the test would hang.
    ASSERT_EQ(::mkfifo(at("fifo.pdb").c_str(), 0600), 0);
    fs::create_directories(at("folder.pdb"));
    std::ofstream(at("empty.pdb")).flush();
    std::ofstream(at("short.pdb")) << "t";
    std::ofstream(at("ok.pdb")) << AsDatabase("ok");
    std::ofstream(at("app.cab")) << "cab";
    std::ofstream(at("setup.xml")) << R"(<setup><applications>
      <application name="App" file="app.cab"><component file="rootlink/etc/hostname"/></application>
    </applications><databases>
      <database name="Passwords" file="rootlink/etc/passwd"/>
      <database name="Secret" file="outlink\secret.pdb"/>
      <database name="Linked" file="Link.pdb"/>
      <database name="Pipe" file="fifo.pdb"/>
      <database name="Folder" file="folder.pdb"/>
      <database name="Empty" file="empty.pdb"/>
      <database name="Short" file="short.pdb"/>
      <database name="Climbs" file="../outside/secret.pdb"/>
      <database name="Quoted" file="a&quot;b.pdb"/>
      <database name="Long folder" file="ok.pdb" folder="Bibles/)" + std::string(250, 'f') + R"("/>
      <database name="Fine" file="ok.pdb"/>
    </databases><fonts><font name="Font" file="rootlink/etc/hostname"/></fonts></setup>)";
    Catalogue catalogue;
    ScanReport report;
    ASSERT_TRUE(LoadSetupXml(installer, &catalogue, &report));
    // ok.pdb is named twice: once with a folder name that is too long, which refuses the entry,
    // and once without, which gives the only record. App falls with its component although app.cab
    // itself is in order.
    ASSERT_EQ(catalogue.size(), 1u);
    EXPECT_EQ(catalogue[0].name, "Fine");

    // Listed in document order, since the loop below compares by position. The entry must match
    // whole, the reason only in part.
    const struct {
        const char* entry;
        const char* reason;
    } expected[] = {
        {"\"App\" (rootlink/etc/hostname)", "passes through a link"},
        {"\"Passwords\" (rootlink/etc/passwd)", "passes through a link"},
        {"\"Secret\" (outlink/secret.pdb)", "passes through a link"},
        {"\"Linked\" (Link.pdb)", "passes through a link"},
        {"\"Pipe\" (fifo.pdb)", "is not a regular file"},
        {"\"Folder\" (folder.pdb)", "is not a regular file"},
        {"\"Empty\" (empty.pdb)", "is 0 bytes long, too short to be a database"},
        {"\"Short\" (short.pdb)", "is 1 byte long, too short to be a database"},
        {"\"Climbs\" (../outside/secret.pdb)", "names a path that could leave the installer's folder"},
        {"\"Quoted\" (a\"b.pdb)",
         "names a path in which the name \"a\"b.pdb\" holds the character '\"', which a name on the device may not hold"},
        {"\"Long folder\" (ok.pdb)", "is 250 bytes long, more than the 120 bytes a name on the device may have"},
        {"\"Font\" (rootlink/etc/hostname)", "passes through a link"},
    };
    // An ASSERT, so that the loop does not read past the end of a shorter list.
    ASSERT_EQ(report.refused.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(report.refused[i].entry, expected[i].entry);
        EXPECT_NE(report.refused[i].reason.find(expected[i].reason), std::string::npos) << report.refused[i].reason;
    }
    EXPECT_NE(ScanReportText(report).find(u"Refused \"Passwords\" (rootlink/etc/passwd): it passes through a link"),
              std::u16string::npos);

    // A found file that describes itself as a database is held to the same length.
    std::ofstream(at("tiny.pdb")) << "<setupxmldata><database name=\"Tiny\"/></setupxmldata>";
    // Filled in by hand as the walk would do it. The file is 52 bytes long and its description is
    // well formed, so only the length can refuse it.
    SetupComponent tiny;
    tiny.sourceFolder = installer + "/";
    tiny.file = "tiny.pdb";
    tiny.present = true;
    tiny.size = fs::file_size(at("tiny.pdb"));
    ScanReport found;
    EXPECT_FALSE(ParseEmbeddedSetupData(tiny.SourcePath(), nullptr, nullptr, &tiny, &found));
    ASSERT_EQ(found.refused.size(), 1u);
    EXPECT_NE(found.refused[0].reason.find("too short to be a database"), std::string::npos);
}

TEST_F(CatalogueTest, FoundFilesTheDeviceCannotTakeOrTheScanCannotReadAreRefusedAndNamed)
{
    const std::string fine = AsDatabase("<setupxmldata><database name=\"Fine\"/></setupxmldata>");
    Write("fine.pdb", fine);
    // 117 letters and ".pdb" make 121 bytes, one more than the device's limit of 120.
    Write(std::string(117, 'n') + ".pdb", fine);
    // This name and the two after it are allowed by the host's file system, so the files do exist;
    // the refusal comes from what the device can hold.
    Write("new\nline.pdb", fine);
    Write("drive:c.pdb", fine);
    Write("back\\slash.pdb", fine);
    Write("malformed.pdb", AsDatabase("<setupxmldata><database name=\"A\"></setupxmldata>"));
    // The opening tag is followed by as many spaces as setup reads at most and by no closing tag,
    // so the search must give up at its limit.
    Write("unclosed.pdb", "<setupxmldata>" + std::string(kMaxSetupDataSize, ' '));
    Write("named.pdb", fine);
    Write("setup.xml", "<setup><databases><database name=\"Piped\" file=\"piped.pdb\"/></databases></setup>");
    const fs::path folder(m_folder);
    fs::create_symlink(folder / "fine.pdb", folder / "link.pdb");
    ASSERT_EQ(::mkfifo((folder / "pipe.pdb").c_str(), 0600), 0);
    // Named in setup.xml and also met by the walk, yet it appears once in the expected list: what
    // the first step refused is not told again by the second.
    ASSERT_EQ(::mkfifo((folder / "piped.pdb").c_str(), 0600), 0);

    Catalogue catalogue;
    ScanReport report;
    LoadSetupXml(m_folder, &catalogue, &report);
    Catalogue candidates;
    FindDatabaseFiles(m_folder, catalogue, &candidates, &report);
    for (SetupComponent& candidate : candidates)
        if (ParseEmbeddedSetupData(candidate.SourcePath(), nullptr, nullptr, &candidate, &report))
            catalogue.push_back(candidate);
    std::vector<std::string> accepted;
    for (const SetupComponent& record : catalogue)
        accepted.push_back(record.file);
    EXPECT_EQ(accepted, (std::vector<std::string>{"fine.pdb", "named.pdb"}));

    const std::string f = m_folder + "/";
    // The order follows the steps: the setup.xml refusal, then those of the walk sorted by name,
    // then the two whose descriptions failed. Found files are told by their full path, with a line
    // break shown as \n.
    const struct {
        std::string entry;
        const char* reason;
    } expected[] = {
        {"\"Piped\" (piped.pdb)", "is not a regular file"},
        {"\"" + f + "back\\slash.pdb\"", "has a name that holds the character '\\', which a name on the device may not hold"},
        {"\"" + f + "drive:c.pdb\"", "has a name that holds the character ':', which a name on the device may not hold"},
        {"\"" + f + "link.pdb\"", "passes through a link, and links are not followed"},
        {"\"" + f + "new\\nline.pdb\"", "has a name that holds a line break, which a name on the device may not hold"},
        {"\"" + f + std::string(117, 'n') + ".pdb\"",
         "has a name that is 121 bytes long, more than the 120 bytes a name on the device may have"},
        {"\"" + f + "pipe.pdb\"", "is not a regular file"},
        {"\"" + f + "malformed.pdb\"",
         "has a setup description that cannot be read: line 1: Premature end of data in tag setupxmldata line 1"},
        {"\"" + f + "unclosed.pdb\"", "has a setup description that runs past 1048576 bytes, the most setup reads"},
    };
    ASSERT_EQ(report.refused.size(), std::size(expected)) << host::sys::ToUtf8(ScanReportText(report));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(report.refused[i].entry, expected[i].entry);
        // Compared whole here, so a change in the wording of a reason has to be made in this table
        // too.
        EXPECT_EQ(report.refused[i].reason, expected[i].reason);
    }
}

TEST_F(CatalogueTest, ASetupXmlThatCannotBeReadIsToldWithItsLineAndReason)
{
    // 300 open elements pass the parser's limit of 256, so the depth is told before the missing
    // end tags are.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"malformed", "<setup>\n<databases>\n</setup>", "line 3: "},
        {"document type", "<?xml version=\"1.0\"?>\n<!DOCTYPE setup [<!ENTITY a \"b\">]>\n<setup/>",
         "a document type declaration that names a file or declares anything is not accepted"},
        {"too deep", deep, "line 1: Excessive depth in document: 256"},
        {"invalid UTF-8", "<setup>\n<databases><database name=\"\xC3\x28\"/></databases></setup>", "line 2: "},
        {"empty", "", "the document is empty"},
    };
    for (const auto& c : cases) {
        Write("setup.xml", c.text);
        Catalogue catalogue;
        ScanReport report;
        EXPECT_FALSE(LoadSetupXml(m_folder, &catalogue, &report)) << c.name;
        EXPECT_NE(report.setupXmlError.find(c.says), std::string::npos) << c.name << ": " << report.setupXmlError;
        EXPECT_EQ(report.setupXmlError.find("XML_PARSE"), std::string::npos) << "no advice on the parser's options";
    }
    // A bare document type names the root and nothing else: the file is read.
    Write("setup.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE setup>\n<setup/>");
    Catalogue plain;
    EXPECT_TRUE(LoadSetupXml(m_folder, &plain));
    fs::remove(fs::path(m_folder) / "setup.xml");
    ScanReport none;
    Catalogue catalogue;
    // A missing file also answers false, so only the report tells it from one that cannot be read.
    EXPECT_FALSE(LoadSetupXml(m_folder, &catalogue, &none));
    EXPECT_TRUE(ScanReportText(none).empty()) << "no setup.xml is no fault";
}

}  // namespace
