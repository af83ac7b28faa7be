// The sights of the seats: the catalogue of built-in styles, colours, sizes
// and thicknesses, the custom crosshair sets found on disk, the stepping
// from one style to the next of the settings pages and the style words of
// the command line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/settings/launch_config.h"

namespace vesk::game {

// Styles with a meaning of their own in the code.
inline constexpr int kSightAuto = 0, kSightArcade = 1, kSightPc = 2, kSightCross = 3,
                     kSightRing = 4, kSightDottedRing = 5, kSightPointer = 8, kSightCustom = 9,
                     kSightOff = 11;

// The players' own colours, seat by seat.
inline constexpr std::uint8_t kPlayerRgb[4][3] = {
    {255, 60, 60}, {90, 170, 255}, {70, 235, 70}, {255, 225, 40}};

// A custom crosshair set: one shared picture tinted per seat, or p1.png for
// the first player and p2.png (when there is one) for the others.
struct CustomSight {
  std::string name;  // letter case as on disk
  std::string picture;
  std::string picture2;
  bool shared = false;
};

// 0xRRGGBB of a colour number (0: the player's own colour); clamped to 0-9.
std::uint32_t sightColourRgb(int colour);
const char* sightStyleName(int style);
float sightSizeFactor(int size);
float sightThicknessPx(int thickness);
// "Custom: " and the set's name for a custom sight, else the style's name.
std::string sightLabel(int style, const std::string& custom);
// The style as it is drawn: the dotted ring as the ring, the pointer as the
// simple cross.
int drawnSightStyle(int style);

// The sets of the folders, earlier folders first, each folder's own sets
// before its subfolders'; the first set of a name (ignoring case) wins;
// sorted by the lower-cased name.
std::vector<CustomSight> findCustomSights(const std::vector<std::string>& folders);
const CustomSight* findSight(const std::vector<CustomSight>& sets, const std::string& name);
// Steps a seat's style through 0, 1, 2, 3, 4, 6, 7, 10, 11, the sets, 0.
void nextSight(int& style, std::string& custom, const std::vector<CustomSight>& sets);
// The style of a command-line word, -1 for none; "custom:NAME" gives 9 and
// the name as typed.
int sightStyleFromWord(const std::string& word, std::string& custom);

}  // namespace vesk::game
