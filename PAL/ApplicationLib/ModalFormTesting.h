// A seam for tests of code that runs a form modally: the test answers the form in place of a
// person, so code that opens a form deep inside a run can be driven without its loop.
#pragma once

#include <functional>

#include "PAL/system/PalTypes.h"

class CPALForm;

// Called once a modal form is open, before its loop runs. Returning true answers the form:
// its loop does not run and it closes with *result. An empty function removes the hook.
void SetModalFormHook(std::function<bool(CPALForm& form, u16* result)> hook);
