/*
 * Describes keys in two ways and converts between them: a scancode is a place on the keyboard, a
 * keycode is what that place means on the current layout. Modifier bits go with both, in key
 * events and in SDL_GetModState. Bindings that should keep their position, such as movement keys,
 * suit scancodes, while shortcuts named by a letter suit keycodes. The rest reads the held keys,
 * turns codes into names and back, and switches text input, which reports typed text and not
 * single keys.
 */
#pragma once
#include <SDL3/SDL_video.h>
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

using SDL_KeyboardID = Uint32;

// Physical key positions, numbered as the USB keyboard usage table numbers them.
enum SDL_Scancode {
  // Zero stands for no known key, so it can mark an empty binding. The names follow the US layout
  // but mean places: on a German keyboard the key at SDL_SCANCODE_Y types z.
  SDL_SCANCODE_UNKNOWN = 0,
  SDL_SCANCODE_A = 4,
  SDL_SCANCODE_B = 5,
  SDL_SCANCODE_C = 6,
  SDL_SCANCODE_D = 7,
  SDL_SCANCODE_E = 8,
  SDL_SCANCODE_F = 9,
  SDL_SCANCODE_G = 10,
  SDL_SCANCODE_H = 11,
  SDL_SCANCODE_I = 12,
  SDL_SCANCODE_J = 13,
  SDL_SCANCODE_K = 14,
  SDL_SCANCODE_L = 15,
  SDL_SCANCODE_M = 16,
  SDL_SCANCODE_N = 17,
  SDL_SCANCODE_O = 18,
  SDL_SCANCODE_P = 19,
  SDL_SCANCODE_Q = 20,
  SDL_SCANCODE_R = 21,
  SDL_SCANCODE_S = 22,
  SDL_SCANCODE_T = 23,
  SDL_SCANCODE_U = 24,
  SDL_SCANCODE_V = 25,
  SDL_SCANCODE_W = 26,
  SDL_SCANCODE_X = 27,
  SDL_SCANCODE_Y = 28,
  SDL_SCANCODE_Z = 29,
  // The digits run from 1 to 9 with 0 last, as on the key row, so adding a digit to a base goes
  // wrong for 0. For digit d the code is 30 + (d + 9) % 10: 1 gives 30, 9 gives 38 and 0 gives 39.
  SDL_SCANCODE_1 = 30,
  SDL_SCANCODE_2 = 31,
  SDL_SCANCODE_3 = 32,
  SDL_SCANCODE_4 = 33,
  SDL_SCANCODE_5 = 34,
  SDL_SCANCODE_6 = 35,
  SDL_SCANCODE_7 = 36,
  SDL_SCANCODE_8 = 37,
  SDL_SCANCODE_9 = 38,
  SDL_SCANCODE_0 = 39,
  SDL_SCANCODE_RETURN = 40,
  SDL_SCANCODE_ESCAPE = 41,
  SDL_SCANCODE_BACKSPACE = 42,
  SDL_SCANCODE_TAB = 43,
  SDL_SCANCODE_SPACE = 44,
  SDL_SCANCODE_MINUS = 45,
  SDL_SCANCODE_EQUALS = 46,
  SDL_SCANCODE_LEFTBRACKET = 47,
  SDL_SCANCODE_RIGHTBRACKET = 48,
  SDL_SCANCODE_BACKSLASH = 49,
  // This key and SDL_SCANCODE_NONUSBACKSLASH are the extra ones of ISO keyboards. Neither has an
  // SDLK name below, as what they type depends on the layout.
  SDL_SCANCODE_NONUSHASH = 50,
  SDL_SCANCODE_SEMICOLON = 51,
  SDL_SCANCODE_APOSTROPHE = 52,
  SDL_SCANCODE_GRAVE = 53,
  SDL_SCANCODE_COMMA = 54,
  SDL_SCANCODE_PERIOD = 55,
  SDL_SCANCODE_SLASH = 56,
  SDL_SCANCODE_CAPSLOCK = 57,
  SDL_SCANCODE_F1 = 58,
  SDL_SCANCODE_F2 = 59,
  SDL_SCANCODE_F3 = 60,
  SDL_SCANCODE_F4 = 61,
  SDL_SCANCODE_F5 = 62,
  SDL_SCANCODE_F6 = 63,
  SDL_SCANCODE_F7 = 64,
  SDL_SCANCODE_F8 = 65,
  SDL_SCANCODE_F9 = 66,
  SDL_SCANCODE_F10 = 67,
  SDL_SCANCODE_F11 = 68,
  SDL_SCANCODE_F12 = 69,
  SDL_SCANCODE_PRINTSCREEN = 70,
  SDL_SCANCODE_SCROLLLOCK = 71,
  SDL_SCANCODE_PAUSE = 72,
  SDL_SCANCODE_INSERT = 73,
  SDL_SCANCODE_HOME = 74,
  SDL_SCANCODE_PAGEUP = 75,
  SDL_SCANCODE_DELETE = 76,
  SDL_SCANCODE_END = 77,
  SDL_SCANCODE_PAGEDOWN = 78,
  // The arrows come in the order right, left, down, up, so code that computes a direction from the
  // number must not assume up comes first.
  SDL_SCANCODE_RIGHT = 79,
  SDL_SCANCODE_LEFT = 80,
  SDL_SCANCODE_DOWN = 81,
  SDL_SCANCODE_UP = 82,
  SDL_SCANCODE_NUMLOCKCLEAR = 83,
  SDL_SCANCODE_KP_DIVIDE = 84,
  SDL_SCANCODE_KP_MULTIPLY = 85,
  SDL_SCANCODE_KP_MINUS = 86,
  SDL_SCANCODE_KP_PLUS = 87,
  SDL_SCANCODE_KP_ENTER = 88,
  // The keypad has codes of its own, so SDL_SCANCODE_1 does not match the keypad's 1. Here too 0
  // comes after 9: 89 to 97 are 1 to 9, and 98 is 0.
  SDL_SCANCODE_KP_1 = 89,
  SDL_SCANCODE_KP_2 = 90,
  SDL_SCANCODE_KP_3 = 91,
  SDL_SCANCODE_KP_4 = 92,
  SDL_SCANCODE_KP_5 = 93,
  SDL_SCANCODE_KP_6 = 94,
  SDL_SCANCODE_KP_7 = 95,
  SDL_SCANCODE_KP_8 = 96,
  SDL_SCANCODE_KP_9 = 97,
  SDL_SCANCODE_KP_0 = 98,
  SDL_SCANCODE_KP_PERIOD = 99,
  SDL_SCANCODE_NONUSBACKSLASH = 100,
  SDL_SCANCODE_APPLICATION = 101,
  // F13 does not follow F12: F1 to F12 are 58 to 69 and F13 to F24 are 104 to 115. A loop over the
  // function keys needs two ranges.
  SDL_SCANCODE_F13 = 104,
  SDL_SCANCODE_F14 = 105,
  SDL_SCANCODE_F15 = 106,
  SDL_SCANCODE_F16 = 107,
  SDL_SCANCODE_F17 = 108,
  SDL_SCANCODE_F18 = 109,
  SDL_SCANCODE_F19 = 110,
  SDL_SCANCODE_F20 = 111,
  SDL_SCANCODE_F21 = 112,
  SDL_SCANCODE_F22 = 113,
  SDL_SCANCODE_F23 = 114,
  SDL_SCANCODE_F24 = 115,
  // The left modifiers fill 224 to 227 and the right ones 228 to 231 in the same order, so a right
  // key is its left partner plus 4: left shift 225, right shift 229.
  SDL_SCANCODE_LCTRL = 224,
  SDL_SCANCODE_LSHIFT = 225,
  SDL_SCANCODE_LALT = 226,
  SDL_SCANCODE_LGUI = 227,
  SDL_SCANCODE_RCTRL = 228,
  SDL_SCANCODE_RSHIFT = 229,
  SDL_SCANCODE_RALT = 230,
  SDL_SCANCODE_RGUI = 231,
  // One past the highest possible index, not the number of keys named here; an array with a slot
  // for each scancode needs this size.
  SDL_SCANCODE_COUNT = 512,
};

// Virtual keys: the character a key types, or its scancode with bit 30 set.
using SDL_Keycode = Uint32;
inline constexpr SDL_Keycode SDLK_UNKNOWN = 0;
// Marks keys that type no character. F1 has scancode 58, or 0x3a, so SDLK_F1 is 0x4000003a;
// clearing the bit gives the scancode back. A key without this bit holds a character, and its low
// bits are no scancode.
inline constexpr SDL_Keycode SDLK_SCANCODE_MASK = 1u << 30;
// Letters use their lowercase codes, 0x61 being 'a', and stay so with shift held. Comparing a key
// with 'A' (0x41) would never match this constant.
inline constexpr SDL_Keycode SDLK_A = 0x00000061u;
inline constexpr SDL_Keycode SDLK_B = 0x00000062u;
inline constexpr SDL_Keycode SDLK_C = 0x00000063u;
inline constexpr SDL_Keycode SDLK_D = 0x00000064u;
inline constexpr SDL_Keycode SDLK_E = 0x00000065u;
inline constexpr SDL_Keycode SDLK_F = 0x00000066u;
inline constexpr SDL_Keycode SDLK_G = 0x00000067u;
inline constexpr SDL_Keycode SDLK_H = 0x00000068u;
inline constexpr SDL_Keycode SDLK_I = 0x00000069u;
inline constexpr SDL_Keycode SDLK_J = 0x0000006au;
inline constexpr SDL_Keycode SDLK_K = 0x0000006bu;
inline constexpr SDL_Keycode SDLK_L = 0x0000006cu;
inline constexpr SDL_Keycode SDLK_M = 0x0000006du;
inline constexpr SDL_Keycode SDLK_N = 0x0000006eu;
inline constexpr SDL_Keycode SDLK_O = 0x0000006fu;
inline constexpr SDL_Keycode SDLK_P = 0x00000070u;
inline constexpr SDL_Keycode SDLK_Q = 0x00000071u;
inline constexpr SDL_Keycode SDLK_R = 0x00000072u;
inline constexpr SDL_Keycode SDLK_S = 0x00000073u;
inline constexpr SDL_Keycode SDLK_T = 0x00000074u;
inline constexpr SDL_Keycode SDLK_U = 0x00000075u;
inline constexpr SDL_Keycode SDLK_V = 0x00000076u;
inline constexpr SDL_Keycode SDLK_W = 0x00000077u;
inline constexpr SDL_Keycode SDLK_X = 0x00000078u;
inline constexpr SDL_Keycode SDLK_Y = 0x00000079u;
inline constexpr SDL_Keycode SDLK_Z = 0x0000007au;
inline constexpr SDL_Keycode SDLK_1 = 0x00000031u;
inline constexpr SDL_Keycode SDLK_2 = 0x00000032u;
inline constexpr SDL_Keycode SDLK_3 = 0x00000033u;
inline constexpr SDL_Keycode SDLK_4 = 0x00000034u;
inline constexpr SDL_Keycode SDLK_5 = 0x00000035u;
inline constexpr SDL_Keycode SDLK_6 = 0x00000036u;
inline constexpr SDL_Keycode SDLK_7 = 0x00000037u;
inline constexpr SDL_Keycode SDLK_8 = 0x00000038u;
inline constexpr SDL_Keycode SDLK_9 = 0x00000039u;
// Listed last to follow the scancodes, yet it has the lowest value: 0x30 to 0x39 are '0' to '9' in
// order. So key - SDLK_0 gives the digit, which the scancodes do not allow.
inline constexpr SDL_Keycode SDLK_0 = 0x00000030u;
// The main return key is the character 0x0d, while the keypad's enter is SDLK_KP_ENTER with the
// scancode bit. Code that accepts either must test both.
inline constexpr SDL_Keycode SDLK_RETURN = 0x0000000du;
inline constexpr SDL_Keycode SDLK_ESCAPE = 0x0000001bu;
inline constexpr SDL_Keycode SDLK_BACKSPACE = 0x00000008u;
inline constexpr SDL_Keycode SDLK_TAB = 0x00000009u;
inline constexpr SDL_Keycode SDLK_SPACE = 0x00000020u;
inline constexpr SDL_Keycode SDLK_MINUS = 0x0000002du;
inline constexpr SDL_Keycode SDLK_EQUALS = 0x0000003du;
inline constexpr SDL_Keycode SDLK_LEFTBRACKET = 0x0000005bu;
inline constexpr SDL_Keycode SDLK_RIGHTBRACKET = 0x0000005du;
inline constexpr SDL_Keycode SDLK_BACKSLASH = 0x0000005cu;
inline constexpr SDL_Keycode SDLK_SEMICOLON = 0x0000003bu;
inline constexpr SDL_Keycode SDLK_APOSTROPHE = 0x00000027u;
inline constexpr SDL_Keycode SDLK_GRAVE = 0x00000060u;
inline constexpr SDL_Keycode SDLK_COMMA = 0x0000002cu;
inline constexpr SDL_Keycode SDLK_PERIOD = 0x0000002eu;
inline constexpr SDL_Keycode SDLK_SLASH = 0x0000002fu;
inline constexpr SDL_Keycode SDLK_CAPSLOCK = 0x40000039u;
inline constexpr SDL_Keycode SDLK_F1 = 0x4000003au;
inline constexpr SDL_Keycode SDLK_F2 = 0x4000003bu;
inline constexpr SDL_Keycode SDLK_F3 = 0x4000003cu;
inline constexpr SDL_Keycode SDLK_F4 = 0x4000003du;
inline constexpr SDL_Keycode SDLK_F5 = 0x4000003eu;
inline constexpr SDL_Keycode SDLK_F6 = 0x4000003fu;
inline constexpr SDL_Keycode SDLK_F7 = 0x40000040u;
inline constexpr SDL_Keycode SDLK_F8 = 0x40000041u;
inline constexpr SDL_Keycode SDLK_F9 = 0x40000042u;
inline constexpr SDL_Keycode SDLK_F10 = 0x40000043u;
inline constexpr SDL_Keycode SDLK_F11 = 0x40000044u;
inline constexpr SDL_Keycode SDLK_F12 = 0x40000045u;
inline constexpr SDL_Keycode SDLK_PRINTSCREEN = 0x40000046u;
inline constexpr SDL_Keycode SDLK_SCROLLLOCK = 0x40000047u;
inline constexpr SDL_Keycode SDLK_PAUSE = 0x40000048u;
inline constexpr SDL_Keycode SDLK_INSERT = 0x40000049u;
inline constexpr SDL_Keycode SDLK_HOME = 0x4000004au;
inline constexpr SDL_Keycode SDLK_PAGEUP = 0x4000004bu;
// Delete is the character 0x7f, unlike its neighbours, which carry the scancode bit. Building it
// from scancode 76 would give 0x4000004c, which is not this value.
inline constexpr SDL_Keycode SDLK_DELETE = 0x0000007fu;
inline constexpr SDL_Keycode SDLK_END = 0x4000004du;
inline constexpr SDL_Keycode SDLK_PAGEDOWN = 0x4000004eu;
inline constexpr SDL_Keycode SDLK_RIGHT = 0x4000004fu;
inline constexpr SDL_Keycode SDLK_LEFT = 0x40000050u;
inline constexpr SDL_Keycode SDLK_DOWN = 0x40000051u;
inline constexpr SDL_Keycode SDLK_UP = 0x40000052u;
inline constexpr SDL_Keycode SDLK_NUMLOCKCLEAR = 0x40000053u;
inline constexpr SDL_Keycode SDLK_KP_DIVIDE = 0x40000054u;
inline constexpr SDL_Keycode SDLK_KP_MULTIPLY = 0x40000055u;
inline constexpr SDL_Keycode SDLK_KP_MINUS = 0x40000056u;
inline constexpr SDL_Keycode SDLK_KP_PLUS = 0x40000057u;
inline constexpr SDL_Keycode SDLK_KP_ENTER = 0x40000058u;
inline constexpr SDL_Keycode SDLK_KP_1 = 0x40000059u;
inline constexpr SDL_Keycode SDLK_KP_2 = 0x4000005au;
inline constexpr SDL_Keycode SDLK_KP_3 = 0x4000005bu;
inline constexpr SDL_Keycode SDLK_KP_4 = 0x4000005cu;
inline constexpr SDL_Keycode SDLK_KP_5 = 0x4000005du;
inline constexpr SDL_Keycode SDLK_KP_6 = 0x4000005eu;
inline constexpr SDL_Keycode SDLK_KP_7 = 0x4000005fu;
inline constexpr SDL_Keycode SDLK_KP_8 = 0x40000060u;
inline constexpr SDL_Keycode SDLK_KP_9 = 0x40000061u;
inline constexpr SDL_Keycode SDLK_KP_0 = 0x40000062u;
inline constexpr SDL_Keycode SDLK_KP_PERIOD = 0x40000063u;
inline constexpr SDL_Keycode SDLK_APPLICATION = 0x40000065u;
inline constexpr SDL_Keycode SDLK_F13 = 0x40000068u;
inline constexpr SDL_Keycode SDLK_F14 = 0x40000069u;
inline constexpr SDL_Keycode SDLK_F15 = 0x4000006au;
inline constexpr SDL_Keycode SDLK_F16 = 0x4000006bu;
inline constexpr SDL_Keycode SDLK_F17 = 0x4000006cu;
inline constexpr SDL_Keycode SDLK_F18 = 0x4000006du;
inline constexpr SDL_Keycode SDLK_F19 = 0x4000006eu;
inline constexpr SDL_Keycode SDLK_F20 = 0x4000006fu;
inline constexpr SDL_Keycode SDLK_F21 = 0x40000070u;
inline constexpr SDL_Keycode SDLK_F22 = 0x40000071u;
inline constexpr SDL_Keycode SDLK_F23 = 0x40000072u;
inline constexpr SDL_Keycode SDLK_F24 = 0x40000073u;
inline constexpr SDL_Keycode SDLK_LCTRL = 0x400000e0u;
inline constexpr SDL_Keycode SDLK_LSHIFT = 0x400000e1u;
inline constexpr SDL_Keycode SDLK_LALT = 0x400000e2u;
inline constexpr SDL_Keycode SDLK_LGUI = 0x400000e3u;
inline constexpr SDL_Keycode SDLK_RCTRL = 0x400000e4u;
inline constexpr SDL_Keycode SDLK_RSHIFT = 0x400000e5u;
inline constexpr SDL_Keycode SDLK_RALT = 0x400000e6u;
inline constexpr SDL_Keycode SDLK_RGUI = 0x400000e7u;

using SDL_Keymod = Uint16;
// One bit for each modifier, with left and right kept apart; the values equal those of SDL2's
// modifiers.
inline constexpr SDL_Keymod SDL_KMOD_NONE = 0x0000;
inline constexpr SDL_Keymod SDL_KMOD_LSHIFT = 0x0001;
inline constexpr SDL_Keymod SDL_KMOD_RSHIFT = 0x0002;
inline constexpr SDL_Keymod SDL_KMOD_LCTRL = 0x0040;
inline constexpr SDL_Keymod SDL_KMOD_RCTRL = 0x0080;
inline constexpr SDL_Keymod SDL_KMOD_LALT = 0x0100;
inline constexpr SDL_Keymod SDL_KMOD_RALT = 0x0200;
inline constexpr SDL_Keymod SDL_KMOD_LGUI = 0x0400;
inline constexpr SDL_Keymod SDL_KMOD_RGUI = 0x0800;
// Num, caps and scroll are lock states that stay set with no key held. Testing mod ==
// SDL_KMOD_LCTRL therefore fails while num lock is on, when the value is 0x1040; mask out the bits
// of interest first.
inline constexpr SDL_Keymod SDL_KMOD_NUM = 0x1000;
inline constexpr SDL_Keymod SDL_KMOD_CAPS = 0x2000;
inline constexpr SDL_Keymod SDL_KMOD_MODE = 0x4000;
inline constexpr SDL_Keymod SDL_KMOD_SCROLL = 0x8000;
// The joined masks cover both sides, here 0x00C0. Test them with mod & SDL_KMOD_CTRL and a check
// for nonzero; comparing for equality with the mask would ask for both control keys at once.
inline constexpr SDL_Keymod SDL_KMOD_CTRL = SDL_KMOD_LCTRL | SDL_KMOD_RCTRL;
inline constexpr SDL_Keymod SDL_KMOD_SHIFT = SDL_KMOD_LSHIFT | SDL_KMOD_RSHIFT;
inline constexpr SDL_Keymod SDL_KMOD_ALT = SDL_KMOD_LALT | SDL_KMOD_RALT;
inline constexpr SDL_Keymod SDL_KMOD_GUI = SDL_KMOD_LGUI | SDL_KMOD_RGUI;

// One flag per scancode, true while the key is held; owned by the layer.
const bool* SDL_GetKeyboardState(int* numkeys);
SDL_Keymod SDL_GetModState(void);
const char* SDL_GetScancodeName(SDL_Scancode scancode);
// Goes the other way from SDL_GetScancodeName, which lets key bindings be stored as text; a name
// that is not known gives SDL_SCANCODE_UNKNOWN.
SDL_Scancode SDL_GetScancodeFromName(const char* name);
// The key of a scan code on the current layout; SDL2 gives the unshifted key
// whatever the modifiers.
SDL_Keycode SDL_GetKeyFromScancode(SDL_Scancode scancode, SDL_Keymod modstate, bool key_event);
// The scan code of a key on the current layout; no modifiers are reported.
SDL_Scancode SDL_GetScancodeFromKey(SDL_Keycode key, SDL_Keymod* modstate);
// The key's name as the keyboard's labels show it ("Tab", "F1", "A").
const char* SDL_GetKeyName(SDL_Keycode key);

// Text input events; SDL2 has one switch for the program, so the window only
// names where the text goes.
bool SDL_StartTextInput(SDL_Window* window);
// As the switch is shared, stopping input for one window ends it for the others too.
bool SDL_StopTextInput(SDL_Window* window);
bool SDL_TextInputActive(SDL_Window* window);

}  // namespace vesk::sdl3
