// How much of the middle of the picture the HUD hides during play
// (--hud-cover): at sampled frames the picture before the HUD and the one
// after it are compared, the pixels the HUD changed in the middle 70 % of
// the picture counted, frames above the threshold printed and the worst
// frame kept with the changed pixels marked.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vesk {
namespace game {
class Runtime;
}

// Whether this frame of the render run is sampled: the tally is on, no VR
// back end and no CRT filter, a multiple of the sampling step, play with
// shots live, and no full-screen card over the world.
bool hudCoverSampled(const game::Runtime& rt, bool vr, bool filter);

// The percentage of the middle 70 % of two RGB pictures (rows from the top)
// at which some channel differs by more than 12; 0 for an empty middle.
double hudCover(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                int width, int height);

// One sampled frame into the tally, with its line when above the
// threshold; `after` becomes the kept picture when it is the worst so far.
// The shot folder is where the worst picture goes unless one was chosen.
void hudCoverRecord(std::FILE* out, std::uint64_t frame, const std::vector<std::uint8_t>& before,
                    const std::vector<std::uint8_t>& after, int width, int height,
                    const std::string& shotFolder);

}  // namespace vesk
