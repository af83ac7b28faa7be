// Rainbow blood: the settings, the frame's colours from the game's rainbow
// or the hue wheel, the menu's colour steps, and each creature's own hue.
#include <gtest/gtest.h>

#include "game/mods/builtin_mods.h"
#include "tests/support/runtime_board.h"

namespace {

using namespace vesk::game;

constexpr std::uint32_t kRainbow = 0xAB120;
constexpr std::uint32_t kBody = 0x560000;

struct RainbowBlood : ::testing::Test {
  vesk::test::RuntimeBoard b;
  void TearDown() override {
    // The creatures are tracked for the mod or for a custom blood colour, so both are switched off
    // before the frame call that forgets them.
    rainbowBloodConfigure(false, {});
    customWoundBlood() = -1;
    creatureBloodFrame(b.rt);  // forgets the creatures
  }
  // A game rainbow whose entry i is pure red at 31 with green i / 3.
  void gameRainbow() {
    // Red fills the low five bits and green the next five. Each green level lasts three entries,
    // so entry 45 has green 15; the tests read the entry off the green channel.
    for (std::uint32_t i = 0; i < 90; ++i) b.mem.set16(kRainbow + 2 * i, static_cast<std::uint16_t>(31 | ((i / 3) << 5)));
  }
  void drawBody(std::uint32_t body, std::int16_t type, std::uint64_t frame) {
    // Offset 204 of a body's record holds its type.
    b.mem.set16(body + 204, static_cast<std::uint16_t>(type));
    DrawModel d;
    d.body = body;
    // Two models of one body, as a creature drawn in parts. The list is replaced, so other bodies
    // count as not drawn in this frame.
    b.rt.drawModels = {d, d};
    b.rt.frameNumber = frame;
    creatureBloodFrame(b.rt);
  }
};

TEST_F(RainbowBlood, SettingsTexts) {
  rainbowBloodConfigure(true, {});
  RainbowBloodSettings s = rainbowBloodSettings();
  EXPECT_TRUE(s.enabled);
  EXPECT_FALSE(s.together);
  EXPECT_EQ(s.speed, 0.2f);
  EXPECT_EQ(s.creature, 1);
  EXPECT_EQ(s.hud, 0);
  EXPECT_FALSE(s.menu);
  rainbowBloodConfigure(true, {{"colours", "Together"}, {"speed", "Fast"}, {"creature", "Own Colour Each"},
                               {"hud", "Both"}, {"menu", "Rainbow"}});
  s = rainbowBloodSettings();
  EXPECT_TRUE(s.together);
  EXPECT_EQ(s.speed, 4.0f / 9.0f);
  EXPECT_EQ(s.creature, 0);
  EXPECT_EQ(s.hud, 3);
  EXPECT_TRUE(s.menu);
  // "fast" is not "Fast" and gives the default speed, while both spellings of the creature's own
  // colour are accepted.
  rainbowBloodConfigure(true, {{"speed", "fast"}, {"creature", "Own Color Each"}, {"hud", "HUD"}});
  EXPECT_EQ(rainbowBloodSettings().speed, 0.2f);
  EXPECT_EQ(rainbowBloodSettings().creature, 0);
  EXPECT_EQ(rainbowBloodSettings().hud, 2);
  rainbowBloodConfigure(true, {{"speed", "Still"}, {"creature", "Off"}});
  EXPECT_EQ(rainbowBloodSettings().speed, 0.0f);
  EXPECT_EQ(rainbowBloodSettings().creature, 2);
}

TEST_F(RainbowBlood, FrameColoursFromTheGameRainbowOrTheWheel) {
  float rgb[3] = {9, 9, 9};
  EXPECT_FALSE(rainbowColour(b.rt, 0, rgb, false)) << "the mod off";
  // A refused call leaves the colour as it was.
  EXPECT_EQ(rgb[0], 9.0f);
  // Standing still, the colour depends on the phase alone and not on the frame number.
  rainbowBloodConfigure(true, {{"speed", "Still"}});
  // No game rainbow: the hue wheel; a third of a turn is green.
  ASSERT_TRUE(rainbowColour(b.rt, 1.0f / 3, rgb, false));
  EXPECT_NEAR(rgb[0], 0.0f, 1e-6f);
  EXPECT_NEAR(rgb[1], 1.0f, 1e-6f);
  EXPECT_NEAR(rgb[2], 0.0f, 1e-6f);
  // One entry without a saturated channel keeps the wheel.
  gameRainbow();
  // This entry has 1 in each channel and none at 31. One such entry among the 90 is enough for the
  // whole table to be refused.
  b.mem.set16(kRainbow + 2 * 89, 0x0421);
  rainbowColour(b.rt, 0.5f, rgb, false);
  // The game's table has red at 1 in all its other entries, so a red of 0 shows that the wheel was
  // used.
  EXPECT_NEAR(rgb[0], 0.0f, 1e-6f) << "cyan from the wheel";

  // The game's rainbow, blended between entries.
  gameRainbow();
  rainbowBloodConfigure(true, {{"speed", "Still"}, {"menu", "Rainbow"}});
  // Halfway between entries 10 and 11. Both have green 3, as 10 / 3 and 11 / 3 are whole
  // divisions, so the blend is 3 / 31.
  ASSERT_TRUE(rainbowColour(b.rt, 10.5f / 90, rgb, false));
  EXPECT_EQ(rgb[0], 1.0f);
  EXPECT_NEAR(rgb[1], (3 + 0.5f * 0) / 31.0f + 0.5f * (11 / 3 - 10 / 3) / 31.0f, 1e-5f);
  // Together: a splash takes the common colour, the HUD its own phase.
  rainbowBloodConfigure(true, {{"speed", "Still"}, {"colours", "Together"}});
  b.rt.frameNumber = 0;
  // The splash's own phase of 0.5 is ignored; with the last argument true it counts, and 0.5 * 90
  // is entry 45 with green 15.
  rainbowColour(b.rt, 0.5f, rgb, false);
  EXPECT_EQ(rgb[1], 0.0f) << "entry 0";
  rainbowColour(b.rt, 0.5f, rgb, true);
  EXPECT_EQ(rgb[1], 15.0f / 31.0f) << "entry 45";
}

TEST_F(RainbowBlood, TheMenuStepsEveryThreeSeconds) {
  gameRainbow();
  // The menu's colour is asked for without a runtime, so the game's table has to be copied
  // beforehand.
  rainbowTableCache(b.rt);
  float rgb[3];
  EXPECT_FALSE(rainbowMenuColour(0, rgb, false)) << "the mod off";
  rainbowBloodConfigure(true, {});
  EXPECT_FALSE(rainbowMenuColour(0, rgb, false)) << "the menu setting off";
  rainbowBloodConfigure(true, {{"menu", "Rainbow"}});
  float a[3], c[3], d[3];
  ASSERT_TRUE(rainbowMenuColour(0.0, a, false));
  rainbowMenuColour(2.9, c, false);
  rainbowMenuColour(3.0, d, false);
  EXPECT_EQ(a[1], c[1]);
  // A twelfth of 90 entries is 7.5, between entries 7 and 8, which both have green 2.
  EXPECT_EQ(d[1], 2.0f / 31.0f) << "a twelfth on: entry 7";
  // With true the colour glides instead of stepping, at the same 2.5 entries a second: 0.6 s gives
  // 1.5, between two entries with green 0.
  rainbowMenuColour(0.6, rgb, true);  // entry 1.5 of 90
  EXPECT_NEAR(rgb[1], 0.0f, 1e-6f);
}

TEST_F(RainbowBlood, EachCreatureKeepsItsOwnHue) {
  // The result carries a mode as well as a hue: -1 is none, below 1 the creature's own hue, from 2
  // the rainbow cycle, from 4 a body without a hue of its own in that cycle, and from 6 the
  // setting "Off".
  EXPECT_EQ(creatureBloodHue(kBody), -1.0f) << "the mod off";
  rainbowBloodConfigure(true, {{"creature", "Own Color Each"}});
  drawBody(kBody, 0, 100);
  const float hue = creatureBloodHue(kBody);
  EXPECT_GE(hue, 0.08f);
  EXPECT_LE(hue, 0.92f);
  drawBody(kBody, 0, 220);
  EXPECT_EQ(creatureBloodHue(kBody), hue) << "drawn within 120 frames";
  // 341 - 220 = 121 frames, one more than the gap that keeps a hue.
  drawBody(kBody, 0, 341);
  EXPECT_NE(creatureBloodHue(kBody), hue) << "after a longer gap a new hue";
  const float later = creatureBloodHue(kBody);
  // Drawn in the very next frame, so only the changed type can bring the new hue: the record now
  // holds another creature.
  drawBody(kBody, 1, 342);
  EXPECT_NE(creatureBloodHue(kBody), later) << "another body type";

  rainbowBloodConfigure(true, {{"creature", "Rainbow Cycle"}});
  EXPECT_GE(creatureBloodHue(kBody), 2.0f);
  EXPECT_LT(creatureBloodHue(kBody), 3.0f);
  // A fixed fraction from the body's address: the product wraps at 32 bits and its upper 16 bits,
  // divided by 65536, lie from 0 to below 1.
  const float h = static_cast<float>((kBody * 0x9E3779B1u) >> 16) / 65536.0f;
  for (const int type : {35, 14}) {
    drawBody(kBody + 0x400, static_cast<std::int16_t>(type), 342);
    EXPECT_EQ(creatureBloodHue(kBody + 0x400), 4 + static_cast<float>(((kBody + 0x400) * 0x9E3779B1u) >> 16) / 65536.0f)
        << "a boss or a person has no hue of its own: " << type;
  }
  rainbowBloodConfigure(true, {{"creature", "Off"}});
  EXPECT_EQ(creatureBloodHue(kBody), 6 + h);
  EXPECT_EQ(creatureBloodHue(0), -1.0f);

  // Only a custom blood colour: tracked creatures their own hue, others none.
  rainbowBloodConfigure(false, {});
  customWoundBlood() = 0x00FF00;
  drawBody(kBody, 0, 343);
  const float own = creatureBloodHue(kBody);
  EXPECT_GE(own, 0.08f);
  EXPECT_LE(own, 0.92f);
  // Not drawn yet, so not tracked, and with the mod off there is no other colour to fall back on.
  EXPECT_EQ(creatureBloodHue(kBody + 0x800), -1.0f);
  // Forgotten 601 frames after it was last drawn.
  drawBody(kBody + 0x800, 0, 944);
  EXPECT_EQ(creatureBloodHue(kBody), -1.0f);
}

}  // namespace
