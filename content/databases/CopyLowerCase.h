// A string utility of the content code: a copy turned into lower case in place.
#pragma once

// Copies src into dst (skipped when they are the same buffer) and lower-cases dst; only
// 'A' to 'Z' change, so that the result does not depend on the machine's locale.
void CopyLowerCase(char* dst, const char* src);
