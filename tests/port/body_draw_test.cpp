// Object and body drawing: the placements of a posed body's parts checked
// against an independent chain of transforms in Eigen, the root travel and
// its write-back, the reference point and its height, lights, sever marks
// and blood drips, shadows, the one-motion body draw, the host path of PC
// Mode, and the stacks left as they were when a hook leaves a draw.
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/body_rom.h"
#include "tests/support/copro_eigen.h"

namespace {

using vesk::port::A;
using vesk::port::Gxu;
using vesk::port::pm::Matrix;
using vesk::test::BodyRom;
using vesk::test::Board;
using vesk::test::PartDef;
using vesk::test::TestHost;
using vesk::test::fromWords;
using vesk::test::hostWords;
using vesk::test::loadMatrix;
using vesk::test::rad;
using vesk::test::toWords;
using vesk::test::turn;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using Eigen::Affine3d;
using Eigen::Vector3d;
using Words = std::array<F, 12>;

constexpr U kObj = 0x510000;
constexpr int kType = 5;
constexpr U kJoints = 5;
constexpr U kNothing = 0x87550;  // a draw kind that draws nothing
constexpr U kDrawBodyKind = 3, kDrawNothingKind = 4, kDrawOneMotionKind = 5;
constexpr U kReferenceModel = 12;

Affine3d move(double x, double y, double z) { return Affine3d(Eigen::Translation3d(x, y, z)); }

// Within 1e-5 of the larger of 1 and the value.
bool near(double a, double b) { return std::fabs(a - b) <= 1e-5 * std::max(1.0, std::fabs(b)); }
::testing::AssertionResult sameMatrix(const Words& got, const Affine3d& want) {
  const Words w = toWords(want);
  for (std::size_t k = 0; k < 12; ++k)
    if (!near(got[k], w[k])) return ::testing::AssertionFailure() << "word " << k << ": " << got[k] << " != " << w[k];
  return ::testing::AssertionSuccess();
}
::testing::AssertionResult samePoint(const std::array<F, 3>& got, const Vector3d& want) {
  for (int k = 0; k < 3; ++k)
    if (!near(got[static_cast<std::size_t>(k)], want(k)))
      return ::testing::AssertionFailure() << "axis " << k << ": " << got[static_cast<std::size_t>(k)] << " != " << want(k);
  return ::testing::AssertionSuccess();
}

// Records what drawing asks of the host; its part hook at the runtime's
// address draws node+0, marks the reference part and may leave the draw.
struct DrawHost : TestHost {
  struct Drawn {
    U model;
    Words copro;
    Words host;
  };
  std::vector<Drawn> drawn;
  std::vector<std::string> events;
  std::vector<std::array<F, 3>> drips;
  U throwAtModel = 0;

  explicit DrawHost(Board& board) : TestHost(board) {
    define(A::kPartDrawHook, "body_part_draw_hook", [this](U node) {
      if (mem.u32(node) == throwAtModel) throw Unwind{false};
      geo_draw_model(mem.u32(node));
      if (mem.u32(node) == kReferenceModel) mem.set16(A::kReferencePart, 1);
    });
    define(kNothing, "object_draw_none", [](U) {});
    define(0x37D80, "object_draw_body", [this](U obj) { object_draw_body(obj); });
  }
  void geo_draw_model(U model) override {
    drawn.push_back({model, gxu.m, hostWords(pm_cur())});
    events.push_back("model " + std::to_string(model));
  }
  void draw_fade_begin(I level) override { events.push_back("fade " + std::to_string(level)); }
  void geo_send_words(U a, U b, U c) override {
    events.push_back("send " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  }
  void skin_draw(U) override { events.push_back("skin"); }
  void tamsel_skin_draw(U) override { events.push_back("tamsel skin"); }
  void body_free_cut_parts(U root) override {
    events.push_back("cut pass");
    TestHost::body_free_cut_parts(root);
  }
  void blood_drip_at(F x, F y, F z) override { drips.push_back({x, y, z}); }
  std::vector<U> models() const {
    std::vector<U> out;
    for (const Drawn& d : drawn) out.push_back(d.model);
    return out;
  }
  const Drawn& of(U model) const {
    for (const Drawn& d : drawn)
      if (d.model == model) return d;
    throw std::runtime_error("model not drawn");
  }
};

// A frame of motion 1: the root at (0.5k², 3 + 0.25k, -0.25k²), joint j turned
// (0x100j + 0x40k, 0x800 + 0x200j, 0x300j - 0x80k) about x, y and z. All
// angles are whole steps of the host's 4096-entry table.
std::vector<std::uint8_t> frameOf(int k) {
  std::vector<std::uint8_t> b(12 + 6 * kJoints);
  const F f = static_cast<F>(k);
  const F root[3] = {0.5f * f * f, 3 + 0.25f * f, -0.25f * f * f};
  std::memcpy(b.data(), root, 12);
  for (U j = 0; j < kJoints; ++j) {
    const std::uint16_t a[3] = {static_cast<std::uint16_t>(0x100 * j + 0x40 * static_cast<U>(k)),
                                static_cast<std::uint16_t>(0x800 + 0x200 * j),
                                static_cast<std::uint16_t>(0x300 * j - 0x80 * static_cast<U>(k))};
    std::memcpy(b.data() + 12 + 6 * j, a, 6);
  }
  return b;
}

// Root joint 0; top part A (model 11, joint 1) with child A1 (model 12, the
// reference part, joint 2) and below it A2 (model 13, joint 3, accumulated
// angles); top part B (model 14, joint 4). Seen from a turned and moved
// camera; motion 1 has four frames.
struct Drawing : ::testing::Test {
  Board board;
  DrawHost game{board};
  BodyRom rom{board};
  Affine3d view = move(3, -2, 40) * Affine3d(Eigen::AngleAxisd(0.2, Vector3d::UnitX())) *
                  Affine3d(Eigen::AngleAxisd(0.5, Vector3d::UnitY()));
  Affine3d shadow = move(0, -0.5, 0) * Affine3d(Eigen::Scaling(1.0, 0.0, 1.0));
  U frames = 0;

  void SetUp() override {
    game.heap_reset();
    for (int type : {kType, 64, A::kHeroineBody}) {
      rom.body(type, 0,
               {{.model = 11,
                 .joint = 1,
                 .children = {{.model = 12,
                               .joint = 2,
                               .children = {{.model = 13, .joint = 3, .x = 0, .y = 1, .z = 2, .accumulated = true}},
                               .x = 0.5f,
                               .y = 4,
                               .z = -1}},
                 .x = 1,
                 .y = 2,
                 .z = 3},
                {.model = 14, .joint = 4, .x = -1, .y = 0.5f, .z = 2}},
               kJoints);
    }
    frames = rom.motion(1, {frameOf(0), frameOf(1), frameOf(2), frameOf(3)});
    rom.scale(kType, 1.5f);
    for (U m = 11; m <= 14; ++m) rom.hitSphere(m, 0.25f * static_cast<F>(m - 10), 1, -0.5f, 2);
    board.mem.set32(A::kDrawKinds + 4 * kDrawBodyKind, A::kDrawBody);
    board.mem.set32(A::kDrawKinds + 4 * kDrawNothingKind, kNothing);
    board.mem.set32(A::kDrawKinds + 4 * kDrawOneMotionKind, 0x37D80);
    build(kType);
  }
  void build(int type) {
    game.body_init(kObj, type, 1);
    board.mem.setf32(kObj + 32, 10);
    board.mem.setf32(kObj + 36, 1);
    board.mem.setf32(kObj + 40, -20);
    board.mem.set32(kObj + 44, 0x200);
    board.mem.set32(kObj + 48, 0x2400);
    board.mem.set32(kObj + 52, 0x100);
    board.mem.setf32(kObj + 148, 1.5f);
    board.mem.set16(kObj + 104, kDrawBodyKind);
    board.mem.set16(kObj + 106, 0);
    board.mem.set8(kObj + 108, 0x01);
    board.mem.set32(kObj + 248, 2);  // frame 2 follows frame 1
    board.mem.set16(kObj + 244, 1);
  }
  // The camera: the current matrix, its inverse in stored matrix 1 and the
  // shadow matrix in stored matrix 3, for the coprocessor and the host.
  void setView() {
    loadMatrix(game, toWords(view.inverse()), 1);
    loadMatrix(game, toWords(shadow), 3);
    const Words v = toWords(view);
    loadMatrix(game, v);
    game.pm_cur() = vesk::port::pm::from_copro(v);
    game.pmStored[0] = vesk::port::pm::from_copro(toWords(view.inverse()));
  }
  U root() { return board.mem.u32(kObj + 200); }
  U node(U k) { return game.node_child(root(), k); }  // a top part
  std::array<F, 3> f3(U at) { return {board.mem.f32(at), board.mem.f32(at + 4), board.mem.f32(at + 8)}; }
  U pose(int k) { return frames + 44 * static_cast<U>(k); }
  Affine3d jointTurn(int k, U j) {
    const U at = pose(k) + 12 + 6 * j;
    return turn(0u - board.mem.u16(at + 4), board.mem.u16(at + 2), board.mem.u16(at));
  }
};

// The draws of the posed body and what it writes back, against Eigen: the
// object's placement, the root's travel from frame 1 to 2 and its turn, each
// part's offset (z negated) and joint; A2 in accumulated form takes the body
// matrix's rotation at its own origin.
TEST_F(Drawing, PartPlacementsFollowAnIndependentChain) {
  board.mem.set8(A::kMotionForms + 1, 1);
  setView();
  game.object_draw(kObj);
  ASSERT_EQ(game.models(), (std::vector<U>{11, 12, 13, 14}));

  const Affine3d placed = move(10, 1, -20) * turn(0x100, 0x2400, 0x200) * Affine3d(Eigen::Scaling(1.5));
  // Frame 2's root (2, 3.5, -1) less frame 1's (0.5, 3.25, -0.25) in x and z.
  const Affine3d body = placed * move(2 - 0.5, 3.5, -(-1 - -0.25));
  const Affine3d rootTurned = view * body * jointTurn(2, 0);
  const Affine3d a = rootTurned * move(1, 2, -3) * jointTurn(2, 1);
  const Affine3d a1 = a * move(0.5, 4, 1) * jointTurn(2, 2);
  Affine3d a2 = a1 * move(0, 1, -2);
  a2.linear() = (view * body).linear();
  a2 = a2 * jointTurn(2, 3);
  const Affine3d b = rootTurned * move(-1, 0.5, -2) * jointTurn(2, 4);
  EXPECT_TRUE(sameMatrix(game.of(11).copro, a));
  EXPECT_TRUE(sameMatrix(game.of(12).copro, a1));
  EXPECT_TRUE(sameMatrix(game.of(13).copro, a2));
  EXPECT_TRUE(sameMatrix(game.of(14).copro, b));
  // The body matrix (before the root's turn) and each node's parent matrix.
  Words bodyWords;
  for (U k = 0; k < 12; ++k) bodyWords[k] = board.mem.f32(kObj + 484 + 4 * k);
  EXPECT_TRUE(sameMatrix(bodyWords, view * body));
  Words parentOfA1;
  const U a1Node = game.node_child(node(0), 0);
  for (U k = 0; k < 12; ++k) parentOfA1[k] = board.mem.f32(a1Node + 124 + 4 * k);
  EXPECT_TRUE(sameMatrix(parentOfA1, a));

  // Hit centres stay in view space; the reference point is in the world.
  EXPECT_TRUE(samePoint(f3(a1Node + 92), a1 * Vector3d(0.5, 1, -0.5)));
  EXPECT_TRUE(samePoint(f3(node(1) + 92), b * Vector3d(1, 1, -0.5)));
  const Vector3d reference = body * (jointTurn(2, 0) * move(1, 2, -3) * jointTurn(2, 1) * move(0.5, 4, 1)).translation();
  EXPECT_TRUE(samePoint(f3(kObj + 724), reference));
  // The object moved with the root's travel; the root's height went to +336.
  const Vector3d origin = body.translation();
  EXPECT_TRUE(samePoint({board.mem.f32(kObj + 32), board.mem.f32(kObj + 336), board.mem.f32(kObj + 40)}, origin));
  EXPECT_EQ(board.mem.f32(kObj + 36), 1.0f);
  // The view point of the reference point is taken before its height offset.
  EXPECT_TRUE(samePoint(f3(kObj + 56), view * reference));
}

// The root offset by the motion state, and where the world position goes.
TEST_F(Drawing, RootOffsetCases) {
  struct Case {
    const char* name;
    int type;
    std::uint8_t state, events;  // obj+966, obj+965
    U counter;
    std::array<F, 3> offset;
    bool writesBack;
    bool blend = false;  // a blend runs; the offset's y is the blended pose's height
  };
  // Roots: frame 0 (0, 3, 0), frame 1 (0.5, 3.25, -0.25), frame 2 (2, 3.5,
  // -1), frame 3 (4.5, 3.75, -2.25); frame 2 shows after frame 1, and a
  // playing blend target is frame 3.
  const Case cases[] = {
      {"travel since the last frame", kType, 0x00, 0x00, 2, {1.5f, 3.5f, 0.75f}, true},
      {"travel with the height", 64, 0x00, 0x00, 2, {1.5f, 0.25f, 0.75f}, true},
      {"arc: the whole root, no write-back", kType, 0x01, 0x00, 2, {2, 3.5f, 1}, false},
      {"arc on type 64", 64, 0x01, 0x00, 2, {2, 3.5f, 1}, false},
      {"frame 0: the height only", kType, 0x00, 0x00, 0, {0, 3, 0}, true},
      {"frame 0 on type 64: nothing", 64, 0x00, 0x00, 0, {0, 0, 0}, true},
      {"no root movement this frame", kType, 0x00, 0x08, 2, {0, 3.5f, 0}, true},
      {"blending", kType, 0x00, 0x00, 2, {0, 0, 0}, true, true},
      {"a blend target plays: its own travel", kType, 0x08, 0x00, 2, {2.5f, 3.5f, 1.25f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    DrawHost g{b};
    BodyRom r{b};
    g.heap_reset();
    r.body(c.type, 0, {{.model = 11, .joint = 1}}, kJoints);
    r.motion(1, {frameOf(0), frameOf(1), frameOf(2), frameOf(3)});
    r.scale(c.type, 1.0f);
    loadMatrix(g, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 1);
    g.body_init(kObj, c.type, 1);
    b.mem.setf32(kObj + 148, 1.0f);
    b.mem.setf32(kObj + 32, 10);
    b.mem.setf32(kObj + 36, 1);
    b.mem.setf32(kObj + 40, -20);
    b.mem.set8(kObj + 966, c.state);
    b.mem.set8(kObj + 965, c.events);
    b.mem.set32(kObj + 248, c.counter);
    b.mem.set16(kObj + 244, static_cast<std::uint16_t>(c.counter == 0 ? 1 : c.counter - 1));
    b.mem.set16(kObj + 212, 3);
    if (c.blend) g.set_motion_blend(kObj, 1, 3, 4);
    g.body_draw(kObj);
    const F oy = c.blend ? b.mem.f32(b.mem.u32(kObj + 216) + 4) : c.offset[1];
    const Vector3d at(10 + c.offset[0], 1 + oy, -20 + c.offset[2]);
    EXPECT_TRUE(samePoint({b.mem.f32(kObj + 484 + 36), b.mem.f32(kObj + 484 + 40), b.mem.f32(kObj + 484 + 44)}, at));
    const F y = c.type == 64 ? b.mem.f32(kObj + 36) : b.mem.f32(kObj + 336);
    if (c.writesBack) {
      EXPECT_TRUE(samePoint({b.mem.f32(kObj + 32), y, b.mem.f32(kObj + 40)}, at));
      if (c.type != 64) {
      EXPECT_EQ(b.mem.f32(kObj + 36), 1.0f);
    }
    } else {
      EXPECT_EQ((std::array<F, 3>{b.mem.f32(kObj + 32), b.mem.f32(kObj + 36), b.mem.f32(kObj + 40)}),
                (std::array<F, 3>{10, 1, -20}));
    }
  }
}

// The same body in PC Mode (and boss mode): the host stack gives the same
// matrices and results as the coprocessor, and the heroine keeps her place
// in chapter 5 there only. The host's sines are 16.16 values (up to 8e-6
// off), so the angles here are quarter turns, where both are exact; the
// view, offsets and root travel are not.
TEST_F(Drawing, HostPathEqualsTheCoprocessors) {
  const auto quarterTurns = [&] {
    for (int k = 0; k < 4; ++k)
      for (U j = 0; j < kJoints; ++j)
        for (U a = 0; a < 3; ++a)
          board.mem.set16(pose(k) + 12 + 6 * j + 2 * a, static_cast<std::uint16_t>(0x4000 * ((j + a + static_cast<U>(k)) % 4)));
    board.mem.set32(kObj + 44, 0x4000);
    board.mem.set32(kObj + 48, 0xC000);
    board.mem.set32(kObj + 52, 0x8000);
  };
  board.mem.set8(A::kMotionForms + 1, 1);
  board.mem.set8(kObj + 108, 0x03);
  quarterTurns();
  setView();
  game.object_draw(kObj);
  const auto arcade = game.drawn;
  const std::array<U, 10> fields = {32, 36, 40, 336, 724, 728, 732, 56, 60, 64};
  std::vector<F> want;
  for (U f : fields) want.push_back(board.mem.f32(kObj + f));
  const U yaw = board.mem.u32(kObj + 332);

  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode == 0 ? "PC Mode" : "boss mode");
    game.heap_reset();
    game.drawn.clear();
    build(kType);
    quarterTurns();
    board.mem.set8(kObj + 108, 0x03);
    (mode == 0 ? game.pcMode : game.bossMode) = 1;
    setView();
    game.object_draw(kObj);
    ASSERT_EQ(game.drawn.size(), arcade.size());
    for (std::size_t k = 0; k < arcade.size(); ++k) {
      EXPECT_EQ(game.drawn[k].model, arcade[k].model);
      EXPECT_TRUE(sameMatrix(game.drawn[k].copro, fromWords(arcade[k].copro))) << k;
      // The shadows' matrix is the coprocessor's alone.
      if (k % 2 == 0) {
      EXPECT_TRUE(sameMatrix(game.drawn[k].host, fromWords(arcade[k].copro))) << k;
    }
    }
    for (std::size_t k = 0; k < fields.size(); ++k)
      EXPECT_TRUE(near(board.mem.f32(kObj + fields[k]), want[k])) << "+" << fields[k];
    const auto turnOf = [](U a) { return static_cast<std::int16_t>(a & 0xFFFF); };
    EXPECT_NEAR(turnOf(board.mem.u32(kObj + 332)), turnOf(yaw), 16);
    game.pcMode = game.bossMode = 0;
  }

  for (const bool host : {false, true}) {
    SCOPED_TRACE(host ? "host" : "arcade");
    game.heap_reset();
    build(A::kHeroineBody);
    game.pcMode = host ? 1 : 0;
    board.mem.set8(A::kChapter, 5);
    setView();
    game.object_draw(kObj);
    EXPECT_EQ(board.mem.f32(kObj + 32) == 10.0f, host);
    EXPECT_NE(std::find(game.events.begin(), game.events.end(), "tamsel skin"), game.events.end());
  }
}

// object_draw: the light set around the draw, the view point of the
// reference point, then its height offset by body type (the second table
// with +967 bit 0x08), and the last-enemy point.
TEST_F(Drawing, ObjectDrawLightsHeightAndLastEnemyPoint) {
  for (U k = 0; k < 6; ++k) board.mem.set32(A::kLightSets + 4 * k, 0x100 + k);
  board.mem.setf32(A::kHeightOffsets + 4 * kType, 2.5f);
  board.mem.setf32(A::kHeightOffsetsAlt + 4 * kType, -1.0f);
  struct Case {
    const char* name;
    std::uint16_t type;
    std::uint8_t flags967, flags90;
    std::int16_t live;
    F height;
    bool copied;
  };
  const Case cases[] = {
      {"body", kType, 0, 0, 1, 2.5f, true},
      {"second height table", kType, 0x08, 0, 0, -1.0f, true},
      {"no body", 0xFFFF, 0, 0, 1, 0, true},
      {"two live enemies", kType, 0, 0, 2, 2.5f, false},
      {"not an enemy point", kType, 0, 0x10, 1, 2.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.hwWrites.clear();
    for (U k = 0; k < 3; ++k) board.mem.setf32(A::kLastEnemyPoint + 4 * k, -7);
    board.mem.set16(kObj + 104, kDrawNothingKind);
    board.mem.set16(kObj + 106, 1);
    board.mem.set16(kObj + 204, c.type);
    board.mem.set8(kObj + 967, c.flags967);
    board.mem.set8(kObj + 90, c.flags90);
    board.mem.set16(A::kLiveEnemies, static_cast<std::uint16_t>(c.live));
    board.mem.setf32(kObj + 724, 1);
    board.mem.setf32(kObj + 728, 2);
    board.mem.setf32(kObj + 732, 3);
    game.gxu.m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 10};
    game.object_draw(kObj);
    EXPECT_EQ(f3(kObj + 56), (std::array<F, 3>{1, 2, 13}));
    EXPECT_EQ(f3(kObj + 724), (std::array<F, 3>{1, 2 + c.height, 3}));
    EXPECT_EQ(f3(A::kLastEnemyPoint), c.copied ? f3(kObj + 724) : (std::array<F, 3>{-7, -7, -7}));
    const std::vector<std::pair<U, U>> lights = {{0x8000A0, 0xA0A}, {0x804000, 0x103}, {0x804000, 0x104},
                                                 {0x804000, 0x105}, {0x8000A0, 0xA0A}, {0x804000, 0x100},
                                                 {0x804000, 0x101}, {0x804000, 0x102}};
    EXPECT_EQ(game.hwWrites, lights);
  }
}

// A sever request turns into a cut mark by the part table's sever mode; the
// cut parts are drawn this frame and freed after the walk. Role 1 raises
// its drip at this draw's hit centre, other roles at the last draw's.
TEST_F(Drawing, SeverMarksAndDripsDuringTheWalk) {
  struct Case {
    const char* name;
    std::uint8_t mode, role;
    std::vector<U> left;  // models after the cut pass
    bool atThisDraw;
  };
  const Case cases[] = {
      {"mode 1 cuts the node from its parent", 1, 1, {11, 14}, true},
      {"mode 2 cuts the first child", 2, 0, {11, 12, 14}, false},
      {"mode 0 cuts nothing", 0, 3, {11, 12, 13, 14}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.heap_reset();
    build(kType);
    setView();
    const U n = game.node_child(node(0), 0);  // A1, joint 2
    rom.partRow(kType, 2, 0, c.role, 0);
    board.mem.set8(A::kPartTable + 248 * kType + 8 * 2 + 4, c.mode);
    board.mem.set32(n + 60, 0x80000106);
    for (U k = 0; k < 3; ++k) board.mem.setf32(n + 92 + 4 * k, 100 + static_cast<F>(k));
    game.events.clear();
    game.drips.clear();
    game.drawn.clear();
    game.object_draw(kObj);
    EXPECT_EQ(board.mem.u32(n + 60) & 0x80300106, 0x80000000u);
    const bool cut = c.mode != 0;
    std::vector<std::string> order = {"fade 255", "model 11", "model 12", "model 13", "model 14"};
    if (cut) order.push_back("cut pass");
    EXPECT_EQ(game.events, order);
    std::vector<U> left;
    const auto walk = [&](auto&& self, U p) -> void {
      for (U k = 0; k < game.node_children(p); ++k) {
        left.push_back(board.mem.u32(game.node_child(p, k)));
        self(self, game.node_child(p, k));
      }
    };
    walk(walk, root());
    EXPECT_EQ(left, c.left);
    ASSERT_EQ(game.drips.size(), 1u);
    const auto centre = c.atThisDraw ? f3(n + 92) : std::array<F, 3>{100, 101, 102};
    EXPECT_EQ(game.drips[0], centre);
    if (c.atThisDraw) {
      EXPECT_NE(centre[0], 100.0f);
    }
  }
}

// Without hit spheres kept, a role-1 drip waits; a part without hit marks
// or without a sever request is not cut.
TEST(PartHitMark, MarksOnlyWithHitsAndASeverRequest) {
  Board board;
  TestHost game{board};
  BodyRom rom{board};
  game.heap_reset();
  rom.body(kType, 0, {{.model = 11, .joint = 1, .children = {{.model = 12, .joint = 2}}}}, 3);
  game.body_init(kObj, kType, 0);
  const U parent = game.node_child(board.mem.u32(kObj + 200), 0), n = game.node_child(parent, 0);
  board.mem.set8(A::kPartTable + 248 * kType + 8 * 2 + 4, 1);
  board.mem.set8(A::kPartTable + 248 * kType + 8 * 2 + 3, 1);
  struct Case {
    U hits, after;
    std::uint8_t mark;
  };
  const Case cases[] = {
      {0x80000100, 0x80000100, 0},       // no hit marks: nothing happens
      {0x00000104, 0x00000000, 0},       // hits without a request
      {0x80000002, 0x80100000, 1},       // a request: cut, and a drip at this draw's centre
  };
  for (const Case& c : cases) {
    board.mem.set8(parent + 40, 0);
    board.mem.set16(A::kCutRequest, 0);
    board.mem.set32(n + 60, c.hits);
    game.part_hit_mark(n);
    EXPECT_EQ(board.mem.u32(n + 60), c.after) << std::hex << c.hits;
    EXPECT_EQ(board.mem.u8(parent + 40), c.mark);
    EXPECT_EQ(board.mem.u16(A::kCutRequest), c.mark);
  }
}

// Shadows: through stored matrix 3, the part's own model or the type's
// shadow model for its joint (0 draws model 0).
TEST_F(Drawing, ShadowsUseTheTypesShadowModels) {
  setView();
  board.mem.set8(kObj + 108, 0x02);
  game.object_draw(kObj);
  EXPECT_EQ(game.models(), (std::vector<U>{11, 11, 12, 12, 13, 13, 14, 14}));
  EXPECT_TRUE(sameMatrix(game.drawn[1].copro, shadow * fromWords(game.drawn[0].copro)));

  const U list = 0xD8000;
  for (U j = 0; j < kJoints; ++j) board.mem.set32(list + 4 * j, j == 3 ? 0 : 500 + j);
  board.mem.set32(A::kShadowModelLists + 4 * kType, list);
  game.drawn.clear();
  game.object_draw(kObj);
  EXPECT_EQ(game.models(), (std::vector<U>{11, 501, 12, 502, 13, 0, 14, 504}));
}

// The order of a body draw's hooks: the fade, the parts, the skins, the end
// of the fade (only when the level is not 255).
TEST_F(Drawing, FadeAndSkinsAroundTheParts) {
  setView();
  board.mem.set8(kObj + 964, 0x10);
  board.mem.set16(kObj + 736, 128);
  game.events.clear();
  game.object_draw(kObj);
  EXPECT_EQ(game.events, (std::vector<std::string>{"fade 128", "model 11", "model 12", "model 13", "model 14", "skin",
                                                    "send 0 31 1952"}));
}

// A hook that leaves the draw (a task ending itself) leaves both stacks as
// deep as before and the host body matrix as it was, in both paths.
TEST_F(Drawing, StacksAreRestoredWhenAHookLeavesTheDraw) {
  for (const bool host : {false, true}) {
    SCOPED_TRACE(host ? "host" : "arcade");
    game.pcMode = host ? 1 : 0;
    setView();
    game.bodyDrawMatrix.m[9] = 77;
    const Matrix body = game.bodyDrawMatrix;
    game.gxu.push();
    game.pc_matrix_push();
    const I depth = game.gxu.depth, index = game.pcmIndex;
    const auto current = game.gxu.m;
    game.throwAtModel = 13;
    EXPECT_THROW(game.object_draw(kObj), TestHost::Unwind);
    EXPECT_EQ(game.gxu.depth, depth);
    EXPECT_EQ(game.pcmIndex, index);
    EXPECT_EQ(game.gxu.m, current);
    EXPECT_EQ(game.bodyDrawMatrix, body);
    game.throwAtModel = 0;
    game.object_draw(kObj);
    EXPECT_EQ(game.gxu.depth, depth);
    EXPECT_EQ(game.pcmIndex, index);
    EXPECT_EQ(game.bodyDrawMatrix, body);
  }
}

// The one-motion body draw: the frame from the tick counter, a loop's first
// frame skipped after the first cycle, the loop event for the next tick; the
// parts drawn directly with the reference part by the type's role.
TEST_F(Drawing, OneMotionBodyDrawStepsByTheCounter) {
  setView();
  board.mem.set16(kObj + 104, kDrawOneMotionKind);
  board.mem.set32(A::kReferenceRoles + 4 * kType, 7);
  rom.partRow(kType, 4, 0, 7, 0);
  struct Case {
    U counter;
    std::uint8_t events;
    U frame, counterAfter, loops;
    bool loopEvent;
  };
  const Case cases[] = {
      {1, 0x00, 1, 1, 0, false},
      {3, 0x00, 3, 3, 0, true},   // (3 + 1) / 4 passes the loop count
      {4, 0x10, 1, 5, 1, false},  // frame 0 of a later cycle is skipped
      {8, 0x00, 0, 8, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    board.mem.set32(kObj + 248, c.counter);
    board.mem.set16(kObj + 244, 9);
    board.mem.set8(kObj + 965, c.events);
    game.drawn.clear();
    game.object_draw(kObj);
    EXPECT_EQ(board.mem.u16(kObj + 244), c.frame);
    EXPECT_EQ(board.mem.u32(kObj + 248), c.counterAfter);
    EXPECT_EQ(board.mem.u16(kObj + 246), c.loops);
    EXPECT_EQ(board.mem.u32(kObj + 216), pose(static_cast<int>(c.frame)));
    EXPECT_EQ((board.mem.u8(kObj + 965) & 0x10) != 0, c.loopEvent);
    ASSERT_EQ(game.models(), (std::vector<U>{11, 12, 13, 14}));
    const int k = static_cast<int>(c.frame);
    const Affine3d placed = move(10, 1, -20) * turn(0x100, 0x2400, 0x200) * Affine3d(Eigen::Scaling(1.5));
    const std::vector<std::uint8_t> frame = frameOf(k);
    F root[3];
    std::memcpy(root, frame.data(), sizeof root);
    const Affine3d rooted = placed * move(root[0], root[1], -root[2]) * jointTurn(k, 0);
    const Affine3d b = rooted * move(-1, 0.5, -2) * jointTurn(k, 4);
    EXPECT_TRUE(sameMatrix(game.of(14).copro, view * b));
    EXPECT_TRUE(samePoint(f3(kObj + 724), b.translation()));
  }
  // A motion without frames: frame 0, no loops, no event (nothing divides by 0).
  board.mem.set32(A::kMotionLengths + 4, 0);
  board.mem.set8(kObj + 965, 0x00);
  board.mem.set32(kObj + 248, 5);
  game.object_draw(kObj);
  EXPECT_EQ(board.mem.u16(kObj + 244), 0);
  EXPECT_EQ(board.mem.u8(kObj + 965) & 0x10, 0);
}

// The polygon-RAM upload: select, address, length, then the words.
TEST(PolygonRam, WritesTheWordsThroughTheDataPort) {
  Board board;
  TestHost game{board};
  board.mem.set32(0x790, 0x804000);
  for (U k = 0; k < 17; ++k) board.mem.set32(0x90000 + 4 * k, 0x1000 + k);
  EXPECT_EQ(game.geo_polygon_ram_write(0x90000, 0x7A001000, 1), 0x7A001000u + 17);
  ASSERT_EQ(game.hwWrites.size(), 20u);
  EXPECT_EQ(game.hwWrites[0], (std::pair<U, U>{0x800050, 0x505}));
  EXPECT_EQ(game.hwWrites[1], (std::pair<U, U>{0x804000, 0x001000}));
  EXPECT_EQ(game.hwWrites[2], (std::pair<U, U>{0x804000, 17}));
  EXPECT_EQ(game.hwWrites[19], (std::pair<U, U>{0x804000, 0x1010}));
}

}  // namespace
