// Fuzz target: a content module file from outside is opened as a Bible text module and as a
// cross-reference module, and every string its index names is found and decompressed.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PAL/system/MemBlock.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/CrossReferenceModule.h"
#include "host/sys/DeviceFolder.h"

namespace {

std::filesystem::path g_root;

void RemoveRoot() { std::filesystem::remove_all(g_root); }

void DecompressEveryString(CBibleTextSection& text)
{
    const TextSectionHeader* header = text.Header();
    const std::uint32_t strings = std::uint32_t(header->indexRecords) * 1024 * header->stringsPerEntry;
    for (std::uint32_t i = 0; i < strings && i < 1024; ++i) {
        const TextAddress address = text.StringAddress(i);
        if (!IsNoAddress(address))
            MemBlockFree(text.Decompress(address));
    }
    for (std::uint16_t s = 0; s < 3; ++s)
        MemBlockFree(text.Decompress(text.VerseTextAddress({s, 0})));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "module-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "module fuzzer: no temporary folder\n");
        std::abort();
    }
    g_root = pattern;
    std::atexit(RemoveRoot);
    host::sys::SetDeviceRoot(g_root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(g_root / "Fuzz.pdb", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    DatabaseIdentity identity{};
    identity.type = 0x42424C45;
    identity.creator = 0x56414461;
    SetIdentityPath(&identity, "\\Fuzz.pdb");
    {
        CBibleTextModule bible;
        if (bible.Open(&identity, 0, 0)) {
            DecompressEveryString(bible.Text());
            MemBlockFree(bible.GetInfoText());
        }
    }
    {
        CCrossReferenceModule references;
        if (references.Open(&identity, 0, 0)) {
            for (std::uint16_t verse = 0; verse < 16; ++verse)
                MemBlockFree(references.Verses().FindVerseEntries(verse));
            for (std::uint32_t entry = 0; entry < 16; ++entry)
                MemBlockFree(references.Lists().CopyReferenceList(references.Addresses().EntryAddress(entry)));
        }
    }
    return 0;
}
