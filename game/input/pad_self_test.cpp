/*
 * Plays a fixed sequence of pad inputs and checks what player 2's crosshair, shots, reloads, pause
 * and vibration make of it. before() puts in a frame's input and after() judges the same frame
 * number, so a push begun on 339 is released in before(349) and measured in after(349). Both
 * ignore frames outside the window and hand 481 to 651 and 652 onward to Impl's own methods.
 * Movement is measured from what saveBase() stored, vibration from `rumbleBase`. Steps inherit the
 * pad, settings and held buttons of earlier frames, so a frame number can't be moved on its own.
 */
#include "game/input/pad_self_test.h"

#include <SDL3/SDL.h>

#include <cmath>

#include "game/input/pad_script.h"
#include "game/input/pads.h"
#include "game/input/pause.h"
#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"
#include "util/printf_text.h"

namespace vesk::game {
namespace {

using namespace padscript;
using util::printfText;

// The rumble strengths of getting hit (0.7 low) and of hitting an enemy (0.2 high).
constexpr Uint16 kHitLow = 45874, kEnemyHigh = 13107;

// With the pad flat this raises its front. With the pad on its side the x axis stands upright, so
// the same reading turns it right. World space has to tell the two apart by gravity; local space
// must not.
constexpr float kRoll[3] = {0.5f, 0, 0};  // about the pad's x axis

// The frames on which the game is held.
constexpr int kHeldFrames[] = {333, 334, 337, 372, 373, 374, 563, 564, 587, 588};

}  // namespace

// A refusal doesn't stop the run. The script goes on without looking at the result, and a later
// check, such as the non-zero id wanted on frame 332, reports the absent pad.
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

// Measures everything that moved the seat since the last saveBase(). Both axes must be within t,
// so a push to the right that also drifts in y fails. Seat 2 reads base[2] and base[3]; `base` has
// no room for seats 3 and 4.
void PadTest::Impl::checkMoved(const Ctx& ctx, const std::string& label, int s, float dx, float dy,
                               float t) const {
  const auto k = std::size_t(s - 1);
  const float mx = ctx.seats[k].x - base[2 * k], my = ctx.seats[k].y - base[2 * k + 1];
  ctx.check(std::fabs(mx - dx) <= t && std::fabs(my - dy) <= t,
            printfText("%s: P%d moved (%.2f, %.2f), wanted (%.2f, %.2f)", label.c_str(), s,
                       double(mx), double(my), double(dx), double(dy)));
}

// Judges the point itself in window pixels and needs no saveBase() first, which suits recentring
// and pointing devices.
void PadTest::Impl::checkAt(const Ctx& ctx, const std::string& label, int s, float x, float y,
                            float t) const {
  const GunState& g = ctx.seats[std::size_t(s - 1)];
  ctx.check(std::fabs(g.x - x) <= t && std::fabs(g.y - y) <= t,
            printfText("%s: P%d at (%.1f, %.1f), wanted (%.1f, %.1f)", label.c_str(), s,
                       double(g.x), double(g.y), double(x), double(y)));
}

PadTest::PadTest() : impl_(std::make_unique<Impl>()) {}

PadTest::~PadTest() {
  // Runs over all five pads whatever their state, so VPad::detach() has to accept a pad that was
  // never attached or is already gone.
  for (VPad& p : impl_->pads) impl_->detach(p);
}

// Answers from the table alone, not from the game's state, so a script change that opens or closes
// a pause must change the table too. The frame that ends a pause is not in it: Start pauses on
// 333, 334 is held, and the second Start on 335 lets the game run.
bool PadTest::noGameFrame(int frame) const {
  for (int f : kHeldFrames)
    if (f == frame) return true;
  return false;
}

void PadTest::before(int frame, Ctx& ctx) {
  if (frame < kFirstFrame || frame > kLastFrame) return;
  // Comes before the hand-over below so that it also reaches the device and motion frames: on 331,
  // then 400, 450 and so on up to 1150.
  if (frame == kFirstFrame || (frame >= 400 && frame % 50 == 0)) keepPlayersAlive(ctx.runtime);
  if (frame >= Impl::kDevicesFirst && frame <= Impl::kDevicesLast)
    return impl_->devicesBefore(frame, ctx);
  // Has no upper limit of its own; the window check at the top ends it at kLastFrame. Frames 331
  // to 480 go on to the switch.
  if (frame >= Impl::kMotionFirst) return impl_->motionBefore(frame, ctx);
  VPad& pad0 = impl_->pads[0];
  switch (frame) {
    // Set-up and pause: pad 0 is player 2's DualSense, aiming Classic.
    case 331:
      impl_->attach(pad0, VPad::kDualSense);
      // Set ahead of resetPad2(), which applies the configuration to the pads. after(332) looks at
      // the result one frame later.
      ctx.config.p2input = 2;
      resetPad2(ctx, Pads::kClassic);
      break;
    case 333:
    case 335:
      pad0.button(SDL_GAMEPAD_BUTTON_START, true);
      break;
    case 334:
    case 336:
      // Let go for a frame so that the Start on 335 is a new press and not the one that opened the
      // pause.
      pad0.button(SDL_GAMEPAD_BUTTON_START, false);
      break;
    case 337:
      pad0.button(SDL_GAMEPAD_BUTTON_BACK, true);
      break;
    case 338:
      pad0.button(SDL_GAMEPAD_BUTTON_BACK, false);
      // East goes down while the pause is open. In play it is a reload button, so after(338) wants
      // the pause closed and no reload counted.
      pad0.button(SDL_GAMEPAD_BUTTON_EAST, true);
      break;
    // Classic stick, triggers, reload buttons and vibration.
    case 339:
      pad0.button(SDL_GAMEPAD_BUTTON_EAST, false);
      impl_->saveBase(ctx);
      // 16383 of 32767 is half deflection. It lasts from 339 to 348, ten frames, until 349 lets
      // go.
      pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 16383);
      break;
    case 349:
    case 355:
      pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 0);
      break;
    case 350:
      impl_->saveBase(ctx);
      // 1310 / 32767 is 4 %, half the dead zone of 8 %, so nothing may move.
      pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 1310);
      break;
    case 356:
    case 357:
    case 358:
    case 359:
    case 360:
    case 361: {
      // One pull a frame, counted from 356. 0.16 passes the fire point of 0.15 and shoots. 0.10 is
      // still above the release level, 0.6 × 0.15 = 0.09, so 0.20 belongs to the same pull and
      // must not shoot again. 0 lets go, and the second 0.16 is a new shot.
      static constexpr float kPulls[] = {0.16f, 0.10f, 0.20f, 0, 0.16f, 0};
      pad0.trigger(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, kPulls[frame - 356]);
      // Saved after the shots and before the reload on 362, so after(363) doesn't count vibrations
      // from earlier frames.
      if (frame == 361) impl_->rumbleBase = pad0.rumbles;
      break;
    }
    case 362:
      pad0.button(SDL_GAMEPAD_BUTTON_EAST, true);
      break;
    case 363:
      pad0.button(SDL_GAMEPAD_BUTTON_EAST, false);
      break;
    case 364:
      pad0.button(SDL_GAMEPAD_BUTTON_WEST, true);
      break;
    case 365:
      pad0.button(SDL_GAMEPAD_BUTTON_WEST, false);
      break;
    case 366:
    case 367:
      pad0.trigger(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, frame == 366 ? 1.0f : 0.0f);
      break;
    case 368:
    case 370: {
      // Saved before the record is changed. The word at +12 drops by one on 368 and the one at +8
      // rises by 100 on 370, which takes the place of a real hit; the vibration is judged a frame
      // later, on 369 and 371.
      impl_->rumbleBase = pad0.rumbles;
      const std::uint32_t rec = ctx.runtime.seat_record(1);
      if (frame == 368)
        ctx.runtime.mem.set32(rec + 12, ctx.runtime.mem.s32(rec + 12) - 1);
      else
        ctx.runtime.mem.set32(rec + 8, ctx.runtime.mem.s32(rec + 8) + 100);
      break;
    }
    // The pause menu by pad.
    case 372:
      pad0.button(SDL_GAMEPAD_BUTTON_START, true);
      break;
    case 373:
      pad0.button(SDL_GAMEPAD_BUTTON_START, false);
      pad0.button(SDL_GAMEPAD_BUTTON_DPAD_DOWN, true);
      break;
    case 374:
      pad0.button(SDL_GAMEPAD_BUTTON_DPAD_DOWN, false);
      pad0.button(SDL_GAMEPAD_BUTTON_DPAD_UP, true);
      break;
    case 375:
      pad0.button(SDL_GAMEPAD_BUTTON_DPAD_UP, false);
      pad0.button(SDL_GAMEPAD_BUTTON_START, true);
      break;
    case 376:
      pad0.button(SDL_GAMEPAD_BUTTON_START, false);
      break;
    // Fine aim, precise hold, invert.
    case 377:
      impl_->saveBase(ctx);
      pad0.axis(SDL_GAMEPAD_AXIS_RIGHTX, 32767);
      break;
    case 387:
      pad0.axis(SDL_GAMEPAD_AXIS_RIGHTX, 0);
      break;
    case 388:
      impl_->saveBase(ctx);
      // Goes down in the same call as the push, so all ten frames from 388 to 397 run at the
      // precise rate.
      pad0.button(SDL_GAMEPAD_BUTTON_LEFT_STICK, true);
      pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 32767);
      break;
    case 398:
      pad0.button(SDL_GAMEPAD_BUTTON_LEFT_STICK, false);
      pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 0);
      break;
    case 399:
      pad2(ctx).kinds[kPadClassic].invert = 2;  // Y
      ctx.pads.configure(ctx.config);
      impl_->saveBase(ctx);
      // SDL's stick y is positive downwards, so with invert on this push must move the crosshair
      // up. It lasts five frames, 399 to 403.
      pad0.axis(SDL_GAMEPAD_AXIS_LEFTY, 16383);
      break;
    case 404:
      pad0.axis(SDL_GAMEPAD_AXIS_LEFTY, 0);
      pad2(ctx).kinds[kPadClassic].invert = 0;
      ctx.pads.configure(ctx.config);
      break;
    // Motion Only and the gyro spaces.
    case 405:
      pad2(ctx).style = Pads::kMotion;
      ctx.pads.configure(ctx.config);
      break;
    case 406:
      // Gives the pad a gravity direction before the first turn on 407; the turns that follow pass
      // no accelerometer reading of their own.
      flat(pad0);
      break;
    default:
      if (frame >= 407 && frame <= 416) {
        if (frame == 407) {
          impl_->saveBase(ctx);
          pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 32767);  // to be ignored
        }
        // SDL's gyro y is positive for a turn to the left, so -0.5 turns right. Ten readings make
        // 10 × 0.5 / 60 = 1/12 rad, which is kTurn.
        static constexpr float kRight[3] = {0, -0.5f, 0};
        pad0.motion(nullptr, kRight);
      } else if (frame == 417) {
        pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 0);
      } else if (frame >= 418 && frame <= 427) {
        if (frame == 418) impl_->saveBase(ctx);
        static constexpr float kUp[3] = {0.3f, 0, 0};
        pad0.motion(nullptr, kUp);
      } else if (frame >= 429 && frame <= 468) {
        if (frame == 429) {
          pad2(ctx).kinds[kPadMotion].space = 1;  // World
          ctx.pads.configure(ctx.config);
        }
        if (frame == 459) {
          // Puts the crosshair in the middle before the base is saved, so the turn of about 0.13
          // of the width has room inside the window.
          ctx.seats[1].x = 0.5f * float(ctx.w);
          impl_->saveBase(ctx);
        }
        static constexpr float kOnItsSide[3] = {-9.81f, 0, 0};
        // Frames 429 to 458 bring gravity alone, thirty readings in which its direction can settle
        // on the new pose. The roll joins from 459 to 468; begun earlier, it could be judged
        // against the flat pose.
        pad0.motion(kOnItsSide, frame >= 459 ? kRoll : nullptr);
      } else if (frame >= 470 && frame <= 479) {
        if (frame == 470) {
          pad2(ctx).kinds[kPadMotion].space = 2;  // Local
          ctx.pads.configure(ctx.config);
          impl_->saveBase(ctx);
        }
        pad0.motion(nullptr, kRoll);
      } else if (frame == 480) {
        pad2(ctx).kinds[kPadMotion].space = 0;  // Player
        ctx.pads.configure(ctx.config);
      }
      break;
  }
}

void PadTest::after(int frame, Ctx& ctx) {
  if (frame < kFirstFrame || frame > kLastFrame) return;
  if (frame >= Impl::kDevicesFirst && frame <= Impl::kDevicesLast)
    return impl_->devicesAfter(frame, ctx);
  if (frame >= Impl::kMotionFirst) return impl_->motionAfter(frame, ctx);
  const VPad& pad0 = impl_->pads[0];
  // In a window of 800 × 600 a step is 2.4 × 600 / 60 = 24 pixels and a radian 800 / 0.62831855,
  // about 1273 pixels.
  const float g = stickStep(ctx.h), r = radian(ctx.w);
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
      // The strength byte is one below the strength shown: 0x04 is printed as 5, hence the + 1 in
      // the message.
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
      // The second count is player 2's shots and the fourth his reloads, as the checks below use
      // them. The zeros are wanted as well, so an input that does more than its own action fails.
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
    case 349:
      // Ten frames at 0.5 squared are 2.5 steps. The figure has the raw deflection squared, not
      // one stretched to start at the dead zone's edge.
      impl_->checkMoved(ctx,
                        "Classic: left stick half right for 10 frames (8 % dead zone, curve 2)", 2,
                        2.5f * g, 0, 0.6f);
      impl_->checkMoved(ctx, "Classic: player 1 (the mouse) stays", 1, 0, 0, 0.01f);
      break;
    case 355:
      impl_->checkMoved(ctx, "Classic: the stick at 4 % (inside the 8 % dead zone)", 2, 0, 0,
                        0.01f);
      break;
    case 356:
      ctx.countCheck(0, 1, 0, 0, 0, 0, "R2 at 16 % (the fire point 15 %) = a shot");
      break;
    case 357:
      ctx.countCheck(0, 0, 0, 0, 0, 0, "R2 back to 10 % (held: above 60 % of the fire point)");
      break;
    case 358:
      ctx.countCheck(0, 0, 0, 0, 0, 0, "R2 at 20 %, still held: no second shot");
      break;
    case 359:
      ctx.countCheck(0, 0, 0, 0, 0, 0, "R2 let go");
      break;
    case 360:
      ctx.countCheck(0, 1, 0, 0, 0, 0, "R2 again = a shot");
      break;
    case 362:
      ctx.countCheck(0, 0, 0, 1, 0, 0, "East (B / Circle) = reload");
      break;
    case 363:
      // More than none is enough for the reload, whereas the hit and the score on 369 and 371 want
      // exactly one new vibration.
      ctx.check(pad0.rumbles > impl_->rumbleBase,
                printfText("the reload's vibration: %d rumble(s) (low %u)",
                           pad0.rumbles - impl_->rumbleBase, unsigned(pad0.low)));
      break;
    case 364:
      ctx.countCheck(0, 0, 0, 1, 0, 0, "West (X / Square) = reload");
      break;
    case 366:
      ctx.countCheck(0, 0, 0, 1, 0, 0, "L2 = reload");
      break;
    case 369:
      // SDL rumble strengths run to 65535, so 0.7 × 65535 cut to a whole number is 45874, and 0.2
      // gives 13107 for the check on 371.
      ctx.check(
          pad0.rumbles - impl_->rumbleBase == 1 && pad0.low == kHitLow,
          printfText("getting hit: vibration %d (low %u, wanted 0.7 = %u)",
                     pad0.rumbles - impl_->rumbleBase, unsigned(pad0.low), unsigned(kHitLow)));
      break;
    case 371:
      ctx.check(
          pad0.rumbles - impl_->rumbleBase == 1 && pad0.high == kEnemyHigh,
          printfText("hitting an enemy (the score up): vibration %d (high %u, wanted 0.2 = %u)",
                     pad0.rumbles - impl_->rumbleBase, unsigned(pad0.high), unsigned(kEnemyHigh)));
      break;
    case 372:
      ctx.check(ctx.pause.open && ctx.pause.selected == 0, "pad Start in play = the pause");
      ctx.countCheck(0, 0, 0, 0, 0, 0, "the pause: no start");
      break;
    case 373:
      ctx.check(ctx.pause.open && ctx.pause.selected == 1, "the pause: d-pad down = Exit");
      break;
    case 374:
      ctx.check(ctx.pause.open && ctx.pause.selected == 0, "the pause: d-pad up = Continue");
      break;
    case 375:
      ctx.check(!ctx.pause.open, "the pause: Start again = going on");
      break;
    case 387:
      // Ten frames of full deflection at 40 % are 4 steps; the precise hold on 398 makes 10 × 0.35
      // = 3.5 in the same way.
      impl_->checkMoved(ctx, "Classic: the right stick = fine aim (40 %)", 2, 4 * g, 0, 0.6f);
      break;
    case 398:
      impl_->checkMoved(ctx, "Classic: left stick click held = precise (35 %)", 2, 3.5f * g, 0,
                        0.6f);
      break;
    case 404:
      // Five frames at 0.5 squared are 1.25 steps, negative because y grows downwards in the
      // window.
      impl_->checkMoved(ctx, "Classic, invert Y: the stick down moves up", 2, 0, -1.25f * g, 0.6f);
      break;
    case 406: {
      const int style = ctx.pads.styleOf(1);
      ctx.check(style == Pads::kMotion, "Motion only: style " + std::to_string(style));
      break;
    }
    case 417:
      impl_->checkMoved(
          ctx, "Motion only: the pad turned right 0.5 rad/s for 10 readings (the stick ignored)", 2,
          kTurn * r, 0, 1);
      break;
    case 428:
      impl_->checkMoved(ctx, "Motion only: the pad's front raised = up", 2, 0, -0.05f * r, 1);
      break;
    case 469:
      // The tolerance is 4 % of the movement instead of a fixed pixel, since the result also hangs
      // on how far the gravity direction has settled. At 800 wide that is about 106 pixels, give
      // or take 4.2.
      impl_->checkMoved(
          ctx,
          "world space: the pad rolled onto its side, turned right = right (gravity from the "
          "accelerometer)",
          2, kTurn * r, 0, 0.04f * kTurn * r);
      break;
    case 480:
      impl_->checkMoved(ctx, "local space: the same rolled turn = the pad's own pitch (up)", 2, 0,
                        -kTurn * r, 1);
      break;
    default:
      break;
  }
}

}  // namespace vesk::game
