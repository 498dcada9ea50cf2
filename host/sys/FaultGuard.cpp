#include "host/sys/FaultGuard.h"

#include <setjmp.h>
#include <signal.h>

#include <vector>

namespace host::sys {
namespace {

struct Guard {
    const std::function<int(DWORD)>* filter;
    sigjmp_buf* resume;
};

thread_local std::vector<Guard> t_guards;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];
int g_installed = 0;

DWORD ExceptionCodeOf(int signal)
{
    switch (signal) {
    case SIGTRAP: return EXCEPTION_BREAKPOINT;
    case SIGILL: return EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE: return EXCEPTION_INT_DIVIDE_BY_ZERO;
    default: return EXCEPTION_ACCESS_VIOLATION;
    }
}

void OnFault(int signal)
{
    DWORD code = ExceptionCodeOf(signal);
    for (auto it = t_guards.rbegin(); it != t_guards.rend(); ++it) {
        if ((*it->filter)(code) == EXCEPTION_EXECUTE_HANDLER)
            siglongjmp(*it->resume, 1);
    }
    // Nobody handles it: the signal's own action ends the process once this returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void Install()
{
    if (g_installed++ > 0)
        return;
    struct sigaction action {};
    action.sa_handler = OnFault;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
}

void Uninstall()
{
    if (--g_installed > 0)
        return;
    for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
}

}  // namespace

int RunGuarded(const std::function<int()>& body, const std::function<int(DWORD)>& filter)
{
    sigjmp_buf resume;
    Install();
    t_guards.push_back(Guard{&filter, &resume});
    std::size_t depth = t_guards.size();
    int result;
    if (sigsetjmp(resume, 1) == 0) {
        result = body();
    } else {
        result = -1;
        // Inner guards that the jump left behind end here too.
        g_installed -= static_cast<int>(t_guards.size() - depth);
        t_guards.resize(depth);
    }
    t_guards.pop_back();
    Uninstall();
    return result;
}

}  // namespace host::sys
