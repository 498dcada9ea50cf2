// The small keyboard's rows: digits, three rows of letters with the common punctuation, and
// tab, space and the arrows. Widths are in sixteenths of 240 pixels, scaled to the panel.
#include "host/shell/InputPanelKeys.h"

#include "host/win/WinConstants.h"

namespace host::shell {
namespace {

struct KeySpec {
    const char16_t* label;
    int virtualKey;
    bool shifted;
    int width;  // in pixels of a 240-pixel panel
};

constexpr int kDesignWidth = 240;

const std::vector<std::vector<KeySpec>>& Rows()
{
    static const std::vector<std::vector<KeySpec>> rows = {
        {{u"1", '1', false, 16}, {u"2", '2', false, 16}, {u"3", '3', false, 16}, {u"4", '4', false, 16},
         {u"5", '5', false, 16}, {u"6", '6', false, 16}, {u"7", '7', false, 16}, {u"8", '8', false, 16},
         {u"9", '9', false, 16}, {u"0", '0', false, 16}, {u"-", VK_OEM_MINUS, false, 16},
         {u"=", VK_OEM_PLUS, false, 16}, {u"\u2190", VK_BACK, false, 48}},
        {{u"q", 'Q', false, 16}, {u"w", 'W', false, 16}, {u"e", 'E', false, 16}, {u"r", 'R', false, 16},
         {u"t", 'T', false, 16}, {u"y", 'Y', false, 16}, {u"u", 'U', false, 16}, {u"i", 'I', false, 16},
         {u"o", 'O', false, 16}, {u"p", 'P', false, 16}, {u"(", '9', true, 16}, {u")", '0', true, 16},
         {u"'", VK_OEM_7, false, 16}, {u";", VK_OEM_1, false, 16}, {u"/", VK_OEM_2, false, 16}},
        {{u"a", 'A', false, 16}, {u"s", 'S', false, 16}, {u"d", 'D', false, 16}, {u"f", 'F', false, 16},
         {u"g", 'G', false, 16}, {u"h", 'H', false, 16}, {u"j", 'J', false, 16}, {u"k", 'K', false, 16},
         {u"l", 'L', false, 16}, {u":", VK_OEM_1, true, 16}, {u"\"", VK_OEM_7, true, 16},
         {u"\u21B5", VK_RETURN, false, 64}},
        {{u"\u21E7", 0, false, 32}, {u"z", 'Z', false, 16}, {u"x", 'X', false, 16}, {u"c", 'C', false, 16},
         {u"v", 'V', false, 16}, {u"b", 'B', false, 16}, {u"n", 'N', false, 16}, {u"m", 'M', false, 16},
         {u",", VK_OEM_COMMA, false, 16}, {u".", VK_OEM_PERIOD, false, 16}, {u"?", VK_OEM_2, true, 16},
         {u"!", '1', true, 16}, {u"@", '2', true, 16}, {u"&", '7', true, 16}},
        {{u"Tab", VK_TAB, false, 40}, {u"", VK_SPACE, false, 160}, {u"\u25C4", VK_LEFT, false, 20},
         {u"\u25BA", VK_RIGHT, false, 20}},
    };
    return rows;
}

}  // namespace

std::vector<PanelKey> LayOutPanelKeys(int width)
{
    std::vector<PanelKey> keys;
    int top = 0;
    for (const std::vector<KeySpec>& row : Rows()) {
        int design = 0;
        for (const KeySpec& spec : row) {
            const int left = design * width / kDesignWidth;
            design += spec.width;
            keys.push_back(PanelKey{spec.label, spec.virtualKey, spec.shifted,
                                    RECT{left, top, design * width / kDesignWidth, top + kPanelKeyHeight}});
        }
        top += kPanelKeyHeight;
    }
    return keys;
}

const PanelKey* PanelKeyAt(const std::vector<PanelKey>& keys, POINT at)
{
    for (const PanelKey& key : keys)
        if (at.x >= key.rect.left && at.x < key.rect.right && at.y >= key.rect.top && at.y < key.rect.bottom)
            return &key;
    return nullptr;
}

}  // namespace host::shell
