// Writes compiled resources as a C++ source that defines the program's resource table
// and registers it when the program starts.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/CompiledResource.h"

namespace rc {

std::string WriteTableSource(const std::vector<CompiledResource>& resources, const std::string& scriptName);

}  // namespace rc
