// Fuzz target: a content module file from outside is opened as a Bible text module and as a
// cross-reference module, and every string its index names is found and decompressed.
#include <cstdint>

#include "PAL/system/MemBlock.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/CrossReferenceModule.h"
#include "tests/fuzz/FuzzModuleFile.h"

namespace {

void DecompressEveryString(CBibleTextSection& text)
{
    const TextSectionHeader* header = text.Header();
    // The count follows the header's own claim: 2 index records with 3 strings per entry give
    // 6144, of which the loop tries the first 1024.
    const std::uint32_t strings = std::uint32_t(header->indexRecords) * 1024 * header->stringsPerEntry;
    for (std::uint32_t i = 0; i < strings && i < 1024; ++i) {
        const TextAddress address = text.StringAddress(i);
        if (!IsNoAddress(address))
            MemBlockFree(text.Decompress(address));
    }
    // These addresses come from VerseTextAddress, not the string index, and go to Decompress
    // without the IsNoAddress test made above.
    for (std::uint16_t s = 0; s < 3; ++s)
        MemBlockFree(text.Decompress(text.VerseTextAddress({s, 0})));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MakeFuzzDeviceFolder("module");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DatabaseIdentity identity = WriteFuzzModuleFile(data, size, 0x42424C45, 0x56414461);
    {
        // The scope closes this module before the same file is opened again, under the same
        // identity, as cross-references.
        CBibleTextModule bible;
        if (bible.Open(&identity, 0, 0)) {
            DecompressEveryString(bible.Text());
            MemBlockFree(bible.GetInfoText());
        }
    }
    {
        CCrossReferenceModule references;
        if (references.Open(&identity, 0, 0)) {
            // The fixed bounds here and below ignore the module's own counts, so a small module is
            // also asked for verses and entries it does not hold.
            for (std::uint16_t verse = 0; verse < 16; ++verse)
                MemBlockFree(references.Verses().FindVerseEntries(verse));
            for (std::uint32_t entry = 0; entry < 16; ++entry)
                MemBlockFree(references.Lists().CopyReferenceList(references.Addresses().EntryAddress(entry)));
        }
    }
    return 0;
}
