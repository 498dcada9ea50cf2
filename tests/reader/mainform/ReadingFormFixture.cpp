/*
 * Builds a small Bible and its companion in memory, installs them with matching preferences,
 * starts the reader on them and drives it with scripted taps and keys. StartReader does its
 * storing before StartWithBlock, so that the program finds the data when it starts, and keeps the
 * form pointer in m_form. TapAt and PopupText use that pointer, so neither may be called earlier.
 * A hook set in SetUp ends each modal dialog and leaves a number for it in m_alerts, where tests
 * read it.
 */
#include "ReadingFormFixture.h"

#include <cstring>

#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/system/Alerts.h"
#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseList.h"
#include "content/userdata/HistoryList.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/sys/WinReg.h"
#include "host/win/DialogTesting.h"
#include "host/win/WinUser.h"
#include "tools/mkmodule/CatalogueBible.h"
#include "tools/mkmodule/CompanionModuleWriter.h"

namespace {

struct AlertText {
    u16 id;
    const char16_t* start;
};
// No start is a prefix of another, so a text matches one entry at most and the order of the table
// does not matter.
constexpr AlertText kAlertTexts[] = {
    {1018, u"No Strong's lexicon"},
    {1024, u"Search gives none"},
    {1025, u"There is no Image Resource"},
    {1036, u"Please select or create"},
    {1038, u"Please create a new"},
    {1039, u"There is no created or selected"},
    {1047, u"No verse of this Bible has pictures"},
};

// Writes n as three base-52 digits, highest first, with a to z for 0 to 25 and A to Z for 26 to
// 51. For 2150 the digits are 0, 41 and 18, giving "aPs". From 140608 (52 cubed) on, the result
// wraps.
std::string B52(u32 n)
{
    auto digit = [](u32 d) { return char(d < 26 ? 'a' + d : 'A' + (d - 26)); };
    return {digit(n / 2704 % 52), digit(n / 52 % 52), digit(n % 52)};
}

// A failed assertion leaves only this helper; the caller goes on, with the test marked as failed.
void ListDatabase(u32 type, u16 version, const char* path)
{
    DatabaseList list;
    ASSERT_TRUE(list.Open(kDatabaseListType, kReaderCreator, kDatabaseListName));
    DatabaseListEntry entry{};
    entry.identity.creator = kReaderCreator;
    entry.identity.type = type;
    ASSERT_TRUE(SetIdentityPath(&entry.identity, path));
    entry.version = version;
    ASSERT_TRUE(list.Write(0xFFFF, &entry));
    list.Close();
}

// The stored preferences: the installer's first bytes, naming the Bible and its companion.
void StorePreferences(u32 bible, u32 companion)
{
    u8 record[296] = {};
    std::memcpy(record + 4, &bible, 4);
    std::memcpy(record + 8, &companion, 4);
    record[88] = 1;
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Lumera", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"Preferences", 0, REG_BINARY, record, sizeof record);
    RegCloseKey(key);
}

}  // namespace

void ReadingFormFixture::SetUp()
{
    ReaderAppFixture::SetUp();
    host::win::SetModalDialogHook([this](HWND dialog) {
        char16_t text[256] = {};
        GetDlgItemTextW(dialog, kAlertTextControlID, text, 256);
        const std::u16string shown(text);
        // A text that matches no entry is recorded as 0, so an unexpected dialog still shows in
        // m_alerts.
        u16 id = 0;
        for (const AlertText& alert : kAlertTexts)
            if (shown.rfind(alert.start, 0) == 0)
                id = alert.id;
        m_alerts.push_back(id);
        // Without this the modal loop would wait for a user and the test would hang.
        EndDialog(dialog, 0);
    });
}

u16 ReadingFormFixture::Verse(u16 book, u16 chapter, u16 verse) const
{
    Versification versification;
    // VerseIndex counts from 0: verse 1:3 of the first book is passed as (0, 0, 2). No argument
    // may therefore be 0.
    return versification.VerseIndex(book - 1, chapter - 1, verse - 1);
}

CReadingForm& ReadingFormFixture::StartReader(bool companionLinks)
{
    // Genesis 1:1 has a Strong's number and a footnote (the third), 1:2 a cross-reference
    // marker (or an invisible link) to 1:3; every other verse of the first section is short.
    BibleModuleInput input;
    std::string error;
    Versification versification;
    // The number's marker ends in "aPs", from 2150; the "aac" after $@F is 2 in the same digits,
    // the index of the third entry in input.footnotes.
    const std::string first = "In the beginning God $@Z" + B52(kStrongsCode) + " created $@Faac the heaven.";
    input.sections[0].assign(versification.VersesInSection(0), Bytes("And it was so."));
    input.sections[0][0] = Bytes(first);
    input.sections[0][1] = Bytes("And the earth was without form, and void.");
    input.sections[0][2] = Bytes("And God said, Let there be light: and there was light.");
    UseEnglishBookNames(&input);
    for (u16 book = 0; book < 39; ++book)
        input.books.push_back(book);
    input.footnotes = {Bytes("first note"), Bytes("second note"), Bytes("Or, the heavens")};
    input.hasStrongs = true;
    InstallBible(input);

    CompanionModuleInput companion;
    companion.type = kCompanionType;
    companion.version = 130;
    companion.linkMode = companionLinks ? 1 : 0;
    CompanionEntry marker;
    marker.verse = Verse(1, 1, 2);
    // Counted in characters of 1:2, 3 is the end of "And" and 8 the start of "earth".
    marker.position = companionLinks ? 3 : 8;
    const u16 target = Verse(1, 1, 3);
    // Low byte first: an index of 0x0102 would be stored as 2, 1.
    marker.list = {static_cast<u8>(target), static_cast<u8>(target >> 8), 0};
    companion.entries = {marker};
    PdbContents contents;
    EXPECT_TRUE(BuildCompanionModule(companion, &contents, &error)) << error;
    WriteDatabase("kjvx.pdb", contents);
    ListDatabase(kCompanionType, 130, "\\My Documents\\Orvane\\kjvx.pdb");
    StorePreferences(kBibleType, kCompanionType);

    CReaderMainApp& app = StartWithBlock(nullptr);
    m_form = static_cast<CReadingForm*>(app.FindOpenForm(kReadingFormID));
    EXPECT_NE(m_form, nullptr) << "form 1000 is not open";
    EXPECT_TRUE(app.GetMainBible()->IsCompanionOpen());
    // Footnote and cross-reference markers shown, the chapter laid out again with them.
    app.Prefs().display.showFootnotes = 1;
    app.Prefs().display.showCrossReferences = 1;
    app.GoToChapterOf(Verse(1, 1, 1));
    EXPECT_GE(RunUntilIdle(), 0);
    return *m_form;
}

// Scrolls the line that holds the offset to the top, then probes every second pixel of the view
// until a hit word covers the offset. LayoutAll comes first so that the search runs over the lines
// of the whole text.
bool ReadingFormFixture::TapAt(CTextView& view, u16 offset)
{
    view.LayoutAll();
    for (u32 i = 0; i < view.Lines().Count(); ++i) {
        const TextLine& line = view.Lines()[i];
        if (line.offset <= offset && offset < line.offset + line.length)
            view.SetTopLine(static_cast<u16>(i));
    }
    const PalRect bounds = view.Bounds();
    for (i16 y = bounds.y + 1; y < bounds.y + bounds.height; y += 2) {
        for (i16 x = bounds.x + 1; x < bounds.x + bounds.width; x += 2) {
            // x goes in the low half and y in the high half, so (5, 3) packs to 0x00030005. The
            // casts to u16 keep a negative x from spreading its sign bits over y.
            const u32 point = u32(u16(x)) | u32(u16(y)) << 16;
            u16 at = 0;
            i16 rect[4];
            // HitWordLength belongs to the latest HitTest, so it is read only after that call
            // succeeds. A word at 10 with length 4 covers offsets 10 to 13.
            if (view.HitTest(point, &at, rect, nullptr) && at <= offset && offset < at + view.HitWordLength()) {
                POINT p{x, y};
                ClientToScreen(m_form->m_hWnd, &p);
                host::display::ScriptTap(p.x, p.y);
                EXPECT_GE(RunUntilIdle(), 0);
                // Stops at the first tap, since the tap may have changed the text being probed.
                return true;
            }
        }
    }
    return false;
}

void ReadingFormFixture::PressKey(int key)
{
    host::display::ScriptKey(key);
    EXPECT_GE(RunUntilIdle(), 0);
}

std::string ReadingFormFixture::PopupText()
{
    CTextView* view = m_form->Popup().GetTextView();
    const char* text = reinterpret_cast<const char*>(view->Text());
    // The search for the NUL is bounded by TextCount, and a view without text gives an empty
    // string.
    return text ? std::string(text, strnlen(text, view->TextCount())) : std::string();
}

const LocationRecord* ReadingFormFixture::CurrentItem()
{
    return m_app->GetReferencesDatabase()->GetHistory()->GetCurrent();
}

u32 ReadingFormFixture::HistoryCount() { return m_app->GetReferencesDatabase()->GetHistory()->ItemCount(); }
