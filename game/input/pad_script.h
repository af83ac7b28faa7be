// What the pad script's frames share: the player state of play, the turn of
// ten half-radian gyro readings, the pad lying flat and player 2's pad block.
#pragma once

#include <cstdint>

#include "game/input/pad_self_test.h"
#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"

namespace vesk::game::padscript {

inline constexpr std::int32_t kInPlay = 5;  // a player record's state while its player plays

// Ten gyro readings of 0.5 rad/s, one a 60 Hz frame: 1/12 rad of turn.
inline constexpr float kTurn = 0.083333336f;

inline std::int32_t playerState(Runtime& rt, int seat) { return rt.mem.s32(rt.seat_record(seat)); }

// Player 2's pad block put back to the defaults with an aim style, applied.
inline void resetPad2(PadTest::Ctx& ctx, int style) { resetPadBlock(ctx.config, ctx.pads, 1, style); }

inline PadSettings& pad2(PadTest::Ctx& ctx) { return ctx.config.pads[1]; }

// The pad lying flat: gravity straight down its y axis.
inline constexpr float kFlat[3] = {0, 9.81f, 0};
inline void flat(VPad& pad) { pad.motion(kFlat, nullptr); }

}  // namespace vesk::game::padscript
