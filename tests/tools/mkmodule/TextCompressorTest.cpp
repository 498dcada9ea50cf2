// The compressor's chosen tables: every stored string decodes back through the reader's own
// decompressor, whatever bytes, repeats and empty texts it is given; the codes used most
// become tokens beside the words; the same texts give the same tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PAL/system/MemBlock.h"
#include "content/modules/TextDecompressor.h"
#include "tools/mkmodule/TextCompressor.h"

namespace {

ByteString Bytes(const std::string& text) { return ByteString(text.begin(), text.end()); }

RecordView View(const ByteString& bytes) { return {bytes.data(), std::uint32_t(bytes.size())}; }

// Verses that repeat with changes, as a Bible's do, numbered so that no two are the same.
std::vector<ByteString> Verses(std::size_t count)
{
    const std::string openings[] = {"And the LORD said unto Moses, ", "And it came to pass, when the king ",
                                    "For the earth was without form, ", "Then they went up unto the city, "};
    const std::string endings[] = {"and they did eat.", "that he might go; and he went.",
                                   "which is by the sea, as the sand.", "but the people heard not."};
    std::vector<ByteString> verses;
    for (std::size_t i = 0; i < count; ++i)
        verses.push_back(Bytes(openings[i % 4] + endings[(i / 4) % 4] + " " + std::to_string(i)));
    return verses;
}

ByteString Range(int from, int to)
{
    ByteString bytes;
    for (int c = from; c <= to; ++c)
        bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

// Decodes every stored string with tables built from the output, as a reader builds them.
void ExpectDecodesBack(const CompressedText& c, const std::vector<ByteString>& texts)
{
    DecompressionTables tables;
    ASSERT_TRUE(tables.Build(View(c.tokenBlob), View(c.tokenTable), View(c.pairBlob), View(c.pairTable),
                             c.parameters.firstPair, c.parameters.pairCount));
    ASSERT_EQ(c.stored.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        char* text = TextDecompressor(tables, c.parameters).Decompress(c.stored[i].data(),
                                                                       std::uint32_t(c.stored[i].size()));
        ASSERT_NE(text, nullptr) << "text " << i;
        EXPECT_EQ(ByteString(text, text + MemBlockSize(text) - 1), texts[i]) << "text " << i;
        MemBlockFree(text);
    }
}

// Token strings, as the reader finds them, that no word token can be: a word token is a space
// and letters.
bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0; }

std::size_t TokensBeyondWords(const CompressedText& c)
{
    DecompressionTables tables;
    EXPECT_TRUE(tables.Build(View(c.tokenBlob), View(c.tokenTable), View(c.pairBlob), View(c.pairTable),
                             c.parameters.firstPair, c.parameters.pairCount));
    std::size_t count = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const BlobString& token = tables.Token(static_cast<std::uint8_t>(byte));
        if (!token.bytes)
            continue;
        bool word = token.bytes[0] == ' ';
        for (std::uint16_t i = 1; i < token.length; ++i)
            word = word && IsLetter(token.bytes[i]);
        count += word ? 0 : 1;
    }
    return count;
}

TEST(TextCompressor, ChosenTablesDecodeBackAndAreChosenAlike)
{
    std::vector<ByteString> withRepeats = Verses(600);
    withRepeats.insert(withRepeats.begin() + 10, ByteString{});
    withRepeats.push_back(ByteString(5000, 'a'));
    withRepeats.push_back(ByteString{});
    std::string abc;
    for (int i = 0; i < 1500; ++i)
        abc += "abc, and the ";
    withRepeats.push_back(Bytes(abc));
    // Every byte above the control bytes but a few, so that tokens are scarce and the words
    // and the codes share them; then every byte there is, so that nothing is left to code by.
    std::vector<ByteString> fewSpare = withRepeats;
    fewSpare.push_back(Range(0x20, 0xF7));
    std::vector<ByteString> everyByte = withRepeats;
    everyByte.push_back(Range(1, 255));
    struct Case {
        const char* name;
        std::vector<ByteString> texts;
        bool coded;
    } cases[] = {
        {"verses, repeats and empty texts", withRepeats, true},
        {"eight token bytes spare", fewSpare, true},
        {"every byte used", everyByte, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompressedText first, second;
        std::string error;
        ASSERT_TRUE(CompressTexts(c.texts, CompressorOptions{}, &first, &error)) << error;
        ExpectDecodesBack(first, c.texts);
        EXPECT_EQ(first.storedRaw, 0u);
        std::size_t stored = 0, original = 0;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            stored += first.stored[i].size();
            original += c.texts[i].size();
        }
        if (c.coded) {
            EXPECT_GT(first.pairCount, 0u);
            EXPECT_GT(TokensBeyondWords(first), 0u);
            EXPECT_LT(stored * 4, original);
        } else {
            EXPECT_EQ(first.tokenCount + first.pairCount, 0u);
            EXPECT_EQ(first.stored, c.texts);
        }

        ASSERT_TRUE(CompressTexts(c.texts, CompressorOptions{}, &second, &error)) << error;
        EXPECT_EQ(second.tokenBlob, first.tokenBlob);
        EXPECT_EQ(second.tokenTable, first.tokenTable);
        EXPECT_EQ(second.pairBlob, first.pairBlob);
        EXPECT_EQ(second.pairTable, first.pairTable);
        EXPECT_EQ(second.stored, first.stored);
        EXPECT_EQ(std::memcmp(&second.parameters, &first.parameters, sizeof first.parameters), 0);
    }
}

TEST(TextCompressor, RefusesATextHoldingNul)
{
    const std::vector<ByteString> texts = {Bytes("in the beginning"), ByteString{'a', 0, 'b'}};
    CompressedText out;
    std::string error;
    EXPECT_FALSE(CompressTexts(texts, CompressorOptions{}, &out, &error));
    EXPECT_EQ(error, "a text holds a NUL byte");
}

}  // namespace
