// The Chapter 1 boss fight through the runtime, on both calculation paths:
// ror Azavedu enters, fights, loses its armour, dies and leaves, every
// routine of it reached through the routine table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "tests/support/chariot_rom.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;
using vesk::test::ChariotRom;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kEntry = 0x97880, kHitbox = 0x993A0;

struct ChariotFight : ::testing::TestWithParam<bool>, vesk::test::RuntimeBoard {
  ChariotRom rom{mem};
  U head = 0, boss = 0;

  void SetUp() override {
    rt.pcMode = GetParam() ? 1 : 0;
    mem.set32(A::kDrawKinds, A::kDrawBody);  // draw kind 0: a body
    mem.set16(0xCAC40 + 16 * 6, 120);        // a shot on the plate part costs 120
    for (int n : {0, 7, 14, 15}) rom.script(n, {{10, 0, 0, 0}});
    head = rt.task_group_create(0);
    mem.set32(A::kCurrentGroup, head);
    mem.set32(A::kCurrentTask, head);
    mem.set8(A::kChapter, 0);
    mem.set16(A::kPlayersInPlay, 1);
    mem.set32(rt.seat_record(0), 5);  // seat 0 in play
    mem.set32(A::kCameraMode, 2);
    boss = rt.task_create(kEntry, 968);
    mem.set32(boss + 860, ChariotRom::kSpawn);
    mem.set16(boss + 112, 480);
    mem.setf32(boss + 36, 3.0f);
  }
  U rec() { return mem.u32(boss + 892); }
};

TEST_P(ChariotFight, TheChapterOneBossCanBeBeaten) {
  std::vector<U> routines{kEntry};
  const I beaten = rt.bossEvent4Count;
  const U scoreAt = rt.seat_record(0) + 8;
  const U score = mem.u32(scoreAt);
  U hitbox = 0;
  bool hitboxGone = false, bossGone = false;
  for (int frame = 0; frame < 6000 && !bossGone; ++frame) {
    mem.set32(A::kSpriteFrame, mem.u32(A::kSpriteFrame) + 1);
    const U routine = mem.u32(boss);
    if (routine == 0x97D20 && hitbox != 0) {
      if (mem.u8(rec() + 12) == 0) {
        mem.set32(hitbox + 88, mem.u32(hitbox + 88) | 2);  // seat 0 hits the box
      } else {
        const U plate = mem.u32(0x543A50 + 4 * 4);
        mem.set8(plate + 60, 2);  // and then the plate part
        mem.set32(boss + 88, mem.u32(boss + 88) | 2);
      }
    }
    rt.task_group_run(head);
    if (hitbox == 0) hitbox = mem.u32(boss + 864);
    // Routine words of freed records are not read again.
    bool hitboxLive = false, bossLive = false;
    for (U t = mem.u32(head + 20); t != head && t != 0; t = mem.u32(t + 20)) {
      hitboxLive |= t == hitbox && mem.u32(t) == kHitbox;
      bossLive |= t == boss;
    }
    if (!hitboxLive && hitbox != 0) hitboxGone = true;
    if (!bossLive) {
      bossGone = true;
      EXPECT_TRUE(hitboxGone) << "the hit box ends first";
      break;
    }
    // An ended task waits for its unlink.
    if (mem.u32(boss) != routines.back() && mem.u32(boss) != A::kTaskUnlink) routines.push_back(mem.u32(boss));
  }
  EXPECT_TRUE(bossGone);
  EXPECT_EQ(routines, (std::vector<U>{kEntry, 0x97A90, 0x97D20, 0x97FE0, 0x97D20, 0x98130}));
  EXPECT_EQ(rt.bossEvent4Count, beaten + 1);
  EXPECT_EQ(mem.u32(scoreAt), score + 1500);
  EXPECT_TRUE(rt.boundary.unportedCounts().empty());
  for (const auto& [address, count] : rt.boundary.unportedCounts()) ADD_FAILURE() << std::hex << address;
}

// The belly skin is stretched between the two hand matrices, and the armour
// pieces fly from the part matrices: on both paths they are the matrices the
// parts' models were drawn with, so the skin stays on the drawn hands and a
// piece leaves from its drawn plate.
TEST_P(ChariotFight, TheSkinAndThePartMatricesAreTheDrawnOnes) {
  bool seen = false;
  for (int frame = 0; frame < 400 && !seen; ++frame) {
    mem.set32(A::kSpriteFrame, mem.u32(A::kSpriteFrame) + 1);
    rt.drawModels.clear();
    rt.skinDraws.clear();
    gxu.m = {0, 0, 1, 0, 1, 0, -1, 0, 0, 10, 20, 30};  // the view the bodies are drawn in
    rt.task_group_run(head);
    const auto skin = std::find_if(rt.skinDraws.begin(), rt.skinDraws.end(), [&](const auto& s) { return s.task == boss; });
    if (skin == rt.skinDraws.end()) continue;
    const auto drawn = [&](U model) {
      const auto d = std::find_if(rt.drawModels.begin(), rt.drawModels.end(),
                                  [&](const auto& m) { return m.model == model && m.body == boss; });
      EXPECT_NE(d, rt.drawModels.end()) << model;
      return d != rt.drawModels.end() ? d->matrix : std::array<float, 12>{};
    };
    const auto table = [&](U role) {
      std::array<float, 12> m;
      for (U k = 0; k < 12; ++k) m[k] = mem.f32(0x543650 + 48 * role + 4 * k);
      return m;
    };
    // Models 3501, 3502 and 3503 are the parts of role classes 8, 9 and 3.
    EXPECT_EQ(skin->matrixA, drawn(3501)) << "frame " << frame;
    EXPECT_EQ(skin->matrixB, drawn(3502));
    EXPECT_EQ(table(8), drawn(3501));
    EXPECT_EQ(table(9), drawn(3502));
    EXPECT_EQ(table(3), drawn(3503));
    seen = true;
  }
  EXPECT_TRUE(seen) << "the armoured boss drew its skin";
}

INSTANTIATE_TEST_SUITE_P(BothPaths, ChariotFight, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Host" : "Arcade"; });

// Jumps and branches that only lead to one another: the event frame that
// follows logs it once.
TEST(ChariotScript, AnEndlessScriptIsLoggedOnce) {
  vesk::test::RuntimeBoard b;
  const U head = b.rt.task_group_create(0);
  b.mem.set32(A::kCurrentGroup, head);
  b.mem.set32(A::kCurrentTask, head);
  const U task = b.rt.task_create(0x347A0, 968);
  // The event script on a WAIT, so that its loop ends at once.
  b.mem.set32(0xC6510 + 4 * 2, 0x67A80);
  b.mem.set32(0x80000, 2);
  b.mem.set32(A::kScriptOp, 0x80000);
  b.rt.actScriptLoop = 1;
  b.rt.run(0x66AD0, task);
  b.rt.run(0x66AD0, task);
  int lines = 0;
  for (const auto& l : b.logged) lines += l == "act script loop";
  EXPECT_EQ(lines, 1);
}

}  // namespace
