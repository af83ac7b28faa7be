// The Magician's death: the score and the sounds, the bursts of part
// effects, the walk, the stage flags, the death flash with the palette fades,
// and the short ways of PC Mode and boss mode; the part effects and the
// flash as tasks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/support/magician_stage.h"

namespace {

using vesk::test::MagicianStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using G = vesk::port::Game<vesk::port::A>;

constexpr U kFlash = 0x75200, kPartEffect = 0x74FC0, kFadeOut = 0x19860;
constexpr U kFadeLevel = 0x517CA4, kScreenFade = 0x1800124;

struct MagicianDeath : MagicianStage {
  void SetUp() override {
    MagicianStage::SetUp();
    const std::pair<U, U> words[] = {{144, 30}, {148, 20}, {152, 4}, {156, 6}, {160, 12}, {164, 14}, {168, 7}, {172, 9}};
    for (const auto& [at, v] : words) mem.set32(kSpawn + at, v);
  }
  // The fighting boss killed in this frame.
  void kill() {
    fight(4, 0, 5);
    mem.set16(boss + 96, 20);
    shoot(4);
    frame();
    ASSERT_EQ(state(), 1);
  }
  int framesUntil(const std::function<bool()>& done, int most = 5000) {
    for (int n = 1; n <= most; ++n) {
      if (!frame()) return -n;
      if (done()) return n;
    }
    return 0;
  }
};

// The killing frame: 2500 once, the three sound-board words at once, the
// descent's flag cleared, a 60-frame pause, then the collapse and the
// first burst of part effects.
TEST_F(MagicianDeath, TheDeathScoresOnceAndSounds) {
  flag(0x60);
  kill();
  ASSERT_EQ(host.kills.size(), 1u);
  EXPECT_EQ(host.kills[0], (std::pair<U, I>{boss, 2500}));
  EXPECT_EQ(host.sent, (std::vector<U>{0xA01475, 0xA01466, 0xA00002}));
  EXPECT_EQ(host.count(0xA01342), 0u) << "no hit cue";
  EXPECT_EQ(mem.u8(kStageFlags + 0x60), 0);
  EXPECT_EQ(host.bossEvent4Count, 1);
  EXPECT_EQ(host.magicianDeaths, 1);
  EXPECT_EQ(framesUntil([&] { return motion() == 94; }), 59) << "60 frames counting the killing one";
  for (int k = 0; k < 5; ++k) frame();
  EXPECT_EQ(host.kills.size(), 1u);
  finishMotion();
  frame();
  EXPECT_EQ(motion(), 95);
  EXPECT_EQ(act(), 3);
}

// The walk: 0.35 a frame straight at the final spot, stopping within 0.35
// on every axis; the boss leaves the attacker list and the counts.
TEST_F(MagicianDeath, TheWalkGoesToTheFinalSpot) {
  kill();
  mem.set16(kEnemyCount, 1);
  mem.set16(kLiveEnemies, 1);
  mem.set16(boss + 96, 3);
  mem.set32(boss + 748, 1);
  mem.setf32(boss + 32, -791.049f + 3.0f);
  mem.setf32(boss + 36, 47.9165f);
  mem.setf32(boss + 40, 2464.59f);
  frame();
  EXPECT_EQ(act(), 4);
  EXPECT_EQ(mem.u32(boss + 928), 0xC445C323u);
  EXPECT_EQ(mem.u32(boss + 932), 0x423FAA7Fu);
  EXPECT_EQ(mem.u32(boss + 936), 0x451A0971u);
  EXPECT_EQ(mem.u8(0x51F4B4), 3);
  F before = f(32);
  int steps = 0;
  while (act() == 4 && steps < 100) {
    frame();
    if (act() == 4) {
      EXPECT_NEAR(before - f(32), 0.35f, 2e-4f);
    }
    before = f(32);
    ++steps;
  }
  EXPECT_EQ(act(), 11);
  EXPECT_LE(std::abs(f(32) - -791.049f), 0.35f);
  EXPECT_EQ(motion(), 96);
  EXPECT_TRUE(has(804, 0x800));
  EXPECT_EQ(mem.u16(kEnemyCount), 0);
  EXPECT_EQ(mem.u16(kLiveEnemies), 0);
}

// A part effect sits on a part: models 491 to 511, one a frame, the part's
// shot bit set on even models and clear on odd, clear at the end; random
// roles that the body lacks make none.
TEST_F(MagicianDeath, PartEffectsFlashTheirPart) {
  fight(4);
  const U part = host.body_find_part(boss, 5);
  host.magician_part_effect(part);
  const U effect = host.tasks(kPartEffect).back();
  EXPECT_EQ(mem.u32(effect + 860), part);
  EXPECT_EQ(mem.u32(effect + 864), boss);
  EXPECT_EQ(mem.s32(boss + 756), 8);
  host.models.clear();
  std::vector<U> bits;
  while (host.runOn(&G::magician_part_effect_task, effect)) bits.push_back((mem.u32(part + 60) >> 8) & 1);
  ASSERT_EQ(host.models.size(), 21u);
  EXPECT_EQ(host.models.front(), 491u);
  EXPECT_EQ(host.models.back(), 511u);
  for (std::size_t k = 0; k < bits.size(); ++k) EXPECT_EQ(bits[k], k % 2 == 0 ? 0u : 1u) << "model " << 491 + k;
  EXPECT_EQ(mem.u32(part + 60) & 0x100, 0u);

  // Only the odd roles 1 to 15 that exist: a body of roles 1 and 3 only.
  std::size_t made = host.tasks(kPartEffect).size();
  for (U role : {5u, 7u, 9u, 11u, 13u, 15u}) mem.set32(host.body_find_part(boss, role) + 56, 0);
  int effects = 0;
  for (int k = 0; k < 64; ++k) {
    host.magician_random_part_effect(boss, false);
    effects = static_cast<int>(host.tasks(kPartEffect).size() - made);
  }
  EXPECT_GT(effects, 0);
  EXPECT_LT(effects, 64) << "draws of missing roles make none";
  for (std::size_t k = made; k < host.tasks(kPartEffect).size(); ++k) {
    const U on = mem.u32(host.tasks(kPartEffect)[k] + 860);
    EXPECT_TRUE(mem.u32(on + 56) == 1 || mem.u32(on + 56) == 3);
  }
}

// The flash shrinks 34 frames, waits at scale 0, hides the boss and plays
// models 7354 to 7392 one every 3 frames; the fade-out starts once, in the
// step from 7361 to 7362.
TEST_F(MagicianDeath, TheFlashShrinksWaitsAndPlaysItsModels) {
  fight(4);
  mem.setf32(boss + 724, 4.0f);
  host.magician_death_flash_spawn(boss);
  const U flash = host.tasks(kFlash).back();
  EXPECT_EQ(mem.f32(flash + 32), 4.0f);
  EXPECT_EQ(mem.u32(flash + 84), 7359u);
  host.models.clear();
  int shrinking = 0;
  while (mem.s16(flash + 96) == 0) {
    ASSERT_TRUE(host.runOn(&G::magician_death_flash, flash));
    ++shrinking;
  }
  EXPECT_EQ(shrinking, 34);
  int waiting = 0;
  while (mem.s16(flash + 96) == 1) {
    ASSERT_TRUE(host.runOn(&G::magician_death_flash, flash));
    ++waiting;
  }
  EXPECT_EQ(waiting, 14) << "15 frames at scale 0 counting the one that reached it";
  EXPECT_TRUE(has(88, 0x02000000)) << "the boss is hidden";
  std::vector<U> models{mem.u32(flash + 84)};
  int frames = 0;
  while (host.runOn(&G::magician_death_flash, flash)) {
    ++frames;
    if (mem.u32(flash + 84) != models.back()) models.push_back(mem.u32(flash + 84));
  }
  ASSERT_EQ(models.size(), 39u);
  EXPECT_EQ(models.front(), 7354u);
  EXPECT_EQ(models.back(), 7392u);
  EXPECT_EQ(frames, 1 + 3 * 38) << "7354 shows from the frame it came, each other model 3 frames";
  EXPECT_EQ(host.tasks(kFadeOut).size(), 1u);
  EXPECT_EQ(mem.u8(kStageFlags + 0xDA), 1);
}

// The whole death through the stage flags: on the arcade path the fade-out,
// the colour rows, the fade-in and the end; in PC Mode the flash and 180
// frames; in boss mode act 30 with event 8 every frame after 120.
TEST_F(MagicianDeath, TheDeathOnItsThreeWays) {
  enum Way { kArcade, kPcMode, kBossMode };
  for (Way way : {kArcade, kPcMode, kBossMode}) {
    SCOPED_TRACE(way);
    host.pcMode = way == kPcMode ? 1 : 0;
    host.bossMode = way == kBossMode ? 1 : 0;
    host.bossEvents = 0;
    for (U n : {0xDAu, 0xDBu, 0xDCu, 0xDDu, 0xDEu, 0xDFu}) flag(n, 0);
    kill();
    mem.setf32(boss + 32, -791.049f);
    mem.setf32(boss + 36, 47.9165f);
    mem.setf32(boss + 40, 2464.59f);
    const U fades = mem.u32(vesk::port::A::kFadeGeneration);
    const std::size_t flashes = host.tasks(kFlash).size();
    bool ended = false;
    int n = 0;
    for (; n < 3000 && !ended; ++n) {
      if (act() == 2 || act() == 11 || act() == 12) finishMotion();
      if (act() == 11) flag(0xDB);
      if (act() == 12) flag(0xDC), flag(0xDF);
      if (act() == 14) flag(0xDD);
      if (act() == 18 && mem.u32(vesk::port::A::kFadeGeneration) != fades) mem.set32(kFadeLevel, static_cast<U>(-1));
      if (act() == 20) mem.set32(kFadeLevel, 33);
      for (U flash : host.tasks(kFlash)) host.runOn(&G::magician_death_flash, flash);
      ended = !frame();
      if (way == kBossMode && act() == 30 && (host.bossEvents & 8) != 0) break;
    }
    if (way == kBossMode) {
      EXPECT_FALSE(ended);
      EXPECT_EQ(act(), 30);
      for (int k = 0; k < 3; ++k) {
        host.bossEvents = 0;
        frame();
        EXPECT_EQ(host.bossEvents & 8, 8) << "every frame";
      }
      EXPECT_EQ(host.tasks(kFlash).size(), flashes);
      continue;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(mem.u8(kStageFlags + 0xDE), 1);
    // The flash's fade-out on both; the fade-in only on the arcade path.
    EXPECT_EQ(mem.u32(vesk::port::A::kFadeGeneration) - fades, way == kArcade ? 2u : 1u);
    if (way == kArcade) {
      EXPECT_EQ(host.rows, (std::vector<std::pair<I, I>>{{0, 7}, {6, 9}}));
      bool unfaded = false;
      for (const auto& [at, w] : host.hwWrites) unfaded |= at == kScreenFade && w == 0x7FFF;
      EXPECT_TRUE(unfaded);
    } else {
      EXPECT_TRUE(host.rows.empty()) << "PC Mode skips the fades";
    }
    host.rows.clear();
    boss = 0;  // its body went with it
  }
}

}  // namespace
