// What the game frame and the palettes ask of the built-in mods: the visual
// mods' steps after the actor passes, the rainbow table of the menus and the
// Magician's afterimage colour; what the view asks of the rainbow blood,
// Hermit head, creature blood, afterimage and rag-doll mods.
//
// The mods are not part of the program yet, so every mod is off: the frame
// steps and the table cache do nothing and a colour word comes back as it
// went in.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vesk::game {

class Runtime;

// Settings records whose first byte is 1 while the mod is on.
struct HermitHeadSettings {
  std::uint8_t on = 0;
};
// The rag-doll mod's settings: on, a shot's push strength (pushes only above
// 0), ground friction per step, the game frames a body stays after the game
// let go of it (0: removed at once), the gravity factor, and whether heads
// and limbs can come off.
struct RagdollSettings {
  bool enabled = false;
  float push = 1.0f;
  float friction = 0.12f;
  std::int32_t stayFrames = 480;
  float gravity = 1.0f;
  bool gore = true;
};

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
// mode (0 or 1), its speed, and what of the HUD it colours (0 nothing, 1 the
// sights, 2 the HUD art, 3 both).
struct RainbowBloodSettings {
  std::uint8_t on = 0;
  std::uint8_t colourMode = 0;
  float speed = 0;
  int hud = 0;
};
// The rainbow blood mod as the view, the HUD and the sights ask it: its
// settings and its colour of the frame at a phase (0-1). The mod installs
// itself; with none installed it is off.
class RainbowMod {
 public:
  virtual ~RainbowMod() = default;
  virtual const RainbowBloodSettings& settings() const = 0;
  virtual void colour(const Runtime& runtime, float phase, float* rgb, bool flag) const = 0;
};
void installRainbowMod(const RainbowMod* mod);
const RainbowBloodSettings& rainbowBloodSettings();
// False while the mod is off; else its colour (three floats 0-1) in rgb.
bool rainbowColour(const Runtime& runtime, float phase, float* rgb, bool flag);
// The cosmetic mods' wound-blood colour (0xRRGGBB, -1 none): a process-wide
// value the view writes at every draw and the mods read, both on the main
// thread only.
int& customWoundBlood();

// The Hermit head option: the Hermit drawn with his bare head. The
// settings records are process-wide, read and changed on the main thread.
HermitHeadSettings* hermitHeadSettings();
// The blood hue code of a body's items: -1 none, 0 to 1 the creature's own
// hue, 2 and up the mod's cycling variants; -1 for body 0.
float creatureBloodHue(std::uint32_t body);
// Whether a body's items keep the blood rows' colour (a stub: false).
bool creatureBloodKeepsRows(std::uint32_t body);
// The colour word of the Magician's afterimage model drawn by task, with bit
// 15 set (an RGB555 tint for PC data, the colour of palette entry 583 for
// arcade data); 0 when it is not tinted.
std::uint16_t magicianAfterimageItemWord(const Runtime& runtime, std::uint32_t model, std::uint32_t task, bool pc);
// The rag-doll mod's settings; the mod set-up sets the whole record from the
// pack's switch and its chosen values ("friction", "stay", "gravity",
// "gore"). Whether a prop drawn by the task at that address may be a wall
// for the rag dolls (always for task 0; never blood, splashes, shot effects,
// fading pieces, held or thrown objects and item effects).
RagdollSettings* ragdollSettings();
void ragdollConfigure(bool enabled, const std::map<std::string, std::string>& settings);
bool ragdollPropTask(const Runtime& runtime, std::uint32_t task);

}  // namespace vesk::game
