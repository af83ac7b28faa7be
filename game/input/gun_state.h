// One seat's gun as the input devices leave it for the game's tick: the
// point in window coordinates, this tick's one-shot presses and the level of
// the fire input. Devices only ever set the one-shot flags; the tick that
// acts on them clears them, so presses of several devices in one tick give
// one press.
#pragma once

namespace vesk::game {

struct GunState {
  float x = 0, y = 0;    // 0, 0 the window's top-left corner
  bool trigger = false;  // the trigger was pulled since the last tick
  bool reload = false;   // a reload was asked for since the last tick
  bool touch = false;    // the point came from a touch screen or a pen
  bool held = false;     // the fire input is held down now
};

}  // namespace vesk::game
