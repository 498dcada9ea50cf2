// Splits a resource script (or a header of defines) into tokens with their line numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rc/CompiledResource.h"

namespace rc {

enum class TokenKind { Name, Number, String, Punct, Directive, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;          // a name, the punctuation character, the directive line after '#',
                               // or a string's bytes with its escapes resolved
    std::int64_t number = 0;
    int line = 0;
};

// Comments are // and /* */. A '#' that starts a line makes the rest of the line one
// Directive token. Strings are in double quotes, with "" for a quote and the escapes
// \n \t \r \f \0 \\ \" and \xHH. Numbers are decimal or 0x hexadecimal, with an optional
// L or U suffix. False, with the error, for an unended string or comment or a stray
// character.
bool LexScript(const std::string& file, const std::string& text, std::vector<Token>* out, CompileError* error);

}  // namespace rc
