// The platform's wildcard rule for folder search: '*' any run of characters, '?' one
// character, letters compared without regard to case, and a pattern ending in ".*" also
// matching names that have no dot ("*.*" matches every name).
#pragma once

#include <string_view>

namespace host::sys {

bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name);

}  // namespace host::sys
