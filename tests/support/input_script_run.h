// A stand-in for the scripted input run: one session's real Pads,
// LightGuns, Pause, MenuCursor and LaunchConfig over a runtime whose work
// memory holds players 1 and 2 in play, played frame by frame in the main
// loop's input order. Each frame's tick counts the shots, reloads and
// starts the seats' gun input made (players 1 and 2 for the frame, every
// seat in the runtime's counters), and the self-tests' checks become the
// run's report lines.
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/input/light_guns.h"
#include "game/input/menu_cursor.h"
#include "game/input/pad_self_test.h"
#include "game/input/pads.h"
#include "game/input/pause.h"
#include "game/input/self_test.h"
#include "game/session/gun_rules.h"
#include "game/settings/launch_config.h"
#include "port/layout.h"
#include "tests/support/runtime_board.h"
#include "util/printf_text.h"

namespace vesk::test {

struct InputScriptRun : RuntimeBoard {
  static constexpr int kW = 1280, kH = 720;

  game::LaunchConfig config;
  game::Pads pads;
  game::LightGuns guns;
  game::Pause pause;
  game::MenuCursor cursor;
  std::array<game::GunState, 4> seats{};
  std::vector<std::string> report;
  int checks = 0;
  // This frame's shots, reloads and starts of players 1 and 2.
  std::array<int, 2> shots{}, reloads{}, starts{};
  static constexpr std::uint64_t kFrameNs = 16'666'667;
  std::uint64_t start = SDL_GetTicksNS(), frames = 0;  // the run's clock
  std::vector<SDL_Event> keys;                         // the key and mouse events pushed for the next pass
  std::array<std::array<bool, 4>, 4> aimKeys{};        // the bound aim keys held, per player

  InputScriptRun() {
    SDL_Init(SDL_INIT_GAMEPAD | SDL_INIT_EVENTS);
    mem.set16(port::A::kMode, 4);
    mem.set32(port::A::kShotsLive, 1);
    for (int s = 0; s < 2; ++s) {
      mem.set32(rt.seat_record(s), 5);
      mem.set32(rt.seat_record(s) + 12, 3);
    }
    pads.virtualOnly = true;
    pads.join = [this](int seat) { join(seat); };
    pads.reloadsOf = [this](int player) { return rt.shotsOffScreen[std::size_t(player)]; };
    pads.configure(config);
    pads.start();
    guns.configure(config);
    for (auto& s : seats) s = {kW / 2.0f, kH / 2.0f};
  }
  ~InputScriptRun() {
    pads.stop();
    SDL_Quit();
  }
  InputScriptRun(const InputScriptRun&) = delete;
  InputScriptRun& operator=(const InputScriptRun&) = delete;

  void check(int frame, bool ok, const std::string& text) {
    ++checks;
    report.push_back(
        util::printfText("%s frame %d: %s", ok ? "ok  " : "FAIL", frame, text.c_str()));
  }
  void countCheck(int frame, const std::array<int, 6>& want, const std::string& label) {
    const std::array<int, 6> got = {shots[0],   shots[1],  reloads[0],
                                    reloads[1], starts[0], starts[1]};
    check(frame, got == want,
          util::printfText("%s: shots %d/%d reloads %d/%d starts %d/%d (wanted %d/%d %d/%d %d/%d)",
                           label.c_str(), got[0], got[1], got[2], got[3], got[4], got[5], want[0],
                           want[1], want[2], want[3], want[4], want[5]));
  }
  // The gamepads SDL knows of now.
  static int gamepads() {
    int n = 0;
    SDL_free(SDL_GetGamepads(&n));
    return n;
  }
  // The callbacks a self-test's context gets on a frame.
  game::CheckFn checker(int frame) {
    return [this, frame](bool ok, const std::string& text) { check(frame, ok, text); };
  }
  game::CountCheckFn counter(int frame) {
    return
        [this, frame](int s1, int s2, int r1, int r2, int st1, int st2, const std::string& label) {
          countCheck(frame, {s1, s2, r1, r2, st1, st2}, label);
        };
  }
  // The gamepad self-test's context on a frame.
  game::PadTest::Ctx padCtx(int frame) {
    return {rt,     seats, pads, guns, config, pause, kW, kH, checker(frame), counter(frame),
            [this](float x, float y) { moveMouse(x, y); }};
  }
  // The report's lines that do not begin with "ok  ".
  std::vector<std::string> failures() const {
    std::vector<std::string> out;
    for (const auto& line : report)
      if (line.rfind("ok  ", 0) != 0) out.push_back(line);
    return out;
  }

  void pressKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
    e.key.scancode = code;
    e.key.down = down;
    keys.push_back(e);
  }
  // The desktop pointer moved to a window position.
  void moveMouse(float x, float y) {
    SDL_Event e{};
    e.type = SDL_EVENT_MOUSE_MOTION;
    e.motion.x = x;
    e.motion.y = y;
    keys.push_back(e);
  }
  // A seat's START: a seat of players 3 and 4 joins when four-seat co-op is on.
  void join(int seat) {
    const auto k = std::size_t(seat);
    ++rt.startPresses[k];
    if (seat < 2) ++starts[k];
    if (seat >= 2 && rt.coop4_on() && mem.s32(rt.seat_record(seat)) != 5)
      mem.set32(rt.seat_record(seat), 5);
  }
  // The game screen's keys through the players' bindings: Fire, Reload and
  // Start act when pressed, Pause opens and closes the pause menu, the aim
  // keys move the gun while held.
  // Player 1 aims with the desktop pointer unless the light guns read the mice.
  void key(const SDL_Event& e, game::PauseInput& in) {
    if (e.type == SDL_EVENT_MOUSE_MOTION) {
      if (!guns.active()) {
        seats[0].x = e.motion.x;
        seats[0].y = e.motion.y;
      }
      return;
    }
    const bool down = e.type == SDL_EVENT_KEY_DOWN;
    for (std::size_t p = 0; p < 4; ++p) {
      for (std::size_t a = 0; a < game::kKeyActions; ++a) {
        const auto& slots = config.keyBinds[p].keys[a];
        if (slots[0] != e.key.scancode && slots[1] != e.key.scancode) continue;
        if (a < 4) {
          aimKeys[p][a] = down;
        } else if (!down) {
        } else if (a == 4) {
          seats[p].trigger = true;
        } else if (a == 5) {
          seats[p].reload = true;
        } else if (a == 6) {
          join(int(p));
        } else {
          in.toggle = true;
        }
      }
    }
  }

  // One main-loop pass: the pads refreshed, the events handed out, the
  // devices applied, the pause stepped, the pads' aim moved, then the tick
  // unless the game is held. `before` injects, `after` checks.
  template <class Before, class After>
  void frame(Before&& before, After&& after) {
    shots = reloads = starts = {};
    before();
    pads.refresh();
    SDL_Event e;
    const std::uint64_t now = start + frames++ * kFrameNs;
    while (SDL_PollEvent(&e)) {
      e.common.timestamp = now;  // the run's own 60 Hz clock, however fast it goes
      SDL_Event key;
      pads.menuKey(e, key);
      pads.event(e);
    }
    game::PauseInput in;
    for (const SDL_Event& k : keys) key(k, in);
    keys.clear();
    pads.apply(rt, seats.data(), pause, in, kW, kH);
    guns.apply(rt, seats.data(), pause.open, kW, kH);
    pause.frame(rt, in);
    pads.aim(seats.data(), kW, kH, 1.0f / 60);
    if (!pause.open) tick();
    after();
  }

  // The game's tick: a pull on the screen is a shot, off it a reload.
  void tick() {
    for (std::size_t s = 0; s < 4; ++s) {
      game::GunState& g = seats[s];
      const bool onScreen = g.x >= 0 && g.x < kW && g.y >= 0 && g.y < kH;
      const int shot = g.trigger && onScreen, reload = (g.trigger && !onScreen) + g.reload;
      rt.shotsOnScreen[s] += shot;
      rt.shotsOffScreen[s] += reload;
      if (s >= 2) continue;
      shots[s] += shot;
      reloads[s] += reload;
    }
    for (std::size_t p = 0; p < 4; ++p) game::keyAim(seats[p], aimKeys[p], kW, kH);
    for (auto& g : seats) g.trigger = g.reload = false;
  }
};

}  // namespace vesk::test
