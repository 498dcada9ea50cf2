// ASCII-only lower-casing of a copied string.
#include "content/databases/CopyLowerCase.h"

#include <cstring>

// Copies src unless both pointers are equal, then lowers A to Z in place; other bytes stay.
void CopyLowerCase(char* dst, const char* src)
{
    if (dst != src)
        std::strcpy(dst, src);
    for (char* c = dst; *c != '\0'; ++c) {
        if (*c >= 'A' && *c <= 'Z')
            *c = static_cast<char>(*c - 'A' + 'a');
    }
}
