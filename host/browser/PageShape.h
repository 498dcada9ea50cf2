// How large a page's element tree may grow before the HTML parser and the layout see it. Both
// recurse through the tree and both spend time in the square of its depth, so a page that nests
// too deep or holds too many elements is refused on a single linear look at its tags.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host::browser {

constexpr std::size_t kDeepestPageNesting = 100;
constexpr std::size_t kMostPageElements = 5000;

// Why the page is not laid out, as the end of "it ...": "nests its elements more than 100
// deep", "holds more than 5000 elements"; empty for a page within both limits. The depth is
// counted as the parser would build it at most: end tags that the parser would not honour
// close nothing here, and formatting elements closed by another tag still count, as the parser
// opens them again.
std::string PageShapeRefusal(std::string_view html);

}  // namespace host::browser
