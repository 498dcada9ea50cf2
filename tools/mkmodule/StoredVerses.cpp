// The walk over a Bible module's stored verses.
#include "tools/mkmodule/StoredVerses.h"

#include "PAL/system/MemBlock.h"
#include "content/modules/BibleTextSection.h"
#include "content/references/Versification.h"

bool ForEachStoredVerse(CBibleTextSection& text, const Versification& versification,
                        const std::function<void(std::uint32_t index, char* verse)>& visit, std::string* error)
{
    for (std::uint32_t index = 0; index < kVerseCount; ++index) {
        const SectionPosition at = versification.SectionOfVerse(static_cast<VerseIndex>(index));
        TextAddress address;
        const CBibleTextSection::VerseLookup found = text.FindVerseText({at.section, at.verseInSection}, &address);
        if (found == CBibleTextSection::VerseLookup::kAbsent)
            continue;
        // A module cut short or damaged loses verses of a section it has: that is no absent verse.
        char* verse = found == CBibleTextSection::VerseLookup::kFound ? text.Decompress(address) : nullptr;
        if (!verse) {
            *error = "verse index " + std::to_string(index) +
                     (found == CBibleTextSection::VerseLookup::kFound ? " does not decompress"
                                                                       : " lies outside the module");
            return false;
        }
        visit(index, verse);
        MemBlockFree(verse);
    }
    return true;
}
