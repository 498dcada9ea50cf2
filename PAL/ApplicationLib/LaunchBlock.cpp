/*
 * Builds launch blocks and reads them back by byte offset. The builders put the code into the
 * first two bytes and the fields after it, and the readers choose offsets by that code, so the two
 * sides must change together with the size table.
 */
#include "PAL/ApplicationLib/LaunchBlock.h"

#include <cstring>

#include "PAL/ApplicationLib/UnalignedField.h"
#include "PAL/system/MemBlock.h"

namespace {

// Gives null when the allocation fails; the builders test for that before they store their fields.
void* NewBlock(std::uint16_t code, std::uint32_t size)
{
    auto* block = static_cast<unsigned char*>(MemBlockNew(size));
    if (block)
        std::memcpy(block, &code, 2);
    return block;
}

}  // namespace

std::uint32_t LaunchBlockSizeFor(std::uint16_t code)
{
    switch (code) {
    case launchGotoVerse: return kLaunchVerseBlockSize;
    case launchGotoReference:
    case launchGotoLocation:
    case launchOpenCommandLine: return kLaunchPointerBlockSize;
    case launchLookupWord: return kLaunchWordBlockSize;
    case launchConcordanceMode:
    case launchExplorerMode: return kLaunchModeBlockSize;
    default: return 0;
    }
}

std::uint16_t LaunchBlockCode(const void* block) { return block ? LoadField<std::uint16_t>(block, 0) : 0; }

bool IsLaunchBlock(const void* block, std::uint16_t code)
{
    // The order matters: the size is known to cover two bytes before the code is read. An unknown
    // code has table size 0, which a block of two or more bytes cannot match.
    return block && MemBlockSize(block) >= 2 && LaunchBlockCode(block) == code &&
           MemBlockSize(block) == LaunchBlockSizeFor(code);
}

void* NewModeLaunchBlock(std::uint16_t code) { return NewBlock(code, kLaunchModeBlockSize); }

void* NewPointerLaunchBlock(std::uint16_t code, const void* pointer, std::uint32_t creator)
{
    void* block = NewBlock(code, kLaunchPointerBlockSize);
    if (block) {
        StoreField(block, 2, pointer);
        // The pointer fills bytes 2 to 9, so the creator starts at 10 and the block ends at 14.
        StoreField(block, 10, creator);
    }
    return block;
}

void* NewVerseLaunchBlock(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse, std::uint32_t creator)
{
    void* block = NewBlock(launchGotoVerse, kLaunchVerseBlockSize);
    if (block) {
        StoreField(block, 2, book);
        StoreField(block, 4, chapter);
        StoreField(block, 6, verse);
        StoreField(block, 8, creator);
    }
    return block;
}

void* NewWordLaunchBlock(const void* word, std::uint16_t value, std::uint32_t creator)
{
    void* block = NewBlock(launchLookupWord, kLaunchWordBlockSize);
    if (block) {
        StoreField(block, 2, word);
        StoreField(block, 10, value);
        // Pointer to byte 9, value in 10 and 11, creator from 12 to the end at 16.
        StoreField(block, 12, creator);
    }
    return block;
}

void* LaunchBlockPointer(const void* block) { return LoadField<void*>(block, 2); }

// The default offset 10 suits the pointer blocks. A mode block has just 6 bytes and no creator, so
// it must not be passed here.
std::uint32_t LaunchBlockCreator(const void* block)
{
    switch (LaunchBlockCode(block)) {
    case launchGotoVerse: return LoadField<std::uint32_t>(block, 8);
    case launchLookupWord: return LoadField<std::uint32_t>(block, 12);
    default: return LoadField<std::uint32_t>(block, 10);
    }
}
