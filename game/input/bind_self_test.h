// The binding self-test, a passenger of the scripted input run: on frame
// 1172 it checks the default keys, the binding lines of launcher.ini, the
// binding capture, the pad defaults, the pad models' prompts and the pad
// menu pointer; on the frames after it rebinds keys and pad buttons in the
// game's settings and checks through key events and a virtual pad that the
// game follows them, then puts everything back.
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "game/input/gun_state.h"
#include "game/input/self_test.h"

namespace vesk::game {

class Pads;
class Runtime;
class LaunchConfig;
struct Pause;

class BindTest {
 public:
  static constexpr int kFirstFrame = 1172, kLastInput = 1198, kLastCheck = 1195;
  // The checks the test makes in a whole run.
  static constexpr int kChecks = 64;

  // What the scripted run hands over on each call.
  struct Ctx {
    Runtime& runtime;
    std::array<GunState, 4>& seats;  // seat 1 first
    Pads& pads;
    LaunchConfig& config;
    Pause& pause;
    int w = 0, h = 0;
    CheckFn check;
    CountCheckFn countCheck;
    // Pushes one key event with the scancode's own key code.
    std::function<void(SDL_Scancode code, bool down)> pressKey;
  };

  BindTest();
  // Releases the virtual pad an aborted run left behind.
  ~BindTest();
  BindTest(const BindTest&) = delete;
  BindTest& operator=(const BindTest&) = delete;

  // Frame 1182's pause holds the game.
  bool noGameFrame(int frame) const { return frame == 1182; }
  void before(int frame, Ctx& ctx);
  void after(int frame, Ctx& ctx);

 private:
  struct Record;
  std::unique_ptr<Record> record_;
};

}  // namespace vesk::game
