// The current-verse bar's five buttons and their texts and colours.
#include "reader/navigation/CurrentVerseToolBar.h"

#include <cstdio>
#include <iterator>
#include <cstring>

#include "content/databases/BookInfoTables.h"
#include "content/references/BookTableView.h"
#include "content/references/Versification.h"
#include "reader/navigation/ChapterLabel.h"
#include "reader/navigation/NavigationToolBar.h"

namespace {

// Shows a verse position as Bible, book, chapter and verse on a row of buttons. Open creates the
// buttons with blank texts, and UpdateButtons then finds them by command to replace texts and
// colours, so it has an effect only after Open. What the Bible cannot supply, such as a name
// without a catalogue or book table, is shown as an empty text.
constexpr u32 kWhite = 0xFFFFFF;

ButtonRecord Button(u16 command, const char* text)
{
    ButtonRecord record = MakeButtonRecord(command, 0, 0, 0);
    std::strncpy(record.text, text, sizeof record.text - 1);
    record.backColor = kWhite;
    return record;
}

}  // namespace

CCurrentVerseToolBar::CCurrentVerseToolBar(CPALForm* form, u16 gadgetID) : CButtonBarGadget(form, gadgetID)
{
    SetFont(m_barFont);
}

void CCurrentVerseToolBar::Open()
{
    RemoveAllButtons();
    // The colon has command 0, outside the enum's 1 to 4, so the updates by command leave it
    // alone.
    const ButtonRecord buttons[] = {Button(kCurrentBibleButton, "   "), Button(kCurrentBookButton, "   "),
                                    Button(kCurrentChapterButton, "   "), Button(0, ":"),
                                    Button(kCurrentVerseButton, "   ")};
    AddButtons(static_cast<u16>(std::size(buttons)), buttons, 0);
}

void CCurrentVerseToolBar::SetFontVariant(u16 variant)
{
    m_barFont.variant = static_cast<u8>(variant);
    SetFont(m_barFont);
}

// Longer text is cut. strncpy adds no final zero when the text fills the space, hence the explicit
// one.
void CCurrentVerseToolBar::SetText(u16 command, const char* text)
{
    if (ButtonRecord* button = FindButton(command)) {
        std::strncpy(button->text, text, sizeof button->text - 1);
        button->text[sizeof button->text - 1] = 0;
    }
}

void CCurrentVerseToolBar::UpdateButtons(const VerseSelectorBible& bible, u16 verse, u32 mode)
{
    // Without a versification the verse cannot be split, and the bar keeps what it showed.
    if (!bible.versification)
        return;
    u16 book = 0, chapter = 0, inChapter = 0;
    bible.versification->SplitVerseIndex(verse, &book, &chapter, &inChapter);

    char text[16] = "";
    const BibleBookInfo* info = bible.catalogue ? bible.catalogue->FindBibleInfo(bible.type, bible.companionType) : nullptr;
    if (info) {
        // The name is copied as a field of fixed width and ended here, so it need not carry its
        // own final zero; the field must stay shorter than text.
        std::memcpy(text, info->shortName, sizeof info->shortName);
        text[sizeof info->shortName] = 0;
    }
    SetText(kCurrentBibleButton, text);

    char name[booktable::kShortNameWidth + 1] = "";
    if (bible.bookTable && book < booktable::kEntryCount)
        bible.bookTable.CopyShortName(book, name);
    SetText(kCurrentBookButton, name);
    if (ButtonRecord* button = FindButton(kCurrentBookButton)) {
        u32 textColour = 0, backColour = kWhite;
        if (bible.catalogue && bible.bookTable && book < booktable::kEntryCount)
            bible.catalogue->GetGroupColours(bible.bookTable.Group(book), &textColour, &backColour);
        // Just the background shows the group's colour; the text colour is kept for marking the
        // step below.
        button->backColor = backColour;
    }

    FormatChapterLabel(bible.versification, bible.bookTable ? bible.bookTable.TextVariant() : 0, text, book,
                       chapter);
    SetText(kCurrentChapterButton, text);
    // The verse within the chapter counts from 0, so index 15 is shown as 16.
    std::snprintf(text, sizeof text, "%u", unsigned(inChapter + 1));
    SetText(kCurrentVerseButton, text);

    // The commands of the three steps are consecutive: mode 1 gives 3, the chapter. The loop also
    // sets the other two back to black, which clears the mark of the step before.
    const u16 highlighted = static_cast<u16>(kCurrentBookButton + mode);
    for (u16 command : {kCurrentBookButton, kCurrentChapterButton, kCurrentVerseButton})
        if (ButtonRecord* button = FindButton(command))
            button->textColor = command == highlighted ? kCurrentCellColour : 0;
}
