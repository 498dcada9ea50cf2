// Reading the article modules back through the reader's classes: the dump and the lookups.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PAL/system/MemBlock.h"
#include "content/databases/CatalogueRecords.h"
#include "content/modules/CommentaryModule.h"
#include "content/modules/DictionaryModule.h"
#include "content/modules/KeyNormalization.h"
#include "content/modules/StrongsLexiconModule.h"
#include "content/references/StrongsNumber.h"
#include "content/references/Versification.h"
#include "host/sys/DeviceFolder.h"
#include "tools/mkmodule/ArticleCommands.h"
#include "tools/mkmodule/ArticleText.h"
#include "tools/mkmodule/StrongsNumberText.h"
#include "tools/mkmodule/WordListBuilder.h"

namespace {

// The data manager opens device paths: the file's folder stands for the device root.
bool IdentityOfFile(const char* path, DatabaseIdentity* identity)
{
    // A bare file name has no parent folder, so the path is made absolute before it is split. For
    // /a/b/x.pdb the device root becomes /a/b and the identity's path "\x.pdb".
    const std::filesystem::path absolute = std::filesystem::absolute(path);
    host::sys::SetDeviceRoot(absolute.parent_path());
    *identity = DatabaseIdentity{};
    if (!SetIdentityPath(identity, ("\\" + absolute.filename().string()).c_str()))
        return false;
    // Asks for the type and creator alone; zero means success. The creator then decides which
    // module class reads the file.
    return DmDatabaseInfo(0, identity->path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, &identity->type, &identity->creator) == 0;
}

// The decompressed text at an address in UTF-8, or null when it does not decompress.
bool TextAt(CTextSection& text, const TextAddress& address, std::string* out, std::string_view latinFaceLetters = {})
{
    // An address that stands for no text gives null without a call to Decompress, so both cases
    // end as false with *out unchanged.
    char* stored = IsNoAddress(address) ? nullptr : text.Decompress(address);
    // The stored text ends in a zero byte, which the block's size counts, hence the size less one.
    // The conversion copies the bytes, so the block can be freed straight after it.
    if (!stored)
        return false;
    *out = ArticleTextToUtf8(reinterpret_cast<const std::uint8_t*>(stored), MemBlockSize(stored) - 1, latinFaceLetters);
    MemBlockFree(stored);
    return true;
}

// Works for the three module classes because each has Open and Status. It prints its own message,
// so callers just return 1.
template <typename Module>
bool OpenModule(const char* path, Module* module)
{
    DatabaseIdentity identity;
    if (!IdentityOfFile(path, &identity) || !module->Open(&identity, 0, 0)) {
        std::fprintf(stderr, "mkmodule: %s: the module does not open (status %u)\n", path, module->Status());
        return false;
    }
    return true;
}

// A look-up key the module's kind cannot read: why, and the failure status.
int KeyError(const std::string& key, const char* why)
{
    // 2 is also the status for wrong usage; a file that does not read or a key that is not found
    // gives 1.
    std::fprintf(stderr, "mkmodule: cannot read the key \"%s\": %s\n", key.c_str(), why);
    return 2;
}

// The place of a commentary entry number in the TSV's numbering.
std::string PlaceOfEntry(const Versification& versification, int range, std::uint16_t key)
{
    // range is 0 for books, 1 for chapters and 2 for verses. Keys count from 0 and the TSV from 1,
    // so book key 42 prints as book 43.
    u16 book = 0, chapter = 0, verse = 0;
    if (range == 0)
        return std::to_string(key + 1) + "\t0\t0";
    if (range == 1) {
        // The global chapter back to book and chapter.
        for (book = 0; book < kBookCount; ++book) {
            // Books are tried in ascending order, so the first one that ends beyond the key holds
            // it. With a first global chapter of 50 and 40 chapters, key 52 gives 52 - 50 + 1,
            // chapter 3.
            const u16 first = versification.GlobalChapterIndex(book, 0);
            if (key < first + versification.ChaptersInBook(book))
                return std::to_string(book + 1) + "\t" + std::to_string(key - first + 1) + "\t0";
        }
        // A key past the last book still gets a line, with question marks for its place, so its
        // text is not lost from the dump.
        return "?\t?\t?";
    }
    versification.SplitVerseIndex(key, &book, &chapter, &verse);
    return std::to_string(book + 1) + "\t" + std::to_string(chapter + 1) + "\t" + std::to_string(verse + 1);
}

// The articles of an entry in chain order; false when the chain does not read back.
bool ArticlesOf(CCommentaryModule& module, std::uint16_t entry, std::vector<std::uint16_t>* out)
{
    // The block holds 16-bit article numbers, so half its size is their count. They are copied out
    // because the block is freed here.
    std::uint16_t* articles = module.Entries().ArticlesOfEntry(entry);
    if (!articles)
        return false;
    out->assign(articles, articles + MemBlockSize(articles) / 2);
    MemBlockFree(articles);
    return true;
}

// The text is fetched before anything is written, so a failure leaves no half line in the output.
bool PrintArticle(CCommentaryModule& module, std::uint16_t article, const std::string& place)
{
    std::string text;
    if (!TextAt(module.Text(), module.Text().StringAddress(article), &text))
        return false;
    std::cout << place << '\t' << text << '\n';
    return true;
}

// Stops at the first article that fails; the lines already printed stay in the output.
bool PrintArticles(CCommentaryModule& module, std::uint16_t entry, const std::string& place)
{
    std::vector<std::uint16_t> articles;
    bool ok = ArticlesOf(module, entry, &articles);
    for (std::size_t i = 0; ok && i < articles.size(); ++i)
        ok = PrintArticle(module, articles[i], place);
    return ok;
}

// The verse articles, an article that the following verses of its chapter share printed once
// with the verses as a range ("43 3 1-21"), as the builder's input gives a passage.
bool PrintVerseArticles(CCommentaryModule& module, const Versification& versification)
{
    CCommentaryEntryIndex& index = module.Entries();
    // Verse key to article numbers, in key order. All chains are collected before the first line
    // is printed, because the end of a range depends on the verses after it.
    std::map<std::uint16_t, std::vector<std::uint16_t>> chains;
    // The counter is wider than the key so that the loop can end. The map gets a node just for
    // keys with an entry, which lets the range search below stop at a gap.
    for (std::uint32_t key = 0; key < 0xFFFF; ++key) {
        const std::uint16_t entry = index.ThirdRangeEntry(static_cast<std::uint16_t>(key));
        if (entry != CEntryIndexSection::kNoEntry && !ArticlesOf(module, entry, &chains[static_cast<std::uint16_t>(key)]))
            return false;
    }
    // A range must stay within one chapter, since its printed form gives the book and chapter
    // once.
    auto chapterOf = [&](std::uint16_t verse) {
        u16 book = 0, chapter = 0, number = 0;
        versification.SplitVerseIndex(verse, &book, &chapter, &number);
        return std::pair{book, chapter};
    };
    std::set<std::pair<std::uint16_t, std::uint16_t>> printed;  // {verse, article}
    for (const auto& [key, articles] : chains) {
        // Articles are matched by number, not by text. The copy that BuildCommentaryModule makes
        // of a passage's article has its own number and so prints on its own line.
        for (std::uint16_t article : articles) {
            // An article already covered by a range from an earlier verse is skipped here.
            if (!printed.insert({key, article}).second)
                continue;
            // Moves last forward while the next key exists, lies in the same chapter and holds the
            // same article. If keys 100 to 102 share article 7, key 100 ends with last = 102 and
            // marks all three, so 101 and 102 print nothing for it. Keys stay below 0xFFFF, so
            // last + 1 does not wrap.
            std::uint16_t last = key;
            for (auto next = chains.find(static_cast<std::uint16_t>(last + 1));
                 next != chains.end() && chapterOf(next->first) == chapterOf(key) &&
                 std::find(next->second.begin(), next->second.end(), article) != next->second.end();
                 next = chains.find(static_cast<std::uint16_t>(last + 1))) {
                last = next->first;
                printed.insert({last, article});
            }
            std::string place = PlaceOfEntry(versification, 2, key);
            // The end is the verse number alone: a passage from verse 1 whose last key splits to
            // verse index 20 prints as "1-21". A single verse gets no suffix.
            if (last != key) {
                u16 book = 0, chapter = 0, verse = 0;
                versification.SplitVerseIndex(last, &book, &chapter, &verse);
                place += "-" + std::to_string(verse + 1);
            }
            if (!PrintArticle(module, article, place))
                return false;
        }
    }
    return true;
}

// Prints the book articles, then the chapter articles, then the verse articles, so the lines do
// not follow the order of the text. Verses go through their own function because passages are
// joined there.
int DumpCommentary(const char* path)
{
    CCommentaryModule module;
    if (!OpenModule(path, &module))
        return 1;
    Versification versification;
    CCommentaryEntryIndex& index = module.Entries();
    for (int range = 0; range < 2; ++range) {
        for (std::uint32_t key = 0; key < 0xFFFF; ++key) {
            const auto k = static_cast<std::uint16_t>(key);
            // The builder's three levels are three ranges of the index, each with its own key
            // numbering, so the same k means a book in one and a chapter in the other.
            const std::uint16_t entry = range == 0 ? index.FirstRangeEntry(k) : index.SecondRangeEntry(k);
            if (entry != CEntryIndexSection::kNoEntry &&
                !PrintArticles(module, entry, PlaceOfEntry(versification, range, k))) {
                std::fprintf(stderr, "mkmodule: %s: entry %u does not read back\n", path, entry);
                return 1;
            }
        }
    }
    if (!PrintVerseArticles(module, versification)) {
        std::fprintf(stderr, "mkmodule: %s: a verse's articles do not read back\n", path);
        return 1;
    }
    return 0;
}

// The headword and article of a dictionary entry.
bool PrintDictionaryEntry(CDictionaryModule& module, std::uint32_t entry)
{
    // The word list's address table points at the headword. The builder stores the article as the
    // string right after it, so the entry number is enough to reach both.
    std::string headword, article;
    if (!TextAt(module.Text(), module.LocateEntry(entry), &headword) ||
        !TextAt(module.Text(), module.ArticleTextAddress(entry), &article))
        return false;
    std::cout << headword << '\t' << article << '\n';
    return true;
}

// Goes through the word list in entry order, which is the order of the normalised keys and not
// that of the input TSV.
int DumpDictionary(const char* path)
{
    CDictionaryModule module;
    if (!OpenModule(path, &module))
        return 1;
    const WordListSection& list = module.WordList(0);
    for (std::uint32_t entry = 0; entry < list.EntryCount(); ++entry) {
        char* key = module.EntryKeyText({entry, 0});
        const std::uint32_t length = key ? MemBlockSize(key) - 1 : 0;
        const bool standIn = key && length > 0 && key[length - 1] == kStandInKeyEnd;
        MemBlockFree(key);
        if (!key || (!standIn && !PrintDictionaryEntry(module, entry))) {
            std::fprintf(stderr, "mkmodule: %s: entry %u does not read back\n", path, entry);
            return 1;
        }
    }
    return 0;
}

// Goes from code to text by way of the key table. False means either that the code is not in the
// module or that its text does not read.
bool PrintLexiconEntry(CStrongsLexiconModule& module, std::uint32_t code)
{
    // The low 24 bits with the highest byte first, as BuildLexiconModule writes its keys: 0x012345
    // becomes 01 23 45.
    const std::uint8_t key[3] = {std::uint8_t(code >> 16), std::uint8_t(code >> 8), std::uint8_t(code)};
    KeyTableEntry found{};
    std::string article;
    if (!module.FindKey(key, sizeof key, &found) || !TextAt(module.Text(), module.EntryTextAddress(found.entry), &article, kLexiconLatinFaceLetters))
        return false;
    u8 number[8] = {};
    u8* cursor = number;
    // Moves the cursor past what it writes, so the number is the bytes from the start of the
    // buffer to the cursor, with no terminator needed.
    AppendStrongsNumber(&cursor, code);
    std::cout << std::string(number, cursor) << '\t' << article << '\n';
    return true;
}

int DumpLexicon(const char* path)
{
    CStrongsLexiconModule module;
    if (!OpenModule(path, &module))
        return 1;
    // Every valid code is tried, so that the dump goes through the key search.
    for (std::uint32_t code = 5; code < 20000 * 5; ++code)
        if (IsValidStrongsNumber(code))
            PrintLexiconEntry(module, code);
    return 0;
}

}  // namespace

bool IsArticleModuleFile(const char* path)
{
    DatabaseIdentity identity;
    return IdentityOfFile(path, &identity) &&
           (identity.creator == kCommentaryCreator || identity.creator == kDictionaryCreator ||
            identity.creator == kLexiconCreator);
}

// Call it for files that IsArticleModuleFile accepts: a creator that is neither commentary nor
// dictionary is taken for a lexicon.
int DumpArticleModule(const char* path)
{
    DatabaseIdentity identity;
    if (!IdentityOfFile(path, &identity))
        return 1;
    if (identity.creator == kCommentaryCreator)
        return DumpCommentary(path);
    if (identity.creator == kDictionaryCreator)
        return DumpDictionary(path);
    return DumpLexicon(path);
}

int RunLookupCommand(int argc, char** argv)
{
    // The program name, the command, the module and the key. A commentary key has spaces, so it
    // must be quoted to arrive as one argument.
    if (argc != 4) {
        std::fprintf(stderr, "usage: mkmodule lookup MODULE.pdb KEY\n");
        return 2;
    }
    DatabaseIdentity identity;
    if (!IdentityOfFile(argv[2], &identity)) {
        std::fprintf(stderr, "mkmodule: cannot read %s\n", argv[2]);
        return 1;
    }
    const std::string key = argv[3];
    bool found = false;
    if (identity.creator == kCommentaryCreator) {
        CCommentaryModule module;
        Versification versification;
        unsigned book = 0, chapter = 0, verse = 0;
        char rest = 0;
        if (!OpenModule(argv[2], &module))
            return 1;
        // Exactly three conversions must succeed. "43 3" gives two, and "43 3 16 x" gives four
        // because the last %c catches what follows the numbers.
        if (std::sscanf(key.c_str(), "%u %u %u %c", &book, &chapter, &verse, &rest) != 3 || book < 1 ||
            book > kBookCount)
            return KeyError(key, "a commentary key is book, chapter and verse as numbers separated by spaces "
                                 "(\"43 3 16\"; chapter 0 for a book's article, verse 0 for a chapter's)");
        // From here places count from 0 as in the index: "43 3 16" becomes book 42, chapter 2,
        // verse 15. The tests run left to right, so chapter - 1 is taken only for a chapter known
        // to exist.
        const auto b = static_cast<u16>(book - 1);
        // A chapter or verse past its book's end would name another book's verse.
        if ((chapter == 0 && verse != 0) || chapter > versification.ChaptersInBook(b) ||
            (chapter > 0 && verse > versification.VersesInChapter(b, static_cast<u16>(chapter - 1)))) {
            std::fprintf(stderr, "mkmodule: %s: no such place: %s\n", argv[2], key.c_str());
            return 1;
        }
        CCommentaryEntryIndex& index = module.Entries();
        const std::uint16_t entry =
            chapter == 0 ? index.FirstRangeEntry(b)
            : verse == 0 ? index.SecondRangeEntry(versification.GlobalChapterIndex(b, static_cast<u16>(chapter - 1)))
                         : index.ThirdRangeEntry(
                               versification.VerseIndex(b, static_cast<u16>(chapter - 1), static_cast<u16>(verse - 1)));
        // The key is printed as it was typed in place of the TSV's book, chapter and verse
        // columns.
        found = entry != CEntryIndexSection::kNoEntry && PrintArticles(module, entry, key);
    } else if (identity.creator == kDictionaryCreator) {
        CDictionaryModule module;
        if (!OpenModule(argv[2], &module))
            return 1;
        // The typed word is converted from UTF-8 to the module's text coding, then normalised by
        // the key type stored in the word list itself, so that it can be compared with the list's
        // keys.
        const ByteString stored = Utf8ToArticleText(key, false).text;
        const std::uint8_t options[3] = {0, 0, 0};
        const std::uint16_t keyType = module.WordList(0).KeyType();
        char* word = NormalizeKeyEx(keyType, std::string(stored.begin(), stored.end()).c_str(), keyType, options);
        std::uint16_t io[3] = {0, 0, 0};
        if (word && module.LookupWord(word, io)) {
            // The entry number comes back in two 16-bit halves, the low one first: {2, 1} is
            // 65538. The value kNoKeyStartsWith names no entry and counts as not found.
            const std::uint32_t entry = io[0] | std::uint32_t(io[1]) << 16;
            found = entry != CDictionaryModule::kNoKeyStartsWith && PrintDictionaryEntry(module, entry);
        }
        MemBlockFree(word);
    } else if (identity.creator == kLexiconCreator) {
        CStrongsLexiconModule module;
        std::uint32_t code = 0;
        if (!OpenModule(argv[2], &module))
            return 1;
        if (!ParseStrongsNumber(key, &code))
            return KeyError(key, "a lexicon key is a Strong's number, G or H and the number (\"G25\", \"H430a\")");
        found = PrintLexiconEntry(module, code);
    }
    else
        return KeyError(key, "this module is no commentary, dictionary or lexicon");
    // The message goes to the error stream, so the standard output holds nothing but entries.
    if (!found)
        std::fprintf(stderr, "mkmodule: %s: nothing under %s\n", argv[2], key.c_str());
    return found ? 0 : 1;
}
