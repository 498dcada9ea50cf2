// A menu as the script describes it, and its encoding in the platform's menu template
// layout: a header of two zero WORDs, then items in order, each a WORD of flags (MF_POPUP
// for a popup, whose items follow it; MF_END on the last item of each level), a WORD
// command id for a plain item, and the 0-ended UTF-16 text. A separator is a plain item
// with id 0 and an empty text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

struct MenuNode {
    std::uint16_t flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_MENUBARBREAK, MF_MENUBREAK, MF_HELP
    bool isPopup = false;
    std::uint16_t id = 0;
    std::u16string text;
    std::vector<MenuNode> items;  // of a popup
};

std::vector<std::uint8_t> EncodeMenuTemplate(const std::vector<MenuNode>& items);

// The flag value of a menu item option (GRAYED, INACTIVE, CHECKED, MENUBARBREAK,
// MENUBREAK, HELP); false when the name is not one.
bool MenuOptionFlag(const std::string& name, std::uint16_t* flag);

}  // namespace rc
