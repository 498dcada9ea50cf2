// The concordance dump: every entry with the stop mark, in index order.
#include "tools/mkmodule/ConcordanceDump.h"

#include "PAL/system/MemBlock.h"
#include "content/modules/ConcordanceModule.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/CodePage1252.h"

// Walks the word index and writes a line for each entry with the stop mark. The entry number joins
// the parts: the address table turns it into the place of a verse list, and the book table section
// decodes that list into a memory block, which is freed once its line is written. A failure sets
// error and returns false, and lines already written to out stay there.
bool DumpConcordanceModule(const DatabaseIdentity& identity, const Versification& versification, std::ostream& out,
                           std::string* error)
{
    CConcordanceModule module;
    if (!module.Open(&identity, 0, 0)) {
        *error = "the module does not open (status " + std::to_string(module.Status()) + ")";
        return false;
    }
    CWordIndexSection& words = module.Words();
    for (std::uint32_t entry = 0; entry < words.Header()->total; ++entry) {
        if (!words.HasStopMark(entry))
            continue;
        const char* key = words.KeyOfEntry(entry);
        if (!key) {
            *error = "entry " + std::to_string(entry) + " does not decode";
            return false;
        }
        out << Windows1252ToUtf8(reinterpret_cast<const std::uint8_t*>(key), std::char_traits<char>::length(key))
            << '\t' << entry;
        auto* verses = module.Books().DecodeVerseList(module.Addresses().EntryAddress(entry));
        if (!verses) {
            *error = "the verse list of entry " + std::to_string(entry) + " does not decode";
            return false;
        }
        // The block holds 16-bit verse indexes, so its byte size halved is their count.
        const std::uint32_t count = MemBlockSize(verses) / 2;
        out << '\t' << count << '\t';
        for (std::uint32_t i = 0; i < count; ++i) {
            u16 book = 0, chapter = 0, verse = 0;
            versification.SplitVerseIndex(static_cast<VerseIndex>(verses[i]), &book, &chapter, &verse);
            // The split parts count from zero: 0, 0, 0 prints as 1:1:1.
            out << (i ? " " : "") << book + 1 << ':' << chapter + 1 << ':' << verse + 1;
        }
        out << '\n';
        MemBlockFree(verses);
    }
    return true;
}
