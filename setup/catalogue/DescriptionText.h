// The description pane's default text: the HTML resource shown as plain text. No markup is
// acted on, so nothing in it can run or open anything by itself.
#pragma once

#include <string>
#include <string_view>

// The text of an HTML fragment: tags dropped, the five predefined entities read, runs of
// white space made one space.
std::u16string HtmlAsPlainText(std::string_view html);

// HTML resource 101 as plain text; empty when the program has none.
std::u16string DefaultDescriptionText();
