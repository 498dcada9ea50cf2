// The stand-in for structured exception handling around the program's entry points: a
// hardware fault or a breakpoint trap in the guarded code is offered to filters, the
// innermost first, each given the platform's exception code.
#pragma once

#include <functional>

#include "host/win/WinTypes.h"

constexpr DWORD EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002;
constexpr DWORD EXCEPTION_BREAKPOINT = 0x80000003;
constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
constexpr DWORD EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr DWORD EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008E;
constexpr DWORD EXCEPTION_FLT_INEXACT_RESULT = 0xC000008F;
constexpr DWORD EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090;
constexpr DWORD EXCEPTION_FLT_OVERFLOW = 0xC0000091;
constexpr DWORD EXCEPTION_FLT_UNDERFLOW = 0xC0000093;
constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;
constexpr DWORD EXCEPTION_INT_OVERFLOW = 0xC0000095;
constexpr DWORD EXCEPTION_PRIV_INSTRUCTION = 0xC0000096;
constexpr int EXCEPTION_CONTINUE_SEARCH = 0;
constexpr int EXCEPTION_EXECUTE_HANDLER = 1;

namespace host::sys {

// Runs body and returns its result. On a fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP)
// the filters of the faulting thread's guards are asked, innermost first: the first that
// answers EXCEPTION_EXECUTE_HANDLER makes its RunGuarded return the exception code; when
// all answer EXCEPTION_CONTINUE_SEARCH the process ends by the signal's default action.
// The filters run inside the signal handler, on a stack of their own, with those signals
// blocked. That is not async-signal-safe in general (the program's filter shows a message
// box); it is accepted for a process that is about to end.
int RunGuarded(const std::function<int()>& body, const std::function<int(DWORD exceptionCode)>& filter);

}  // namespace host::sys
