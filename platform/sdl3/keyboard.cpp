/*
 * Answers SDL3's keyboard calls from SDL2, translating scancodes and keycodes on the way in and
 * out. Arguments that SDL2 has no counterpart for, such as a window or modifiers, are ignored.
 */
#include "platform/sdl3/sdl2.h"

#include <algorithm>

namespace vesk::sdl3 {

// Returns a snapshot rather than a live array: it changes only when the same thread calls again.
const bool* SDL_GetKeyboardState(int* numkeys) {
  // SDL2 keeps a byte per key; SDL3 a bool. Both are indexed by scancode.
  static thread_local bool state[SDL_SCANCODE_COUNT];
  int n = 0;
  const Uint8* keys = sdl2::SDL_GetKeyboardState(&n);
  n = std::min(n, static_cast<int>(SDL_SCANCODE_COUNT));
  // Cleared first because the loop only ever adds pressed keys. With a plain assignment, the
  // second of two keys sharing a scancode could wipe out the first.
  std::fill(std::begin(state), std::end(state), false);
  for (int i = 0; i < n; ++i) state[scancodeFrom2(i)] |= keys[i] != 0;  // two of SDL2's keys are Mute
  if (numkeys) *numkeys = SDL_SCANCODE_COUNT;
  return state;
}

SDL_Keymod SDL_GetModState(void) { return static_cast<SDL_Keymod>(sdl2::SDL_GetModState()); }

const char* SDL_GetScancodeName(SDL_Scancode scancode) {
  return sdl2::SDL_GetScancodeName(static_cast<::SDL_Scancode>(scancodeTo2(scancode)));
}

SDL_Scancode SDL_GetScancodeFromName(const char* name) {
  return scancodeFrom2(sdl2::SDL_GetScancodeFromName(name));
}

const char* SDL_GetKeyName(SDL_Keycode key) { return sdl2::SDL_GetKeyName(keycodeTo2(key)); }

SDL_Keycode SDL_GetKeyFromScancode(SDL_Scancode scancode, SDL_Keymod, bool) {
  return keycodeFrom2(sdl2::SDL_GetKeyFromScancode(static_cast<::SDL_Scancode>(scancodeTo2(scancode))));
}

SDL_Scancode SDL_GetScancodeFromKey(SDL_Keycode key, SDL_Keymod* modstate) {
  // SDL2's lookup names no modifiers, so none are reported.
  if (modstate) *modstate = SDL_KMOD_NONE;
  return scancodeFrom2(sdl2::SDL_GetScancodeFromKey(keycodeTo2(key)));
}

// SDL2 has one text input state for the whole program, so starting or stopping it for one window
// does so for all.
bool SDL_StartTextInput(SDL_Window*) {
  sdl2::SDL_StartTextInput();
  return true;
}

bool SDL_StopTextInput(SDL_Window*) {
  sdl2::SDL_StopTextInput();
  return true;
}

bool SDL_TextInputActive(SDL_Window*) { return sdl2::SDL_IsTextInputActive() == ::SDL_TRUE; }

}  // namespace vesk::sdl3
