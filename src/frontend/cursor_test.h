// VESK_CURSOR_TEST, the menu cursor's check: a virtual DualSense attached
// after the splashes strokes its touchpad, then tilts with its gyro while
// the left trigger is held, then clicks its touchpad; the hand's movement,
// the prompts after each and the click are reported and the run ends.
#pragma once

#include <cstdio>
#include <memory>

namespace vesk {
namespace game {
class LaunchConfig;
struct VPad;
}
struct FrontendWiring;
struct MenuPassHooks;
struct PadSession;

class CursorTest {
 public:
  // value: the switch's number; 2 makes the pad player 2's.
  explicit CursorTest(int value);
  ~CursorTest();
  CursorTest(const CursorTest&) = delete;
  CursorTest& operator=(const CursorTest&) = delete;

  // What the menus show this frame: the hand's x in menu units and whether
  // the prompts are the pad's.
  struct Menus {
    int handX = 0;
    bool padPrompts = false;
    bool remake = false;  // the remake look
  };
  // One menu frame after the splashes; false once the test has ended (the
  // pad detached), with passed telling how it went.
  bool frame(const Menus& menus, PadSession& pads, game::LaunchConfig& settings, std::FILE* out);
  bool passed = false;

 private:
  int value_;
  int frame_ = 0;
  std::unique_ptr<game::VPad> pad_;
  int handAt_ = 0, touchMoved_ = 0, gyroMoved_ = 0;
  int touchesAt_ = 0, samplesAt_ = 0, clicksAt_ = 0, touches_ = 0, samples_ = 0;
  bool touchPrompts_ = false, gyroPrompts_ = false;
};

// The menu frames' share of the check while VESK_CURSOR_TEST is set: the
// hand and prompts of the wiring's front end, the session's pads; the run
// ends with the test, with code 1 when it failed.
void installCursorTest(MenuPassHooks& hooks, FrontendWiring& wiring, PadSession& pads);

}  // namespace vesk
