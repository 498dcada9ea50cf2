// Wildcard matching with backtracking over the last '*' (linear in practice, never
// exponential).
#include "host/sys/Wildcard.h"

#include "host/sys/CaseFold.h"

namespace host::sys {

namespace {

// Each mismatch after a '*' lets that star take one more character and retries the rest. For "*ab"
// and "aab", the star first takes nothing and 'b' fails on the second 'a'; it then takes one 'a'
// and "ab" matches.
bool MatchPlain(std::u16string_view pattern, std::u16string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::u16string_view::npos;
    std::size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::u16string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name) {
    if (MatchPlain(pattern, name)) return true;
    // "read.*" fails on "read" for want of a dot, so the pattern is tried again as "read".
    if (pattern.ends_with(u".*") && name.find(u'.') == std::u16string_view::npos)
        return MatchPlain(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

}  // namespace host::sys
