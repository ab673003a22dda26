#pragma once
// An SDL key as the SDL window receives it, for the tests of the key tables.
#include <SDL_keyboard.h>

#include <cstdint>

namespace tavik::testing {

inline SDL_Keysym sdl_keysym(SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
    SDL_Keysym key{};
    key.scancode = scancode;
    key.sym = sym;
    key.mod = mod;
    return key;
}

}  // namespace tavik::testing
