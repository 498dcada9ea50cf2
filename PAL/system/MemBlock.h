// Size-prefixed heap blocks, the memory that the layer hands across its calls: the u32
// byte count stands in the four bytes before the data, and the data is 16-byte aligned.
#pragma once

#include <cstdint>

// A new zero-filled block of `size` bytes; null when the memory cannot be had.
void* MemBlockNew(std::uint32_t size);
// Frees a block from MemBlockNew; null is ignored.
void MemBlockFree(void* data);
// The byte count in front of the data.
std::uint32_t MemBlockSize(const void* data);
// Sets the byte count word without moving the block (never above the allocated size).
void MemBlockSetSize(void* data, std::uint32_t size);
// A block handle of the layer is already its data pointer; blocks never move.
void* MemBlockLock(void* handle);
int MemBlockUnlock(void* handle);

// Makes the nth MemBlockNew from now (1 = the next) answer null, as when memory runs out;
// 0 disarms. For tests of what a failed allocation leaves behind.
void FailMemBlockNewForTest(int nth);

// A new block holding the text and its NUL, its size word the text length + 1.
char* CopyStringBlock(const char* text);
