/*
 * Fills a test device with Bible databases, their entries in the database list and a stored
 * selection, then starts the program over them and drives its reading form. The navigation helpers
 * and ExpectedText use m_app unchecked, so they need a started program. After each update or move
 * the program runs until idle, so a test that then reads a pane sees finished work. Pane text is
 * compared with text laid out in a separate view set up like the pane.
 */
#include "ReadingPanesFixture.h"

#include <cstring>
#include <fstream>

#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/system/MemBlock.h"
#include "content/databases/CatalogueRecords.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "host/sys/WinReg.h"
#include "tools/mkmodule/CatalogueBible.h"

namespace {

// Verse texts carry their own position, so a wrong verse in a pane shows at once: the first verse
// of the second book reads "main 1.0.0". The failure check is an EXPECT because ASSERT cannot be
// used in a function that returns a value.
BibleModuleInput TestBible(const BookInfoTables& catalogue, const Versification& v, const char* module, const char* tag)
{
    BibleModuleInput input;
    std::string error;
    EXPECT_TRUE(UseCatalogueBible(catalogue, module, &input, &error)) << error;
    UseEnglishBookNames(&input);
    for (u16 book = 0; book < 66; ++book) {
        input.books.push_back(book);
        for (u16 chapter = 0; chapter < v.ChaptersInBook(book); ++chapter)
            for (u16 verse = 0; verse < v.VersesInChapter(book, chapter); ++verse) {
                const std::string text =
                    std::string(tag) + " " + std::to_string(book) + "." + std::to_string(chapter) + "." + std::to_string(verse);
                // Verses carry no key here, only their order within a section. Books 0 to 38 fill
                // section 0 and 39 to 65 section 1, so "main 39.0.0" is the first entry of section
                // 1.
                input.sections[book < 39 ? 0 : 1].push_back(ByteString(text.begin(), text.end()));
            }
    }
    return input;
}

}  // namespace

// A failed ASSERT leaves only this method, and the caller goes on; the selection is then not
// stored.
void ReadingPanesFixture::InstallTestBibles(bool second)
{
    BookInfoTables catalogue;
    ASSERT_TRUE(catalogue.Load());
    Versification versification;
    const struct {
        const char* module;
        const char* tag;
        const char* file;
        u32 type;
    } bibles[] = {{"KJV", "main", "kjv.pdb", kMainType}, {"WEB", "second", "web.pdb", kSecondType}};
    for (const auto& bible : bibles) {
        if (bible.type == kSecondType && !second)
            continue;
        PdbContents contents = Build(TestBible(catalogue, versification, bible.module, bible.tag), CompressorOptions{});
        WriteDatabase(bible.file, contents);
        DatabaseList list;
        ASSERT_TRUE(list.Open(kDatabaseListType, kReaderCreator, kDatabaseListName));
        DatabaseListEntry entry{};
        entry.identity.creator = kReaderCreator;
        entry.identity.type = bible.type;
        ASSERT_TRUE(SetIdentityPath(&entry.identity, (std::string("\\My Documents\\Orvane\\") + bible.file).c_str()));
        // Taken from the built contents, so the list entry agrees with the file just written.
        entry.version = contents.version;
        ASSERT_TRUE(list.Write(0xFFFF, &entry));
        list.Close();
    }
    StoreSelection(kMainType, second ? kSecondType : 0, 0);
}

// Copies the file byte for byte and lists it, but selects nothing; StoreSelection has to name its
// type separately.
void ReadingPanesFixture::InstallModuleFile(const std::string& source, const char* name, u32 type)
{
    std::ifstream in(source, std::ios::binary);
    ASSERT_TRUE(in) << source;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guarantees that the version bytes at 34 and 35 exist before they are read.
    ASSERT_GT(bytes.size(), 80u);
    std::filesystem::create_directories(MachinePath(""));
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is listed.
    std::ofstream(MachinePath(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    DatabaseList list;
    ASSERT_TRUE(list.Open(kDatabaseListType, kReaderCreator, kDatabaseListName));
    DatabaseListEntry entry{};
    entry.identity.creator = kReaderCreator;
    entry.identity.type = type;
    ASSERT_TRUE(SetIdentityPath(&entry.identity, (std::string("\\My Documents\\Orvane\\") + name).c_str()));
    // The database header's version word, big-endian at byte 34.
    entry.version = static_cast<u16>(u8(bytes[34]) << 8 | u8(bytes[35]));
    ASSERT_TRUE(list.Write(0xFFFF, &entry));
    list.Close();
}

void ReadingPanesFixture::StoreSelection(u32 bible, u32 second, u32 secondCompanion)
{
    u8 record[296] = {};
    // Zeroed first, so every selection field not set below is stored as 0.
    SelectionRecord selection{};
    selection.bible = bible;
    selection.secondBible = second;
    selection.secondBibleCompanion = secondCompanion;
    std::memcpy(record + 4, &selection, sizeof selection);
    record[88] = 1;
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Lumera", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"Preferences", 0, REG_BINARY, record, sizeof record);
    RegCloseKey(key);
}

CReadingForm& ReadingPanesFixture::StartReader()
{
    StartWithCommandLine(u"");
    return Form();
}

CReadingForm& ReadingPanesFixture::Form()
{
    auto* form = m_app ? dynamic_cast<CReadingForm*>(m_app->FindOpenForm(kReadingFormID)) : nullptr;
    EXPECT_NE(form, nullptr) << "no reading form is open";
    // EXPECT does not stop the test and a reference cannot be null, so the whole test run ends
    // here.
    if (!form)
        std::abort();
    return *form;
}

void ReadingPanesFixture::Relayout()
{
    FrmUpdateForm(kReadingFormID, frmRelayoutUpdateCode);
    EXPECT_GE(RunUntilIdle(), 0);
}

// Takes ownership of the record: it is freed once the program has navigated, and the caller must
// not use it again.
void ReadingPanesFixture::Show(LocationRecord* record)
{
    ASSERT_NE(record, nullptr);
    m_app->GoToLocation(record, true, 0);
    LocationRecord::Free(record);
    EXPECT_GE(RunUntilIdle(), 0);
}

void ReadingPanesFixture::ShowChapter(u16 verse)
{
    m_app->GoToChapterOf(verse);
    EXPECT_GE(RunUntilIdle(), 0);
}

u16 ReadingPanesFixture::Verse(u16 book, u16 chapter, u16 verse) const
{
    return m_app->GetVersification()->VerseIndex(book, chapter, verse);
}

std::string ReadingPanesFixture::LaidOutText(CTextView& view)
{
    view.LayoutAll();
    const u8* text = view.Text();
    // Stops at the first zero byte or at TextCount, whichever comes first, so a count that
    // includes the terminator adds nothing.
    return text ? std::string(reinterpret_cast<const char*>(text), strnlen(reinterpret_cast<const char*>(text), view.TextCount()))
                : std::string();
}

std::string ReadingPanesFixture::ExpectedText(CReadingPane& pane, CTextFormatter& formatter, void* text)
{
    if (!text)
        return std::string();
    CRegionTextView view(&Form(), 9999, 0, 10);
    view.SetFormatter(&formatter);
    // Text size and bounds match the pane's, since both affect how the text is laid out.
    view.SetTextSize(m_app->GetDisplayPrefs().textSize);
    view.SetBounds(Form().GetSafeHwnd(), &pane.Bounds());
    view.Update();
    EXPECT_TRUE(view.SetText(text));
    // The result is a copy, so it outlives the local view.
    return LaidOutText(view);
}
