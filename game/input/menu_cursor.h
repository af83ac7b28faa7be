// Gamepads move the menus' pointer: a touchpad like a laptop's trackpad,
// with its button as the click, and a pad's gyro by tilting it.
#pragma once

#include <SDL3/SDL_events.h>

#include <cstdint>
#include <map>

namespace vesk::game {

struct MenuCursorConfig {
  bool touch = false;             // touchcursor: the touchpad moves the pointer
  std::int32_t gyro = 0;          // gyrocursor: 0 off, 1 while the left trigger is held, 2+ always
  std::int32_t touchSpeed = 100;  // touchcursorsens, percent (10 to 300)
  std::int32_t gyroSpeed = 100;   // gyrocursorsens, percent (10 to 300)
};

class MenuCursor {
 public:
  // Handles one event; true when it is used up (the caller drops it).
  // `scale` is the menu picture's width in pixels.
  bool event(const SDL_Event& e, const MenuCursorConfig& config, float scale);
  // Hands out and clears the gathered motion and click; true when there was any.
  bool take(float& dx, float& dy, bool& click);

  std::int32_t touchMoves = 0, gyroMoves = 0, clicks = 0;
  std::uint32_t lastPad = 0;  // the pad that moved or clicked last

 private:
  struct PadState {
    bool fingerDown = false;
    float lastX = 0, lastY = 0;  // touchpad units, 0 to 1
    bool leftTrigger = false;
    std::uint64_t lastSensorTime = 0;  // ns
  };
  bool touchpad(const SDL_GamepadTouchpadEvent& t, const MenuCursorConfig& config, float scale);
  void gyro(const SDL_GamepadSensorEvent& s, std::uint64_t eventTime,
            const MenuCursorConfig& config, float scale);

  std::map<std::uint32_t, PadState> pads_;
  float dx_ = 0, dy_ = 0;
  bool click_ = false;
};

}  // namespace vesk::game
