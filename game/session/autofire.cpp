/*
 * Fills the seats' gun input for each tick, either for all seats in survival or for one seat at a
 * time otherwise. Both ways reload an empty gun by a shot off the screen and take their aim from
 * autofireTarget, which lists the visible objects and asks the aimPoint service for a point on
 * one. The services are shared slots that other parts fill, so each is tested before its call. The
 * environment switches are read once.
 */
#include "game/session/autofire.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/runtime/runtime.h"
#include "game/session/aim_skip.h"
#include "game/session/gun_rules.h"

namespace vesk::game {

int gAutofireEvery = 15;
bool gAutofireQuiet = false;

namespace {

// An object's routine and its camera-space position.
constexpr std::uint32_t kRoutine = 0, kCamX = 56, kCamY = 60, kCamZ = 64;
constexpr float kScreenHalfW = 248, kScreenHalfH = 192;

// A variable that is set but holds no number gives 0, not `unset`.
long long envNumber(const char* name, long long unset) {
  const char* v = SDL_getenv(name);
  return v ? std::strtoll(v, nullptr, 10) : unset;
}

struct Switches {
  bool seatSet = SDL_getenv("VESK_AUTOFIRE_SEAT") != nullptr;
  int seat = envNumber("VESK_AUTOFIRE_SEAT", 0) > 0 ? 1 : 0;
  long long stop = envNumber("VESK_AUTOFIRE_STOP", -1);
  bool noReload = SDL_getenv("VESK_NO_RELOAD") != nullptr;
  bool emptyPull = SDL_getenv("VESK_EMPTY_PULL") != nullptr;
  bool weaponsLeave = SDL_getenv("VESK_WEAPONS_LEAVE") != nullptr;
  // At least 2, because the shot number is divided by it: 0 could not be divided by, and with 1
  // the remainder would always be 0 and no shot would go to a rag doll.
  long long ragdoll = std::max(2LL, envNumber("VESK_RAGDOLL_AIM", 0));  // below 3: every second shot
  bool ragdollSet = envNumber("VESK_RAGDOLL_AIM", 0) > 0;
  float aimUp = static_cast<float>(envNumber("VESK_SURVIVAL_AIM_UP", 0));
};

const Switches& switches() {
  static const Switches s;
  return s;
}

// What the sort needs, copied out so that comparing does not read the game's memory again.
struct Candidate {
  std::uint32_t object;
  float z;
  std::size_t order;  // in the runtime's list: the nearer of two at one depth is the earlier
};

Runtime::GunInput shotAt(float x, float y, bool onScreen) {
  Runtime::GunInput in;
  in.onScreen = onScreen;
  in.fire = 1;
  in.x = x;
  in.y = y;
  return in;
}

std::uint8_t roundsOf(Runtime& rt, int seat) { return rt.mem.u8(rt.seat_record(seat) + gun::kRounds); }
bool inPlay(Runtime& rt, int seat) { return rt.mem.u8(rt.seat_record(seat) + gun::kState) == gun::kInPlay; }

void survivalFire(Runtime& rt, std::uint64_t frame, std::array<bool, 4>& held) {
  const AutofireServices& af = autofireServices();
  const auto every = static_cast<std::uint64_t>(gAutofireEvery);
  for (int seat = 0; seat < rt.seat_count(); ++seat) {
    Runtime::GunInput& in = rt.gunInput[static_cast<std::size_t>(seat)];
    const bool wasHeld = held[static_cast<std::size_t>(seat)];
    in = {};
    // Cleared before the early exits below, so a seat that is out of play, shopping, reloading or
    // without a target has let go of its trigger. The next burst then begins with a fresh pull.
    held[static_cast<std::size_t>(seat)] = false;
    if (!inPlay(rt, seat)) continue;
    float x = 0, y = 0;
    if (af.survivalShop && af.survivalShop(rt)) {
      if (frame % 20 == 0 && af.buySign && af.buySign(rt, seat, x, y)) in = shotAt(x, y, true);
      continue;
    }
    if (roundsOf(rt, seat) == 0) {
      // The trigger is pulled on even frames only and rests on the odd ones between.
      if (frame % 2 == 0 && !switches().noReload) in = shotAt(0, 0, false);
      continue;
    }
    // The frame is rounded down to a multiple because autofireTarget answers on multiples only.
    // With 15, frame 37 asks as frame 30, so the aim follows the target every frame under one shot
    // number.
    if (!autofireTarget(rt, frame / every * every, x, y)) continue;
    in.onScreen = 1;
    // Seats aim 3 units apart, so their points do not coincide.
    in.x = x + 3.0f * static_cast<float>(seat);
    in.y = y + switches().aimUp;
    if (af.automatic && af.automatic(rt, seat)) {
      held[static_cast<std::size_t>(seat)] = true;
      in.extra = 1;
      // `fire` marks only the first frame of a hold, while `extra` stays 1 as long as it lasts.
      in.fire = wasHeld ? 0 : 1;
    } else {
      // Seats fire on different frames: with 15, seats 0 to 3 shoot at remainders 0, 7, 14 and 6.
      in.fire = frame % every == (7u * static_cast<unsigned>(seat)) % every ? 1 : 0;
    }
  }
}

// The seat autofire plays with this frame.
int firingSeat(Runtime& rt, std::uint64_t frame) {
  // A turn lasts 15 frames. In a four-seat game it passes among the seats in play: with seats 1
  // and 3 playing, frames 60 to 74 are turn 4 and go to seat 1, the next 15 to seat 3.
  const std::uint64_t turn = frame / 15;
  if (rt.seat_count() == 4) {
    std::array<int, 4> playing{};
    std::size_t count = 0;
    for (int seat = 0; seat < 4; ++seat)
      if (inPlay(rt, seat)) playing[count++] = seat;
    return count == 0 ? 0 : playing[turn % count];
  }
  if (rt.soloSeat2 && !inPlay(rt, 0)) return 1;
  return inPlay(rt, 1) && turn % 2 == 1 ? 1 : 0;
}

}  // namespace

AutofireServices& autofireServices() {
  static AutofireServices services = [] {
    AutofireServices made;
    // The rag-doll mod lives in the runtime: its aim is always at hand.
    made.ragdollAim = [](Runtime& rt, int shot, float& x, float& y) { return rt.ragdoll_aim(shot, x, y); };
    return made;
  }();
  return services;
}

bool autofireReloads() { return !switches().noReload; }

bool autofireTarget(Runtime& rt, std::uint64_t frame, float& x, float& y) {
  const auto every = static_cast<std::uint64_t>(gAutofireEvery);
  if (frame % every != 0) return false;
  const auto n = static_cast<int>(frame / every);
  // Kept from call to call (each thread that runs a game has its own), so
  // that a tick allocates nothing once the list has grown to the targets.
  thread_local std::vector<Candidate> candidates;
  candidates.clear();
  for (const std::uint32_t obj : rt.depthObjects) {
    if (aimSkipped(rt.mem.u32(obj + kRoutine), frame)) continue;
    const float z = rt.mem.f32(obj + kCamZ);
    // Writing the depth test as !(z > 1) also drops a z that is not a number, and it comes before
    // the divisions. An object at x 10 and z 20 projects to 10 * 496 / 20 = 248, just on the edge,
    // and is kept.
    if (!(z > 1) || std::fabs(rt.mem.f32(obj + kCamX) * 496 / z) > kScreenHalfW ||
        std::fabs(rt.mem.f32(obj + kCamY) * 496 / z) > kScreenHalfH)
      continue;
    candidates.push_back({obj, z, candidates.size()});
  }
  const AutofireServices& af = autofireServices();
  const Switches& sw = switches();
  // With the lowest setting, 2, the odd shots try a rag doll first. When none gives an aim, the
  // shot goes on to the ordinary targets.
  if (sw.ragdollSet && n % sw.ragdoll != 0 && af.ragdollAim && af.ragdollAim(rt, n, x, y)) return true;
  if (!af.aimPoint) return false;
  const Candidate* chosen = nullptr;
  // Two shots of three go to the nearest object that has an aim point. Each third one takes a
  // single candidate by shot number in the unsorted list, as shot 5 of 3 candidates takes index 2,
  // so that farther objects are hit too; if that one has no aim point, the shot is dropped.
  if (n % 3 != 2 || candidates.size() < 2) {
    // A plain sort with the list order as the tie: a stable sort would take a buffer each time.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
      return a.z != b.z ? a.z < b.z : a.order < b.order;
    });
    for (const Candidate& c : candidates)
      if (af.aimPoint(rt, c.object, n, x, y, kScreenHalfW)) {
        chosen = &c;
        break;
      }
  } else {
    const Candidate& c = candidates[static_cast<std::size_t>(n) % candidates.size()];
    if (af.aimPoint(rt, c.object, n, x, y, kScreenHalfW)) chosen = &c;
  }
  if (!chosen) return false;
  if (!gAutofireQuiet)
    std::printf("frame %d: fire at %.0f %.0f (z %.1f) obj 0x%X routine 0x%X\n", static_cast<int>(frame),
                static_cast<double>(x), static_cast<double>(y), static_cast<double>(chosen->z), chosen->object,
                rt.mem.u32(chosen->object + kRoutine));
  return true;
}

void autofire(Runtime& rt, std::uint64_t frame, std::array<bool, 4>& held) {
  const AutofireServices& af = autofireServices();
  // Survival is handled wholly apart: the seat and stop switches below do not reach it.
  if (af.survival && af.survival(rt)) return survivalFire(rt, frame, held);
  const Switches& sw = switches();
  const int seat = sw.seatSet ? sw.seat : firingSeat(rt, frame);
  // Every seat is cleared before any return below, so the players' own input never gets through,
  // even after the stop frame.
  for (int s = 0; s < rt.seat_count(); ++s) {
    rt.gunInput[static_cast<std::size_t>(s)] = {};
    held[static_cast<std::size_t>(s)] = false;
  }
  if (sw.seatSet) {
    Runtime::GunInput& other = rt.gunInput[static_cast<std::size_t>(1 - seat)];
    other.onScreen = 1;
    other.x = 120;
    other.y = -40;
  }
  if (sw.stop >= 0 && static_cast<long long>(frame) >= sw.stop) return;
  Runtime::GunInput& in = rt.gunInput[static_cast<std::size_t>(seat)];
  const auto every = static_cast<std::uint64_t>(gAutofireEvery);
  // An empty gun uses up this shot's frame whatever the switches say: it reloads, pulls on empty
  // or rests.
  if (frame % every == 0 && roundsOf(rt, seat) == 0) {
    if (!sw.noReload)
      in = shotAt(0, 0, false);
    else if (sw.emptyPull)
      in = shotAt(0, 0, true);
    return;
  }
  float x = 0, y = 0;
  // Pick-ups are tried every 10 frames, before the targets. On a frame that suits both, such as 30
  // with a spacing of 15, a pick-up on the screen gets the shot.
  if (frame % 10 == 0 && !sw.weaponsLeave && af.pickups && af.pickupScreen) {
    // A pick-up behind the camera has no screen point: the next may have one.
    for (int i = 0, n = af.pickups(rt); i < n; ++i)
      if (af.pickupScreen(rt, i, x, y) && std::fabs(x) < 240 && std::fabs(y) < 185) {
        in = shotAt(x, y, true);
        return;
      }
  }
  if (autofireTarget(rt, frame, x, y)) in = shotAt(x, y, true);
}

}  // namespace vesk::game
