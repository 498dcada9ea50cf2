// The lines a text view shows, as a reader reads them: what a run report prints of a pane.
#pragma once

#include <string>
#include <vector>

class CTextView;

// The view's lines from its top line down to its bottom (the last one even partly shown),
// laid out first where they were not yet, each with its markup and hidden runs removed.
std::vector<std::string> ShownLineTexts(CTextView& view);
