// Typed data files: the rejected lines, with their line numbers, and value edges.
#include <gtest/gtest.h>

#include "tools/rc/DataFileCompiler.h"

namespace {

struct Result {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    rc::CompileError error;
};

// Compiles the text under the path d/data.txt. BIG is too large for 16 bits, so it serves as a
// good u32 value in one test and as an out-of-range u16 in the other.
Result CompileData(const std::string& text)
{
    rc::Symbols symbols = {{"BIG", 70000}, {"SMALL", 7}};
    // Only d/x.bin can be read. The data names it "x.bin", so a successful read shows that paths
    // are taken from the data file's own folder.
    rc::FileReader reader = [](const std::string& path, std::string* bytes) {
        if (path != "d/x.bin")
            return false;
        *bytes = "xy";
        return true;
    };
    std::vector<std::string> filesRead;
    Result result;
    result.ok = rc::CompileDataFile("d/data.txt", text, symbols, reader, &filesRead, &result.bytes, &result.error);
    return result;
}

TEST(DataFile, ValuesAtTheEdgesOfTheirTypes)
{
    struct Case {
        const char* line;
        std::vector<std::uint8_t> bytes;
    };
    // Expected bytes are in file order. BIG is 70000, or 0x00011170, so u32le gives 70 11 01 00;
    // the Greek epsilon is U+03B5, so utf16z gives B5 03 and then a zero unit. A fill count of 0
    // and a line with only a comment are valid and add nothing.
    const Case cases[] = {
        {"u8 0 255", {0x00, 0xFF}},
        {"i8 -128 127", {0x80, 0x7F}},
        {"u16be 65535, 0x1234", {0xFF, 0xFF, 0x12, 0x34}},
        {"i16le -32768", {0x00, 0x80}},
        {"u32be 4294967295", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"i32le -2147483648", {0x00, 0x00, 0x00, 0x80}},
        {"u32le BIG", {0x70, 0x11, 0x01, 0x00}},
        {"u8 SMALL # a comment, \"quoted\"", {7}},
        {"str \"\\x00\\\\\\\"#\"", {0x00, '\\', '"', '#'}},
        {"utf16z \"\xce\xb5\"", {0xB5, 0x03, 0x00, 0x00}},
        {"fill 1 0", {}},
        {"file \"x.bin\"", {'x', 'y'}},
        {"   # only a comment", {}},
    };
    for (const Case& c : cases) {
        Result result = CompileData(c.line);
        EXPECT_TRUE(result.ok) << c.line << ": " << result.error.ToString();
        EXPECT_EQ(result.bytes, c.bytes) << c.line;
    }
}

TEST(DataFile, MalformedLinesAreRejectedWithTheirLine)
{
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"u8 1\nu8 256\n", 2, "out of range for u8"},
        {"i8 -129\n", 1, "out of range"},
        {"u16le 65536\n", 1, "out of range"},
        {"u16be BIG\n", 1, "out of range"},
        {"i32be 2147483648\n", 1, "out of range"},
        {"u32be 4294967296\n", 1, "not a number"},
        {"u8 -1\n", 1, "out of range"},
        {"u8\n", 1, "at least one value"},
        {"u8 twelve\n", 1, "not a number or defined name: twelve"},
        {"u8 012x\n", 1, "not a number"},
        {"u8 \"1\"\n", 1, "not a string"},
        {"\n\nword 1\n", 3, "unknown command: word"},
        {"\"u8\" 1\n", 1, "starts with a command"},
        {"str abc\n", 1, "one quoted string"},
        {"str \"a\" \"b\"\n", 1, "one quoted string"},
        {"str \"abc\n", 1, "string not ended"},
        {"str \"\\q\"\n", 1, "unknown escape"},
        {"str \"\\x4\"\n", 1, "two hexadecimal digits"},
        {"utf16z \"\xc3\"\n", 1, "not UTF-8"},
        {"fourcc \"ABC\"\n", 1, "exactly four"},
        {"hex 0g\n", 1, "not a hexadecimal byte"},
        {"hex 123\n", 1, "pairs"},
        {"hex\n", 1, "needs bytes"},
        {"fill 256 1\n", 1, "fill value"},
        {"fill 0\n", 1, "a byte value and a count"},
        {"file \"none.bin\"\n", 1, "cannot read d/none.bin"},
    };
    for (const Case& c : cases) {
        Result result = CompileData(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error.file, "d/data.txt");
        EXPECT_EQ(result.error.line, c.line) << result.error.ToString();
        // Only a part of the message is compared, so the wording around it may change, while the
        // file and line must match exactly.
        EXPECT_NE(result.error.message.find(c.message), std::string::npos) << result.error.ToString();
    }
}

}  // namespace
