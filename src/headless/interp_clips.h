// An interpolation clip (VESK_INTERP_CLIP): a stretch of a render run made
// into a video at a rate of its own, with the pictures between game frames
// drawn by the view's interpolation, as a display faster than the game's
// 57.52 frames a second shows them. The pictures go to ffmpeg as raw RGB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {
namespace game {
class Runtime;
}
struct RenderRun;

// "path,first,last,rate[,off]": the frames covered (both included), the
// pictures a second (below 2: 1) and "off" for no interpolation. Fewer than
// four fields leave the clip off.
struct InterpClipConfig {
  bool on = false, smooth = true;
  std::string path;
  std::uint64_t first = 0, last = 0;
  int rate = 60;
};
InterpClipConfig interpClipOf(const char* value);

// ffmpeg's arguments for the clip: raw RGB of width x height at the rate
// into an H.264 MP4 file.
std::vector<std::string> interpClipArgs(const std::string& path, int width, int height, int rate);

// The first step of every offscreen frame: the clip's pictures whose times
// fall in this game frame, and the frame kept for the next one's
// interpolation.
void interpClipStep(RenderRun& rr, const game::Runtime& rt);

}  // namespace vesk
