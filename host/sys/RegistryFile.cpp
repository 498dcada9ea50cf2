// Writing and reading the .reg text form of the registry.
#include "host/sys/RegistryFile.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "host/sys/DeviceFolder.h"
#include "host/sys/WinReg.h"

namespace host::sys {

namespace {

// Turns a registry tree into .reg text and back. Writing walks the roots depth first, and
// ValueLine uses the quoted or dword form when that form can carry the value's exact bytes, and
// hex otherwise. Reading first joins continued hex lines, then goes through the lines with one
// current key: ParseSection finds or adds it, and ParseValueLine stores into it. The format is
// line based and UTF-8 while the tree holds UTF-16, so the checks for control characters and lone
// surrogates decide which names and strings fit.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

bool HasControlCharacter(std::u16string_view text) {
    for (char16_t c : text) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// A high surrogate (D800 to DBFF) must be followed at once by a low one (DC00 to DFFF), and the
// extra step then passes over the pair. So D83D DE00 is accepted, D83D 0041 is refused at its
// first unit, and DE00 alone is refused in the second branch. A unpaired unit has no UTF-8 form
// and could not be read back.
bool HasLoneSurrogate(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return true;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

// Escaping byte by byte after the conversion works because the bytes of a multi-byte UTF-8
// character are all 0x80 or above, so none looks like a quote or a backslash. The text a\b becomes
// "a\\b".
std::string Quoted(std::u16string_view text) {
    std::string out = "\"";
    for (char c : ToUtf8(text)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// The text of a REG_SZ value when it can be written as a quoted string: one NUL at the end
// and no other, no control characters, well-formed UTF-16.
bool TextOfStringValue(const std::vector<BYTE>& data, std::u16string* text) {
    // Two bytes are the least: a lone NUL, written as "". An odd count would lose its last byte as
    // text, so such a value goes out as hex.
    if (data.size() < 2 || data.size() % 2 != 0) return false;
    std::u16string chars(data.size() / 2, u'\0');
    for (std::size_t i = 0; i < chars.size(); ++i)
        chars[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    if (chars.back() != u'\0') return false;
    chars.pop_back();
    // The reader splits the text at line breaks before it looks at quotes, so a string holding one
    // would be cut in two. It is written as hex instead.
    if (chars.find(u'\0') != std::u16string::npos || HasControlCharacter(chars) || HasLoneSurrogate(chars)) return false;
    *text = std::move(chars);
    return true;
}

std::string HexBytes(const std::vector<BYTE>& data) {
    std::string out;
    char byte[4];
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::snprintf(byte, sizeof byte, "%02x", data[i]);
        if (i > 0) out += ',';
        out += byte;
    }
    return out;
}

// The short forms are used just where ParseValueLine rebuilds the same type and bytes. A REG_SZ
// without its final NUL falls through to hex(1):, and a REG_DWORD that is not four bytes long to
// hex(4):. An empty name is the key's default value, written as @.
std::string ValueLine(const RegistryValue& value) {
    std::string line = value.name.empty() ? "@" : Quoted(value.name);
    line += '=';
    std::u16string text;
    if (value.type == REG_SZ && TextOfStringValue(value.data, &text)) {
        line += Quoted(text);
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        char number[16];
        // The bytes are stored lowest first, so 0A 00 00 00 gives dword:0000000a. The top byte is
        // made unsigned before its shift because 0x80 or more shifted by 24 does not fit an int.
        std::snprintf(number, sizeof number, "dword:%08x",
                      value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) | (static_cast<unsigned>(value.data[3]) << 24));
        line += number;
    } else if (value.type == REG_BINARY) {
        line += "hex:" + HexBytes(value.data);
    } else {
        char prefix[24];
        std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(value.type));
        line += prefix + HexBytes(value.data);
    }
    return line;
}

// A key without values still gets its section, or it would be gone after the next load. A root
// exists in every tree, so an empty one needs none.
void WriteKey(const RegistryKey& key, const std::string& path, bool isRoot, std::string* out) {
    if (!isRoot || !key.Values().empty()) {
        *out += "\n[" + path + "]\n";
        for (const RegistryValue& value : key.Values()) *out += ValueLine(value) + "\n";
    }
    for (const auto& subkey : key.Subkeys()) WriteKey(*subkey, path + "\\" + ToUtf8(subkey->name), false, out);
}

// A cursor over one line of the text.
struct LineReader {
    // What is still unread. Take leaves it alone when it fails, but TakeQuoted and TakeHexBytes
    // may have used up part of it, so after a false from them the line has to be given up.
    std::string_view rest;

    void SkipBlanks() {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    }
    bool Take(std::string_view expected) {
        if (!rest.starts_with(expected)) return false;
        rest.remove_prefix(expected.size());
        return true;
    }
    // A quoted string with \" and \\ escapes.
    bool TakeQuoted(std::u16string* out) {
        if (!Take("\"")) return false;
        std::string bytes;
        while (!rest.empty()) {
            char c = rest.front();
            rest.remove_prefix(1);
            if (c == '"') {
                *out = FromUtf8(bytes);
                return true;
            }
            // An escaped quote is appended below without passing the test for the closing quote. A
            // backslash before any other character refuses the string.
            if (c == '\\') {
                if (rest.empty() || (rest.front() != '\\' && rest.front() != '"')) return false;
                c = rest.front();
                rest.remove_prefix(1);
            }
            bytes += c;
        }
        return false;
    }
    // Nothing after the prefix is a value of zero bytes, which is what HexBytes writes for empty
    // data. A comma must be followed by another byte, so "01," fails.
    bool TakeHexBytes(std::vector<BYTE>* out) {
        SkipBlanks();
        if (rest.empty()) return true;
        for (;;) {
            SkipBlanks();
            unsigned value = 0;
            int digits = 0;
            // A third digit is read just to notice a group that is too long: "1ff" is refused,
            // while a single "f" counts as 0F.
            while (!rest.empty() && digits < 3 && std::isxdigit(static_cast<unsigned char>(rest.front()))) {
                value = value * 16 + HexDigit(rest.front());
                rest.remove_prefix(1);
                ++digits;
            }
            if (digits == 0 || digits > 2) return false;
            out->push_back(static_cast<BYTE>(value));
            SkipBlanks();
            if (rest.empty()) return true;
            if (!Take(",")) return false;
        }
    }
    static unsigned HexDigit(char c) {
        if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
        // Setting bit 0x20 turns a capital into its small letter, so 'C' gives 12. The callers
        // have already tested the character with isxdigit.
        return static_cast<unsigned>((c | 0x20) - 'a' + 10);
    }
};

// The key is touched only after the whole line has been accepted, so a refused line leaves it as
// it was. After "@" the name stays empty, which names the default value.
bool ParseValueLine(std::string_view line, RegistryKey* key) {
    LineReader reader{line};
    std::u16string name;
    if (!reader.Take("@") && !reader.TakeQuoted(&name)) return false;
    reader.SkipBlanks();
    if (!reader.Take("=")) return false;
    reader.SkipBlanks();
    DWORD type = REG_BINARY;
    std::vector<BYTE> data;
    if (reader.rest.starts_with("\"")) {
        std::u16string text;
        if (!reader.TakeQuoted(&text)) return false;
        type = REG_SZ;
        // Low byte first, then two zero bytes for the NUL that TextOfStringValue took off: "A" is
        // stored as 41 00 00 00.
        for (char16_t c : text) {
            data.push_back(static_cast<BYTE>(c));
            data.push_back(static_cast<BYTE>(c >> 8));
        }
        data.push_back(0);
        data.push_back(0);
    } else if (reader.Take("dword:")) {
        // Eight hex digits fill 32 bits, so the value cannot overflow. Fewer are accepted:
        // "dword:a" is 10.
        if (reader.rest.empty() || reader.rest.size() > 8) return false;
        unsigned value = 0;
        for (char c : reader.rest) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
            value = value * 16 + LineReader::HexDigit(c);
        }
        reader.rest = {};
        type = REG_DWORD;
        data = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                static_cast<BYTE>(value >> 24)};
    } else if (reader.Take("hex(")) {
        unsigned value = 0;
        int digits = 0;
        // As with the hex bytes, one digit beyond the limit is read so that a type of nine digits
        // is refused rather than cut to eight.
        while (!reader.rest.empty() && digits < 9 && std::isxdigit(static_cast<unsigned char>(reader.rest.front()))) {
            value = value * 16 + LineReader::HexDigit(reader.rest.front());
            reader.rest.remove_prefix(1);
            ++digits;
        }
        if (digits == 0 || digits > 8 || !reader.Take("):") || !reader.TakeHexBytes(&data)) return false;
        type = value;
    } else if (reader.Take("hex:")) {
        if (!reader.TakeHexBytes(&data)) return false;
    } else {
        return false;
    }
    reader.SkipBlanks();
    // Anything left after the value refuses the line. The name is checked here too, as the text
    // may have been edited by hand.
    if (!reader.rest.empty() || !IsStorableValueName(name)) return false;
    // A name that appears twice under a key, in whatever case, keeps the later data.
    key->SetValue(name, type, std::move(data));
    return true;
}

// Missing parents are added on the way down, so a subkey's section may come before its parent's. A
// section repeated later leads to the same key. SplitKeyNames checks lengths and depth before the
// first key is added, but IsStorableKeyName runs name by name, so parents added before a refused
// name remain.
RegistryKey* ParseSection(std::string_view inner, RegistryTree* tree) {
    std::u16string path = FromUtf8(inner);
    std::size_t cut = path.find(u'\\');
    // Without a backslash the cut is npos and the whole text is taken as the root's name.
    RegistryKey* key = tree->RootNamed(std::u16string_view(path).substr(0, cut));
    if (!key) return nullptr;
    if (cut == std::u16string::npos) return key;
    std::vector<std::u16string> names;
    if (!SplitKeyNames(std::u16string_view(path).substr(cut + 1), &names)) return nullptr;
    for (const std::u16string& name : names) {
        if (!IsStorableKeyName(name)) return nullptr;
        key = key->AddSubkey(name);
    }
    return key;
}

}  // namespace

// The length counts UTF-16 units, so a character outside the basic plane uses two of the 255. A
// backslash would read back as two nested keys.
bool IsStorableKeyName(std::u16string_view name) {
    return !name.empty() && name.size() <= 255 && name.find(u'\\') == std::u16string_view::npos &&
           !HasControlCharacter(name) && !HasLoneSurrogate(name);
}

// An empty name is allowed as the default value's, and a backslash too, since Quoted escapes it.
bool IsStorableValueName(std::u16string_view name) {
    return name.size() <= 16383 && !HasControlCharacter(name) && !HasLoneSurrogate(name);
}

std::string SerializeRegistry(RegistryTree& tree) {
    std::string out(kHeader);
    out += "\n";
    for (RegistryKey* root : tree.Roots()) WriteKey(*root, ToUtf8(root->name), true, &out);
    return out;
}

std::size_t ParseRegistry(std::string_view text, RegistryTree* tree) {
    // The UTF-8 byte order mark would otherwise make the first line differ from the header.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string> lines;
    std::string pending;
    while (!text.empty()) {
        std::size_t cut = text.find('\n');
        std::string_view line = text.substr(0, cut);
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!pending.empty()) {
            // A continued hex value: the next line's leading blanks are indentation.
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        }
        pending += line;
        if (!pending.empty() && pending.back() == '\\' && pending.find("=hex") != std::string::npos) {
            pending.pop_back();
            continue;
        }
        lines.push_back(std::move(pending));
        pending.clear();
    }
    // A value still continued at the end of the text was cut short.
    std::size_t dropped = pending.empty() ? 0 : 1;

    bool sawHeader = false;
    RegistryKey* key = nullptr;
    for (const std::string& line : lines) {
        if (line.empty() || line.front() == ';') continue;
        if (!sawHeader) {
            sawHeader = true;
            if (line == kHeader) continue;
            // The same line then goes on to be read as a section or a value.
            ++dropped;  // no header: the lines after it are still read
        }
        // At least one character must stand between the brackets. A section starting with "[-",
        // which asks for a key's deletion in this format, is counted as left out.
        if (line.front() == '[') {
            // The values below a section that cannot be read have no key to go to.
            key = line.size() >= 3 && line.back() == ']' && line[1] != '-'
                      ? ParseSection(std::string_view(line).substr(1, line.size() - 2), tree)
                      : nullptr;
            if (!key) ++dropped;
            continue;
        }
        if (key && ParseValueLine(line, key)) continue;
        ++dropped;
        // A line that is no value line may have been a key's line: the values after it are
        // that key's, so none of them goes under the key before it.
        if (line.front() != '"' && line.front() != '@') key = nullptr;
    }
    return dropped;
}

}  // namespace host::sys
