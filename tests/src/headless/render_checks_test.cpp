// The render run's camera and pause box: the scene free camera's scripted
// move and the view's override, the developer camera of the switch's text,
// and the box's lines as the HUD gets them.
#include "src/headless/render_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "game/hud/hud.h"
#include "game/sceneview/free_cam.h"
#include "game/view/game_view.h"
#include "src/loop/headless_hooks.h"

namespace vesk {
namespace {

// A viewer in a given state whose scene is watched from frame 200.
struct CamViewer : SceneViewer {
  State now = kPlaying;
  game::FreeCam cam;
  void begin(game::Runtime&, int) override {}
  void seek(game::Runtime&, double, const std::function<void(game::Runtime&)>&) override {}
  void afterFrame(game::Runtime&) override {}
  void replay(game::Runtime&) override {}
  bool endingScene() const override { return false; }
  State state() const override { return now; }
  std::string message() const override { return {}; }
  // The final 200 is the frame that the offsets in the move texts are added to.
  Scene scene() const override { return {0, 1, 1, "x", false, 210, 200}; }
  bool started(const game::Runtime&) const override { return true; }
  // The viewer keeps ownership of the camera, and the view's override points into it, so the
  // viewer has to outlive any use of that pointer.
  game::FreeCam* freeCam() override { return &cam; }
};

// Projects the distance travelled since a start point onto one axis of the camera as it is turned
// now; the tests use axis 0 for right and 1 for up.
float along(const Camera& c, const float from[3], int axis) {
  float basis[3][3];
  c.basis(basis[0], basis[1], basis[2]);
  float d = 0;
  for (int i = 0; i < 3; ++i) d += (c.pos[i] - from[i]) * basis[axis][i];
  return d;
}

TEST(SceneFreeCam, TheMoveStartsOnceAtItsFrameAndTheOverrideFollowsTheFlight) {
  CamViewer v;
  game::GameView view;
  view.camera.pos[0] = 3;
  view.camera.yaw = 0.5f;
  view.camera.fovY = 1;
  const float start[3] = {3, 0, 0};
  const char* move = "5,60,0,0,30,0,2";  // at 205: right, a turn and two zoom steps

  sceneFreeCam(&v, view, 204, move);
  EXPECT_FALSE(v.cam.active) << "the frame has not come";
  EXPECT_EQ(view.cameraOverride, nullptr);

  sceneFreeCam(&v, view, 205, move);
  ASSERT_TRUE(v.cam.active);
  // The addresses are compared because the override refers to the flying camera itself, so later
  // movement shows in the view without another assignment.
  EXPECT_EQ(view.cameraOverride, &v.cam.camera);
  // A copy is needed here, as the viewer's camera stays live and the replay check below compares
  // it with this moment.
  const Camera moved = v.cam.camera;
  EXPECT_GT(moved.yaw, 0.5f);
  EXPECT_LT(moved.fovY, 1.0f);
  EXPECT_TRUE(moved.freeCam);
  EXPECT_GT(along(moved, start, 0), 0.0f) << "to the right (turning as it goes)";
  EXPECT_NEAR(along(moved, start, 1), 0.0f, 1e-4f) << "neither up nor down";

  // The frame again (a replay): the camera flies already and is not moved.
  view.camera.pos[0] = 100;
  // The view's camera was just put at 100, so a flight started afresh from it would show in the
  // position. An active camera makes the matching frame number count for nothing.
  sceneFreeCam(&v, view, 205, move);
  EXPECT_EQ(v.cam.camera.pos[0], moved.pos[0]);
  EXPECT_EQ(v.cam.camera.yaw, moved.yaw);

  // Over: still the free camera; seeking: the game's camera.
  v.now = SceneViewer::kOver;
  sceneFreeCam(&v, view, 300, nullptr);
  EXPECT_EQ(view.cameraOverride, &v.cam.camera) << "without the text the flight goes on";
  v.now = SceneViewer::kSeeking;
  // Seeking takes the override away even though a flight was under way and the move's text is
  // still given.
  sceneFreeCam(&v, view, 300, move);
  EXPECT_EQ(view.cameraOverride, nullptr);
}

TEST(SceneFreeCam, NoViewedSceneOrNoFrameThatComesMovesNothing) {
  game::GameView view;
  const Camera other;
  // A foreign override is planted first, so the null afterwards proves that the call clears it and
  // does not merely leave it alone.
  view.cameraOverride = &other;
  sceneFreeCam(nullptr, view, 0, "0,60");
  EXPECT_EQ(view.cameraOverride, nullptr) << "without a scene the view's own camera";

  const struct {
    SceneViewer::State state;
    const char* text;
    std::uint64_t frame;
  } kCases[] = {
      {SceneViewer::kOff, "0,60", 200},       // a viewer that views nothing
      {SceneViewer::kPlaying, "-5,60", 195},  // a negative offset
      {SceneViewer::kPlaying, "7", 205},      // another frame
  };
  // In the first two cases the frame equals 200 plus the offset, so the state and the negative
  // sign alone must stop the move. In the third, 200 + 7 is 207, not 205.
  for (const auto& c : kCases) {
    CamViewer v;
    v.now = c.state;
    sceneFreeCam(&v, view, c.frame, c.text);
    EXPECT_FALSE(v.cam.active) << c.text;
    EXPECT_EQ(view.cameraOverride, nullptr) << c.text;
  }
  CamViewer v;
  sceneFreeCam(&v, view, 200, "junk");
  EXPECT_TRUE(v.cam.active) << "unreadable numbers are 0: the move at the watched frame itself";
}

TEST(DevCamera, TheTextsNumbersInDegreesWithTheirDefaults) {
  Camera from;
  // Fields that the text cannot name must come through from this camera, while position, angles,
  // field of view and near plane are set anew.
  from.shift[0] = 0.25f;  // kept from the view's camera
  from.keyBand = 3;
  const float deg = std::numbers::pi_v<float> / 180;
  const Camera origin = devCamera("0,0,0", from);
  EXPECT_EQ(origin.pos[0], 0);
  EXPECT_EQ(origin.pos[2], 0);
  EXPECT_EQ(origin.yaw, 0);
  EXPECT_EQ(origin.pitch, 0);
  // Three numbers are enough: the missing yaw and pitch become 0 and the missing field of view 46
  // degrees, held in radians like all the angles here.
  EXPECT_FLOAT_EQ(origin.fovY, 46 * deg);
  EXPECT_FLOAT_EQ(origin.nearPlane, 0.1f);
  EXPECT_TRUE(origin.freeCam);
  EXPECT_EQ(origin.shift[0], 0.25f);
  EXPECT_EQ(origin.keyBand, 3);

  const Camera placed = devCamera("1.5,-2,30,90,-10,60", from);
  EXPECT_EQ(placed.pos[0], 1.5f);
  EXPECT_EQ(placed.pos[1], -2);
  EXPECT_EQ(placed.pos[2], 30);
  EXPECT_FLOAT_EQ(placed.yaw, 90 * deg);
  EXPECT_FLOAT_EQ(placed.pitch, -10 * deg);
  EXPECT_FLOAT_EQ(placed.fovY, 60 * deg);

  // Reading stops at the first field that is no number, so the 9 after it is lost too and the
  // remaining fields take their defaults.
  const Camera junk = devCamera("4,x,9", from);
  EXPECT_EQ(junk.pos[0], 4);
  EXPECT_EQ(junk.pos[1], 0) << "the rest is not read";
  EXPECT_EQ(junk.pos[2], 0);
  EXPECT_FLOAT_EQ(junk.fovY, 46 * deg);
}

TEST(PauseTestBox, RetryOrSettingsAndTheGameOverMenu) {
  game::Hud hud;
  pauseTestBox(hud, 1, false, false);
  EXPECT_EQ(hud.pauseSel, 1);
  ASSERT_FALSE(hud.pauseLines.empty());
  // Copied because the calls below reuse the same HUD and replace its lines, which also shows that
  // nothing is appended to an earlier menu.
  const std::vector<std::string> retry = hud.pauseLines;
  EXPECT_EQ(retry, (std::vector<std::string>{"PAUSED", "Continue", "Retry Chapter", "Exit"}));

  pauseTestBox(hud, -1, true, false);
  EXPECT_EQ(hud.pauseSel, -1) << "the lines are there, the box hidden";
  EXPECT_EQ(hud.pauseLines.front(), "PAUSED");
  EXPECT_NE(hud.pauseLines, retry) << "Settings in place of Retry Chapter";

  // The inequality above would hold for any change at all, so this pins down that the retry line
  // is the one that went.
  EXPECT_EQ(std::count(hud.pauseLines.begin(), hud.pauseLines.end(), "Retry Chapter"), 0);

  pauseTestBox(hud, 0, true, true);
  // The game-over flag outranks the settings flag: both are set, yet Retry Chapter is back and
  // there is neither a Settings nor a Continue line.
  EXPECT_EQ(hud.pauseLines, (std::vector<std::string>{"GAME OVER", "Retry Chapter", "Exit"}))
      << "the game-over menu's lines";
}

}  // namespace
}  // namespace vesk
