// Two aids of the render run for the CRT filter: one frame through every
// preset as pictures side by side (--crt-shots-all at the --shot-at
// frames), and the filter's passes timed for every preset at the frame
// VESK_CRT_BENCH names. Both run before the frame itself is presented, and
// only while the filter is on.
#pragma once

#include <cstdint>

#include "game/hud/hud.h"

namespace vesk {
struct RenderRun;

// The frame VESK_CRT_BENCH names, read once; -1 when it is unset.
long long crtBenchFrame();

// With the frame's scene picture drawn: the aids that apply to this frame.
// `aims` are the sights' raw points; `crisp` when they are drawn after the
// filter. The filter is left configured as the run captured it.
void crtAids(RenderRun& rr, const game::Runtime& rt, const game::Hud::Aims& aims, bool crisp);

}  // namespace vesk
