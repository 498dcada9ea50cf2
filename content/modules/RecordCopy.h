// Copies of module bytes handed to callers as new size-prefixed blocks.
#pragma once

#include <cstdint>

#include "content/modules/ModuleSection.h"

// A new block holding `size` bytes from `data`; null when memory runs out.
void* CopyToBlock(const std::uint8_t* data, std::uint32_t size);
// A new block holding the packed reference list at `offset` of the record; null when no
// valid list that ends within the record stands there.
void* CopyPackedListAt(const RecordView& record, std::uint32_t offset);
