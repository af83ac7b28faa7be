// Big Head mode: the settings, which body types get big heads, and the
// scaling of a frame's draw requests about each head's own origin.
#include <gtest/gtest.h>

#include "game/mods/builtin_mods.h"
#include "tests/support/runtime_board.h"

namespace {

using namespace vesk::game;

constexpr std::uint32_t kBody = 0x560000;
constexpr std::uint32_t kRoot = 0x561000, kNeck = kRoot + 216, kHead = kNeck + 216, kHat = kHead + 216;
constexpr std::uint32_t kPartClasses = 0x1184E0;
constexpr int kType = 0;  // a dog: an ordinary creature

struct BigHeads : ::testing::Test {
  vesk::test::RuntimeBoard b;
  void SetUp() override {
    b.mem.set16(kBody + 204, kType);
    const std::uint32_t parts[] = {kRoot, kNeck, kHead, kHat};
    for (int i = 0; i < 4; ++i) {
      b.mem.set32(parts[i] + 56, static_cast<std::uint32_t>(i + 2));
      if (i > 0) b.mem.set32(parts[i] + 32, parts[i - 1]);
    }
    b.mem.set8(kPartClasses + 8 * (kType * 31 + 4) + 3, 1);  // part number 4, the head
  }
  void TearDown() override { bigHeadConfigure(false, {}); }
  static DrawModel drawn(std::uint32_t part, float x, float y, float z, std::uint8_t shadow = 0) {
    DrawModel d;
    d.body = d.task = kBody;
    d.part = part;
    d.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z};
    d.shadow = shadow;
    return d;
  }
};

TEST_F(BigHeads, SizesAndWhoseHeads) {
  const struct {
    const char* text;
    float size;
  } sizes[] = {{"2x", 2}, {"1.5x", 1.5f}, {"3x", 3}, {"1x", 2}, {"0.5x", 2}, {"5x", 4}, {"big", 2}, {"nan", 2}};
  for (const auto& s : sizes) {
    bigHeadConfigure(true, {{"size", s.text}});
    EXPECT_EQ(bigHeadSettings()->size, s.size) << s.text;
  }
  bigHeadConfigure(true, {});
  EXPECT_TRUE(bigHeadTypeOn(0));
  EXPECT_TRUE(bigHeadTypeOn(14)) << "people too by default";
  EXPECT_TRUE(bigHeadTypeOn(35));
  EXPECT_FALSE(bigHeadTypeOn(94));
  EXPECT_FALSE(bigHeadTypeOn(-1));
  bigHeadConfigure(true, {{"who", "Enemies"}, {"bosses", "Off"}});
  EXPECT_TRUE(bigHeadTypeOn(0));
  EXPECT_FALSE(bigHeadTypeOn(14)) << "a person";
  for (const int boss : {35, 36, 50, 55, 64, 69, 76}) EXPECT_FALSE(bigHeadTypeOn(boss)) << boss;
  bigHeadConfigure(false, {});
  EXPECT_FALSE(bigHeadTypeOn(0));
}

TEST_F(BigHeads, TheHeadAndWhatHangsFromItGrowAboutTheHead) {
  bigHeadConfigure(true, {});
  DrawModel sky = drawn(kHead, 1, 2, 3);
  sky.sky = 1;
  DrawModel bodiless = drawn(kHead, 1, 2, 3);
  bodiless.body = 0;
  b.rt.drawModels = {drawn(kHat, 1, 3, 3),  // before its head: stays
                     drawn(kRoot, 0, 0, 3),  drawn(kHead, 1, 2, 3), drawn(kHat, 1, 3, 3),
                     drawn(kHead, 1, 0, 3, 1), drawn(kHat, 1, 0.5f, 3, 1), sky, bodiless};
  const std::vector<DrawModel> before = b.rt.drawModels;
  bigHeadFrame(b.rt);
  const auto& m = b.rt.drawModels;
  EXPECT_EQ(m[0], before[0]);
  EXPECT_EQ(m[1], before[1]) << "below the head in the tree: the root";
  EXPECT_EQ(m[2].matrix, (std::array<float, 12>{2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 2, 3}));
  EXPECT_EQ(m[3].matrix, (std::array<float, 12>{2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 4, 3}));
  EXPECT_EQ(m[4].matrix[10], 0.0f) << "the shadow about its own pivot";
  EXPECT_EQ(m[5].matrix[10], 1.0f);
  EXPECT_EQ(m[5].matrix[0], 2.0f);
  EXPECT_EQ(m[6], before[6]) << "sky models are never scaled";
  EXPECT_EQ(m[7], before[7]) << "no body";

  // A boss's own per-part draw gives its part in the second word.
  DrawModel boss = drawn(0, 1, 2, 3);
  boss.bossPart = kHead;
  b.rt.drawModels = {boss};
  bigHeadFrame(b.rt);
  EXPECT_EQ(b.rt.drawModels[0].matrix[0], 2.0f);

  bigHeadConfigure(true, {{"who", "Enemies"}});
  b.mem.set16(kBody + 204, 14);
  b.mem.set8(kPartClasses + 8 * (14 * 31 + 4) + 3, 1);
  b.rt.drawModels = {drawn(kHead, 1, 2, 3)};
  bigHeadFrame(b.rt);
  EXPECT_EQ(b.rt.drawModels[0].matrix[0], 1.0f) << "a person keeps a normal head";
}

TEST_F(BigHeads, TheHeadNearestTheRootWithin32Nodes) {
  bigHeadConfigure(true, {{"size", "3x"}});
  // The neck counts as a head too: the head nearest the root wins.
  b.mem.set8(kPartClasses + 8 * (kType * 31 + 3) + 3, 1);
  b.rt.drawModels = {drawn(kNeck, 0, 1, 3), drawn(kHead, 0, 2, 3)};
  bigHeadFrame(b.rt);
  EXPECT_EQ(b.rt.drawModels[1].matrix[10], 4.0f) << "scaled about the neck";

  // A chain of 45 parts with heads at nodes 20 and 40: the walk from a part
  // ends after 32 nodes, so node 0 finds node 20 but node 10 finds node 40.
  constexpr std::uint32_t kChain = 0x570000;
  for (std::uint32_t i = 0; i < 45; ++i) {
    b.mem.set32(kChain + 216 * i + 56, i == 40 || i == 20 ? 4 : 1);
    b.mem.set32(kChain + 216 * i + 32, kChain + 216 * (i + 1));
  }
  b.rt.drawModels = {drawn(kChain + 216 * 40, 0, 5, 3), drawn(kChain, 0, 6, 3), drawn(kChain + 216 * 10, 0, 7, 3)};
  bigHeadFrame(b.rt);
  EXPECT_EQ(b.rt.drawModels[0].matrix[0], 3.0f);
  EXPECT_EQ(b.rt.drawModels[1].matrix[0], 1.0f) << "its head, node 20, was not drawn";
  EXPECT_EQ(b.rt.drawModels[2].matrix[10], 11.0f) << "about node 40";
}

}  // namespace
