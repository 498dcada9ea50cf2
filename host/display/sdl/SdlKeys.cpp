// F1..F4 are the two soft keys, talk and end, as on the handheld; F5..F8 its four
// application buttons; Return doubles as the action (centre) key of the pad.
#include "host/display/sdl/SdlKeys.h"

#include "host/win/WinConstants.h"

namespace host::display {
namespace {

struct KeyPair {
    SDL_Keycode sdl;
    int virtualKey;
};

constexpr KeyPair kNamedKeys[] = {
    {SDLK_LEFT, VK_LEFT},         {SDLK_RIGHT, VK_RIGHT},     {SDLK_UP, VK_UP},
    {SDLK_DOWN, VK_DOWN},         {SDLK_RETURN, VK_RETURN},   {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},     {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},
    {SDLK_SPACE, VK_SPACE},       {SDLK_DELETE, VK_DELETE},   {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},     {SDLK_HOME, VK_HOME},       {SDLK_END, VK_END},
    {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},     {SDLK_LALT, VK_MENU},       {SDLK_RALT, VK_MENU},
    {SDLK_PERIOD, VK_OEM_PERIOD}, {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_F1, VK_F1},             {SDLK_F2, VK_F2},           {SDLK_F3, VK_F3},
    {SDLK_F4, VK_F4},             {SDLK_F5, VK_APP1},         {SDLK_F6, VK_APP2},
    {SDLK_F7, VK_APP3},           {SDLK_F8, VK_APP4},
};

}  // namespace

int VirtualKeyFromSdl(SDL_Keycode key)
{
    // Letters and digits have the virtual-key codes of their upper-case characters.
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    // The pad's digits are SDL codes out of order (1 to 9, then 0).
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
    if (key == SDLK_KP_0)
        return VK_NUMPAD0;
    for (const KeyPair& pair : kNamedKeys)
        if (pair.sdl == key)
            return pair.virtualKey;
    return 0;
}

}  // namespace host::display
