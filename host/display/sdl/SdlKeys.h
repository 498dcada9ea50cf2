// Desktop keys to the handheld's virtual-key codes: the keyboard stands in for the
// hardware buttons.
#pragma once

#include <SDL.h>

namespace host::display {

// 0 for a key the handheld has no counterpart for.
int VirtualKeyFromSdl(SDL_Keycode key);

}  // namespace host::display
