/*
 * Writes a small set of module databases into the device, enters each in the database list, stores
 * a selection naming them and only then starts the reader. StartReader does all of this and leaves
 * the open form in m_form, which TapAt and PopupText read, so it has to run before either. Taps
 * and keys are scripted through the headless display and the program is run until idle, so a test
 * can look at the popup or the history as soon as a helper returns.
 */
#include "LinkTapFixture.h"

#include <cstring>

#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseList.h"
#include "content/userdata/HistoryList.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/win/WinUser.h"
#include "tools/mkmodule/CatalogueBible.h"
#include "tools/mkmodule/ArticleModuleWriter.h"
#include "tools/mkmodule/CompanionModuleWriter.h"
#include "tools/mkmodule/ImageModuleWriter.h"
#include "PAL/drawing/UiServices.h"

namespace {

// Writes a number as three base-52 digits, highest first, with a to z for 0 to 25 and A to Z for
// 26 to 51. The code 2150 (430 * 5) has the digits 0, 41 and 18 and becomes "aPs". Numbers from
// 140608 up wrap round, since the top digit is taken modulo 52.
std::string B52(u32 n)
{
    auto digit = [](u32 d) { return char(d < 26 ? 'a' + d : 'A' + (d - 26)); };
    return {digit(n / 2704 % 52), digit(n / 52 % 52), digit(n % 52)};
}

// Adds one entry to the database list, with the fields other than identity and version zeroed. The
// assertions end this function alone: after a failure here the caller carries on, with the test
// already marked failed.
void ListDatabase(const DatabaseIdentity& identity, u16 version)
{
    DatabaseList list;
    ASSERT_TRUE(list.Open(kDatabaseListType, kReaderCreator, kDatabaseListName));
    DatabaseListEntry entry{};
    entry.identity = identity;
    entry.version = version;
    ASSERT_TRUE(list.Write(0xFFFF, &entry));
    list.Close();
}

}  // namespace

// Versification counts from 0, hence the three subtractions: Genesis 1:3 is asked for as (0, 0,
// 2).
u16 LinkTapFixture::Verse(u16 book, u16 chapter, u16 verse) const
{
    Versification versification;
    return versification.VerseIndex(book - 1, chapter - 1, verse - 1);
}

// Checks here are EXPECT rather than ASSERT, because a fatal assertion returns without a value and
// this function must return a reference.
CReadingForm& LinkTapFixture::StartReader(Modules modules)
{
    // Genesis 1:1 has a Strong's number and a footnote (the third), 1:2 a cross-reference
    // marker (or an invisible link) to 1:3, 1:3 a marker of a footnote the text lacks, 1:4 one
    // of a footnote longer than the popup; every other verse of the first section is short.
    BibleModuleInput input;
    std::string error;
    Versification versification;
    const std::string first = "In the beginning God $@Z" + B52(kStrongsCode) + " created $@Faac the heaven.";
    // The whole section gets the short text first, then the first four verses are overwritten by
    // index.
    input.sections[0].assign(versification.VersesInSection(0), Bytes("And it was so."));
    input.sections[0][0] = Bytes(first);
    input.sections[0][1] = Bytes("And the earth was without form, and void.");
    input.sections[0][2] = Bytes("And God said, Let there be light: and there was $@Faaz light.");
    input.sections[0][3] = Bytes("And God saw the light, $@Faab that it was good.");
    UseEnglishBookNames(&input);
    for (u16 book = 0; book < 39; ++book)
        input.books.push_back(book);
    std::string longNote;
    for (int line = 1; line <= 150; ++line)
        longNote += "Line " + std::to_string(line) + " of a long note. ";
    // The three letters after $@F are a zero-based index into this list, in the digits of B52:
    // "aac" is 2, the heavens note, "aab" is 1, the long one, and "aaz" is 25, beyond the list's
    // three notes. Reordering the notes changes what the verses' markers open.
    input.footnotes = {Bytes("first note"), Bytes(longNote), Bytes("Or, the heavens")};
    input.hasStrongs = true;
    InstallBible(input);

    CompanionModuleInput companion;
    companion.type = kCompanionType;
    companion.version = 130;
    companion.linkMode = modules.companionLinks ? 1 : 0;
    CompanionEntry marker;
    marker.verse = Verse(1, 1, 2);
    marker.position = modules.companionLinks ? 3 : 8;
    const u16 target = Verse(1, 1, 3);
    // The target verse index is stored low byte first in a three-byte unit.
    marker.list = {static_cast<u8>(target), static_cast<u8>(target >> 8), 0};
    companion.entries = {marker};
    PdbContents contents;
    EXPECT_TRUE(BuildCompanionModule(companion, &contents, &error)) << error;
    ListDatabase(WriteDatabase("kjvx.pdb", contents), contents.version);
    if (modules.lexicon) {
        // The number of 1:1, whose article refers to a second one.
        LexiconInput lexicon;
        lexicon.identity = {"Strong's", kLexiconType, 125, {}};
        lexicon.code = Bytes("SH");
        // The link's code is written by B52 like the one in the verse: 6270 (1254 * 5) gives
        // "$@RcqE", which leads to the second article.
        lexicon.articles = {{kStrongsCode, Bytes("H430"), Bytes("God; see $@R" + B52(kOtherCode) + " also")},
                            {kOtherCode, Bytes("H1254"), Bytes("to create")}};
        if (!modules.article430.empty())
            lexicon.articles[0].article = Bytes(modules.article430);
        if (!modules.article1254.empty())
            lexicon.articles[1].article = Bytes(modules.article1254);
        // Erasing comes after the replacements above, which address the articles by position; done
        // earlier, it would move H1254 to index 0.
        if (modules.lexiconLacksPassageNumber)
            lexicon.articles.erase(lexicon.articles.begin());
        PdbContents lexiconContents;
        EXPECT_TRUE(BuildLexiconModule(lexicon, CompressorOptions{}, &lexiconContents, &error)) << error;
        ListDatabase(WriteDatabase("lexicon.pdb", lexiconContents), lexiconContents.version);
    }
    const struct {
        const char* name;
        u32 type;
    } dictionaryTypes[] = {{"NAVD", FourCC("NAVD")}, {"BDCD", FourCC("BDCD")}};
    // The table's order decides which dictionary a count of 1 installs. Both share the headword
    // but differ in article text, so a test can tell which one answered.
    for (u32 d = 0; d < modules.dictionaries && d < 2; ++d) {
        DictionaryInput dictionary;
        dictionary.identity = {dictionaryTypes[d].name, dictionaryTypes[d].type, 125, {}};
        dictionary.code = Bytes("WRD");
        dictionary.articles = {{Bytes("beginning"), Bytes("beginning"), Bytes(d ? "first of all" : "the start of all things")}};
        PdbContents contents;
        EXPECT_TRUE(BuildDictionaryModule(dictionary, CompressorOptions{}, &contents, &error)) << error;
        ListDatabase(WriteDatabase(std::string(dictionaryTypes[d].name) + ".pdb", contents), contents.version);
    }
    if (!modules.imageVerses.empty()) {
        ImageModuleInput images;
        images.name = "Bible Maps";
        images.type = FourCC("MAPS");
        images.version = 105;
        // The image module is built for the screen size the UI services report. The object belongs
        // to this code, which deletes it.
        if (CUiServices* ui = CUiServices::Create()) {
            ui->GetScreenAttributes(nullptr, &images.screenSize, nullptr);
            delete ui;
        }
        images.images.push_back({Bytes("picture"), 1, 0, Bytes("A map"), Bytes("Where it happened")});
        // Each verse lists image 0, the single picture added above.
        for (u16 verse : modules.imageVerses)
            images.verseImages[verse] = {0};
        PdbContents contents;
        EXPECT_TRUE(BuildImageModule(images, &contents, &error)) << error;
        ListDatabase(WriteDatabase("maps.pdb", contents), contents.version);
    }
    SelectionRecord selection{};
    selection.bible = kBibleType;
    selection.images = modules.imageVerses.empty() ? 0 : 1;
    selection.bibleCompanion = kCompanionType;
    selection.strongsLexicon = modules.lexicon ? kLexiconType : 0;
    // Sets one low bit per dictionary: 0 gives 0, 1 gives 1 and 2 gives 3.
    selection.dictionary = (1u << modules.dictionaries) - 1;  // the catalogue's first ones
    StoreInstallerPreferences(selection);

    CReaderMainApp& app = StartWithBlock(nullptr);
    m_form = static_cast<CReadingForm*>(app.FindOpenForm(kReadingFormID));
    EXPECT_NE(m_form, nullptr) << "form 1000 is not open";
    EXPECT_TRUE(app.GetMainBible()->IsCompanionOpen());
    EXPECT_EQ(app.GetStrongsLexiconManager()->IsOpen(), modules.lexicon);
    EXPECT_EQ(app.GetDictionaryManager()->Count(), modules.dictionaries);
    EXPECT_EQ(app.GetImageManager()->OpenCount(), modules.imageVerses.empty() ? 0u : 1u);
    // Footnote and cross-reference markers shown, the chapter laid out again with them.
    app.Prefs().display.showFootnotes = 1;
    app.Prefs().display.showCrossReferences = 1;
    app.GoToChapterOf(Verse(1, 1, 1));
    EXPECT_GE(RunUntilIdle(), 0);
    return *m_form;
}

// Scrolls the line holding the offset to the top, then probes every second pixel of the view until
// a hit word covers the offset.
bool LinkTapFixture::TapAt(CTextView& view, u16 offset)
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
            // Packs x into the low half and y into the high half, so (5, 9) is 0x00090005. Going
            // through u16 keeps a negative x from spilling its sign into y.
            const u32 point = u32(u16(x)) | u32(u16(y)) << 16;
            u16 at = 0;
            i16 rect[4];
            // HitWordLength belongs to the latest HitTest, so it is read after it. A word at 10 of
            // length 5 covers offsets 10 to 14.
            if (view.HitTest(point, &at, rect, nullptr) && at <= offset && offset < at + view.HitWordLength()) {
                POINT p{x, y};
                ClientToScreen(m_form->m_hWnd, &p);
                host::display::ScriptTap(p.x, p.y);
                EXPECT_GE(RunUntilIdle(), 0);
                return true;
            }
        }
    }
    return false;
}

void LinkTapFixture::PressKey(int key)
{
    host::display::ScriptKey(key);
    EXPECT_GE(RunUntilIdle(), 0);
}

// The length is bounded by the view's count, so a text without a NUL is not read past its end. A
// view without text gives an empty string.
std::string LinkTapFixture::PopupText()
{
    CTextView* view = m_form->Popup().GetTextView();
    const char* text = reinterpret_cast<const char*>(view->Text());
    return text ? std::string(text, strnlen(text, view->TextCount())) : std::string();
}

const LocationRecord* LinkTapFixture::CurrentItem()
{
    return m_app->GetReferencesDatabase()->GetHistory()->GetCurrent();
}

// Read live from the history, so counts taken before and after a tap show whether it added an
// item.
u32 LinkTapFixture::HistoryCount() { return m_app->GetReferencesDatabase()->GetHistory()->ItemCount(); }
