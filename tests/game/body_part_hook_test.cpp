// The common part draw hook: the look step by role class (turns, eased and
// aimed heads, captured matrices on both calculation paths), the marked
// part, and the models it draws: flashing, animated and swapped models, the
// heroine's face and hands, Vardell's glasses, the Magician's glow, the
// dropped magazine and the flying pieces.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/body_rom.h"
#include "tests/support/copro_eigen.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;
using vesk::port::Gxu;
using vesk::test::CoproWords;
using vesk::test::RuntimeBoard;
using vesk::test::fromWords;
using vesk::test::toWords;
using vesk::test::turn;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kBody = 0x510000, kPart = 0x512000;
constexpr U kModel = 900;  // the part's own model
constexpr U kSpriteFrame = 0x51F420, kFrameCounter = 0x51F428, kChapter = 0x51F9D1, kEvent = 0x51F9D0;
constexpr U kReferencePart = 0x520AE2, kMagicianGlow = 0x51E9A0;
constexpr U kMagazineDrop = 0x9CCD0, kCaaatPiece = 0x44D80;
constexpr std::int16_t kFlat = 7, kPlain = -1, kGlow = 959;  // the colour sets of the headers

// A matrix: turned a little about each axis and moved.
const CoproWords kPlaced = toWords(Eigen::Translation3d(1, -2, 30) * turn(0x0300, 0x1200, 0x0700));

struct Drawn {
  U model;
  std::int16_t set;
  bool operator==(const Drawn&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Drawn& d) { return o << d.model << "/" << d.set; }
using Draws = std::vector<Drawn>;

// A body record and one of its parts (owned by the body), with the part's
// role class set in the ROM's role table.
struct PartHook : ::testing::Test {
  RuntimeBoard b;

  void SetUp() override {
    b.rt.heap_reset();
    b.mem.set32(A::kBodyOwner, kBody);
    b.mem.set32(kPart, kModel);
    b.mem.set32(kPart + 64, kBody);
  }
  void body(I type, I roleClass, U role = 0) {
    b.mem.set16(kBody + 204, static_cast<std::uint16_t>(type));
    b.mem.set32(kPart + 56, role);
    b.mem.set8(A::kPartTable + 3 + 248 * static_cast<U>(type) + 8 * role, static_cast<std::uint8_t>(roleClass));
  }
  void motion(I m, I frame) {
    b.mem.set16(kBody + 208, static_cast<std::uint16_t>(m));
    b.mem.set16(kBody + 244, static_cast<std::uint16_t>(frame));
  }
  void place(const CoproWords& m) { vesk::test::loadMatrix(b.rt, m); }
  Draws draw() {
    b.rt.drawModels.clear();
    b.rt.body_part_draw_hook(kPart);
    Draws out;
    for (const auto& d : b.rt.drawModels) out.push_back({d.model, d.set});
    return out;
  }
  CoproWords words(U at) {
    CoproWords w;
    for (U k = 0; k < 12; ++k) w[k] = b.mem.f32(at + 4 * k);
    return w;
  }
  std::vector<U> tasksOf(U routine) {
    std::vector<U> out;
    for (U block : vesk::test::heapBlocksInUse(b.mem))
      if (b.mem.u32(block) == routine) out.push_back(block);
    return out;
  }
};

::testing::AssertionResult near(const CoproWords& got, const CoproWords& want) {
  for (std::size_t k = 0; k < 12; ++k)
    if (std::fabs(got[k] - want[k]) > 1e-4f * std::max(1.0f, std::fabs(want[k])))
      return ::testing::AssertionFailure() << "word " << k << ": " << got[k] << " != " << want[k];
  return ::testing::AssertionSuccess();
}

constexpr U kSlots[] = {340, 388, 436, 532, 580, 628, 676};

TEST_F(PartHook, TheLookStepByRoleClass) {
  struct Case {
    I roleClass;
    I type;
    std::uint8_t flags964;
    std::vector<U> captured;
    bool eased;  // the head's look angles eased toward 0
  };
  const Case cases[] = {
      {1, 5, 0, {340}, true},   {2, 5, 0, {}, false},     {3, 5, 0, {}, false},      {4, 5, 0, {}, false},
      {5, 5, 0, {}, false},     {6, 5, 0, {580}, false},  {7, 5, 0, {532}, false},   {8, 5, 0x10, {388}, false},
      {8, 5, 0, {}, false},     {9, 5, 0x10, {436}, false}, {9, 5, 0, {}, false},    {10, 34, 0, {676}, false},
      {10, 5, 0, {}, false},    {11, 34, 0, {628}, false}, {11, 5, 0x10, {}, false}, {0, 5, 0x10, {}, false},
      {12, 5, 0x10, {}, false}, {-1, 5, 0x10, {}, false}, {-128, 5, 0x10, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.roleClass << " type " << c.type);
    body(c.type, c.roleClass, 3);
    b.mem.set8(kBody + 964, c.flags964);
    b.mem.set32(kBody + 324, 1000);
    for (U slot : kSlots)
      for (U k = 0; k < 12; ++k) b.mem.set32(kBody + slot + 4 * k, 0xDEAD);
    place(kPlaced);
    b.rt.partId = -1;
    const Draws drawn = draw();
    for (U slot : kSlots) {
      const bool want = std::find(c.captured.begin(), c.captured.end(), slot) != c.captured.end();
      if (want)
        EXPECT_EQ(words(kBody + slot), kPlaced) << "slot " << slot;  // no angles: the part's matrix as it was
      else
        EXPECT_EQ(b.mem.u32(kBody + slot), 0xDEADu) << "slot " << slot;
    }
    EXPECT_EQ(b.mem.u32(kBody + 324), c.eased ? 808u : 1000u);
    if (c.type == 5) {
      EXPECT_EQ(drawn, (Draws{{kModel, kPlain}}));
    }
    ASSERT_FALSE(b.rt.drawModels.empty());
    EXPECT_EQ(b.rt.drawModels.back().partId, 3);
    EXPECT_EQ(b.rt.drawModels.back().part, 0u);  // no body is being drawn
    EXPECT_EQ(b.rt.part, kPart);
    EXPECT_EQ(b.rt.partId, -1);
  }
}

// The stored angles turn the part about z by minus the z word, then about y
// and x; on the host path the mirror turns with it, and a capture takes the
// translation from the mirror, the hands' rotations too, transposed.
TEST_F(PartHook, StoredAnglesTurnThePartOnBothPaths) {
  const U x = 0x0900, y = 0xF400, z = 0x2200;
  const Eigen::Affine3d want = fromWords(kPlaced) * turn(0u - z, y, x);
  for (U slotClass : {8, 2, 3}) {
    SCOPED_TRACE(slotClass);
    body(5, static_cast<I>(slotClass));
    const U at = slotClass == 8 ? 312 : 300;
    b.mem.set32(kBody + at, x);
    b.mem.set32(kBody + at + 4, y);
    b.mem.set32(kBody + at + 8, z);
    b.mem.set8(kBody + 964, 0x10);
    place(kPlaced);
    draw();
    EXPECT_TRUE(near(b.rt.gxu.m, toWords(want)));
    if (slotClass == 8) {
      EXPECT_TRUE(near(words(kBody + 388), toWords(want)));
    }
  }
  // A head with only its y word: the other two are left out.
  body(5, 1);
  b.mem.set32(kBody + 288, 0);
  b.mem.set32(kBody + 292, y);
  b.mem.set32(kBody + 296, 0);
  place(kPlaced);
  draw();
  EXPECT_TRUE(near(words(kBody + 340), toWords(fromWords(kPlaced) * turn(0, y, 0))));

  // The host path: the mirror holds another matrix than the coprocessor.
  b.rt.pcMode = 1;
  const CoproWords mirror = toWords(Eigen::Translation3d(-4, 5, 60) * turn(0x1000, 0, 0x0200));
  body(5, 2);
  b.mem.set32(kBody + 300, x);
  b.mem.set32(kBody + 304, y);
  b.mem.set32(kBody + 308, z);
  place(kPlaced);
  b.rt.pm_cur() = vesk::port::pm::from_copro(mirror);
  draw();
  EXPECT_TRUE(near(vesk::test::hostWords(b.rt.pm_cur()), toWords(fromWords(mirror) * turn(0u - z, y, x))));
  for (I handClass : {6, 7}) {
    SCOPED_TRACE(handClass);
    body(5, handClass);
    place(kPlaced);
    b.rt.pm_cur() = vesk::port::pm::from_copro(mirror);
    draw();
    EXPECT_TRUE(near(words(kBody + (handClass == 6 ? 580 : 532)), mirror));
  }
  body(5, 1);
  b.mem.set32(kBody + 288, 0);
  b.mem.set32(kBody + 292, 0);
  b.mem.set32(kBody + 296, 0);
  place(kPlaced);
  b.rt.pm_cur() = vesk::port::pm::from_copro(mirror);
  draw();
  CoproWords head = kPlaced;  // the coprocessor's rotation, the mirror's place
  for (U k = 9; k < 12; ++k) head[k] = mirror[k];
  EXPECT_TRUE(near(words(kBody + 340), head));
}

TEST_F(PartHook, TheMarkedPartIsTheOneOfTheBodysMarkerClass) {
  b.mem.set32(A::kReferenceRoles + 4 * 5, 4);
  for (I roleClass : {3, 4, 0}) {
    body(5, roleClass);
    b.mem.set16(kReferencePart, 0);
    draw();
    EXPECT_EQ(b.mem.u16(kReferencePart), roleClass == 4 ? 1 : 0) << roleClass;
  }
}

// The role-1 part counts the owner's counter down once a frame; a part
// drawn before it in the frame sees the value before the count.
TEST_F(PartHook, TheHangedmanFlashesWhileItsCounterIsOdd) {
  b.mem.set32(kBody + 756, 4);
  b.mem.set32(kBody + 80, static_cast<U>(-7));
  std::vector<std::string> frames;
  for (int frame = 0; frame < 5; ++frame) {
    std::string seen;
    for (U role : {2u, 1u, 3u}) {
      body(50, 0, role);
      for (const Drawn& d : draw()) seen += d.model == kModel ? (d.set == kFlat ? "F" : "p") : std::to_string(d.model);
      seen += b.mem.u8(kBody + 964) & 1 ? "! " : " ";
    }
    frames.push_back(seen);
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"p 5114F! F! ", "F! 5114p p ", "p 5114F! F! ", "F! 5114p p ",
                                              "p 5114p p "}));
  EXPECT_EQ(b.mem.u32(kBody + 84), 5114u);
  body(69, 0, 1);
  EXPECT_EQ(draw(), (Draws{{6488, kPlain}, {kModel, kPlain}}));
}

TEST_F(PartHook, AnimatedAndSwappedModelsByBodyType) {
  struct Case {
    I type, roleClass;
    U role;
    I motion, frame;
    I counter;
    Draws want;
  };
  const Case cases[] = {
      {59, 2, 0, 0, 0, -7, {{5649, kPlain}}},  // a negative counter: a negative remainder
      {59, 2, 0, 0, 0, 123, {{5679, kPlain}}},
      {59, 1, 0, 0, 0, 123, {{kModel, kPlain}}},
      {60, 1, 0, 298, 44, 0, {{7008, kPlain}}},
      {60, 1, 0, 297, 44, 0, {{kModel, kPlain}}},
      {64, 1, 0, 0, 0, 100, {{kModel, kPlain}, {6896, kPlain}}},
      {70, 2, 0, 0, 0, 77, {{6320, kPlain}}},
      {92, 2, 0, 0, 0, 77, {{6320, kPlain}}},
      {78, 1, 0, 296, 3, 0, {{7408, kPlain}}},
      {78, 1, 0, 297, 3, 0, {{kModel, kPlain}}},
      {84, 0, 5, 0, 0, 31, {{6002, kPlain}}},
      {84, 0, 4, 0, 0, 31, {{kModel, kPlain}}},
      {88, 2, 0, 0, 0, 51, {{6743, kPlain}}},
      {93, 2, 0, 0, 0, 51, {{6743, kPlain}}},
      {55, 0, 1, 0, 0, 0, {{kModel, kPlain}, {2020, kPlain}}},
      {30, 0, 5, 0, 0, 9, {{1368, kPlain}}},
      {30, 0, 4, 0, 0, 9, {{kModel, kPlain}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " class " << c.roleClass << " role " << c.role);
    body(c.type, c.roleClass, c.role);
    motion(c.motion, c.frame);
    b.mem.set32(kSpriteFrame, static_cast<U>(c.counter));
    b.mem.set32(kBody + 80, 123);
    EXPECT_EQ(draw(), c.want);
  }
  EXPECT_EQ(b.mem.u32(kBody + 84), 5144u);  // the type-55 rule's extra model
  body(48, 9);
  EXPECT_EQ(draw(), (Draws{{kModel, kPlain}}));
  b.mem.set8(kBody + 91, 0x10);
  EXPECT_EQ(draw(), (Draws{{5871, kPlain}}));
}

// Motion 463 holds a piece in three windows of nine frames (models 75 to 83)
// and throws it at frames 47, 79 and 110; a body with +967 bit 1 throws none.
TEST_F(PartHook, PiecesFlyOnlyAtTheirFrames) {
  for (bool noPieces : {false, true}) {
    SCOPED_TRACE(noPieces ? "no pieces" : "pieces");
    b.rt.heap_reset();
    b.mem.set8(kBody + 967, noPieces ? 0x02 : 0x00);
    std::vector<I> launched;
    std::vector<U> held;
    for (I frame = 40; frame <= 120; ++frame) {
      body(2, 6);
      motion(463, frame);
      const std::size_t before = tasksOf(kCaaatPiece).size();
      const Draws d = draw();
      if (tasksOf(kCaaatPiece).size() > before) launched.push_back(frame);
      if (d.size() == 2) {
        EXPECT_EQ(d[0].model, 1819u);
        held.push_back(d[1].model);
      } else {
        EXPECT_EQ(d, (Draws{{kModel, kPlain}})) << frame;
      }
    }
    std::vector<U> windows;
    for (int w = 0; w < 3; ++w)
      for (U m = 75; m <= 83; ++m) windows.push_back(m);
    EXPECT_EQ(held, windows);
    EXPECT_EQ(launched, noPieces ? std::vector<I>{} : (std::vector<I>{47, 79, 110}));
  }
}

// Frame 2 of the reload drops the magazine: a task at the hand, moving along
// its heading at two units a second.
TEST_F(PartHook, TheReloadDropsTheMagazine) {
  body(2, 6);
  motion(194, 2);
  place(kPlaced);
  EXPECT_EQ(draw(), (Draws{{691, kPlain}}));
  const std::vector<U> tasks = tasksOf(kMagazineDrop);
  ASSERT_EQ(tasks.size(), 1u);
  const U t = tasks[0];
  const Eigen::Affine3d hand = fromWords(kPlaced) * Eigen::Translation3d(-0.5, -0.4, 0) * turn(0, 0x8000, 0u - 3072);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.mem.f32(t + 32 + 4 * static_cast<U>(k)), hand.translation()(k), 1e-4);
  const double a = vesk::test::rad(b.mem.u32(t + 44));
  EXPECT_NEAR(b.mem.f32(t + 120), std::cos(a) * 2 * 0.01667, 1e-4);
  EXPECT_NEAR(b.mem.f32(t + 124), std::sin(a) * 2 * 0.01667, 1e-4);
  EXPECT_EQ(b.mem.u32(t + 80), 0u);
  EXPECT_TRUE(near(b.rt.gxu.m, kPlaced));  // the hand's matrix is back
  motion(194, 3);
  EXPECT_EQ(draw(), (Draws{{691, kPlain}}));
  EXPECT_EQ(tasksOf(kMagazineDrop).size(), 1u);
}

TEST_F(PartHook, ThePlayersHandsAndGlasses) {
  struct Case {
    I type, roleClass, motion, frame;
    Draws want;
  };
  const Case cases[] = {
      {2, 7, 194, 30, {{1814, kPlain}}},      {2, 7, 195, 99, {{1814, kPlain}}},
      {2, 7, 194, 100, {{kModel, kPlain}}},   {13, 6, 360, 0, {{875, kPlain}}},
      {14, 6, 368, 77, {{691, kPlain}}},      {14, 6, 368, 87, {{kModel, kPlain}}},
      {15, 6, 188, 20, {{1819, kPlain}}},     {15, 6, 339, 18, {{1819, kPlain}}},
      {15, 6, 339, 19, {{kModel, kPlain}}},   {2, 6, 462, 5, {{1819, kPlain}, {79, kPlain}}},
      {2, 3, 194, 30, {{kModel, kPlain}}},
      // Vardell's glasses: the second motion value's parity picks the half.
      {2, 8, 100, 41, {{kModel, kPlain}, {181 + 50 + 20, kPlain}}},
      {2, 8, 100, 199, {{kModel, kPlain}, {181 + (50 + 99) % 100, kPlain}}},
      {2, 8, 360, 41, {{kModel, kPlain}}},    {13, 8, 100, 41, {{kModel, kPlain}}},
  };
  b.mem.set16(kBody + 246, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " class " << c.roleClass << " motion " << c.motion
                                    << " frame " << c.frame);
    body(c.type, c.roleClass);
    motion(c.motion, c.frame);
    EXPECT_EQ(draw(), c.want);
  }
  body(2, 8);
  motion(100, 41);
  b.mem.set32(kFrameCounter, 0x80000065);  // unsigned
  for (std::uint8_t slot : {5, 6}) {
    b.mem.set8(kChapter, slot);
    EXPECT_EQ(draw(), (Draws{{kModel, kPlain}, {281 + (0x80000065u / 2) % 50, kPlain}}));
  }
  b.mem.set8(kChapter, 0);
  b.rt.pcModels = true;  // Vardell in the PC edition's models wears no such frame
  EXPECT_EQ(draw(), (Draws{{kModel, kPlain}}));
}

TEST_F(PartHook, TheHeroinesFaceAndGunHand) {
  struct Case {
    const char* name;
    I roleClass, motion, frame;
    I counter;
    std::uint8_t slot;
    U model;
  };
  const Case cases[] = {
      {"eyes open", 1, 100, 0, 93, 0, 1551},
      {"blink", 1, 100, 0, 92, 0, 1550},
      {"blink, a negative counter", 1, 100, 0, -1, 0, 1550},
      {"no blink in the ending", 1, 100, 0, 92, 6, 1551},
      {"an action motion", 1, 459, 0, 92, 0, 1567},
      {"a held face", 1, 391, 0, 92, 0, 1550},
      {"motion 399, shut", 1, 399, 11, 92, 0, 1550},
      {"motion 399, open", 1, 399, 13, 92, 0, 1551},
      {"the gun hand in action", 6, 672, 0, 0, 0, 1585},
      {"the hand otherwise", 6, 673, 0, 0, 0, kModel},
      {"another class", 2, 459, 0, 0, 0, kModel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body(34, c.roleClass);
    motion(c.motion, c.frame);
    b.mem.set32(kSpriteFrame, static_cast<U>(c.counter));
    b.mem.set8(kChapter, c.slot);
    EXPECT_EQ(draw(), (Draws{{c.model, kPlain}}));
  }
  // Motion 394 and 399's talking frames animate the mouth.
  body(34, 1);
  motion(394, 0);
  b.mem.set32(kFrameCounter, 41);
  EXPECT_EQ(draw(), (Draws{{1552 + 20 % 15, kPlain}}));
  motion(399, 60);
  b.mem.set32(kBody + 248, 50);  // below 56: unsigned
  EXPECT_EQ(draw(), (Draws{{1552 + (50u - 56u) % 15, kPlain}}));
  // In PC Mode, in Chapter 1's event 14, the gun hand keeps its model.
  body(34, 6);
  motion(459, 0);
  b.mem.set8(kChapter, 0);
  b.mem.set8(kEvent, 14);
  EXPECT_EQ(draw(), (Draws{{1585, kPlain}}));
  b.rt.pcMode = 1;
  EXPECT_EQ(draw(), (Draws{{kModel, kPlain}}));
  // Type 26 reaches the heroine's rule only with characters on.
  b.rt.pcMode = 0;
  b.mem.set8(kEvent, 0);
  body(26, 6);
  EXPECT_EQ(draw(), (Draws{{kModel, kPlain}}));
  b.rt.charsOn = 1;
  EXPECT_EQ(draw(), (Draws{{1585, kPlain}}));
  body(26, 1);
  EXPECT_EQ(draw(), (Draws{{kModel, kPlain}}));  // its face is its own
}

TEST_F(PartHook, TheMagicianGlowsAndFlashes) {
  struct Case {
    const char* name;
    I roleClass;
    std::uint8_t slot, glow, ownerFlash89;
    U counter756, part172;
    Draws want;
  };
  const U anim = 7210 + (20 / 2) % 25;
  const Case cases[] = {
      {"plain", 3, 0, 0, 0, 0, 0, {{anim, kPlain}, {kModel, kPlain}}},
      {"glowing in Chapter 4", 3, 3, 1, 0, 0, 0, {{anim, kPlain}, {kModel, kGlow}}},
      {"no glow elsewhere", 3, 2, 1, 0, 0, 0, {{anim, kPlain}, {kModel, kPlain}}},
      {"no glow without the switch", 3, 3, 0, 0, 0, 0, {{anim, kPlain}, {kModel, kPlain}}},
      {"no glow on a plain part", 2, 3, 1, 0, 0, 0, {{kModel, kPlain}}},
      {"flashing", 4, 3, 1, 1, 0, 0, {{7285 + 10, kFlat}, {kModel, kFlat}}},
      {"the part's own flash", 11, 0, 0, 0, 0, 3, {{7239 + 10, kPlain}, {kModel, kPlain}}},
      {"the part's flash, odd after the count", 12, 0, 0, 0, 0, 4, {{7175 + 10, kFlat}, {kModel, kFlat}}},
      {"never flat in the prologue", 4, 5, 1, 1, 1, 4, {{7285 + 10, kPlain}, {kModel, kPlain}}},
  };
  b.mem.set32(kSpriteFrame, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body(76, c.roleClass);
    b.mem.set8(kChapter, c.slot);
    b.mem.set8(kMagicianGlow, c.glow);
    b.mem.set8(kBody + 89, c.ownerFlash89);
    b.mem.set32(kBody + 756, c.counter756);
    b.mem.set32(kPart + 172, c.part172);
    EXPECT_EQ(draw(), c.want);
  }
  // Class 8 counts the owner's counter down and marks the skin flat.
  body(76, 8);
  b.mem.set8(kChapter, 0);
  b.mem.set8(kBody + 89, 0);
  b.mem.set32(kPart + 172, 0);
  b.mem.set32(kBody + 756, 4);
  b.mem.set8(kBody + 964, 0x10);
  EXPECT_EQ(draw(), (Draws{{kModel, kFlat}}));
  EXPECT_EQ(b.mem.u32(kBody + 756), 3u);
  EXPECT_EQ(b.mem.u8(kBody + 964), 0x11);
  EXPECT_EQ(draw(), (Draws{{kModel, kPlain}}));
  EXPECT_EQ(b.mem.u8(kBody + 964), 0x10);
}

}  // namespace
