/*
 * Builds one frame's network input: two seat records, each an aim point in arcade coordinates and
 * button bits. With autofire on they come from the automatic shooter, otherwise from the two guns.
 * That second path depends on its order: aim keys move the guns, the second record is filled
 * before the first clears the triggers, automatic reloads and weapon bits then change what is
 * there, and the team's seat replaces the second record last. Throughout, fire without on-screen
 * stands for a reload.
 */
#include "src/loop/online_input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/input/light_guns.h"
#include "game/input/pads.h"
#include "game/runtime/runtime.h"
#include "game/session/autofire.h"
#include "game/session/gun_area.h"
#include "game/session/gun_rules.h"
#include "game/session/seat_join.h"
#include "game/settings/launch_config.h"
#include "game/view/game_view.h"
#include "render/crt.h"
#include "src/start/boot_hooks.h"
#include "src/start/dev_switches.h"
#include "src/start/start_hooks.h"

namespace vesk {
namespace {

using namespace netbits;

// The edge test's cycle: the second seat points at the window's left edge
// for the first frames of each cycle and pulls its trigger in the middle.
constexpr std::uint64_t kEdgeCycle = 40, kEdgeFrames = 2, kEdgePull = 20;
constexpr std::uint64_t kSkipNoteMs = 2000;
constexpr float kHalfH = 192;
constexpr std::uint8_t kLowBits = kOnScreen | kFire;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

void setPoint(net::SeatInput& record, float x, float y) {
  record.x = std::clamp(x, -kPointLimit, kPointLimit);
  record.y = std::clamp(y, -kPointLimit, kPointLimit);
}

// An entry packs the seat into its upper 32 bits and the frame into its lower ones: (2 << 32) +
// 300 means that seat 2 joins at frame 300.
bool joinDue(const std::vector<std::uint64_t>& joins, int seat, std::uint64_t frame) {
  return std::any_of(joins.begin(), joins.end(), [&](std::uint64_t entry) {
    return (entry >> 32) == static_cast<std::uint64_t>(seat) && (entry & 0xFFFFFFFFu) == frame;
  });
}

int roundsOf(game::Runtime& rt, int seat) {
  return rt.mem.u8(rt.seat_record(seat) + game::gun::kRounds);
}
bool inPlay(game::Runtime& rt, int seat) {
  return rt.mem.u8(rt.seat_record(seat) + game::gun::kState) == game::gun::kInPlay;
}

// The frames between two of survival's weapon switches (0 none).
long long survivalSwitchEvery() {
  // Read once and kept while the program runs. Text that is no number gives 0, which means no
  // switches.
  static const long long every = [] {
    const char* v = devSwitch("VESK_NET_SURVIVAL_SWITCH");
    return v ? std::atoll(v) : 0;
  }();
  return every;
}

void survivalAutofire(net::SeatInput& record, game::Runtime& rt, int seat, std::uint64_t frame,
                      OnlineInputState& state) {
  const game::AutofireServices& af = game::autofireServices();
  const auto every = static_cast<std::uint64_t>(game::gAutofireEvery);
  bool& held = state.autofireHeld[at(seat)];
  const bool wasHeld = held;
  // Cleared before the returns below, so that a frame without shooting ends the hold and the next
  // automatic burst starts with a new pull.
  held = false;
  if (!inPlay(rt, seat) || (record.buttons & kStart) != 0) return;
  float x = 0, y = 0;
  if (af.survivalShop && af.survivalShop(rt)) {
    if (frame % 20 == 0 && af.buySign && af.buySign(rt, seat, x, y)) {
      record.buttons = kOnScreen | kFire;
      setPoint(record, x, y);
    }
    return;
  }
  // The 37 per seat spreads the switches: with n = 100, seats 0 to 3 switch at frames 0, 37, 74
  // and 11 of each hundred.
  if (const long long n = survivalSwitchEvery();
      n > 0 && static_cast<long long>(frame % static_cast<std::uint64_t>(n)) == (37LL * seat) % n)
    record.buttons |= static_cast<std::uint8_t>(kNextWeapon << kWeaponShift);
  if (roundsOf(rt, seat) == 0) {
    // The on-screen bit stays clear, which makes this a reload; firing on every other frame lets
    // the trigger go up in between.
    if (frame % 2 == 0) record.buttons |= kFire;
    return;
  }
  // Rounding down asks for one frame's target through a whole period: with every = 8, frames 16 to
  // 23 all ask for frame 16.
  if (!game::autofireTarget(rt, frame / every * every, x, y)) return;
  record.buttons |= kOnScreen;
  setPoint(record, x + 3.0f * static_cast<float>(seat), y);
  if (af.automatic && af.automatic(rt, seat)) {
    // An automatic weapon gets kFire on the first frame of the hold and kFireHeld on each of its
    // frames.
    held = true;
    record.buttons |= kFireHeld;
    if (!wasHeld) record.buttons |= kFire;
  } else if (frame % every == (7u * static_cast<unsigned>(seat)) % every) {
    // The seats take turns: with every = 8, seat 1 fires at remainder 7 and seat 2 at 14 % 8 = 6.
    record.buttons |= kFire;
  }
}

}  // namespace

void netAutofire(net::SeatInput& record, game::Runtime& rt, bool on,
                 const std::vector<std::uint64_t>& joins, int seat, std::uint64_t frame,
                 OnlineInputState& state) {
  record = {};
  // Set before the test of on, so a due join goes out even without autofire.
  if (joinDue(joins, seat, frame)) record.buttons = kStart;
  if (!on) return;
  const game::AutofireServices& af = game::autofireServices();
  if (seat <= 3 && af.survival && af.survival(rt))
    return survivalAutofire(record, rt, seat, frame, state);
  if (frame % static_cast<std::uint64_t>(game::gAutofireEvery) == 0 && roundsOf(rt, seat) == 0) {
    if (game::autofireReloads()) record.buttons |= kFire;
    return;
  }
  float x = 0, y = 0;
  if (!game::autofireTarget(rt, frame, x, y)) return;
  record.buttons |= kOnScreen | kFire;
  setPoint(record, x, y);
}

void netTeamSeats(game::Runtime& rt, net::Input& input, const OnlineTeam& team,
                  const OnlineGame& online, std::uint64_t frame) {
  if (!team.team || rt.seat_count() != 4 || !online.plainSeats()) return;
  // The host also feeds seat 2 and the joiner seat 3, each when its bit is set in the mask: a mask
  // of 4 stands for seat 2 alone.
  const int seat = online.joiner() ? 3 : 2;
  if ((team.mask >> seat & 1) == 0) return;
  game::Runtime::GunInput gun;
  const bool start = team.team->seatInput(rt, seat, frame, gun);
  net::SeatInput& record = input.seat[1];
  // Assigned, not added: whatever the second record held, weapon bits included, is dropped, so
  // this has to run after the other steps.
  record.buttons = static_cast<std::uint8_t>((start ? kStart : 0) | (gun.onScreen ? kOnScreen : 0) |
                                             (gun.fire ? kFire : 0));
  setPoint(record, gun.x, gun.y);
}

void netAutoReloads(net::Input& input, game::Runtime& rt, bool on, int seat, int second,
                    std::array<int, 4>& reloads) {
  rt.autoReload = on;
  if (!on) return;
  for (const int r : {0, 1}) {
    const int s = r == 0 ? seat : second;
    if (s < 0 || !game::autoReloadWanted(rt, s)) continue;
    net::SeatInput& record = input.seat[at(r)];
    // Trades a shot for a reload by clearing on-screen and setting fire; start and the weapon bits
    // stay.
    record.buttons = static_cast<std::uint8_t>((record.buttons & ~kLowBits) | kFire);
    ++reloads[at(s)];
  }
}

void netAutofireSeats(net::Input& input, game::Runtime& rt, bool on, bool autoReload,
                      const std::vector<std::uint64_t>& joins, const OnlineGame& online, const OnlineTeam& team,
                      int seat, int second, std::uint64_t frame, OnlineInputState& state,
                      std::array<int, 4>& reloads) {
  netAutofire(input.seat[0], rt, on, joins, seat, frame, state);
  int other = -1;
  // In a four-seat game with plain seats, seat 0 also drives seat 2 and seat 1 drives seat 3;
  // without plain seats the second seat is taken as given. A negative number means no second
  // record.
  if (rt.seat_count() == 4) other = !online.plainSeats() ? second : seat < 2 ? seat + 2 : -1;
  if (other >= 0) netAutofire(input.seat[1], rt, on, joins, other, frame, state);
  netAutoReloads(input, rt, autoReload, seat, other, reloads);
  netTeamSeats(rt, input, team, online, frame);
}

void OnlineInput::secondRecord(net::SeatInput& record, int seat, std::uint64_t frame) {
  // A copy, so that the edge test's made-up position and trigger do not reach the real gun.
  game::GunState gun = guns[1];
  const bool edgeTest = edgeTestEnd >= 0 && static_cast<std::int64_t>(frame) < edgeTestEnd;
  const bool edgeFrame = frame % kEdgeCycle < kEdgeFrames;
  if (edgeTest) {
    gun.x = edgeFrame ? 0 : static_cast<float>(width) / 2;
    gun.y = static_cast<float>(height) / 2;
    gun.touch = false;
    gun.trigger = frame % kEdgeCycle == kEdgePull;
  }
  float x = 0, y = 0, ax = 0, ay = 0;
  game::gunPoint(gun, width, height, x, y);
  crt.toSource(x, y, width, height);
  game::GameView::toArcade(x, y, width, height, ax, ay);
  setPoint(record, ax, ay);
  if (gun.reload) {
    record.buttons = kFire;
  } else {
    const bool atEdge = game::gunAtEdge(gun, width, height);
    const bool edgeReload =
        !bugs4Before && game::edgeReloadNow(rt, seat, atEdge, settings.edgereload != 0);
    if (!atEdge && !edgeReload && std::abs(ay) < kHalfH) record.buttons |= kOnScreen;
    // With edgeReload set the on-screen bit was left out above, so this fire bit reads as a reload
    // and not as a shot.
    if (edgeReload || gun.trigger) record.buttons |= kFire;
  }
  if (edgeTest && edgeFrame && (record.buttons & kFire) != 0) ++state.edgeReloads;
  if (starts.secondSeat) {
    record.buttons |= kStart;
    starts.secondSeat = false;
  }
}

void OnlineInput::firstRecord(net::SeatInput& record, int seat, float halfW) {
  const bool keyboardTwo = settings.p2input == 1;
  game::GunState& gun = guns[0];
  float x = 0, y = 0, ax = 0, ay = 0;
  game::gunPoint(gun, width, height, x, y);
  crt.toSource(x, y, width, height);
  game::GameView::toArcade(x, y, width, height, ax, ay);
  setPoint(record, ax, ay);
  // With p2input at 1 the second gun's reload, and its trigger further down, act for this record
  // too.
  if (gun.reload || (keyboardTwo && guns[1].reload)) {
    record.buttons = kFire;
  } else {
    const bool atEdge = game::gunAtEdge(gun, width, height);
    const bool edgeReload = game::edgeReloadNow(rt, seat, atEdge, settings.edgereload != 0);
    // The small margin puts a point lying on the picture's side off screen despite rounding: with
    // halfW 256, a distance of about 255.999 or more counts as outside.
    if (!atEdge && !edgeReload && std::abs(ax) < halfW - 0.001f && std::abs(ay) < kHalfH)
      record.buttons |= kOnScreen;
    if (edgeReload) record.buttons |= kFire;
  }
  if (gun.trigger || (keyboardTwo && guns[1].trigger)) record.buttons |= kFire;
  // Both guns are cleared here, the second too, so secondRecord must have read its trigger and
  // reload before this call. The held flags stay.
  for (const int g : {0, 1}) guns[at(g)].trigger = guns[at(g)].reload = false;
  if (starts.local) {
    record.buttons |= kStart;
    starts.local = false;
  }
}

void OnlineInput::weaponBits(net::Input& input, bool second) {
  // The pads step the weapon while the weapons run and the pause is shut;
  // their steps, as the wheel's and the number keys', come as the game
  // screen's weapon changes into the pending codes.
  if (weapons.running && weapons.running(rt))
    pads.weaponSwitch = !pauseOpen;
  else if (weapons.exists && weapons.exists(rt))
    pads.weaponSwitch = false;
  const bool gunOption = weapons.lightGunOption && weapons.lightGunOption();
  const bool keyboardTwo = settings.p2input == 1;
  for (int r = 0; r < (second ? 2 : 1); ++r) {
    net::SeatInput& record = input.seat[at(r)];
    if ((record.buttons & kStart) != 0) continue;
    const bool held = guns[at(r)].held || (r == 0 && keyboardTwo && guns[1].held);
    // Low bits equal to fire alone mean a reload, which must not be marked as a held trigger.
    if (held && (record.buttons & kLowBits) != kFire) record.buttons |= kFireHeld;
    int code = state.weapon[at(r)];
    // A light gun's mark rides on its switches and its pulls, where the best
    // weapon is taken; the frames between stay as the other computers' guess
    // of them keeps them, and so cost no rollback.
    const bool marked = code != 0 || (record.buttons & kFire) != 0;
    if (marked && gunOption && lightGuns.useGun[at(r)]) code += kLightGunWeapon;
    record.buttons = static_cast<std::uint8_t>(record.buttons | code << kWeaponShift);
  }
  // A code goes out once; without this the same switch would be sent again on the next call.
  state.weapon = {};
}

net::Input OnlineInput::operator()() {
  net::Input input;
  const int seat = online.session().ownSeat;
  const int second = online.secondSeat();
  // The input is made for the frame at which it takes effect: at frame 100 with a delay of 3,
  // joins and autofire are worked out for 103. A negative delay counts as 0.
  const std::uint64_t frame =
      online.frame() + static_cast<std::uint64_t>(std::max(0, online.inputDelay()));
  if (autofire) {
    netAutofireSeats(input, rt, autofire, settings.autoreload != 0, joins, online, team, seat, second, frame,
                     state, reloads);
    return input;
  }
  const bool keyboardTwo = settings.p2input == 1;
  if (rt.seat_count() == 4 && second >= 0) {
    game::keyAim(guns[0], aimKeys[0], width, height);
    game::keyAim(guns[1], aimKeys[1], width, height);
  } else {
    // Merged in a copy, so gun 0 can follow both sets of keys while aimKeys itself stays
    // unchanged.
    std::array<bool, 4> keys = aimKeys[0];
    if (keyboardTwo)
      for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = keys[k] || aimKeys[1][k];
    game::keyAim(guns[0], keys, width, height);
  }
  if (second >= 0) secondRecord(input.seat[1], second, frame);
  const float halfW = game::gameHalfW(settings.aspect, width, height);
  if (team.team) team.team->setHalfWidth(std::clamp(halfW, 128.0f, 1000.0f));
  firstRecord(input.seat[0], seat, halfW);

  // Has to run before weaponBits, which reads the fire bits to keep kFireHeld off a reload.
  netAutoReloads(input, rt, settings.autoreload != 0, seat, second, reloads);
  weaponBits(input, second >= 0);
  netTeamSeats(rt, input, team, online, frame);
  const bool fired = ((input.seat[0].buttons | input.seat[1].buttons) & kFire) != 0;
  // Each further shot moves the end on, so the time runs from the last one.
  if (online.joiner() && fired && online.onlyHostSkips(rt))
    state.skipNoteUntil = nowMs + kSkipNoteMs;
  return input;
}

}  // namespace vesk
