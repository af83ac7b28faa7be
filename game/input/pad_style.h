// Pad styles: the small numbers that stand for pad models (0 to 10 are
// SDL's gamepad types, 32 to 51 the program's own, 46 to 51 VR
// controllers), how a pad's style is found, and the names of its buttons.
#pragma once

#include <SDL3/SDL_joystick.h>

#include <array>
#include <cstdint>
#include <string>

namespace vesk::game {

// The style of a pad from what SDL reports about it; `name` may be null.
int padStyleFrom(int sdlType, std::uint16_t vendor, std::uint16_t product, const char* name);
int padStyleOf(SDL_JoystickID id);

// 0 Xbox, 1 PlayStation, 2 Nintendo, 3 Steam, 4 generic, 5 VR.
int promptFamily(int style);
bool isVrStyle(int style);

// The style's launcher.ini key ("" for an unnamed number; style 0 gives
// "xboxone") and its display name.
const char* padStyleKey(int style);
const char* padStyleName(int style);
// The style a key names, or -1. "xbox", "playstation", "ps", "nintendo" and
// "steam" are accepted beside the styles' own keys.
int padStyleByKey(const std::string& key);

// The name the style's model prints on pad input 0 to 20; "?" beyond.
const char* padInputName(int input, int style);

// The Button Style setting: its display names and the style each value
// shows (0: the pad's own, -1: keyboard prompts).
extern const std::array<const char*, 15> kButtonIconNames;
int promptChoiceStyle(int value);

// The VR controller style of an OpenXR interaction-profile path or a short
// controller word.
int vrStyleOfProfile(const std::string& profile);
// The prompt line with its button words ("Enter", ".../A", ".../B") in the
// controller's names.
std::string vrPromptLine(const std::string& line, int style);

}  // namespace vesk::game
