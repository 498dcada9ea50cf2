// The grid of the Select Book form: the main Bible's books in coloured cells grouped by
// section and group, or the numbers of a book's chapters or a chapter's verses, a hundred to
// a page, each cell a button whose command is the book or number from 1.
#pragma once

#include "PAL/gadgets/ButtonBarGadget.h"
#include "reader/navigation/BookGridModel.h"
#include "reader/navigation/VerseSelectorBible.h"

constexpr u32 kCurrentCellColour = 0xFF0000;

enum class PageButton : u8 { kHidden, kMore, kBack };

class CNavigationToolBar : public CButtonBarGadget {
public:
    CNavigationToolBar(CPALForm* form, u16 gadgetID, u16 minColumns, u16 maxColumns);

    void Open() override {}

    void SetColumnRange(u16 minColumns, u16 maxColumns);
    void SetFontVariant(u16 variant);
    const FontSpec& BarFont() const { return m_barFont; }

    void BuildBookGrid(const VerseSelectorBible& bible, u16 currentBook);
    // The page button the grid needs.
    PageButton BuildChapterGrid(const VerseSelectorBible& bible, u16 book, u16 chapter, u16 page);
    PageButton BuildVerseGrid(const VerseSelectorBible& bible, u16 book, u16 chapter, u16 verse, u16 page);
    const BookLayoutChoice& Layout() const { return m_layout; }

private:
    // A number cell's text: zero-based number to label.
    using NumberLabel = void (*)(const VerseSelectorBible& bible, u16 book, u16 number, char* out);
    PageButton AddNumberCells(const VerseSelectorBible& bible, u16 book, u16 count, u16 current, u16 page,
                              NumberLabel label);
    void AddBookRows(const VerseSelectorBible& bible, const BookGridModel& model);
    // Starts the next row of the grid, of the given height.
    void StartRow(u16 height);
    void AddCell(const ButtonRecord& record);
    i16 LineHeight();
    void UseFontSize(u16 sizeIndex);
    // The most columns of `width` whose cells hold every book's short name with a gap beside it.
    u16 ColumnsThatFit(const VerseSelectorBible& bible, const BookGridModel& model, i32 width);
    PalRect GridBounds();

    u16 m_minColumns;
    u16 m_maxColumns;
    static constexpr u16 kGridFontSize = 2;
    FontSpec m_barFont{0, 0, kGridFontSize, 0};
    BookLayoutChoice m_layout{BookLayout::kGrouped, 0, 0};
    i32 m_row = -1;
    u16 m_pendingHeight = 0;
};
