// The pad script's motion and feel frames: the gyro at 240 Hz, Player space
// on a tilted pad, the tiered smoothing, the gyro calibration and the bias
// learnt while still, the Classic stick's curve, frame-rate independence and
// edge turbo, shake to reload, the touchpad pointer, the script's end and
// the feel presets of the four styles.
#include <SDL3/SDL.h>

#include <cmath>

#include "game/input/pad_script.h"
#include "game/input/pad_self_test.h"
#include "game/input/pads.h"
#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"
#include "util/printf_text.h"

namespace vesk::game {
namespace {

using namespace padscript;
using util::printfText;

constexpr float kStill[3] = {0, 0, 0};
// Gravity split evenly over two axes: 9.806 × 0.7071 = 6.934 on y and on z, so the vector keeps
// the length of one g.
constexpr float kTilted[3] = {0, 6.934f, 6.934f};  // 45 degrees about the pad's x axis
// The pad lying still with a gyro drift, during and after its calibration.
constexpr float kCalDrift[3] = {0.02f, -0.01f, 0.015f};
// The x drift is 0.01 rad/s above kCalDrift's while y and z are equal, so a bias that stayed at
// its calibrated value would show up in x alone.
constexpr float kDrift[3] = {0.03f, -0.01f, 0.015f};
// A tiny turn of 1.15 degrees a second, and what ten frames of it make, in radians.
constexpr float kTiny[3] = {0, -0.02f, 0};
// 0.02 rad/s for ten frames of 1/60 s: 0.02 × 10 / 60 = 0.003333 rad.
constexpr float kTinyTurn = 0.0033333332f;
// A 75 % stick and the movement ten frames of it make at the curve's 64 %, in stick steps.
constexpr Sint16 kThreeQuarters = 24575;
constexpr float kCurved = 6.3619623f;
// Stick, fine, gyro and trackpad speeds of the Precise preset per style.
constexpr int kPreciseSpeeds[4][4] = {
    {83, 63, 100, 100}, {100, 100, 85, 100}, {100, 75, 85, 100}, {100, 100, 100, 80}};
constexpr int kPrecise = 1, kBalanced = 2;

// A shake frame: the accelerometer's jolt and the gyro's turn with the drift.
struct Jolt {
  int frame;
  float ax, gy;
};
// The turns include kDrift's y of -0.01, so with the learnt bias taken off they are -0.5, ±3 and
// ±11 rad/s. A change to kDrift[1] has to be made here too.
constexpr Jolt kJolts[] = {{1123, 30, -0.51f}, {1125, -30, -0.51f},  {1150, 3, -3.01f},
                           {1151, -3, 2.99f},  {1154, 30, -11.01f}, {1155, -30, 10.99f}};

// The order has to match the columns of kPreciseSpeeds, which the preset check compares by index.
std::array<int, 4> speedsOf(const PadStyle& s) { return {s.aimstick, s.aimfine, s.aimgyro, s.aimtouch}; }

}  // namespace

// Feeds the pad for one frame in a fixed order: settings and buttons, then the base position, then
// the motion reading. The frame numbers are tied to those in motionAfter, so a step moved here
// needs its check moved as well.
void PadTest::Impl::motionBefore(int frame, Ctx& ctx) {
  VPad& pad0 = pads[0];
  switch (frame) {
    // Gyro rate, spaces, smoothing and calibration, Motion Only.
    case 652:
      attach(pad0, VPad::kDualSense);
      ctx.config.p2input = 2;
      resetPad2(ctx, Pads::kMotion);
      break;
    case 712:
      ctx.pads.calibrate(1);
      break;
    // Stick curve, frame-rate independence and edge turbo, Classic.
    case 1064:
      // A setting edited through pad2 is followed by configure, which hands the changed config to
      // the pads. The later style and speed changes keep the same pairing.
      pad2(ctx).style = Pads::kClassic;
      ctx.pads.configure(ctx.config);
      pad0.button(SDL_GAMEPAD_BUTTON_RIGHT_STICK, true);
      break;
    case 1065:
    case 1121:
      pad0.button(SDL_GAMEPAD_BUTTON_RIGHT_STICK, false);
      break;
    case 1066:
    case 1077:
      // Held from 1066 until the release in 1076, the stick acts for exactly the ten frames
      // kCurved stands for. The second press lasts one frame, to be live while the check of 1077
      // calls aim itself.
      pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, kThreeQuarters);
      break;
    case 1076:
    case 1078:
      pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 0);
      break;
    case 1080:
      // At 46 % the crosshair crosses 0.46 × 2.4 = 1.104 window heights a second. From x = 5, the
      // 36 frames up to 1116 cover about one height even at 1.5 times that speed, which leaves
      // room before the right edge of a wide window.
      pad2(ctx).kinds[kPadClassic].aimstick = 46;
      ctx.pads.configure(ctx.config);
      ctx.seats[1].x = 5;
      pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 32767);
      break;
    case 1116:
      pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 0);
      pad2(ctx).kinds[kPadClassic].aimstick = 100;
      ctx.pads.configure(ctx.config);
      break;
    // Shake to reload, Motion + Stick.
    case 1120:
      pad2(ctx).style = Pads::kMotionStick;
      ctx.pads.configure(ctx.config);
      pad0.button(SDL_GAMEPAD_BUTTON_RIGHT_STICK, true);
      break;
    // The touchpad pointer.
    case 1160:
      pad2(ctx).style = Pads::kTouchStyle;
      ctx.pads.configure(ctx.config);
      break;
    case 1161:
    case 1162:
      pad0.touch(frame == 1161 ? 0.5f : 0.5008f, frame == 1161 ? 0.5f : 0.4993f, true);
      break;
    case 1163:
    case 1164:
      pad0.touch(0, 1, frame == 1163);
      break;
    // The end: player 2 back to the mouse with the default pad block.
    case 1165:
      detach(pad0);
      ctx.config.p2input = 0;
      resetPad2(ctx, 0);
      break;
    default:
      break;
  }
  // The frames' motion readings, after their buttons and settings.
  static constexpr float kRight[3] = {0, -0.5f, 0}, kYaw[3] = {0, -0.3535f, -0.3535f};
  // The base is taken before this frame's reading goes out, so the movement of the first frame
  // counts in the later checkMoved.
  if (frame == 656 || frame == 670 || frame == 681 || frame == 712 || frame == 1066 ||
      frame == 1113)
    saveBase(ctx);
  if (frame >= 653 && frame <= 655) {
    gyroN(pad0, 0, 0, 0, kFlat);
  } else if (frame >= 656 && frame <= 665) {
    // -0.5 rad/s about y for ten frames is 0.5 × 10 / 60 = 0.0833 rad to the right.
    gyroN(pad0, kRight[0], kRight[1], kRight[2]);
  } else if (frame >= 667 && frame <= 679) {
    // Three still frames show the new tilt before the turn starts. kYaw is the same 0.5 rad/s
    // about the vertical, shared by the tilted pad's y and z axes: 0.5 × 0.707 = 0.3535.
    pad0.motion(kTilted, frame < 670 ? kStill : kYaw);
  } else if (frame >= 681 && frame <= 710) {
    // The twenty still frames after the tiny turn give the smoothing time to pay out what it held
    // back.
    pad0.motion(kFlat, frame <= 690 ? kTiny : kStill);
  } else if (frame >= 712 && frame <= 1062 && frame != 862) {
    // Frame 862 gets no reading: it is where the old drift ends, its effect is checked and the new
    // one takes over.
    pad0.motion(kFlat, frame < 862 ? kCalDrift : kDrift);
  } else if (frame >= 1120 && frame <= 1158) {
    float accel[3] = {kFlat[0], kFlat[1], kFlat[2]}, gyro[3] = {kDrift[0], kDrift[1], kDrift[2]};
    for (const Jolt& j : kJolts) {
      if (j.frame != frame) continue;
      accel[0] = j.ax;
      gyro[1] = j.gy;
      // Only the first frame of a pair of jolts saves the base, so the check at 1158 covers the
      // flick and its way back together.
      if (frame == 1123 || frame == 1150 || frame == 1154) saveBase(ctx);
    }
    pad0.motion(accel, gyro);
  }
}

void PadTest::Impl::motionAfter(int frame, Ctx& ctx) {
  const float g = stickStep(ctx.h), r = radian(ctx.w);
  const float w = float(ctx.w), h = float(ctx.h);
  const GunState& p2 = ctx.seats[1];
  // base[2] holds player 2's x from the last saveBase, so this is the signed movement across since
  // then.
  const auto moved = [&] { return p2.x - base[2]; };
  switch (frame) {
    case 666:
      checkMoved(ctx, "gyro: 4 readings a frame (240 Hz), every one integrated", 2, kTurn * r, 0, 1);
      break;
    case 680:
      checkMoved(ctx,
                 "Player space: the pad tilted 45 degrees, turned about the vertical = full yaw", 2,
                 kTurn * r, 0, 1.5f);
      break;
    case 690: {
      const float e = kTinyTurn * r, x = moved();
      // Both bounds matter: below 20 % the turn would seem lost, above 90 % it would not have been
      // delayed. The rest has to arrive by frame 711.
      ctx.check(x > 0.2f * e && x < 0.9f * e,
                printfText("tiered smoothing: a tiny turn (1.15 deg/s) delayed: %.2f of %.2f px so far",
                           double(x), double(e)));
      break;
    }
    case 711:
      checkMoved(ctx, "tiered smoothing: the tiny turn not lost", 2, kTinyTurn * r, 0, 0.3f);
      break;
    case 760:
      checkMoved(ctx, "Calibrate Gyro: no aim while held still", 2, 0, 0, 0.01f);
      // 48 frames after the start in 712, which is 0.8 s. By frame 852, after 2.3 s, it must have
      // ended.
      ctx.check(ctx.pads.calibrating(1), "Calibrate Gyro: still calibrating after 0.8 s");
      break;
    case 852: {
      float b[3];
      ctx.pads.gyroBias(1, b);
      bool near = !ctx.pads.calibrating(1);
      for (int i = 0; i < 3; ++i) near = near && std::fabs(b[i] - kCalDrift[i]) <= 0.0005f;
      ctx.check(near, printfText("Calibrate Gyro: done %d, bias (%.4f, %.4f, %.4f), wanted (0.02, "
                                 "-0.01, 0.015)",
                                 int(!ctx.pads.calibrating(1)), double(b[0]), double(b[1]),
                                 double(b[2])));
      break;
    }
    case 862:
      // The base is still the one of frame 712, so this spans the whole calibration and the ten
      // frames after it.
      checkMoved(ctx, "Calibrate Gyro: the drift moves nothing after", 2, 0, 0, 0.5f);
      break;
    case 1063: {
      float b[3];
      ctx.pads.gyroBias(1, b);
      // The tolerance of 0.004 accepts 0.026 to 0.034 and so rules out the calibrated 0.02: the
      // bias must really have moved during the 200 still frames.
      ctx.check(std::fabs(b[0] - kDrift[0]) <= 0.004f,
                printfText("the drift learnt while still: bias x %.4f, wanted near 0.03 (was 0.02)",
                           double(b[0])));
      break;
    }
    case 1075:
      checkMoved(ctx, "Classic: the stick at 75 % = 64 % speed (the curve)", 2, kCurved * g, 0, 0.6f);
      break;
    case 1077: {
      const float x0 = ctx.seats[1].x;
      // Aim is called directly, one step of 1/60 s and then four of 1/240 s, the same time in
      // total with the stick still at 75 %. These calls move the real crosshair. The "once > 1"
      // below keeps two standstills from passing as equal.
      ctx.pads.aim(ctx.seats.data(), ctx.w, ctx.h, 1.0f / 60);
      const float once = ctx.seats[1].x - x0;
      for (int i = 0; i < 4; ++i) ctx.pads.aim(ctx.seats.data(), ctx.w, ctx.h, 1.0f / 240);
      const float four = ctx.seats[1].x - x0 - once;
      ctx.check(once > 1 && std::fabs(four - once) <= 0.01f,
                printfText("frame-rate independent stick: %.3f px at 60 Hz, %.3f px at 240 Hz",
                           double(once), double(four)));
      break;
    }
    case 1116:
      // The base is from 1113 and the stick is let go in 1116, so three frames count: 3 × 1.5 =
      // 4.5 frames' worth at 1.104 window heights a second.
      checkMoved(ctx, "Classic: the stick held at full tilt = the edge turbo (1.5x)", 2,
                 h * 1.1040001f / 60 * 4.5f, 0, 0.5f);
      break;
    case 1123:
      // The fourth number is player 2's reloads, the one the shake checks vary.
      ctx.countCheck(0, 0, 0, 0, 0, 0, "shake: the first jolt alone is no reload");
      break;
    case 1125:
      ctx.countCheck(0, 0, 0, 1, 0, 0, "shake: a jolt and one back = reload");
      break;
    case 1150:
      ctx.countCheck(0, 0, 0, 0, 0, 0, "an aim turn (3 rad/s, 0.3 g): no reload");
      // 3 rad/s for one frame is 3 / 60 = 0.05 rad.
      checkMoved(ctx, "an aim turn: 1:1, not held back", 2, 0.05f * r, 0, 1);
      break;
    case 1151:
      ctx.countCheck(0, 0, 0, 0, 0, 0, "an aim turn back: no reload");
      break;
    case 1154:
      ctx.countCheck(0, 0, 0, 1, 0, 0, "a wrist flick (11 rad/s, a jolt) = reload");
      break;
    case 1155:
      ctx.countCheck(0, 0, 0, 0, 0, 0, "the flick back: no second reload (the cooldown)");
      break;
    case 1158:
      checkMoved(ctx, "a wrist flick: the crosshair did not move", 2, 0, 0, 0.5f);
      break;
    case 1161:
      checkAt(ctx, "touchpad pointer: the middle", 2, 0.5f * w, 0.5f * h, 0.5f);
      break;
    case 1162:
      // The finger moved by 0.0008 across and 0.0007 down, about a pixel in a window 1280 wide.
      // The tolerance of 0.01 px demands that none of it comes through.
      checkAt(ctx, "touchpad pointer: a resting finger's jitter moves nothing", 2, 0.5f * w,
              0.5f * h, 0.01f);
      break;
    case 1163:
      ctx.check(p2.x <= 0 && p2.y >= h,
                printfText("touchpad pointer: the corner reaches past the window's edges (%.1f, %.1f)",
                           double(p2.x), double(p2.y)));
      break;
    case 1166: {
      std::string text;
      bool ok = true;
      for (int style = 1; style <= 4; ++style) {
        PadStyle s;
        // An untouched PadStyle has to be recognised as Balanced for each of the four styles
        // before Precise is written over it. Styles count from 1 here, hence the style - 1 in the
        // table lookup.
        ok = ok && padPresetOf(s, style) == kBalanced;
        applyPadPreset(s, kPrecise, style);
        const int preset = padPresetOf(s, style);
        const std::array<int, 4> v = speedsOf(s);
        ok = ok && preset == kPrecise;
        for (std::size_t i = 0; i < 4; ++i) ok = ok && v[i] == kPreciseSpeeds[style - 1][i];
        text += printfText(" %d:%d/%d/%d/%d", preset, v[0], v[1], v[2], v[3]);
      }
      ctx.check(ok, printfText("feel presets per style (defaults = Balanced, Precise applied = "
                               "Precise, stick/fine/gyro/trackpad %%):%s",
                               text.c_str()));
      break;
    }
    default:
      break;
  }
}

}  // namespace vesk::game
