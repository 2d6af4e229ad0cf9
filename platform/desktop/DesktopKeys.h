// The Windows virtual key of an SDL key, 0 for a key the program has no code for.
#pragma once

#include <SDL2/SDL_keycode.h>

namespace ardenix {
unsigned VirtualKeyOf(SDL_Keycode key);
}  // namespace ardenix
