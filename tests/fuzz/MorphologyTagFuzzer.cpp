// A libFuzzer target over the Greek tag matcher, whose tags come from module text: 28 bytes
// of rule bits, then the tag. Any tag is read within its bytes, and a tag no part reads
// leaves the word's style as it was.
#include <cstdint>
#include <cstring>
#include <string>

#include "content/userdata/ReaderPrefs.h"
#include "study/morphology/GreekMorphologyRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kBits = GreekMorphologyRules::kRuleBitBytes;
    if (size < kBits)
        return 0;
    static ReaderPrefs prefs = [] {
        ReaderPrefs made;
        for (u16 i = 0; i < kMorphologyRuleCount; ++i) {
            StoredHighlightStyle& style = made.morphologyStyles[i];
            style.use = i % 3 != 0;
            style.hasTextColour = 1;
            style.SetTextColour(0x010101u * i);
            style.underlineStyle = i % 6;
        }
        return made;
    }();
    GreekMorphologyRules rules;
    rules.Load(data, prefs.morphologyStyles);
    // The tag in a buffer of its own length, so that a read past its NUL is caught.
    std::string tag(reinterpret_cast<const char*>(data + kBits), size - kBits);
    HighlightStyle word;
    u8 matched = rules.MatchTag(tag.c_str(), &word);
    if (!matched && word.blend)
        __builtin_trap();
    return 0;
}
