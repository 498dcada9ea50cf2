// The device root, the modules and the sources of the verse formatter tests.
#include "VerseFormatterFixture.h"

#include <stdlib.h>

#include "PAL/system/MemBlock.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/DatabaseListEntry.h"
#include "content/styles/StyleSheetInstall.h"
#include "host/sys/DeviceFolder.h"
#include "tools/mkmodule/CatalogueBible.h"

namespace {

// The list entry of a module in the Orvane folder.
DatabaseListEntry EntryOf(const std::string& file, u32 type, u16 version)
{
    DatabaseListEntry entry{};
    entry.identity.type = type;
    entry.identity.creator = kReaderCreator;
    // The path is given in the device's form. It names the same folder that SetUp creates on the
    // host below the test's root.
    EXPECT_TRUE(SetIdentityPath(&entry.identity, ("\\My Documents\\Orvane\\" + file).c_str()));
    entry.version = version;
    entry.styleVariant = 1;
    return entry;
}

// Writes the module into the Orvane folder and returns its list entry.
DatabaseListEntry Install(const std::filesystem::path& root, const std::string& file, const PdbContents& contents)
{
    EXPECT_TRUE(WritePdbFile(root / "My Documents" / "Orvane" / file, contents));
    // Type and version are taken from the contents just written, so the entry agrees with the
    // file.
    return EntryOf(file, contents.type, contents.version);
}

}  // namespace

VerseFormatterTest::VerseFormatterTest() : catalogue(std::make_unique<BookInfoTables>()) {}

// Defined here, where BookInfoTables is a complete type, because the unique_ptr needs the full
// type to delete it.
VerseFormatterTest::~VerseFormatterTest() = default;

void VerseFormatterTest::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "verse-XXXXXX").string();
    // mkdtemp replaces the X's in the string it is given, so it needs a writable buffer, and
    // pattern holds the real name afterwards. Each test thus gets a folder of its own.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    std::filesystem::create_directories(root / "My Documents" / "Orvane");
    host::sys::SetDeviceRoot(root);
    InstallStyleSheetManager();
    textview_test::TextViewTest::SetUp();
    ASSERT_TRUE(versification.IsLoaded());
    ASSERT_TRUE(catalogue->Load());
    // These pointers are set after the base SetUp, and after the checks that the versification and
    // the catalogue are loaded.
    formatterHost.ui = ui;
    formatterHost.versification = &versification;
    formatterHost.references = &references;
    formatterHost.prefs.showCrossReferences = 1;
    formatterHost.prefs.showFootnotes = 1;
    sourceHost.ui = ui;
    sourceHost.catalogue = catalogue.get();
    g_pSourceHost = &sourceHost;
    formatter.SetSource(&source);
}

void VerseFormatterTest::TearDown()
{
    // The view goes first, as it may use the formatter and the formatter reads the source. The
    // modules are closed next, and the folder with their files is removed last.
    view.reset();
    source.Close(true);
    crossReferences.Close();
    formatter.FreeStyleCache();
    // The global points at a member of this fixture and must not outlive it.
    g_pSourceHost = nullptr;
    textview_test::TextViewTest::TearDown();
    std::filesystem::remove_all(root);
}

BibleModuleInput VerseFormatterTest::Bible(u32 type, const std::vector<VerseLine>& verses)
{
    BibleModuleInput input;
    std::string error;
    EXPECT_TRUE(UseCatalogueBible(*catalogue, "KJV", &input, &error)) << error;
    // Set after the catalogue has filled the input, so that the caller's type is the one that
    // stays.
    input.type = type;
    UseEnglishBookNames(&input);
    // Every verse slot of each section the lines touch, empty where no line gives text.
    for (const VerseLine& line : verses) {
        const u16 verse = V(line.book, line.chapter, line.verse);
        // The versification turns a verse into its section and its slot there, the layout the
        // module is built from.
        const SectionPosition at = versification.SectionOfVerse(verse);
        auto& section = input.sections[at.section];
        // Sized at the first line that touches the section. Later lines for the same section fill
        // their slots without clearing the earlier ones.
        if (section.empty())
            section.resize(versification.VersesInSection(at.section));
        section[at.verseInSection] = ByteString(line.text.begin(), line.text.end());
        // Lines count books from 1 and the module from 0, so John, 43, is listed as 42. A book
        // with several lines is listed once.
        const u16 book = static_cast<u16>(line.book - 1);
        if (std::find(input.books.begin(), input.books.end(), book) == input.books.end())
            input.books.push_back(book);
    }
    return input;
}

bool VerseFormatterTest::OpenBible(const BibleModuleInput& input)
{
    PdbContents contents;
    BibleModuleReport report;
    std::string error;
    if (!BuildBibleModule(input, CompressorOptions{}, &contents, &report, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    source.Close(true);
    // The running number gives each built module a new file name. The entry is kept in a member
    // because OpenCompanion opens the same Bible again.
    m_bibleEntry = Install(root, "bible" + std::to_string(++modules) + ".pdb", contents);
    return source.OpenText(&m_bibleEntry);
}

// Needs a Bible opened before, since it reopens the kept entry. The type and version of the input
// are replaced on a copy, so the caller can change its input and pass it again.
bool VerseFormatterTest::OpenCompanion(const CompanionModuleInput& input)
{
    PdbContents contents;
    std::string error;
    CompanionModuleInput typed = input;
    typed.type = kKjvCompanion;
    typed.version = 130;
    if (!BuildCompanionModule(typed, &contents, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    // The cache keeps a companion by its type: the Bible is opened again without the old one.
    source.Close(true);
    if (!source.OpenText(&m_bibleEntry))
        return false;
    DatabaseListEntry entry = Install(root, "companion" + std::to_string(++modules) + ".pdb", contents);
    return source.OpenCompanion(&entry);
}

bool VerseFormatterTest::OpenCrossReferences(const CompanionModuleInput& input)
{
    PdbContents contents;
    std::string error;
    CompanionModuleInput typed = input;
    typed.type = kTsk;
    if (!BuildCompanionModule(typed, &contents, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    DatabaseListEntry entry = Install(root, "tsk" + std::to_string(++modules) + ".pdb", contents);
    crossReferences.Close();
    if (!crossReferences.Open(&entry.identity, 0, 0))
        return false;
    // Handed to the formatter's host only once the module is open. SetUp leaves it unset, so tests
    // that don't call this see no block of application cross-references.
    formatterHost.crossReferences = &crossReferences;
    return true;
}

DatabaseListEntry VerseFormatterTest::Link(const std::filesystem::path& file, u32 type)
{
    // A copy: the device folder refuses links that lead out of it.
    const std::string name = "copied" + std::to_string(++modules) + ".pdb";
    std::error_code error;
    EXPECT_TRUE(std::filesystem::copy_file(file, root / "My Documents" / "Orvane" / name, error)) << error.message();
    return EntryOf(name, type, 0);
}

bool VerseFormatterTest::OpenBibleFile(const std::filesystem::path& file, u32 type)
{
    source.Close(true);
    m_bibleEntry = Link(file, type);
    return source.OpenText(&m_bibleEntry);
}

// Unlike OpenCompanion, this does not open the Bible again first.
bool VerseFormatterTest::OpenCompanionFile(const std::filesystem::path& file, u32 type)
{
    DatabaseListEntry entry = Link(file, type);
    return source.OpenCompanion(&entry);
}

bool VerseFormatterTest::OpenCrossReferencesFile(const std::filesystem::path& file, u32 type)
{
    DatabaseListEntry entry = Link(file, type);
    crossReferences.Close();
    if (!crossReferences.Open(&entry.identity, 0, 0))
        return false;
    formatterHost.crossReferences = &crossReferences;
    return true;
}

CompanionEntry VerseFormatterTest::Marker(u16 book, u16 chapter, u16 verse, u16 position, u16 targetVerse) const
{
    CompanionEntry entry;
    entry.verse = V(book, chapter, verse);
    entry.position = position;
    // A reference list of one verse: low byte, high byte and the 0 that ends it, the same layout
    // as the list units of the tests.
    entry.list = {static_cast<u8>(targetVerse), static_cast<u8>(targetVerse >> 8), 0};
    return entry;
}

std::string VerseFormatterTest::Expand(const std::string& tag, const std::string& before, u16* consumed,
                                      u16* estimate)
{
    // The view's text around the tag: what stands before it, "$@", the tag, a NUL.
    std::string text = before + "$@" + tag;
    text.push_back('\0');
    u16 used = 0, guess = 0;
    const u16 textPos = static_cast<u16>(before.size());
    // The formatter gets a pointer to the tag's letter, past "$@", while textPos is the position
    // of the "$". Callers may leave out either result, and a local then takes it.
    void* block = formatter.ExpandTag(reinterpret_cast<const u8*>(text.data()) + textPos + 2,
                                      consumed ? consumed : &used, estimate ? estimate : &guess, textPos);
    if (!block)
        return "<null>";
    std::string out(static_cast<const char*>(block), MemBlockSize(block));
    MemBlockFree(block);
    return out;
}

textview_test::TestTextView& VerseFormatterTest::LayOut(void* markup, i16 height)
{
    textview_test::TestTextView& v = MakeView(240, height);
    // The formatter is set before the text, so that it is there when the markup's tags need
    // expanding.
    v.SetFormatter(&formatter);
    EXPECT_TRUE(v.SetText(markup));
    v.LayoutAll();
    return v;
}

// Searches the screen for a point whose word covers the offset, so tests can tap a place in the
// text. The view must be laid out before.
u32 VerseFormatterTest::PointAt(u16 offset)
{
    // The line of the offset goes to the top, so that it is on the screen.
    for (u32 i = 0; i < view->Lines().Count(); ++i) {
        const TextLine& line = view->Lines()[i];
        if (line.offset <= offset && offset < line.offset + line.length)
            view->SetTopLine(static_cast<u16>(i));
    }
    for (i16 y = 1; y < view->Bounds().height; y += 2) {
        for (i16 x = 1; x < view->Bounds().width; x += 2) {
            // A point packs x in the low half and y in the high half: x = 3, y = 5 is 0x00050003.
            const u32 point = u32(u16(x)) | u32(u16(y)) << 16;
            u16 at = 0;
            i16 rect[4];
            // HitWordLength is asked after HitTest has succeeded, as it belongs to that hit. The
            // word must contain the offset, its end excluded.
            if (view->HitTest(point, &at, rect, nullptr) && at <= offset && offset < at + view->HitWordLength())
                return point;
        }
    }
    // Zero means not found. It can't be a real result, because the search starts at x = 1, y = 1.
    return 0;
}
