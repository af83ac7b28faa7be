// The geometrizer capture on a synthetic board: the ports, flat draws through
// the data ROM's model table, the effect settings and the team-flash rule,
// the hardware writes and the PC fade.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "game/runtime/host.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"

namespace {

using U = std::uint32_t;
using vesk::game::DrawModel;

// Parameter words go to this one port. The command written before them to another port decides
// what they mean, so a test opens a command first and then sends its words here.
constexpr U kData = 0x804000;
constexpr U kModelTable = 0x2E73530;
constexpr U kCurrentTask = 0x5122A8;

// Joins the googletest fixture to a board of its own, so the memory, runtime and matrix unit that
// one test changes do not reach the next. The helpers stand for what game code does before a draw.
struct GeoTest : ::testing::Test, vesk::test::RuntimeBoard {
  // The port takes raw 32-bit words, so the float is passed as its bit pattern. A plain conversion
  // would send 1 for 1.0f instead of 0x3F800000.
  void word(float f) { rt.geo_write(kData, std::bit_cast<U>(f)); }
  // Opens the matrix command and sends twelve words: the 3x3 part, then the translation. A shorter
  // braced list is filled up with zeros, so twelve words still go out.
  void matrix(const std::array<float, 12>& m) {
    rt.geo_write(0x8000B0, 0);
    for (float f : m) word(f);
  }
  // Opens the flat draw command and sends its four words. The first, third and fourth are the key
  // looked up in the model table; the second is a header address that selects the set and takes no
  // part in the match.
  void object(U a, U b, U c, U d) {
    rt.geo_write(0x800010, 0);
    for (U w : {a, b, c, d}) rt.geo_write(kData, w);
  }
  // A task running a routine, with its word +0x50 (the effect's age or count).
  U task(U routine, U age) {
    // The draw code tells effects apart by the routine of the current task, so the task is made
    // current here as well as created.
    const U t = rt.task_create(routine, 128);
    mem.set32(t + 0x50, age);
    mem.set32(kCurrentTask, t);
    return t;
  }
  // An identity 3x3 part with a translation in elements 9 to 11, so element 0 of a captured matrix
  // reads directly as the scale applied to the draw.
  void at(float x, float y, float z) {
    gxu.m = {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z};
  }
};

constexpr std::array<float, 12> kPlace{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30};

TEST_F(GeoTest, DataWordsWithoutACommandOrPastItsParametersChangeNothing) {
  // 50 would be accepted as a focal length if that command were open. With no command open, the
  // starting 496 stays.
  rt.geo_write(kData, std::bit_cast<U>(50.0f));
  EXPECT_EQ(rt.focal, 496.0f);
  matrix(kPlace);
  word(99.0f);  // a thirteenth word
  rt.geo_write(0x8000A0, 0);
  // The light command takes three words, so the 7 is left over and must not reach the light or the
  // matrix.
  for (float f : {0.5f, 0.25f, 0.125f, 7.0f}) word(f);
  mem.map(kModelTable, 7168 * 16);
  // The matrix and light are checked through a draw, because a captured model carries the values
  // in force when it was drawn.
  object(0, 0, 0, 0);  // row 0 of an all-zero table: the first row of the key
  ASSERT_EQ(rt.drawModels.size(), 1u);
  EXPECT_EQ(rt.drawModels[0].matrix, kPlace);
  EXPECT_EQ(rt.drawModels[0].light, (std::array<float, 3>{0.5f, 0.25f, 0.125f}));
  EXPECT_EQ(rt.focal, 496.0f);
}

TEST_F(GeoTest, FocalLengthBoundsAreExclusiveAndTheCommandClearsEitherWay) {
  struct Case {
    float value, focal;
  };
  // Both limits are themselves refused, and NaN is refused too, as it fails any ordered
  // comparison. 1.5 and 9999 lie inside and are taken.
  const Case cases[] = {{1.0f, 496.0f},
                        {10000.0f, 496.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 496.0f},
                        {1.5f, 1.5f},
                        {9999.0f, 9999.0f}};
  for (const Case& c : cases) {
    rt.focal = 496.0f;
    rt.geo_write(0x800090, 0);
    word(c.value);
    EXPECT_EQ(rt.focal, c.focal) << c.value;
    // 300 is within the bounds, so it would show up as the focal length if the command were still
    // open, even after a refused value.
    word(300.0f);
    EXPECT_EQ(rt.focal, c.focal) << "the command was cleared";
  }
}

TEST_F(GeoTest, FlatDrawsUseTheLowestRowOfEqualKeys) {
  mem.map(kModelTable, 7168 * 16);
  // Fills the three key words of a row at +0, +8 and +12. The word at +4 is left alone since it is
  // not compared.
  const auto row = [&](U k, U a, U b, U c) {
    mem.set32(kModelTable + 16 * k, a);
    mem.set32(kModelTable + 16 * k + 8, b);
    mem.set32(kModelTable + 16 * k + 12, c);
  };
  row(0, 1, 1, 1);  // the all-zero key is taken by another row
  // Row 200 is written before row 100, so the expected 100 comes from the row number and not from
  // the order of writing.
  row(200, 0x11, 0x22, 0x33);
  row(100, 0x11, 0x22, 0x33);
  row(7167, 0x11, 0x22, 0x33);
  row(7000, 0x99, 0, 0);
  matrix(kPlace);
  object(0x11, 0x800C10, 0x22, 0x33);
  object(0x99, 0, 0, 0);
  object(0x12, 0, 0x22, 0x33);  // no such key
  ASSERT_EQ(rt.drawModels.size(), 2u);
  EXPECT_EQ(rt.drawModels[0].model, 100u);
  EXPECT_EQ(rt.drawModels[0].set, 1) << "from the header-RAM address";
  EXPECT_EQ(rt.drawModels[0].partId, -1);
  EXPECT_EQ(rt.drawModels[1].model, 7000u);
  EXPECT_EQ(rt.drawModels[1].set, -1);
  // The braces give infinity for the first element and zeros for the other eleven. One non-finite
  // element is enough to drop the draw, and on this path nanDraws does not count it.
  matrix({std::numeric_limits<float>::infinity()});
  object(0x99, 0, 0, 0);
  EXPECT_EQ(rt.drawModels.size(), 2u) << "dropped silently";
  EXPECT_EQ(rt.nanDraws, 0u);
}

// The same search as in the fixture's test, but here the table comes from region files that a Host
// loads, not from words set in memory.
TEST(GeoRegions, FlatDrawsFindTheLowestModelRecordOfAKeyInTheDataRom) {
  // The key is made of a model record's texture start, stream word and limit;
  // its header start is not part of it.
  using vesk::test::ArcadeRegions;
  vesk::test::TempDir dir;
  ArcadeRegions regions;
  const auto stream = ArcadeRegions::stream({0, 0, 0}, {1, 1, 1}, {});
  // Records 7100 and 300 differ in the last argument alone, the header start, so they share a key
  // and 300 must win. Record 301 has another stream start and so a key of its own.
  regions.model(7100, 0x100, stream, 0x40, 0x10);
  regions.model(300, 0x100, stream, 0x40, 0x20);
  regions.model(301, 0x200, stream, 0x40, 0x10);
  regions.write(dir.path().string());
  dir.write("copro_data.bin", std::string(0x400, '\0'));
  vesk::game::Host host;
  std::string error;
  // The assertion ends the test on a failed load, before host.runtime is dereferenced below.
  ASSERT_TRUE(host.load(dir.path().string(), "", "", error)) << error;
  vesk::game::Runtime& rt = *host.runtime;
  rt.geo_write(0x8000B0, 0);
  for (float f : kPlace) rt.geo_write(kData, std::bit_cast<U>(f));
  const auto object = [&](U uv, U header, U streamWord, U limit) {
    rt.geo_write(0x800010, 0);
    for (U w : {uv, header, streamWord, limit}) rt.geo_write(kData, w);
  };
  // The shift binds tighter than the or, so the stream word is 0x800100: the stream start with bit
  // 23 set. The third draw leaves that bit out and finds nothing.
  object(0x40, 0x800C00, 0x100 | 1u << 23, 100);
  object(0x40, 0, 0x200 | 1u << 23, 100);
  object(0x40, 0, 0x200, 100);  // the record says the model exists: no match
  ASSERT_EQ(rt.drawModels.size(), 2u);
  EXPECT_EQ(rt.drawModels[0].model, 300u);
  EXPECT_EQ(rt.drawModels[0].set, 1);
  EXPECT_EQ(rt.drawModels[0].matrix, kPlace);
  EXPECT_EQ(rt.drawModels[1].model, 301u);
}

TEST_F(GeoTest, HeaderRamSetsByRange) {
  // From 0x800800 a set spans 0x400 bytes: 0x8016FF lies 0xEFF past it, which gives set 3, and
  // 0x8026FF lies 0x1EFF past it, which gives 7. An address far outside, such as 0x1234, gives
  // 0xFFFF.
  const std::pair<U, std::uint16_t> cases[] = {{0x1234, 0xFFFF}, {0x800800, 0},   {0x800AFF, 0},   {0x800B00, 0},
                                               {0x800C00, 1},    {0x8016FF, 3},   {0x800400, 959}, {0x80EC10, 1017},
                                               {0x802000, 6},    {0x8026FF, 7},   {0x803000, 0}};
  for (const auto& [address, set] : cases) EXPECT_EQ(rt.header_ram_flat(address), set) << std::hex << address;
}

TEST_F(GeoTest, ModelDrawTakesTheContextAndDropsNonFiniteMatrices) {
  const U t = task(0x1234, 0);
  at(1, 2, 3);
  rt.fade = 40;
  rt.header = 0x800C00;
  rt.geo_draw_model(55);
  // The body and part fields are set after the first draw, which must keep part 0: a captured
  // model holds the context of its own moment.
  rt.body = 0x540000;
  rt.part = 0x540100;
  rt.partId = 9;
  rt.bossPart = 0x540200;
  // Draws like geo_draw_model and also stores the translation at the given address, where z, here
  // 3, lands at +8.
  rt.geo_matrix_position(56, 0x541000);
  ASSERT_EQ(rt.drawModels.size(), 2u);
  const DrawModel& a = rt.drawModels[0];
  EXPECT_EQ(a.model, 55u);
  EXPECT_EQ(a.task, t);
  EXPECT_EQ(a.fade, 40);
  EXPECT_EQ(a.set, 1);
  EXPECT_EQ(a.part, 0u);
  const DrawModel& b = rt.drawModels[1];
  EXPECT_EQ(b.body, 0x540000u);
  EXPECT_EQ(b.part, 0x540100u);
  EXPECT_EQ(b.bossPart, 0x540200u);
  EXPECT_EQ(b.partId, 9);
  EXPECT_EQ(mem.f32(0x541008), 3.0f) << "the translation written back";

  // With the header cleared, set 7 can come only from the address passed in, which must apply to
  // that one draw.
  rt.header = 0;
  rt.geo_draw_header(57, 0x802400);
  EXPECT_EQ(rt.drawModels.back().set, 7);
  EXPECT_EQ(rt.header, 0u) << "restored";

  // One NaN in the 3x3 part drops the draw. Unlike a flat draw from the ports, this one is counted
  // in nanDraws.
  gxu.m[4] = std::numeric_limits<float>::quiet_NaN();
  rt.geo_draw_model(58);
  EXPECT_EQ(rt.drawModels.size(), 3u);
  EXPECT_EQ(rt.nanDraws, 1u);
}

TEST_F(GeoTest, ShotFlashScaleShrinksTheThreeByThreePartOnly) {
  // Routine 0x95140 marks a shot flash. The second task draws the same model at the same matrix
  // under another routine, so the routine alone decides the scaling.
  task(0x95140, 0);
  gxu.m = kPlace;
  rt.shotFlashScale = 0.5f;
  rt.geo_draw_model(1000);
  task(0x1234, 0);
  rt.geo_draw_model(1000);
  ASSERT_EQ(rt.drawModels.size(), 2u);
  EXPECT_EQ(rt.drawModels[0].matrix, (std::array<float, 12>{0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 10, 20, 30}));
  EXPECT_EQ(rt.drawModels[1].matrix, kPlace) << "not a shot flash";
}

TEST_F(GeoTest, HiddenEffectsAndWhiteFlashModels) {
  struct Case {
    const char* name;
    U routine, model, header;
    bool drawn;
    U drawnAs;
  };
  // All the options are on at once, so the plain case also shows that together they leave an
  // ordinary model alone.
  rt.hitSparksOff = true;
  rt.bloodParticlesOff = true;
  rt.muzzleFlashOff = true;
  rt.trailerMode = true;
  rt.mixedModels = 1;
  rt.mixMask = 1u << 2;  // the bosses in the PC look
  // Effects are hidden either by the routine of the task or by the model number, as with model 431
  // under an ordinary routine. A white flash model is swapped for its partner, 7270 for 7484, and
  // dropped when it has none.
  const Case cases[] = {
      {"hit spark", 0x30E50, 5, 0, false, 0},        {"blood routine", 0x44E70, 5, 0, false, 0},
      {"blood model", 0x1234, 431, 0, false, 0},     {"muzzle flash", 0x44CF0, 5, 0, false, 0},
      {"trailer hides 1013", 0x1234, 1013, 0, false, 0}, {"plain", 0x1234, 5, 0, true, 5},
      {"white flash", 0x1234, 7270, 0x802400, true, 7484}, {"white without partner", 0x1234, 7271, 0x802400, false, 0},
  };
  for (const Case& c : cases) {
    rt.drawModels.clear();
    task(c.routine, 0);
    rt.header = c.header;
    at(0, 0, 10);
    rt.geo_draw_model(c.model);
    ASSERT_EQ(rt.drawModels.size(), c.drawn ? 1u : 0u) << c.name;
    if (!c.drawn) continue;
    EXPECT_EQ(rt.drawModels[0].model, c.drawnAs) << c.name;
    // The swapped white flash loses its header set too: 0x802400 would otherwise give set 7.
    EXPECT_EQ(rt.drawModels[0].set, -1) << c.name;
  }
}

struct TeamFlashTest : GeoTest {
  TeamFlashTest() {
    mem.set32(0xCA738, 1000);  // seat 0's flash models start here
    mem.set32(0xCA73C, 1100);  // seat 1's
    rt.cpuSeatMask = 2;        // the CPU player is seat 1
  }
  // A flash of a seat at an age, at a screen spot.
  void flash(int seat, U age, float x = 0) {
    // The age goes into the task and into the model number, so flash(0, 2) draws model 1002. Task
    // and matrix must be in place first because the draw reads both.
    task(0x95140, age);
    at(x, 0, 10);
    rt.geo_draw_model((seat ? 1100 : 1000) + age);
  }
};

TEST_F(TeamFlashTest, SettingByAgeForTheCpuTeammate) {
  struct Case {
    int setting;
    bool spark;
    U age;
    float scale;  // 0: not drawn
  };
  // Setting 2 shrinks a teammate's flash to 0.45 up to age 3 and a spark to 0.6 up to age 20, then
  // hides them. Setting 3 hides them from age 0, while 0 and 1 leave them at full size.
  const Case cases[] = {{0, false, 4, 1.0f},  {1, false, 9, 1.0f}, {2, false, 3, 0.45f}, {2, false, 4, 0},
                        {3, false, 0, 0},     {2, true, 20, 0.6f}, {2, true, 21, 0},     {3, true, 0, 0},
                        {0, true, 30, 1.0f}};
  for (const Case& c : cases) {
    rt.teamFlash = c.setting;
    rt.drawModels.clear();
    // A new frame number makes the runtime forget the effects remembered for merging, so cases at
    // the same spot do not affect one another.
    ++rt.frameNumber;
    if (c.spark) {
      task(0x95630, c.age);
      at(0, 0, 10);
      rt.geo_draw_model(1633);
    } else {
      flash(1, c.age);
    }
    const std::string name = std::to_string(c.setting) + (c.spark ? " spark " : " flash ") + std::to_string(c.age);
    ASSERT_EQ(rt.drawModels.size(), c.scale > 0 ? 1u : 0u) << name;
    if (c.scale > 0) {
      EXPECT_FLOAT_EQ(rt.drawModels[0].matrix[0], c.scale) << name;
    }
  }
  rt.teamFlash = 3;
  rt.drawModels.clear();
  flash(0, 2);
  EXPECT_EQ(rt.drawModels.size(), 1u) << "the player's own flash always draws";
}

TEST_F(TeamFlashTest, OwnFlashMergesAwayAReducedTeammateFlashAtTheSameSpot) {
  rt.teamFlash = 2;
  rt.geo_draw_model(1);  // another model first, which stays
  flash(1, 2, 1.0f);
  ASSERT_EQ(rt.drawModels.size(), 2u);
  EXPECT_FLOAT_EQ(rt.drawModels[1].matrix[0], 0.45f);
  flash(0, 2, 1.2f);  // x 0.12 and 0.10: within 0.03
  // The count stays at 2 because the teammate's model is taken out as the own flash goes in.
  ASSERT_EQ(rt.drawModels.size(), 2u);
  EXPECT_EQ(rt.drawModels[0].model, 1u);
  EXPECT_EQ(rt.drawModels[1].model, 1002u);
  EXPECT_FLOAT_EQ(rt.drawModels[1].matrix[0], 1.0f);
  EXPECT_EQ(rt.teamFx.size(), 1u);

  flash(1, 2, 1.2f);
  EXPECT_EQ(rt.drawModels.size(), 2u) << "a reduced flash on an own one is merged away";
  flash(1, 3, 1.2f);
  EXPECT_EQ(rt.drawModels.size(), 3u) << "another age is another flash";
  ++rt.frameNumber;
  // In the same frame this would replace the teammate's age 3 flash and leave three models. The
  // list itself is not cleared by a new frame number, so both stay.
  flash(0, 3, 1.2f);
  EXPECT_EQ(rt.drawModels.size(), 4u) << "last frame's effects are forgotten";
}

TEST_F(TeamFlashTest, SeatCharactersTellWhoseFlashItIs) {
  // With seat characters the flash model names the character: hero 1 (kind 0)
  // or hero 2 (kind 1). The seat playing that character is the flash's seat.
  struct Case {
    std::array<int, 2> characters;
    int ownSeat;
    bool reduced;
  };
  const Case cases[] = {
      {{2, 1}, -1, true},   // seat 1, the CPU, plays hero 1
      {{1, 2}, -1, false},  // seat 0 plays hero 1
      {{1, 1}, 1, true},    // both do: this computer's seat is taken, and it is the CPU's
      {{5, 6}, -1, false},  // nobody: the seat stays 0
  };
  rt.teamFlash = 2;
  rt.pcMode = 1;
  for (const Case& c : cases) {
    rt.seatCharacters[0] = c.characters[0];
    rt.seatCharacters[1] = c.characters[1];
    rt.ownSeat = c.ownSeat;
    rt.drawModels.clear();
    ++rt.frameNumber;
    // Model 1001 is drawn in all the cases and belongs to hero 1, so the result depends only on
    // who plays that character.
    flash(0, 1);
    ASSERT_EQ(rt.drawModels.size(), 1u);
    EXPECT_FLOAT_EQ(rt.drawModels[0].matrix[0], c.reduced ? 0.45f : 1.0f) << c.characters[0] << c.characters[1];
  }
}

TEST_F(GeoTest, BrightnessRegisterWhiteIndexAndPaletteWrites) {
  // Bit 15 switches the white index on: the same low bits without it, 0x0005 below, give -1.
  // paletteWhite also needs the flash word at 0x51F704 to be set.
  rt.hw_write32(0x1800124, 0x8005);
  EXPECT_EQ(rt.brightWord, 0x8005);
  EXPECT_EQ(rt.whiteIndex, 0x1A);
  EXPECT_EQ(rt.paletteWhite(), -1) << "no flash running";
  mem.set16(0x51F704, 1);
  EXPECT_EQ(rt.paletteWhite(), 0x1A);
  mem.set16(0x51F9AC, 1);
  EXPECT_EQ(rt.paletteWhite(), -1) << "the grey palette hides the white flash";
  rt.hw_write32(0x1800124, 0x0005);
  EXPECT_EQ(rt.whiteIndex, -1);

  mem.set32(0x51F9B4, 4);
  // The port is 16 bits wide, so the low half 0x1234 is stored and the upper half is lost.
  rt.hw_write32(0x180248E, 0xABCD1234);
  EXPECT_EQ(mem.u16(0x180248E), 0x1234);
  EXPECT_EQ(rt.magicianColour, 4);
  rt.hw_write32(0x800090, 0);
  rt.hw_write32(kData, std::bit_cast<U>(600.0f));
  EXPECT_EQ(rt.focal, 600.0f) << "the geometrizer ports go to geo_write";
}

TEST_F(GeoTest, PcFadeRunsByFrames) {
  rt.frameNumber = 100;
  // The length is in milliseconds and is kept as frames at 60 a second: 1500 * 60 / 1000 = 90. The
  // fade therefore runs from frame 100 to 190, and frame 145 is halfway at 1.5.
  rt.pcFadeStart(1.0f, 2.0f, 1500);
  EXPECT_EQ(rt.fadeFrames, 90);
  rt.frameNumber = 145;
  EXPECT_FLOAT_EQ(rt.pcFadeLevel(), 1.5f);
  rt.frameNumber = 189;
  EXPECT_LT(rt.pcFadeLevel(), 2.0f);
  rt.frameNumber = 190;
  EXPECT_EQ(rt.pcFadeLevel(), 2.0f);
  // 10 milliseconds is less than a frame, yet the start level still shows on frame 190 and the end
  // level follows on the next.
  rt.pcFadeStart(0.5f, 3.0f, 10);
  EXPECT_EQ(rt.pcFadeLevel(), 0.5f);
  rt.frameNumber = 191;
  EXPECT_EQ(rt.pcFadeLevel(), 3.0f) << "done in one frame";

  // With the PC models, a new fade mark and the full-white word start the fade.
  rt.pcModels = true;
  mem.set32(0x517CA0, 1);
  mem.set32(0x517CA4, 32);
  // The previous fade went to 3.0 from frame 190, so a target of 2.0 and a start at 191 show that
  // this register write began a new one.
  rt.hw_write32(0x1800124, 0x8000);
  EXPECT_EQ(rt.fadeTo, 2.0f);
  EXPECT_EQ(rt.fadeStart, 191u);
  rt.hw_write32(0x1800124, 0x8000);
  EXPECT_EQ(rt.fadeStart, 191u) << "the same mark starts nothing";
}

}  // namespace
