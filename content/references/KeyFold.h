// The lower-casing and accent folding of index keys, shared by the reader's word index and
// word lists and by the module builder, so that both sides make the same key of a word.
#pragma once

// Works on the key in place, up to its NUL. lowerCase turns 'A' to 'Z' only into lower case,
// so that the result does not depend on the machine's locale; foldAccents then replaces each
// Western (1252) accented letter above 130 that has a plain form by that form (the plain
// forms of capitals stay capitals, as the table has them).
void FoldKey(char* key, bool lowerCase, bool foldAccents);
