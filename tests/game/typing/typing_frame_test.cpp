// The typing frame: the play gate and the chapter's end, the scan that
// makes targets and gives them words, groups, drops and the first-letter
// re-pick.
#include <gtest/gtest.h>

#include <set>

#include "port/game.h"
#include "tests/support/typing_board.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kZombie = 0x90000, kBat = 0x90100, kAxe = 0x90200, kBarrage = 0x74150, kBoss = 0x90300,
                        kProp = 0x90400, kPadlock = 0x90500, kCoin = 0x90600;

struct TypingFrame : ::testing::Test, test::TypingBoard {};

TEST_F(TypingFrame, OutOfPlayEverythingGoesAndNoHookStays) {
  const std::uint32_t z = place(0, kZombie, "zombie_walk", 0, -100);
  tick();
  ASSERT_NE(target(z), nullptr);
  EXPECT_NE(port::gHitHold.load(), nullptr);
  EXPECT_EQ(t.runtime, &rt);
  t.keys.push_back('x');
  mem.set16(A::kSubMode, 3);
  tick();
  EXPECT_TRUE(t.targets.empty());
  EXPECT_TRUE(t.keys.empty());
  EXPECT_EQ(port::gHitHold.load(), nullptr);
  EXPECT_EQ(port::gAttackHold.load(), nullptr);
  EXPECT_EQ(t.runtime, nullptr);
}

TEST_F(TypingFrame, TheTypistNeverReloadsAndEachChapterIsClosedOnce) {
  mem.set8(A::kSeats + 0x3D, 1);
  mem.set8(A::kSeats + 0x3E, 9);
  tick();
  EXPECT_EQ(mem.u8(A::kSeats + 0x3D), 6);
  EXPECT_EQ(mem.u8(A::kSeats + 0x3E), 0);

  rt.clearState.active = 1;
  tick();
  tick();
  EXPECT_EQ(t.chapters.size(), 1u);
  EXPECT_TRUE(t.chapterOver);
  rt.clearState.active = 0;
  tick();
  EXPECT_FALSE(t.chapterEnded);
  EXPECT_FALSE(t.chapterOver);
  rt.clearState.active = 1;
  tick();
  EXPECT_EQ(t.chapters.size(), 2u);
}

TEST_F(TypingFrame, HousekeepingClearsTheGunAndRunsTheClock) {
  rt.gunInput[0].fire = 1;
  rt.gunInput[0].x = 5;
  t.popups.push_back({0, 0, 'S', 0, false});
  t.cooldown[0x600000] = {1, 0};
  tick("", 20);
  EXPECT_EQ(rt.gunInput[0].fire, 0);
  EXPECT_EQ(rt.gunInput[0].x, 0);
  EXPECT_EQ(t.clock, 20);
  EXPECT_EQ(t.stats.typingMs, 0);
  EXPECT_EQ(t.popups.size(), 1u);  // kept while frame + 45 >= now
  EXPECT_TRUE(t.cooldown.empty());
  rt.frameNumber = 45;
  tick();
  EXPECT_TRUE(t.popups.empty());
}

TEST_F(TypingFrame, ANearEnemyGetsAWordAtOnceAFarIdleOneWaits) {
  const std::uint32_t near = place(0, kZombie, "zombie_walk", 0, -100, 20);
  const std::uint32_t far = place(1, kZombie, "zombie_walk", 0, 100, 90);
  mem.set8(far + 0x2E7, 0xFF);  // not engaged
  mem.set16(A::kLiveEnemies, 2);
  tick();
  ASSERT_NE(target(near), nullptr);
  EXPECT_FALSE(target(near)->prompt.empty());
  EXPECT_EQ(target(near)->firstSeen, 1u);
  EXPECT_EQ(t.stats.words, 0u);
  ASSERT_NE(target(far), nullptr);
  for (int i = 0; i < 20; ++i) tick();
  EXPECT_TRUE(target(far)->prompt.empty());
  // Once no box has shown for the idle time, even a far idle enemy gets one.
  t.emptySince = rt.frameNumber + 1 - Typing::framesOf(t.config.idleSeconds);
  tick();
  EXPECT_FALSE(target(far)->prompt.empty());
}

TEST_F(TypingFrame, AnEnemyThatCannotBeShotLosesItsWord) {
  const std::uint32_t z = place(0, kZombie, "zombie_walk", 0, 0);
  tick();
  ASSERT_FALSE(target(z)->prompt.empty());
  mem.set8(z + 0x58, 0);
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_FALSE(target(z)->prompt.empty());
  tick();
  EXPECT_TRUE(target(z)->prompt.empty());
}

TEST_F(TypingFrame, AProjectileWaitsThreeFramesForItsWord) {
  const std::uint32_t axe = place(0, kAxe, "flying_axe_frame", 1, 0);
  objects[axe].kind = 1;
  mem.setf32(axe + 0x78, 2.0f);
  mem.setf32(axe + 0x84, 1.0f);
  tick();
  ASSERT_NE(target(axe), nullptr);
  EXPECT_TRUE(target(axe)->interrupts);
  EXPECT_TRUE(target(axe)->quick);
  // Slowed once by the projectile speed of the difficulty (0.3).
  EXPECT_FLOAT_EQ(mem.f32(axe + 0x78), 0.6f);
  EXPECT_FLOAT_EQ(mem.f32(axe + 0x84), 0.09f);
  tick();
  tick();
  EXPECT_TRUE(target(axe)->prompt.empty());
  tick();
  EXPECT_FALSE(target(axe)->prompt.empty());
  EXPECT_EQ(t.lastHitFrame, 4u);
  EXPECT_EQ(t.stats.projectilesShown, 1u);
  EXPECT_FLOAT_EQ(mem.f32(axe + 0x78), 0.6f);
}

TEST_F(TypingFrame, ABossTakenDownByItsLastSentenceRestsWithoutOne) {
  // Below one sentence's share of its full life: the next sentence is its last.
  const std::uint32_t boss = place(0, kBoss, "chariot_frame", 2, 0, 20, 1000);
  mem.set16(boss + 0x70, 100);
  tick();
  ASSERT_NE(target(boss), nullptr);
  EXPECT_EQ(target(boss)->role, 2);
  EXPECT_TRUE(t.stats.bossSeen);
  t.labels.resize(1);  // its box was shown, so keys count
  tick(target(boss)->prompt);
  EXPECT_EQ(t.stats.bossWords, 1u);
  ASSERT_EQ(t.bossHp.size(), 1u);  // the sentence's shot went at it
  // The frame takes the boss down.
  mem.set16(boss + 0x70, 0);
  t.after(rt);
  const std::uint64_t downAt = rt.frameNumber;
  tick();
  EXPECT_EQ(target(boss), nullptr) << "its sentence goes";
  rt.frameNumber = downAt + 598;
  tick();
  EXPECT_EQ(target(boss), nullptr) << "and none comes while it rests";
  tick();
  EXPECT_NE(target(boss), nullptr) << "the rest is over";
}

TEST_F(TypingFrame, BarrageShotsAreLimited) {
  t.difficulty = 4;  // four barrage words at once
  std::vector<std::uint32_t> shots;
  for (int i = 1; i <= 5; ++i) {
    shots.push_back(place(i, kBarrage, "magician_barrage_shot_frame", 1, float(i * 40)));
    mem.set16(shots.back() + 0x60, 3);
  }
  mem.set16(shots[4] + 0x60, 2);  // not yet flying at the player
  tick();
  EXPECT_EQ(target(shots[4]), nullptr);
  mem.set16(shots[4] + 0x60, 3);
  tick();
  EXPECT_EQ(target(shots[4]), nullptr);
  // One of the four goes off the screen: the fifth is taken once it no
  // longer counts.
  objects[shots[0]].onScreen = false;
  tick();
  tick();
  EXPECT_EQ(target(shots[4]), nullptr);
  tick();
  EXPECT_NE(target(shots[4]), nullptr);
}

TEST_F(TypingFrame, AlikeEnemiesShareOneWordUpToTheGroupSize) {
  t.config.groupMax = 3;
  const std::uint32_t lead = place(0, kZombie, "zombie_walk", 0, 0);
  tick();
  ASSERT_FALSE(target(lead)->prompt.empty());
  std::vector<std::uint32_t> others;
  for (int i = 1; i <= 3; ++i) others.push_back(place(i, kZombie, "zombie_walk", 0, float(i * 5)));
  const std::uint32_t apart = place(4, kZombie, "zombie_walk", 0, 200);
  tick();
  EXPECT_EQ(target(others[0])->leader, lead);
  EXPECT_EQ(target(others[1])->leader, lead);
  EXPECT_EQ(target(others[2])->leader, 0u);  // the group is full
  EXPECT_FALSE(target(others[2])->prompt.empty());
  EXPECT_EQ(target(apart)->leader, 0u);
  EXPECT_EQ(t.groupsFormed, 1u);

  // The leader dies: its members want words of their own.
  mem.set32(lead, 0);
  remove(lead);
  tick();
  EXPECT_EQ(target(lead), nullptr);
  tick();
  EXPECT_EQ(target(others[0])->leader, 0u);
  EXPECT_FALSE(target(others[0])->prompt.empty());
}

TEST_F(TypingFrame, TargetsOffTheScreenGoAfterAWhile) {
  const std::uint32_t z = place(0, kZombie, "zombie_walk", 0, 0);
  const std::uint32_t axe = place(1, kAxe, "flying_axe_frame", 1, 50);
  objects[axe].kind = 1;
  const std::uint32_t held = place(2, kZombie, "zombie_walk", 0, -50);
  tick();
  t.locked = held;
  objects[z].onScreen = objects[axe].onScreen = objects[held].onScreen = false;
  tick();
  tick();
  EXPECT_NE(target(axe), nullptr);
  tick();
  EXPECT_EQ(target(axe), nullptr);  // a projectile after 2 frames
  rt.frameNumber = 300;
  tick();
  EXPECT_NE(target(z), nullptr);
  ASSERT_NE(target(held), nullptr);  // a locked target stays, but not its lock
  EXPECT_EQ(t.locked, 0u);
  tick();
  EXPECT_EQ(target(z), nullptr);

  // A task that ended goes at once, even while it is locked.
  const std::uint32_t gone = place(3, kZombie, "zombie_walk", 0, 0);
  tick();
  t.locked = gone;
  target(gone)->typed = 1;
  mem.set32(gone, 0);
  tick();
  EXPECT_EQ(target(gone), nullptr);
  EXPECT_EQ(t.locked, 0u);
}

TEST_F(TypingFrame, ATargetGoneAtItsLastLetterCoolsDown) {
  const std::uint32_t bat = place(0, kBat, "bat_st3_circle", 0, 0);
  t.config.quickKeys = false;
  tick();
  ASSERT_TRUE(target(bat)->small);
  // Its kill shots are pending and it was struck: it counts as gone.
  target(bat)->shotsLeft = 5;
  target(bat)->lastStrike = 1;
  tick();
  EXPECT_EQ(target(bat), nullptr);
  EXPECT_EQ(t.goneAtLastLetter, 1u);
  ASSERT_EQ(t.cooldown.count(bat), 1u);
  EXPECT_EQ(t.cooldown[bat].until, 2u + 150);
  rt.frameNumber = 150;
  tick();
  EXPECT_EQ(target(bat), nullptr);
  tick();
  EXPECT_NE(target(bat), nullptr);
  // A new object in the record is no longer the one cooling down.
  t.cooldown[bat] = {1, 1000};
  t.targets.clear();
  mem.set32(bat + 8, 2);
  tick();
  EXPECT_NE(target(bat), nullptr);
}

TEST_F(TypingFrame, WordsOnScreenBeginWithDifferentLetters) {
  for (int i = 0; i < 8; ++i) place(i, kZombie, "zombie_walk", 0, float(i * 60 - 240));
  tick();
  tick();
  std::set<char> firsts;
  for (const auto& [task, tg] : t.targets) {
    ASSERT_FALSE(tg.prompt.empty());
    firsts.insert(tg.prompt[0]);
  }
  EXPECT_EQ(firsts.size(), 8u);
}

TEST_F(TypingFrame, QuickTargetsShowTheKeyOfTheirSide) {
  struct Case {
    float x;
    bool noLatch;
    const char* shows;
  } cases[] = {{-70, false, "g"}, {70, false, "h"}, {30, false, "g"}, {10, true, "h"}, {-1, true, "g"}};
  for (const auto& c : cases) {
    t.noLatch = c.noLatch;
    const std::uint32_t bat = place(0, kBat, "bat_st3_circle", 0, -70);
    tick();
    ASSERT_EQ(target(bat)->prompt, "g");
    objects[bat].x = c.x;
    tick();
    EXPECT_EQ(target(bat)->prompt, c.shows) << c.x;
    remove(bat);
    t.targets.clear();
    objects.clear();
  }
}

TEST_F(TypingFrame, PropsAreTakenByNameAndItemsCollectThemselves) {
  const std::uint32_t padlock = place(0, kPadlock, "padlock_frame", 6, 0);
  objects[padlock].kind = 6;
  const std::uint32_t coin = place(1, kCoin, "coin_spin", 6, 100);
  objects[coin].kind = 6;
  const std::uint32_t plain = place(2, kProp, "prop_crate", 6, -100);
  objects[plain].kind = 6;
  tick();
  ASSERT_NE(target(padlock), nullptr);
  EXPECT_EQ(target(padlock)->role, 3);
  EXPECT_TRUE(target(padlock)->quick);
  ASSERT_NE(target(coin), nullptr);
  EXPECT_TRUE(target(coin)->pickup);
  EXPECT_TRUE(target(coin)->autoShot);
  EXPECT_EQ(target(plain), nullptr);  // an unlisted prop with low flags
  mem.set8(plain + 0x58, 33);
  tick();
  EXPECT_NE(target(plain), nullptr);

  // The coin is collected by itself once its delay has passed.
  for (int i = 0; i < 20; ++i) tick();
  EXPECT_EQ(target(coin)->shotsLeft > 0 || target(coin) == nullptr, true);
  EXPECT_EQ(t.pickupsCollected, 1u);

  // A shot-open padlock is no target any more.
  mem.set16(padlock + 0x60, 2);
  mem.set8(padlock + 0x58, 0);
  const std::uint64_t seen = target(padlock)->lastSeen;
  tick();
  ASSERT_NE(target(padlock), nullptr);
  EXPECT_EQ(target(padlock)->lastSeen, seen);
}

TEST_F(TypingFrame, WhileEnemiesArePresentOnlyLocksAndItemsAmongPropsCount) {
  const std::uint32_t crate = place(0, kProp, "prop_crate", 6, -100);
  mem.set8(crate + 0x58, 33);
  const std::uint32_t padlock = place(1, kPadlock, "padlock_frame", 6, 100);
  tick();
  ASSERT_NE(target(crate), nullptr);
  const std::uint32_t z = place(2, kZombie, "zombie_walk", 0, 0);
  tick();
  EXPECT_EQ(target(crate), nullptr);  // busy: its target is erased
  EXPECT_NE(target(padlock), nullptr);
  EXPECT_NE(target(z), nullptr);
  // A crate whose word is being typed stays.
  remove(z);
  objects.erase(z);
  for (int i = 0; i < 4; ++i) tick();
  ASSERT_NE(target(crate), nullptr);
  target(crate)->typed = 1;
  const std::uint32_t z2 = place(3, kZombie, "zombie_walk", 0, 0);
  tick();
  EXPECT_NE(target(crate), nullptr);
  EXPECT_NE(target(z2), nullptr);
}

}  // namespace
}  // namespace vesk::game
