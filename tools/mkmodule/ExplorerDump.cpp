// The explorer dump: the topic list's entries in order, each topic record's keys in order,
// every title and list fetched through the section's own look-ups.
#include "tools/mkmodule/ExplorerDump.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/modules/ExplorerModule.h"
#include "tools/mkmodule/CodePage1252.h"
#include "tools/mkmodule/ExplorerTsv.h"

namespace {

// A nested subtopic's level marks written back as the input's '>' marks.
std::string AsInputTitle(const std::string& stored)
{
    std::size_t levels = 0;
    while (levels < stored.size() && stored[levels] == static_cast<char>(kExplorerLevelMark))
        ++levels;
    // Two level marks before "Sea" come out as ">> Sea", which the input reader turns back into
    // the same two marks. A title without marks is returned unchanged.
    return levels ? std::string(levels, '>') + " " + stored.substr(levels) : stored;
}

// A view of a memory block that it does not own; the block must outlive it.
struct BlockText {
    const std::uint8_t* data;
    std::uint32_t size;
};

// The NUL-terminated text at `at`; the offset after it, or 0 when the block ends first.
std::uint32_t TextAt(const BlockText& block, std::uint32_t at, std::string* text)
{
    // The search is limited to the bytes left in the block, so a text without its NUL is reported
    // and not read past the end.
    const void* nul = at < block.size ? std::memchr(block.data + at, 0, block.size - at) : nullptr;
    if (!nul)
        return 0;
    const auto length = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(nul) - block.data) - at;
    *text = Windows1252ToUtf8(block.data + at, length);
    // At least 1 even for an empty text at offset 0, so 0 is free to mean failure.
    return at + length + 1;
}

// Walks a copy of the record, where each entry is a four-byte key and a NUL-terminated title, up
// to the key that is no address. Each title is also fetched by its key, which checks the look-up
// against the record.
bool DumpTopicRecord(TopicIndexSection& topics, const std::string& topic, std::uint16_t record,
                     const Versification& versification, std::ostream& out, std::string* error)
{
    void* copy = topics.CopyRecord(record);
    const BlockText block{static_cast<const std::uint8_t*>(copy), copy ? MemBlockSize(copy) : 0};
    bool ok = copy != nullptr;
    for (std::uint32_t at = 0; ok && at + 4 <= block.size;) {
        // Topic record keys have their low byte first: the bytes 2C 01 give 300. The topic list
        // stores its addresses the other way round and is read with ReadTextAddress.
        const TextAddress key{static_cast<std::uint16_t>(block.data[at] | block.data[at + 1] << 8),
                              static_cast<std::uint16_t>(block.data[at + 2] | block.data[at + 3] << 8)};
        if (IsNoAddress(key))
            break;
        std::string title;
        // Becomes 0 when the title has no end. The test of `at` below then clears ok, which keeps
        // the loop from starting over at the front of the block.
        at = TextAt(block, at + 4, &title);
        void* found = topics.FindTopicTitle(key);
        void* list = topics.CopyReferenceList(key);
        ok = at != 0 && found && list;
        if (ok) {
            // The block's size includes the terminating NUL, which is not part of the title.
            const std::string foundTitle =
                Windows1252ToUtf8(static_cast<const std::uint8_t*>(found), MemBlockSize(found) - 1);
            // A differing title makes the dump fail, but its line is still printed and shows what
            // the look-up returned.
            ok = foundTitle == title;
            out << topic << '\t' << AsInputTitle(foundTitle) << '\t'
                << FormatExplorerReferences(static_cast<const std::uint8_t*>(list), MemBlockSize(list), versification)
                << '\n';
        }
        // Both blocks belong to this function and are released on success and on failure alike,
        // before the loop condition looks at ok.
        MemBlockFree(found);
        MemBlockFree(list);
        if (!ok)
            *error = "topic \"" + topic + "\": a subtopic does not read back";
    }
    if (!copy)
        *error = "topic \"" + topic + "\": its record does not read";
    MemBlockFree(copy);
    return ok;
}

}  // namespace

// Follows the topic list to each topic record and stops at the first one that does not read back.
// Lines written up to then remain in the output.
bool DumpExplorerModule(const DatabaseIdentity& identity, const Versification& versification, std::ostream& out,
                        std::string* error)
{
    CExplorerModule module;
    if (!module.Open(&identity, 0, 0)) {
        *error = "the module does not open (status " + std::to_string(module.Status()) + ")";
        return false;
    }
    TopicIndexSection& topics = module.Topics();
    void* list = topics.CopyTopicList();
    const BlockText block{static_cast<const std::uint8_t*>(list), list ? MemBlockSize(list) : 0};
    bool ok = list != nullptr;
    for (std::uint32_t at = 0; ok && at + 4 <= block.size;) {
        TextAddress entry;
        ReadTextAddress(block.data + at, &entry);
        if (IsNoAddress(entry))
            break;
        std::string topic;
        at = TextAt(block, at + 4, &topic);
        // The record is not opened when the title was cut off. Only the record number of the entry
        // is used, because a topic record is read from its start.
        ok = at != 0 && DumpTopicRecord(topics, topic, entry.record, versification, out, error);
    }
    MemBlockFree(list);
    // DumpTopicRecord has already named the topic in its own message, so the general one is set
    // only if there is none.
    if (!ok && error->empty())
        *error = "the topic list does not read back";
    return ok;
}
