// Diagnostics of a render run's screenshot frames, each switched on by an
// environment variable: the world in both depth modes (VESK_SHOT_MODES), an
// id picture that names what is drawn where (VESK_IDSHOT), surfaces that
// change when the camera moves slightly (VESK_JITTER, VESK_JITTER_IDS), and
// surfaces fighting for one depth with the pairs named (VESK_ZFIGHT).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vesk {
namespace game {
class Runtime;
}
struct RenderRun;

using Rgb = std::vector<std::uint8_t>;  // 3 bytes a pixel, rows from the top

// Pixels whose whole 5 x 5 block differs between a and b by more than t,
// painted (255, 0, 255) in marked; their count. Nothing below 5 x 5.
std::size_t markJitter(const Rgb& a, const Rgb& b, Rgb& marked, int width, int height, int t);

// Pixels whose whole 3 x 3 block differs by more than 24 between a and
// other, painted (255, 0, 0) in marked; and the pixels where two equal
// redraws a and again differ by more than 24.
struct ZFight {
  std::size_t fighting = 0, redrawDiffers = 0;
};
ZFight markZFight(const Rgb& a, const Rgb& again, const Rgb& other, Rgb& marked, int width, int height);

// The pixel count of each pair of item ids (smaller first) at the pixels
// marked pure red, the ids read from two id pictures (red + 256 x green).
std::map<std::pair<int, int>, int> zfightPairs(const Rgb& marked, const Rgb& idsOne, const Rgb& idsOther);

// Before a screenshot frame's picture is read: the world redrawn in both
// depth modes, when VESK_SHOT_MODES asks for them (none without a view).
// The picture then shows the last of those redraws.
void depthModePictures(RenderRun& rr, const game::Runtime& rt);

// After a screenshot frame's picture was written: the id picture, the
// jitter and the z-fight tests that are switched on, redrawn from the run's
// view (none without one).
void shotDiagnostics(RenderRun& rr, const game::Runtime& rt);

}  // namespace vesk
