// The navigation labels: built once when the form opens, then shown, hidden, enabled and
// relabelled for each kind of place the history holds.
#include "reader/mainform/ReadingNavigationBar.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "PAL/system/NarrowText.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRecords.h"
#include "content/modules/BibleTextModule.h"
#include "content/references/BookTableView.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/references/Versification.h"
#include "content/sources/BibleSource.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/NotesAccess.h"
#include "content/userdata/ReferencesDatabase.h"
#include "content/userdata/RibbonList.h"
#include "host/win/controls/CommandBar.h"
#include "reader/common/ReaderIds.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/ReadingFormCommandIds.h"
#include "reader/mainform/ReadingHost.h"
#include "reader/navigation/ChapterLabel.h"
#include "study/modules/CommentaryManager.h"
#include "study/modules/ImageManager.h"

namespace {

// BuildButtons creates every label button once from kLabelButtons, and from then on the buttons
// are only shown, hidden and changed. RefreshLabels picks the place to describe, the current
// ribbon while reading runs and otherwise the current history entry, hides all but the first
// button and hands the place to the Show method for its kind. Those methods build on
// ShowVerseLabels and the small note and image helpers, taking names and availability from the
// open modules. For ordinary verses ShowVerseEntry comes last and lays a running verse entry over
// the finished labels. ShownButtons and DescribeButtons read the resulting state back from the
// bar.
constexpr u16 kLocationConcordanceVerse = 9;
constexpr u16 kLocationLaunchVerse = 11;
constexpr u16 kSeparatorCommand = 0;
// ShowVerseEntry cuts the typed text at the first of these and puts one back at the end.
constexpr const char* kCursorMark = "-";

// The label buttons in bar order, after the "Bible" menu.
struct LabelButton {
    u16 command;
    const char* text;
    u8 flags;
};
constexpr u8 kAuto = kButtonAutoSize;
// BuildButtons and ShownButtons both walk this table, so a button added here is created and
// reported without further changes. It stays hidden until one of the Show methods asks for it.
constexpr LabelButton kLabelButtons[] = {
    {kNavReadLabel, "Read: ", kAuto},
    {kNavChooseBible, "   ", kAuto},
    {kNavSelectBook, "   ", kAuto},
    {kNavIntroduction, "", 0},
    {kNavIntroductionLabel, "introduction", kAuto | kButtonDisabled},
    {kNavBookCommentary, "", 0},
    {kNavSpacer, " ", kButtonDisabled},
    {kNavSelectChapter, "   ", kAuto},
    {kNavChapterCommentary, "", 0},
    {kSeparatorCommand, ":", 0},
    {kNavSelectVerse, "   ", kAuto},
    {kNavVerseCommentary, "", 0},
    {kNavPreviousCommentary, "", 0},
    {kNavNextCommentary, "", 0},
    {kNavBackToBible, "", 0},
    {kNavNote, "", 0},
    {kNavPictures, "", 0},
    {kNavBackToConcordance, "", 0},
    {kNavStartReading, "", 0},
    {kNavReturnToSender, "", 0},
    {kCommentarySelectorID, "", 0},
    {kTapModeSelectorID, "", 0},
};

ButtonRecord Label(const LabelButton& button)
{
    ButtonRecord record{};
    record.commandID = button.command;
    // The record starts zeroed and the copy stops one short of the field, so a text that is too
    // long is cut but still terminated.
    std::strncpy(record.text, button.text, sizeof record.text - 1);
    record.flags = button.flags;
    record.backColor = 0xFFFFFF;
    return record;
}

std::string Trimmed(const std::string& text)
{
    // Text of spaces alone gives an empty string; "Read: " runs from index 0 to 4 and gives the
    // five characters "Read:".
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The commentary page a location of kind 3 names: its level and page.
void CommentaryPage(const LocationRecord* location, u16* level, u16* page)
{
    *level = kCommentaryVerse;
    *page = 0;
    // A record shorter than four bytes keeps the defaults, the first page at verse level. The
    // values are copied bytewise, so the data needs no alignment.
    if (location->DataLength() >= 2 * sizeof(u16)) {
        std::memcpy(level, location->Data(), sizeof *level);
        std::memcpy(page, location->Data() + sizeof *level, sizeof *page);
    }
}

// The launch tag and sender stored behind a launch verse's reference list; false when the
// stored record holds no whole list followed by both.
bool ReadLaunchStamp(const LocationRecord* location, u32* tag, u32* sender)
{
    const u32 length = CheckedPackedListLength(location->Data(), location->DataLength());
    // The stamp starts at the next even offset after the list: a list of 5 bytes puts the tag at 6
    // and the sender at 10, so the record must hold at least 14 bytes.
    const u32 padded = (length + 1) & ~1u;
    if (length == 0 || padded + 2 * sizeof(u32) > location->DataLength())
        return false;
    std::memcpy(tag, location->Data() + padded, sizeof *tag);
    std::memcpy(sender, location->Data() + padded + sizeof *tag, sizeof *sender);
    return true;
}

}  // namespace

// The cast is unchecked, so this bar may only be owned by a CReadingForm.
CReadingForm& CReadingNavigationBar::Form() const { return *static_cast<CReadingForm*>(OwnerForm()); }

CReadingHost& CReadingNavigationBar::App() const { return *Form().Reader(); }

void CReadingNavigationBar::BuildButtons()
{
    SetBitmapSize(16, 16);
    SetDrawTextFlags(1, 1);
    ButtonRecord buttons[std::size(kLabelButtons)];
    for (size_t i = 0; i < std::size(kLabelButtons); ++i)
        buttons[i] = Label(kLabelButtons[i]);
    // The buttons must exist before the calls below, which address them by command id.
    AddButtons(static_cast<u16>(std::size(buttons)), buttons);
    MakeDropDownButton(kTapModeSelectorID);
    MakeDropDownButton(kCommentarySelectorID);
    SetButtonBitmap(kNavBackToBible, kPictureBackToBible);
    SetButtonBitmap(kNavBackToConcordance, kPictureBackToConcordance);
    SetButtonBitmap(kNavStartReading, kPictureContinueRibbon);
    SetButtonBitmap(kNavReturnToSender, kPictureBackToExplorer);
    SetButtonBitmap(kNavPictures, kPictureVerseImages);
    SetButtonBitmap(kNavIntroduction, kPictureIntroduction);
    // Each selector's id is also the command id of its button, which starts with the picture of
    // the selector's current item.
    for (CMenuBarSelector* selector : {static_cast<CMenuBarSelector*>(&Form().TapModeSelector()),
                                       static_cast<CMenuBarSelector*>(&Form().CommentarySelector())})
        SetButtonBitmap(selector->ID(), selector->GetItemBitmap(selector->CurrentItem()));
    HideAllButFirst();
    Resize();
}

// TB_AUTOSIZE makes the toolbar work out its size again; it is sent once the labels are set,
// because their texts change the widths of the auto-size buttons.
void CReadingNavigationBar::Resize() { SendMessage(TB_AUTOSIZE); }

std::string CReadingNavigationBar::ButtonText(u16 command)
{
    char16_t text[kButtonTextSize];
    GetButtonText(command, text, kButtonTextSize);
    return NarrowText(text);
}

std::vector<u16> CReadingNavigationBar::ShownButtons()
{
    std::vector<u16> shown;
    // Only buttons from the table are listed, in bar order, so the menu before them is left out.
    for (const LabelButton& button : kLabelButtons)
        if (!IsButtonHidden(button.command))
            shown.push_back(button.command);
    return shown;
}

std::string CReadingNavigationBar::DescribeButtons()
{
    std::string shown;
    for (u16 command : ShownButtons()) {
        const u16 picture = GetButtonBitmap(command);
        // A picture takes precedence over text and appears as its number, such as "#12"; a
        // disabled button gets a trailing "~". The mark is added before the test for an empty
        // word, so a disabled blank label still appears as "~".
        std::string word = picture ? "#" + std::to_string(picture) : Trimmed(ButtonText(command));
        if (IsButtonDisabled(command))
            word += "~";
        // A label without text shows nothing.
        if (!word.empty())
            shown += (shown.empty() ? "" : " ") + word;
    }
    return shown;
}

void CReadingNavigationBar::SetText(u16 command, const char* text)
{
    SetButtonText(command, WidenText(text).c_str());
}

void CReadingNavigationBar::ShowState(u16 command, bool enabled, u16 picture, u16 offPicture)
{
    // An unavailable button stays visible, disabled and with its off picture, instead of
    // disappearing.
    Show(command);
    SetButtonBitmap(command, enabled ? picture : offPicture);
    DisableButton(command, !enabled);
}

void CReadingNavigationBar::RefreshLabels()
{
    CReadingHost& app = App();
    CReferencesDatabase* references = app.GetReferencesDatabase();
    const bool open = references && references->IsOpen();
    // While reading runs the history is not consulted at all. Without a current ribbon the labels
    // stay as they were.
    if (app.ReadingState() == kReadingRunning) {
        if (const LocationRecord* ribbon = open ? references->GetRibbons()->GetCurrent() : nullptr) {
            HideAllButFirst();
            ShowReadingRibbon(ribbon);
        }
        Resize();
        return;
    }
    // With no open text the bar is left exactly as it stands.
    if (!app.GetMainBible()->IsTextOpen())
        return;
    // The old labels are hidden only once there is a place to show in their stead. A kind the
    // switch does not name leaves just the first button.
    if (const LocationRecord* current = open ? references->GetHistory()->GetCurrent() : nullptr) {
        HideAllButFirst();
        switch (current->Kind()) {
        case kLocationBiblePosition:
        case kLocationConcordanceVerse: ShowVerse(current); break;
        case kLocationCommentary: ShowCommentary(current); break;
        case kLocationRibbon: ShowRibbonReference(current); break;
        case kLocationLaunchVerse: ShowLaunchVerse(current); break;
        case kLocationIntroduction: ShowIntroduction(current); break;
        default: break;
        }
    }
    Resize();
}

void CReadingNavigationBar::ShowVerseLabels(u16 verse)
{
    static constexpr u16 kLabels[] = {kNavSelectBook, kNavSelectChapter, kSeparatorCommand, kNavSelectVerse};
    for (u16 command : kLabels)
        Show(command);
    CReadingHost& app = App();
    const Versification* versification = app.GetVersification();
    u16 book = 0, chapter = 0, inChapter = 0;
    // A stored place past the last verse names nothing: its labels stay empty.
    const bool valid = versification->SplitVerseIndex(verse, &book, &chapter, &inChapter) != 0 &&
                       book < booktable::kEntryCount;
    const BookTable table = app.GetMainBible()->BookTable();
    char name[booktable::kShortNameWidth + 1] = "";
    char label[kChapterLabelSize] = "";
    char number[8] = "";
    if (valid) {
        table.CopyShortName(book, name);
        FormatChapterLabel(versification, table.TextVariant(), label, book, chapter);
        // Verses count from zero inside a chapter, so index 15 is shown as 16. Even 65536 fits the
        // eight bytes.
        std::snprintf(number, sizeof number, "%u", unsigned(inChapter + 1));
    }
    // The texts are set for an invalid verse too, so that nothing from the previous place remains
    // on the buttons.
    SetText(kNavSelectBook, name);
    SetText(kNavSelectChapter, label);
    SetText(kNavSelectVerse, number);
    const BibleTextHeader* header = app.GetMainBible()->TextModule()->Text().BibleHeader();
    // The second argument says whether to hide: false brings the button back after
    // HideAllButFirst. A base of zero means the Bible has no introductions to offer.
    HideButton(kNavIntroduction, !header || header->introductionBase == 0);
}

void CReadingNavigationBar::ShowNoteButton(u16 verse)
{
    // The note button is shown for every verse; only its picture tells whether a note exists.
    Show(kNavNote);
    SetButtonBitmap(kNavNote, NoteExistsForVerse(&verse) ? kPictureNote : kPictureNoNote);
}

void CReadingNavigationBar::ShowImagesButton(u16 verse)
{
    HideButton(kNavPictures, !App().GetImageManager()->HasImagesForVerse(verse));
}

void CReadingNavigationBar::ShowVerse(const LocationRecord* location)
{
    const u16 verse = location->Value();
    ShowVerseLabels(verse);
    ShowNoteButton(verse);
    // ShowLaunchVerse also comes through here, but its locations are of another kind and do not
    // get this button.
    if (location->Kind() == kLocationConcordanceVerse)
        Show(kNavBackToConcordance);
    CTapModeToolbar& tapMode = Form().TapModeSelector();
    Show(kTapModeSelectorID);
    tapMode.ShowItemOnButton(tapMode.CurrentItem());
    ShowImagesButton(verse);

    CReadingHost& app = App();
    const Versification* versification = app.GetVersification();
    u16 book = 0, chapter = 0, inChapter = 0;
    versification->SplitVerseIndex(verse, &book, &chapter, &inChapter);
    const CommentaryManager* commentary = app.GetCommentaryManager();
    // An entry at any one of the three levels is enough to offer the selector. Chapters are looked
    // up by their index in the whole Bible, not by their number within the book.
    const bool hasCommentary = commentary->HasBookEntry(book) ||
                               commentary->HasChapterEntry(versification->GlobalChapterIndex(book, chapter)) ||
                               commentary->HasVerseEntry(verse);
    HideButton(kCommentarySelectorID, !hasCommentary);
    if (hasCommentary) {
        CCommentaryToolbar& levels = Form().CommentarySelector();
        levels.ShowItemOnButton(levels.CurrentItem());
    }
    // This has to come last: during an entry it overwrites the book, chapter or verse label set
    // above with what has been typed.
    ShowVerseEntry();
}

void CReadingNavigationBar::ShowLaunchVerse(const LocationRecord* location)
{
    ShowVerse(location);
    u32 tag = 0, sender = 0;
    // The way back is offered only if both tag and sender match the present launch, so a verse
    // kept in the history from a different launch shows no such button.
    const bool fromHere = ReadLaunchStamp(location, &tag, &sender) && tag == App().LaunchTag() &&
                          sender == App().LaunchSender();
    HideButton(kNavReturnToSender, !fromHere);
}

void CReadingNavigationBar::ShowRibbonReference(const LocationRecord* location)
{
    const u16 verse = location->Value();
    // A ribbon's place gets the verse labels, pictures, note and start button, but no tap mode,
    // commentary selector or verse entry.
    ShowVerseLabels(verse);
    ShowImagesButton(verse);
    Show(kNavStartReading);
    ShowNoteButton(verse);
}

void CReadingNavigationBar::ShowReadingRibbon(const LocationRecord* ribbon)
{
    ShowVerseLabels(ribbon->Value());
    Show(kNavReadLabel);
    Show(kNavChooseBible);
    CReadingHost& app = App();
    const BibleSource* bible = app.GetMainBible();
    // Without a catalogue record for this Bible the button keeps the text it had.
    if (const BibleBookInfo* info = app.GetCatalogue()->FindBibleInfo(bible->BibleType(), bible->CompanionType())) {
        // The record's name field at offset 32: the Bible's short name.
        char name[sizeof info->shortName + 1] = {};
        // The zeroed buffer is one byte longer than the field, so a name that fills the field
        // completely still ends in a zero.
        std::memcpy(name, info->shortName, sizeof info->shortName);
        SetText(kNavChooseBible, name);
    }
}

void CReadingNavigationBar::ShowIntroduction(const LocationRecord* location)
{
    Show(kNavSelectBook);
    Show(kNavIntroductionLabel);
    Show(kNavBackToBible);
    CReadingHost& app = App();
    const u16 book = app.GetVersification()->BookOfVerse(location->Value());
    char name[booktable::kShortNameWidth + 1] = "";
    // A book outside the table leaves the name empty, which clears the label below.
    if (book < booktable::kEntryCount)
        app.GetMainBible()->BookTable().CopyShortName(book, name);
    SetText(kNavSelectBook, name);
}

void CReadingNavigationBar::ShowCommentary(const LocationRecord* location)
{
    static constexpr u16 kButtons[] = {kNavBookCommentary,  kNavSpacer,           kNavChapterCommentary,
                                       kSeparatorCommand,   kNavVerseCommentary,  kNavPreviousCommentary,
                                       kNavNextCommentary,  kNavBackToBible};
    for (u16 command : kButtons)
        Show(command);
    CReadingHost& app = App();
    const CommentaryManager* commentary = app.GetCommentaryManager();
    const u16 verse = location->Value();
    const u16 book = app.GetVersification()->BookOfVerse(verse);
    // This is the chapter's index in the whole Bible, the key by which chapter entries are both
    // tested and counted.
    const u16 chapter = app.GlobalChapterOfVerse(verse);
    ShowState(kNavBookCommentary, commentary->HasBookEntry(book), kPictureBookCommentary, kPictureNoBookCommentary);
    ShowState(kNavChapterCommentary, commentary->HasChapterEntry(chapter), kPictureChapterCommentary,
              kPictureNoChapterCommentary);
    ShowState(kNavVerseCommentary, commentary->HasVerseEntry(verse), kPictureVerseCommentary,
              kPictureNoVerseCommentary);

    u16 level = 0, page = 0;
    CommentaryPage(location, &level, &page);
    const bool hasPrevious = page > 0;
    ShowState(kNavPreviousCommentary, hasPrevious, kPicturePreviousPage, kPictureNoPreviousPage);
    // The entries are counted under the key of the level on display; a level that is neither book
    // nor chapter is treated as verse.
    const u16 key = level == kCommentaryBook ? book : level == kCommentaryChapter ? chapter : verse;
    // Pages count from zero: with three entries, page 1 has a next one because 3 > 2, and page 2
    // has none because 3 > 3 fails.
    const bool hasNext = commentary->CountEntries(level, key) > page + 1u;
    ShowState(kNavNextCommentary, hasNext, kPictureNextPage, kPictureNoNextPage);
    // With a single page both arrows go, whereas at either end of several pages the unusable one
    // stays visible but disabled.
    if (!hasPrevious && !hasNext) {
        HideButton(kNavPreviousCommentary, true);
        HideButton(kNavNextCommentary, true);
    }
    const u16 shown = level == kCommentaryBook      ? kNavBookCommentary
                      : level == kCommentaryChapter ? kNavChapterCommentary
                                                    : kNavVerseCommentary;
    // The level on display is marked and cannot be chosen again. This must follow the ShowState
    // calls above, which would otherwise put back its ordinary picture and enable it.
    SetButtonBitmap(shown, kPictureLevelShown);
    DisableButton(shown, true);
    ShowNoteButton(verse);
}

void CReadingNavigationBar::ShowVerseEntry()
{
    CReadingForm& form = Form();
    CVerseEntry& entry = form.VerseEntry();
    // Suggestions belong to the book stage alone; once chapter or verse is being typed the bar
    // should be gone.
    const bool wanted = entry.IsActive() && entry.Mode() == kEntryBook;
    const std::string typed = std::string(entry.Text(), std::strcspn(entry.Text(), kCursorMark)) + kCursorMark;
    // The label is compared before SetText below replaces it. The test also runs when no entry is
    // active, so that a suggestion bar still visible after the entry ended is rebuilt.
    if (form.SuggestionBar().IsVisible() != wanted || ButtonText(kNavSelectBook) != typed)
        form.SuggestionBar().Rebuild();
    if (!entry.IsActive())
        return;
    // An active entry that no longer notifies is ended here, and the labels keep the verse already
    // set.
    if (!entry.IsNotifying()) {
        entry.End(false);
        return;
    }
    static constexpr u16 kFieldLabels[] = {kNavSelectBook, kNavSelectChapter, kNavSelectVerse};
    // The entry mode doubles as the index into the labels, in the order book, chapter, verse; a
    // mode beyond verse falls back to the book label.
    SetText(kFieldLabels[entry.Mode() <= kEntryVerse ? entry.Mode() : kEntryBook], entry.GetDisplayText());
}
