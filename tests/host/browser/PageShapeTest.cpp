// The look at a page's tags before it is parsed: a page is refused when the tree the parser would
// build nests too deep or holds too many elements, and not for tags the parser closes by itself.
#include <gtest/gtest.h>

#include <string>

#include "host/browser/PageShape.h"

using host::browser::PageShapeRefusal;

namespace {

std::string Times(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// Bold elements each closed by the division around it; the parser opens every one again, as
// no two are alike, before the text at the end.
std::string Reopened(int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += "<div><b id=" + std::to_string(i) + "></div>";
    return out + "text";
}

constexpr const char* kTooDeep = "nests its elements more than 100 deep";

TEST(PageShapeTest, DepthIsCountedAsTheParserNests)
{
    struct Case {
        const char* what;
        std::string html;
        const char* refusal;
    } cases[] = {
        {"closed divisions at the limit", Times("<div>", 100) + Times("</div>", 100), ""},
        {"one more", Times("<div>", 101), kTooDeep},
        {"paragraphs left open close each other", Times("<p>text", 400), ""},
        {"list items left open close each other", "<ul>" + Times("<li>item", 400) + "</ul>", ""},
        {"definitions left open close each other", "<dl>" + Times("<dt>a<dd>b", 200) + "</dl>", ""},
        {"empty elements and comments open nothing", Times("<br><img src=a><hr><!-- <div> -->", 300), ""},
        {"a self-closed division stays open", Times("<div/>", 101), kTooDeep},
        {"an end tag stopped by a division closes nothing", Times("<span><div></span>", 51), kTooDeep},
        {"formatting closed by a division is opened again", Reopened(101), kTooDeep},
        {"formatting closed by its own tag is done", Times("<div><b></b></div>", 300), ""},
        {"a quoted '>' does not end the tag", Times("<div title=\"a>b</div>\">", 101), kTooDeep},
        {"a quote inside a name opens no value", "<div a\"b>" + Times("<div>", 100) + "\">", kTooDeep},
        {"end tags in a title close nothing", Times("<div><title></div></title>", 101), kTooDeep},
        {"a table holds its implied body and row", Times("<table><td>", 26), kTooDeep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageShapeRefusal(c.html), c.refusal) << c.what;
}

TEST(PageShapeTest, ElementsAreCountedToTheLimit)
{
    EXPECT_EQ(PageShapeRefusal(Times("<p>x</p>", 5000)), "");
    EXPECT_EQ(PageShapeRefusal(Times("<p>x</p>", 5001)), "holds more than 5000 elements");
    EXPECT_EQ(PageShapeRefusal(Times("<p>x</p>", 5000) + "</p></div><!doctype x>"), "") << "end tags are no elements";
}

}  // namespace
