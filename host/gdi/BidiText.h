// Right-to-left text in the order it is seen: the Unicode bidirectional algorithm over one
// run of UTF-16 text, so that Hebrew is drawn from right to left inside the run.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace host::gdi {

// Whether the text holds a character of a right-to-left script; text without one is drawn
// as it stands.
bool HasRightToLeft(const char16_t* text, std::size_t count);

// The text in visual order (mirrored brackets included) and, for each visual position, the
// logical position it came from. Text without right-to-left characters comes back unchanged.
std::u16string VisualOrder(const char16_t* text, std::size_t count, std::vector<std::size_t>* logicalOf);

}  // namespace host::gdi
