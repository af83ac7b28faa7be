// The rag-doll driver of a game frame through the runtime: takeover of a
// dying body, re-posed and remembered models, release after the stay with
// the fade, new and repeated frames, resets, the aim, shots and severed
// pieces.
#include <gtest/gtest.h>

#include "tests/game/mods/ragdoll_fixture.h"

namespace {

using vesk::game::DrawModel;
using vesk::game::ragdollConfigure;
using vesk::test::at;
using vesk::test::Ragdolls;
using vesk::test::Vec;

// The first word of a task's record holds the routine it runs. The tests turn a body from dying to
// alive and back by rewriting that word alone.
constexpr std::uint32_t kDying = 0x76B80;  // enemy_dying
constexpr std::uint32_t kAlive = 0x12340;
constexpr std::uint32_t kFlashRoutine = 0x95140;
constexpr std::uint32_t kChapter = 0x51F9D1;

// Each test writes the game's memory and the frame's list of models, calls run(), and reads what
// the driver did to that same list and to its own state.
struct RagdollFrame : vesk::test::RagdollTest {
  // The head's part record lies 216 bytes after the torso's.
  static constexpr std::uint32_t kHead = kParts + 216;
  static constexpr std::uint32_t kFlash = 0x562000;

  void SetUp() override {
    RagdollTest::SetUp();
    ragdollConfigure(true, {});
    // Nine values of an identity rotation and three of a zero translation: view and world
    // positions agree, so matrix[10] and matrix[11] can be read as world height and depth.
    b.rt.camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    task(kTask, kDying);
    // Offset 32 of a part's record links it to its parent, so the head hangs from the torso.
    b.mem.set32(kHead + 32, kParts);
  }
  // The body's models as the game draws them: two parts and a shadow.
  std::vector<DrawModel> body(float y = 0) const {
    DrawModel torso;
    torso.model = 100;
    torso.matrix = at(0, y, 50);
    torso.body = torso.task = kTask;
    torso.part = kParts;
    DrawModel head = torso;
    head.model = 101;
    head.matrix = at(0, y + 2, 50);
    head.part = kHead;
    DrawModel shadow = torso;
    shadow.model = 102;
    shadow.part = 0;
    // 99 and 3 are marks: the release test expects the driver to replace them with the floor's
    // height and zeros.
    shadow.shadow = 1;
    shadow.shadowValue = 99;
    shadow.shadowRows.fill(3);
    return {torso, head, shadow};
  }
  // Stands for one drawn frame. The model list is replaced and the skin draws emptied, while game
  // memory and the rag dolls carry over from the run before; a repeated or lower frame number is
  // how a test asks for a re-simulated frame.
  void run(std::uint64_t frame, std::vector<DrawModel> models) {
    b.rt.frameNumber = frame;
    b.rt.drawModels = std::move(models);
    b.rt.skinDraws.clear();
    b.rt.ragdoll_frame();
  }
  // The pointer is empty until a frame has made the state or a test has filled it, so call this
  // only after that.
  Ragdolls& state() { return *b.rt.ragdolls; }
};

TEST_F(RagdollFrame, ADyingBodyIsTakenOverAndPosedByItsRagDoll) {
  // The human skeleton, whose floor is the body's own height far below.
  b.mem.set32(0xC73C0 + 4 * 11, 0xD0000);
  // The body's height, which rag.floor takes over below. At -10 it is too far down to touch the
  // first steps, so only gravity shows in the poses.
  b.mem.setf32(kTask + 36, -10);
  run(1, body());
  ASSERT_TRUE(b.rt.ragdolls);
  ASSERT_EQ(state().rags.size(), 1u);
  const Ragdolls::Rag& rag = state().rags[0];
  EXPECT_EQ(rag.parts.size(), 2u);
  EXPECT_EQ(rag.age, 1);
  EXPECT_EQ(rag.cached.size(), 3u) << "both parts and the shadow";
  ASSERT_EQ(b.rt.drawModels.size(), 3u) << "edited in place";
  EXPECT_EQ(rag.floor, -10.0f);
  // The torso started at 0 and the head at 2, and both drop by the same 0.0272: the rag doll moves
  // the models from where the game drew them.
  EXPECT_NEAR(b.rt.drawModels[0].matrix[10], -0.0272f, 1e-5f) << "one step of the fall";
  EXPECT_NEAR(b.rt.drawModels[1].matrix[10], 2 - 0.0272f, 1e-5f);
  EXPECT_NEAR(b.rt.drawModels[0].matrix[11], 50.0f, 1e-5f);

  // The same frame again re-poses without stepping.
  run(1, body());
  EXPECT_EQ(state().rags[0].age, 1);
  EXPECT_NEAR(b.rt.drawModels[0].matrix[10], -0.0272f, 1e-5f);
  run(2, body());
  EXPECT_EQ(state().rags[0].age, 2);
  EXPECT_EQ(state().rags.size(), 1u) << "one rag doll per record and serial";
  EXPECT_LT(b.rt.drawModels[0].matrix[10], -0.0272f);

  // A body that is not dying, and one of a type that is never a rag doll.
  b.mem.set32(kTask + 0x400, kAlive);
  std::vector<DrawModel> others = body();
  for (DrawModel& d : others) d.body = d.task = kTask + 0x400;
  std::vector<DrawModel> slug = body();
  // This body runs the dying routine just as kTask does, so only its type can keep it out.
  task(kTask + 0x800, kDying, 7, 35);
  for (DrawModel& d : slug) d.body = d.task = kTask + 0x800;
  others.insert(others.end(), slug.begin(), slug.end());
  run(3, others);
  EXPECT_EQ(state().rags.size(), 1u);
}

TEST_F(RagdollFrame, ReleasedBodiesStayAndFadeThenGo) {
  run(1, body());
  b.mem.set32(kTask, kAlive);
  // The game draws nothing any more, so whatever is in the list afterwards was put there by the
  // driver.
  run(2, {});
  Ragdolls::Rag& rag = state().rags.at(0);
  EXPECT_FALSE(rag.gameDying);
  EXPECT_EQ(rag.released, 1);
  ASSERT_EQ(b.rt.drawModels.size(), 3u) << "drawn from the remembered models";
  EXPECT_EQ(b.rt.drawModels[0].fade, 255);
  EXPECT_EQ(b.rt.drawModels[0].task, kTask);
  EXPECT_EQ(b.rt.drawModels[2].shadowValue, rag.floor) << "the shadow lies on the rag doll's floor";
  EXPECT_EQ(b.rt.drawModels[2].shadowRows, (std::array<float, 12>{}));

  // The last 30 of the 480 frames fade: alpha is 255 * (480 - released) / 30, cut to a whole
  // number. At 451 that is 255 * 29 / 30 = 246.5, so 246; at 479 it is 8.5, so 8.
  const struct {
    int released, alpha;
  } fades[] = {{450, 255}, {451, 246}, {452, 238}, {479, 8}};
  std::uint64_t frame = 3;
  for (const auto& f : fades) {
    // One less than wanted, because the run itself counts the frame before it works out the fade.
    state().rags.at(0).released = f.released - 1;
    run(frame++, {});
    ASSERT_EQ(b.rt.drawModels.size(), 3u);
    EXPECT_EQ(b.rt.drawModels[0].fade, f.alpha) << f.released;
  }
  run(frame++, {});
  EXPECT_TRUE(state().rags.empty()) << "gone at 480 frames";
  EXPECT_TRUE(b.rt.drawModels.empty());

  // With "Arcade" a body goes as soon as the game lets go of it.
  ragdollConfigure(true, {{"stay", "Arcade"}});
  b.mem.set32(kTask, kDying);
  // A new serial makes the same record stand for another body. With a stay of 0 frames the first
  // frame after its release already ends it.
  b.mem.set32(kTask + 8, 8);
  run(frame++, body());
  ASSERT_EQ(state().rags.size(), 1u);
  b.mem.set32(kTask, kAlive);
  run(frame++, {});
  EXPECT_TRUE(state().rags.empty());
}

TEST_F(RagdollFrame, AReusedRecordsRagDollDrawsUnderItsOwnTag) {
  run(1, body());
  b.mem.set32(kTask + 8, 99);  // freed and made again
  run(2, {});
  ASSERT_EQ(b.rt.drawModels.size(), 3u);
  // In the release test the models keep kTask as their tag. Here the record's serial has changed,
  // so its address now names another task, and the rag doll's number takes its place: number 1
  // gives 0xF0000001.
  const std::uint32_t tag = 0xF0000000u | static_cast<std::uint32_t>(state().rags[0].number);
  for (const DrawModel& d : b.rt.drawModels) {
    EXPECT_EQ(d.task, tag);
    EXPECT_EQ(d.body, tag);
  }
}

TEST_F(RagdollFrame, FramesBackAndChapterChanges) {
  run(1000, body());
  run(1001, body());
  ASSERT_EQ(state().rags.at(0).age, 2);
  // 501 frames back is still taken for a re-simulation. The rag doll is posed but not stepped, and
  // lastFrame stays at 1001, so that 1002 is the next frame to count as new.
  run(500, body());
  EXPECT_EQ(state().rags.at(0).age, 2) << "a re-simulation steps nothing";
  EXPECT_EQ(state().lastFrame, 1001u);
  run(1002, body());
  EXPECT_EQ(state().rags.at(0).age, 3);
  // From 1002 back to 401 is 601 frames, which is too far for a re-simulation: the old rag doll is
  // dropped, and the body, still dying in the list, gets a new one in the same frame.
  run(401, body());
  ASSERT_EQ(state().rags.size(), 1u) << "601 back: afresh, and the body is taken over again";
  EXPECT_EQ(state().rags[0].number, 2) << "numbers go on";
  EXPECT_EQ(state().lastFrame, 401u);
  // A changed chapter byte drops the rag dolls too. The list is empty this time, so nothing is
  // taken over again, and nextNumber stays at 3.
  b.mem.set8(kChapter, 2);
  run(402, {});
  EXPECT_TRUE(state().rags.empty());
  EXPECT_EQ(state().chapter, 2);
  EXPECT_EQ(state().nextNumber, 3);

  // Switched off and on again the mod keeps counting.
  run(403, body());
  ragdollConfigure(false, {});
  run(404, body());
  EXPECT_TRUE(state().rags.empty());
  EXPECT_EQ(b.rt.drawModels[0].matrix[10], 0.0f) << "the game's own pose";
  ragdollConfigure(true, {});
  // The rag doll of frame 403 had number 3. The next one gets 4 although the list was emptied in
  // between, so a tag made from a number is not used twice.
  b.mem.set32(kTask + 8, 8);
  run(405, body());
  EXPECT_EQ(state().rags.at(0).number, 4);
}

TEST_F(RagdollFrame, TheAimPicksAmongRagDollsOnTheScreen) {
  float x = 7, y = 7;
  EXPECT_FALSE(b.rt.ragdoll_aim(0, x, y)) << "no rag dolls yet";
  b.rt.ragdolls = std::make_shared<Ragdolls>();
  // The second stands too near at depth 0.5 and the fourth too far to the side, so three of the
  // five can be picked.
  const Vec places[] = {{1, 0, 10}, {0, 0, 0.5f}, {2, 0, 10}, {10, 0, 10}, {-1, 1, 10}};
  for (const Vec& p : places) state().rags.push_back(vesk::test::restingRag(p));
  // The screen position is 496 * x / z: 1 at depth 10 gives 49.6, 2 gives 99.2 and -1 gives -49.6.
  // Pick 3 goes past the three candidates and wraps round to the first.
  const float expected[] = {49.6f, 99.2f, -49.6f, 49.6f};
  for (int pick = 0; pick < 4; ++pick) {
    ASSERT_TRUE(b.rt.ragdoll_aim(pick, x, y));
    EXPECT_FLOAT_EQ(x, expected[pick]) << pick;
  }
  EXPECT_FLOAT_EQ(y, 0.0f);
  ragdollConfigure(false, {});
  // A refused pick must leave the caller's x as it was.
  x = 7;
  EXPECT_FALSE(b.rt.ragdoll_aim(0, x, y)) << "the mod off";
  EXPECT_EQ(x, 7.0f);
}

TEST_F(RagdollFrame, AShotPushesTheNearestRagDollAndTheKillingShotANewOne) {
  // The flash of a shot straight ahead, in its first frame.
  b.mem.set32(kFlash, kFlashRoutine);
  // Offset 8 is the flash's serial. The driver tells a new shot from one it has already seen by
  // it, as the flash stays in the list for several frames.
  b.mem.set32(kFlash + 8, 3);
  b.mem.set32(kFlash + 80, 1);
  b.mem.setf32(kFlash + 64, 1);
  DrawModel flash;
  flash.model = 5;
  flash.task = kFlash;
  std::vector<DrawModel> models = body();
  models.push_back(flash);
  // The first run has no flash, so the rag doll exists before the shot is met.
  run(1, body());
  run(2, models);
  const Ragdolls::Rag& rag = state().rags.at(0);
  // There is no stored velocity: the difference between a point and its previous place is its move
  // per step, and a push shows up in it.
  EXPECT_GT(rag.points[0][2] - rag.prevPoints[0][2], 0.1f) << "pushed along the ray";
  ASSERT_EQ(state().shots.size(), 1u);
  // Copied, since the later runs move the same point.
  const float pushed = rag.points[0][2];
  run(3, models);
  EXPECT_EQ(state().shots.size(), 1u) << "a flash makes one shot";

  // A body that dies just after the shot is pushed by it too.
  task(kTask + 0x400, kAlive, 5);
  std::vector<DrawModel> second = body(0);
  for (DrawModel& d : second) d.body = d.task = kTask + 0x400;
  b.mem.set32(kTask + 0x400 + 216 + 32, kParts);
  b.mem.set32(kFlash + 8, 4);  // a new flash
  std::vector<DrawModel> both = second;
  both.push_back(flash);
  // The shot is noted while the second body still lives, so it has no rag doll to push yet.
  run(4, both);
  EXPECT_EQ(state().rags.size(), 1u);
  b.mem.set32(kTask + 0x400, kDying);
  // The flash is no longer in the list. The push on the new rag doll can only come from the shot
  // remembered in state().shots.
  run(5, second);
  ASSERT_EQ(state().rags.size(), 2u);
  const Ragdolls::Rag& late = state().rags[1];
  EXPECT_GT(late.points[0][2] - late.prevPoints[0][2], 0.1f) << "the killing shot";
  EXPECT_GT(pushed, 50.0f);

  // With no push strength shots are still kept but push nothing.
  vesk::game::ragdollSettings()->push = 0;
  b.mem.set32(kFlash + 8, 5);
  const float before = state().rags[0].points[0][2] - state().rags[0].prevPoints[0][2];
  run(6, models);
  EXPECT_LE(state().rags[0].points[0][2] - state().rags[0].prevPoints[0][2], before);
  EXPECT_FALSE(state().shots.empty());
}

TEST_F(RagdollFrame, WithDismembermentOffSeveredPiecesAreNotDrawn) {
  constexpr std::uint32_t kPiece = 0x563000;
  // The piece is known by its routine; it names no body of its own.
  b.mem.set32(kPiece, 0x69730);
  DrawModel piece;
  piece.model = 9;
  piece.task = kPiece;
  piece.matrix = at(0, 0, 50);
  ragdollConfigure(true, {{"gore", "Off"}});
  run(1, {piece});
  EXPECT_TRUE(b.rt.drawModels.empty());
  EXPECT_TRUE(state().rags.empty());
  ragdollConfigure(true, {});
  run(2, {piece});
  ASSERT_EQ(b.rt.drawModels.size(), 1u);
  EXPECT_EQ(state().rags.size(), 1u) << "with gore on, a falling piece becomes a one-part rag doll";
}

TEST_F(RagdollFrame, ASeveredPartStaysOnItsBodyWhileDismembermentIsOff) {
  ragdollConfigure(true, {{"gore", "Off"}});
  // Alive, so no rag doll is made and the list holds only the game's models and what is added to
  // them.
  b.mem.set32(kTask, kAlive);
  run(1, body(5));
  // The head is severed: the game stops drawing it and marks the slot.
  b.mem.set32(kHead + 48, 3);
  run(2, body(5));
  b.mem.set8(kParts + 40 + 3, 1);
  std::vector<DrawModel> models = body(6);
  models.erase(models.begin() + 1);
  run(3, models);
  ASSERT_EQ(b.rt.drawModels.size(), 3u) << "the head kept on";
  // The kept head is appended behind the torso and the shadow, hence index 2.
  EXPECT_EQ(b.rt.drawModels[2].model, 101u);
  // The torso now stands at 6 and the head is kept 2 above it, as it was when last drawn: 6 + 2 =
  // 8.
  EXPECT_FLOAT_EQ(b.rt.drawModels[2].matrix[10], 8.0f) << "moved with its parent";
  // Hidden without being severed: not drawn.
  b.mem.set8(kParts + 40 + 3, 0);
  run(4, models);
  EXPECT_EQ(b.rt.drawModels.size(), 2u);
}

}  // namespace
