// The gamepad self-test, a passenger of the scripted input run: on its frames
// it attaches SDL virtual pads, feeds them, the light guns, the menu cursor
// and the settings, and checks what the seats' crosshairs, counts, pause and
// pads made of it. Everything goes through the paths real hardware takes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/input/gun_state.h"
#include "game/input/self_test.h"
#include "game/input/virtual_pad.h"
#include "game/settings/pad_settings.h"

namespace vesk::game {

class LightGuns;
class Pads;
class Runtime;
class LaunchConfig;
struct Pause;

class PadTest {
 public:
  // The scripts' windows of the run's frame counter: the pad script, then
  // the settings script, whose own fix frames count from its first frame.
  static constexpr int kFirstFrame = 331, kLastFrame = 1170;
  static constexpr int kFixFrame0 = 1453, kLastFix = 413;
  // The checks the settings script makes before its last, which counts them.
  static constexpr int kFixChecks = 32;

  // What the scripted run hands over on each call.
  struct Ctx {
    Runtime& runtime;
    std::array<GunState, 4>& seats;  // seat 1 first
    Pads& pads;
    LightGuns& guns;
    LaunchConfig& config;
    Pause& pause;
    int w = 0, h = 0;
    CheckFn check;
    CountCheckFn countCheck;
    // Pushes one mouse-motion event at a window position.
    std::function<void(float x, float y)> moveMouse;
  };

  struct Impl {
    std::array<VPad, 5> pads;
    std::array<std::int32_t, 2> shotsBefore{}, reloadsBefore{};  // players 3 and 4
    std::array<float, 4> base{};                                 // seats 1 and 2: x, y
    std::int32_t miceSeen = 0;
    std::int32_t rumbleBase = 0;
    std::int32_t fixChecks = 0;
    PadSettings keptPad{};
    std::array<float, 20> blockMoves{};  // seat 2's x movement in each speed block

    // Attaches and opens one pad; a refusal is logged and leaves it unattached.
    bool attach(VPad& pad, VPad::Kind kind);
    void detach(VPad& pad) { pad.detach(); }
    void gyroN(VPad& pad, float x, float y, float z, const float* accel = nullptr) {
      pad.gyroN(x, y, z, accel);
    }
    // Copies the aim points of seats 1 and 2 into `base`.
    void saveBase(const Ctx& ctx);
    // The movement of seat `s` (1 or 2) since `base` against (dx, dy) ± t.
    void checkMoved(const Ctx& ctx, const std::string& label, int s, float dx, float dy,
                    float t) const;
    // The point of seat `s` (1 or 2) against (x, y) ± t.
    void checkAt(const Ctx& ctx, const std::string& label, int s, float x, float y, float t) const;
    // The script's device frames (481 to 651): Motion + Stick, the touchpad,
    // hot-plug, the light guns and four players.
    static constexpr int kDevicesFirst = 481, kDevicesLast = 651;
    void devicesBefore(int frame, Ctx& ctx);
    void devicesAfter(int frame, Ctx& ctx);
    // The motion and feel frames (652 to the end): the gyro's rate, space,
    // smoothing and calibration, the stick's curve and turbo, shake to
    // reload, the touchpad pointer and the feel presets.
    static constexpr int kMotionFirst = 652;
    void motionBefore(int frame, Ctx& ctx);
    void motionAfter(int frame, Ctx& ctx);
  };

  PadTest();
  // Detaches the pads an aborted run left attached.
  ~PadTest();
  PadTest(const PadTest&) = delete;
  PadTest& operator=(const PadTest&) = delete;

  // True on the frames the game is held (paused, or waiting for a new pad),
  // when the run skips its check that the game's input ran once.
  bool noGameFrame(int frame) const;
  void before(int frame, Ctx& ctx);
  void after(int frame, Ctx& ctx);
  void fixBefore(int fix, Ctx& ctx);
  void fixAfter(int fix, Ctx& ctx);

  Impl& impl() { return *impl_; }

  // A stick step (full deflection for one frame at the base speed) and a
  // radian of gyro or trackpad turn, in pixels of a w × h window.
  static float stickStep(int h) { return 2.4f * float(h) / 60; }
  static float radian(int w) { return float(w) / 0.62831855f; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace vesk::game
