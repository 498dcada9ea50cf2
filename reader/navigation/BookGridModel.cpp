// The book grid's model and its layout choice.
#include "reader/navigation/BookGridModel.h"

#include "content/references/BookTableView.h"
#include "content/references/Versification.h"

namespace {


// Sorts the books of a table into sections and runs of one group, then picks the roomiest grid
// layout that fits a given height. BuildBookGridModel must run first, on a zeroed model, because a
// section with no books marks the end of the used ones. ChooseBookLayout works out heights from
// the book counts alone and draws nothing.
i32 RowsFor(i32 items, i32 columns) { return (items + columns - 1) / columns; }

// Claims the first empty slot for a new section. The caller stores a book in it at once, which
// makes bookCount nonzero and the slot taken.
BookGridSection* SectionFor(BookGridModel* model, u16 section)
{
    for (BookGridSection& s : model->sections) {
        if (s.bookCount && s.section == section)
            return &s;
        if (!s.bookCount) {
            s.section = section;
            return &s;
        }
    }
    return &model->sections[kGridSections - 1];
}

}  // namespace

void BuildBookGridModel(const Versification& versification, BookTable bookTable, BookGridModel* model)
{
    if (!bookTable)
        return;
    // At most one step per book, whatever the table's order says.
    u16 book = versification.FirstBook(bookTable);
    for (u16 steps = 0; book != kNoBook && steps < booktable::kEntryCount; ++steps) {
        if (book < booktable::kEntryCount) {
            const u8 section = bookTable.Section(book);
            const u8 group = bookTable.Group(book);
            BookGridSection* s = SectionFor(model, section);
            // A run ends when the group changes, so groups 1, 1, 2, 1 make three runs, not two.
            if (s->groupCount == 0 || (s->groups[s->groupCount - 1].group != group && s->groupCount < kGridGroupsPerSection))
                s->groups[s->groupCount++].group = group;
            BookGridGroup& g = s->groups[s->groupCount - 1];
            // Keeps the write inside books[]; bookCount rises just with a stored book, so it
            // equals the sum of the runs' counts.
            if (g.count < kGridBooksPerGroup) {
                g.books[g.count++] = book;
                ++s->bookCount;
            }
        }
        book = versification.NextBook(bookTable, book);
    }
}

u16 UsedSections(const BookGridModel& model)
{
    u16 used = 0;
    while (used < kGridSections && model.sections[used].bookCount)
        ++used;
    return used;
}

BookLayoutChoice ChooseBookLayout(const BookGridModel& model, i32 height, i32 lineHeight, u16 minColumns,
                                  u16 maxColumns)
{
    const u16 sections = UsedSections(model);
    auto heightOf = [&](BookLayout layout, i32 c) {
        i32 sum = 0;
        for (u16 i = 0; i < sections; ++i) {
            const BookGridSection& s = model.sections[i];
            switch (layout) {
            case BookLayout::kGrouped:
                sum += lineHeight;
                for (u16 g = 0; g < s.groupCount; ++g)
                    sum += (RowsFor(s.groups[g].count, c) + 1) * lineHeight;
                break;
            case BookLayout::kBySection: sum += (RowsFor(s.bookCount, c) + 1) * lineHeight; break;
            case BookLayout::kCompact: sum += RowsFor(s.bookCount + 1, c) * lineHeight; break;
            }
        }
        return sum;
    };
    // Layouts are the outer loop, so a roomier layout with many columns wins over a plainer one
    // with few. minColumns must be at least 1, as it is a divisor.
    for (BookLayout layout : {BookLayout::kGrouped, BookLayout::kBySection, BookLayout::kCompact}) {
        for (u16 c = minColumns; c <= maxColumns; ++c) {
            const i32 sum = heightOf(layout, c);
            if (sum > height)
                continue;
            // The height left over is shared among the gaps: 200 high with 170 used by three
            // sections gives 15 each.
            const u16 spacing = sections > 1 ? static_cast<u16>((height - sum) / (sections - 1)) : 0;
            return BookLayoutChoice{layout, c, spacing};
        }
    }
    return BookLayoutChoice{BookLayout::kCompact, static_cast<u16>(maxColumns + 1), 0};
}
