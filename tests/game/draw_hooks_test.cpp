// The runtime's drawing hooks: skin records of a drawn body, the draw state
// kept around object and body drawing (also when a task's unwind passes),
// the capture of a shadow draw's matrix, and which body types use the PC
// edition's models.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

#include "tests/support/body_rom.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::Runtime;
using vesk::port::A;
using vesk::port::Gxu;
using vesk::test::BodyRom;
using vesk::test::RuntimeBoard;
using U = std::uint32_t;
using I = std::int32_t;
using Matrix = std::array<float, 12>;

constexpr U kObj = 0x510000;
constexpr U kTask = 0x512000;      // the running task
constexpr U kUnwinds = 0x64C40;    // a routine that ends its task at once
constexpr U kNoRoutine = 0x87550;  // a draw kind with no member: draws nothing
constexpr U kPartModel = 11;
constexpr U kBodyKind = 3, kUnwindKind = 4;

// A body of one part (model 11) for types 5 and 34, standing in motion 1, in
// an object drawn as a body; its part hook does nothing.
struct DrawHooks : ::testing::Test {
  RuntimeBoard b;
  BodyRom rom{b.mem};

  void SetUp() override {
    b.rt.heap_reset();
    for (int type : {5, A::kHeroineBody}) rom.body(type, 0, {{.model = kPartModel, .joint = 1}}, 2);
    rom.motion(1, {std::vector<std::uint8_t>(24), std::vector<std::uint8_t>(24)});
    b.mem.set32(A::kDrawKinds + 4 * kBodyKind, A::kDrawBody);
    b.mem.set32(A::kDrawKinds + 4 * kUnwindKind, kUnwinds);
    b.mem.set32(A::kCurrentTask, kTask);
    b.mem.set32(kTask + 4, kNoRoutine);  // its exit routine
  }
  void build(int type) {
    b.rt.body_init(kObj, type, 1);
    b.mem.set16(kObj + 104, kBodyKind);
    b.mem.set32(kObj + 284, kNoRoutine);
  }
  // Twelve floats from base up at obj + offset.
  Matrix fill(U offset, float base) {
    Matrix m;
    for (U k = 0; k < 12; ++k) {
      m[k] = base + static_cast<float>(k);
      b.mem.setf32(kObj + offset + 4 * k, m[k]);
    }
    return m;
  }
  void loadMatrix(const Matrix& m) {
    std::array<U, 12> w;
    for (U k = 0; k < 12; ++k) w[k] = std::bit_cast<U>(m[k]);
    Gxu::Out out;
    b.rt.copro(127, w.data(), 12, out);
  }
};

TEST_F(DrawHooks, BodyDrawingMakesItsSkinRecords) {
  struct Case {
    const char* name;
    int type;
    std::uint8_t flags964;
    std::vector<std::pair<I, std::int16_t>> records;  // type and flat set, in order
  };
  const Case cases[] = {
      {"the heroine with a skin, drawn flat", A::kHeroineBody, 0x11, {{34, 7}, {134, -1}}},
      {"the heroine with a skin", A::kHeroineBody, 0x10, {{34, -1}, {134, -1}}},
      {"the heroine without a skin: the strip only", A::kHeroineBody, 0x01, {{134, -1}}},
      {"another body with a skin", 5, 0x10, {{5, -1}}},
      {"another body without one", 5, 0x01, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.type);
    b.mem.set8(kObj + 964, c.flags964);
    const Matrix belly0 = fill(388, 100), belly1 = fill(436, 200), strip0 = fill(628, 300), strip1 = fill(676, 400);
    b.rt.skinDraws.clear();
    b.rt.body_draw(kObj);
    ASSERT_EQ(b.rt.skinDraws.size(), c.records.size());
    for (std::size_t k = 0; k < c.records.size(); ++k) {
      const Runtime::SkinDraw& s = b.rt.skinDraws[k];
      EXPECT_EQ(s.type, c.records[k].first);
      EXPECT_EQ(s.flashSet, c.records[k].second);
      EXPECT_EQ(s.task, kObj);
      EXPECT_EQ(s.spare, 0);
      // The belly skin runs in address order, the strip from its far end.
      const bool strip = s.type == 134;
      EXPECT_EQ(s.matrixA, strip ? strip1 : belly0);
      EXPECT_EQ(s.matrixB, strip ? strip0 : belly1);
    }
  }
}

// A body drawn inside the drawing of another object: the models it draws
// belong to it (its shadow model here, drawn with the matrix from before the
// shadow projection), and the outer state comes back afterwards.
TEST_F(DrawHooks, BodyDrawingKeepsAndRestoresTheDrawState) {
  build(5);
  b.mem.set8(kObj + 108, 0x02);  // casts a shadow
  b.rt.drawDepth = 1;
  b.rt.body = 0x520000;
  b.rt.part = 0x521000;
  b.rt.bossPart = 0x522000;
  b.rt.drawModels.clear();
  b.rt.body_draw(kObj);
  ASSERT_EQ(b.rt.drawModels.size(), 1u);
  const auto& d = b.rt.drawModels[0];
  EXPECT_EQ(d.model, kPartModel);
  EXPECT_EQ(d.body, kObj);
  EXPECT_EQ(d.part, 0u);
  EXPECT_EQ(d.bossPart, 0u);
  EXPECT_EQ(d.shadow, 1);
  EXPECT_FALSE(b.rt.shadowActive);  // the draw's pop ended it
  EXPECT_EQ(b.rt.drawDepth, 1);
  EXPECT_EQ(b.rt.body, 0x520000u);
  EXPECT_EQ(b.rt.part, 0x521000u);
  EXPECT_EQ(b.rt.bossPart, 0x522000u);
}

TEST_F(DrawHooks, AnUnwindThroughTheDrawingRestoresTheState) {
  build(5);
  b.mem.set32(kObj + 284, kUnwinds);  // the part hook ends the task
  b.rt.body = 0x520000;
  b.rt.part = 0x521000;
  b.rt.bossPart = 0x522000;
  EXPECT_THROW(b.rt.body_draw(kObj), Runtime::Unwind);
  EXPECT_EQ(b.rt.drawDepth, 0);
  EXPECT_EQ(b.rt.body, 0x520000u);
  EXPECT_EQ(b.rt.part, 0x521000u);
  EXPECT_EQ(b.rt.bossPart, 0x522000u);

  b.mem.set16(kObj + 104, kUnwindKind);  // an object drawn by a routine that unwinds
  b.rt.drawDepth = 2;
  EXPECT_THROW(b.rt.object_draw(kObj), Runtime::Unwind);
  EXPECT_EQ(b.rt.drawDepth, 2);
}

TEST_F(DrawHooks, TheShadowProjectionCapturesTheMatrixBeforeIt) {
  struct Case {
    const char* name;
    I depth;
    std::vector<U> args;
    bool captured;
  };
  const Case cases[] = {
      {"inside a body", 1, {3}, true},
      {"nested deeper", 2, {3}, true},
      {"outside any drawing", 0, {3}, false},
      {"another projection", 1, {1}, false},
      {"with a second argument", 1, {3, 0}, false},
  };
  const Matrix m{1, 0, 0, 0, 0, -1, 0, 1, 0, 5, 6, 7};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.rt.shadowActive = false;
    b.rt.shadowMatrix = {};
    b.rt.drawDepth = c.depth;
    loadMatrix(m);
    Gxu::Out out;
    b.rt.copro(119, c.args.data(), static_cast<I>(c.args.size()), out);
    EXPECT_EQ(b.rt.shadowActive, c.captured);
    EXPECT_EQ(b.rt.shadowMatrix, c.captured ? m : Matrix{});
  }
  // The pop that ends a shadow draw clears the capture, at any depth.
  b.rt.drawDepth = 0;
  Gxu::Out out;
  b.rt.copro(5, nullptr, 0, out);
  b.rt.shadowActive = true;
  b.rt.copro(6, nullptr, 0, out);
  EXPECT_FALSE(b.rt.shadowActive);
}

// An object's model with a shadow: drawn inside a body it is a shadow draw;
// run through call_routine from there it is not.
TEST_F(DrawHooks, ARoutineCalledBackFromADrawCapturesNoShadow) {
  constexpr U kObjectDrawModel = 0x67F60;
  b.mem.set32(kObj + 84, 77);
  b.mem.set8(kObj + 108, 0x02);
  for (bool called : {false, true}) {
    SCOPED_TRACE(called ? "through call_routine" : "directly");
    b.rt.drawModels.clear();
    b.rt.drawDepth = 1;
    if (called)
      b.rt.call_routine(kObjectDrawModel, kObj);
    else
      b.rt.object_draw_model(kObj);
    ASSERT_EQ(b.rt.drawModels.size(), 2u);
    EXPECT_EQ(b.rt.drawModels[0].shadow, 0);
    EXPECT_EQ(b.rt.drawModels[1].shadow, called ? 0 : 1);
    EXPECT_EQ(b.rt.drawDepth, 1);
  }
}

TEST_F(DrawHooks, PcModelsByBodyType) {
  struct Case {
    I type;
    int category;  // 0 humans, 1 creatures, 2 bosses
  };
  const Case cases[] = {{2, 0}, {34, 0}, {0, 1}, {30, 1}, {35, 2}, {36, 2}, {134, 0}, {95, 1}, {94, 1}, {-1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(Runtime::bodyCategory(c.type), c.category);
    b.rt.mixedModels = 0;
    for (bool pc : {false, true}) {
      b.rt.pcModels = pc;
      EXPECT_EQ(b.rt.pcType(c.type), pc);
    }
    // Per category: only the category's own bit counts, whatever the switch.
    b.rt.mixedModels = 1;
    for (U mask = 0; mask < 8; ++mask) {
      b.rt.mixMask = mask;
      b.rt.pcModels = (mask & 1) == 0;
      EXPECT_EQ(b.rt.pcType(c.type), ((mask >> c.category) & 1) != 0) << "mask " << mask;
    }
  }
}

TEST(BossHold, NotHeldUnlessTheTypingModeHoldsTheBoss) {
  using Game = vesk::port::Game<A>;
  EXPECT_FALSE(Game::boss_held(kObj));
  vesk::port::gBossHold = [](U obj) { return obj == kObj; };
  EXPECT_TRUE(Game::boss_held(kObj));
  EXPECT_FALSE(Game::boss_held(kObj + 968));
  vesk::port::gBossHold = nullptr;
}

}  // namespace
