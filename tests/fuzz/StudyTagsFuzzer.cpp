// Fuzz target: a tag of module markup, as the text view hands it to the commentary and the
// Strong's formatters: every letter those formatters know is tried on the bytes that follow,
// which end at the first NUL as a text does. No expansion may read past that NUL.
#include <cstdint>
#include <cstring>
#include <vector>

#include "PAL/system/MemBlock.h"
#include "content/userdata/DisplayPrefs.h"
#include "study/modules/CommentaryFormatter.h"
#include "study/modules/CommentaryManager.h"
#include "study/modules/StrongsFormatter.h"
#include "study/modules/StrongsLexiconManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CommentaryManager commentaries;
    static StrongsLexiconManager lexicon;
    // The tag's letter is written in front, the input's bytes follow, the NUL ends the text;
    // the buffer holds exactly that, so a read past the NUL is one past the allocation.
    for (const char letter : {'A', 'C', 'G', 'H', 'R', 'Z'}) {
        std::vector<std::uint8_t> text(size + 2);
        text[0] = static_cast<std::uint8_t>(letter);
        if (size)
            std::memcpy(text.data() + 1, data, size);
        text[size + 1] = 0;
        u16 consumed = 0;
        CCommentaryFormatter commentary;
        commentary.SetSource(&commentaries);
        MemBlockFree(commentary.ExpandTag(text.data(), &consumed, nullptr, 0));
        if (consumed > size + 1)
            __builtin_trap();
        consumed = 0;
        CStrongsFormatter strongs;
        strongs.SetSource(&lexicon);
        MemBlockFree(strongs.ExpandTag(text.data(), &consumed, nullptr, 0));
        if (consumed > size + 1)
            __builtin_trap();
    }
    return 0;
}
