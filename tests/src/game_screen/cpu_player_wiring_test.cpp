// The CPU player as the program binds it: the --bot player with its skills
// and counters, the team factory, the watchdog of a run, the aim rules
// handed to the autofire aid, and autofire in survival and at weapon
// pick-ups on what the program tells it of the extra modes.
#include "src/game_screen/cpu_player_wiring.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/session/autofire.h"
#include "port/layout.h"
#include "src/program.h"
#include "tests/support/fresh_process.h"
#include "tests/support/runtime_board.h"
#include "tests/support/scoped_env.h"
#include "util/slots.h"

namespace {

using vesk::game::autofire;
using vesk::game::autofireServices;
using vesk::game::autofireTarget;

TEST(CpuPlayerWiring, TheBotPlayerTheTeamTheWatchdogAndTheAimAreBound) {
  vesk::CpuPlayerWiring wiring;
  vesk::GameParts parts;
  vesk::installCpuPlayer(wiring, parts);
  ASSERT_TRUE(parts.session.bot && parts.start.boot.team && parts.session.watchdog && parts.session.crashHandler);

  {
    auto bot = parts.session.bot(12, 2, {1.0, -1.0, 0.5, 0.5, 0.5});
    const vesk::CpuPlayer::Skills k = bot->skills();
    EXPECT_EQ(k.p1Skill, 1.0);
    EXPECT_EQ(k.reaction, 8);
    EXPECT_EQ(k.gap, 5);
    EXPECT_EQ(k.p2Skill, 0.0);
    EXPECT_TRUE(parts.loop.game.botRunning());
    vesk::test::RuntimeBoard board;
    board.mem.set32(board.rt.seat_record(0), 5);
    board.mem.set8(board.rt.seat_record(0) + 61, 0);
    for (std::uint64_t f = 1; f < 200; ++f) bot->frame(board.rt, f);
    EXPECT_GE(bot->counters().reloads, 1);
  }
  EXPECT_FALSE(parts.loop.game.botRunning());

  vesk::test::RuntimeBoard board;
  auto team = parts.start.boot.team(0b100, {0, 0, 3, 0}, 307.2f);
  vesk::game::Runtime::GunInput gun{1, 1, 9, 9, 1};
  board.rt.inAttract = true;
  EXPECT_FALSE(team->seatInput(board.rt, 2, 1, gun));
  EXPECT_EQ(gun.fire, 0);

  auto dog = parts.session.watchdog();
  board.rt.frameNumber = 20;
  dog->check(board.rt);
  EXPECT_EQ(dog->problem(), "");
  dog->reset();
  EXPECT_EQ(dog->maxima().draws, 0u);

  board.mem.setf32(0x580000 + 56, 1);
  board.mem.setf32(0x580000 + 64, 4);
  float x = 0, y = 0;
  ASSERT_TRUE(vesk::game::autofireServices().aimPoint);
  EXPECT_TRUE(vesk::game::autofireServices().aimPoint(board.rt, 0x580000, 0, x, y, 248));
  EXPECT_EQ(x, 124);
  vesk::game::autofireServices().aimPoint = nullptr;
}

// A game in play on a synthetic board: two seats in play with `rounds` each
// and one target on the screen; survival in its first round when asked.
struct ModesBoard : vesk::test::RuntimeBoard {
  std::array<bool, 4> held{};

  ModesBoard(int rounds, bool survival) {
    mem.set16(vesk::port::A::kMode, 4);
    for (int seat = 0; seat < 2; ++seat) {
      mem.set32(rt.seat_record(seat), 5);
      mem.set8(rt.seat_record(seat) + 61, static_cast<std::uint8_t>(rounds));
    }
    // A target at camera (2, 1, 20): on the screen.
    mem.set32(0x520000, 0x200);
    mem.setf32(0x520000 + 56, 2);
    mem.setf32(0x520000 + 60, 1);
    mem.setf32(0x520000 + 64, 20);
    rt.depthObjects.push_back(0x520000);
    vesk::game::gAutofireQuiet = true;
    if (!survival) return;
    rt.survival.arena = 0;
    rt.survival.state = 3;
    rt.survival.arenaStarted = true;
    rt.survival.round = 1;
  }
  // The break between rounds with the shop open, and the seats' points.
  void shop(int points) {
    rt.survival.state = 2;
    rt.survival.breakFrames = 100;
    for (auto& seat : rt.survival.perSeat) seat.points = points;
  }
  // The frames of `from`..`to` on which the seat fired.
  std::vector<int> fired(int seat, int from, int to) {
    std::vector<int> frames;
    for (int f = from; f <= to; ++f) {
      autofire(rt, static_cast<std::uint64_t>(f), held);
      if (rt.gunInput[static_cast<std::size_t>(seat)].fire) frames.push_back(f);
    }
    return frames;
  }
  const vesk::game::Runtime::GunInput& gun(int seat) const {
    return rt.gunInput[static_cast<std::size_t>(seat)];
  }
};

// The program as main makes and binds it: every autofire service is set,
// and survival plays on them.
TEST(AutofireServices, TheProgramFillsEveryOneAndSurvivalPlaysOnThem) {
  const vesk::test::ScopedEnvValue video{"SDL_VIDEODRIVER", "offscreen"};
  const vesk::test::ScopedEnvValue audio{"SDL_AUDIODRIVER", "dummy"};
  vesk::Program program;
  // What an earlier wiring filled goes; the rag-doll aim is autofire's own.
  vesk::game::AutofireServices& af = autofireServices();
  vesk::game::AutofireServices fresh;
  fresh.ragdollAim = af.ragdollAim;
  af = fresh;
  vesk::wireProgram(program);
  std::vector<std::string> unset;
  vesk::slots::walk(autofireServices(), [&](const std::string& slot, bool bound) {
    if (!bound) unset.push_back(slot);
  });
  EXPECT_EQ(unset, std::vector<std::string>{});

  ModesBoard b(6, true);
  // A seat out of play has its own input cleared, and its fire level.
  b.mem.set32(b.rt.seat_record(1), 0);
  b.rt.gunInput[1] = {1, 1, 50, 50, 1};
  b.held[1] = true;
  float tx = 0, ty = 0;
  ASSERT_TRUE(autofireTarget(b.rt, 15, tx, ty));
  // The handgun is no automatic: the trigger on frames 0 mod 15 for seat 0.
  EXPECT_EQ(b.fired(0, 1, 31), (std::vector<int>{15, 30}));
  EXPECT_EQ(b.gun(1).fire + b.gun(1).onScreen, 0);
  EXPECT_FALSE(b.held[1]);
  autofire(b.rt, 15, b.held);
  EXPECT_TRUE(b.gun(0).onScreen);
  EXPECT_FLOAT_EQ(b.gun(0).x, tx);
  EXPECT_FLOAT_EQ(b.gun(0).y, ty);
  // Seat 1 in play: frames 7 mod 15, three units to the right.
  b.mem.set32(b.rt.seat_record(1), 5);
  EXPECT_EQ(b.fired(1, 1, 31), (std::vector<int>{7, 22}));
  autofire(b.rt, 22, b.held);
  EXPECT_FLOAT_EQ(b.gun(1).x, tx + 3);

  // The shop: every 20th frame at the sign of the ware the test buyer
  // picks (the SMG first), nothing when it picks none.
  b.shop(100000);
  EXPECT_EQ(b.fired(0, 1, 40), (std::vector<int>{20, 40}));
  EXPECT_TRUE(b.gun(0).onScreen);
  EXPECT_EQ(vesk::game::SurvivalMode::signAt(b.gun(0).x, b.gun(0).y), 1);
  b.shop(0);
  EXPECT_EQ(b.fired(0, 1, 40), std::vector<int>{});
  EXPECT_EQ(b.fired(1, 1, 40), std::vector<int>{});
}

TEST(AutofireServices, AnAutomaticWeaponHoldsFireAndPressesOnTheFirstHeldFrame) {
  vesk::CpuPlayerWiring wiring;
  vesk::GameParts parts;
  vesk::installCpuPlayer(wiring, parts);
  ModesBoard b(6, true);
  b.rt.weapons.seats[0].owned[1] = true;
  b.rt.weapons.seats[0].current = 1;  // the SMG fires while held
  bool heldThrough = true;
  std::vector<int> pressed;
  for (int f = 1; f <= 31; ++f) {
    autofire(b.rt, static_cast<std::uint64_t>(f), b.held);
    heldThrough = heldThrough && b.held[0] && b.gun(0).onScreen && b.gun(0).extra;
    if (b.gun(0).fire) pressed.push_back(f);
  }
  EXPECT_TRUE(heldThrough);
  EXPECT_EQ(pressed, std::vector<int>{1});
  // The other seat keeps its handgun's rhythm.
  EXPECT_FALSE(b.held[1]);
}

// The cases whose switches are read once: each in a fresh process.
TEST(AutofireServices, SurvivalAimsUpAndReloadsOnEvenFramesUnlessReloadsAreOff) {
  struct Case {
    const char* name;
    const char* aimUp;
    bool noReload;
  };
  for (const Case& c : {Case{"defaults", nullptr, false}, Case{"aim up", "-30", false},
                        Case{"no reload", nullptr, true}}) {
    SCOPED_TRACE(c.name);
    vesk::test::inFreshProcess([&c] {
      if (c.aimUp) setenv("VESK_SURVIVAL_AIM_UP", c.aimUp, 1);
      if (c.noReload) setenv("VESK_NO_RELOAD", "1", 1);
      vesk::CpuPlayerWiring wiring;
      vesk::GameParts parts;
      vesk::installCpuPlayer(wiring, parts);
      ModesBoard b(6, true);
      float tx = 0, ty = 0;
      EXPECT_TRUE(autofireTarget(b.rt, 15, tx, ty));
      autofire(b.rt, 15, b.held);
      const float up = c.aimUp ? static_cast<float>(std::atof(c.aimUp)) : 0;
      EXPECT_EQ(b.gun(0).x, tx);
      EXPECT_EQ(b.gun(0).y, ty + up);
      b.mem.set8(b.rt.seat_record(0) + 61, 0);
      EXPECT_EQ(b.fired(0, 1, 6), (c.noReload ? std::vector<int>{} : std::vector<int>{2, 4, 6})) << "reloads";
      EXPECT_FALSE(b.gun(0).onScreen);
    });
  }
}

TEST(AutofireServices, InDropsModeEveryTenthFrameShootsTheFirstPickupOnTheScreen) {
  for (const bool leave : {false, true}) {
    SCOPED_TRACE(leave ? "VESK_WEAPONS_LEAVE" : "pick-ups shot");
    vesk::test::inFreshProcess([leave] {
      if (leave) setenv("VESK_WEAPONS_LEAVE", "1", 1);
      vesk::CpuPlayerWiring wiring;
      vesk::GameParts parts;
      vesk::installCpuPlayer(wiring, parts);
      ModesBoard b(6, false);
      b.mem.set32(b.rt.seat_record(1), 0);  // seat 0 plays alone
      b.rt.camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
      b.rt.weapons.mode = vesk::game::Weapons::Mode::Drops;
      // Behind the camera, off the screen, then one at (99.2, 49.6).
      for (const std::array<float, 3> at : {std::array<float, 3>{0, 0, -10}, {1000, 0, 100}, {20, 10, 100}}) {
        vesk::game::Weapons::Pickup p;
        p.pos = at;
        b.rt.weapons.pickups.push_back(p);
      }
      EXPECT_EQ(b.fired(0, 1, 20), (leave ? std::vector<int>{15} : std::vector<int>{10, 15, 20}));
      autofire(b.rt, 10, b.held);
      const bool atPickup = b.gun(0).fire && b.gun(0).onScreen && std::abs(b.gun(0).x - 99.2f) < 1e-3f &&
                            std::abs(b.gun(0).y - 49.6f) < 1e-3f;
      EXPECT_NE(atPickup, leave) << "the pick-up shot";
      // In another mode the pick-ups are no targets.
      b.rt.weapons.mode = vesk::game::Weapons::Mode::Survival;
      EXPECT_EQ(b.fired(0, 1, 20), std::vector<int>{15});
    });
  }
}

}  // namespace
