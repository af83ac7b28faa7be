// Frame snapshots and the runtime's per-frame skin and saved lists.
#include "game/view/frame_snapshot.h"

#include <gtest/gtest.h>

#include "tests/support/runtime_board.h"

namespace {

using vesk::game::DrawModel;
using vesk::game::FrameSnapshot;
using SkinDraw = vesk::game::Runtime::SkinDraw;

// Puts x at matrix[9], the first translation value, and derives the task from the id, so models
// differ in several fields when lists are compared.
DrawModel model(std::uint32_t id, float x) {
  DrawModel d;
  d.model = id;
  d.matrix[9] = x;
  d.task = 0x520000 + id;
  return d;
}

// Puts a into one matrix and -a into the other, at different places, so a mixed-up or half-copied
// pair does not compare equal.
SkinDraw skin(int type, float a) {
  SkinDraw s;
  s.type = type;
  s.matrixA[0] = a;
  s.matrixB[11] = -a;
  s.task = 0x530000;
  s.flashSet = 7;
  return s;
}

struct FrameSnapshotTest : ::testing::Test, vesk::test::RuntimeBoard {};

TEST_F(FrameSnapshotTest, ANewSnapshotIsInvalid) {
  const FrameSnapshot snap;
  EXPECT_FALSE(snap.valid);
  EXPECT_TRUE(snap.models.empty());
  EXPECT_EQ(snap.focal, 496.0f);
}

TEST_F(FrameSnapshotTest, TakeCopiesTheFrameDeeply) {
  rt.frameNumber = 41;
  rt.focal = 300;
  for (int i = 0; i < 12; ++i) rt.camera[i] = static_cast<float>(i) * 0.5f;
  rt.drawModels = {model(5, 1), model(6, 2), model(5, 3)};
  rt.skinDraws = {skin(3, 1), skin(134, 2)};
  FrameSnapshot snap;
  snap.take(rt);
  EXPECT_TRUE(snap.valid);
  EXPECT_EQ(snap.frame, 41u);
  EXPECT_EQ(snap.focal, 300.0f);
  EXPECT_EQ(snap.camera, rt.camera);
  EXPECT_EQ(snap.models, rt.drawModels);
  EXPECT_EQ(snap.skins, rt.skinDraws);
  // The runtime's next frame changes its lists; the snapshot keeps its own.
  rt.drawModels[0].matrix[9] = 99;
  rt.drawModels.clear();
  rt.skinDraws[1].type = 0;
  rt.camera[0] = 77;
  // The runtime's list is empty by now; three models here mean that the snapshot has storage of
  // its own.
  ASSERT_EQ(snap.models.size(), 3u);
  EXPECT_EQ(snap.models[0].matrix[9], 1.0f);
  EXPECT_EQ(snap.skins[1].type, 134);
  EXPECT_EQ(snap.camera[0], 0.0f);
}

TEST_F(FrameSnapshotTest, EmptyListsKeepTheirCapacity) {
  FrameSnapshot snap;
  rt.drawModels.assign(64, model(1, 0));
  rt.skinDraws.assign(16, skin(1, 0));
  snap.take(rt);
  const std::size_t models = snap.models.capacity(), skins = snap.skins.capacity();
  // The address as well as the capacity is kept: capacity alone would not show a list freed and
  // allocated again at the same size.
  const DrawModel* storage = snap.models.data();
  rt.drawModels.clear();
  rt.skinDraws.clear();
  snap.take(rt);
  EXPECT_TRUE(snap.models.empty());
  EXPECT_TRUE(snap.skins.empty());
  EXPECT_EQ(snap.models.capacity(), models);
  EXPECT_EQ(snap.skins.capacity(), skins);
  // Refilled, the storage is reused.
  rt.drawModels.assign(10, model(2, 0));
  // Ten models fit into the room for 64, so the data must still be at the first address.
  snap.take(rt);
  EXPECT_EQ(snap.models.data(), storage);
}

TEST_F(FrameSnapshotTest, AFrameEmptiesTheSkinsAndKeepsNoCopiesWithoutTheCast) {
  rt.skinDraws = {skin(3, 1)};
  rt.savedModels = {model(9, 9)};
  rt.savedFlag = 1;
  // Without castFlag the frame clears savedFlag but leaves savedModels as it was, so a reader has
  // to look at savedFlag before using the lists.
  rt.frame();
  EXPECT_TRUE(rt.skinDraws.empty());
  EXPECT_EQ(rt.savedFlag, 0);
  EXPECT_EQ(rt.savedModels.size(), 1u) << "without the cast flag the old copies stay untouched";
}

TEST_F(FrameSnapshotTest, TheCastFlagSavesBothListsAndTheLengthsBeforeTheExtraBodies) {
  // The game logic's drawing stands in the log: the mode frame reports the
  // attract's skipped mode while it runs, and the hostage check logs after the
  // lengths were noted, where the four-player bodies are added.
  mem.set16(0x520796, 1);
  // The frame calls this in the middle of its work, which lets the test add draws at two points:
  // before the lengths are noted, and after.
  rt.logLine = [this](const std::string& line) {
    if (line == "attract: mode 0 not ported (skipped)") {
      rt.drawModels.push_back(model(1, 1));
      rt.drawModels.push_back(model(2, 2));
      rt.skinDraws.push_back(skin(3, 3));
    } else if (line.rfind("hostage rescued", 0) == 0) {
      rt.drawModels.push_back(model(3, 3));
      rt.skinDraws.push_back(skin(4, 4));
    }
  };
  rt.castFlag = 1;
  rt.frame();
  // If the log lines changed, nothing would be added and the comparisons below would pass on empty
  // lists; this stops the test first.
  ASSERT_EQ(rt.drawModels.size(), 3u) << "the stand-ins drew";
  EXPECT_EQ(rt.savedFlag, 1);
  EXPECT_EQ(rt.savedModels, rt.drawModels);
  EXPECT_EQ(rt.savedSkins, rt.skinDraws);
  // The saved lists hold everything, 3 models and 2 skins, while the counts hold the lengths
  // before the extra bodies, 2 and 1.
  EXPECT_EQ(rt.savedModelCount, 2u);
  EXPECT_EQ(rt.savedSkinCount, 1u);
}

}  // namespace
