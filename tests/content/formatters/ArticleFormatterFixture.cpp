// Dictionaries of the article formatter tests, and the helpers that lay their texts out.
#include "ArticleFormatterFixture.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "tools/mkmodule/PdbWriter.h"

// Both bytes of out are cleared because no prefix is reported. The caller gets the decompressed
// block and must free it, as HeadwordOf does through TextOfBlock.
char* ArticleTestHost::GetDictionaryEntryTitle(CDictionaryModule* dictionary, u32 entry, u8 out[2])
{
    out[0] = out[1] = 0;
    return dictionary->Text().Decompress(dictionary->LocateEntry(entry));
}

void ArticleFormatterTest::TearDown()
{
    // The open list holds bare pointers to the modules in opened, so the formatter, that list and
    // the view are emptied before the modules are destroyed. The base class goes last.
    articles.Clear();
    articleHost.dictionaries.clear();
    view.reset();
    opened.clear();
    VerseFormatterTest::TearDown();
}

bool ArticleFormatterTest::AddDictionary(const std::string& name, const char (&type)[5], u16 kind,
                                         const std::vector<ArticleLine>& lines)
{
    const auto bytes = [](const std::string& s) { return ByteString(s.begin(), s.end()); };
    DictionaryInput input;
    input.identity.name = name;
    // The first letter goes into the top byte: "EASD" gives 0x45415344. The u8 casts keep a
    // negative char from spreading its sign bits over the other letters.
    input.identity.type = u32(u8(type[0])) << 24 | u32(u8(type[1])) << 16 | u32(u8(type[2])) << 8 | u8(type[3]);
    input.identity.version = 130;
    input.code = bytes("DIC");
    input.formatKind = kind;
    for (const ArticleLine& line : lines)
        input.articles.push_back({bytes(line.headword), bytes(line.headword), bytes(line.article)});
    PdbContents contents;
    std::string error;
    if (!BuildDictionaryModule(input, CompressorOptions{}, &contents, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    const std::string file = name + ".pdb";
    if (!WritePdbFile(root / "My Documents" / "Orvane" / file, contents))
        return false;
    // Type and creator come from the built contents, so the module is opened under the identity
    // that was written. The path is the device form of the file just placed below root.
    DatabaseIdentity identity{};
    identity.type = contents.type;
    identity.creator = contents.creator;
    if (!SetIdentityPath(&identity, ("\\My Documents\\Orvane\\" + file).c_str()))
        return false;
    auto module = std::make_unique<CDictionaryModule>();
    if (!module->Open(&identity, 0, 0))
        return false;
    // The list index is the order of the AddDictionary calls. The bare pointer stays good when
    // opened grows, since only the unique_ptr moves.
    articleHost.dictionaries.push_back(module.get());
    opened.push_back(std::move(module));
    return true;
}

textview_test::TestTextView& ArticleFormatterTest::Show(void* markup)
{
    textview_test::TestTextView& v = MakeView(240, 320);
    v.SetFormatter(&articles);
    EXPECT_TRUE(v.SetText(markup));
    v.LayoutAll();
    return v;
}

std::vector<u8> ArticleFormatterTest::WordBlock(const std::string& words, u16 language)
{
    // Six header bytes, the words and a NUL: "grace" takes 12 bytes, and the size field says 12.
    // The word count is one more than the spaces, or 0 for an empty text.
    std::vector<u8> block(6 + words.size() + 1, 0);
    const u16 size = static_cast<u16>(block.size());
    u16 count = words.empty() ? 0 : 1;
    for (char c : words)
        count = static_cast<u16>(count + (c == ' '));
    std::memcpy(&block[0], &size, 2);
    std::memcpy(&block[2], &language, 2);
    std::memcpy(&block[4], &count, 2);
    std::memcpy(&block[6], words.data(), words.size());
    return block;
}

void* ArticleFormatterTest::Find(const std::string& words, u32** single, u16 language)
{
    const std::vector<u8> bytes = WordBlock(words, language);
    void* block = MemBlockNew(static_cast<u32>(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    void* result = articles.FindInDictionaries(static_cast<const u8*>(block), single);
    MemBlockFree(block);
    return result;
}

std::string ArticleFormatterTest::TextOfBlock(void* block)
{
    if (!block)
        return "<null>";
    std::string text(static_cast<const char*>(block), MemBlockSize(block));
    MemBlockFree(block);
    if (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

std::string ArticleFormatterTest::Base52Digits(u32 number, int digits)
{
    static const char kDigits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string out(static_cast<std::size_t>(digits), 'a');
    // Filled from the last digit: 53 in six digits gives "aaaabb". A number too large for the
    // digits loses its top part.
    for (int i = digits - 1; i >= 0; --i, number /= 52)
        out[static_cast<std::size_t>(i)] = kDigits[number % 52];
    return out;
}

std::string ArticleFormatterTest::StringRef(char letter, u32 number) { return letter + Base52Digits(number, 6); }

u32 ArticleFormatterTest::EntryOf(u16 dictionary, const std::string& word) const
{
    u16 io[3] = {0, 0, 0};
    EXPECT_TRUE(articleHost.dictionaries[dictionary]->LookupWord(word.c_str(), io));
    // The lookup returns the entry in two halves, the low one first. A word that is not found
    // fails the test, yet the call still returns a number.
    return io[0] | u32(io[1]) << 16;
}

std::string ArticleFormatterTest::HeadwordOf(u16 dictionary, u32 entry)
{
    u8 flags[2];
    CDictionaryModule* module = articleHost.dictionaries[dictionary];
    return TextOfBlock(articleHost.GetDictionaryEntryTitle(module, entry, flags));
}
