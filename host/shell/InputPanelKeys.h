// The input panel's small keyboard: five rows of keys across the panel, each typing as a key
// of the physical keyboard does.
#pragma once

#include <vector>

#include "host/win/WinTypes.h"

namespace host::shell {

struct PanelKey {
    const char16_t* label;         // as drawn; letters are drawn in capitals while shift is on
    int virtualKey;                // 0 for the shift key itself
    bool shifted;                  // typed with shift held (the punctuation above the digits)
    RECT rect;                     // in the panel's client coordinates
};

constexpr int kPanelKeyRows = 5;
constexpr int kPanelKeyHeight = 16;

// The keys laid out across a panel `width` pixels wide.
std::vector<PanelKey> LayOutPanelKeys(int width);

// The key under a point of the panel; null for none.
const PanelKey* PanelKeyAt(const std::vector<PanelKey>& keys, POINT at);

}  // namespace host::shell
