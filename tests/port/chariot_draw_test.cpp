// Ror Azavedu's drawing, its part draw hooks, and its companion and effect
// tasks: hit box, title card, life bar, sparks, glow, armour pieces, dust.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/chariot_stage.h"

namespace {

using vesk::port::A;
using vesk::test::ChariotRom;
using vesk::test::ChariotStage;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using G = vesk::port::Game<A>;
using Words = std::array<float, 12>;

constexpr U kPlates = 0x543A00, kParts = 0x543A50, kPartMatrices = 0x543650;
constexpr U kCameraHold = 0x51FE24, kCameraFrame = 0x51EB9C, kCameraMode = 0x51F628;
constexpr U kEye = 0x51EAB0, kAim = 0x51EAC8;

// p through a matrix in the coprocessor's layout (basis rows, then T).
std::array<float, 3> through(const Words& m, float x, float y, float z) {
  std::array<float, 3> r;
  for (int j = 0; j < 3; ++j) r[j] = ((x * m[j] + y * m[3 + j]) + z * m[6 + j]) + m[9 + j];
  return r;
}

struct ChariotDraw : ChariotStage {
  void SetUp() override {
    ChariotStage::SetUp();
    enter(3);
    host.define(0x9A040, "chariot_part_draw_hook", [this](U n) { host.chariot_part_draw_hook(n); });
    host.define(0x9A280, "chariot_part_draw_dispatch", [this](U n) { host.chariot_part_draw_dispatch(n); });
    mem.set32(A::kBodyOwner, boss);
  }
  U part(U role) { return mem.u32(kParts + 4 * role); }
  void plates(std::initializer_list<std::pair<U, I>> values) {
    for (U n = 0; n < 17; ++n) mem.set32(kPlates + 4 * n, 0);
    for (const auto& [n, v] : values) mem.set32(kPlates + 4 * n, static_cast<U>(v));
  }
  Words words(U at) {
    Words w;
    for (U k = 0; k < 12; ++k) w[k] = mem.f32(at + 4 * k);
    return w;
  }
  // The models one armour-off part draws.
  std::vector<U> drawn(U node) {
    host.models.clear();
    host.chariot_part_draw_dispatch(node);
    return host.models;
  }
  // Runs a task's routine each frame until it ends; the models it drew.
  std::vector<U> untilEnd(void (G::*routine)(U), U task, int most = 400) {
    host.models.clear();
    for (int f = 0; f < most && run(routine, task); ++f) {
    }
    return host.models;
  }
  static std::vector<U> range(U first, U last) {
    std::vector<U> v;
    for (U m = first; m <= last; ++m) v.push_back(m);
    return v;
  }
};

// The advance an act sets moves the pose of the next draw; the view
// position is the position through stored matrix 5.
TEST_F(ChariotDraw, TheDrawAdvancesTheMotionAfterThePose) {
  mem.set32(boss + 248, 5);
  mem.set32(rec(), 1);
  const I frames = mem.s32(boss + 80);
  vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 8, 9}, 5);
  mem.setf32(boss + 32, 1);
  mem.setf32(boss + 36, 2);
  mem.setf32(boss + 40, 3);
  mem.set32(boss + 88, mem.u32(boss + 88) | 0x106);
  host.drawTimes.clear();
  host.chariot_draw(boss);
  EXPECT_EQ(host.drawTimes, std::vector<I>{5}) << "the pose of the old time";
  EXPECT_EQ(mem.s32(boss + 248), 6);
  EXPECT_EQ(mem.u32(rec()), 0u);
  EXPECT_EQ(mem.s32(boss + 80), frames + 1);
  EXPECT_FLOAT_EQ(mem.f32(boss + 152), 8);
  EXPECT_FLOAT_EQ(mem.f32(boss + 156), 10);
  EXPECT_FLOAT_EQ(mem.f32(boss + 160), 12);
  EXPECT_EQ(mem.u32(boss + 88) & 0x106, 0u);
}

// The skin flag follows plate counter 10, leaving the other draw flags.
TEST_F(ChariotDraw, TheSkinFlagFollowsTheWaistsSecondHalf) {
  for (const auto& [counter, flag] : {std::pair<I, bool>{0x8000, true}, {1, true}, {0, false}, {-3, false}}) {
    mem.set8(boss + 964, 0x21);
    mem.set32(kPlates + 40, static_cast<U>(counter));
    host.chariot_skin_flag(boss);
    EXPECT_EQ(mem.u8(boss + 964), flag ? 0x31 : 0x21) << counter;
  }
}

// The armoured hook: the hit box on a point of the class-8 part (through
// stored matrix 1), the hand matrices, the reference point, each class's
// matrix, and every part's model.
TEST_F(ChariotDraw, TheArmouredHookKeepsTheHitBoxOnItsPart) {
  const Words camera{1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 200, 300};
  vesk::test::loadMatrix(host, camera, 1);
  mem.set32(A::kDrawKinds, A::kDrawBody);
  mem.set16(boss + 104, 0);
  host.gxu.m = {0, 0, 1, 0, 1, 0, -1, 0, 0, 10, 20, 30};
  host.models.clear();
  host.chariot_draw(boss);
  // Each part's model, once or again for its shadow.
  host.models.erase(std::unique(host.models.begin(), host.models.end()), host.models.end());
  EXPECT_EQ(host.models, (std::vector<U>{3501, 3502, 3503}));
  const Words handA = words(boss + 388), handB = words(boss + 436);
  EXPECT_EQ(handA, words(kPartMatrices + 48 * 8));
  EXPECT_EQ(handB, words(kPartMatrices + 48 * 9));
  const auto inPart = through(handA, 2.5f, -2.1f, -0.8f);
  const auto want = through(camera, inPart[0], inPart[1], inPart[2]);
  for (U k = 0; k < 3; ++k) EXPECT_NEAR(mem.f32(hitbox() + 32 + 4 * k), want[k], 1e-3) << k;
  const Words ref = words(kPartMatrices + 48 * 3);
  const auto home = through(camera, ref[9], ref[10], ref[11]);
  for (U k = 0; k < 3; ++k) EXPECT_NEAR(mem.f32(boss + 724 + 4 * k), home[k], 1e-3) << k;
}

// On the host path the hit box and the reference point follow the host's
// matrix of their part, then the host's copy of stored matrix 1.
TEST_F(ChariotDraw, TheHostPathKeepsTheHitBoxOnTheHostsPart) {
  host.pcMode = 1;
  host.pmStored[0].m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 200, 300};  // stored matrix 1
  mem.set32(A::kDrawKinds, A::kDrawBody);
  mem.set16(boss + 104, 0);
  vesk::port::pm::Matrix atHand, atReference;
  host.define(0x9A040, "chariot_part_draw_hook", [&](U n) {
    const I c = host.chariot_role_class(n);
    if (c == 8) atHand = host.pm_cur();
    if (c == 3) atReference = host.pm_cur();
    host.chariot_part_draw_hook(n);
  });
  mem.setf32(boss + 32, 7);
  mem.setf32(boss + 40, -5);
  host.chariot_draw(boss);
  const auto inPart = atHand.apply(2.5f, -2.1f, -0.8f);
  const auto want = host.pmStored[0].apply(inPart[0], inPart[1], inPart[2]);
  for (U k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(mem.f32(hitbox() + 32 + 4 * k), want[k]) << k;
  const auto home = host.pmStored[0].apply(atReference.m[9], atReference.m[10], atReference.m[11]);
  for (U k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(mem.f32(boss + 724 + 4 * k), home[k]) << k;
}

// Armour off: a plate part by its own count, its decorations while the
// count lasts, at (x, y, -z) turned (-c, b, a).
TEST_F(ChariotDraw, APlateShowsItsCountAndDecorations) {
  host.chariot_armour_off(boss, 20, 3);
  mem.set32(boss + 80, 31);
  const U node = part(4);  // class 6
  for (const auto& [h, models] : std::initializer_list<std::pair<std::int8_t, std::vector<U>>>{
           {2, {4281, 4281, 600}}, {1, {4281, 4281, 601}}, {0, {602}}, {-1, {602}}, {5, {4281, 4281, 602}}}) {
    SCOPED_TRACE(int{h});
    mem.set8(node + 121, static_cast<std::uint8_t>(h));
    host.coproCalls.clear();
    EXPECT_EQ(drawn(node), models);
    EXPECT_EQ(mem.u32(node), models.back());
    if (h > 0) {
      const U third = std::bit_cast<U>(-3.0f);
      EXPECT_NE(std::find(host.coproCalls.begin(), host.coproCalls.end(),
                          TestHost::Copro{18, {std::bit_cast<U>(1.0f), std::bit_cast<U>(2.0f), third}}),
                host.coproCalls.end());
      EXPECT_NE(std::find(host.coproCalls.begin(), host.coproCalls.end(),
                          TestHost::Copro{134, {0u - 0x3000u, 0x2000, 0x1000}}),
                host.coproCalls.end());
    }
  }
}

// The chest by the counters of its halves and sides, the glowing model by
// the frame counter; the waist and a pair by their counters.
TEST_F(ChariotDraw, ChestWaistAndPairsByTheirCounters) {
  host.chariot_armour_off(boss, 20, 3);
  mem.set32(A::kSpriteFrame, 61);  // glow 4250 + 1
  mem.set8(boss + 964, 0);
  const U chest = part(1), waist = part(9), pair = part(12);
  struct Case {
    const char* name;
    std::initializer_list<std::pair<U, I>> counters;
    U node;
    std::vector<U> models;
  } cases[] = {
      {"chest open, sides up", {{3, 1}, {6, 1}}, chest, {4242, 4241, 4251, 101}},
      {"chest open, skin on", {{10, 1}}, chest, {4251, 104}},
      {"chest left half", {{0, 2}, {6, 1}}, chest, {4241, 4251, 4243, 103}},
      {"chest right half", {{1, 2}, {3, 1}, {10, 1}}, chest, {4242, 102}},
      {"chest whole", {{0, 1}, {1, 1}}, chest, {4243, 100}},
      {"waist whole", {{9, 1}}, waist, {4223, 200}},
      {"waist bare", {}, waist, {201}},
      {"waist 10", {{10, 1}}, waist, {4223, 202}},
      {"waist 11", {{11, 1}, {10, 1}}, waist, {4223, 203}},
      {"waist 14", {{14, 1}}, waist, {4223, 204}},
      {"waist 14 and 11", {{14, 1}, {11, 1}}, waist, {4223, 205}},
      {"pair whole", {{13, 1}}, pair, {400}},
      {"pair, neighbour 2 up", {{2, 1}}, pair, {404}},
      {"pair alone", {}, pair, {401}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plates(c.counters);
    mem.set8(c.node + 121, 0);
    host.coproCalls.clear();
    EXPECT_EQ(drawn(c.node), c.models);
    // The glowing model stands off the chest's origin.
    const TestHost::Copro offset{18, {std::bit_cast<U>(1.7165f), std::bit_cast<U>(-1.1432f), std::bit_cast<U>(1.556f)}};
    const bool glows = std::find(c.models.begin(), c.models.end(), 4251u) != c.models.end();
    EXPECT_EQ(std::find(host.coproCalls.begin(), host.coproCalls.end(), offset) != host.coproCalls.end(), glows);
  }
  // The skin hides the waist's extra model.
  mem.set8(boss + 964, 0x10);
  plates({{9, 1}});
  EXPECT_EQ(drawn(waist), std::vector<U>{200});
  // A routine the ROM names otherwise runs through call_routine.
  std::vector<U> other;
  host.define(0x12340, "other", [&](U n) { other.push_back(n); });
  mem.set32(0xCABB0 + 4 * 2, 0x12340);
  EXPECT_TRUE(drawn(waist).empty());
  EXPECT_EQ(other, std::vector<U>{waist});
}

// Sparks show models 139 to 160, the glow 522 to 611 (ending once the armour
// is off), the dust 3386 to 3415, one a frame.
TEST_F(ChariotDraw, EffectsPlayTheirModels) {
  host.chariot_spark(host.local_alloc(16));
  const U spark = host.tasks(kSpark).back();
  EXPECT_EQ(untilEnd(&G::chariot_spark_anim, spark), range(139, 160));
  host.chariot_hit_glow_spawn(hitbox());
  mem.set16(hitbox() + 204, 35);
  EXPECT_EQ(untilEnd(&G::chariot_hit_glow, host.tasks(kGlow).back()), range(522, 611));
  host.chariot_hit_glow_spawn(hitbox());
  const U glow = host.tasks(kGlow).back();
  for (int f = 0; f < 3; ++f) run(&G::chariot_hit_glow, glow);
  mem.set16(hitbox() + 204, 36);
  host.models.clear();
  EXPECT_FALSE(run(&G::chariot_hit_glow, glow));
  EXPECT_TRUE(host.models.empty());
  host.chariot_landing_dust(boss);
  const U dust = host.tasks(kDust).back();
  EXPECT_FLOAT_EQ(mem.f32(dust + 36), mem.f32(A::kDefaultFloor));
  EXPECT_EQ(untilEnd(&G::chariot_landing_dust_anim, dust), range(3386, 3415));
}

// A piece shows base + counter / 2 for 79 frames, hides and ends after 117;
// a part with a no-piece value ends on its first frame.
TEST_F(ChariotDraw, ArmourPiecesFadeWhereTheirPartWas) {
  mem.set32(A::kDrawKinds, A::kDrawBody);
  mem.set16(boss + 104, 0);
  host.gxu.m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
  vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 1);
  host.chariot_draw(boss);
  host.made.clear();
  host.chariot_armour_break_parts(boss);
  ASSERT_EQ(host.tasks(kPiece).size(), 3u);
  const U plate = host.tasks(kPiece)[2];  // role 3, class 3
  EXPECT_EQ(mem.s32(plate + 800), 7300);
  const Words m = words(kPartMatrices + 48 * 3);
  for (U k = 0; k < 3; ++k) EXPECT_NEAR(mem.f32(plate + 32 + 4 * k), m[9 + k], 1e-4);
  mem.set32(plate, kPiece);
  host.models.clear();
  int frames = 1;
  bool live = run(&G::chariot_armour_piece_reset, plate);
  while (live && frames < 200) {
    live = run(&G::chariot_armour_piece_fade, plate);
    ++frames;
  }
  EXPECT_EQ(frames, 117);
  std::vector<U> want;
  for (U v = 1; v <= 79; ++v) want.push_back(7300 + v / 2);
  EXPECT_EQ(host.models, want);
  // Class 9 (role 2) has a no-piece value.
  host.models.clear();
  EXPECT_FALSE(run(&G::chariot_armour_piece_reset, host.tasks(kPiece)[1]));
  EXPECT_TRUE(host.models.empty());
}

// The title card waits for camera frame 390, flies the camera on path 32
// for 180 frames, then gives the camera back; Boss Mode alone hears of it.
TEST_F(ChariotDraw, TheTitleCardFliesTheCamera) {
  for (const bool bossMode : {false, true}) {
    SCOPED_TRACE(bossMode ? "Boss Mode" : "chapter");
    host.bossMode = bossMode ? 1 : 0;
    host.bossEvents = 0;
    const U title = host.task_create(kTitle, 968);
    mem.set16(title + 102, 0);
    for (U k = 0; k < 3; ++k) {
      mem.setf32(kEye + 4 * k, 1.0f + static_cast<float>(k));
      mem.setf32(kAim + 4 * k, 4.0f + static_cast<float>(k));
    }
    mem.setf32(kCameraFrame, 389.0f);
    run(&G::chariot_title_card, title);
    EXPECT_EQ(mem.u32(kCameraHold), 0u);
    mem.setf32(kCameraFrame, 390.0f);
    host.draws.clear();
    int frames = 0;
    while (run(&G::chariot_title_card, title) && frames < 300) {
      ++frames;
      EXPECT_EQ(mem.u32(kCameraHold), 1u);
    }
    EXPECT_EQ(frames, 180);
    EXPECT_EQ(mem.u32(kCameraHold), 0u);
    for (U k = 0; k < 3; ++k) {
      EXPECT_EQ(mem.f32(kEye + 4 * k), 1.0f + static_cast<float>(k));
      EXPECT_EQ(mem.f32(kAim + 4 * k), 4.0f + static_cast<float>(k));
    }
    ASSERT_EQ(host.draws.size(), 4u);
    EXPECT_EQ(host.draws[0].hook, "sprite_place");
    EXPECT_EQ(host.draws[3].hook, "sprite_draw");
    EXPECT_EQ(host.bossEvents, bossMode ? 3 : 0);
  }
}

// The life bar comes 20 frames after the camera mode reads 2, scales the
// hit points then, and after they reach 0 ends when the bar has closed.
TEST_F(ChariotDraw, TheLifeBarAndItsEnd) {
  const U bar = host.tasks(kLifeBar).back();
  mem.set32(kCameraMode, 1);
  run(&G::chariot_life_bar_task, bar);
  EXPECT_TRUE(host.bar.empty());
  mem.set32(kCameraMode, 2);
  int frames = 0;
  while (host.bar.empty()) {
    run(&G::chariot_life_bar_task, bar);
    ++frames;
  }
  EXPECT_EQ(frames, 20);
  EXPECT_EQ(host.bar[0], "init 11 1 480");
  mem.set16(boss + 112, 0);
  host.barClosing = 2;
  EXPECT_TRUE(run(&G::chariot_life_bar_task, bar));
  EXPECT_TRUE(run(&G::chariot_life_bar_task, bar));
  EXPECT_EQ(mem.u32(rec() + 4) & 2, 2u);
  EXPECT_FALSE(run(&G::chariot_life_bar_task, bar));
  EXPECT_EQ(mem.u32(rec() + 4) & 2, 0u);
}

// The hit box copies the boss's type, is listed for the shots (on the host
// only while the boss stands) and ends when the boss asks.
TEST_F(ChariotDraw, TheHitBoxIsListedWhileTheBossCanBeShot) {
  struct Case {
    bool onHost;
    int landed;
    bool listed;
  } cases[] = {{false, 0, true}, {true, 0, false}, {true, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.onHost << c.landed);
    host.pcMode = c.onHost ? 1 : 0;
    host.chariotLanded = static_cast<std::uint8_t>(c.landed);
    mem.set32(A::kDepthCount, 0);
    mem.set32(hitbox() + 88, 1 | 6);
    mem.setf32(hitbox() + 64, 5.0f);
    ASSERT_TRUE(run(&G::chariot_hitbox_task, hitbox()));
    EXPECT_EQ(mem.u32(A::kDepthCount), c.listed ? 1u : 0u);
    EXPECT_EQ(mem.u32(hitbox() + 88), 1u);
    EXPECT_EQ(mem.s16(hitbox() + 204), 35);
  }
  mem.set32(rec() + 8, 3);
  EXPECT_FALSE(run(&G::chariot_hitbox_task, hitbox()));
  EXPECT_EQ(mem.u32(rec() + 4) & 1, 0u);
}

}  // namespace
