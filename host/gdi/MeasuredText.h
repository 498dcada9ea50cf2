// How many characters the text extent calls have measured, so that a test can tell what a
// change of a control costs.
#pragma once

#include <cstddef>

namespace host::gdi::testing {

std::size_t MeasuredCharacters();

}  // namespace host::gdi::testing
