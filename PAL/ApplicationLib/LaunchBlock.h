// The parameter block of a start, a relaunch and a jump between product modes: a
// size-prefixed block whose code and byte count together say what it holds. Fields are
// packed without alignment and little-endian; a pointer field is native (eight bytes).
#pragma once

#include <cstdint>

enum LaunchCode : std::uint16_t {
    launchGotoVerse = 0x0100,
    launchGotoReference = 0x0200,
    launchLookupWord = 0x0300,
    launchGotoLocation = 0x0400,
    launchConcordanceMode = 0xC100,
    launchExplorerMode = 0xE100,
    launchOpenCommandLine = 0xF100,
};

// Byte counts of the blocks, by code.
constexpr std::uint32_t kLaunchModeBlockSize = 6;      // code, u32 0
constexpr std::uint32_t kLaunchPointerBlockSize = 14;  // code, pointer, u32 creator or 0
constexpr std::uint32_t kLaunchVerseBlockSize = 12;    // code, u16 book, chapter, verse, u32 creator
constexpr std::uint32_t kLaunchWordBlockSize = 16;     // code, pointer, u16 value, u32 creator

// The byte count a block of this code must have, 0 for an unknown code.
std::uint32_t LaunchBlockSizeFor(std::uint16_t code);
// True when the block's code and byte count match a known row.
bool IsLaunchBlock(const void* block, std::uint16_t code);
std::uint16_t LaunchBlockCode(const void* block);

// New blocks (MemBlocks; the caller frees them); null when memory cannot be had.
void* NewModeLaunchBlock(std::uint16_t code);
void* NewPointerLaunchBlock(std::uint16_t code, const void* pointer, std::uint32_t creator);
void* NewVerseLaunchBlock(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse, std::uint32_t creator);
void* NewWordLaunchBlock(const void* word, std::uint16_t value, std::uint32_t creator);

// Field readers; the block must be of a kind that has the field.
void* LaunchBlockPointer(const void* block);
std::uint32_t LaunchBlockCreator(const void* block);
