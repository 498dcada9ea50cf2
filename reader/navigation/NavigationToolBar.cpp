// The Select Book form's grid: the book grid in its three layouts, and the number grids with
// their second page.
#include "reader/navigation/NavigationToolBar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/gadgets/FontIdKeeper.h"
#include "PAL/system/MemBlock.h"
#include "content/databases/BookInfoTables.h"
#include "content/references/BookTableView.h"
#include "content/references/Versification.h"
#include "reader/navigation/ChapterLabel.h"

namespace {

// Fills a button bar with either the books of a Bible or a page of chapter or verse numbers. Each
// build empties the bar, resets the row counter and adds cells through StartRow and AddCell. The
// book grid first measures names and lines to settle font size, columns and layout, then lays out
// the rows from that choice. The number grids share one routine and return what the page button
// should offer. Font size and layout are kept in members, so measuring must follow the choice of
// size.
constexpr u32 kWhite = 0xFFFFFF;
constexpr u8 kTitleFlags = kButtonBold;
constexpr u8 kGroupTitleFlags = kButtonBold | (1 << kButtonAlignShift);
constexpr u16 kSectionNames = booktable::kEntryCount;   // entries 86 to 88 name the sections
constexpr u16 kGroupNames = booktable::kEntryCount + 3;  // entries 89 to 98 the groups
constexpr u16 kNamedSections = 3;
constexpr u16 kNumbersPerPage = 100;
constexpr u16 kFirstPageColumns = 10;
// With ten rows to a page, the first page holds 100 numbers and the second 80, so the two reach
// 180, past the 176 verses of Psalm 119.
constexpr u16 kSecondPageColumns = 8;

// A fixed width is one byte: wider grids get their widest cell.
u8 FixedWidth(i32 width) { return static_cast<u8>(std::clamp<i32>(width, 0, 255)); }

ButtonRecord Cell(u16 command, const char* text, i32 width, u8 flags, u32 textColour, u32 backColour)
{
    // Starts zeroed, so the copy of at most size - 1 characters leaves a final zero, and a null
    // text gives an empty cell.
    ButtonRecord record{};
    record.commandID = command;
    if (text)
        std::strncpy(record.text, text, sizeof record.text - 1);
    record.fixedWidth = FixedWidth(width);
    record.flags = flags;
    record.textColor = textColour;
    record.backColor = backColour;
    return record;
}

// Entries run to 98, the last group name; a missing table or a higher entry gives an empty string.
void FullName(BookTable table, u16 entry, char (&out)[booktable::kFullNameWidth + 1])
{
    if (table && entry < kGroupNames + 10)
        table.CopyFullName(entry, out);
    else
        out[0] = 0;
}

void ShortName(BookTable table, u16 entry, char (&out)[booktable::kShortNameWidth + 1])
{
    if (table && entry < kGroupNames + 10)
        table.CopyShortName(entry, out);
    else
        out[0] = 0;
}

// Has the same parameters as VerseText, so that AddNumberCells can take either; chapter counts
// from 0 and out holds kChapterLabelSize bytes.
void ChapterText(const VerseSelectorBible& bible, u16 book, u16 chapter, char* out)
{
    const u16 kind = bible.bookTable ? bible.bookTable.TextVariant() : 0;
    FormatChapterLabel(bible.versification, kind, out, book, chapter);
}

void VerseText(const VerseSelectorBible&, u16, u16 verse, char* out)
{
    std::snprintf(out, kChapterLabelSize, "%u", unsigned(verse + 1));
}

}  // namespace

CNavigationToolBar::CNavigationToolBar(CPALForm* form, u16 gadgetID, u16 minColumns, u16 maxColumns)
    : CButtonBarGadget(form, gadgetID), m_minColumns(minColumns), m_maxColumns(maxColumns)
{
    SetFont(m_barFont);
}

void CNavigationToolBar::SetColumnRange(u16 minColumns, u16 maxColumns)
{
    m_minColumns = minColumns;
    // A maximum below the minimum is raised to it: 8 and 5 become 8 and 8.
    m_maxColumns = std::max(minColumns, maxColumns);
}

void CNavigationToolBar::UseFontSize(u16 sizeIndex)
{
    if (m_barFont.sizeIndex == sizeIndex)
        return;
    m_barFont.sizeIndex = sizeIndex;
    SetFont(m_barFont);
}

void CNavigationToolBar::SetFontVariant(u16 variant)
{
    m_barFont.variant = static_cast<u8>(variant);
    SetFont(m_barFont);
}

// Measures the bar's font as it is now, so a new size must be set first. Without UI services it
// gives 0.
i16 CNavigationToolBar::LineHeight()
{
    CUiServices* ui = UiServices();
    if (!ui)
        return 0;
    FontIdKeeper keeper(ui);
    ui->SelectFont(&m_barFont);
    return FntLineHeight();
}

// The column count at which the widest short name still has a gap of 4: a name 26 wide in a grid
// 300 wide gives 10. It is held between 1 and m_maxColumns, so it can fall below m_minColumns.
u16 CNavigationToolBar::ColumnsThatFit(const VerseSelectorBible& bible, const BookGridModel& model, i32 width)
{
    constexpr i32 kCellGap = 4;
    CUiServices* ui = UiServices();
    if (!ui)
        return m_maxColumns;
    FontIdKeeper keeper(ui);
    ui->SelectFont(&m_barFont);
    i32 widest = 0;
    for (u16 si = 0; si < UsedSections(model); ++si)
        for (u16 gi = 0; gi < model.sections[si].groupCount; ++gi) {
            const BookGridGroup& g = model.sections[si].groups[gi];
            for (u16 b = 0; b < g.count; ++b) {
                char name[booktable::kShortNameWidth + 1];
                ShortName(bible.bookTable, g.books[b], name);
                widest = std::max<i32>(widest, FntCharsWidth(name, static_cast<i16>(std::strlen(name))));
            }
        }
    return static_cast<u16>(std::clamp<i32>(width / (widest + kCellGap), 1, m_maxColumns));
}

PalRect CNavigationToolBar::GridBounds()
{
    PalRect bounds{};
    GetBounds(m_form ? m_form->GetSafeHwnd() : HWND(), &bounds);
    return bounds;
}

// Adds nothing by itself: the row comes into being with its first cell.
void CNavigationToolBar::StartRow(u16 height)
{
    ++m_row;
    m_pendingHeight = height;
}

// Needs a StartRow after each reset, since m_row is then -1 and would turn into row 65535.
void CNavigationToolBar::AddCell(const ButtonRecord& record)
{
    const u16 row = static_cast<u16>(m_row);
    AddButtons(1, &record, row);
    SetRowHeight(row, m_pendingHeight);
}

void CNavigationToolBar::BuildBookGrid(const VerseSelectorBible& bible, u16 currentBook)
{
    RemoveAllButtons();
    m_row = -1;
    auto* model = static_cast<BookGridModel*>(MemBlockNew(sizeof(BookGridModel)));
    // Without memory for the model the grid stays empty.
    if (!model)
        return;
    if (bible.versification)
        BuildBookGridModel(*bible.versification, bible.bookTable, model);
    const PalRect bounds = GridBounds();
    // Fewer columns than the range allows where the names would run into each other; when
    // those columns need more rows than the grid has, the names are drawn a size smaller.
    for (u16 size = kGridFontSize;; --size) {
        // Set before measuring, as both the name widths and the line height depend on it.
        UseFontSize(size);
        const u16 fit = ColumnsThatFit(bible, *model, bounds.width);
        // The minimum gives way to what fits: with a range of 6 to 10 and room for 4, just 4
        // columns are tried.
        m_layout = ChooseBookLayout(*model, bounds.height, LineHeight(), std::min(m_minColumns, fit), fit);
        // More columns than fit is the sign that no layout suited the height. At size 0 that
        // result is accepted, and leaving here keeps the unsigned size from wrapping below zero.
        if (m_layout.columns <= fit || size == 0)
            break;
    }
    AddBookRows(bible, *model);
    MemBlockFree(model);
    // Book commands are the book number plus 1, because 0 belongs to titles and spacers.
    if (ButtonRecord* current = FindButton(static_cast<u16>(currentBook + 1)))
        current->textColor = kCurrentCellColour;
}

// The rows made here must match the heights ChooseBookLayout counted for the same layout, or the
// grid would outgrow its bounds.
void CNavigationToolBar::AddBookRows(const VerseSelectorBible& bible, const BookGridModel& model)
{
    const PalRect bounds = GridBounds();
    const i32 width = bounds.width;
    const u16 c = m_layout.columns;
    const u16 lineHeight = static_cast<u16>(LineHeight());
    const BookTable table = bible.bookTable;
    // The pixels left by the division go to the first columns: 304 over 10 columns makes four
    // cells of 31 and six of 30.
    auto cellWidth = [&](u16 column) { return width / c + (column < width % c ? 1 : 0); };
    auto addBook = [&](u16 book, u16 group, u16 column) {
        u32 text = 0, back = kWhite;
        if (bible.catalogue)
            bible.catalogue->GetGroupColours(group, &text, &back);
        char name[booktable::kShortNameWidth + 1];
        ShortName(table, book, name);
        AddCell(Cell(static_cast<u16>(book + 1), name, cellWidth(column), 0, text, back));
    };
    const u16 sections = UsedSections(model);
    for (u16 si = 0; si < sections; ++si) {
        const BookGridSection& s = model.sections[si];
        // Section numbers above 2 share the third section's name.
        const u16 named = std::min<u16>(s.section, kNamedSections - 1);
        if (si > 0 && m_layout.spacing) {
            StartRow(m_layout.spacing);
            AddCell(Cell(0, nullptr, width, 0, 0, kWhite));
        }
        char title[booktable::kFullNameWidth + 1];
        FullName(table, static_cast<u16>(kSectionNames + named), title);
        if (m_layout.layout != BookLayout::kCompact) {
            StartRow(lineHeight);
            AddCell(Cell(0, title, width, kTitleFlags, kCurrentCellColour, kWhite));
        }
        u16 position = 0;
        if (m_layout.layout == BookLayout::kCompact) {
            char label[booktable::kShortNameWidth + 1];
            ShortName(table, static_cast<u16>(kSectionNames + named), label);
            StartRow(lineHeight);
            AddCell(Cell(0, label, width / c, kTitleFlags, kCurrentCellColour, kWhite));
            // The label takes the first cell, so the first book goes in the second column and no
            // new row is started for it.
            position = 1;
        }
        for (u16 gi = 0; gi < s.groupCount; ++gi) {
            const BookGridGroup& g = s.groups[gi];
            if (m_layout.layout == BookLayout::kGrouped) {
                u32 text = 0, back = kWhite;
                if (bible.catalogue)
                    bible.catalogue->GetGroupColours(g.group, &text, &back);
                char groupTitle[booktable::kFullNameWidth + 1];
                FullName(table, static_cast<u16>(kGroupNames + std::min<u16>(g.group, 9)), groupTitle);
                StartRow(lineHeight);
                AddCell(Cell(0, groupTitle, width, kGroupTitleFlags, text, kWhite));
                // Makes the group's first book start a row under the title. In the other layouts
                // position runs on, and books of different groups share rows.
                position = 0;
            }
            for (u16 b = 0; b < g.count; ++b, ++position) {
                if (position % c == 0)
                    StartRow(lineHeight);
                addBook(g.books[b], g.group, static_cast<u16>(position % c));
            }
        }
    }
}

// Without a versification the count is 0 and the grid stays empty.
PageButton CNavigationToolBar::BuildChapterGrid(const VerseSelectorBible& bible, u16 book, u16 chapter, u16 page)
{
    const u16 count = bible.versification ? bible.versification->ChaptersInBook(book) : 0;
    return AddNumberCells(bible, book, count, chapter, page, ChapterText);
}

PageButton CNavigationToolBar::BuildVerseGrid(const VerseSelectorBible& bible, u16 book, u16 chapter, u16 verse,
                                              u16 page)
{
    const u16 count = bible.versification ? bible.versification->VersesInChapter(book, chapter) : 0;
    return AddNumberCells(bible, book, count, verse, page, VerseText);
}

PageButton CNavigationToolBar::AddNumberCells(const VerseSelectorBible& bible, u16 book, u16 count, u16 current,
                                              u16 page, NumberLabel label)
{
    // The book grid may have left a smaller size behind.
    UseFontSize(kGridFontSize);
    RemoveAllButtons();
    m_row = -1;
    const u16 c = page ? kSecondPageColumns : kFirstPageColumns;
    const u16 capacity = static_cast<u16>(10 * c);
    const u16 first = page ? static_cast<u16>(kNumbersPerPage + 1) : 1;
    const i32 width = GridBounds().width;
    const u16 lineHeight = static_cast<u16>(LineHeight());
    // The test keeps the subtraction from going below zero: 150 numbers give 50 cells on the
    // second page, 60 numbers give none.
    const u16 cells = count >= first ? std::min<u16>(capacity, static_cast<u16>(count - first + 1)) : 0;
    for (u16 i = 0; i < cells; ++i) {
        const u16 column = static_cast<u16>(i % c);
        if (column == 0)
            StartRow(lineHeight);
        char text[kChapterLabelSize];
        // Labels take an index from 0: the second page's first cell passes 100 and shows 101.
        label(bible, book, static_cast<u16>(i + first - 1), text);
        const i32 cellWidth = width / c - (column == 0 || column == c - 1 ? 1 : 0);
        // The command is the cell's place on the page, not its number, so on the second page 101
        // has command 1 and whoever reads it must add 100.
        AddCell(Cell(static_cast<u16>(i + 1), text, cellWidth, 0, 0, kWhite));
    }
    // The mark belongs to just one page: index 118 is marked on the second, in the cell with
    // command 19, which shows 119.
    const bool onPage = page ? current >= kNumbersPerPage && current < count : current < kNumbersPerPage;
    if (onPage)
        if (ButtonRecord* cell = FindButton(static_cast<u16>(current % kNumbersPerPage + 1)))
            cell->textColor = kCurrentCellColour;
    // A second page exists only past the hundredth number: a book of exactly 100 chapters has none.
    if (count <= kNumbersPerPage)
        return PageButton::kHidden;
    return page ? PageButton::kBack : PageButton::kMore;
}
