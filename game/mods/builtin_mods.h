// What the game frame and the palettes ask of the built-in mods: the visual
// mods' steps after the actor passes, the rainbow table of the menus and the
// Magician's afterimage colour; what the view asks of the rainbow blood mod.
//
// The mods are not part of the program yet, so every mod is off: the frame
// steps and the table cache do nothing and a colour word comes back as it
// went in.
#pragma once

#include <cstdint>

namespace vesk::game {

class Runtime;

// The big-head mod's step of a frame, after the actor passes.
void bigHeadFrame(Runtime& runtime);
// The creature-blood mod's step of a frame, after the big heads.
void creatureBloodFrame(Runtime& runtime);
// Caches the rainbow blood mod's menu colours from the program's colour
// table once they are all present.
void rainbowTableCache(const Runtime& runtime);
// The colour word the Magician's afterimage is drawn with in `frame`.
std::uint16_t magicianAfterimageWord(std::uint16_t word, std::uint32_t frame);

// The rainbow blood mod's settings: on (1 while the mod is on), its colour
// mode (0 or 1) and its speed.
struct RainbowBloodSettings {
  std::uint8_t on = 0;
  std::uint8_t colourMode = 0;
  float speed = 0;
};
const RainbowBloodSettings& rainbowBloodSettings();
// The cosmetic mods' wound-blood colour (0xRRGGBB, -1 none): a process-wide
// value the view writes at every draw and the mods read, both on the main
// thread only.
int& customWoundBlood();

}  // namespace vesk::game
