// The two-level decompression over hand-made tables: the plain cases, the quirks kept as
// they are, and malformed tables and strings that must fail instead of hanging or overrunning.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/TextDecompressor.h"
#include "tools/mkmodule/PdbWriter.h"

namespace {

struct HandTables {
    ByteString tokenBlob{0};
    ByteString tokenTable = ByteString(512, 0);
    ByteString pairBlob{0};
    ByteString pairTable;
    std::uint16_t first = 1;
    std::uint16_t count = 1;

    HandTables() : pairTable(2, 0) {}

    void Token(std::uint8_t byte, const std::string& text)
    {
        tokenBlob.insert(tokenBlob.end(), text.begin(), text.end());
        WriteBigEndian16(&tokenTable[2 * byte], std::uint16_t(tokenBlob.size() - 1));
        tokenBlob.push_back(0);
    }
    // Codes from `first` to first + n - 1, all without strings at first.
    void Codes(std::uint16_t firstCode, std::uint16_t n)
    {
        first = firstCode;
        count = n;
        pairTable.assign(2u * n, 0);
    }
    void Pair(std::uint16_t code, const std::string& text)
    {
        pairBlob.insert(pairBlob.end(), text.begin(), text.end());
        WriteBigEndian16(&pairTable[2 * (code - first)], std::uint16_t(pairBlob.size() - 1));
        pairBlob.push_back(0);
    }
    bool Build(DecompressionTables* tables) const
    {
        return tables->Build({tokenBlob.data(), std::uint32_t(tokenBlob.size())},
                             {tokenTable.data(), std::uint32_t(tokenTable.size())},
                             {pairBlob.data(), std::uint32_t(pairBlob.size())},
                             {pairTable.data(), std::uint32_t(pairTable.size())}, first, count);
    }
};

// A constant buffer of `size` bytes: B0 = B2 = B3 = size, B1 = 1.
TextSectionHeader ConstantBuffer(std::uint16_t size)
{
    TextSectionHeader header{};
    header.bufferBase = header.bufferFactor = header.largestLength = size;
    header.bufferDivisor = 1;
    return header;
}

// The decompressed text, or "<null>".
std::string Expand(const HandTables& hand, const TextSectionHeader& header, const std::string& stored)
{
    DecompressionTables tables;
    if (!hand.Build(&tables))
        return "<tables refused>";
    TextSectionHeader h = header;
    h.firstPair = hand.first;
    h.pairCount = hand.count;
    char* text = TextDecompressor(tables, h).Decompress(reinterpret_cast<const std::uint8_t*>(stored.data()),
                                                        std::uint32_t(stored.size()));
    if (!text)
        return "<null>";
    std::string result(text);
    EXPECT_EQ(MemBlockSize(text), result.size() + 1);
    MemBlockFree(text);
    return result;
}

TEST(TextDecompressorTest, PlainCases)
{
    HandTables identity;
    HandTables tokens;
    tokens.Token(0x80, " the");
    tokens.Token(0x81, "\x80 end");  // a token inside a token is expanded again
    HandTables pairs;
    pairs.Codes(0x0141, 3);  // codes 01 41 .. 01 43
    pairs.Pair(0x0141, "ab");
    pairs.Pair(0x0143, "\x01" "Ac");  // nested: 01 43 holds 01 41
    struct Case {
        const char* name;
        const HandTables& tables;
        std::string stored, expected;
    } cases[] = {
        {"empty string", identity, "", ""},
        {"one byte", identity, "x", "x"},
        {"identity", identity, "In the beginning", "In the beginning"},
        {"one-byte string through the token level", tokens, "\x80", " the"},
        {"token in token", tokens, "a\x81.", "a the end."},
        {"pair", pairs, "x\x01" "Ay", "xaby"},
        {"nested pair", pairs, "\x01" "C!", "abc!"},
        {"same code twice in one run", pairs, "\x01" "A\x01" "A", "abab"},
        {"pairs then tokens", identity, "plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.tables, ConstantBuffer(64), c.stored), c.expected) << c.name;
}

TEST(TextDecompressorTest, QuirksAreKept)
{
    // The NUL written after the last copied byte needs one byte beyond the text's own NUL.
    HandTables identity;
    EXPECT_EQ(Expand(identity, ConstantBuffer(4), "abcd"), "<null>");
    EXPECT_EQ(Expand(identity, ConstantBuffer(6), "abcd"), "abcd");
    // A top limit of 0 leaves the string in the input, and only its first byte is copied.
    HandTables zeroLimit;
    zeroLimit.Codes(0, 1);
    EXPECT_EQ(Expand(zeroLimit, ConstantBuffer(16), "abc"), "a");
    // The linear rule: t = B0 + (B2 - B0) * n / B1, capped at B3 + 1.
    TextSectionHeader linear{};
    linear.bufferBase = 2;
    linear.bufferDivisor = 2;
    linear.bufferFactor = 6;
    linear.largestLength = 100;
    EXPECT_EQ(TextDecompressor::BufferSize(linear, 10), 2 + (4 * 10) / 2);
    linear.largestLength = 10;
    EXPECT_EQ(TextDecompressor::BufferSize(linear, 10), 11);
}

TEST(TextDecompressorTest, MalformedTablesAreRefused)
{
    DecompressionTables tables;
    HandTables cycle;
    cycle.Token(0x80, "a\x81");
    cycle.Token(0x81, "\x80");
    EXPECT_FALSE(cycle.Build(&tables));
    HandTables selfToken;
    selfToken.Token(0x80, "\x80");
    EXPECT_FALSE(selfToken.Build(&tables));

    HandTables outside;
    WriteBigEndian16(&outside.tokenTable[2 * 'q'], 40);  // past the blob
    EXPECT_FALSE(outside.Build(&tables));
    HandTables atNul;
    atNul.Token(0x80, "ab");
    WriteBigEndian16(&atNul.tokenTable[2 * 'q'], 3);  // the NUL after "ab"
    EXPECT_FALSE(atNul.Build(&tables));
    HandTables noLeadingNul;
    noLeadingNul.pairBlob = {'a', 'b'};
    noLeadingNul.Codes(0x0141, 1);
    WriteBigEndian16(&noLeadingNul.pairTable[0], 1);
    EXPECT_FALSE(noLeadingNul.Build(&tables));

    HandTables shortTokenTable;
    shortTokenTable.tokenTable.resize(510);
    EXPECT_FALSE(shortTokenTable.Build(&tables));
    HandTables shortPairTable;
    shortPairTable.Codes(0x0141, 4);
    shortPairTable.pairTable.resize(6);
    EXPECT_FALSE(shortPairTable.Build(&tables));
    HandTables noCodeAtAll;  // F + K - 1 below 0
    noCodeAtAll.Codes(0, 0);
    EXPECT_FALSE(noCodeAtAll.Build(&tables));
    HandTables pastTheLastCode;
    pastTheLastCode.Codes(0xFFF0, 0x20);
    EXPECT_FALSE(pastTheLastCode.Build(&tables));
}

TEST(TextDecompressorTest, MalformedStringsFailWithoutOverrunOrHang)
{
    HandTables selfPair;  // 01 41 expands to itself
    selfPair.Codes(0x0141, 1);
    selfPair.Pair(0x0141, "\x01" "A");
    EXPECT_EQ(Expand(selfPair, ConstantBuffer(64), "x\x01" "A"), "<null>");
    HandTables growing;  // 01 41 expands to itself and more
    growing.Codes(0x0141, 1);
    growing.Pair(0x0141, "z\x01" "A");
    EXPECT_EQ(Expand(growing, ConstantBuffer(200), "\x01" "A"), "<null>");
    HandTables bigToken;
    bigToken.Token(0x80, std::string(100, 'w'));
    EXPECT_EQ(Expand(bigToken, ConstantBuffer(40), "\x80"), "<null>");  // buffer too small
    HandTables identity;
    EXPECT_EQ(Expand(identity, ConstantBuffer(3), "abcdef"), "<null>");  // buffer below the string
    TextSectionHeader zeroDivisor = ConstantBuffer(64);
    zeroDivisor.bufferDivisor = 0;
    EXPECT_EQ(Expand(identity, zeroDivisor, "abc"), "<null>");
}

TEST(TextDecompressorTest, PairStringsAreSeparableUnlessTwoCodeBytesTouchAnywhereInTheBlob)
{
    // Codes 0x0141 to 0x0240: bytes 1 and 2 start codes. The blob is checked sixteen pairs
    // at a time and then byte by byte, so the faults sit on both sides of each step.
    for (std::size_t at : {0u, 5u, 14u, 15u, 16u, 17u, 30u, 31u, 38u}) {
        SCOPED_TRACE(at);
        auto tablesWith = [&](const std::string& inserted) {
            HandTables hand;
            hand.Codes(0x0141, 256);
            std::string text(40, 'x');
            text.replace(at, inserted.size(), inserted);
            hand.Pair(0x0141, "ab");
            hand.Pair(0x0142, text);
            auto tables = std::make_unique<DecompressionTables>();
            EXPECT_TRUE(hand.Build(tables.get()));
            return tables;
        };
        EXPECT_TRUE(tablesWith("\x01\x41")->PairStringsSeparable());
        EXPECT_FALSE(tablesWith("\x01\x02")->PairStringsSeparable());
        EXPECT_FALSE(tablesWith("\x02\x01\x41")->PairStringsSeparable());
    }
    HandTables endsInACodeByte;
    endsInACodeByte.Codes(0x0141, 256);
    endsInACodeByte.Pair(0x0141, "abc\x01");
    DecompressionTables tables;
    ASSERT_TRUE(endsInACodeByte.Build(&tables));
    EXPECT_FALSE(tables.PairStringsSeparable());
}

TEST(TextDecompressorTest, DirectExpansionOfSeparableStringsMatchesTheInPlaceWalk)
{
    // Random nested codes over high bytes 1-4, nested tokens, and random strings of them, in
    // buffers from roomy to too small: both ways give the same text or both fail.
    std::mt19937 random(7);
    int decoded = 0, failed = 0;
    for (int round = 0; round < 80; ++round) {
        HandTables hand;
        hand.Codes(0x0141, 3 * 256);
        std::vector<std::uint16_t> codes;
        auto symbol = [&](std::string& into) {
            if (!codes.empty() && random() % 2) {
                const std::uint16_t code = codes[random() % codes.size()];
                into += char(code >> 8);
                into += char(code & 0xFF);
            } else if (random() % 4 == 0) {
                into += char(0x80 + random() % 16);
            } else {
                into += char('a' + random() % 26);
            }
        };
        for (std::uint16_t code = 0x0141; code < 0x0141 + 40; ++code) {
            if ((code & 0xFF) < 0x41)
                continue;
            std::string text;
            const int parts = 1 + int(random() % 3);
            for (int p = 0; p < parts; ++p)
                symbol(text);
            hand.Pair(code, text);
            codes.push_back(code);
        }
        // Tokens 0x80 to 0x8F, each of letters and earlier tokens (a few long); in half the rounds code
        // byte 3 is a token too, for where it stands as a byte.
        for (std::uint8_t token = 0x80; token < 0x90; ++token) {
            std::string text;
            const int parts = 1 + int(random() % (random() % 4 ? 4 : 40));
            for (int p = 0; p < parts; ++p)
                text += token > 0x80 && random() % 3 == 0 ? char(0x80 + random() % (token - 0x80))
                                                          : char('a' + random() % 26);
            hand.Token(token, text);
        }
        if (round % 2)
            hand.Token(0x03, "\x81" "c");
        // Stored strings also hold code bytes before a byte that makes a code without a
        // string, or none, and lone code bytes, which touch the next one or end the string.
        auto storedSymbol = [&](std::string& into) {
            const auto kind = random() % 8;
            if (kind == 0) {
                into += char(1 + random() % 4);
                into += char(0x05 + random() % 0xFB);
            } else if (kind == 1 && random() % 4 == 0) {
                into += char(1 + random() % 4);
            } else {
                symbol(into);
            }
        };
        DecompressionTables tables;
        ASSERT_TRUE(hand.Build(&tables));
        ASSERT_TRUE(tables.PairStringsSeparable());
        for (int n = 0; n < 20; ++n) {
            std::string stored;
            const int symbols = 2 + int(random() % 12);
            for (int k = 0; k < symbols; ++k)
                storedSymbol(stored);
            TextSectionHeader header =
                ConstantBuffer(std::uint16_t(stored.size() + 1 + random() % (random() % 2 ? 200 : 60)));
            header.firstPair = hand.first;
            header.pairCount = hand.count;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(stored.data());
            char* direct = TextDecompressor(tables, header).Decompress(bytes, std::uint32_t(stored.size()));
            char* walked = TextDecompressor(tables, header, true).Decompress(bytes, std::uint32_t(stored.size()));
            ASSERT_EQ(direct == nullptr, walked == nullptr) << "round " << round << " string " << n;
            if (direct) {
                EXPECT_STREQ(direct, walked);
            }
            ++(direct ? decoded : failed);
            MemBlockFree(direct);
            MemBlockFree(walked);
        }
    }
    EXPECT_GT(decoded, 100);
    EXPECT_GT(failed, 20);
}

TEST(TextDecompressorTest, NestingIsBoundedWhereverACodeIsFirstMet)
{
    // Code n holds code n - 1 and an 'a': code n expands to n + 1 letters, n + 1 deep.
    HandTables chain;
    auto code = [](int n) { return std::uint16_t((1 + n / 224) << 8 | (0x20 + n % 224)); };
    chain.Codes(code(0), std::uint16_t(code(2999) - code(0) + 1));
    chain.Pair(code(0), "ab");
    for (int n = 1; n < 3000; ++n)
        chain.Pair(code(n), std::string{char(code(n - 1) >> 8), char(code(n - 1) & 0xFF), 'a'});
    auto stored = [&](int n) { return std::string{char(code(n) >> 8), char(code(n) & 0xFF)}; };
    // Too deep, first from the top of the chain, then a code below the bound, met after it.
    EXPECT_EQ(Expand(chain, ConstantBuffer(4000), stored(2999)), "<null>");
    EXPECT_EQ(Expand(chain, ConstantBuffer(4000), stored(1500)), "ab" + std::string(1500, 'a'));
}

}  // namespace
