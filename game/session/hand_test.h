// The hand test of VESK_HAND_TEST: the weapons feature played with
// synthetic mouse clicks in the game window, every N frames a shot at the
// nearest live target (at it, at the ground before it, or at the wall beside
// it, by turns) and a reload when the gun is empty. Each press is released
// on the next tick, so every shot is one click.
#pragma once

#include <SDL3/SDL.h>

namespace vesk::game {

class Runtime;

// Once a tick of offline play; does nothing unless VESK_HAND_TEST is set.
void handTestMouse(Runtime& rt, SDL_Window* window, int w, int h);

}  // namespace vesk::game
