// The script compiler over scripts held in memory: what it builds and which scripts it
// rejects, at which line.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tools/rc/ScriptCompiler.h"

namespace {

// Files of a test, by path; the script is "main.rc".
class MemoryFiles {
public:
    explicit MemoryFiles(std::map<std::string, std::string> files) : m_files(std::move(files)) {}
    // The returned reader holds this object's address, so the object has to outlive it. A path
    // must equal a key character for character; a missing one returns false and leaves *bytes
    // alone.
    rc::FileReader Reader() const
    {
        return [this](const std::string& path, std::string* bytes) {
            auto found = m_files.find(path);
            if (found == m_files.end())
                return false;
            *bytes = found->second;
            return true;
        };
    }

private:
    std::map<std::string, std::string> m_files;
};

// The eight bytes of the PNG signature and four more; no image follows, yet a BITMAP statement
// accepts it.
const std::string kPng("\x89PNG\r\n\x1a\n....", 12);

struct Compiled {
    bool ok = false;
    rc::CompileError error;
    std::vector<rc::CompiledResource> resources;
};

// The memory files are declared before the compiler so that they are destroyed after it, since its
// reader points to them. The script sits in "dir", so the files it names are looked up under
// "dir/". The resources are copied even when compiling failed.
Compiled Compile(std::map<std::string, std::string> files)
{
    MemoryFiles memory(std::move(files));
    rc::ScriptCompiler compiler(memory.Reader());
    Compiled result;
    result.ok = compiler.Compile("dir/main.rc", &result.error);
    result.resources = compiler.Resources();
    return result;
}

// Reads four bytes, lowest first; at + 3 must lie inside data. The top byte is cast before its
// shift because, as an int, a value of 0x80 or more would reach the sign bit.
std::uint32_t Dword(const std::vector<std::uint8_t>& data, std::size_t at)
{
    return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
}

TEST(ScriptCompiler, MalformedScriptsAreRejectedWithTheirLine)
{
    struct Case {
        const char* script;
        int line;
        const char* message;  // a part of the message
    };
    const Case cases[] = {
        {"1 DIALOG 0, 0, 10\nBEGIN\nEND\n", 2, "expected ','"},
        {"1 DIALOG 0, 0, 10, 10\nSTYLE WS_CHILD | WS_NOSUCH\nBEGIN\nEND\n", 2, "unknown name WS_NOSUCH"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 40000, 10\nEND\n", 3, "coordinate out of range"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"a\", 70000, 0, 0, 4, 4\nEND\n", 3, "id out of range"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  BUTTONX \"a\", 1, 0, 0, 4, 4\nEND\n", 3, "expected a control statement"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a, 1, 0, 0, 4, 4\nEND\n", 3, "string not ended"},
        {"1 DIALOG 0, 0, 10, 10\nFONT 8\nBEGIN\nEND\n", 3, "expected ','"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  CONTROL \"a\", 1, , 0, 0, 0, 4, 4\nEND\n", 3, "expected a class name"},
        {"\n1 DIALOG 0, 0, 10, 10\nBEGIN\n", 4, "the end of the file"},
        {"1 DIALOGEX 0, 0, 10, 10\n", 1, "not supported"},
        {"1 MENU\nBEGIN\nEND\n", 1, "at least one item"},
        {"1 MENU\nBEGIN\n POPUP \"a\"\n BEGIN\n END\nEND\n", 3, "at least one item"},
        {"1 MENU\nBEGIN\n MENUITEM \"a\" 5\nEND\n", 3, "expected ','"},
        {"1 MENU\nBEGIN\n ITEM \"a\", 5\nEND\n", 3, "expected MENUITEM"},
        {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", 4, "defined twice"},
        {"STRINGTABLE\nBEGIN\n 1 \"a\"\nEND\nSTRINGTABLE\nBEGIN\n 1 \"b\"\nEND\n", 7, "defined twice"},
        {"STRINGTABLE\nBEGIN\n 70000 \"a\"\nEND\n", 3, "string id out of range"},
        {"STRINGTABLE\nBEGIN\n 1 \"\xff\"\nEND\n", 3, "not UTF-8"},
        {"1 BITMAP \"missing.png\"\n", 1, "cannot read dir/missing.png"},
        {"1 BITMAP \"notpng.png\"\n", 1, "not a PNG file"},
        {"1 RCDATA \"data.txt\"\n1 RCDATA \"data.txt\"\n", 2, "resource defined twice"},
        {"1 RCDATA BEGIN 1 END\n", 1, "inline data"},
        {"1 \"STYS\" \"bad.txt\"\n", 2, "value out of range"},  // the data file's line
        {"#define A 1\n#define A 2\n", 2, "defined again"},
        {"#define A\n", 1, "needs a name and a value"},
        {"#define B (1\n", 1, "expected ')'"},
        {"#if 1\n", 1, "unsupported directive"},
        {"#include \"code.h\"\n", 2, "only #define lines"},
        {"#include \"self.h\"\n", 1, "nested too deeply"},
        {"/* open\n\n", 1, "comment not ended"},
        {"1 DIALOG 0, 0, 10, 10 @\n", 1, "unexpected character"},
        {"1 DIALOG 0x1FFFFFFFF, 0, 10, 10\n", 1, "number too large"},
        {"1 DIALOG 12ab, 0, 10, 10\n", 1, "malformed number"},
        {"1 DIALOG 0, 0, 10, 10\nCAPTION \"\\q\"\n", 2, "unknown escape"},
    };
    for (const Case& c : cases) {
        Compiled result = Compile({{"dir/main.rc", c.script},
                                   {"dir/data.txt", "u8 1\n"},
                                   {"dir/bad.txt", "u8 1\nu8 256\n"},
                                   {"dir/notpng.png", "GIF89a"},
                                   {"dir/code.h", "#define X 1\nint x\n"},
                                   {"dir/self.h", "#include \"self.h\"\n"}});
        SCOPED_TRACE(c.script);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error.line, c.line) << result.error.ToString();
        EXPECT_NE(result.error.message.find(c.message), std::string::npos) << result.error.ToString();
    }
}

TEST(ScriptCompiler, ErrorsNameTheFileTheyAreIn)
{
    Compiled result = Compile({{"dir/main.rc", "#include \"sub/ids.h\"\n"}, {"dir/sub/ids.h", "#define A 1\n#define B C\n"}});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error.ToString(), "dir/sub/ids.h:2: unknown name C");
}

TEST(ScriptCompiler, StyleExpressionsDefinesAndDefaults)
{
    // ids.h defines ID_X twice with the same value, which is accepted; a second, different value
    // is refused in the table of malformed scripts. BASE works out to 40 + 2 = 42 and serves as
    // the dialog's id.
    Compiled result = Compile({{"dir/main.rc",
                                "#include \"ids.h\"\n"
                                "#define BASE (ID_X + 2)\n"
                                "BASE DIALOG 0, 0, 10 + 5, 20 - 30\n"
                                "CAPTION \"c\"\n"
                                "BEGIN\n"
                                "  CONTROL \"\", ID_X, BUTTON, BS_CHECKBOX | NOT WS_VISIBLE | 0x100, 0, 0, 4, 4\n"
                                "  LTEXT \"\", IDC_STATIC, 0, 0, 4, 4, NOT WS_GROUP | SS_NOTIFY\n"
                                "END\n"},
                               {"dir/ids.h", "// ids\n#pragma once\n#define ID_X 40 /* forty */\n#define ID_X 40\n"}});
    ASSERT_TRUE(result.ok) << result.error.ToString();
    ASSERT_EQ(result.resources.size(), 1u);
    const rc::CompiledResource& dialog = result.resources[0];
    EXPECT_EQ(dialog.type.number, 5);
    EXPECT_EQ(dialog.name.number, 42);
    const std::vector<std::uint8_t>& d = dialog.data;
    // With no STYLE statement the dialog gets popup, border and system menu, 0x80880000; CAPTION
    // adds 0x00C00000, which contains the border bit, making 0x80C80000.
    EXPECT_EQ(Dword(d, 0), 0x80000000u | 0x00800000u | 0x00080000u | 0x00C00000u);  // default style with caption
    EXPECT_EQ(d[14] | d[15] << 8, 15);
    EXPECT_EQ(static_cast<std::int16_t>(d[16] | d[17] << 8), -10);
    // First item after menu, class, title "c" and padding: offset 18 + 2 + 2 + 4 = 26 -> 28.
    EXPECT_EQ(Dword(d, 28), 0x40000000u | 0x0002u | 0x0100u);
    // An item begins with style, extended style and four 2-byte coordinates, 4 + 4 + 8 = 16 bytes,
    // and then the id. In the style checked above, NOT has removed WS_VISIBLE, 0x10000000, from
    // the control's defaults.
    EXPECT_EQ(d[28 + 16], 40);
    // Second item: the first is 18 + 4 (class atom) + 2 (title) + 2 (creation) = 26 bytes
    // from 28, padded to 56.
    EXPECT_EQ(Dword(d, 56), 0x40000000u | 0x10000000u | 0x0100u);
    // IDC_STATIC is -1 and fills the 16-bit id as 0xFFFF. This item keeps the visible bit, while
    // NOT WS_GROUP took away the group bit an LTEXT starts with.
    EXPECT_EQ(d[56 + 16] | d[57 + 16] << 8, 0xFFFF);
}

TEST(ScriptCompiler, StringTablesFormBlocksOfSixteen)
{
    // The comma after an id may be left out, and a doubled quote inside a string stands for one
    // quote. Ids 17 and 31 both fall in block 2, as 17 / 16 + 1 and 31 / 16 + 1 show, so one
    // resource comes out.
    Compiled result = Compile({{"dir/main.rc", "STRINGTABLE\nBEGIN\n  17 \"ab\"\n  31, \"\"\"\"\nEND\n"}});
    ASSERT_TRUE(result.ok) << result.error.ToString();
    ASSERT_EQ(result.resources.size(), 1u);
    EXPECT_EQ(result.resources[0].type.number, 6);
    EXPECT_EQ(result.resources[0].name.number, 2);
    std::vector<std::uint8_t> expected = {0, 0, 2, 0, 'a', 0, 'b', 0};  // places 0 and 1 (id 17)
    expected.resize(expected.size() + 13 * 2, 0);                       // places 2 to 14, empty
    expected.insert(expected.end(), {1, 0, '"', 0});                    // place 15 (id 31)
    EXPECT_EQ(result.resources[0].data, expected);
}

TEST(ScriptCompiler, NamedResourcesAndTypes)
{
    // Names may be bare words, quoted text or numbers, and the path may follow the type with or
    // without FILE. The content of raw.bin is given with its length because it starts with a NUL.
    Compiled result = Compile({{"dir/main.rc",
                                "NAMED DIALOG 0, 0, 1, 1\nBEGIN\nEND\n"
                                "\"Quoted\" TLBR FILE \"raw.bin\"\n"
                                "3 300 FILE \"raw.bin\"\n"
                                "4 BITMAP \"p.png\"\n"},
                               {"dir/raw.bin", std::string("\0\1", 2)},
                               {"dir/p.png", kPng}});
    ASSERT_TRUE(result.ok) << result.error.ToString();
    // Resources keep the order of the script, which the indexes below rely on.
    ASSERT_EQ(result.resources.size(), 4u);
    EXPECT_TRUE(result.resources[0].name.isString);
    EXPECT_EQ(result.resources[0].name.text, u"NAMED");
    EXPECT_EQ(result.resources[1].type.text, u"TLBR");
    EXPECT_EQ(result.resources[1].name.text, u"Quoted");
    EXPECT_EQ(result.resources[1].data, (std::vector<std::uint8_t>{0, 1}));
    EXPECT_FALSE(result.resources[2].type.isString);
    EXPECT_EQ(result.resources[2].type.number, 300);
    EXPECT_EQ(result.resources[3].data.size(), kPng.size());
}

}  // namespace
