#include "platform/sdl3/sdl2.h"

#include <array>

namespace vesk::sdl3 {
namespace {

constexpr int kFirst2 = 258, kLast2 = 290;
constexpr int kReserved = 400;  // SDL3's first number of keys it has no name for

// SDL3's number of SDL2's scancodes 258 to 290, in order; 0: none in SDL3.
constexpr std::array<int, kLast2 - kFirst2 + 1> kFrom2 = {
    267,  // AUDIONEXT: MEDIA_NEXT_TRACK
    268,  // AUDIOPREV: MEDIA_PREVIOUS_TRACK
    269,  // AUDIOSTOP: MEDIA_STOP
    262,  // AUDIOPLAY: MEDIA_PLAY
    127,  // AUDIOMUTE: MUTE
    272,  // MEDIASELECT: MEDIA_SELECT
    0,    // WWW
    0,    // MAIL
    0,    // CALCULATOR
    0,    // COMPUTER
    280,  // AC_SEARCH
    281,  // AC_HOME
    282,  // AC_BACK
    283,  // AC_FORWARD
    284,  // AC_STOP
    285,  // AC_REFRESH
    286,  // AC_BOOKMARKS
    0,    // BRIGHTNESSDOWN
    0,    // BRIGHTNESSUP
    0,    // DISPLAYSWITCH
    0,    // KBDILLUMTOGGLE
    0,    // KBDILLUMDOWN
    0,    // KBDILLUMUP
    270,  // EJECT: MEDIA_EJECT
    258,  // SLEEP
    0,    // APP1
    0,    // APP2
    266,  // AUDIOREWIND: MEDIA_REWIND
    265,  // AUDIOFASTFORWARD: MEDIA_FAST_FORWARD
    287,  // SOFTLEFT
    288,  // SOFTRIGHT
    289,  // CALL
    290,  // ENDCALL
};

}  // namespace

SDL_Scancode scancodeFrom2(int code) {
  if (code < kFirst2 || code > kLast2) return static_cast<SDL_Scancode>(code);
  const int i = code - kFirst2;
  return static_cast<SDL_Scancode>(kFrom2[std::size_t(i)] ? kFrom2[std::size_t(i)] : kReserved + i);
}

int scancodeTo2(SDL_Scancode code) {
  const int c = code;
  if (c >= kReserved && c <= kReserved + kLast2 - kFirst2) {
    const int i = c - kReserved;
    return kFrom2[std::size_t(i)] == 0 ? kFirst2 + i : 0;
  }
  if (c == 127) return c;  // MUTE, which SDL2 also has
  for (std::size_t i = 0; i < kFrom2.size(); ++i)
    if (kFrom2[i] == c) return kFirst2 + int(i);
  return c < kFirst2 ? c : 0;
}

SDL_Keycode keycodeFrom2(::SDL_Keycode key) {
  const auto k = static_cast<SDL_Keycode>(key);
  if (!(k & SDLK_SCANCODE_MASK)) return k;
  return SDLK_SCANCODE_MASK | static_cast<SDL_Keycode>(scancodeFrom2(int(k & ~SDLK_SCANCODE_MASK)));
}

::SDL_Keycode keycodeTo2(SDL_Keycode key) {
  if (!(key & SDLK_SCANCODE_MASK)) return static_cast<::SDL_Keycode>(key);
  return static_cast<::SDL_Keycode>(
      SDLK_SCANCODE_MASK |
      SDL_Keycode(scancodeTo2(static_cast<SDL_Scancode>(key & ~SDLK_SCANCODE_MASK))));
}

}  // namespace vesk::sdl3
