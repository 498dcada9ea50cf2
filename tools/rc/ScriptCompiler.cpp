// The statement parser of resource scripts.
#include "tools/rc/ScriptCompiler.h"

#include <map>

#include "tools/rc/DataFileCompiler.h"
#include "tools/rc/DialogCompiler.h"
#include "tools/rc/MenuCompiler.h"
#include "tools/rc/ScriptLexer.h"
#include "tools/rc/StringTableCompiler.h"
#include "tools/rc/StyleNames.h"
#include "tools/rc/Utf16.h"

namespace rc {

namespace {

// Compiles a resource script into a list of typed, named resources. Compile resets the shared
// state and starts a ScriptParser, which lexes a file into tokens and runs recursive descent over
// them; an included header gets a parser of its own. Symbols, resources and the list of files read
// live in the compiler and are shared by these parsers, while tokens and collected strings belong
// to one parser. Methods return false once an error is stored, and the callers stop at once.
// Strings are held back and encoded when the file ends.
constexpr std::uint16_t kBitmapType = 2;   // RT_BITMAP
constexpr std::uint16_t kMenuType = 4;     // RT_MENU
constexpr std::uint16_t kDialogType = 5;   // RT_DIALOG
constexpr std::uint16_t kRcdataType = 10;  // RT_RCDATA
// Also stops headers that include each other in a circle, as nothing else remembers which files
// are open.
constexpr int kIncludeDepthLimit = 16;

constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_SYSMENU = 0x00080000;
constexpr std::uint32_t WS_CAPTION = 0x00C00000;
constexpr std::uint32_t WS_GROUP = 0x00020000;
constexpr std::uint32_t WS_TABSTOP = 0x00010000;

// The short control statements: their class, default style and whether a text comes first.
struct ControlKind {
    // The style here holds only what is special to the keyword; ControlStatement adds WS_CHILD and
    // WS_VISIBLE.
    const char* keyword;
    std::uint16_t classAtom;
    std::uint32_t style;
    bool hasText;
};

constexpr std::uint16_t kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082, kListBox = 0x0083, kScrollBar = 0x0084,
                        kComboBox = 0x0085;

constexpr ControlKind kControlKinds[] = {
    {"LTEXT", kStatic, 0x0000 | WS_GROUP, true},
    {"RTEXT", kStatic, 0x0002 | WS_GROUP, true},
    {"CTEXT", kStatic, 0x0001 | WS_GROUP, true},
    {"PUSHBUTTON", kButton, 0x0000 | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", kButton, 0x0001 | WS_TABSTOP, true},
    {"CHECKBOX", kButton, 0x0002 | WS_TABSTOP, true},
    {"AUTOCHECKBOX", kButton, 0x0003 | WS_TABSTOP, true},
    {"RADIOBUTTON", kButton, 0x0004 | WS_TABSTOP, true},
    {"AUTORADIOBUTTON", kButton, 0x0009 | WS_TABSTOP, true},
    {"GROUPBOX", kButton, 0x0007, true},
    {"EDITTEXT", kEdit, 0x0000 | WS_BORDER | WS_TABSTOP, false},
    {"COMBOBOX", kComboBox, 0x0001 | WS_TABSTOP, false},
    {"LISTBOX", kListBox, 0x0001 | WS_BORDER, false},
    {"SCROLLBAR", kScrollBar, 0x0000, false},
};

// These words are accepted and dropped: they have no effect on the output.
bool IsMemoryFlag(const std::string& name)
{
    static const char* const kFlags[] = {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE",
                                         "PRELOAD", "LOADONCALL", "SHARED", "NONSHARED"};
    for (const char* flag : kFlags) {
        if (name == flag)
            return true;
    }
    return false;
}

ResourceId NumberId(std::uint16_t number)
{
    ResourceId id;
    id.number = number;
    return id;
}

}  // namespace

// Parses the tokens of one file (the script or a header it includes).
class ScriptParser {
public:
    // `depth` is 0 for the script and grows by one per include. The compiler and the error object
    // must outlive the parser.
    ScriptParser(ScriptCompiler& compiler, std::string file, CompileError* error, int depth)
        : m_compiler(compiler), m_file(std::move(file)), m_error(error), m_depth(depth)
    {
    }

    bool ParseFile(bool headerOnly)
    {
        std::string text;
        if (!m_compiler.m_readFile(m_file, &text)) {
            *m_error = CompileError{m_file, 0, "cannot read " + m_file};
            return false;
        }
        // Recorded before lexing, so a file with errors is still listed as read.
        m_compiler.m_filesRead.push_back(m_file);
        if (!LexScript(m_file, text, &m_tokens, m_error))
            return false;
        while (Peek().kind != TokenKind::End) {
            // In a header, any token outside a directive is an error, so resources come only from
            // the script itself.
            if (headerOnly && Peek().kind != TokenKind::Directive)
                return Fail("a header holds only #define lines");
            if (!Statement())
                return false;
        }
        // Runs after the last statement, because the strings of one block may come from several
        // STRINGTABLEs.
        return FlushStrings();
    }

    // Parses a #define's value from its own tokens.
    bool ParseDefineValue(const std::vector<Token>& tokens, std::int64_t* value)
    {
        // The tokens must end with an End token, as Peek and Next rely on it to stop.
        m_tokens = tokens;
        if (!Expression(0, value))
            return false;
        return Peek().kind == TokenKind::End || Fail("unexpected " + Describe(Peek()) + " in #define");
    }

private:
    // Tokens.
    const Token& Peek(std::size_t ahead = 0) const
    {
        // Clamped to the last token, so looking ahead past the end yields End again. This needs a
        // token list that is not empty.
        std::size_t at = std::min(m_pos + ahead, m_tokens.size() - 1);
        return m_tokens[at];
    }
    const Token& Next()
    {
        const Token& token = Peek();
        // Remembered because after taking a token, Peek already shows the next one, which may be
        // on a later line.
        m_lastLine = token.line;
        // The position stays on the final End token, so the returned reference is valid even
        // there.
        if (m_pos < m_tokens.size() - 1)
            ++m_pos;
        return token;
    }
    bool IsName(const char* name, std::size_t ahead = 0) const
    {
        return Peek(ahead).kind == TokenKind::Name && Peek(ahead).text == name;
    }
    bool IsPunct(char c) const { return Peek().kind == TokenKind::Punct && Peek().text[0] == c; }
    bool TakePunct(char c)
    {
        if (!IsPunct(c))
            return false;
        Next();
        return true;
    }
    bool ExpectComma() { return TakePunct(',') || Fail("expected ',' but found " + Describe(Peek())); }
    bool IsBegin() const { return IsName("BEGIN") || IsPunct('{'); }
    bool IsEnd() const { return IsName("END") || IsPunct('}'); }
    bool ExpectBegin()
    {
        if (!IsBegin())
            return Fail("expected BEGIN but found " + Describe(Peek()));
        Next();
        return true;
    }
    bool ExpectString(std::string* out)
    {
        if (Peek().kind != TokenKind::String)
            return Fail("expected a string but found " + Describe(Peek()));
        *out = Next().text;
        return true;
    }
    bool ExpectWideString(std::u16string* out)
    {
        std::string text;
        if (!ExpectString(&text))
            return false;
        // The string has been taken by now, so the error uses its remembered line and not that of
        // the next token.
        return Utf8ToUtf16(text, out) || FailAt(m_lastLine, "string is not UTF-8");
    }
    void SkipMemoryFlags()
    {
        while (Peek().kind == TokenKind::Name && IsMemoryFlag(Peek().text))
            Next();
    }
    static std::string Describe(const Token& token)
    {
        switch (token.kind) {
        case TokenKind::End: return "the end of the file";
        case TokenKind::String: return "string \"" + token.text + "\"";
        case TokenKind::Directive: return "#" + token.text;
        default: return "'" + token.text + "'";
        }
    }
    bool Fail(const std::string& message)
    {
        *m_error = CompileError{m_file, Peek().line, message};
        return false;
    }

    // Expressions: terms joined by '|', each optionally preceded by NOT (which clears its
    // bits from what is there so far, starting from `start`); terms add and subtract.
    bool Expression(std::int64_t start, std::int64_t* out)
    {
        std::int64_t value = start;
        do {
            // For the start 0x50010000, "NOT WS_TABSTOP" clears 0x00010000 and leaves 0x50000000;
            // a plain term would be added to the start value instead.
            bool clear = IsName("NOT");
            if (clear)
                Next();
            std::int64_t term = 0;
            if (!Additive(&term))
                return false;
            value = clear ? (value & ~term) : (value | term);
        } while (TakePunct('|'));
        *out = value;
        return true;
    }
    bool Additive(std::int64_t* out)
    {
        if (!Unary(out))
            return false;
        // The loop applies terms from left to right, so 10 - 3 - 2 is 5. It binds tighter than
        // '|': 1 | 2 + 4 is 1 | 6, which is 7.
        while (IsPunct('+') || IsPunct('-')) {
            bool plus = Next().text[0] == '+';
            std::int64_t term = 0;
            if (!Unary(&term))
                return false;
            *out = plus ? *out + term : *out - term;
            // Checked after every step, so a long sum is stopped well before 64-bit overflow.
            if (*out < -0xFFFFFFFFll || *out > 0xFFFFFFFFll)
                return Fail("value out of range");
        }
        return true;
    }
    bool Unary(std::int64_t* out)
    {
        const Token& token = Peek();
        // Calls itself, so signs may be stacked, and the minus applies to just the next operand:
        // -2 + 5 is 3.
        if (TakePunct('-')) {
            if (!Unary(out))
                return false;
            *out = -*out;
            return true;
        }
        if (TakePunct('(')) {
            // A parenthesised part starts from 0, so a NOT inside it does not act on the style
            // outside.
            if (!Expression(0, out))
                return false;
            return TakePunct(')') || Fail("expected ')'");
        }
        if (token.kind == TokenKind::Number) {
            *out = Next().number;
            return true;
        }
        if (token.kind == TokenKind::Name) {
            // Symbols come before the built-in style names, so a #define can give a style name
            // another value.
            auto symbol = m_compiler.m_symbols.find(token.text);
            std::uint32_t style = 0;
            if (symbol != m_compiler.m_symbols.end())
                *out = symbol->second;
            else if (LookUpStyleName(token.text, &style))
                *out = style;
            else
                return Fail("unknown name " + token.text);
            // Taken only after the name is resolved, so the failure above still reports the line
            // of the name.
            Next();
            return true;
        }
        return Fail("expected a number but found " + Describe(token));
    }
    bool Ranged(std::int64_t low, std::int64_t high, const char* what, std::int64_t* out)
    {
        // Saved first, because the expression may run over several lines and the error should name
        // where it began.
        int line = Peek().line;
        if (!Expression(0, out))
            return false;
        if (*out < low || *out > high) {
            *m_error = CompileError{m_file, line, std::string(what) + " out of range: " + std::to_string(*out)};
            return false;
        }
        return true;
    }
    bool Coordinate(std::int16_t* out)
    {
        std::int64_t value = 0;
        if (!Ranged(-32768, 32767, "coordinate", &value))
            return false;
        *out = static_cast<std::int16_t>(value);
        return true;
    }
    // Ids are 16 bits; -1 (the usual id of labels) is 0xFFFF.
    bool Id16(std::uint16_t* out)
    {
        std::int64_t value = 0;
        // Both signed and unsigned spellings of 16 bits are let in, so -2 and 65534 give the same
        // id 0xFFFE.
        if (!Ranged(-32768, 65535, "id", &value))
            return false;
        *out = static_cast<std::uint16_t>(value);
        return true;
    }
    bool Style(std::uint32_t start, std::uint32_t* out)
    {
        int line = Peek().line;
        std::int64_t value = 0;
        if (!Expression(start, &value))
            return false;
        // The negative half is allowed so that a signed spelling works: -1 becomes 0xFFFFFFFF in
        // the cast.
        if (value < -0x80000000ll || value > 0xFFFFFFFFll) {
            *m_error = CompileError{m_file, line, "style out of range"};
            return false;
        }
        *out = static_cast<std::uint32_t>(value);
        return true;
    }
    bool Rectangle(std::int16_t* x, std::int16_t* y, std::int16_t* cx, std::int16_t* cy)
    {
        return Coordinate(x) && ExpectComma() && Coordinate(y) && ExpectComma() && Coordinate(cx) && ExpectComma() &&
               Coordinate(cy);
    }

    // A resource's name: a number or defined name, else a bare or quoted string.
    bool Name(ResourceId* out)
    {
        const Token& token = Peek();
        // A bare word that is a symbol becomes its number, so the same spelling names a string
        // resource until it is defined. Hence a #define must come before the resources that use
        // it.
        if (token.kind == TokenKind::Number || (token.kind == TokenKind::Name && m_compiler.m_symbols.count(token.text))) {
            out->isString = false;
            return Id16(&out->number);
        }
        if (token.kind != TokenKind::Name && token.kind != TokenKind::String)
            return Fail("expected a resource name but found " + Describe(token));
        out->isString = true;
        if (!Utf8ToUtf16(Next().text, &out->text) || out->text.empty())
            return FailAt(m_lastLine, "resource names are non-empty UTF-8 text");
        return true;
    }

    // `line` is where the statement began, so a duplicate is reported there and not at its end.
    bool Add(ResourceId type, ResourceId name, std::vector<std::uint8_t> data, int line)
    {
        for (const CompiledResource& existing : m_compiler.m_resources) {
            // The id comparison ignores ASCII case, so "logo" and "LOGO" of the same type clash.
            // The same name under another type is fine.
            if (existing.type == type && existing.name == name) {
                *m_error = CompileError{m_file, line, "resource defined twice"};
                return false;
            }
        }
        m_compiler.m_resources.push_back(CompiledResource{std::move(type), std::move(name), std::move(data)});
        return true;
    }

    // Statements.
    bool Statement()
    {
        // A statement is a directive, a STRINGTABLE, or a name followed by a type; the first token
        // decides which.
        const Token& token = Peek();
        if (token.kind == TokenKind::Directive)
            return Directive(Next());
        if (IsName("STRINGTABLE")) {
            Next();
            return StringTable();
        }
        // Saved before the name is taken, for errors that are found only when the whole resource
        // has been read.
        int line = token.line;
        ResourceId name;
        if (!Name(&name))
            return false;
        const Token& kind = Peek();
        // A keyword that has been defined as a symbol is no longer a keyword here; it falls
        // through and is read as a numeric type.
        if (kind.kind == TokenKind::Name && !m_compiler.m_symbols.count(kind.text)) {
            if (kind.text == "DIALOG") {
                Next();
                return Dialog(name, line);
            }
            if (kind.text == "MENU") {
                Next();
                return Menu(name, line);
            }
            if (kind.text == "BITMAP") {
                Next();
                return Bitmap(name, line);
            }
            if (kind.text == "DIALOGEX" || kind.text == "MENUEX")
                return Fail(kind.text + " is not supported");
        }
        ResourceId type;
        // The one predefined type handled by name below; another type is a number, a symbol or a
        // string.
        if (IsName("RCDATA")) {
            Next();
            type = NumberId(kRcdataType);
        } else if (!Name(&type)) {
            return false;
        }
        return Typed(type, name, line);
    }

    bool Directive(const Token& directive)
    {
        std::vector<Token> tokens;
        // The directive arrives as a single token holding its text, so it is split here by the
        // same lexer.
        if (!LexScript(m_file, directive.text, &tokens, m_error))
            return false;
        // The inner lexer counts lines within the directive's text, so its tokens are moved to the
        // line in the file before errors can quote them.
        for (Token& token : tokens)
            token.line = directive.line;
        if (tokens[0].kind != TokenKind::Name)
            return FailAt(directive.line, "unsupported directive #" + directive.text);
        const std::string& word = tokens[0].text;
        if (word == "pragma" && tokens.size() == 3 && tokens[1].kind == TokenKind::Name && tokens[1].text == "once")
            return true;
        if (word == "define") {
            // The End token counts, so "#define A 5" is exactly four tokens and a define without a
            // value has three.
            if (tokens.size() < 4 || tokens[1].kind != TokenKind::Name)
                return FailAt(directive.line, "#define needs a name and a value");
            // A separate parser leaves this one's tokens and position alone. It shares the
            // symbols, so a value may use names defined earlier.
            ScriptParser valueParser(m_compiler, m_file, m_error, m_depth);
            std::int64_t value = 0;
            if (!valueParser.ParseDefineValue(std::vector<Token>(tokens.begin() + 2, tokens.end()), &value))
                return false;
            // As in C, a name may be defined again only with the same value.
            auto [symbol, added] = m_compiler.m_symbols.emplace(tokens[1].text, value);
            // This lets a header be included twice, and covers the built-in names: IDOK may be
            // defined again as 1 but not as 2.
            if (!added && symbol->second != value)
                return FailAt(directive.line, tokens[1].text + " defined again with another value");
            return true;
        }
        if (word == "include") {
            if (tokens.size() != 3 || tokens[1].kind != TokenKind::String)
                return FailAt(directive.line, "#include needs a quoted file name");
            // The script is at depth 0, so the deepest header that can be opened is at depth 16.
            if (m_depth >= kIncludeDepthLimit)
                return FailAt(directive.line, "#include nested too deeply");
            // The path is taken relative to the file holding the #include, not to the script.
            ScriptParser header(m_compiler, ResolveBeside(m_file, tokens[1].text), m_error, m_depth + 1);
            return header.ParseFile(true);
        }
        return FailAt(directive.line, "unsupported directive #" + word);
    }
    bool FailAt(int line, const std::string& message)
    {
        *m_error = CompileError{m_file, line, message};
        return false;
    }

    bool StringTable()
    {
        SkipMemoryFlags();
        if (!ExpectBegin())
            return false;
        // A missing END cannot loop forever: at the end of the file the id expression fails.
        while (!IsEnd()) {
            int line = Peek().line;
            std::int64_t id = 0;
            std::u16string text;
            if (!Ranged(0, 65535, "string id", &id))
                return false;
            // The comma between id and text is optional.
            TakePunct(',');
            if (!ExpectWideString(&text))
                return false;
            // Counted in UTF-16 units, after conversion from UTF-8.
            if (text.size() > 0xFFFF)
                return FailAt(line, "string too long");
            // The map spans all STRINGTABLEs of the file, so a repeated id is caught even across
            // two tables. It also keeps the ids sorted.
            if (!m_strings.emplace(static_cast<std::uint16_t>(id), std::move(text)).second)
                return FailAt(line, "string " + std::to_string(id) + " defined twice");
        }
        Next();
        return true;
    }

    bool FlushStrings()
    {
        // The blocks go through Add like other resources, so one that clashes with a resource
        // written out by hand is an error.
        for (CompiledResource& block : EncodeStringTables(m_strings)) {
            if (!Add(block.type, block.name, std::move(block.data), Peek().line))
                return false;
        }
        m_strings.clear();
        return true;
    }

    bool Dialog(const ResourceId& name, int line)
    {
        DialogSpec dialog;
        SkipMemoryFlags();
        if (!Rectangle(&dialog.x, &dialog.y, &dialog.cx, &dialog.cy))
            return false;
        bool styleGiven = false;
        // Options may come in any order, and a repeated one replaces the earlier value.
        while (!IsBegin()) {
            if (IsName("STYLE")) {
                Next();
                styleGiven = true;
                // Starts from 0, so a STYLE line replaces the default style completely and the
                // caption then adds no bits.
                if (!Style(0, &dialog.style))
                    return false;
            } else if (IsName("EXSTYLE")) {
                Next();
                if (!Style(0, &dialog.exStyle))
                    return false;
            } else if (IsName("CAPTION")) {
                Next();
                if (!ExpectWideString(&dialog.caption))
                    return false;
            } else if (IsName("FONT")) {
                Next();
                std::int64_t size = 0;
                if (!Ranged(1, 255, "font size", &size) || !ExpectComma() || !ExpectWideString(&dialog.faceName))
                    return false;
                dialog.hasFont = true;
                dialog.pointSize = static_cast<std::uint16_t>(size);
            } else if (IsName("CLASS")) {
                Next();
                if (!ExpectWideString(&dialog.className))
                    return false;
            } else if (IsName("MENU")) {
                Next();
                dialog.hasMenu = true;
                if (!Name(&dialog.menu))
                    return false;
            } else {
                return Fail("expected a dialog option or BEGIN but found " + Describe(Peek()));
            }
        }
        Next();
        // Decided after all options are read, since CAPTION may come anywhere among them. A dialog
        // without a caption gets 0x80880000, one with a caption 0x80C80000, where WS_CAPTION
        // already includes WS_BORDER.
        if (!styleGiven)
            dialog.style = WS_POPUP | WS_BORDER | WS_SYSMENU | (dialog.caption.empty() ? 0 : WS_CAPTION);
        while (!IsEnd()) {
            // The template stores the count in 16 bits, so 65535 controls are the most it can
            // describe.
            if (dialog.controls.size() == 0xFFFF)
                return Fail("too many controls");
            ControlSpec control;
            if (!ControlStatement(&control))
                return false;
            dialog.controls.push_back(std::move(control));
        }
        Next();
        return Add(NumberId(kDialogType), name, EncodeDialogTemplate(dialog), line);
    }

    bool ControlText(ControlSpec* control)
    {
        const Token& token = Peek();
        // A number or defined name selects a resource by id; a quoted string is the text itself.
        if (token.kind == TokenKind::Number || (token.kind == TokenKind::Name && m_compiler.m_symbols.count(token.text))) {
            control->titleIsOrdinal = true;
            return Id16(&control->titleOrdinal);
        }
        return ExpectWideString(&control->title);
    }

    bool ControlStatement(ControlSpec* control)
    {
        if (IsName("CONTROL")) {
            Next();
            if (!ControlText(control) || !ExpectComma() || !Id16(&control->id) || !ExpectComma())
                return false;
            const Token& classToken = Peek();
            // A bare word is taken as the class name and is not looked up among the symbols.
            if (classToken.kind != TokenKind::String && classToken.kind != TokenKind::Name)
                return Fail("expected a class name but found " + Describe(classToken));
            if (!Utf8ToUtf16(Next().text, &control->className) || control->className.empty())
                return FailAt(m_lastLine, "class names are non-empty UTF-8 text");
            // For a predefined class the atom replaces the name, and the name is cleared so that
            // only one of the two is set. Another class leaves the atom at 0 and is written by
            // name.
            control->classAtom = PredefinedClassAtom(control->className);
            if (control->classAtom)
                control->className.clear();
            // CONTROL takes its style before the rectangle, unlike the short statements. The style
            // builds on child and visible, which NOT can take away; an extended style may follow
            // the rectangle.
            return ExpectComma() && Style(WS_CHILD | WS_VISIBLE, &control->style) && ExpectComma() &&
                   Rectangle(&control->x, &control->y, &control->cx, &control->cy) &&
                   (!TakePunct(',') || Style(0, &control->exStyle));
        }
        for (const ControlKind& kind : kControlKinds) {
            if (!IsName(kind.keyword))
                continue;
            // The keywords differ in full, so the first match is the only one and the loop is left
            // by a return.
            Next();
            control->classAtom = kind.classAtom;
            control->style = WS_CHILD | WS_VISIBLE | kind.style;
            if (kind.hasText && (!ControlText(control) || !ExpectComma()))
                return false;
            if (!Id16(&control->id) || !ExpectComma() || !Rectangle(&control->x, &control->y, &control->cx, &control->cy))
                return false;
            // The given style is added to the keyword's default, so "NOT WS_VISIBLE" on an LTEXT
            // turns 0x50020000 into 0x40020000.
            if (TakePunct(',') && !Style(control->style, &control->style))
                return false;
            // An extended style can be given only after a style, because both are told apart by
            // position alone.
            if (TakePunct(',') && !Style(0, &control->exStyle))
                return false;
            return true;
        }
        return Fail("expected a control statement or END but found " + Describe(Peek()));
    }

    bool Menu(const ResourceId& name, int line)
    {
        SkipMemoryFlags();
        std::vector<MenuNode> items;
        if (!ExpectBegin() || !MenuItems(&items))
            return false;
        // An empty level could not carry the end mark the template needs on its last item.
        if (items.empty())
            return FailAt(line, "a menu needs at least one item");
        return Add(NumberId(kMenuType), name, EncodeMenuTemplate(items), line);
    }

    bool MenuOptions(std::uint16_t* flags)
    {
        while (true) {
            // Looks past an optional comma before taking it. If no option follows, the comma stays
            // in place and the caller reports it.
            std::size_t comma = IsPunct(',') ? 1 : 0;
            std::uint16_t flag = 0;
            // An unknown word is no error here; it ends the options, and the caller judges it as
            // the next item or BEGIN.
            if (Peek(comma).kind != TokenKind::Name || !MenuOptionFlag(Peek(comma).text, &flag))
                return true;
            if (comma)
                Next();
            Next();
            *flags |= flag;
        }
    }

    // Items up to and including the END of their level.
    bool MenuItems(std::vector<MenuNode>* items)
    {
        while (!IsEnd()) {
            MenuNode item;
            int line = Peek().line;
            if (IsName("MENUITEM")) {
                Next();
                // A separator keeps the node's defaults, id 0 and empty text, which is how the
                // template marks it.
                if (IsName("SEPARATOR")) {
                    Next();
                } else if (!ExpectWideString(&item.text) || !ExpectComma() || !Id16(&item.id) || !MenuOptions(&item.flags)) {
                    return false;
                }
            } else if (IsName("POPUP")) {
                Next();
                item.isPopup = true;
                // Recurses for the popup's own items; the inner call consumes the popup's END, so
                // this loop goes on with the next sibling.
                if (!ExpectWideString(&item.text) || !MenuOptions(&item.flags) || !ExpectBegin() || !MenuItems(&item.items))
                    return false;
                if (item.items.empty())
                    return FailAt(line, "a popup needs at least one item");
            } else {
                return Fail("expected MENUITEM, POPUP or END but found " + Describe(Peek()));
            }
            items->push_back(std::move(item));
        }
        Next();
        return true;
    }

    bool ReadNamedFile(const std::string& named, std::string* bytes, std::string* path)
    {
        *path = ResolveBeside(m_file, named);
        // The line is that of the file name just taken. The path is handed back as well, since
        // callers need it for messages and for files named within.
        if (!m_compiler.m_readFile(*path, bytes))
            return FailAt(m_lastLine, "cannot read " + *path);
        m_compiler.m_filesRead.push_back(*path);
        return true;
    }

    bool Bitmap(const ResourceId& name, int line)
    {
        // The length is given because the bytes are compared as data and not as text.
        static const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);
        SkipMemoryFlags();
        std::string named, bytes, path;
        if (!ExpectString(&named) || !ReadNamedFile(named, &bytes, &path))
            return false;
        // A file shorter than 8 bytes compares unequal and is refused too. The PNG is stored
        // unchanged, not converted.
        if (bytes.compare(0, kPngSignature.size(), kPngSignature) != 0)
            return FailAt(line, path + " is not a PNG file");
        return Add(NumberId(kBitmapType), name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), line);
    }

    bool Typed(const ResourceId& type, const ResourceId& name, int line)
    {
        SkipMemoryFlags();
        // FILE before the name stores the file as it is; without it the file is read as a typed
        // data file.
        bool raw = IsName("FILE");
        if (raw)
            Next();
        if (IsBegin())
            return Fail("inline data is not supported: name a data file");
        std::string named, bytes, path;
        if (!ExpectString(&named) || !ReadNamedFile(named, &bytes, &path))
            return false;
        std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        // The compiled bytes replace the raw ones in `data`. Errors in the data file carry its own
        // path and line, and it sees the symbols defined so far in the script.
        if (!raw && !CompileDataFile(path, bytes, m_compiler.m_symbols, m_compiler.m_readFile, &m_compiler.m_filesRead,
                                     &data, m_error))
            return false;
        return Add(type, name, std::move(data), line);
    }

    ScriptCompiler& m_compiler;
    std::string m_file;
    CompileError* m_error;
    int m_depth;
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    int m_lastLine = 0;  // of the token taken last, for errors found after taking it
    // Strings of all STRINGTABLEs in the file by id, held until FlushStrings encodes them.
    std::map<std::uint16_t, std::u16string> m_strings;
};

bool ScriptCompiler::Compile(const std::string& scriptPath, CompileError* error)
{
    // The dialog manager's command ids and the id of labels, known to every script.
    m_symbols = {{"IDOK", 1},    {"IDCANCEL", 2}, {"IDABORT", 3},     {"IDRETRY", 4}, {"IDIGNORE", 5},
                 {"IDYES", 6},   {"IDNO", 7},     {"IDC_STATIC", -1}};
    // Results of an earlier run are dropped, so one compiler can be used for several scripts.
    // After a failure the lists hold what was gathered up to the error.
    m_resources.clear();
    m_filesRead.clear();
    return ScriptParser(*this, scriptPath, error, 0).ParseFile(false);
}

}  // namespace rc
