// Where an automatic shooter aims at a game object: a point on the screen,
// in the arcade's screen units (496 by 384, centred on 0), and which of the
// object's body parts a hit would hurt. The CPU player, the typing mode, the
// autofire aid and the hand-aim test all aim through these, so they pick
// their points by the same rules: the Magician is aimed at on its four weak
// parts only, parts are ranked by their size on the screen, and a part counts
// only when the game's damage tables give a hit on it a value above zero.
//
// Everything reads the current frame's records and changes nothing, except
// partHit, which marks a hit in the game's own hit bits.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vesk::game {

class Runtime;

// The half width of the arcade picture in screen units.
inline constexpr float kArcadeHalfWidth = 248.0f;

// A screen point to shoot at on the object; `pick` (any running number of
// the caller) chooses among several candidate points. False when the point
// is off the screen (x, y still hold it when it is in front of the camera)
// or behind the camera (x, y untouched).
bool aimPoint(Runtime& runtime, std::uint32_t object, std::uint32_t pick, float& x, float& y, float margin);
// A screen point on one of the object's damageable parts on the screen,
// biggest first, chosen by `pick`; false (x, y untouched) when there is none.
bool partAim(Runtime& runtime, std::uint32_t object, std::uint32_t pick, float& x, float& y);
// Marks a hit by the seat on the object's biggest damageable part, as the
// game's own shot resolution would; false (nothing written) when it has none.
bool partHit(Runtime& runtime, std::uint32_t object, int seat);

// The screen points of the parts numbered in `ids` within the subtree of
// `node` that are in front of the camera and on the screen.
void weakParts(Runtime& runtime, std::uint32_t node, const std::uint32_t* ids, unsigned long count,
               std::vector<std::pair<float, float>>& points, float margin);
// The nodes of the subtree of `node`, parent before children, down to
// depth 16.
void listParts(Runtime& runtime, std::uint32_t node, std::vector<std::uint32_t>& nodes, int depth);
// The part can be hit now and lies in front of the camera and on the
// screen; sx, sy its centre and sr its radius in screen units (written
// whenever it is in front of the camera).
bool partScreen(Runtime& runtime, std::uint32_t node, float& sx, float& sy, float& sr, float margin);
// What a hit on that part of that object is worth; above 0 is worth a shot.
int partDamage(Runtime& runtime, std::uint32_t object, std::uint32_t node);

}  // namespace vesk::game
