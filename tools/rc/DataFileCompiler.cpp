// The typed data file reader.
#include "tools/rc/DataFileCompiler.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "tools/rc/ByteWriter.h"
#include "tools/rc/Utf16.h"

namespace rc {
namespace {

// Turns the text of a typed data file into bytes, a line at a time. Run cuts the text into lines,
// SplitLine breaks a line into words, and Command picks an encoder by the first word; the encoders
// append to one shared buffer. Each word keeps whether it was quoted, so that a quoted "12" cannot
// pass as a number nor a bare abc as a string. The first failure stores file, line and message in
// the caller's error and unwinds as false, and the output vector is assigned only after the last
// line has succeeded.
struct Word {
    bool quoted = false;
    std::string text;
};

// The value range is worked out from `bytes` and `isSigned` in Integers, so a row holds no limits.
// `bytes` must be 1, 2 or 4, and `bigEndian` has no effect on one-byte types.
struct IntegerType {
    const char* name;
    int bytes;
    bool isSigned;
    bool bigEndian;
};

constexpr IntegerType kIntegerTypes[] = {
    {"u8", 1, false, false},    {"i8", 1, true, false},     {"u16be", 2, false, true}, {"u16le", 2, false, false},
    {"i16be", 2, true, true},   {"i16le", 2, true, false},  {"u32be", 4, false, true}, {"u32le", 4, false, false},
    {"i32be", 4, true, true},   {"i32le", 4, true, false},
};

// A reader serves one file: the line counter and buffer start empty with the object, and Run does
// not reset the counter.
class DataFileReader {
public:
    // The first three arguments are kept as references, so they must outlive the reader.
    DataFileReader(const std::string& file, const Symbols& symbols, const FileReader& readFile,
                   std::vector<std::string>* filesRead, CompileError* error)
        : m_file(file), m_symbols(symbols), m_readFile(readFile), m_filesRead(filesRead), m_error(error)
    {
    }

    bool Run(const std::string& text, std::vector<std::uint8_t>* out)
    {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            // Counted before the line is split, so errors carry line numbers that begin at 1.
            ++m_line;
            std::vector<Word> words;
            // Blank and comment lines give no words and are skipped here, which is why Command may
            // read words[0] without a check.
            if (!SplitLine(text.substr(start, end - start), &words) || (!words.empty() && !Command(words)))
                return false;
            start = end + 1;
        }
        *out = m_out.Take();
        return true;
    }

private:
    bool SplitLine(const std::string& line, std::vector<Word>* words)
    {
        std::size_t i = 0;
        while (i < line.size()) {
            char c = line[i];
            // A carriage return counts as space, so files with CR LF line ends read the same.
            // Commas only separate: "1,,2" is two words, not three.
            if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
                ++i;
            } else if (c == '#') {
                // A '#' inside quotes does not get here, because QuotedString has already consumed
                // it.
                break;
            } else if (c == '"') {
                Word word{true, {}};
                // Expects `i` on the opening quote and leaves it just past the closing one.
                if (!QuotedString(line, &i, &word.text))
                    return false;
                words->push_back(std::move(word));
            } else {
                std::size_t begin = i;
                // A quote also ends a bare word, so str"abc" splits into the command and its
                // string without a space.
                while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != ',' && line[i] != '#' && line[i] != '"')
                    ++i;
                words->push_back(Word{false, line.substr(begin, i - begin)});
            }
        }
        return true;
    }

    bool QuotedString(const std::string& line, std::size_t* i, std::string* out)
    {
        ++*i;
        while (*i < line.size()) {
            char c = line[(*i)++];
            if (c == '"')
                return true;
            if (c != '\\') {
                *out += c;
                continue;
            }
            // A backslash as the last character of the line leaves the loop and is reported as an
            // unended string.
            if (*i >= line.size())
                break;
            char e = line[(*i)++];
            switch (e) {
            case 'n': *out += '\n'; break;
            case 't': *out += '\t'; break;
            case 'r': *out += '\r'; break;
            case 'f': *out += '\f'; break;
            case '0': *out += '\0'; break;
            case '\\': *out += '\\'; break;
            case '"': *out += '"'; break;
            case 'x': {
                int value = 0;
                // The length is tested first, so a pair cut off by the end of the line fails here.
                // For \x41 the value is 65, one byte 'A'.
                if (line.size() - *i < 2 || !HexByte(line.substr(*i, 2), &value))
                    return Fail("\\x needs two hexadecimal digits");
                *out += static_cast<char>(value);
                *i += 2;
                break;
            }
            default:
                return Fail(std::string("unknown escape \\") + e);
            }
        }
        return Fail("string not ended");
    }

    // Builds the value digit by digit, high digit first: "ff" gives 15, then 15 * 16 + 15 = 255.
    // It records no error itself; the callers word their own.
    static bool HexByte(const std::string& two, int* value)
    {
        *value = 0;
        for (char c : two) {
            int h = std::tolower(static_cast<unsigned char>(c));
            int digit = std::isdigit(h) ? h - '0' : (h >= 'a' && h <= 'f') ? h - 'a' + 10 : -1;
            if (digit < 0)
                return false;
            *value = *value * 16 + digit;
        }
        return true;
    }

    bool Value(const Word& word, std::int64_t* value)
    {
        if (word.quoted)
            return Fail("a number is wanted, not a string");
        // Defined names are tried before digits. A symbol's value is passed on unchecked, so range
        // checks are left to the callers.
        auto symbol = m_symbols.find(word.text);
        if (symbol != m_symbols.end()) {
            *value = symbol->second;
            return true;
        }
        const char* begin = word.text.c_str();
        char* end = nullptr;
        // The sign is taken off by hand because strtoull accepts a minus and returns the value
        // wrapped to unsigned.
        bool negative = *begin == '-';
        const char* digits = negative ? begin + 1 : begin;
        // The base is chosen explicitly so that a leading zero does not mean octal: 010 is ten.
        int base = (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) ? 16 : 10;
        errno = 0;
        unsigned long long magnitude = std::strtoull(digits, &end, base);
        // The isdigit test refuses a second sign, as in "--5", which strtoull would accept. The
        // end test refuses "12ab", and also "0x", where only the 0 is read. The 32-bit limit keeps
        // the negation below within 64-bit range.
        if (end == digits || *end != '\0' || errno != 0 || !std::isdigit(static_cast<unsigned char>(digits[0])) ||
            magnitude > 0xFFFFFFFFull)
            return Fail("not a number or defined name: " + word.text);
        *value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
        return true;
    }

    bool Integers(const IntegerType& type, const std::vector<Word>& words)
    {
        if (words.size() < 2)
            return Fail(std::string(type.name) + " needs at least one value");
        int bits = type.bytes * 8;
        // For i8, bits is 8 and the range is -128 to 127; for u32le it is 0 to 4294967295. The
        // shifts are done in 64 bits because 1 << 32 does not fit in 32.
        std::int64_t low = type.isSigned ? -(std::int64_t{1} << (bits - 1)) : 0;
        std::int64_t high = type.isSigned ? (std::int64_t{1} << (bits - 1)) - 1 : (std::int64_t{1} << bits) - 1;
        for (std::size_t i = 1; i < words.size(); ++i) {
            std::int64_t value = 0;
            if (!Value(words[i], &value))
                return false;
            if (value < low || value > high)
                return Fail("value out of range for " + std::string(type.name) + ": " + words[i].text);
            // The cast wraps a negative value to two's complement: -4 becomes 0xFFFFFFFC, its low
            // half is 0xFFFC, and i16be writes FF FC.
            auto bitsOf = static_cast<std::uint32_t>(value);
            if (type.bytes == 1)
                m_out.U8(static_cast<std::uint8_t>(bitsOf));
            else if (type.bytes == 2)
                type.bigEndian ? m_out.U16be(static_cast<std::uint16_t>(bitsOf)) : m_out.U16le(static_cast<std::uint16_t>(bitsOf));
            else
                type.bigEndian ? m_out.U32be(bitsOf) : m_out.U32le(bitsOf);
        }
        return true;
    }

    bool OneString(const std::vector<Word>& words, std::string* text)
    {
        // Two words mean the command and its one argument, so anything after the string is an
        // error too.
        if (words.size() != 2 || !words[1].quoted)
            return Fail(words[0].text + " needs one quoted string");
        *text = words[1].text;
        return true;
    }

    bool Hex(const std::vector<Word>& words)
    {
        if (words.size() < 2)
            return Fail("hex needs bytes");
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string& digits = words[i].text;
            // Pairs are counted within each word: "0001ff" is three bytes, while "0 1" is refused
            // instead of being joined.
            if (words[i].quoted || digits.size() % 2 != 0)
                return Fail("hex bytes are pairs of hexadecimal digits: " + digits);
            for (std::size_t k = 0; k < digits.size(); k += 2) {
                int value = 0;
                if (!HexByte(digits.substr(k, 2), &value))
                    return Fail("not a hexadecimal byte: " + digits.substr(k, 2));
                m_out.U8(static_cast<std::uint8_t>(value));
            }
        }
        return true;
    }

    bool Fill(const std::vector<Word>& words)
    {
        std::int64_t value = 0, count = 0;
        if (words.size() != 3)
            return Fail("fill needs a byte value and a count");
        if (!Value(words[1], &value) || !Value(words[2], &count))
            return false;
        // Checked before the loop, so a mistyped count cannot grow the buffer beyond this limit.
        if (value < 0 || value > 255 || count < 0 || count > 0xFFFFFF)
            return Fail("fill value must be a byte and count at most 16777215");
        for (std::int64_t i = 0; i < count; ++i)
            m_out.U8(static_cast<std::uint8_t>(value));
        return true;
    }

    bool Command(const std::vector<Word>& words)
    {
        const std::string& command = words[0].text;
        if (words[0].quoted)
            return Fail("a line starts with a command");
        for (const IntegerType& type : kIntegerTypes) {
            if (command == type.name)
                return Integers(type, words);
        }
        std::string text;
        if (command == "str" || command == "strz") {
            if (!OneString(words, &text))
                return false;
            // Appended by length, so a \0 escape inside the string is kept and does not end it.
            m_out.Bytes(text);
            if (command == "strz")
                m_out.U8(0);
            return true;
        }
        if (command == "utf16z") {
            std::u16string wide;
            if (!OneString(words, &text))
                return false;
            // Escapes are bytes by now, so \xC3\xA9 forms one UTF-8 character, while a lone \xC3
            // is refused.
            if (!Utf8ToUtf16(text, &wide))
                return Fail("utf16z text is not UTF-8");
            m_out.Utf16z(wide);
            return true;
        }
        if (command == "fourcc") {
            if (!OneString(words, &text))
                return false;
            // Counts bytes after escapes, so a non-ASCII UTF-8 letter takes more than one of the
            // four.
            if (text.size() != 4)
                return Fail("fourcc needs exactly four characters");
            m_out.Bytes(text);
            return true;
        }
        if (command == "hex")
            return Hex(words);
        if (command == "fill")
            return Fill(words);
        if (command == "file") {
            if (!OneString(words, &text))
                return false;
            std::string path = ResolveBeside(m_file, text);
            std::string bytes;
            if (!m_readFile(path, &bytes))
                return Fail("cannot read " + path);
            // Recorded only after a successful read; the file's bytes go in raw and are not parsed
            // as commands.
            m_filesRead->push_back(path);
            m_out.Bytes(bytes);
            return true;
        }
        return Fail("unknown command: " + command);
    }

    bool Fail(const std::string& message)
    {
        *m_error = CompileError{m_file, m_line, message};
        return false;
    }

    const std::string& m_file;
    const Symbols& m_symbols;
    const FileReader& m_readFile;
    std::vector<std::string>* m_filesRead;
    CompileError* m_error;
    ByteWriter m_out;
    int m_line = 0;
};

}  // namespace

// On failure `out` keeps its earlier contents, but `filesRead` may already have gained paths.
bool CompileDataFile(const std::string& file, const std::string& text, const Symbols& symbols,
                     const FileReader& readFile, std::vector<std::string>* filesRead, std::vector<std::uint8_t>* out,
                     CompileError* error)
{
    return DataFileReader(file, symbols, readFile, filesRead, error).Run(text, out);
}

}  // namespace rc
