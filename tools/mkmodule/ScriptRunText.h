// Text of a Bible's headings and footnotes: Western text in the 1252 code page, and each run of
// Hebrew or Greek behind the font style code the Bible's formatters give those scripts ("$H" for
// the Hebrew table, "$G" for the polytonic Greek one), closed by "$<".
#pragma once

#include <string_view>

#include "tools/mkmodule/CodePage1252.h"

ConversionResult Utf8ToScriptRuns(std::string_view utf8);
