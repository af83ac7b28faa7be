// The input test's second game, its first stretch (stage 2, test frames 300
// to 326 and 622 to 624): the wait until player 1 can shoot, the triggers
// while the game is really in play (the reload sound is wanted too), player
// 2 joining, the auto-reload setting on and off, and the keys of players 3
// and 4.
#include <cmath>

#include "game/settings/launch_config.h"
#include "port/layout.h"
#include "src/input_test/input_test.h"
#include "src/loop/main_loop.h"
#include "util/printf_text.h"

namespace vesk {
namespace {

using L = port::A;

// The frame the wait holds is also the first one with scripted input, so no click is sent until
// player 1 can shoot or the wait has run out.
constexpr int kWaitFrame = 302;
constexpr int kMostHeld = 5999;  // held passes before the script gives up waiting

// The state is the first word of a seat record, and player counts from 0. The checks below take
// state 5 as being in play.
int playerState(game::Runtime& rt, int player) {
  return rt.mem.s32(L::kSeats + L::kSeatBytes * static_cast<std::uint32_t>(player));
}
// This and the next reader add no seat stride, so they answer for player 1 alone.
int rounds(game::Runtime& rt) { return rt.mem.u8(L::kSeats + 0x3D); }
int emptyWaiting(game::Runtime& rt) { return rt.mem.u8(L::kSeats + 0x3E); }

bool readyToShoot(game::Runtime& rt) {
  return rt.mem.u16(L::kMode) == 4 && rt.mem.u32(L::kShotsLive) != 0 && playerState(rt, 0) == 5;
}

}  // namespace

bool InputTest::secondGameWait(game::Runtime& rt) {
  if (t.frame != kWaitFrame || readyToShoot(rt) || t.wait > kMostHeld) return false;
  // The count goes one past the limit when the wait gives up: passes 1 to 5999 are held, and the
  // 6000th returns false with t.wait at 6000. That value lets the script go on and also makes the
  // check at frame 302 fail.
  ++t.wait;
  if (t.wait > kMostHeld) return false;
  // Stepping back to 301 lets the frame count arrive at 302 again, so the later frame numbers stay
  // valid however long the wait was.
  t.frame = kWaitFrame - 1;
  t.skipThisPass = true;
  return true;
}

void InputTest::secondGameEvents(game::Runtime& rt, int width, int height) {
  SecondGameFields& g = t.second;
  game::LaunchConfig* live = links.live;
  MainLoop* loop = links.loop;
  const int f = t.frame;
  // The snapshot must come before this frame's keys are sent, because the checks compare positions
  // and counters with it to find what one frame changed.
  if ((f == 622 || f == 623) && loop) {
    g.p3x = loop->guns[2].x;
    g.p4y = loop->guns[3].y;
    g.counts = {rt.shotsOnScreen[2], rt.shotsOnScreen[3], rt.shotsOffScreen[2], rt.shotsOffScreen[3]};
  }
  switch (f) {
    case 302: motionToArcade(0, 0, width, height); clickMouse(0, SDL_BUTTON_LEFT); break;
    case 303: clickMouse(0, SDL_BUTTON_RIGHT); break;
    case 304: motionTo(0, 0, 0); clickMouse(0, SDL_BUTTON_LEFT); break;
    case 305:
    case 309: pressKey(SDLK_RETURN, SDL_SCANCODE_RETURN); break;
    // Frame 304 left the pointer in the window's corner, where a trigger reloads. It has to return
    // to the picture before the clicks from 310 on can count as shots.
    case 306: motionToArcade(0, 0, width, height); pressKey(SDLK_2, SDL_SCANCODE_2); break;
    case 310:
      if (live) {
        // The user's own setting is kept before it is overwritten; frame 326 puts it back.
        g.autoReloadWas = live->autoreload;
        live->autoreload = 1;
      }
      clickMouse(0, SDL_BUTTON_LEFT);
      break;
    case 317: if (live) live->autoreload = 0; break;
    case 326: if (live) live->autoreload = static_cast<game::LaunchConfig::Flag>(g.autoReloadWas); break;
    case 622:
      keyDown(SDLK_D, SDL_SCANCODE_D);
      pressKey(SDLK_F, SDL_SCANCODE_F);
      pressKey(SDLK_KP_0, SDL_SCANCODE_KP_0);
      break;
    case 623:
      // D was held for one frame only, so player 3 moves by a single key step.
      keyUp(SDLK_D, SDL_SCANCODE_D);
      pressKey(SDLK_R, SDL_SCANCODE_R);
      keyDown(SDLK_I, SDL_SCANCODE_I);
      break;
    case 624: keyUp(SDLK_I, SDL_SCANCODE_I); break;
    default:
      // With the click at 310 these make two runs of six shots, each emptying a full gun. Frames
      // 316, 324 and 325 send no input, so a reload seen there is the gun's own.
      if ((f >= 311 && f <= 315) || (f >= 318 && f <= 323)) clickMouse(0, SDL_BUTTON_LEFT);
      break;
  }
}

void InputTest::secondGameChecks(game::Runtime& rt, int width, int) {
  SecondGameFields& g = t.second;
  MainLoop* loop = links.loop;
  const int f = t.frame;
  // The arguments are the shots of players 1 and 2, then their reloads.
  const auto counts = [&](int s1, int s2, int r1, int r2, const std::string& label) {
    checkCounts(rt, s1, s2, r1, r2, 0, 0, label);
  };
  switch (f) {
    case 302:
      recordCheck(t.wait <= kMostHeld && playerState(rt, 0) == 5 && rt.mem.u32(L::kShotsLive) != 0,
                  util::printfText("second game: the shooting started after %d frames (P1 state %d, shot_enable %u)",
                                   t.wait, playerState(rt, 0), rt.mem.u32(L::kShotsLive)));
      counts(1, 0, 0, 0, "in play: a shot (no reload sound)");
      return;
    case 303: counts(0, 0, 1, 0, "in play: right button = reload"); return;
    case 304: counts(0, 0, 1, 0, "in play: trigger at the window's corner = reload"); return;
    case 305: counts(0, 0, 0, 1, "in play: Enter = P2 reload (P2 not in play: no sound)"); return;
    case 309:
      recordCheck(playerState(rt, 1) == 5, "P2 joined with key 2: state " + std::to_string(playerState(rt, 1)));
      counts(0, 0, 0, 1, "in play: Enter = P2's keyboard reload");
      return;
    case 316:
      counts(0, 0, 1, 0, "auto reload on: the empty gun reloaded by itself");
      recordCheck(rounds(rt) == 6 && emptyWaiting(rt) == 0, "auto reload: 6 rounds (" + std::to_string(rounds(rt)) + ")");
      return;
    // Two idle frames are checked, so a reload that comes one frame late is caught as well.
    case 324:
    case 325:
      counts(0, 0, 0, 0, "auto reload off: no reload");
      recordCheck(rounds(rt) == 0 && emptyWaiting(rt) == 1,
                  "auto reload off: the gun stays empty (" + std::to_string(rounds(rt)) + " rounds)");
      return;
    default: break;
  }
  if (f >= 310 && f <= 315) {
    counts(1, 0, 0, 0, "auto reload on: a shot");
    // The gun starts with 6 rounds: after the shot at 310 there are 315 - 310 = 5 left, and after
    // the one at 315 there are none.
    recordCheck(rounds(rt) == 315 - f, "auto reload on: " + std::to_string(rounds(rt)) + " rounds left");
  } else if (f >= 318 && f <= 323) {
    counts(1, 0, 0, 0, "auto reload off: a shot");
  } else if ((f == 622 || f == 623) && loop) {
    // A key moves a gun by a ninetieth of the window's width per frame, up and down too: 1280
    // pixels give about 14.2.
    const float keyStep = static_cast<float>(width) / 90;
    const unsigned shots3 = static_cast<unsigned>(rt.shotsOnScreen[2] - g.counts[0]);
    const unsigned shots4 = static_cast<unsigned>(rt.shotsOnScreen[3] - g.counts[1]);
    const unsigned reloads3 = static_cast<unsigned>(rt.shotsOffScreen[2] - g.counts[2]);
    if (f == 622) {
      const float x = loop->guns[2].x;
      recordCheck(std::fabs(x - g.p3x - keyStep) <= 0.01f && shots3 == 1 && shots4 == 1,
                  util::printfText("4P keyboard: D moves player 3 right (%.1f -> %.1f), F / keypad 0 fire (shots +%u +%u)",
                                   static_cast<double>(g.p3x), static_cast<double>(x), shots3, shots4));
    } else {
      const float y = loop->guns[3].y;
      // Window y grows downwards, so moving up makes the old y the larger one, and the difference
      // is taken the other way round than for x.
      recordCheck(reloads3 == 1 && shots3 == 0 && std::fabs(g.p4y - y - keyStep) <= 0.01f,
                  util::printfText("4P keyboard: R reloads player 3 (+%u), I moves player 4 up (%.1f -> %.1f)",
                                   reloads3, static_cast<double>(g.p4y), static_cast<double>(y)));
    }
  }
}

}  // namespace vesk
