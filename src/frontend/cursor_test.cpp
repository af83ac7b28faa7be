/*
 * Plays a fixed script on a virtual gamepad to check that a touchpad stroke, the gyro and a
 * touchpad click all reach the menu cursor. The installed hook hands frame() the pointer and
 * prompt state on each call, and frame() acts by its own count of calls. An input is sent on one
 * call and its effect read on a later one, so the baselines and results are kept in members
 * between calls. When frame() returns false the hook stops the main loop, with exit code 1 unless
 * the test passed.
 */
#include "src/frontend/cursor_test.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <memory>

#include "game/frontend/frontend.h"
#include "game/input/virtual_pad.h"
#include "game/settings/launch_config.h"
#include "src/start/dev_switches.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_pass.h"
#include "src/menus/pad_session.h"

namespace vesk {
namespace {

const game::VPad::Model kCursorPad{"Test DualSense (cursor)", 0x054C, 0x0CE6, true, true};
// The stroke runs from 0.3 to 0.5 across the pad in ten steps, at a constant height.
constexpr float kTouchY = 0.5f, kTouchFrom = 0.3f, kTouchStep = 0.02f;
constexpr std::uint64_t kSampleNs = 10'000'000;  // the gyro's samples, 10 ms apart
constexpr int kTouchNeeded = 21, kGyroNeeded = 6;

const char* padOrKeys(bool pad) { return pad ? "pad" : "KEYS"; }

}  // namespace

CursorTest::CursorTest(int value) : value_(value), pad_(std::make_unique<game::VPad>()) {}
// Defined here, where game::VPad is a complete type, as deleting the unique_ptr's object needs.
CursorTest::~CursorTest() = default;

bool CursorTest::frame(const Menus& m, PadSession& pads, game::LaunchConfig& settings, std::FILE* out) {
  if (!pad_) return false;
  game::VPad& pad = *pad_;
  const game::MenuCursor& cursor = pads.cursor;
  // The first call is number 1. The unused numbers between steps leave the session time to take in
  // the input.
  const int n = ++frame_;
  if (n == 10) {
    if (!pad.attach(kCursorPad)) {
      std::fprintf(out, "cursor test: virtual pad: %s\n", SDL_GetError());
      pad_.reset();
      return false;
    }
    if (value_ == 2) {
      settings.p1input = 0;
      settings.p2input = 2;
      pads.pads.configure(settings);
    }
  } else if (n == 30) {
    // Baselines are taken before the finger goes down, so that only the stroke is measured.
    handAt_ = m.handX;
    touchesAt_ = cursor.touchMoves;
    pad.touch(kTouchFrom, kTouchY, true);
  } else if (n > 30 && n <= 40) {
    pad.touch(kTouchFrom + kTouchStep * static_cast<float>(n - 30), kTouchY, true);
  } else if (n == 41) {
    pad.touch(kTouchFrom + kTouchStep * 10, kTouchY, false);
  } else if (n == 43) {
    touchMoved_ = m.handX - handAt_;
    touches_ = cursor.touchMoves - touchesAt_;
    touchPrompts_ = m.padPrompts;
    // A fresh baseline, so the stroke's movement does not count toward the gyro's.
    handAt_ = m.handX;
    samplesAt_ = cursor.gyroMoves;
    pad.trigger(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 1.0f);
  } else if (n >= 46 && n <= 55) {
    // The yaw rate turns on half way through the samples.
    const float gyro[3] = {0, n >= 50 ? -1.0f : 0.0f, 0};
    // Stamps the samples by count, not by the clock: call 46 gives the first time and call 55 that
    // plus 90 ms, whatever the frame rate.
    pad.sensorTime = game::VPad::kFirstSensorTime + static_cast<std::uint64_t>(n - 46) * kSampleNs;
    pad.motion(nullptr, gyro);
  } else if (n == 57) {
    pad.trigger(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 0.0f);
    gyroMoved_ = m.handX - handAt_;
    samples_ = cursor.gyroMoves - samplesAt_;
    gyroPrompts_ = m.padPrompts;
  } else if (n == 60) {
    // Either direction counts, since the distances are compared without their sign.
    passed = touchPrompts_ && gyroPrompts_ && std::abs(touchMoved_) >= kTouchNeeded &&
             std::abs(gyroMoved_) >= kGyroNeeded;
    const char* verdict = passed ? "passed" : "FAILED";
    std::fprintf(out, "cursor test: prompts after the touchpad %s, after the gyro %s (Auto: the pad's, #40)\n",
                 padOrKeys(touchPrompts_), padOrKeys(gyroPrompts_));
    std::fprintf(out, "cursor test (%s menu): touchpad stroke moved the hand %+d (%d touches), the gyro %+d (%d samples): %s\n",
                 m.remake ? "Remake" : "Classic", touchMoved_, touches_, gyroMoved_, samples_, verdict);
    std::fprintf(out, "cursor test: touchpad %+d, gyro %+d (the pad: player %d's): %s\n", touchMoved_, gyroMoved_,
                 pads.pads.playerOf(pad.id) + 1, verdict);
    clicksAt_ = cursor.clicks;
    pad.button(SDL_GAMEPAD_BUTTON_TOUCHPAD, true);
  } else if (n == 62) {
    pad.button(SDL_GAMEPAD_BUTTON_TOUCHPAD, false);
  } else if (n == 64) {
    const bool clicked = cursor.clicks > clicksAt_;
    // The click can only take the pass away; a failure from the movements stands.
    passed = passed && clicked;
    std::fprintf(out, "cursor test: touchpad click %s\n", clicked ? "passed" : "FAILED");
    pad_.reset();  // closed and detached
    return false;
  }
  return true;
}

}  // namespace vesk

namespace vesk {

void installCursorTest(MenuPassHooks& hooks, FrontendWiring& wiring, PadSession& pads) {
  // CursorTest owns its pad through a unique_ptr and cannot be copied; holding it by shared_ptr
  // keeps the lambda copyable. The wiring and pads are held by reference and must outlive the
  // hook.
  hooks.front.cursorTest = [&wiring, &pads, test = std::shared_ptr<CursorTest>()](MainLoop& l,
                                                                                    const MenuView& v) mutable {
    // Read once, at the first call; later changes to the environment have no effect.
    static const char* const value = devSwitch("VESK_CURSOR_TEST");
    const game::Frontend* f = wiring.frontend.get();
    if (!value || !f || !l.running) return;
    if (!test) test = std::make_shared<CursorTest>(std::atoi(value));
    const CursorTest::Menus menus{f->pointerX, f->promptMode != 0, v.remake};
    if (test->frame(menus, pads, l.s.settings, l.s.out)) return;
    std::fflush(l.s.out);
    // A pass leaves the exit code as it was, so an earlier failure is kept.
    if (!test->passed) l.exitCode = 1;
    l.running = false;
  };
}

}  // namespace vesk
