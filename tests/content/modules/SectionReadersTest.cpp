// The fixed-layout sections: verse lists (bit streams), address tables across records, and
// the verse table of a hand-built cross-reference module.
#include <cstring>

#include "ModuleFixture.h"
#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/BookTableSection.h"
#include "content/modules/CrossReferenceModule.h"

namespace {

// Bits appended low bit first, as verse lists store them.
class BitWriter {
public:
    void Bits(std::uint32_t value, std::uint32_t n)
    {
        // Bits(6, 3) appends 0, 1, 1.
        for (std::uint32_t i = 0; i < n; ++i)
            Bit((value >> i) & 1);
    }
    void Bit(bool bit)
    {
        // Every eighth bit opens a new byte. With 9 bits written, the next goes to bit 1 of the
        // second byte.
        if (m_bits % 8 == 0)
            m_bytes.push_back(0);
        if (bit)
            m_bytes.back() |= std::uint8_t(1u << (m_bits % 8));
        ++m_bits;
    }
    // Gamma with a step: (n / step - 1) ones, a zero, then n bits.
    void Gamma(std::uint32_t value, std::uint32_t step, std::uint32_t n)
    {
        // n must be a multiple of step and wide enough for the value. Gamma(33, 2, 6) writes 1, 1,
        // 0 and then 33 in six bits.
        for (std::uint32_t i = step; i < n; i += step)
            Bit(true);
        Bit(false);
        Bits(value, n);
    }
    // Works on a copy and adds two zero bytes, so every list has some room after its final code.
    ByteString Padded() const
    {
        ByteString bytes = m_bytes;
        bytes.push_back(0);
        bytes.push_back(0);
        return bytes;
    }

private:
    ByteString m_bytes;
    std::uint32_t m_bits = 0;
};

// Turns a null result into the single value 0xDEAD, so a refused list can be compared like any
// other. The decoder's block is copied and freed here.
std::vector<std::uint16_t> Decode(const ByteString& bytes, std::uint32_t offset = 0)
{
    std::uint16_t* verses = DecodeVerseListBytes(bytes.data(), std::uint32_t(bytes.size()), offset);
    if (!verses)
        return {0xDEAD};
    std::vector<std::uint16_t> result(MemBlockSize(verses) / 2);
    std::memcpy(result.data(), verses, MemBlockSize(verses));
    MemBlockFree(verses);
    return result;
}

TEST(VerseListTest, DecodesWidthsCountsAndDeltas)
{
    // A list is 4 bits of width, a gamma count with step 2, then one delta per verse. Each verse
    // is the previous one + delta + 1, starting from 0xFFFF, so the first delta is the first verse
    // itself: 41.
    BitWriter plain;  // width 0: a plain 16-bit delta
    plain.Bits(0, 4);
    plain.Gamma(1, 2, 2);
    plain.Bits(41, 16);
    EXPECT_EQ(Decode(plain.Padded()), std::vector<std::uint16_t>{41});

    BitWriter zeros;  // deltas 0: consecutive verses from the first delta
    zeros.Bits(3, 4);
    zeros.Gamma(3, 2, 2);
    zeros.Gamma(7, 3, 3);
    zeros.Gamma(0, 3, 3);
    zeros.Gamma(0, 3, 3);
    EXPECT_EQ(Decode(zeros.Padded()), (std::vector<std::uint16_t>{7, 8, 9}));

    BitWriter longGamma;  // count gamma bits 1, 1, 0 then 6 bits
    longGamma.Bits(2, 4);
    longGamma.Gamma(33, 2, 6);
    // The first delta of 1 gives verse 1 and each later one adds 2, so the 33rd verse is 1 + 32 x
    // 2 = 65.
    for (int i = 0; i < 33; ++i)
        longGamma.Gamma(1, 2, 2);
    const std::vector<std::uint16_t> verses = Decode(longGamma.Padded());
    ASSERT_EQ(verses.size(), 33u);
    EXPECT_EQ(verses[0], 1);
    EXPECT_EQ(verses[32], 65);
}

TEST(VerseListTest, ListsOf32768OrMoreVersesGetTheirFullSize)
{
    BitWriter many;
    many.Bits(1, 4);
    // 40000 verses take 80000 bytes, more than a 16-bit size can hold.
    many.Gamma(40000, 2, 16);
    for (int i = 0; i < 40000; ++i)
        many.Gamma(0, 1, 1);
    const std::vector<std::uint16_t> verses = Decode(many.Padded());
    ASSERT_EQ(verses.size(), 40000u);
    EXPECT_EQ(verses[0], 0);
    EXPECT_EQ(verses[39999], 39999);
}

// Codes of every length, short ones read many to a word and long ones across bytes, each
// decoded as written, up to the record's last byte.
TEST(VerseListTest, CodesOfEveryLengthDecodeAsWritten)
{
    // The fixed seed gives the same deltas in every run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    for (std::uint32_t width : {1u, 2u, 3u, 5u, 8u, 15u}) {
        std::vector<std::uint16_t> expected;
        BitWriter list;
        list.Bits(width, 4);
        const std::uint32_t count = 3000;
        // 3000 is below 4096 and so fits the 12 bits given.
        list.Gamma(count, 2, 12);
        std::uint16_t previous = 0xFFFF;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Mostly small gaps, some of any 16-bit size.
            const std::uint32_t delta = next() % 8 == 0 ? next() : next() % 40;
            std::uint32_t bits = width;
            // Widens by whole steps until the delta fits: at width 3, a delta of 39 needs 6 bits.
            while ((delta >> bits) != 0)
                bits += width;
            list.Gamma(delta, width, bits);
            // The sum wraps at 16 bits, as the decoder's must: 65530 with a delta of 10 gives 5.
            // The expected verses therefore need not rise.
            previous = std::uint16_t(previous + delta + 1);
            expected.push_back(previous);
        }
        EXPECT_EQ(Decode(list.Padded()), expected) << "width " << width;
    }
}

TEST(VerseListTest, ListsRunningPastTheirRecordGiveNull)
{
    BitWriter cut;
    cut.Bits(0, 4);
    // Promises 200 verses but writes one delta. The codes fill 4 bytes and the padding could pass
    // for a second delta, so the third runs past the record, and no partial list may come back.
    cut.Gamma(200, 2, 8);
    cut.Bits(5, 16);
    ByteString bytes = cut.Padded();
    EXPECT_EQ(Decode(bytes), std::vector<std::uint16_t>{0xDEAD});
    // An offset equal to the size leaves not a single bit to read.
    EXPECT_EQ(Decode(bytes, std::uint32_t(bytes.size())), std::vector<std::uint16_t>{0xDEAD});
    const ByteString ones(8, 0xFF);  // a gamma prefix that never ends
    EXPECT_EQ(Decode(ones), std::vector<std::uint16_t>{0xDEAD});
}

// The fields are big-endian and the rest stays zero for the caller to fill in. The size must be at
// least 6 to hold them.
ByteString Header(std::uint16_t size, std::uint16_t count, std::uint16_t tag)
{
    ByteString h(size, 0);
    WriteBigEndian16(&h[0], size);
    WriteBigEndian16(&h[2], count);
    WriteBigEndian16(&h[4], tag);
    return h;
}

// Builds 6-byte entries with the key at 0 and two zero bytes before the position: {7, 11} becomes
// 00 07 00 00 00 0B. Callers list the keys in rising order.
ByteString Entries(std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> keyAndPosition)
{
    ByteString bytes;
    for (auto [key, position] : keyAndPosition) {
        std::uint8_t entry[6] = {};
        WriteBigEndian16(entry, key);
        WriteBigEndian16(entry + 4, position);  // payload at offset 4
        bytes.insert(bytes.end(), entry, entry + 6);
    }
    return bytes;
}

class CrossReferenceModuleTest : public ModuleFixture {
protected:
    // The defaults describe the six entries below correctly; the malformed cases pass values that
    // contradict them.
    static PdbContents Module(std::uint32_t total = 6, std::uint16_t entrySize = 6, std::uint16_t payload = 4)
    {
        PdbContents contents;
        contents.name = "Refs";
        contents.type = FourCC("XREF");
        contents.creator = FourCC("VADa");
        ByteString verseHeader = Header(18, 2, 8);
        // The total is 32 bits wide at offset 6, followed by the entry size at 10 and the
        // payload's offset at 12.
        WriteBigEndian32(&verseHeader[6], total);
        WriteBigEndian16(&verseHeader[10], entrySize);
        WriteBigEndian16(&verseHeader[12], payload);
        // Addresses are 4 bytes, record then offset. The first record holds {5, 0} and {5, 3}, the
        // second {5, 9}, so entry 2 lies across a record boundary.
        ByteString addresses1(8, 0), addresses2(4, 0);
        WriteBigEndian16(&addresses1[0], 5);
        WriteBigEndian16(&addresses1[4], 5);
        WriteBigEndian16(&addresses1[6], 3);
        WriteBigEndian16(&addresses2[0], 5);
        WriteBigEndian16(&addresses2[2], 9);
        // The order matters: each section's header is followed by as many records as it counts.
        // The 12 zero bytes land at index 5, the record all the addresses name.
        contents.records = {
            {0x00, 0x02},
            verseHeader,
            Entries({{3, 10}, {7, 11}, {7, 12}}),
            Entries({{7, 13}, {9, 14}, {12, 15}}),
            Header(8, 1, 9),
            ByteString(12, 0),
            Header(8, 2, 10),
            addresses1,
            addresses2,
        };
        return contents;
    }
};

TEST_F(CrossReferenceModuleTest, VerseEntriesAcrossRecordsAndAddresses)
{
    const DatabaseIdentity identity = WriteDatabase("x.pdb", Module());
    CCrossReferenceModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0)) << module.Status();  // no information section needed
    EXPECT_EQ(module.GetInfoText(), nullptr);

    // Key 7 ends one record and begins the next, so its three entries must be gathered from both.
    auto* found = static_cast<std::uint8_t*>(module.Verses().FindVerseEntries(7));
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(MemBlockSize(found), 3u * 6);
    for (std::uint32_t i = 0; i < 3; ++i) {
        std::uint32_t number;
        // The first four bytes of a found entry hold its number in the whole table, in native byte
        // order: 1, 2 and 3, because key 3 has entry 0. The payload keeps its big-endian form.
        // Copying avoids a misaligned read at the 6-byte stride.
        std::memcpy(&number, found + 6 * i, 4);
        EXPECT_EQ(number, 1 + i);
        EXPECT_EQ(ReadBigEndian16(found + 6 * i + 4), 11 + i);
    }
    MemBlockFree(found);
    // The first and last keys of the table, where a search is most likely to miss by one.
    for (std::uint16_t verse : {3, 12}) {
        void* single = module.Verses().FindVerseEntries(verse);
        ASSERT_NE(single, nullptr) << verse;
        EXPECT_EQ(MemBlockSize(single), 6u);
        MemBlockFree(single);
    }
    // Below the first key, in a gap between keys, just above the last, and the largest possible
    // value.
    for (std::uint16_t verse : {0, 5, 13, 0xFFFF})
        EXPECT_EQ(module.Verses().FindVerseEntries(verse), nullptr) << verse;

    const TextAddress second = module.Addresses().EntryAddress(1);
    EXPECT_EQ(second.record, 5);
    EXPECT_EQ(second.offset, 3);
    EXPECT_EQ(module.Addresses().EntryAddress(2).offset, 9);  // the next record's first entry
    EXPECT_TRUE(IsNoAddress(module.Addresses().EntryAddress(3)));  // the entry count itself
    // Record 5 has 12 bytes, so offset 12 is the first one outside it.
    EXPECT_EQ(module.Lists().CopyReferenceList({5, 12}), nullptr);  // past the record
}

TEST_F(CrossReferenceModuleTest, MalformedVerseTablesFailToLoad)
{
    struct Case {
        const char* name;
        std::uint32_t total;
        std::uint16_t entrySize, payload;
        bool opens;
    } cases[] = {
        {"intact", 6, 6, 4, true},
        {"entry size 0", 6, 0, 0, false},
        {"entry size below the key", 6, 1, 0, false},
        {"payload past the entry", 6, 6, 7, false},
        {"total the records lack", 7, 6, 4, false},
        {"total 0", 0, 6, 4, true},
    };
    for (const Case& c : cases) {
        const DatabaseIdentity identity = WriteDatabase("x.pdb", Module(c.total, c.entrySize, c.payload));
        CCrossReferenceModule module;
        EXPECT_EQ(module.Open(&identity, 0, 0), c.opens) << c.name;
        EXPECT_EQ(module.Status(), c.opens ? kModuleOpen : kModuleMalformed) << c.name;
        if (c.opens) {
            void* entries = module.Verses().FindVerseEntries(7);
            // With a total of 0 the entries for verse 7 are still in the records, but the lookup
            // must not find them.
            EXPECT_EQ(entries != nullptr, c.total != 0) << c.name;
            MemBlockFree(entries);
        }
    }
}

}  // namespace
