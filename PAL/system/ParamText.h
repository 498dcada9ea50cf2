// Placeholders ^0..^3 in alert and parameter texts, replaced in one pass over the
// template: a text put in for one placeholder is never scanned again, so a "^2" inside
// the first parameter (a database name, say) stays as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

template <typename Char>
struct ParamSlot {
    Char digit;                                       // '0'..'3'
    std::optional<std::basic_string_view<Char>> text;  // none: the placeholder is kept
};

template <typename Char>
std::basic_string<Char> SubstituteParams(std::basic_string_view<Char> pattern, const ParamSlot<Char>* slots, int count)
{
    std::basic_string<Char> out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == Char('^') && i + 1 < pattern.size()) {
            const ParamSlot<Char>* slot = nullptr;
            for (int k = 0; k < count; ++k)
                if (slots[k].digit == pattern[i + 1])
                    slot = &slots[k];
            if (slot && slot->text) {
                out.append(*slot->text);
                ++i;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}
