// The registry's text form, the .reg export format: the "Windows Registry Editor Version
// 5.00" line, a [ROOT\key\...] section for every key, and one line for each value
// ("name"="text", "name"=dword:0000000a, "name"=hex:01,02, other types as hex(N):...),
// stored as UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "host/sys/RegistryTree.h"

namespace host::sys {

std::string SerializeRegistry(RegistryTree& tree);
// Reads the text into an empty tree, leaving out each line that does not follow the format
// (and the values of a section line that does not); returns how many lines were left out.
std::size_t ParseRegistry(std::string_view text, RegistryTree* tree);

// Key names may hold any character but '\' and control characters, value names any but
// control characters: what one line of the text can carry.
bool IsStorableKeyName(std::u16string_view name);
bool IsStorableValueName(std::u16string_view name);

}  // namespace host::sys
