// The game screen's passes over synthetic SDL events: the events go through
// SDL's queue as the window's would, and are routed as one game pass's.
#pragma once

#include <SDL3/SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "src/start/start_hooks.h"
#include "tests/src/loop_fixture.h"

namespace vesk::test {

inline SDL_Event keyEvent(SDL_Scancode code, SDL_Keycode key, bool down = true, SDL_Keymod mod = 0,
                          bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
  e.key.scancode = code;
  e.key.key = key;
  e.key.mod = mod;
  e.key.down = down;
  e.key.repeat = repeat;
  return e;
}

inline SDL_Event buttonEvent(Uint8 button, bool down, SDL_MouseID mouse = 1) {
  SDL_Event e{};
  e.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
  e.button.button = button;
  e.button.down = down;
  e.button.which = mouse;
  return e;
}

inline SDL_Event wheelEvent(float y, SDL_MouseID mouse = 1) {
  SDL_Event e{};
  e.type = SDL_EVENT_MOUSE_WHEEL;
  e.wheel.y = y;
  e.wheel.which = mouse;
  return e;
}

inline SDL_Event fingerEvent(Uint32 type, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchID = touch;
  return e;
}

inline SDL_Event motionEvent(SDL_MouseID mouse, float x, float y, float dx, float dy) {
  SDL_Event e{};
  e.type = SDL_EVENT_MOUSE_MOTION;
  e.motion.which = mouse;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// An online game that counts what the game screen asks of it.
struct CountingOnline : OnlineGame {
  std::vector<std::string> calls;
  std::string result = "NET: result=ok";
  bool isSettled = false;
  bool connect(const net::NetArgs&, net::Settings&, std::string&, int) override { return true; }
  Session session() const override { return {}; }
  bool ready(game::Runtime&, std::string&, int) override { return true; }
  std::string finish(game::Runtime&, int ms) override {
    calls.push_back("finish " + std::to_string(ms));
    return result;
  }
  void leave(int ms) override { calls.push_back("leave " + std::to_string(ms)); }
  bool settled() const override { return isSettled; }
  void settle(game::Runtime&, int ms) override { calls.push_back("settle " + std::to_string(ms)); }
  void markRestart() override { calls.push_back("restart"); }
  void setPaused(bool on) override { calls.push_back(on ? "paused" : "running"); }
  void idle() override { calls.push_back("idle"); }
};

// A VR back end for tests: there, with the session's focus, the self-test
// counters, the frame gaps and the aim over the pause that the test sets.
struct TestVr final : VrScene {
  bool focused = true;
  VrTestCounts counts;
  VrFrameGaps gaps;
  std::optional<PauseAim> aim;
  VrFrameGaps frameGaps() const override { return gaps; }
  bool pauseAim(PauseAim& out) override {
    if (aim) out = *aim;
    return aim.has_value();
  }
  bool pacesFrames() const override { return false; }
  bool arcadeSort() const override { return false; }
  bool menuPanel() const override { return false; }
  bool sessionFocused() const override { return focused; }
  VrTestCounts testCounts() const override { return counts; }
};

struct GameScreenFixture : LoopFixture {
  void SetUp() override {
    LoopFixture::SetUp();
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
  }
  void TearDown() override { SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST); }
  // The events queued through SDL and routed as the next game pass's.
  void send(std::vector<SDL_Event> events) {
    for (SDL_Event& e : events) ASSERT_TRUE(SDL_PushEvent(&e)) << SDL_GetError();
    loop->screen.events(*loop);
    ++loop->passes;
  }
  CountingOnline& goOnline() {
    auto online = std::make_unique<CountingOnline>();
    CountingOnline& ref = *online;
    s->online = std::move(online);
    return ref;
  }
};

}  // namespace vesk::test
