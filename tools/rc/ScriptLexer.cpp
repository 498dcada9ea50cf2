// The script tokenizer.
#include "tools/rc/ScriptLexer.h"

#include <cctype>

namespace rc {
namespace {

// Walks the text once from front to back and turns it into a flat token list, dropping white space
// and comments. Run looks at the next character to choose a kind of token and hands strings,
// numbers and comments to helpers. They all advance the shared m_pos, and m_line follows it so
// that tokens and errors carry the right line. The first failure fills the error and stops the
// run. File name and text are held by reference, so both must outlive the lexer.
class Lexer {
public:
    Lexer(const std::string& file, const std::string& text, CompileError* error)
        : m_file(file), m_text(text), m_error(error)
    {
    }

    // Good for one call per object, since the position is not rewound. Tokens are appended to
    // `out`; after a failure it still holds those found before the error.
    bool Run(std::vector<Token>* out)
    {
        // True until a token is found on the current line. White space and comments leave it
        // alone, so an indented '#' still opens a directive, while one after a token is an
        // unexpected character.
        bool lineStart = true;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            // Must come before the isspace test, which would also swallow the newline but without
            // counting the line.
            if (c == '\n') {
                ++m_line;
                ++m_pos;
                lineStart = true;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_pos;
                continue;
            }
            if (c == '/' && Peek(1) == '/') {
                SkipToLineEnd();
                continue;
            }
            if (c == '/' && Peek(1) == '*') {
                if (!SkipBlockComment())
                    return false;
                continue;
            }
            Token token;
            token.line = m_line;
            if (c == '#' && lineStart) {
                std::size_t start = ++m_pos;
                // Stops on the newline without consuming it, so the main loop counts the line. The
                // directive's text is raw: a comment at its end stays in the token.
                SkipToLineEnd();
                token.kind = TokenKind::Directive;
                token.text = m_text.substr(start, m_pos - start);
            } else if (c == '"') {
                if (!String(&token))
                    return false;
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                if (!Number(&token))
                    return false;
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                std::size_t start = m_pos;
                while (m_pos < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
                    ++m_pos;
                token.kind = TokenKind::Name;
                token.text = m_text.substr(start, m_pos - start);
            } else if (c == ',' || c == '|' || c == '(' || c == ')' || c == '+' || c == '-' || c == '{' || c == '}') {
                // A sign is a token of its own, so -1 arrives as '-' followed by the number 1.
                token.kind = TokenKind::Punct;
                token.text = std::string(1, c);
                ++m_pos;
            } else {
                return Fail(std::string("unexpected character '") + c + "'");
            }
            lineStart = false;
            out->push_back(std::move(token));
        }
        // The list of a successful run ends with this End token, even for empty text, and it
        // carries the last line's number.
        Token end;
        end.line = m_line;
        out->push_back(end);
        return true;
    }

private:
    // Gives 0 past the end, so looking ahead needs no bounds check by the caller.
    char Peek(std::size_t ahead) const { return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0'; }

    void SkipToLineEnd()
    {
        while (m_pos < m_text.size() && m_text[m_pos] != '\n')
            ++m_pos;
    }

    bool SkipBlockComment()
    {
        int startLine = m_line;
        m_pos += 2;
        while (m_pos < m_text.size()) {
            if (m_text[m_pos] == '*' && Peek(1) == '/') {
                m_pos += 2;
                return true;
            }
            if (m_text[m_pos] == '\n')
                ++m_line;
            ++m_pos;
        }
        // Reports the line where the comment opened, not the last line of the file.
        m_line = startLine;
        return Fail("comment not ended");
    }

    // Expects m_pos on a digit. A leading 0 without x does not mean octal: 010 is ten.
    bool Number(Token* token)
    {
        std::size_t start = m_pos;
        int base = 10;
        if (m_text[m_pos] == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
            base = 16;
            m_pos += 2;
        }
        std::uint64_t value = 0;
        std::size_t digits = 0;
        while (m_pos < m_text.size()) {
            int c = std::tolower(static_cast<unsigned char>(m_text[m_pos]));
            int digit = std::isdigit(c) ? c - '0' : (base == 16 && c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
            if (digit < 0)
                break;
            value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
            // Checked after every digit, so value is at most 32 bits wide before each
            // multiplication and the 64-bit arithmetic cannot overflow.
            if (value > 0xFFFFFFFFull)
                return Fail("number too large: " + m_text.substr(start, m_pos + 1 - start));
            ++digits;
            ++m_pos;
        }
        while (m_pos < m_text.size() && (m_text[m_pos] == 'L' || m_text[m_pos] == 'l' || m_text[m_pos] == 'U' || m_text[m_pos] == 'u'))
            ++m_pos;
        // Refuses a bare 0x, and a number that runs straight into a name, such as 12ab, instead of
        // splitting it into two tokens.
        if (digits == 0 || (m_pos < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_')))
            return Fail("malformed number");
        token->kind = TokenKind::Number;
        token->number = static_cast<std::int64_t>(value);
        token->text = m_text.substr(start, m_pos - start);
        return true;
    }

    bool String(Token* token)
    {
        token->kind = TokenKind::String;
        ++m_pos;
        while (true) {
            if (m_pos >= m_text.size() || m_text[m_pos] == '\n')
                return Fail("string not ended");
            char c = m_text[m_pos++];
            if (c == '"') {
                // A quote directly followed by another is a literal quote, so "a""b" is the single
                // string a"b.
                if (Peek(0) != '"')
                    return true;
                token->text += '"';
                ++m_pos;
            } else if (c == '\\') {
                if (!Escape(&token->text))
                    return false;
            } else {
                token->text += c;
            }
        }
    }

    // Called with m_pos just after the backslash; appends the one byte the escape stands for.
    bool Escape(std::string* out)
    {
        char c = Peek(0);
        ++m_pos;
        switch (c) {
        case 'n': *out += '\n'; return true;
        case 't': *out += '\t'; return true;
        case 'r': *out += '\r'; return true;
        case 'f': *out += '\f'; return true;
        case '0': *out += '\0'; return true;
        case '\\': *out += '\\'; return true;
        case '"': *out += '"'; return true;
        case 'x': {
            int value = 0;
            // Takes exactly two digits, so \x41B is the byte 0x41 followed by the letter B.
            for (int i = 0; i < 2; ++i) {
                int h = std::tolower(static_cast<unsigned char>(Peek(0)));
                int digit = std::isdigit(h) ? h - '0' : (h >= 'a' && h <= 'f') ? h - 'a' + 10 : -1;
                if (digit < 0)
                    return Fail("\\x needs two hexadecimal digits");
                value = value * 16 + digit;
                ++m_pos;
            }
            *out += static_cast<char>(value);
            return true;
        }
        default:
            return Fail(std::string("unknown escape \\") + c);
        }
    }

    bool Fail(const std::string& message)
    {
        *m_error = CompileError{m_file, m_line, message};
        return false;
    }

    const std::string& m_file;
    const std::string& m_text;
    CompileError* m_error;
    std::size_t m_pos = 0;
    int m_line = 1;
};

}  // namespace

bool LexScript(const std::string& file, const std::string& text, std::vector<Token>* out, CompileError* error)
{
    out->clear();
    return Lexer(file, text, error).Run(out);
}

}  // namespace rc
