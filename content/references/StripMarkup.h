// Removing markup from a text in place, for plain copies of verse and article text.
#pragma once

// Drops every "$x" pair, "$@C_" and the six bytes of any other "$@" tag (never past the
// text's NUL); the NUL moves along.
void StripMarkup(char* text);
