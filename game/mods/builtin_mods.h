// What the game frame and the palettes ask of the built-in mods: the visual
// mods' steps after the actor passes, the rainbow table of the menus and the
// Magician's afterimage colour; what the view asks of the rainbow blood,
// Hermit head, creature blood, afterimage and rag-doll mods.
//
// Each mod keeps one process-wide settings record that the mod set-up fills;
// a mod that is off leaves the frame and the colours as the game has them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vesk::game {

class Runtime;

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

// Big Head mode: on, the heads' scale (above 1, at most 4), people's heads
// too, bosses' heads too.
struct BigHeadSettings {
  bool enabled = false;
  float size = 2.0f;
  bool everyone = true;
  bool bosses = true;
};
BigHeadSettings* bigHeadSettings();
// Sets the record from "size" ("2x"), "who" ("Everyone", "Enemies") and
// "bosses" ("On", "Off").
void bigHeadConfigure(bool on, const std::map<std::string, std::string>& values);
// Whether heads of that body type are drawn big now.
bool bigHeadTypeOn(int type);
// Scales the frame's draw requests of big heads in place (after the rag
// dolls and the actor passes, before the creature blood).
void bigHeadFrame(Runtime& runtime);
// The creature-blood step of a frame, after the big heads: each creature
// drawn keeps a hue of its own while it is drawn at least every 120 frames.
void creatureBloodFrame(Runtime& runtime);
// Caches the rainbow blood mod's menu colours from the program's colour
// table once they are all present.
void rainbowTableCache(const Runtime& runtime);
// The Magician's afterimages: on with the rainbow-blood pack; the colour of
// each kind (-2 rainbow, -1 the game's own, else 0xRRGGBB) and the rainbow's
// turns per 60 game frames.
struct MagicianAfterimageSettings {
  bool enabled = false;
  int colour1 = -1;
  int colour2 = -1;
  float speed = 0.2f;
};
MagicianAfterimageSettings* magicianAfterimageSettings();
// Sets the record from "afterimage1", "afterimage2" and "speed".
void magicianAfterimageConfigure(bool on, const std::map<std::string, std::string>& values);
// The colour code of a settings text: "Rainbow", "#RRGGBB", a colour name,
// else the game's own (-1).
int afterimageColour(const std::string& text);
// The palette word to use in `frame` in place of the game's afterimage
// colour word (unchanged when the mod leaves it).
std::uint16_t magicianAfterimageWord(std::uint16_t word, std::uint32_t frame);

// The rainbow blood mod's settings: on; all blood one colour at a time
// (else each splash its own phase); rainbow turns per 60 game frames; the
// creatures' blood (0 a colour of its own each, 1 the rainbow cycle, 2 as the
// game paints it); what of the HUD it colours (0 nothing, 1 the sights, 2 the
// HUD art, 3 both); the main menu's blood in the rainbow.
struct RainbowBloodSettings {
  bool enabled = false;
  bool together = false;
  float speed = 0.2f;
  int creature = 1;
  int hud = 0;
  bool menu = false;
};
// The rainbow blood mod as the view, the HUD and the sights ask it: its
// settings and its colour of the frame at a phase (0-1). The built-in mod is
// installed unless another is (installing null puts it back).
class RainbowMod {
 public:
  virtual ~RainbowMod() = default;
  virtual const RainbowBloodSettings& settings() const = 0;
  virtual void colour(const Runtime& runtime, float phase, float* rgb, bool own) const = 0;
};
void installRainbowMod(const RainbowMod* mod);
const RainbowBloodSettings& rainbowBloodSettings();
// Sets the built-in mod's record from "colours", "speed", "creature", "hud"
// and "menu".
void rainbowBloodConfigure(bool on, const std::map<std::string, std::string>& values);
// False while the mod is off; else its colour (three floats 0-1) in rgb: the
// frame's colour at the phase, which a splash without `own` ignores while
// all blood shows one colour.
bool rainbowColour(const Runtime& runtime, float phase, float* rgb, bool own);
// The main menu's blood colour at a time, in twelve steps of three seconds
// or smoothly; false while the mod or its menu setting is off.
bool rainbowMenuColour(double seconds, float* rgb, bool smooth);
// The cosmetic mods' wound-blood colour (0xRRGGBB, -1 none): a process-wide
// value the view writes at every draw and the mods read, both on the main
// thread only.
int& customWoundBlood();

// The Hermit head option: the Hermit drawn with his second head. The
// settings records are process-wide, read and changed on the main thread.
bool* hermitHeadSettings();
void hermitHeadConfigure(bool on, const std::map<std::string, std::string>& values);
// The blood hue code of a body's items: -1 none; 0 to 1 the creature's own
// hue; 2 to 3 cycling with the rest, offset by the fraction; 4 to 5 the same
// on the blood colour rows only; 6 to 7 the same with the wounds as painted.
float creatureBloodHue(std::uint32_t body);
// Whether a body's items keep the blood rows' colour: never.
bool creatureBloodKeepsRows(std::uint32_t body);
// The colour word, bit 15 set, of one draw of the Magician's afterimage model
// by the afterimage task `body`: its rainbow colour of the frame it appeared
// in, or with fixedToo a fixed colour as well; 0 to draw it as the game does.
std::uint16_t magicianAfterimageItemWord(const Runtime& runtime, std::uint32_t model, std::uint32_t body,
                                         bool fixedToo);
// The rag-doll mod's settings; the mod set-up sets the whole record from the
// pack's switch and its chosen values ("friction", "stay", "gravity",
// "gore"). Whether a prop drawn by the task at that address may be a wall
// for the rag dolls (always for task 0; never blood, splashes, shot effects,
// fading pieces, held or thrown objects and item effects).
RagdollSettings* ragdollSettings();
void ragdollConfigure(bool enabled, const std::map<std::string, std::string>& settings);
bool ragdollPropTask(const Runtime& runtime, std::uint32_t task);

}  // namespace vesk::game
