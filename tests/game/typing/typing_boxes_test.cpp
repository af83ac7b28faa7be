// The word boxes of a tick: which targets show one and with what, groups,
// the anchor on the body, the order, boss windows, latching, blinks, quick
// letter changes and the frame since which no box is shown.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "tests/support/body_parts.h"
#include "tests/support/runtime_board.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kA = 0x600000, kB = 0x600400, kC = 0x600800, kD = 0x600C00;

// Each test fills the target records by hand and calls wordBoxes directly, so nothing scans, locks
// or moves the targets in between. Most tests keep t.now still and compare several calls within
// one frame. Those about the history of a box use tick instead.
struct TypingBoxes : ::testing::Test, test::RuntimeBoard {
  Typing t;

  TypingBoxes() {
    mem.map(0x600000, 0x20000);
    t.start(2, 7);
    t.now = 1200;
  }
  // A target seen this tick showing a word.
  Typing::Target& target(std::uint32_t task, int role, const std::string& prompt, float threat = 1) {
    // The same routine and generation go into the task's memory and into the record, so the record
    // describes the object now at that address. The float at 0x40 is the depth that a label
    // reports and that decides nearness.
    mem.set32(task, 0x90000);
    mem.set32(task + 8, 3);
    mem.setf32(task + 0x40, 20);
    auto& tg = t.targets[task];
    tg.task = task;
    tg.routine = 0x90000;
    tg.generation = 3;
    tg.role = role;
    tg.prompt = prompt;
    tg.seen = true;
    tg.lastSeen = t.now;
    tg.threat = threat;
    return tg;
  }
  // One tick of boxes, the frame after.
  void tick() {
    // Only seen targets are refreshed. Once a test clears seen, lastSeen stays put and the target
    // ages by one frame a tick.
    for (auto& [task, tg] : t.targets)
      if (tg.seen) tg.lastSeen = t.now;
    t.wordBoxes(rt);
    // The frame moves on after the boxes are made, so once tick returns, the frame just handled is
    // t.now - 1. The expectations below count from there.
    ++t.now;
  }
  const Typing::Label* label(std::uint32_t task) const {
    // The result is null when the task has no box, so callers check the number of labels before
    // they dereference it.
    for (const auto& l : t.labels)
      if (l.task == task) return &l;
    return nullptr;
  }
};

TEST_F(TypingBoxes, ALabelCarriesWhatTheHudDraws) {
  auto& e = target(kA, 0, "zombie");
  e.typed = 2;
  e.extraWords = 1;
  e.band = 1;
  mem.set8(kA + 0x2E7, 0);  // engaged
  auto& small = target(kB, 0, "b");
  // The small flag alone turns a target of role 0 into a box of kind 1, the same kind that role 1
  // gets at kC.
  small.small = small.interrupts = small.quick = true;
  target(kC, 1, "axe").interrupts = true;
  target(kD, 3, "padlock");
  t.locked = kA;
  t.lockSince = t.now - 5000;
  t.keyTask = kA;
  t.keyFrame = t.now - 7;
  t.config.boxAnchor = 0;
  t.wordBoxes(rt);
  ASSERT_EQ(t.labels.size(), 4u);
  const auto& a = *label(kA);
  EXPECT_EQ(a.text, "zombie");
  EXPECT_EQ(a.typed, 2u);
  EXPECT_TRUE(a.locked);
  EXPECT_EQ(a.kind, 0);
  EXPECT_EQ(a.extraWords, 1);
  // -1 stands for a bar that does not apply. A bar that has run out reads 0, as the window and
  // attack tests further down expect.
  EXPECT_EQ(a.windowLeft, -1);
  EXPECT_EQ(a.attackLeft, -1);  // the attack bar shows only with holds of kind 1
  EXPECT_TRUE(a.urgent);
  EXPECT_EQ(a.sinceKey, 7);
  // The lock is 5000 frames old but the label says 1000, so the age is capped. The box at kB, with
  // neither key nor lock, reports the same 1000 for both.
  EXPECT_EQ(a.sinceLock, 1000);
  EXPECT_EQ(a.depth, 20);
  EXPECT_EQ(a.groupSize, 1);
  const auto& b = *label(kB);
  EXPECT_EQ(b.kind, 1);
  EXPECT_TRUE(b.quick);
  EXPECT_TRUE(b.interrupts);
  EXPECT_EQ(b.sinceKey, 1000);
  EXPECT_EQ(b.sinceLock, 1000);
  EXPECT_EQ(label(kC)->kind, 1);
  EXPECT_TRUE(label(kC)->urgent);
  EXPECT_EQ(label(kD)->kind, 3);
  // The padlock is as near as the zombie, at depth 20, and still not urgent: being near does not
  // make a box of role 3 urgent.
  EXPECT_FALSE(label(kD)->urgent);
}

TEST_F(TypingBoxes, WhoShowsABox) {
  target(kA, 0, "");                   // no word yet
  target(kB, 0, "gone").shotsLeft = 9;  // finishing
  target(kC, 0, "late").noLockUntil = t.now + 1;
  auto& unseen = target(kD, 0, "away");
  unseen.seen = false;
  // 61 frames out of sight is one more than a latched box outlasts. With 60, further down, the box
  // is there again.
  unseen.lastSeen = t.now - 61;
  t.wordBoxes(rt);
  EXPECT_TRUE(t.labels.empty());
  // emptySince holds the first frame without a box and goes back to 0 as soon as one is shown.
  EXPECT_EQ(t.emptySince, t.now);
  unseen.lastSeen = t.now - 60;  // latched
  t.wordBoxes(rt);
  ASSERT_EQ(t.labels.size(), 1u);
  EXPECT_EQ(t.labels[0].task, kD);
  EXPECT_EQ(t.emptySince, 0u);
}

TEST_F(TypingBoxes, AnEnemyFarOffAndNotEngagedIsUrgentOnlyOnceItsAttackCame) {
  auto& e = target(kA, 0, "word");
  mem.set8(kA + 0x2E7, 0xFF);
  // Depth 45 is already far and 44.9 is near, so the limit itself counts as far.
  mem.setf32(kA + 0x40, 45);
  t.wordBoxes(rt);
  EXPECT_FALSE(t.labels[0].urgent);
  e.attackDue = t.now + 1;
  t.wordBoxes(rt);
  EXPECT_FALSE(t.labels[0].urgent);
  // The attack counts as come in the very frame it is due; one frame earlier it does not. An
  // attackDue of 0 means none is set, which is why the first call finds the box not urgent.
  e.attackDue = t.now;
  t.wordBoxes(rt);
  EXPECT_TRUE(t.labels[0].urgent);
  mem.setf32(kA + 0x40, 44.9f);
  e.attackDue = 0;
  t.wordBoxes(rt);
  EXPECT_TRUE(t.labels[0].urgent);
}

TEST_F(TypingBoxes, TheAttackBarRunsDownWithHoldsOfKindOne) {
  t.config.attackHold = 1;
  auto& e = target(kA, 0, "word");
  // The bar is the time left over the whole wait: from 30 frames ago to 90 ahead makes 120, and 90
  // / 120 = 0.75.
  e.attackStart = t.now - 30;
  e.attackDue = t.now + 90;
  t.wordBoxes(rt);
  EXPECT_FLOAT_EQ(t.labels[0].attackLeft, 0.75f);
  e.attackDue = t.now - 1;
  e.attackStart = t.now - 100;
  t.wordBoxes(rt);
  // Past its due frame the bar stops at 0 and does not go negative, where it could be taken for
  // the -1 of no bar.
  EXPECT_EQ(t.labels[0].attackLeft, 0);
}

TEST_F(TypingBoxes, LockedFirstThenByThreatInTaskOrderOnATie) {
  target(kA, 0, "alpha", 5);
  target(kB, 0, "bravo", 9);
  target(kC, 0, "charlie", 5);
  target(kD, 0, "delta", 1);
  t.locked = kD;
  t.wordBoxes(rt);
  std::vector<std::uint32_t> order;
  for (const auto& l : t.labels) order.push_back(l.task);
  // The locked kD leads in spite of the least threat. Then comes kB with 9, and kA and kC, both at
  // 5, follow in address order.
  EXPECT_EQ(order, (std::vector<std::uint32_t>{kD, kB, kA, kC}));
}

TEST_F(TypingBoxes, AGroupShowsOneBoxAmidItsMembersAndIsNotAnchored) {
  test::BodyParts body{mem, 0x610000};
  // The leader gets a body with a circle that could anchor a box, so a bandHigh of 0 at the end
  // shows that a group passes the body over.
  body.give(kA, body.part(0, 0, 0, 0, {body.part(0, 50, 100, 10)}));
  auto& lead = target(kA, 0, "pack");
  lead.x = 10;
  lead.y = 20;
  for (auto [task, x, y] : {std::tuple{kB, 20.0f, 40.0f}, std::tuple{kC, 30.0f, 0.0f}}) {
    auto& m = target(task, 0, "");
    m.leader = kA;
    m.x = x;
    m.y = y;
  }
  auto& away = target(kD, 0, "");
  away.leader = kA;
  // The unseen member counts neither for the place nor for the size; its x of 1000 would pull the
  // box far to the right.
  away.seen = false;
  away.x = 1000;
  t.wordBoxes(rt);
  ASSERT_EQ(t.labels.size(), 1u);
  // The three seen members have x 10, 20, 30 and y 20, 40, 0, which puts the middle at 20 both
  // ways.
  EXPECT_FLOAT_EQ(t.labels[0].x, 20);
  EXPECT_FLOAT_EQ(t.labels[0].y, 20);
  EXPECT_EQ(t.labels[0].groupSize, 3);
  EXPECT_EQ(t.labels[0].bandHigh, 0);
}

TEST_F(TypingBoxes, AnEnemysBoxSitsAtItsHeightOnTheBody) {
  // Circles at y 248 radius 16 and y -160 radius 16: from -176 to 264.
  test::BodyParts body{mem, 0x610000};
  // The circles on the screen follow from 496 / depth: 62 * 496 / 124 = 248 and -20 * 496 / 62 =
  // -160, with radii 4 * 4 and 2 * 8, both 16.
  const std::uint32_t root = body.part(0, 0, 0, 0, {body.part(-31, 62, 124, 4), body.part(10, -20, 62, 2)});
  body.give(kA, root);
  body.give(kB, root);
  target(kA, 0, "zombie").y = 7;
  auto& small = target(kB, 0, "b");
  small.small = true;
  small.y = 7;
  t.wordBoxes(rt);
  // The box sits 0.53 of the way down the band of 440, at about 57.
  EXPECT_FLOAT_EQ(label(kA)->y, -176 + 0.53f * 440);
  EXPECT_FLOAT_EQ(label(kA)->bandLow, -176);
  EXPECT_FLOAT_EQ(label(kA)->bandHigh, 264);
  // A small target keeps its own y, though it has the same body as kA.
  EXPECT_EQ(label(kB)->y, 7);
  // A body taller than the screen many times over is not one to go by.
  body.give(kA, body.part(0, 0, 0, 0, {body.part(0, 0, 2, 5)}));
  t.wordBoxes(rt);
  EXPECT_EQ(label(kA)->y, 7);
  EXPECT_EQ(label(kA)->bandHigh, 0);
}

TEST_F(TypingBoxes, ABossSentenceShowsInFrontWhileSentencesAreOpen) {
  // The window's length depends on the difficulty, so the fixture's difficulty 2 is replaced
  // before any target is made.
  t.start(4, 7);
  t.now = 5000;
  auto& s = target(kA, 2, "abcdefghij");  // 10 letters: 4.5 s on difficulty 4
  auto& other = target(kB, 2, "another one");
  // The greater threat gets this sentence no box: wordBoxes goes by bossMain, which frontSentence
  // chooses.
  other.threat = 100;
  s.extraWords = 1;
  s.firstSeen = t.now - 135;
  t.bossMain = kA;
  t.sentenceFrom = t.now + 1;
  t.wordBoxes(rt);
  EXPECT_TRUE(t.labels.empty());  // resting
  t.sentenceFrom = t.now;
  t.wordBoxes(rt);
  ASSERT_EQ(t.labels.size(), 1u);
  EXPECT_EQ(t.labels[0].task, kA);
  // 4.5 s are 270 frames, and 135 of them have passed.
  EXPECT_FLOAT_EQ(t.labels[0].windowLeft, 0.5f);
  EXPECT_FALSE(t.labels[0].urgent);
  EXPECT_EQ(t.labels[0].extraWords, 0);
  EXPECT_EQ(t.labels[0].kind, 2);
  // 100 of the 270 frames are left, about 0.37 of the window, and the box is now urgent, which it
  // was not at one half.
  s.firstSeen = t.now - 170;
  t.wordBoxes(rt);
  EXPECT_TRUE(t.labels[0].urgent);
  s.firstSeen = t.now - 300;
  t.wordBoxes(rt);
  EXPECT_EQ(t.labels[0].windowLeft, 0);
  // In front, it shows even when the scan missed it.
  s.seen = false;
  s.lastSeen = t.now - 500;
  t.wordBoxes(rt);
  EXPECT_EQ(t.labels.size(), 1u);
}

TEST_F(TypingBoxes, WithoutLatchingAMissingBoxGoesAndItsReturnIsABlink) {
  t.noLatch = true;
  auto& e = target(kA, 0, "word");
  tick();
  e.seen = false;
  for (int i = 0; i < 5; ++i) tick();
  // Five ticks ran without a box, so the first of them was frame t.now - 5. Later empty frames
  // must not move it.
  EXPECT_EQ(t.emptySince, t.now - 5);  // the first frame without boxes
  e.seen = true;
  tick();
  EXPECT_EQ(t.blinks, 1u);
  EXPECT_EQ(t.lateReturns, 0u);
  EXPECT_EQ(t.shown[kA].shownAgain, t.now - 1);
  EXPECT_EQ(e.noLockUntil, 0u);  // without latching nothing waits
}

TEST_F(TypingBoxes, WithLatchingABoxThatWentStaysAwayThenReturnsLate) {
  auto& e = target(kA, 0, "word");
  tick();
  const std::uint64_t lastShown = t.now - 1;
  e.prompt.clear();
  tick();
  // The wait runs from the last frame the box was shown, not from the frame its word went.
  EXPECT_EQ(e.noLockUntil, lastShown + 62);
  e.prompt = "next";
  // The new word is ready at once but stays hidden until the wait is over; the tick after the loop
  // runs in the first frame allowed.
  while (t.now < lastShown + 62) {
    tick();
    ASSERT_TRUE(t.labels.empty()) << t.now;
  }
  tick();
  EXPECT_EQ(t.labels.size(), 1u);
  // A gap of 62 frames is a late return, while the gap of five in the test above was a blink. A
  // return is counted as one or the other.
  EXPECT_EQ(t.lateReturns, 1u);
  EXPECT_EQ(t.blinks, 0u);
  // A missing target keeps its box for 60 frames while latched.
  e.seen = false;
  for (int i = 0; i < 60; ++i) {
    tick();
    ASSERT_EQ(t.labels.size(), 1u) << i;
  }
  tick();
  EXPECT_TRUE(t.labels.empty());
}

TEST_F(TypingBoxes, AFinishingTargetsBoxGoesWithoutDelay) {
  auto& e = target(kA, 0, "word");
  tick();
  // The word is still there, but shots left to fire mark the target as finishing. That takes the
  // box away without the wait a cleared word brings.
  e.shotsLeft = 5;
  tick();
  EXPECT_TRUE(t.labels.empty());
  EXPECT_EQ(e.noLockUntil, 0u);
}

TEST_F(TypingBoxes, AQuickLetterThatFlipsTwiceInASecondIsCounted) {
  auto& q = target(kA, 1, "g");
  q.quick = true;
  tick();
  q.prompt = "h";
  tick();
  // The first change has no earlier change to be measured against, so it is only stamped in
  // textChanged.
  EXPECT_EQ(t.quickLetterChanges, 0u);
  EXPECT_EQ(t.shown[kA].textChanged, t.now - 1);
  // The 59 ticks put the second change exactly 60 frames after the first, which still counts. The
  // 61 ticks further down make the distance 62, which does not.
  for (int i = 0; i < 59; ++i) tick();
  q.prompt = "g";
  tick();
  EXPECT_EQ(t.quickLetterChanges, 1u);
  for (int i = 0; i < 61; ++i) tick();
  q.prompt = "h";
  tick();
  EXPECT_EQ(t.quickLetterChanges, 1u);
  EXPECT_EQ(t.shown[kA].text, "h");
}

TEST_F(TypingBoxes, ShownRecordsOfAnotherObjectStartOverAndOldOnesArePurged) {
  target(kA, 0, "word");
  t.shown[kA] = {2, t.now - 1, "old", 0, 7};  // another object's box
  t.shown[kB] = {3, 0, "gone", 0, 0};
  // For the same object, a box last shown at 1199 would be a late return at 1800. The record's
  // generation 2 differs from the target's 3, so it starts over and neither counter moves.
  t.now = 1800;
  t.wordBoxes(rt);
  EXPECT_EQ(t.shown[kA].generation, 3u);
  EXPECT_EQ(t.shown[kA].shownAgain, 1800u);
  EXPECT_EQ(t.blinks + t.lateReturns, 0u);
  EXPECT_FALSE(t.shown.contains(kB));
}

TEST_F(TypingBoxes, TheAimPointsOfShownTargetsAreKept) {
  t.bot.aimPoint = [](Runtime&, std::uint32_t task, int shot, float& x, float& y, float margin) {
    // The stub answers only for shot 0 with margin 248, so a call with other values would leave
    // aimAt empty. It refuses kB, which must still get its label.
    if (task == kB || shot != 0 || margin != 248) return false;
    x = float(task & 0xFFF);
    y = 2;
    return true;
  };
  target(kA, 0, "alpha");
  target(kB, 0, "bravo");
  target(kC, 2, "a boss sentence");
  t.bossMain = kC;
  t.wordBoxes(rt);
  EXPECT_EQ(t.labels.size(), 3u);
  // The stub would give a point for kC too, but a boss sentence gets no entry. The size is checked
  // first because operator[] below would add a missing task.
  ASSERT_EQ(t.aimAt.size(), 1u);
  EXPECT_EQ(t.aimAt[kA].x, 0);
  EXPECT_EQ(t.aimAt[kA].y, 2);
}

}  // namespace
}  // namespace vesk::game
