// The models that draw a creature part, and colour-row texts.
#include "assets/part_draw.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using vesk::ColorRowPair;
using vesk::PartDrawState;
using Models = std::vector<std::uint32_t>;

// None of the rules' expected models has this number, so a D in a result can only be the part's
// own model passed through.
constexpr std::int32_t D = 4242;  // the part's own model

// Six plain ints in a fixed order: two swapped values still compile and quietly test another rule.
PartDrawState state(int type, int part, int kind, int motion, int frame, int ticks, int class0 = 0,
                    bool noExtra = false) {
  PartDrawState s;
  s.type = type;
  s.part = part;
  s.kind = kind;
  s.motion = motion;
  s.frame = frame;
  s.ticks = ticks;
  s.class0 = class0;
  s.model = D;
  s.noExtra = noExtra;
  return s;
}

TEST(PartDrawModels, RulesByBodyMotionFrameAndClock) {
  struct Case {
    const char* name;
    PartDrawState state;
    Models models;
  };
  // Model order counts, since the vectors are compared element by element: body 50 puts the
  // animated model before D, body 2 puts it after. The blink rows fit ticks % 90 < 3 with C++
  // remainders, so -5 stays -5 and gives 1550. The motion 394 rows fit 1552 + ticks / 2 % 15:
  // ticks 28 gives 1552 + 14 = 1566, and ticks 30 wraps to 1552. Body 2's kind 8 rows fit 181 +
  // frame / 2, so frame 7 gives 184.
  const Case cases[] = {
      // Body 34's face (kind 1) in motion 399, by frame.
      {"399 f54", state(34, 0, 1, 399, 54, 0), {1565}},
      {"399 f55", state(34, 0, 1, 399, 55, 0), {1566}},
      {"399 f56", state(34, 0, 1, 399, 56, 0), {1552}},
      {"399 f68", state(34, 0, 1, 399, 68, 0), {1564}},
      {"399 f69", state(34, 0, 1, 399, 69, 0), {1551}},
      {"399 f11", state(34, 0, 1, 399, 11, 0), {1550}},
      {"399 f95", state(34, 0, 1, 399, 95, 0), {1550}},
      // Another motion: blinks 3 ticks in every 90.
      {"blink t0", state(34, 0, 1, 100, 1, 0), {1550}},
      {"blink t2", state(34, 0, 1, 100, 1, 2), {1550}},
      {"blink t3", state(34, 0, 1, 100, 1, 3), {1551}},
      {"blink t89", state(34, 0, 1, 100, 1, 89), {1551}},
      {"blink t90", state(34, 0, 1, 100, 1, 90), {1550}},
      {"blink t-5", state(34, 0, 1, 100, 1, -5), {1550}},
      // Motion 394 runs through 15 faces, two ticks each.
      {"394 t0", state(34, 0, 1, 394, 1, 0), {1552}},
      {"394 t1", state(34, 0, 1, 394, 1, 1), {1552}},
      {"394 t28", state(34, 0, 1, 394, 1, 28), {1566}},
      {"394 t29", state(34, 0, 1, 394, 1, 29), {1566}},
      {"394 t30", state(34, 0, 1, 394, 1, 30), {1552}},
      {"M34 face", state(34, 0, 1, 460, 1, 0), {1567}},
      {"391 face", state(34, 0, 1, 391, 1, 50), {1550}},
      {"M34 kind 6", state(34, 0, 6, 672, 1, 0), {1585}},
      {"kind 6 other", state(34, 0, 6, 673, 1, 0), {D}},
      {"34 other kind", state(34, 0, 2, 460, 1, 0), {D}},
      // Body 30's part 5 flickers between two models.
      {"30 part 5", state(30, 5, 0, 0, 0, 3), {1368}},
      {"30 part 5 t-1", state(30, 5, 0, 0, 0, -1), {1366}},  // -1 mod 2 is -1
      {"30 part 4", state(30, 4, 0, 0, 0, 3), {D}},
      // The animated model comes first, then the part's own.
      {"50 part 1", state(50, 1, 0, 0, 0, 123), {5144, D}},
      {"50 part 2", state(50, 2, 0, 0, 0, 123), {D}},
      {"69 part 1", state(69, 1, 0, 0, 0, 99), {6594, D}},
      {"64 class 27", state(64, 3, 0, 0, 0, 51, 27), {D, 6895}},
      {"64 class 0", state(64, 3, 0, 0, 0, 51, 0), {D}},
      {"76 kind 3", state(76, 0, 3, 0, 0, 4), {7212, D}},
      {"76 kind 4", state(76, 0, 4, 0, 0, 50), {7285, D}},
      {"76 kind 11", state(76, 0, 11, 0, 0, 1), {7239, D}},
      {"76 kind 12", state(76, 0, 12, 0, 0, 49), {7199, D}},
      {"76 kind 5", state(76, 0, 5, 0, 0, 49), {D}},
      // The human bodies.
      {"2 kind 8", state(2, 0, 8, 100, 7, 0), {D, 184}},
      {"2 kind 8 no extra", state(2, 0, 8, 100, 7, 0, 0, true), {D}},
      {"2 kind 8 f-3", state(2, 0, 8, 100, -3, 0), {D, 180}},
      {"13 kind 8", state(13, 0, 8, 100, 7, 0), {D}},
      {"2 kind 6 360", state(2, 0, 6, 360, 7, 0), {875}},
      {"2 kind 8 360", state(2, 0, 8, 360, 7, 0), {D}},
      {"14 kind 6 195", state(14, 0, 6, 195, 1, 0), {691}},
      {"15 kind 6 369 f86", state(15, 0, 6, 369, 86, 0), {691}},
      {"15 kind 6 369 f87", state(15, 0, 6, 369, 87, 0), {D}},
      {"2 kind 6 339 f18", state(2, 0, 6, 339, 18, 0), {1819}},
      {"2 kind 6 188 f20", state(2, 0, 6, 188, 20, 0), {1819}},
      {"2 kind 6 188 f41", state(2, 0, 6, 188, 41, 0), {D}},
      {"13 kind 7 194 f30", state(13, 0, 7, 194, 30, 0), {1814}},
      {"13 kind 7 194 f29", state(13, 0, 7, 194, 29, 0), {D}},
      {"other body", state(3, 1, 8, 100, 7, 0), {D}},
  };
  // Starts with stale entries and is reused for all rows, so the test passes only when
  // partDrawModels replaces the contents instead of appending to them.
  Models out = {1, 2, 3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vesk::partDrawModels(c.state, out);
    EXPECT_EQ(out, c.models);
  }
}

TEST(PartDrawModels, ExtraModelsCoverEveryModelTheRulesAdd) {
  EXPECT_EQ(vesk::partDrawExtraModels(30), (Models{1367, 1368}));
  EXPECT_TRUE(vesk::partDrawExtraModels(3).empty());
  const Models human = vesk::partDrawExtraModels(2);
  // An ASSERT, because the lines below read the first five entries and the last one. The ends fit
  // four single models followed by the 100 numbers from 181 to 280.
  ASSERT_EQ(human.size(), 104u);
  EXPECT_EQ(Models(human.begin(), human.begin() + 5), (Models{1814, 875, 691, 1819, 181}));
  EXPECT_EQ(human.back(), 280u);
  EXPECT_EQ(vesk::partDrawExtraModels(13), human);
  // Fits the face models 1550 to 1567, which are 18, plus 1585 from kind 6.
  EXPECT_EQ(vesk::partDrawExtraModels(34).size(), 19u);
  EXPECT_EQ(vesk::partDrawExtraModels(76).size(), 100u);
  // Every model a rule gives for a body, over a sweep of states, is listed.
  for (int type : {2, 30, 34, 50, 64, 69, 76}) {
    SCOPED_TRACE(type);
    const Models listed = vesk::partDrawExtraModels(type);
    const std::set<std::uint32_t> known(listed.begin(), listed.end());
    Models out;
    // Each pair of kind and motion runs over 34 frames and 29 tick values. The class passed is 27
    // because the table above has body 64 adding a model for class 27 and none for class 0.
    for (int kind : {1, 3, 4, 6, 7, 8, 11, 12})
      for (int motion : {100, 188, 194, 339, 360, 368, 394, 399, 460})
        for (int frame = 0; frame < 100; frame += 3)
          for (int ticks = 0; ticks < 200; ticks += 7) {
            vesk::partDrawModels(state(type, 1, kind, motion, frame, ticks, 27), out);
            for (std::uint32_t m : out) {
              if (m != std::uint32_t(D)) {
                EXPECT_TRUE(known.count(m)) << m;
              }
            }
          }
  }
}

TEST(ColorRows, TextsParseUpToTheFirstMalformedPair) {
  struct Case {
    const char* text;
    std::vector<ColorRowPair> pairs;
  };
  // Pairs read before the bad spot are kept: "5:39 x 7:81" gives 5:39 and drops 7:81, although
  // that pair is well formed. 4294967297 is 2^32 + 1, which leaves 1.
  const Case cases[] = {
      {"5:39 7:81", {{5, 39}, {7, 81}}},
      {"5:39 x 7:81", {{5, 39}}},
      {"5:39x7:81", {{5, 39}}},
      {"5:39  7:81", {{5, 39}, {7, 81}}},
      {"5 7:81", {}},
      {"5:", {}},
      {"", {}},
      {nullptr, {}},
      {"  -3:+4 ", {{-3, 4}}},
      {"4294967297:2", {{1, 2}}},  // cut to 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "null");
    EXPECT_EQ(vesk::parseColorRows(c.text), c.pairs);
  }
}

// EXPECT_STREQ tells an empty string from a null pointer, so an area without rows has to give ""
// here.
TEST(ColorRows, BuiltInAreaRows) {
  EXPECT_STREQ(vesk::arcadeAreaColorRows(0, 1), "7:81 9:28");
  EXPECT_STREQ(vesk::arcadeAreaColorRows(3, 12), "1:34 5:15 13:37 21:16 23:17");
  EXPECT_STREQ(vesk::arcadeAreaColorRows(0, 2), "");
  EXPECT_STREQ(vesk::arcadeAreaColorRows(4, 1), "");
  EXPECT_STREQ(vesk::arcadeAreaColorRows(-1, 1), "");
  // The parser stops at a malformed pair, so the full count also shows that this built-in text is
  // well formed up to its eighth pair.
  EXPECT_EQ(vesk::parseColorRows(vesk::arcadeAreaColorRows(1, 7)).size(), 8u);
}

}  // namespace
