#include "game/input/pad_self_test.h"

#include <SDL3/SDL.h>

#include <cmath>

#include "game/input/pads.h"
#include "game/input/pause.h"
#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"
#include "util/printf_text.h"

namespace vesk::game {
namespace {

using util::printfText;

constexpr std::int32_t kInPlay = 5;  // a player record's state while its player plays

// The frames on which the game is held.
constexpr int kHeldFrames[] = {333, 334, 337, 372, 373, 374, 563, 564, 587, 588};

std::int32_t playerState(Runtime& rt, int seat) { return rt.mem.s32(rt.seat_record(seat)); }

// Player 2's pad block put back to the defaults with an aim style, applied.
void resetPad2(PadTest::Ctx& ctx, int style) { resetPadBlock(ctx.config, ctx.pads, 1, style); }

}  // namespace

bool PadTest::Impl::attach(VPad& pad, VPad::Kind kind) {
  if (pad.attach(kind)) return true;
  SDL_Log("pad test: virtual pad %d: %s", int(kind), SDL_GetError());
  return false;
}

void PadTest::Impl::saveBase(const Ctx& ctx) {
  for (std::size_t s = 0; s < 2; ++s) {
    base[2 * s] = ctx.seats[s].x;
    base[2 * s + 1] = ctx.seats[s].y;
  }
}

void PadTest::Impl::checkMoved(const Ctx& ctx, const std::string& label, int s, float dx, float dy,
                               float t) const {
  const auto k = std::size_t(s - 1);
  const float mx = ctx.seats[k].x - base[2 * k], my = ctx.seats[k].y - base[2 * k + 1];
  ctx.check(std::fabs(mx - dx) <= t && std::fabs(my - dy) <= t,
            printfText("%s: P%d moved (%.2f, %.2f), wanted (%.2f, %.2f)", label.c_str(), s,
                       double(mx), double(my), double(dx), double(dy)));
}

void PadTest::Impl::checkAt(const Ctx& ctx, const std::string& label, int s, float x, float y,
                            float t) const {
  const GunState& g = ctx.seats[std::size_t(s - 1)];
  ctx.check(std::fabs(g.x - x) <= t && std::fabs(g.y - y) <= t,
            printfText("%s: P%d at (%.1f, %.1f), wanted (%.1f, %.1f)", label.c_str(), s,
                       double(g.x), double(g.y), double(x), double(y)));
}

PadTest::PadTest() : impl_(std::make_unique<Impl>()) {}

PadTest::~PadTest() {
  for (VPad& p : impl_->pads) impl_->detach(p);
}

bool PadTest::noGameFrame(int frame) const {
  for (int f : kHeldFrames)
    if (f == frame) return true;
  return false;
}

void PadTest::before(int frame, Ctx& ctx) {
  if (frame < kFirstFrame || frame > kLastFrame) return;
  if (frame == kFirstFrame || (frame >= 400 && frame % 50 == 0)) keepPlayersAlive(ctx.runtime);
  VPad& pad0 = impl_->pads[0];
  switch (frame) {
    // Set-up and pause: pad 0 is player 2's DualSense, aiming Classic.
    case 331:
      impl_->attach(pad0, VPad::kDualSense);
      ctx.config.p2input = 2;
      resetPad2(ctx, Pads::kClassic);
      break;
    case 333:
    case 335:
      pad0.button(SDL_GAMEPAD_BUTTON_START, true);
      break;
    case 334:
    case 336:
      pad0.button(SDL_GAMEPAD_BUTTON_START, false);
      break;
    case 337:
      pad0.button(SDL_GAMEPAD_BUTTON_BACK, true);
      break;
    case 338:
      pad0.button(SDL_GAMEPAD_BUTTON_BACK, false);
      pad0.button(SDL_GAMEPAD_BUTTON_EAST, true);
      break;
    // The end: player 2 back to the mouse with the default pad block.
    case 1165:
      impl_->detach(pad0);
      ctx.config.p2input = 0;
      resetPad2(ctx, 0);
      break;
    default:
      break;
  }
}

void PadTest::after(int frame, Ctx& ctx) {
  if (frame < kFirstFrame || frame > kLastFrame) return;
  const VPad& pad0 = impl_->pads[0];
  switch (frame) {
    case 332: {
      const SDL_JoystickID seat2 = ctx.pads.padOf(1);
      const int style = ctx.pads.styleOf(1);
      ctx.check(
          pad0.id != 0 && seat2 == pad0.id && style == Pads::kClassic && ctx.pads.padOf(0) == 0,
          printfText(
              "a DualSense (virtual) for player 2: pad %u (want %u), style %d (Classic 1), type %s",
              unsigned(seat2), unsigned(pad0.id), style,
              SDL_GetGamepadStringForType(SDL_GetGamepadTypeForID(pad0.id))));
      ctx.check(
          pad0.ledR == 0 && pad0.ledG == 64 && pad0.ledB == 255,
          printfText("player 2's light bar blue: (%d, %d, %d)", pad0.ledR, pad0.ledG, pad0.ledB));
      const auto& e = pad0.effect;
      ctx.check(
          pad0.effects > 0 && e[0] == 0x04 && e[10] == 0x25 && e[11] == 0x24 && e[13] == 0x04,
          printfText("the adaptive trigger: %d effect(s), right trigger mode 0x%02X (0x25 weapon), "
                     "enable 0x%02X, strength %d (medium 5)",
                     pad0.effects, e[10], e[0], e[13] + 1));
      break;
    }
    case 333: {
      const std::int32_t state = playerState(ctx.runtime, 1);
      ctx.check(state == kInPlay && ctx.pause.open,
                std::string("pad Start, player 2 in play (state ") + std::to_string(state) +
                    "): the pause");
      ctx.countCheck(0, 0, 0, 0, 0, 0, "pad Start in play: no start request");
      break;
    }
    case 335:
      ctx.check(!ctx.pause.open, "pad Start while paused: going on");
      break;
    case 337:
      ctx.check(ctx.pause.open, "pad Back (Share / View / Minus) in play: the pause");
      break;
    case 338:
      ctx.check(!ctx.pause.open, "East (B / Circle) while paused: going on");
      ctx.countCheck(0, 0, 0, 0, 0, 0, "East closing the pause: no reload");
      break;
    default:
      break;
  }
}

void PadTest::fixBefore(int fix, Ctx& ctx) {
  if (fix < 0 || fix > kLastFix) return;
  if (fix == 0) keepPlayersAlive(ctx.runtime);
}

}  // namespace vesk::game
