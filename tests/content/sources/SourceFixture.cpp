// The test application's cache, catalogue, database list and drawing services.
#include "SourceFixture.h"

#include <cstring>

#include "PAL/data/BigEndian.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/OffscreenWindows.h"
#include "PAL/drawing/UiServices.h"
#include "content/references/PackedReference.h"
#include "content/styles/StyleSheetInstall.h"
#include "tools/mkmodule/ExplorerModuleWriter.h"

namespace {

// Sets up and takes down the host that the source tests run against, and builds the small modules
// they install. SetUp fills in the drawing services, catalogue and list before publishing the host
// through g_pSourceHost, and TearDown withdraws that pointer first. The builders return contents
// in memory; EntryFor writes them to a file, and Install also enters the result in the database
// list. Section headers made here start with three big-endian words, namely size, count and tag,
// with zeros after them for the caller to fill.
ByteString Header(std::uint16_t size, std::uint16_t count, std::uint16_t tag)
{
    ByteString header(size, 0);
    WriteBigEndian16(&header[0], size);
    WriteBigEndian16(&header[2], count);
    WriteBigEndian16(&header[4], tag);
    return header;
}

}  // namespace

void SourceFixture::SetUp()
{
    BibleFixture::SetUp();
    ResetDrawStateForTesting();
    u16 error = 0;
    m_bitmap = WinCreateOffscreenWindow(160, 40, 0, &error);
    WinSetDrawWindow(m_bitmap);
    InstallStyleSheetManager();
    m_host.ui = CUiServices::Create();
    ASSERT_NE(m_host.ui, nullptr);
    ASSERT_TRUE(m_host.catalogue.Load());
    ASSERT_TRUE(m_host.list.Open(kDatabaseListType, kDatabaseListCreator, kDatabaseListName));
    // Published last, once the services, catalogue and list behind it are ready.
    g_pSourceHost = &m_host;
}

void SourceFixture::TearDown()
{
    g_pSourceHost = nullptr;
    // The cache goes before the drawing services are deleted, because modules it holds may have
    // fonts and style sheets on offer there.
    m_host.cache.reset();
    m_host.list.Close();
    delete m_host.ui;
    // The draw window is unset before its bitmap is deleted, so the drawing state is not left
    // pointing at a window that is gone.
    WinSetDrawWindow(HWND());
    WinDeleteWindow(m_bitmap);
    ResetDrawStateForTesting();
    BibleFixture::TearDown();
}

PdbContents SourceFixture::Bible(std::uint32_t type, std::uint16_t version, const std::vector<ByteString>& extra)
{
    BibleModuleInput input = SmallBible();
    input.type = type;
    input.version = version;
    PdbContents contents = Build(input, CompressorOptions{});
    // Appended at the end, so the record numbers of the Bible's own sections do not shift.
    contents.records.insert(contents.records.end(), extra.begin(), extra.end());
    return contents;
}

PdbContents SourceFixture::CrossReferences(std::uint32_t type, std::uint16_t version)
{
    PdbContents contents;
    contents.name = "References";
    contents.type = type;
    contents.creator = kReader;
    contents.version = version;
    ByteString verses = Header(18, 1, 8);
    WriteBigEndian32(&verses[6], 1);    // one entry
    WriteBigEndian16(&verses[10], 6);   // of 6 bytes
    WriteBigEndian16(&verses[12], 4);   // its payload at offset 4
    // Six bytes in all: the payload starts at offset 4, which leaves two bytes for it.
    ByteString entry(6, 0);
    WriteBigEndian16(&entry[0], 3);
    ByteString addresses(4, 0);
    WriteBigEndian16(&addresses[0], 5);
    // Record 0 is the format. After it come three pairs of a header and its data record, tagged 8,
    // 9 and 10; the order matters, as records are found by position.
    contents.records = {{0x00, 0x02}, verses, entry, Header(8, 1, 9), ByteString(4, 0), Header(8, 1, 10), addresses};
    return contents;
}

PdbContents SourceFixture::Explorer(std::uint32_t type, std::uint16_t version)
{
    auto text = [](const char* bytes) { return ByteString(bytes, bytes + std::strlen(bytes)); };
    ExplorerModuleInput input;
    input.name = "Topics";
    input.type = type;
    input.version = version;
    input.title = text("Topics");
    input.topics = {{text("ALPHA"), {{text("one"), ByteString{5, 0, kListEnd}}}}};
    PdbContents contents;
    std::string error;
    // An expectation and not an assertion, because a fatal assertion cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(BuildExplorerModule(input, &contents, &error)) << error;
    return contents;
}

DatabaseListEntry SourceFixture::EntryFor(const std::string& fileName, const PdbContents& contents)
{
    DatabaseListEntry entry{};
    entry.identity = WriteDatabase(fileName, contents);
    // The version is copied because sources compare the listed one with the catalogue's range. The
    // remaining fields stay zero, including the style variant, which therefore starts as not yet
    // noted.
    entry.version = contents.version;
    return entry;
}

DatabaseListEntry SourceFixture::Install(const std::string& fileName, const PdbContents& contents)
{
    DatabaseListEntry entry = EntryFor(fileName, contents);
    EXPECT_TRUE(m_host.list.Write(kAppendEntry, &entry));
    return entry;
}

void SourceFixture::EmptyList()
{
    // Deletes the first entry until none is left, so no index has to be adjusted as the list
    // shrinks.
    while (m_host.list.GetCount() > 0)
        m_host.list.Delete(0);
}
