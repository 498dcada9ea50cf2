// The platform's names of window, dialog and control styles with their values, for
// style expressions in scripts.
#pragma once

#include <cstdint>
#include <string>

namespace rc {

// False when `name` is not a known style name.
bool LookUpStyleName(const std::string& name, std::uint32_t* value);

}  // namespace rc
