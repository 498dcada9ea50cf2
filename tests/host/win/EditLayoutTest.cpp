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
void Edges(std::u16string_view text, std::vector<int>& edges)
{
    for (char16_t c : text)
        edges.push_back(edges.back() + 2 + c % 7);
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

TEST(EditLayout, ALongParagraphIsMeasuredAboutOnceAndBrokenAsTypingItWould)
{
    // A summary of many names on one hard line, laid out at once and word by word.
    std::u16string text = u"Installed: ";
    for (int i = 0; i < 400; ++i)
        text += u"Small words " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u", ";
    text += u"\r\nlast line";
    std::size_t measured = 0;
    auto counting = [&measured](std::u16string_view run, std::vector<int>& edges) {
        measured += run.size();
        Edges(run, edges);
    };
    EditLayout whole;
    whole.Build(text, EditBreaks::kLineBreaksAndWidth, 60, counting);
    ASSERT_GT(whole.Lines().size(), 400u);
    EXPECT_LE(measured, text.size() * 5 / 4);
    EditLayout typed;
    typed.Build(std::u16string(), EditBreaks::kLineBreaksAndWidth, 60, Edges);
    std::u16string sofar;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t blank = text.find(u' ', at);
        const std::size_t piece = (blank == std::u16string::npos ? text.size() : blank + 1) - at;
        sofar += text.substr(at, piece);
        typed.Update(sofar, EditChange{at, 0, piece}, Edges);
        at += piece;
    }
    EXPECT_EQ(Spans(typed), Spans(whole));
}

}  // namespace
