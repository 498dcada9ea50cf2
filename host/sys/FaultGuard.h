// The stand-in for structured exception handling around the program's entry points: a
// hardware fault or a breakpoint trap in the guarded code is offered to filters, the
// innermost first, each given the platform's exception code.
#pragma once

#include <functional>

#include "host/win/WinTypes.h"

constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
constexpr DWORD EXCEPTION_BREAKPOINT = 0x80000003;
constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;
constexpr int EXCEPTION_CONTINUE_SEARCH = 0;
constexpr int EXCEPTION_EXECUTE_HANDLER = 1;

namespace host::sys {

// Runs body and returns its result. On a fault the filters are asked from the innermost
// guard outwards: one that answers EXCEPTION_EXECUTE_HANDLER makes its RunGuarded return
// -1; when all answer EXCEPTION_CONTINUE_SEARCH the process ends with the fault's signal.
// The filters run inside the signal handler, which is accepted for a process about to end.
int RunGuarded(const std::function<int()>& body, const std::function<int(DWORD exceptionCode)>& filter);

}  // namespace host::sys
