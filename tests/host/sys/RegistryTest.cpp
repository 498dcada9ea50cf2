// The registry over its .reg file: round trips through the file, the platform's size rules
// for queries, names escaped, damaged lines left out and damaged files kept aside, and failed
// writes changing nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/sys/FileErrors.h"
#include "host/sys/FileFaults.h"
#include "host/sys/RegistryTree.h"
#include "host/sys/WinReg.h"
#include "tests/host/sys/StorageTestRoot.h"

namespace {

using host::sys::FileOperation;
using host::sys::testing::FailFileOperation;
using host::sys::testing::ReloadRegistry;

// Runs each test against a registry file beneath the test root. The helpers report failures with
// EXPECT, so a failed call is recorded but the test goes on.
class RegistryTest : public storage_test::DeviceRootTest {
protected:
    // Opens the key if it is already there and makes it otherwise; `disposition`, when given,
    // tells which. The caller closes the returned handle.
    HKEY Create(const char16_t* subKey, DWORD* disposition = nullptr) {
        HKEY key;
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }
    // The DWORD value `name` of HKEY_LOCAL_MACHINE\subKey; the test fails when it cannot be read.
    DWORD ReadNumber(const char16_t* subKey, const char16_t* name) {
        HKEY key;
        DWORD value = 0;
        DWORD size = 4;
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, KEY_READ, &key), ERROR_SUCCESS);
        EXPECT_EQ(RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
        RegCloseKey(key);
        return value;
    }
    // Gives a repeatable pattern, 3, 10, 17 and so on, which is the 03,0a,11 looked for in the
    // file's text. As 7 is odd, the pattern repeats only after 256 bytes, so lost or shifted bytes
    // show up in a comparison.
    static std::vector<BYTE> Bytes(std::size_t count) {
        std::vector<BYTE> bytes(count);
        for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<BYTE>(i * 7 + 3);
        return bytes;
    }
};

// Stores one value of each shape, checks the text this leaves in the file, then reloads and asks
// for the same bytes back under names in another case.
TEST_F(RegistryTest, ValuesOfEveryKindComeBackFromTheFile) {
    DWORD disposition = 0;
    HKEY key = Create(u"Software\\ZEL\\Reader", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    std::vector<BYTE> binary = Bytes(2048);
    // Holds what the text form must escape, backslashes and quotes, and one letter beyond ASCII.
    // sizeof counts the closing NUL, so the NUL is part of the stored data and must come back too.
    const char16_t text[] = u"C:\\path \"quoted\" \u03B2";
    // Four different bytes with the top bit set, so a wrong byte order or a sign slip would show:
    // the file says a0b0c0d0, while the query gives D0, C0, B0, A0.
    DWORD number = 0xA0B0C0D0;
    // As 16-bit units this is 'a', NUL, 'b' with no NUL at the end. All six bytes must return,
    // neither cut at the inner NUL nor given a closing one.
    const BYTE odd[] = {'a', 0, 0, 0, 'b', 0};  // a string value with a NUL inside
    ASSERT_EQ(RegSetValueExW(key, u"Preferences", 0, REG_BINARY, binary.data(), 2048), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"path", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"odd", 0, REG_SZ, odd, sizeof odd), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"we\"ird\\name", 0, REG_MULTI_SZ, odd, sizeof odd), ERROR_SUCCESS);
    // A null name means the key's default value, which the file writes as @ and the query below
    // finds under the empty name. Its data is empty, which must stay different from having no
    // value.
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    RegCloseKey(key);

    // Nothing asks for a save: the file must already hold the values once the calls have returned.
    std::string file = ReadMachineFile(".registry.reg");
    // rfind with position 0 can only match at the start, so this checks that the header comes
    // first.
    EXPECT_EQ(file.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
    EXPECT_NE(file.find("[HKEY_LOCAL_MACHINE\\Software\\ZEL\\Reader]\n"), std::string::npos);
    EXPECT_NE(file.find("\"count\"=dword:a0b0c0d0\n"), std::string::npos);
    // The letter beyond ASCII is stored as two UTF-8 bytes, and the closing quote follows it
    // directly, so the string's final NUL is implied rather than written.
    EXPECT_NE(file.find("\"path\"=\"C:\\\\path \\\"quoted\\\" \xCE\xB2\"\n"), std::string::npos);
    // The number in hex(7) is the value type, REG_MULTI_SZ. Names are escaped in the same way as
    // string data.
    EXPECT_NE(file.find("\"we\\\"ird\\\\name\"=hex(7):61,00,00,00,62,00\n"), std::string::npos);
    EXPECT_NE(file.find("\"Preferences\"=hex:03,0a,11,"), std::string::npos);
    EXPECT_NE(file.find("@=hex:\n"), std::string::npos);

    // From here on the answers have to come from the file's text and not from what the calls above
    // left in memory.
    ReloadRegistry();
    HKEY again;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\zel\\reader", 0, KEY_READ, &again), ERROR_SUCCESS);
    struct Expected {
        const char16_t* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    const Expected expected[] = {
        {u"preferences", REG_BINARY, binary},
        {u"PATH", REG_SZ, std::vector<BYTE>(reinterpret_cast<const BYTE*>(text), reinterpret_cast<const BYTE*>(text) + sizeof text)},
        {u"count", REG_DWORD, {0xD0, 0xC0, 0xB0, 0xA0}},
        {u"odd", REG_SZ, std::vector<BYTE>(odd, odd + sizeof odd)},
        {u"WE\"IRD\\NAME", REG_MULTI_SZ, std::vector<BYTE>(odd, odd + sizeof odd)},
        {u"", REG_BINARY, {}},
    };
    for (const Expected& e : expected) {
        DWORD type = 0;
        // The first query has no buffer and only learns type and size; the second fills a buffer
        // of just that size. For the default value the size is 0 and the vector stays empty.
        DWORD size = 0;
        ASSERT_EQ(RegQueryValueExW(again, e.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, e.type);
        std::vector<BYTE> data(size);
        ASSERT_EQ(RegQueryValueExW(again, e.name, nullptr, &type, data.data(), &size), ERROR_SUCCESS);
        EXPECT_EQ(data, e.data);
    }
    RegCloseKey(again);

    // Creating the key in yet another case must find the stored one instead of adding a second
    // beside it.
    HKEY existing = Create(u"software\\ZEL\\READER", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(existing);
}

// The size argument works both ways: it goes in as the room in the buffer and comes out as the
// size of the value. With 60 for a value of 100 the call fails, reports 100 and leaves the buffer
// alone; with 200 it succeeds and lowers the size to 100.
TEST_F(RegistryTest, ABufferSmallerThanTheValueFailsAndLearnsTheSize) {
    HKEY key = Create(u"Software\\ZEL");
    std::vector<BYTE> value = Bytes(100);
    RegSetValueExW(key, u"chunk", 0, REG_BINARY, value.data(), 100);
    BYTE buffer[100] = {};
    DWORD size = 60;
    EXPECT_EQ(RegQueryValueExW(key, u"chunk", nullptr, nullptr, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 100u);
    EXPECT_EQ(buffer[0], 0);  // nothing copied
    size = 100;
    EXPECT_EQ(RegQueryValueExW(key, u"chunk", nullptr, nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::memcmp(buffer, value.data(), 100), 0);
    size = 200;
    EXPECT_EQ(RegQueryValueExW(key, u"chunk", nullptr, nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 100u);
    // Even a query that only asks for the size fails when the name is unknown.
    EXPECT_EQ(RegQueryValueExW(key, u"none", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

// Walks a key by index, then deletes it while two handles to the tree are still open, to fix what
// each handle answers afterwards.
TEST_F(RegistryTest, EnumeratesDeletesAndRefusesStaleHandles) {
    HKEY key = Create(u"Software\\ZEL");
    HKEY child = Create(u"Software\\ZEL\\Common");
    BYTE one = 1;
    RegSetValueExW(key, u"first", 0, REG_BINARY, &one, 1);
    RegSetValueExW(key, u"second", 0, REG_BINARY, &one, 1);
    WCHAR name[8];
    DWORD chars = 8;
    // On the way in the count includes room for the NUL, on the way out it does not: 8 goes in,
    // and 6 comes back for "second".
    EXPECT_EQ(RegEnumValueW(key, 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"second");
    EXPECT_EQ(chars, 6u);
    chars = 6;  // no room for the NUL
    EXPECT_EQ(RegEnumValueW(key, 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // The count is set again before each call because the call may overwrite it.
    chars = 8;
    // The key holds two values, at indexes 0 and 1, so index 2 is the end of the walk.
    EXPECT_EQ(RegEnumValueW(key, 2, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    chars = 8;
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Common");

    EXPECT_EQ(RegDeleteValueW(key, u"FIRST"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key, u"first"), ERROR_FILE_NOT_FOUND);
    // The delete takes the subkey Common along with the key, although `child` is still open on it.
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"software\\zel"), ERROR_SUCCESS);
    // The handle itself is still known, so the error names the deleted key and not a bad handle.
    EXPECT_EQ(RegSetValueExW(child, u"x", 0, REG_BINARY, &one, 1), ERROR_KEY_DELETED);
    HKEY gone;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Common", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    // A handle to a deleted key still has to be closed, and that works once only.
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    RegCloseKey(child);
    // Shows that the delete reached the file. The parent key Software, made on the way to ZEL, is
    // still there.
    ReloadRegistry();
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_READ, &gone), ERROR_SUCCESS);
    RegCloseKey(gone);
}

// Goes twice through the life of a damaged file: it is read as far as possible, left as it is
// while only read, and moved aside by the first write that would replace it. Each round must take
// a new number, so the second copy does not overwrite the first.
TEST_F(RegistryTest, EachDamagedFileIsKeptAsideUnderItsOwnNumber) {
    // In both files the key line is good and only the value under it cannot be read, so opening
    // Software still works.
    const std::string first = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software]\n\"x\"=hex:zz\n";
    const std::string second = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software]\n\"y\"=dword:\n";
    for (const std::string* broken : {&first, &second}) {
        MakeFile(".registry.reg", *broken);
        ReloadRegistry();
        HKEY key;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_READ, &key), ERROR_SUCCESS);
        RegCloseKey(key);
        EXPECT_EQ(ReadMachineFile(".registry.reg"), *broken) << "reading changes nothing";
        // Making a new key forces a write. The damaged text goes aside first, and the new file is
        // then written from what could be read plus this key.
        HKEY created = Create(u"Software\\ZEL");
        RegCloseKey(created);
        EXPECT_NE(ReadMachineFile(".registry.reg").find("[HKEY_LOCAL_MACHINE\\Software\\ZEL]"), std::string::npos);
    }
    EXPECT_EQ(ReadMachineFile(".registry.reg.bad.1"), first);
    EXPECT_EQ(ReadMachineFile(".registry.reg.bad.2"), second);
    // A file written whole is not moved aside.
    HKEY again = Create(u"Software\\Other");
    RegCloseKey(again);
    EXPECT_FALSE(MachineExists(".registry.reg.bad.3"));
}

// Puts each kind of unreadable text in front of a good key and checks that the good key survives.
// The later parts change the whole file: a missing header, a cut value, a nesting that is too
// deep, and finally odd but valid forms.
TEST_F(RegistryTest, ADamagedLineIsLeftOutAndTheRestIsRead) {
    const std::string good = "[HKEY_LOCAL_MACHINE\\a]\n\"kept\"=dword:00000001\n";
    // Each bad text comes before the good lines, in a key of its own where it has one.
    const char* bad[] = {
        "\"x\"=hex:01\n",                                        // a value before any key
        "[HKEY_NOWHERE\\b]\n\"x\"=hex:01\n",                       // an unknown root: its values go too
        "[-HKEY_LOCAL_MACHINE\\b]\n",
        "[HKEY_LOCAL_MACHINE\\b\n",
        "[HKEY_LOCAL_MACHINE\\b]\n\"x\"=dword:123456789\n",
        "[HKEY_LOCAL_MACHINE\\b]\n\"x\"=\"unterminated\n",
        "[HKEY_LOCAL_MACHINE\\b]\n\"x\\q\"=hex:01\n",
        "[HKEY_LOCAL_MACHINE\\b]\n\"x\"=hex:zz\n",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        MakeFile(".registry.reg", std::string("Windows Registry Editor Version 5.00\n") + text + good);
        ReloadRegistry();
        EXPECT_EQ(ReadNumber(u"a", u"kept"), 1u);
        HKEY key;
        // Whether key b itself exists depends on which line was bad, so both outcomes are
        // accepted. What must not exist is the value x.
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"b", 0, KEY_READ, &key) == ERROR_SUCCESS) {
            DWORD size = 0;
            EXPECT_EQ(RegQueryValueExW(key, u"x", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
            RegCloseKey(key);
        }
    }
    // A file without its first line, and a hex value continued past the end.
    MakeFile(".registry.reg", good + "\"cut\"=hex:01,\\\n");
    ReloadRegistry();
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"a", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"kept", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, u"cut", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);

    // A nesting deeper than any key may have.
    std::string deep = "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE";
    for (int i = 0; i < 600; ++i) deep += "\\k";
    MakeFile(".registry.reg", deep + "]\n\"x\"=hex:01\n" + good);
    ReloadRegistry();
    // The path is refused as a whole: not even its first level k appears, and the good key after
    // it is read as usual.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"k", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"a", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);

    // Continued hex lines, comments and CR LF line ends are read.
    MakeFile(".registry.reg",
             "Windows Registry Editor Version 5.00\r\n; comment\r\n[HKEY_LOCAL_MACHINE\\a]\r\n\"x\"=hex:01,\\\r\n  02\r\n");
    ReloadRegistry();
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"a", 0, KEY_READ, &key), ERROR_SUCCESS);
    BYTE data[2];
    size = 2;
    EXPECT_EQ(RegQueryValueExW(key, u"x", nullptr, nullptr, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(data[1], 2);
    RegCloseKey(key);
}

// A line that cannot be read is left out under one rule: the values after it stay with the
// key whose line they follow, under no other key. A lost key line takes its values with it;
// a lost value line leaves its neighbours where they were. The file is kept aside each time.
TEST_F(RegistryTest, TheValuesAfterALineThatCannotBeReadGoUnderNoKeyButTheirOwn) {
    // The strings that begin with NULs are built with a length, because a plain literal would end
    // at the first NUL. A line starting with NULs does not show what it was, so it ends the
    // current key like a lost key line: "later" is dropped even where the rest looks like a value.
    const struct {
        const char* what;
        std::string damaged;  // between key a's value and the lines after it
        bool laterKept;       // "later" stays in a
    } cases[] = {
        {"NULs before a key line", std::string("\0\0\0[HKEY_LOCAL_MACHINE\\b]\n", 27), false},
        {"a key line without its ]", "[HKEY_LOCAL_MACHINE\\b\n", false},
        {"a value line that cannot be read", "\"bad\"=hex:zz\n", true},
        {"NULs before a value line", std::string("\0\0\"bad\"=hex:01\n", 15), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\a]\n\"kept\"=dword:00000001\n" +
                                 c.damaged + "\"later\"=dword:00000002\n[HKEY_LOCAL_MACHINE\\c]\n\"own\"=dword:00000003\n";
        MakeFile(".registry.reg", file);
        // Clears the copy from the previous round so that number 1 is free again. Removing a file
        // that is not there does no harm in the first round.
        std::filesystem::remove(m_root / ".registry.reg.bad.1");
        ReloadRegistry();
        EXPECT_EQ(ReadNumber(u"a", u"kept"), 1u);
        // The next readable key line ends the doubt, and values under it are taken again.
        EXPECT_EQ(ReadNumber(u"c", u"own"), 3u);
        HKEY key;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"a", 0, KEY_READ, &key), ERROR_SUCCESS);
        DWORD size = 0;
        // Compares two truth values, so the check covers both the cases that keep "later" and
        // those that drop it.
        EXPECT_EQ(RegQueryValueExW(key, u"later", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS, c.laterKept);
        RegCloseKey(key);
        // The write behind this call moves the file aside; the copy must match the damaged text
        // byte for byte, NULs included.
        HKEY created = Create(u"Software\\ZEL");
        RegCloseKey(created);
        EXPECT_EQ(ReadMachineFile(".registry.reg.bad.1"), file);
    }
}

// Makes a write fail at each step in turn: creating the new file, writing, flushing, closing, and
// renaming it over the old one. Whatever the step, the caller gets ERROR_CANTWRITE and both the
// file and the values in memory are as before.
TEST_F(RegistryTest, AFailedWriteLeavesFileAndRegistryAsTheyWere) {
    HKEY key = Create(u"Software\\ZEL");
    BYTE one = 1;
    ASSERT_EQ(RegSetValueExW(key, u"kept", 0, REG_BINARY, &one, 1), ERROR_SUCCESS);
    std::string before = ReadMachineFile(".registry.reg");
    for (FileOperation kind : {FileOperation::Create, FileOperation::Write, FileOperation::Flush, FileOperation::Close,
                               FileOperation::Rename}) {
        SCOPED_TRACE(static_cast<int>(kind));
        FailFileOperation(kind, 1);
        EXPECT_EQ(RegSetValueExW(key, u"lost", 0, REG_BINARY, &one, 1), static_cast<LONG>(ERROR_CANTWRITE));
        EXPECT_EQ(ReadMachineFile(".registry.reg"), before);
        // The half-made new file must be cleaned up, also when only the rename failed.
        EXPECT_FALSE(MachineExists(".registry.reg.new"));
        DWORD size = 0;
        // The value must be gone from memory too, otherwise the next write that works would store
        // a value whose caller was told it failed.
        EXPECT_EQ(RegQueryValueExW(key, u"lost", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
        // Cleared in each round so that only the fault of that round is in force.
        host::sys::testing::ClearFileFaults();
    }
    RegCloseKey(key);
}

// Replaces the file from outside and then reads without calling ReloadRegistry, so the registry
// has to notice the change by itself.
TEST_F(RegistryTest, AChangeByAnotherProcessIsSeen) {
    HKEY key = Create(u"Software\\ZEL");
    RegCloseKey(key);
    MakeFile(".registry.reg.tmp",
             "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\ZEL]\n\"installed\"=dword:00000001\n");
    // The rename puts the new text in place in one step, so a reader finds either the old file or
    // the complete new one.
    std::filesystem::rename(m_root / ".registry.reg.tmp", m_root / ".registry.reg");
    EXPECT_EQ(ReadNumber(u"Software\\ZEL", u"installed"), 1u);
}

}  // namespace

namespace {

// A key's values and subkeys found by name in any case through the index beside them, in
// the order they were added, also after removals moved the ones behind them forward.
TEST(RegistryKeyTest, NamesAreFoundInAnyCaseAndKeepTheirOrderThroughRemovals) {
    host::sys::RegistryKey key(u"Many");
    const int count = 1000;
    // Builds the same name in two cases, for instance "Value7" or "VALUE7" followed by a small or
    // capital gamma.
    auto name = [](int i, bool upper) {
        std::u16string text = upper ? u"VALUE" : u"Value";
        for (char c : std::to_string(i)) text += static_cast<char16_t>(c);
        return text + (upper ? u"\u0393" : u"\u03B3");  // Greek letters fold too
    };
    for (int i = 0; i < count; ++i) {
        // The data is the number's low byte, so 300 is stored as 44; the check at the end casts in
        // the same way.
        key.SetValue(name(i, false), REG_DWORD, {static_cast<BYTE>(i)});
        key.AddSubkey(name(i, false));
    }
    key.SetValue(name(7, true), REG_DWORD, {99});  // the same value: replaced, not added
    // Adding a subkey under a known name returns the one already there.
    EXPECT_EQ(key.AddSubkey(name(7, true)), key.FindSubkey(name(7, false)));
    // Takes out 0, 3, 6 and so on up to 999, which is 334 of 1000, using the other case for the
    // names. The 666 left move forward, so positions noted before this point no longer hold.
    // Number 7 is not a multiple of 3 and stays.
    for (int i = 0; i < count; i += 3) {
        ASSERT_TRUE(key.RemoveValue(name(i, true)));
        ASSERT_TRUE(key.RemoveSubkey(name(i, true)));
    }
    EXPECT_FALSE(key.RemoveValue(name(0, false)));
    std::vector<int> kept;
    for (int i = 0; i < count; ++i)
        if (i % 3 != 0) kept.push_back(i);
    // The sizes also show that the second 7 added no entry of its own.
    ASSERT_EQ(key.Values().size(), kept.size());
    ASSERT_EQ(key.Subkeys().size(), kept.size());
    for (std::size_t at = 0; at < kept.size(); ++at) {
        // Position and number now differ: the list starts 1, 2, 4, 5, 7, so at position 4 the
        // number is 7 and its data must be 99. Each entry is checked by position and then by name,
        // and both ways must lead to the same one.
        const int i = kept[at];
        EXPECT_EQ(key.Values()[at].name, name(i, false));
        EXPECT_EQ(key.Subkeys()[at]->name, name(i, false));
        const host::sys::RegistryValue* value = key.FindValue(name(i, true));
        ASSERT_NE(value, nullptr) << at;
        EXPECT_EQ(value->data, std::vector<BYTE>{static_cast<BYTE>(i == 7 ? 99 : i)});
        EXPECT_EQ(key.FindSubkey(name(i, true)), key.Subkeys()[at].get());
    }
    // A copy finds its own entries.
    host::sys::RegistryKey copy(key);
    // Compares addresses, not contents: the copy's lookup must lead into the copy's own lists and
    // not back into `key`. Names 1 and 2 are the first two left, hence positions 0 and 1.
    EXPECT_EQ(&*copy.FindValue(name(1, true)), &copy.Values()[0]);
    EXPECT_EQ(copy.FindSubkey(name(2, true)), copy.Subkeys()[1].get());
}

}  // namespace
