// Deliberately broken Bible modules, one fault each: opening gives its status code (or, for
// the decompression tables' contents, which are read at the first decompression, the text
// gives none), and strings that an index names badly give no address or no text, never a read
// out of bounds.
#include <functional>

#include "BibleFixture.h"
#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/BibleTextModule.h"

namespace {

// Each test builds a small Bible once, then for every row of its table copies the records, applies
// one edit, writes the copy and opens it through CBibleTextModule. The first test compares the
// status and, where the module still opens, decompresses one verse to reach faults that show only
// in use. The second damages the index or the string data, where opening must succeed and the
// look-up or the decompression must come back empty.
class BrokenModuleTest : public BibleFixture {};

using Records = std::vector<ByteString>;

// Overwrites two bytes in place and keeps the record's length. Nothing checks the offset, so
// offset + 1 must lie inside the record.
void SetWord(ByteString& record, std::size_t offset, std::uint16_t value) { WriteBigEndian16(&record[offset], value); }
std::uint16_t Word(const ByteString& record, std::size_t offset) { return ReadBigEndian16(&record[offset]); }

TEST_F(BrokenModuleTest, EachFaultGivesItsStatus)
{
    constexpr std::size_t T = kTextHeaderRecord;
    struct Case {
        const char* name;
        std::function<void(Records&)> breakIt;
        std::uint16_t status;
        bool textFails = false;  // the module opens, but its first decompression fails
    } cases[] = {
        {"intact", [](Records&) {}, kModuleOpen},
        {"format number 3", [](Records& r) { SetWord(r[0], 0, 3); }, kModuleMalformed},
        {"format record of one byte", [](Records& r) { r[0].resize(1); }, kModuleFormatRecordUnreadable},
        {"header record shorter than its header", [](Records& r) { r[T].resize(100); }, kModuleMalformed},
        {"header size not the kind's", [](Records& r) { SetWord(r[T], 0, 26); }, kModuleMalformed},
        {"data records past the file", [](Records& r) { SetWord(r[T], 2, Word(r[T], 2) + 50); }, kModuleMalformed},
        {"data records missing the tables", [](Records& r) { SetWord(r[T], 2, 3); }, kModuleMalformed},
        {"info header past the file", [](Records& r) { SetWord(r[kInfoHeaderRecord], 2, 999); }, kModuleMalformed},
        {"record shorter than a section header", [](Records& r) { r[kInfoHeaderRecord].resize(5); },
         kModuleMalformed},
        {"tag no kind accepts", [](Records& r) { SetWord(r[kInfoHeaderRecord], 4, 99); }, kModuleMalformed},
        {"information section missing", [](Records& r) { SetWord(r[kInfoHeaderRecord], 4, 23); },
         kModuleMalformed},
        {"token table of 510 bytes", [](Records& r) { r[kTokenTableRecord].resize(510); }, kModuleMalformed},
        {"pair table one entry short", [](Records& r) { r[kPairTableRecord].resize(r[kPairTableRecord].size() - 2); },
         kModuleMalformed},
        {"token entry past its blob", [](Records& r) { SetWord(r[kTokenTableRecord], 2 * 'a', 0xFFF0); },
         kModuleOpen, true},
        {"pair entry past its blob", [](Records& r) { SetWord(r[kPairTableRecord], 0, 0xFFF0); }, kModuleOpen,
         true},
        {"token blob without a leading NUL", [](Records& r) { r[kTokenBlobRecord][0] = 'x'; }, kModuleOpen, true},
        {"token strings in a cycle",
         [](Records& r) {
             // Byte 0x01 becomes the token "\x02" and byte 0x02 the token "\x01".
             r[kTokenBlobRecord] = {0, 0x02, 0, 0x01};
             // The table is indexed by byte value, two bytes an entry, and holds blob offsets:
             // offset 1 holds 0x02 and offset 3 holds 0x01, so expanding either byte leads to the
             // other without end.
             SetWord(r[kTokenTableRecord], 2 * 0x01, 1);
             SetWord(r[kTokenTableRecord], 2 * 0x02, 3);
         },
         kModuleOpen, true},
        {"buffer divisor 0", [](Records& r) { SetWord(r[T], 16, 0); }, kModuleMalformed},
        {"strings per index entry 0", [](Records& r) { SetWord(r[T], 24, 0); }, kModuleMalformed},
        {"first pair code and count past the last code",
         [](Records& r) {
             // The two fields fail only together: a first code of 0xFFFF with a count of 2 puts
             // the last code at 0x10000, which 16 bits cannot hold.
             SetWord(r[T], 10, 0xFFFF);
             SetWord(r[T], 12, 2);
         },
         kModuleMalformed},
    };
    const PdbContents intact = Build(SmallBible(), {});
    for (const Case& c : cases) {
        PdbContents broken = intact;
        c.breakIt(broken.records);
        const DatabaseIdentity identity = WriteDatabase("broken.pdb", broken);
        CBibleTextModule module;
        EXPECT_EQ(module.Open(&identity, 0, 0), c.status == kModuleOpen) << c.name;
        EXPECT_EQ(module.Status(), c.status) << c.name;
        if (c.status != kModuleOpen) {
            // A refused open must leave no database attached. The text checks below need an open
            // module, so these rows end here.
            EXPECT_EQ(module.Database(), nullptr) << c.name;
            continue;
        }
        const TextAddress address = module.Text().VerseTextAddress({0, 0});
        // Rows with textFails need an address too, since their damage lies in the token and pair
        // tables and not in the index.
        ASSERT_FALSE(IsNoAddress(address)) << c.name;
        char* text = module.Text().Decompress(address);
        EXPECT_EQ(text == nullptr, c.textFails) << c.name;
        MemBlockFree(text);
    }
}

TEST_F(BrokenModuleTest, BadAddressesGiveNoAddressOrNoText)
{
    // An index entry is four bytes, a record number and then an offset, so entry 1 fills bytes 4
    // to 7. Cutting the index to 6 bytes leaves that entry its record number but no offset, and an
    // offset equal to the record's size points one past its last byte.
    struct Case {
        const char* name;
        std::function<void(Records&, std::size_t stringRecord)> breakIt;
    } cases[] = {
        {"index entry naming no record", [](Records& r, std::size_t) { SetWord(r[kIndexRecord], 4, 0xFFFE); }},
        {"index entry offset past its record",
         [](Records& r, std::size_t s) { SetWord(r[kIndexRecord], 6, std::uint16_t(r[s].size())); }},
        {"string without its NUL", [](Records& r, std::size_t s) { r[s].back() = 'x'; }},
        {"index record cut short", [](Records& r, std::size_t) { r[kIndexRecord].resize(6); }},
    };
    const PdbContents intact = Build(SmallBible(), {});
    // One value serves every row because the edits change what records hold, never how many there
    // are.
    const std::size_t stringRecord = intact.records.size() - 1;  // the small text fits one record
    for (const Case& c : cases) {
        PdbContents broken = intact;
        c.breakIt(broken.records, stringRecord);
        const DatabaseIdentity identity = WriteDatabase("broken.pdb", broken);
        CBibleTextModule module;
        ASSERT_TRUE(module.Open(&identity, 0, 0)) << c.name;
        // Strings 4 to 7 (index entry 1) come last in the record, so the last verse shows each fault.
        const TextAddress address = module.Text().VerseTextAddress({1, 1});
        char* text = module.Text().Decompress(address);
        // Either stage may catch the fault: the look-up can refuse the address, or Decompress can
        // return null. Decompress is called without testing the address first, so it must accept
        // "no address" as well.
        EXPECT_TRUE(IsNoAddress(address) || text == nullptr) << c.name;
        MemBlockFree(text);
        // Every verse either decodes or gives nothing.
        for (std::uint16_t v = 0; v < 5; ++v)
            MemBlockFree(module.Text().Decompress(module.Text().VerseTextAddress({0, v})));
    }
}

}  // namespace
