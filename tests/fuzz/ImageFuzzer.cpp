// Fuzz target: a content module file from outside is opened as an explorer module and as an
// image module; every topic of its topic list is looked up with its title and reference list,
// and every image of the first verses is decoded with its title and description.
#include <cstdint>
#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/modules/ExplorerModule.h"
#include "content/modules/ImageModule.h"
#include "tests/fuzz/FuzzModuleFile.h"

namespace {

// Keys of one topic record, as the reader's explorer forms walk it: each looked up again.
void LookUpTopicRecord(TopicIndexSection& topics, std::uint16_t record)
{
    void* copy = topics.CopyRecord(record);
    const auto* bytes = static_cast<const std::uint8_t*>(copy);
    const std::uint32_t size = copy ? MemBlockSize(copy) : 0;
    for (std::uint32_t at = 0, keys = 0; at + 4 <= size && keys < 64; ++keys) {
        const TextAddress key{std::uint16_t(bytes[at] | bytes[at + 1] << 8),
                              std::uint16_t(bytes[at + 2] | bytes[at + 3] << 8)};
        MemBlockFree(topics.FindTopicTitle(key));
        MemBlockFree(topics.CopyReferenceList(key));
        topics.FindTopicRange(key);
        const void* nul = std::memchr(bytes + at + 4, 0, size - at - 4);
        if (!nul)
            break;
        at = std::uint32_t(static_cast<const std::uint8_t*>(nul) - bytes) + 1;
    }
    MemBlockFree(copy);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MakeFuzzDeviceFolder("images");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DatabaseIdentity identity = WriteFuzzModuleFile(data, size, 0x544F5049, 0x5A454C65);  // 'TOPI', 'ZELe'
    {
        CExplorerModule explorer;
        if (explorer.Open(&identity, 0, 0)) {
            MemBlockFree(explorer.Title().CopyTitle());
            MemBlockFree(explorer.GetInfoText());
            void* list = explorer.Topics().CopyTopicList();
            const auto* bytes = static_cast<const std::uint8_t*>(list);
            // The table the load built holds the entries whose records the walk may visit.
            for (std::uint32_t at = 0, n = 0; list && at + 4 <= MemBlockSize(list) && n < 32; ++n) {
                TextAddress entry;
                ReadTextAddress(bytes + at, &entry);
                if (IsNoAddress(entry))
                    break;
                LookUpTopicRecord(explorer.Topics(), entry.record);
                const void* nul = std::memchr(bytes + at + 4, 0, MemBlockSize(list) - at - 4);
                if (!nul)
                    break;
                at = std::uint32_t(static_cast<const std::uint8_t*>(nul) - bytes) + 1;
            }
            MemBlockFree(list);
        }
    }
    identity.type = 0x4D415053;     // 'MAPS'
    identity.creator = 0x5A454C69;  // 'ZELi'
    {
        CImageModule images;
        if (images.Open(&identity, 0, 0)) {
            for (std::uint16_t verse = 0; verse < 8; ++verse) {
                std::uint16_t* numbers = images.VerseImages().ImagesOfVerse(verse);
                for (std::uint32_t i = 0; numbers && i < MemBlockSize(numbers) / 2 && i < 8; ++i) {
                    std::uint16_t words[2];
                    char title[40];
                    images.GetImageSize(numbers[i], words);
                    images.GetImageTitle(numbers[i], title, sizeof title);
                    MemBlockFree(images.GetImageDescription(numbers[i]));
                    images.FreeImage(images.LoadImage(numbers[i], nullptr));
                }
                MemBlockFree(numbers);
            }
        }
    }
    return 0;
}
