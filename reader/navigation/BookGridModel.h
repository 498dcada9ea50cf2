// The books of the main Bible arranged for the book grid: sections in the order they first
// come, each a list of runs of consecutive books of one group, and the choice of the grid's
// layout and columns for the height it has.
#pragma once

#include "PAL/system/PalTypes.h"
#include "content/references/BookTableView.h"

class Versification;

constexpr u16 kGridSections = 3;
constexpr u16 kGridGroupsPerSection = 16;
constexpr u16 kGridBooksPerGroup = 86;

struct BookGridGroup {
    u16 group;
    u16 books[kGridBooksPerGroup];
    u16 count;
};

struct BookGridSection {
    u16 section;
    BookGridGroup groups[kGridGroupsPerSection];
    u16 groupCount;
    u16 bookCount;
};

struct BookGridModel {
    BookGridSection sections[kGridSections];
};
static_assert(sizeof(BookGridModel) == 8466);

// Fills a zeroed model from the book table's display order. The model's bounds hold: a
// fourth section joins the third, a seventeenth run joins the sixteenth, so every book stays
// in the grid, only under its neighbour's title.
void BuildBookGridModel(const Versification& versification, BookTable bookTable, BookGridModel* model);
u16 UsedSections(const BookGridModel& model);

enum class BookLayout : u8 {
    kGrouped = 1,    // section titles, group titles, books by group
    kBySection = 2,  // section titles, books flowing across groups
    kCompact = 3,    // a section label in the first cell, then its books
};

struct BookLayoutChoice {
    BookLayout layout;
    u16 columns;
    u16 spacing;  // pixels between sections
};

// The first layout, from the roomiest, with a column count from minColumns to maxColumns
// that fits height; the compact one with maxColumns + 1 and no spacing when none does.
BookLayoutChoice ChooseBookLayout(const BookGridModel& model, i32 height, i32 lineHeight, u16 minColumns,
                                  u16 maxColumns);
