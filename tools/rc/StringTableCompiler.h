// String tables in the platform's layout: string id n lives in RT_STRING block n / 16 + 1,
// at place n % 16; a block holds 16 strings, each a WORD length and that many UTF-16
// units (no 0), empty places having length 0.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/rc/CompiledResource.h"

namespace rc {

std::vector<CompiledResource> EncodeStringTables(const std::map<std::uint16_t, std::u16string>& strings);

}  // namespace rc
