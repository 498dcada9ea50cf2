// Markup removal in place.
#include "content/references/StripMarkup.h"

#include <cstring>

namespace {

constexpr int kTagLength = 6;

}  // namespace

void StripMarkup(char* text)
{
    const char* in = text;
    char* out = text;
    while (*in) {
        if (*in != '$') {
            *out++ = *in++;
            continue;
        }
        if (in[1] == '\0')
            break;
        if (in[1] != '@') {
            in += 2;
            continue;
        }
        if (in[2] == 'C' && in[3] == '_') {
            in += 4;
            continue;
        }
        // A tag cut short by the end of the text ends the text.
        int skipped = 0;
        while (skipped < kTagLength && in[skipped])
            ++skipped;
        in += skipped;
    }
    *out = '\0';
}
