// Signal handlers that turn hardware faults and breakpoint traps into the platform's
// exception codes for the filters of the guards active on the faulting thread.
#include "host/sys/FaultGuard.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>

#include <mutex>
#include <vector>

namespace host::sys {
namespace {

struct Guard {
    const std::function<int(DWORD)>* filter;
    sigjmp_buf* resume;
    volatile DWORD* caughtCode;  // written by the handler before it jumps
};

thread_local std::vector<Guard> t_guards;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};
constexpr std::size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

struct Handlers {
    std::mutex lock;
    int activeGuards = 0;  // of all threads
    struct sigaction previous[kSignalCount];
};

Handlers& TheHandlers()
{
    static Handlers handlers;
    return handlers;
}

DWORD ExceptionCodeOf(int signal, int code)
{
    switch (signal) {
    case SIGTRAP:
        return EXCEPTION_BREAKPOINT;
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE:
        switch (code) {
        case FPE_INTOVF: return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV: return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF: return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND: return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES: return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTINV: return EXCEPTION_FLT_INVALID_OPERATION;
        default: return EXCEPTION_INT_DIVIDE_BY_ZERO;
        }
    case SIGBUS:
        if (code == BUS_ADRALN)
            return EXCEPTION_DATATYPE_MISALIGNMENT;
        return code == BUS_ADRERR || code == BUS_OBJERR ? EXCEPTION_IN_PAGE_ERROR : EXCEPTION_ACCESS_VIOLATION;
    default:
        return EXCEPTION_ACCESS_VIOLATION;
    }
}

// Runs in signal context. The guarded signals stay blocked while it runs, so a fault
// inside a filter ends the process at once instead of calling the filters again.
void OnFault(int signal, siginfo_t* info, void*)
{
    DWORD code = ExceptionCodeOf(signal, info ? info->si_code : 0);
    for (auto it = t_guards.rbegin(); it != t_guards.rend(); ++it) {
        if ((*it->filter)(code) == EXCEPTION_EXECUTE_HANDLER) {
            *it->caughtCode = code;
            siglongjmp(*it->resume, 1);
        }
    }
    // Nobody handles it: the signal's default action ends the process once the handler
    // returns and the signal is unblocked.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

// The filters run on a stack of their own, so a fault that comes from running out of
// stack still reaches them; it is made once per thread that runs a guard.
class AlternateStack {
public:
    AlternateStack()
    {
        void* memory = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return;
        stack_t stack{};
        stack.ss_sp = memory;
        stack.ss_size = kSize;
        if (sigaltstack(&stack, &m_previous) != 0) {
            munmap(memory, kSize);
            return;
        }
        m_memory = memory;
    }
    ~AlternateStack()
    {
        if (!m_memory)
            return;
        sigaltstack(&m_previous, nullptr);
        munmap(m_memory, kSize);
    }
    AlternateStack(const AlternateStack&) = delete;
    AlternateStack& operator=(const AlternateStack&) = delete;

private:
    // Room for a filter that shows a message box, with sanitizer-sized frames.
    static constexpr std::size_t kSize = 1024 * 1024;
    void* m_memory = nullptr;
    stack_t m_previous{};
};

void EnsureAlternateStack()
{
    thread_local AlternateStack stack;
}

void InstallHandlers()
{
    EnsureAlternateStack();
    Handlers& h = TheHandlers();
    std::lock_guard<std::mutex> guard(h.lock);
    if (h.activeGuards++ > 0)
        return;
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &action, &h.previous[i]);
}

// The handlers that were there before the first guard come back with the last one.
void ReleaseHandlers(int guards)
{
    Handlers& h = TheHandlers();
    std::lock_guard<std::mutex> guard(h.lock);
    h.activeGuards -= guards;
    if (h.activeGuards > 0)
        return;
    for (std::size_t i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &h.previous[i], nullptr);
}

}  // namespace

int RunGuarded(const std::function<int()>& body, const std::function<int(DWORD)>& filter)
{
    sigjmp_buf resume;
    volatile DWORD caughtCode = 0;
    InstallHandlers();
    t_guards.push_back(Guard{&filter, &resume, &caughtCode});
    const std::size_t depth = t_guards.size();
    int result;
    if (sigsetjmp(resume, 1) == 0) {
        result = body();
        t_guards.pop_back();
        ReleaseHandlers(1);
    } else {
        // The jump also left the guards opened inside this one.
        result = static_cast<int>(caughtCode);
        int leftGuards = static_cast<int>(t_guards.size() - depth) + 1;
        t_guards.resize(depth - 1);
        ReleaseHandlers(leftGuards);
    }
    return result;
}

}  // namespace host::sys
