#include <gtest/gtest.h>

#include "host/display/sdl/SdlKeys.h"
#include "host/win/WinConstants.h"

using host::display::VirtualKeyFromSdl;

TEST(SdlKeys, DesktopKeysBecomeVirtualKeys)
{
    const std::pair<SDL_Keycode, int> cases[] = {
        {SDLK_LEFT, VK_LEFT},     {SDLK_UP, VK_UP},         {SDLK_RIGHT, VK_RIGHT},    {SDLK_DOWN, VK_DOWN},
        {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_BACKSPACE, VK_BACK},
        {SDLK_SPACE, VK_SPACE},   {SDLK_PAGEUP, VK_PRIOR},  {SDLK_PAGEDOWN, VK_NEXT},  {SDLK_HOME, VK_HOME},
        {SDLK_END, VK_END},       {SDLK_a, 'A'},            {SDLK_z, 'Z'},             {SDLK_0, '0'},
        {SDLK_9, '9'},            {SDLK_F1, 0x70},          {SDLK_F4, 0x73},           {SDLK_PERIOD, 190},
        // The handheld's application buttons, which reading mode takes as hot keys.
        {SDLK_F5, 193},           {SDLK_F8, 196},           {SDLK_LSHIFT, VK_SHIFT},
        // The pad's digits and point, so that a reference can be typed there too.
        {SDLK_KP_0, VK_NUMPAD0},  {SDLK_KP_1, VK_NUMPAD0 + 1}, {SDLK_KP_9, VK_NUMPAD0 + 9}, {SDLK_KP_PERIOD, VK_DECIMAL},
        // Keys the handheld lacks give nothing.
        {SDLK_F12, 0},            {SDLK_CAPSLOCK, 0},       {SDLK_KP_PLUS, 0},
    };
    for (const auto& [sdl, virtualKey] : cases)
        EXPECT_EQ(VirtualKeyFromSdl(sdl), virtualKey) << SDL_GetKeyName(sdl);
}
