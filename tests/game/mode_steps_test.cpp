// The runtime's extra-mode steps over a host of recording doubles: each mode
// object writes what it is asked into one shared call log.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/runtime/mode_steps.h"
#include "port/mem.h"

namespace {

using U = std::uint32_t;
using Log = std::vector<std::string>;

// Address of the 16-bit game mode word that the steps read through the host's memory. In the cases
// below 4 counts as in play and 5 does not.
constexpr U kMode = 0x51F494;

// The field order matters to the braced value in the gun input test, where onScreen comes before
// fire; the doubles' gunInput takes them the other way round.
struct Gun {
  std::uint8_t onScreen = 0;
  std::uint8_t fire = 0;
  float x = 0, y = 0;
  std::uint8_t extra = 0;
};

// Like the other doubles, it keeps log as its first member, because Host initializes it with
// {&log}. The methods are templates on the host type, so they can be written before Host and serve
// both of its variants.
struct BossDouble {
  Log* log;
  int id = 0;
  double stepMs = 20.0;
  template <class H>
  void tick(H&, double ms) {
    // Logged in thousandths as a whole number, so the default 20.0 reads "20000" and a lost
    // fraction would show.
    log->push_back("boss tick " + std::to_string(static_cast<int>(ms * 1000)));
  }
};

struct SurvivalDouble {
  Log* log;
  int state = 0;
  bool arenaStarted = false;
  bool takesEvents = false;
  bool usesShot = false;
  // Frames of the lead-in left before the state turns 2; -1 never.
  int leadInLeft = -1;
  template <class H>
  void tick(H&) {
    log->push_back("survival tick");
  }
  template <class H>
  void captured(H&, U object, U kind) {
    log->push_back("captured " + std::to_string(object) + " " + std::to_string(kind));
  }
  template <class H>
  void hits(H&, U task, U seats, std::int32_t killer, U heads) {
    log->push_back("hits " + std::to_string(task) + " " + std::to_string(seats) + " " + std::to_string(killer) + " " +
                   std::to_string(heads));
  }
  template <class H>
  bool eventFrame(H&) {
    // Logged before answering, so a test can tell "asked and declined" from "not asked".
    log->push_back("survival event frame");
    return takesEvents;
  }
  template <class H>
  void gunInput(H&, int seat, std::uint8_t& fire, std::uint8_t onScreen, std::uint8_t, float x, float) {
    log->push_back("survival gun " + std::to_string(seat) + " fire " + std::to_string(fire) + " on " +
                   std::to_string(onScreen) + " x " + std::to_string(static_cast<int>(x)));
    // Cleared only after logging: the entry shows the fire value received, and the reference
    // carries the 0 back to the caller and on to the weapons.
    if (usesShot) fire = 0;
  }
};

template <bool Testing>
struct HordeDouble {
  Log* log;
  int size = 0;
  // Fixed by the type rather than by a field, so a test that needs both answers has to use two
  // Host types.
  static bool testing() { return Testing; }
  template <class H>
  void tick(H&) {
    log->push_back("horde tick");
  }
  template <class H>
  void spawned(H&, U object, U kind) {
    log->push_back("spawned " + std::to_string(object) + " " + std::to_string(kind));
  }
  template <class H>
  void propBroken(H&, U object) {
    log->push_back("prop broken " + std::to_string(object));
  }
  template <class H>
  void killed(H&, U object, std::int32_t how) {
    log->push_back("horde killed " + std::to_string(object) + " " + std::to_string(how));
  }
};

struct WeaponsDouble {
  Log* log;
  int mode = 0;
  // Written by the step under test, not by the double. afterFrame logs it, which shows that it was
  // already up to date when the call came.
  bool active = false;
  bool takesCues = false;
  bool usesShot = false;
  std::int32_t magazine = 0;
  template <class H>
  void afterFrame(H&) {
    log->push_back(std::string("weapons after frame, in play ") + (active ? "1" : "0"));
  }
  template <class H>
  std::int32_t worldRay(H&, const float* from, const float* dir, float length, float& hit) {
    log->push_back("ray " + std::to_string(static_cast<int>(from[0])) + " " + std::to_string(static_cast<int>(dir[2])) +
                   " " + std::to_string(static_cast<int>(length)));
    // Arbitrary results that the test expects back unchanged; 12.5 is exact in a float, so it can
    // be compared for equality.
    hit = 12.5f;
    return 7;
  }
  template <class H>
  void kill(H&, U object, std::int32_t how) {
    log->push_back("weapons kill " + std::to_string(object) + " " + std::to_string(how));
  }
  template <class H>
  bool cue(H&, U code) {
    log->push_back("weapons cue " + std::to_string(code));
    return takesCues;
  }
  template <class H>
  void gunInput(H& h, int seat, std::uint8_t& fire, std::uint8_t, std::uint8_t extra, float, float y) {
    log->push_back("weapons gun " + std::to_string(seat) + " fire " + std::to_string(fire) + " extra " +
                   std::to_string(extra) + " y " + std::to_string(static_cast<int>(y)));
    if (usesShot) fire = 0;
    // Written on every call, even with a magazine of 0, and whether or not the shot was used.
    h.fullRoundsOverride[seat] = magazine;
  }
};

// The runtime's side as the steps see it.
template <bool HordeTesting = false>
struct Host {
  // The doubles point at this member, so a Host has to be used in place: a copy's doubles would
  // still write to the first one's log.
  Log log;
  vesk::port::Mem mem;
  std::uint8_t gameEnded = 0;
  int frames = 0;
  int bossLeadIn = 0;  // frames left of the Boss Mode lead-in; -1 stuck
  bool survivalCues = false;
  std::array<Gun, 4> gunInput{};
  std::array<std::int32_t, 4> fullRoundsOverride{};
  BossDouble bossMode{&log};
  SurvivalDouble survival{&log};
  HordeDouble<HordeTesting> horde{&log};
  WeaponsDouble weapons{&log};

  Host() {
    // The mapped range runs from 0x500000 up to 0x600000 and so covers kMode; it has to exist
    // before the mode is written. Every host starts in play, and a test that wants otherwise
    // overwrites the 4.
    mem.map(0x500000, 0x100000);
    mem.set16(kMode, 4);
  }
  // Any value but 0 counts as on, so -1, which frame_one never counts down, keeps the lead-in on
  // for good.
  int boss_next_on() const { return bossLeadIn != 0 ? 1 : 0; }
  void frame_one() {
    ++frames;
    if (bossLeadIn > 0) --bossLeadIn;
    // The checks before the decrement keep -1 from moving and hold the count outside state 1. With
    // leadInLeft 5, the fifth frame brings it to 0 and turns the state to 2.
    if (survival.state == 1 && survival.leadInLeft > 0 && --survival.leadInLeft == 0) survival.state = 2;
  }
  // Survival's sound filter is asked through the host, not through the survival double, so its
  // answer is set here.
  bool survival_cue(U code) {
    log.push_back("survival cue " + std::to_string(code));
    return survivalCues;
  }
};

TEST(ModeSteps, BossModeTicksWithTheTickLengthOnlyWhileAGameRuns) {
  // Goes past both ends of the range, so that ids 0, 1, 7 and 8 prove silent beside the ticking 2
  // to 6.
  for (int id = 0; id <= 8; ++id) {
    Host h;
    h.bossMode.id = id;
    vesk::game::modes::afterFirstFrame(h);
    const bool ticks = id >= 2 && id <= 6;
    EXPECT_EQ(h.log, ticks ? Log{"boss tick 20000"} : Log{}) << "id " << id;
  }
}

// The lead-in loop gives up after 40000 frames if the state never leaves 1, and runs no frame when
// the mode is not 4 or the game has ended. Survival still gets its single tick in each of these
// cases.
TEST(ModeSteps, SurvivalLeadInRunsFramesUntilTheArenaThenTicks) {
  struct Case {
    const char* what;
    int leadIn;  // frames until the state leaves 1; -1 never
    std::uint16_t mode;
    std::uint8_t ended;
    int frames;
  };
  const Case cases[] = {
      {"reaches the arena", 5, 4, 0, 5},
      {"stuck", -1, 4, 0, 40000},
      {"not in play", 5, 5, 0, 0},
      {"game ended", 5, 4, 1, 0},
  };
  for (const Case& c : cases) {
    Host h;
    h.survival.state = 1;
    h.survival.leadInLeft = c.leadIn;
    h.mem.set16(kMode, c.mode);
    h.gameEnded = c.ended;
    vesk::game::modes::afterFirstFrame(h);
    EXPECT_EQ(h.frames, c.frames) << c.what;
    EXPECT_EQ(h.log, Log{"survival tick"}) << c.what;
  }
  Host off;
  vesk::game::modes::afterFirstFrame(off);
  EXPECT_TRUE(off.log.empty()) << "state 0: survival is not running";
}

TEST(ModeSteps, EachLeadInCountsItsOwnFortyThousandFrames) {
  Host h;
  // Both lead-ins are stuck, since leadInLeft is -1 by default. A shared counter would stop at
  // 40000 in total.
  h.bossLeadIn = -1;
  h.survival.state = 1;
  vesk::game::modes::afterFirstFrame(h);
  EXPECT_EQ(h.frames, 80000) << "Boss Mode's loop first, survival's counted afresh";
  EXPECT_EQ(h.log, Log{"survival tick"});
}

// Either a nonzero size or a testing build of the horde is enough; the last host ticks with size
// 0.
TEST(ModeSteps, HordeTicksWhileActiveOrUnderTest) {
  Host<false> off;
  vesk::game::modes::afterFirstFrame(off);
  EXPECT_TRUE(off.log.empty());
  Host<false> active;
  active.horde.size = 1;
  vesk::game::modes::afterFirstFrame(active);
  EXPECT_EQ(active.log, Log{"horde tick"});
  Host<true> testing;
  vesk::game::modes::afterFirstFrame(testing);
  EXPECT_EQ(testing.log, Log{"horde tick"});
}

TEST(ModeSteps, WeaponsInPlayFollowSurvivalOrTheGameMode) {
  struct Case {
    int mode;
    int survivalState;
    bool arenaStarted;
    std::uint16_t gameMode;
    bool inPlay;
  };
  const Case cases[] = {
      {1, 2, true, 5, true},   // survival's weapons: the arena, not the game mode
      {1, 4, true, 4, false},  // survival over
      {1, 3, false, 4, false},
      {2, 0, false, 4, true},  // drop weapons: the game mode
      {2, 3, true, 5, false},
      {7, 0, false, 4, true},  // any other mode is the drop weapons
  };
  for (const Case& c : cases) {
    Host h;
    h.weapons.mode = c.mode;
    h.survival.state = c.survivalState;
    h.survival.arenaStarted = c.arenaStarted;
    h.mem.set16(kMode, c.gameMode);
    vesk::game::modes::afterFirstFrame(h);
    EXPECT_EQ(h.weapons.active, c.inPlay) << "mode " << c.mode << " state " << c.survivalState;
    // Only the last entry is compared, because survival may have logged its own tick before it.
    EXPECT_EQ(h.log.back(), std::string("weapons after frame, in play ") + (c.inPlay ? "1" : "0"));
  }
  Host none;
  // Set beforehand to a value the step would have cleared or kept, so that an untouched flag is
  // told apart from the default false.
  none.weapons.active = true;
  vesk::game::modes::afterFirstFrame(none);
  EXPECT_TRUE(none.log.empty()) << "weapons off: no step";
  EXPECT_TRUE(none.weapons.active) << "left as it was";
}

TEST(ModeSteps, TicksComeInTheirOrder) {
  Host h;
  h.bossMode.id = 6;
  h.survival.state = 2;
  h.horde.size = 2;
  h.weapons.mode = 1;
  vesk::game::modes::afterFirstFrame(h);
  // The weapons run even though they are not in play: arenaStarted is false here, hence the 0 at
  // the end.
  EXPECT_EQ(h.log, (Log{"boss tick 20000", "survival tick", "horde tick", "weapons after frame, in play 0"}));
}

// State 1 claims the spawn even with a horde active, and the horde gets it only in state 0. In
// later states neither is told, whatever the horde's size. The object 0x540100 appears in the log
// in decimal, as 5505280.
TEST(ModeSteps, SpawnsGoToSurvivalsLeadInOrToTheHorde) {
  struct Case {
    int state;
    int hordeSize;
    bool testing;
    Log calls;
  };
  const Case cases[] = {
      {1, 0, false, {"captured 5505280 9"}},
      {1, 2, true, {"captured 5505280 9"}},
      {0, 2, false, {"spawned 5505280 9"}},
      {0, 0, true, {"spawned 5505280 9"}},
      {0, 0, false, {}},
      {2, 2, true, {}},
      {3, 0, false, {}},
  };
  for (const Case& c : cases) {
    Host<false> plain;
    Host<true> testing;
    // Generic because the two hosts are different types; each case starts from fresh ones, so the
    // returned log holds that single call.
    auto run = [&](auto& h) {
      h.survival.state = c.state;
      h.horde.size = c.hordeSize;
      vesk::game::modes::spawned(h, 0x540100, 9);
      return h.log;
    };
    EXPECT_EQ(c.testing ? run(testing) : run(plain), c.calls) << "state " << c.state << " horde " << c.hordeSize;
  }
}

// Everything is at its defaults, so these hooks pass their calls on without a mode running. A kill
// reaches both the weapons and the horde, in that order, and the killer of -1 keeps its sign.
TEST(ModeSteps, HooksPassTheirArgumentsOn) {
  Host h;
  vesk::game::modes::kill(h, 0x540200, 3);
  vesk::game::modes::propBroken(h, 0x540300);
  vesk::game::modes::survivalHits(h, 0x540400u, 5u, -1, 2u);
  const float from[3] = {4, 0, 0}, dir[3] = {0, 0, -1};
  float hit = 0;
  EXPECT_EQ(vesk::game::modes::worldRay(h, from, dir, 300.0f, hit), 7);
  EXPECT_EQ(hit, 12.5f);
  EXPECT_EQ(h.log, (Log{"weapons kill 5505536 3", "horde killed 5505536 3", "prop broken 5505792",
                        "hits 5506048 5 -1 2", "ray 4 -1 300"}));
}

TEST(ModeSteps, SurvivalMayTakeTheEventFrame) {
  Host h;
  h.survival.state = 2;
  h.survival.takesEvents = true;
  EXPECT_TRUE(vesk::game::modes::eventFrameTaken(h));
  h.survival.takesEvents = false;
  EXPECT_FALSE(vesk::game::modes::eventFrameTaken(h));
  EXPECT_EQ(h.log, (Log{"survival event frame", "survival event frame"}));
  h.log.clear();
  // takesEvents is turned back on below, so the false result can come only from the state.
  h.survival.state = 0;
  h.survival.takesEvents = true;
  EXPECT_FALSE(vesk::game::modes::eventFrameTaken(h)) << "survival not running is not asked";
  EXPECT_TRUE(h.log.empty());
}

// A cue survival takes ends the search, so the weapons are not asked. A filter whose mode is off
// is skipped even if it would have said yes, as in the last two cases.
TEST(ModeSteps, SoundFiltersSurvivalFirstThenTheWeapons) {
  struct Case {
    int state;
    bool survivalTakes;
    int weaponsMode;
    bool weaponsTake;
    bool taken;
    Log calls;
  };
  const Case cases[] = {
      {2, true, 1, true, true, {"survival cue 42"}},
      {2, false, 1, true, true, {"survival cue 42", "weapons cue 42"}},
      {2, false, 1, false, false, {"survival cue 42", "weapons cue 42"}},
      {0, true, 2, false, false, {"weapons cue 42"}},
      {0, true, 0, true, false, {}},
  };
  for (const Case& c : cases) {
    Host h;
    h.survival.state = c.state;
    h.survivalCues = c.survivalTakes;
    h.weapons.mode = c.weaponsMode;
    h.weapons.takesCues = c.weaponsTake;
    EXPECT_EQ(vesk::game::modes::cueTaken(h, 42), c.taken);
    EXPECT_EQ(h.log, c.calls);
  }
}

TEST(ModeSteps, GunInputPassesSurvivalThenTheWeapons) {
  struct Case {
    bool survivalUses, weaponsUse;
    std::uint8_t fire;
  };
  for (const Case& c : {Case{false, false, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
    Host h;
    h.survival.state = 3;
    h.survival.usesShot = c.survivalUses;
    h.weapons.mode = 1;
    h.weapons.usesShot = c.weaponsUse;
    h.weapons.magazine = 30;
    // Distinct values for x and y show which coordinate each double was handed: survival logs x,
    // the weapons log y.
    h.gunInput[1] = {1, 1, 40.0f, -20.0f, 1};
    // The result is a separate copy that both modes edit in turn; if survival uses the shot, the
    // weapons already see fire 0.
    const Gun in = vesk::game::modes::gunInput(h, 1);
    EXPECT_EQ(in.fire, c.fire);
    EXPECT_EQ(h.gunInput[1].fire, 1) << "the seat's own input is left as it was";
    EXPECT_EQ(in.x, 40.0f);
    // Must hold before the two entries are indexed.
    ASSERT_EQ(h.log.size(), 2u);
    EXPECT_EQ(h.log[0], "survival gun 1 fire 1 on 1 x 40");
    EXPECT_EQ(h.log[1], std::string("weapons gun 1 fire ") + (c.survivalUses ? "0" : "1") + " extra 1 y -20")
        << "the weapons see what survival left";
    EXPECT_EQ(h.fullRoundsOverride[1], 30) << "the reload's magazine word";
  }
  Host off;
  off.gunInput[0].fire = 1;
  EXPECT_EQ(vesk::game::modes::gunInput(off, 0).fire, 1);
  EXPECT_TRUE(off.log.empty()) << "neither mode running is asked";
}

TEST(ModeSteps, TextsAreHeldDuringSurvivalsLeadInOnly) {
  // Covers every survival state these tests use, 0 to 4; only 1, the lead-in, holds the texts.
  for (int state = 0; state <= 4; ++state) {
    Host h;
    h.survival.state = state;
    EXPECT_EQ(vesk::game::modes::textHeld(h), state == 1) << state;
  }
}

}  // namespace
