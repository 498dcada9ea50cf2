// The text view and its formatters: a view without text asks its formatter for an initial
// text with null arguments, and the lines a view shows are read after the layout that may
// move its text.
#include "TextViewTestSupport.h"

#include <iterator>
#include <string>
#include <vector>

#include "content/formatters/ArticleFormatter.h"
#include "content/formatters/BookListStyleFormatter.h"
#include "content/formatters/ExplorerStyleFormatter.h"
#include "content/formatters/ShownLines.h"
#include "content/formatters/SimpleStyleFormatter.h"
#include "content/formatters/VerseFormatter.h"
#include "content/references/StripMarkup.h"

namespace {

using namespace textview_test;

class ViewContractTest : public TextViewTest {};

TEST_F(ViewContractTest, EveryFormatterTakesTheRequestForAnInitialTextOfAnEmptyView)
{
    CVerseFormatter verses;
    CArticleFormatter articles;
    CSimpleStyleFormatter simple;
    CBookListStyleFormatter books;
    CExplorerStyleFormatter explorer;
    CPopupLinkFormatter popup;
    CTextFormatter* formatters[] = {&verses, &articles, &simple, &books, &explorer, &popup};
    TestTextView& v = MakeView(100, 40, 9);
    for (std::size_t i = 0; i < std::size(formatters); ++i) {
        SCOPED_TRACE(testing::Message() << "formatter " << i);
        CTextFormatter* f = formatters[i];
        u16 estimate = 7;
        EXPECT_EQ(f->ExpandTag(nullptr, nullptr, &estimate, 0), nullptr);
        // As the view itself asks: its scroll bar's question, a layout and a draw.
        v.SetFormatter(f);
        EXPECT_FALSE(v.IsScrollable());
        v.Draw();
        EXPECT_EQ(v.GetLineCount(), 0);
        EXPECT_EQ(v.Text(), nullptr);
    }
}

TEST_F(ViewContractTest, ShownLinesAreReadFromTheTextTheLayoutLeaves)
{
    // The tag's expansion is far longer than the text around it, so laying it out moves the
    // text to a new block.
    const std::string words =
        "In the $bbeginning$< God created the heaven and the earth. And the earth was without form, "
        "and void; and darkness was upon the face of the deep. And the Spirit of God moved upon the "
        "face of the waters. And God said, Let there be light: and there was light.";
    formatter.expansions['g'] = {1, words};
    TestTextView& v = MakeView(120, 60);
    ASSERT_TRUE(v.SetText(TextBlock("$@g")));
    ASSERT_EQ(v.Lines().Count(), 0u) << "nothing laid out before the lines are asked for";

    const std::vector<std::string> lines = ShownLineTexts(v);
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(lines.size(), std::size_t(v.GetVisibleLineCount(false)));
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.empty());
        joined += line;
    }
    // The lines follow each other in the text: together they read as the start of the words.
    std::string plain = words;
    StripMarkup(plain.data());
    EXPECT_GT(joined.size(), 40u);
    EXPECT_EQ(plain.compare(0, joined.size(), joined), 0) << joined;
}

}  // namespace
