// The letter table of the Strong's styles.
#include "study/modules/StrongsStyles.h"

#include <cstring>

bool StrongsLetterStyle(u8 letter, u16* entry, u16* fontClass)
{
    static constexpr char kLetters[] = "nigtcmwqhparsoled";
    const char* at = letter ? std::strchr(kLetters, letter) : nullptr;
    if (!at)
        return false;
    *entry = static_cast<u16>(at - kLetters);
    // The lexicons keep their Greek in the polytonic table of the Greek family (class 4).
    *fontClass = letter == 'g' ? 4 : letter == 'h' ? 2 : 0;
    return true;
}
