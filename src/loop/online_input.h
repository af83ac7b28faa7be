// This computer's input for the next network frame of an online game: the
// local guns through the same rules as offline play (the gun point, the
// edge reload, the automatic reload), packed into the one or two seat
// records that the online game sends to the other computers; autofire's
// input in place of the players' with --autofire.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/input/gun_state.h"
#include "net/wire.h"

namespace vesk {
class Crt;
namespace game {
class LaunchConfig;
class LightGuns;
class Pads;
class Runtime;
struct JoinRequests;
}  // namespace game
class CpuTeam;
class OnlineGame;

namespace netbits {
// The bits of a seat record's buttons byte.
inline constexpr std::uint8_t kOnScreen = 1, kFire = 2, kStart = 4, kFireHeld = 8;
inline constexpr int kWeaponShift = 4;
// Weapon codes: the previous and the next weapon; a light gun's code is
// offset when the light-gun weapon option is on.
inline constexpr std::uint8_t kPreviousWeapon = 1, kNextWeapon = 2, kLightGunWeapon = 9;
// The largest |x| and |y| a record carries.
inline constexpr float kPointLimit = 4000;
}  // namespace netbits

// What the provider keeps from one network frame to the next.
struct OnlineInputState {
  std::array<int, 2> weapon{};         // each record's pending weapon code
  std::array<bool, 4> autofireHeld{};  // autofire held an automatic weapon's trigger
  int edgeReloads = 0;                 // fire sent in the edge test's edge frames
  std::uint64_t skipNoteUntil = 0;     // ms: the note that only the host skips shows
};

// What the provider asks of the weapons feature, built apart; an empty hook
// answers no.
struct OnlineWeapons {
  // Its state exists, and it runs.
  std::function<bool(game::Runtime&)> exists, running;
  // The light-gun weapon option (the first byte of the weapon options).
  std::function<bool()> lightGunOption;
};

// The CPU players of this computer's game and the seats they play.
struct OnlineTeam {
  CpuTeam* team = nullptr;
  std::uint32_t mask = 0;  // bit s: seat s
};

// Autofire's input of one seat: a join scheduled for the seat and frame
// (seat x 2^32 + frame, as --start-at gives them) starts it; with autofire
// on, the seat reloads or shoots at autofire's target.
void netAutofire(net::SeatInput& record, game::Runtime& rt, bool on,
                 const std::vector<std::uint64_t>& joins, int seat, std::uint64_t frame,
                 OnlineInputState& state);

// Stores the automatic-reload setting in the game logic and, when it is
// on, makes each of the two seats (-1 none) that wants a reload fire off
// the screen, counting it.
void netAutoReloads(net::Input& input, game::Runtime& rt, bool on, int seat, int second,
                    std::array<int, 4>& reloads);

// Autofire's input of this computer's seat and, in a four-player game, of
// its second seat (the seat two on in the plain layout, else `second`),
// then the automatic reloads of the setting and the CPU teammate's seat:
// the whole input of a computer that autofire plays, in a window or not.
void netAutofireSeats(net::Input& input, game::Runtime& rt, bool on, bool autoReload,
                      const std::vector<std::uint64_t>& joins, const OnlineGame& online, const OnlineTeam& team,
                      int seat, int second, std::uint64_t frame, OnlineInputState& state,
                      std::array<int, 4>& reloads);

// Fills the second record with this computer's CPU teammate's input: only
// in a four-player game in the plain seat layout, where that seat is seat 2
// on the host and seat 3 on a joining computer.
void netTeamSeats(game::Runtime& rt, net::Input& input, const OnlineTeam& team,
                  const OnlineGame& online, std::uint64_t frame);

// The provider that the session makes for each network step; its
// references live for that step.
struct OnlineInput {
  bool autofire = false;
  game::Runtime& rt;
  OnlineGame& online;
  const std::vector<std::uint64_t>& joins;
  const std::array<std::array<bool, 4>, 4>& aimKeys;  // up, down, left, right of players 1 to 4
  const game::LaunchConfig& settings;
  int width = 0, height = 0;  // the window in window units
  std::array<game::GunState, 4>& guns;
  const Crt& crt;
  game::JoinRequests& starts;  // the start flags of this computer's seats
  game::Pads& pads;
  bool pauseOpen = false;
  const game::LightGuns& lightGuns;
  const OnlineWeapons& weapons;
  OnlineTeam team;
  bool bugs4Before = false;       // VESK_BUGS4_BEFORE: no edge reload of a second seat
  std::int64_t edgeTestEnd = -1;  // the network edge test runs until this frame; -1 off
  std::array<int, 4>& reloads;    // automatic reloads counted per seat
  OnlineInputState& state;
  std::uint64_t nowMs = 0;

  net::Input operator()();

 private:
  // The steps of the players' input; the seats are this computer's own and
  // its second (-1 none), the frame the one the input is for.
  void secondRecord(net::SeatInput& record, int seat, std::uint64_t frame);
  void firstRecord(net::SeatInput& record, int seat, float halfW);
  void weaponBits(net::Input& input, bool second);
};

}  // namespace vesk
