// The book suggestions: the books whose short names, leading digits skipped, begin with the
// typed letters, in the main Bible's book order, laid out in rows of at most seven.
#include "reader/mainform/BookSuggestionBar.h"

#include <cstring>

#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/gadgets/FontIdKeeper.h"
#include "PAL/gadgets/MenuBar.h"
#include "content/databases/BookInfoTables.h"
#include "content/modules/BibleTextModule.h"
#include "content/references/BookTableView.h"
#include "content/references/Versification.h"
#include "content/sources/BibleSource.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/VerseEntryHost.h"

namespace {

// Fills and places a bar of book buttons from the letters typed in the form's verse entry. Each
// rebuild empties the bar, hides it unless a book is being typed, and otherwise collects the
// matching books, spreads them over rows and adds one button per book. The bounds come last,
// because the bar's height follows from the number of rows and its bottom from the menu bar and
// toolbar.
constexpr i16 kSideRoom = 16;
constexpr u16 kLineHeightAdjustment = 5;

// The first count % rows rows take one button more: 16 matches in 3 rows give 6, 5 and 5. Rows
// must not be zero.
u16 RowCapacity(u16 count, u16 rows, u16 row) { return static_cast<u16>(count / rows + (row < count % rows ? 1 : 0)); }

}  // namespace

u16 SuggestionRowCount(u16 count) { return static_cast<u16>((count + kSuggestionsPerRow - 1) / kSuggestionsPerRow); }

// Writes count cells, so out must have room for that many. With no matches the loop never runs,
// which also keeps RowCapacity from dividing by zero rows.
void LayOutSuggestions(u16 count, i16 displayWidth, SuggestionCell* out)
{
    const u16 rows = SuggestionRowCount(count);
    const i16 room = static_cast<i16>(displayWidth - kSideRoom);
    // A display 160 pixels wide leaves 144, so buttons are 20 wide with 4 pixels to spare.
    const i16 width = static_cast<i16>(room / kSuggestionsPerRow);
    const i16 spare = static_cast<i16>(room % kSuggestionsPerRow);
    u16 row = 0, rowFirst = 0;
    for (u16 i = 0; i < count; ++i) {
        u16 capacity = RowCapacity(count, rows, row);
        // A row is full once it holds its own capacity, which is worked out anew for the next row.
        // With 16 matches the breaks fall at i = 6 and i = 11.
        if (i > rowFirst && (i - rowFirst) % capacity == 0) {
            ++row;
            rowFirst = i;
            capacity = RowCapacity(count, rows, row);
        }
        out[i] = SuggestionCell{row, static_cast<u8>(width + (i % capacity < spare ? 1 : 0))};
    }
}

void CBookSuggestionBar::Rebuild()
{
    auto* form = static_cast<CReadingForm*>(Form());
    HWND formWindow = form->GetSafeHwnd();
    CVerseEntry& entry = form->VerseEntry();
    FontSpec font{0, m_host.GetMainBible()->BookNameFontVariant(), 2, 0};
    SetFont(font);
    // Emptied before the mode is checked, so a hidden bar keeps no buttons from an earlier prefix.
    RemoveAllButtons();
    if (!entry.IsActive() || entry.Mode() != kEntryBook) {
        Hide(formWindow);
        return;
    }
    Show(formWindow);
    i16 width = 0, height = 0;
    WinGetDisplayExtent(&width, &height);
    // The form's menu bar covers the bottom of the extent here.
    height = BottomAboveMenuBar(formWindow, height);
    CReadingCommandBar& toolbar = form->CommandBar();
    if (toolbar.IsVisible())
        height = static_cast<i16>(height - toolbar.BarRect().height - 2);

    // The text before the cursor mark; nothing typed leaves the mark alone, which no book matches.
    char prefix[8] = "-";
    if (const size_t typed = std::strcspn(entry.Text(), "-"); typed > 0) {
        std::memcpy(prefix, entry.Text(), typed);
        prefix[typed] = 0;
    }
    u16 books[booktable::kEntryCount];
    u16 count = 0;
    // The search resumes after the last book found, and the count check keeps it within the array.
    for (u16 book = m_host.FindBookByPrefix(prefix); book != kNoBook && count < booktable::kEntryCount;
         book = m_host.FindNextBookByPrefix(book, prefix))
        books[count++] = book;

    CUiServices* ui = UiServices();
    i16 lineHeight = 0;
    {
        FontIdKeeper keeper(ui);
        if (ui)
            ui->SelectFont(&font);
        lineHeight = FntLineHeight();
    }
    SuggestionCell cells[booktable::kEntryCount];
    LayOutSuggestions(count, width, cells);
    const BookTable table = m_host.GetMainBible()->BookTable();
    const BookInfoTables* catalogue = m_host.GetCatalogue();
    for (u16 i = 0; i < count; ++i) {
        ButtonRecord button{};
        button.commandID = books[i];
        char name[booktable::kShortNameWidth + 1];
        table.CopyShortName(books[i], name);
        std::memcpy(button.text, name, sizeof name);
        button.fixedWidth = cells[i].width;
        catalogue->GetGroupColours(table.Group(books[i]), &button.textColor, &button.backColor);
        AddButtons(1, &button, cells[i].row);
        // The row height is set once, at the first button of each row.
        if (i == 0 || cells[i].row != cells[i - 1].row)
            SetRowHeight(cells[i].row, static_cast<u16>(lineHeight));
    }
    i16 barHeight = static_cast<i16>(SuggestionRowCount(count) * lineHeight);
    if (ui)
        ui->AdjustCoordinates(kLineHeightAdjustment, 1, &barHeight);
    m_barRect = PalRect{2, static_cast<i16>(height - barHeight), static_cast<i16>(width - kSideRoom), barHeight};
    SetBounds(formWindow, &m_barRect);
}
