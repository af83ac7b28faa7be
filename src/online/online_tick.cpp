/*
 * Runs one network step per call for an online game and, around it, the switches that end a run at
 * a set frame. The installer reads the switches once into a shared tick object, whose fields hold
 * the state between calls. Each call first settles a pending join request, then the quit switch
 * and the two input tests, and last builds the input provider that the online game calls back for
 * this computer's input. A test that reaches its end frame returns early, so no network step is
 * made in that call.
 */
#include "src/online/online_tick.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <memory>

#include "game/modes/weapon_defs.h"
#include "game/modes/weapons.h"
#include "game/runtime/runtime.h"
#include "src/loop/main_loop.h"
#include "src/menus/pad_session.h"
#include "game/session/gun_rules.h"
#include "game/session/seat_join.h"
#include "src/start/dev_switches.h"
#include "src/start/run_options.h"

namespace vesk {
namespace {

// The key-aim test: the key is held this long, and the gun printed again
// this many frames after the start.
constexpr std::int64_t kKeyAimHeld = 60, kKeyAimSecondPrint = 90;
constexpr int kAimLeft = 2;  // the Aim Left action of the key bindings
constexpr int kSettleMs = 3000;

// The key goes through SDL's event queue, so the program meets it where it handles real key
// events, not during this call. The window ID is 0 when there is no window.
void pushScancode(MainLoop& l, SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
  e.key.windowID = l.w.window ? SDL_GetWindowID(l.w.window) : 0;
  e.key.scancode = code;
  e.key.key = SDL_GetKeyFromScancode(code, SDL_KMOD_NONE, true);
  e.key.down = down;
  SDL_PushEvent(&e);
}

}  // namespace

void netKeyAimPrint(std::FILE* out, const game::Runtime& rt, std::int64_t frame) {
  const game::Runtime::GunInput& gun = rt.gunInput[1];
  std::fprintf(out, "NET KEYAIM: frame %lld player 2 gun x=%.3f y=%.3f on_screen=%d\n",
               static_cast<long long>(frame), static_cast<double>(gun.x), static_cast<double>(gun.y),
               static_cast<int>(gun.onScreen));
  std::fflush(out);
}

// The trailing %c catches leftover text: "120:300" converts two values and passes, "120:300x"
// converts three and fails. On failure start and end stay untouched, so the caller's -1 keeps the
// test off.
bool keyAimFrames(const char* text, std::int64_t& start, std::int64_t& end) {
  long long a = 0, b = 0;
  char rest = 0;
  if (!text || std::sscanf(text, "%lld:%lld%c", &a, &b, &rest) != 2 || a < 0 || b < a) return false;
  start = a;
  end = b;
  return true;
}

// With a start of 100, the key goes down at frame 100 and up at 160, and the gun is printed at 100
// and 190. The caller checks the end after this step, so an end of 190 still gets the second print
// and a smaller one does not.
void OnlineTick::keyAimStep(MainLoop& l, std::int64_t frame) {
  const SDL_Scancode left =
      static_cast<SDL_Scancode>(l.s.settings.keyBinds[1].keys[kAimLeft][0]);
  if (frame == keyAimStart || frame == keyAimStart + kKeyAimHeld)
    if (left != SDL_SCANCODE_UNKNOWN) pushScancode(l, left, frame == keyAimStart);
  if (frame == keyAimStart || frame == keyAimStart + kKeyAimSecondPrint)
    netKeyAimPrint(l.s.out, *l.game.runtime, frame);
}

// The settling needs the runtime and the online game, so it comes before the loop is told to stop.
void OnlineTick::endTest(MainLoop& l, OnlineGame& net) {
  net.settle(*l.game.runtime, kSettleMs);
  l.running = false;
}

bool OnlineTick::step(MainLoop& l, OnlineGame& net, game::Pads& pads) {
  game::Runtime& rt = *l.game.runtime;
  // This computer's Start while the host waits for players who left: the
  // game goes on without them, and the request joins nobody. A second
  // seat's join goes on to the others as at any time.
  game::joinDropContinue(l.joins, net.dropWaiting(), [&net] { net.dropContinue(); });
  // Cleared before the push so that the quit event is sent once, though the frame number stays
  // past the mark. The rest of the step still runs, as the event waits in the queue.
  if (quitAt != 0 && rt.frameNumber >= quitAt) {
    quitAt = 0;
    SDL_Event quit{};
    quit.type = SDL_EVENT_QUIT;
    SDL_PushEvent(&quit);
    std::printf("frame %llu: VESK_NET_QUIT_AT: the window is closed\n", static_cast<unsigned long long>(rt.frameNumber));
    std::fflush(stdout);
  }
  const auto frame = static_cast<std::int64_t>(net.frame());
  if (keyAimStart >= 0) {
    keyAimStep(l, frame);
    if (frame >= keyAimEnd) {
      keyAimStart = -1;
      endTest(l, net);
      return false;
    }
  }
  // The edge test needs this computer's second seat of a four-player game.
  const int second = net.secondSeat();
  // Without a second seat here the test stays idle: its end frame is never acted on and the
  // provider gets -1 below.
  const bool edgeTest = edgeTestEnd >= 0 && second >= 0;
  if (edgeTest && frame >= edgeTestEnd) {
    // Seats count from 0 and players from 1, so seat 2 is printed as player 3.
    std::fprintf(l.s.out, "NET EDGE: frame %lld, second seat (player %d) Edge Reload triggers sent: %d (rounds %d)\n",
                 static_cast<long long>(frame), second + 1, l.onlineInput.edgeReloads,
                 static_cast<int>(rt.mem.u8(rt.seat_record(second) + game::gun::kRounds)));
    std::fflush(l.s.out);
    edgeTestEnd = -1;
    endTest(l, net);
    return false;
  }
  const OnlineWeapons weapons{
      .exists = [](game::Runtime& r) { return r.weapons.mode != game::Weapons::Mode::Off; },
      .running = [](game::Runtime& r) { return r.weaponsOn != 0; },
      .lightGunOption = [] { return game::weaponOptions().autoBestLightGun; },
  };
  OnlineInput provider{.autofire = l.s.run.autofire,
                       .rt = rt,
                       .online = net,
                       .joins = l.s.run.startAt,
                       .aimKeys = l.aimKeys,
                       .settings = l.s.settings,
                       .width = l.windowWidth,
                       .height = l.windowHeight,
                       .guns = l.guns,
                       .crt = l.crt,
                       .starts = l.joins,
                       .pads = pads,
                       .pauseOpen = l.pause.open,
                       .lightGuns = l.lightGuns,
                       .weapons = weapons,
                       .team = {l.s.boot.team.get(), l.s.boot.teamMask},
                       .bugs4Before = startSwitches().bugs4Before,
                       .edgeTestEnd = edgeTest ? edgeTestEnd : -1,
                       .reloads = l.reloads,
                       .state = l.onlineInput,
                       .nowMs = l.clock.nowMs()};
  // The provider and the lambda's reference to it live on this stack frame, so they can be used
  // only during the call. Any result but 0 holds the game frame back.
  return net.step(rt, [&provider] { return provider(); }, 0) == 0;
}

void installOnlineTick(PadSession& pads, LoopHooks& hooks) {
  auto tick = std::make_shared<OnlineTick>();
  tick->quitAt = startSwitches().netQuitAt;
  long long edgeEnd = 0;
  char rest = 0;
  // A count of exactly 1 means a number with nothing after it: "600" is taken, "600x" converts two
  // and leaves the test off.
  if (const char* edge = devSwitch("VESK_NET_EDGE_TEST"); edge && std::sscanf(edge, "%lld%c", &edgeEnd, &rest) == 1)
    tick->edgeTestEnd = edgeEnd;
  keyAimFrames(devSwitch("VESK_NET_KEYAIM_TEST"), tick->keyAimStart, tick->keyAimEnd);
  // Copies of this hook share one tick, so a switch cleared in one call stays cleared in the next.
  // The pads are held by reference and must outlive the hook.
  hooks.game.onlineStep = [&pads, tick](MainLoop& l, OnlineGame& net) { return tick->step(l, net, pads.pads); };
}

}  // namespace vesk
