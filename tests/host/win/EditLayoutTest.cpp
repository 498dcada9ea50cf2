// The lines of an edit's text kept from change to change: after every edit of a run of
// random ones, the lines laid out again from the change on are the lines the whole text
// gives when laid out anew.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/win/controls/EditLayout.h"

namespace {

using host::win::EditBreaks;
using host::win::EditChange;
using host::win::EditLayout;
using host::win::EditLine;

// Characters of unequal widths, as a proportional font has them.
std::vector<int> Edges(std::u16string_view text)
{
    std::vector<int> edges{0};
    for (char16_t c : text)
        edges.push_back(edges.back() + 2 + c % 7);
    return edges;
}

std::vector<std::pair<std::size_t, std::size_t>> Spans(const EditLayout& layout)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const EditLine& line : layout.Lines())
        spans.emplace_back(line.start, line.end);
    return spans;
}

TEST(EditLayout, AChangeLaysOutWhatTheWholeTextWouldGive)
{
    // Words, blanks, both kinds of line break and a word longer than the width.
    const std::u16string pieces[] = {u"a",  u"word ", u"  ",    u"\r\n", u"\n", u"thewordlongerthanaline",
                                     u" ", u"in the beginning ", u"\r", u"x"};
    for (EditBreaks breaks : {EditBreaks::kLineBreaksAndWidth, EditBreaks::kLineBreaks, EditBreaks::kNone}) {
        std::mt19937 random(49);
        std::u16string text;
        EditLayout kept;
        kept.Build(text, breaks, 60, Edges);
        for (int step = 0; step < 1200; ++step) {
            EditChange change{};
            change.at = random() % (text.size() + 1);
            if (random() % 3 == 0) {
                change.removed = std::min<std::size_t>(random() % 6, text.size() - change.at);
            } else {
                const std::u16string& piece = pieces[random() % std::size(pieces)];
                change.inserted = piece.size();
                text.insert(change.at, piece);
            }
            text.erase(change.at + change.inserted, change.removed);
            kept.Update(text, change, Edges);
            EditLayout fresh;
            fresh.Build(text, breaks, 60, Edges);
            ASSERT_EQ(Spans(kept), Spans(fresh)) << "step " << step << " mode " << int(breaks);
        }
    }
}

}  // namespace
