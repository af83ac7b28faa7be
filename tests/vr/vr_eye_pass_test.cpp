#include "vr/vr_eye_pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/render/renderer_fixture.h"
#include "tests/support/gl_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "vr/vr_vec.h"

namespace vesk::vr {
namespace {

using test::kH;
using test::kW;

constexpr float kU = 10;  // units per metre, the default

// A back end whose eyes draw into the test's framebuffers and whose cursor
// calls are recorded.
class EyeBackend final : public Backend {
 public:
  std::string name() const override { return "eyes"; }
  bool init(const Settings&, std::string&) override { return true; }
  void shutdown() override {}
  bool event(const SDL_Event&) override { return false; }
  bool beginFrame(FrameState&) override { return true; }
  GLuint eyeTexture(int) override { return 0; }
  void endFrame(const FrameState&) override {}
  void present(GLuint, int, int) override {}
  bool lost() const override { return false; }
  bool exitAsked() const override { return false; }
  void setOutputSize(int, int) override {}
  void scriptHead(const float*, const float*) override {}
  void setDual(bool) override {}
  void setLeftHanded(bool) override {}
  void scriptTrigger(int, float) override {}
  void setQuestSim(float) override {}
  bool focused() const override { return true; }
  GLuint eyeFramebuffer(int eye) override { return framebuffers[eye]; }
  bool desktopCursorRay(float* origin, float* direction) override {
    if (!cursorRay) return false;
    for (int i = 0; i < 3; ++i) origin[i] = cursorOrigin[i], direction[i] = cursorDir[i];
    return true;
  }
  void cursorDistance(float metres) override { distances.push_back(metres); }
  void setCursor(int eye, float u, float v) override { cursors.push_back({float(eye), u, v}); }

  GLuint framebuffers[2] = {0, 0};
  bool cursorRay = false;
  float cursorOrigin[3] = {0, 0, 0}, cursorDir[3] = {0, 0, -1};
  std::vector<float> distances;
  std::vector<std::vector<float>> cursors;
};

// A Rigid's column j.
std::vector<float> columnOf(const Rigid& r, int j) { return {r.rotation[j], r.rotation[3 + j], r.rotation[6 + j]}; }

class VrEyePass : public test::RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    auto made = std::make_unique<EyeBackend>();
    backend = made.get();
    std::string error;
    ASSERT_TRUE(scene.init(std::move(made), dir.path().string(), error)) << error;
    s.textureSets.push_back(test::onePcPage());
    camera.fovY = 2 * std::atan(1.0f);  // tan(fov / 2) = 1
    camera.nearPlane = 0.1f;
    for (int e = 0; e < 2; ++e) {
      Eye& eye = scene.state.eyes[e];
      eye.width = kW, eye.height = kH;
      // Twice the camera's view each way: the panel fills the middle half.
      const float fov[4] = {-4, 4, 2, -2};
      std::copy(fov, fov + 4, eye.fov);
      eye.pose.valid = true;
      backend->framebuffers[e] = targets[e].framebuffer();
    }
    scene.state.displayTime = 1'000'000'000;
    pass.scene = &scene;
    pass.game.renderer = &r;
    pass.game.options = &options;
    pass.game.camera = &camera;
    pass.unitsPerMetre = kU;
    pass.screenHalfWidth = 384;  // a 2:1 screen
    pass.runtimeCamRot[0] = pass.runtimeCamRot[4] = pass.runtimeCamRot[8] = 1;
    panel(0, 0, 0, 0);  // nothing on the HUD
  }
  void TearDown() override {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    scene.shutdown();
    RendererFixture::TearDown();
  }

  // A flat PC quad of model `id` at depth z (model units) across x0..x1,
  // y0..y1.
  void model(std::uint32_t id, float z, float x0, float x1, float y0, float y1, const test::Rgb& c) {
    addModel(s, id, test::quad(z, x0, x1, y0, y1, 1, 1, test::pcFlat(c)));
    s.models[id].boundsMin[0] = x0, s.models[id].boundsMin[1] = y0, s.models[id].boundsMin[2] = z;
    s.models[id].boundsMax[0] = x1, s.models[id].boundsMax[1] = y1, s.models[id].boundsMax[2] = z;
  }
  // The panel's picture: one colour (premultiplied), in a texture of the
  // scene's that shutdown releases.
  void panel(float red, float green, float blue, float alpha = 1) {
    if (!scene.panelTexture) gl::GenTextures(1, &scene.panelTexture);
    gl::BindTexture(GL_TEXTURE_2D, scene.panelTexture);
    const std::uint8_t texel[4] = {std::uint8_t(red * 255), std::uint8_t(green * 255), std::uint8_t(blue * 255),
                                   std::uint8_t(alpha * 255)};
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  test::Rgb at(int eye, int x, int y) const {
    gl::BindFramebuffer(GL_FRAMEBUFFER, targets[eye].framebuffer());
    const std::vector<std::uint8_t> p = targets[eye].rgba();
    return {test::channelAt(p, kW, x, y, 0), test::channelAt(p, kW, x, y, 1), test::channelAt(p, kW, x, y, 2)};
  }
  // The item of a creature's body of model `id`, `z` model units ahead on
  // the placement p, drawn for the creature `originId` of kind `originKind`.
  DrawItem body(Placement& p, std::uint32_t id, float z, std::uint32_t originId, std::uint8_t originKind = 1) {
    p.model = id;
    p.pos[2] = z;
    DrawItem out = item(s, id);
    out.placement = &p;
    out.originKind = originKind;
    out.originId = originId;
    return out;
  }
  void run(const std::vector<DrawItem>& list) {
    r.upload(s);
    pass(list);
  }

  test::TempDir dir;
  Scene scene;
  EyeBackend* backend = nullptr;
  test::GlTarget targets[2] = {test::GlTarget(kW, kH), test::GlTarget(kW, kH)};
  Camera camera;
  EyePass pass;
};

constexpr test::Rgb kGreen{0, 200, 0}, kRed{220, 0, 0}, kOrange{250, 120, 0}, kBlack{0, 0, 0}, kBlue{0, 0, 255};

TEST_F(VrEyePass, EachEyeSeesTheWorldFromItsPoseAndThePanelAtItsDistance) {
  model(1, 50, -400, 400, -400, 400, kGreen);
  panel(0, 0, 1);
  // The left eye looks backwards: nothing of the world or the panel.
  scene.state.eyes[0].pose.orientation[1] = 1, scene.state.eyes[0].pose.orientation[3] = 0;
  run({item(s, 1)});

  EXPECT_FLOAT_EQ(scene.hudDrawn, scene.settings.panelDistance);
  // The panel spans the camera's view at its distance: the middle half of
  // an eye that sees twice as far each way.
  EXPECT_EQ(at(1, 16, 8), kBlue);
  EXPECT_EQ(at(1, 9, 5), kBlue);
  EXPECT_EQ(at(1, 22, 10), kBlue);
  EXPECT_EQ(at(1, 6, 8), kGreen);
  EXPECT_EQ(at(1, 16, 2), kGreen);
  EXPECT_EQ(at(1, 26, 13), kGreen);
  EXPECT_EQ(at(0, 16, 8), kBlack);
  EXPECT_EQ(at(0, 2, 2), kBlack);
  // The seat is the camera's: yaw 0 looks along +z.
  EXPECT_EQ(columnOf(pass.seat, 2), (std::vector<float>{0, 0, 1}));
}

TEST_F(VrEyePass, AWallNearerThanThePanelHidesItOnlyWhileThePanelIsDepthTested) {
  model(1, 10, -400, 400, -400, 400, kGreen);  // 1 m, the panel stands at 3 m
  panel(0, 0, 1);
  r.upload(s);
  for (const bool tested : {true, false}) {
    scene.settings.panelDepthTest = tested;
    pass({item(s, 1)});
    EXPECT_EQ(at(1, 16, 8), tested ? kGreen : kBlue) << "panel_depth_test " << tested;
    EXPECT_EQ(at(1, 2, 2), kGreen);
  }
}

// The hands are drawn over the world after a depth clear, so the panel is
// tested against them only: a hand in front of it hides it, the wall does
// not.
TEST_F(VrEyePass, HandsAreDrawnOverTheWorldAndHideThePanelBehindThem) {
  model(1, 10, -400, 400, -400, 400, kGreen);
  model(kGunHandModel, 0, -10, 10, -10, 10, kOrange);
  panel(0, 0, 1);
  scene.settings.panelDepthTest = true;
  Hand& gun = scene.state.hands[1];
  gun.active = gun.aim.valid = true;
  pass.handsShown = true;
  std::vector<Placement> placed;
  placed.reserve(4);
  pass.game.placedItem = [&](int slot, std::uint32_t id, const float*, const float*, DrawItem& out) {
    EXPECT_EQ(slot, 0);
    if (!s.models.count(id)) return false;
    Placement p;
    p.model = id;
    p.pos[2] = 20;  // 2 m ahead, nearer than the panel
    placed.push_back(p);
    out = item(s, id);
    out.placement = &placed.back();
    return true;
  };
  run({item(s, 1)});
  EXPECT_EQ(scene.overlay.size(), 1u);
  EXPECT_EQ(at(1, 16, 8), kOrange);  // the hand, over the wall and the panel
  EXPECT_EQ(at(1, 9, 5), kBlue);     // the panel, over the wall
  EXPECT_EQ(at(1, 2, 2), kGreen);
}

TEST_F(VrEyePass, BodiesFirstSeenOutsideTheFlatViewDissolveIn) {
  model(1, 50, -400, 400, -400, 400, kGreen);
  model(2, 0, -5, 5, -5, 5, kRed);
  Placement placement;
  const DrawItem creature = body(placement, 2, 20, 0x1234);
  r.upload(s);
  struct Case {
    const char* name;
    bool behindTheFlatCamera;
    bool fadeInAll;
    bool fades;
  } cases[] = {
      {"met inside the flat view", false, false, false},
      {"walked in from outside", true, false, true},
      {"fade_in_all", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene.seen.clear();
    scene.stats = {};
    scene.settings.fadeInAll = c.fadeInAll;
    // The runtime's own camera looking the other way.
    const float back[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1}, ahead[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::copy_n(c.behindTheFlatCamera ? back : ahead, 9, pass.runtimeCamRot);
    scene.state.displayTime = 1'000'000'000;
    pass.game.frameNumber = 10;
    pass({item(s, 1), creature});
    EXPECT_EQ(at(1, 16, 8), c.fades ? kGreen : kRed);
    EXPECT_EQ(scene.stats.fadeInBodies, c.fades ? 1 : 0);
    // Past fade_in (0.25 s) it is solid.
    scene.state.displayTime += 300'000'000;
    pass.game.frameNumber = 28;
    pass({item(s, 1), creature});
    EXPECT_EQ(at(1, 16, 8), kRed);
    EXPECT_EQ(scene.stats.fadeInFrames, c.fades ? 1 : 0);
  }
}

TEST_F(VrEyePass, FadeInHalfWayAndTheBodiesForgotten) {
  model(2, 0, -5, 5, -5, 5, kRed);
  Placement placement;
  const DrawItem creature = body(placement, 2, 20, 7, 0);
  scene.settings.fadeInAll = true;
  pass.placeSeat(camera);
  const std::vector<DrawItem> list = {creature};
  const auto step = [&](std::uint64_t frame, std::int64_t ns) {
    pass.game.frameNumber = frame;
    scene.state.displayTime = std::uint64_t(ns);
    return &pass.fadeIn(list, list, camera);
  };
  EXPECT_EQ(step(100, 1'000'000'000), &scene.adjusted);
  EXPECT_FLOAT_EQ(scene.adjusted[0].dissolve, 1);
  step(101, 1'125'000'000);
  EXPECT_NEAR(scene.adjusted[0].dissolve, 0.5f, 1e-6f);
  EXPECT_EQ(step(102, 1'250'000'000), &list);  // done: the game's list again
  // Unseen for 60 frames it is remembered; for 61, forgotten.
  const std::vector<DrawItem> none;
  pass.game.frameNumber = 162;
  pass.fadeIn(none, none, camera);
  EXPECT_EQ(scene.seen.size(), 1u);
  pass.game.frameNumber = 163;
  pass.fadeIn(none, none, camera);
  EXPECT_TRUE(scene.seen.empty());
  // Back to an earlier frame (a new game): everything is new again.
  step(300, 3'000'000'000);
  EXPECT_EQ(step(5, 3'100'000'000), &scene.adjusted);
  EXPECT_EQ(scene.stats.fadeInBodies, 3);
}

TEST_F(VrEyePass, NearFireballsArePushedOutToArmsLength) {
  model(1, 10, -400, 400, -400, 400, kGreen);  // a wall at 1 m
  model(0x1B98, 0, -1, 1, -1, 1, kOrange);      // a fireball model
  model(5, 0, -1, 1, -1, 1, kOrange);           // any other model
  r.upload(s);
  for (const std::uint32_t id : {0x1B98u, 5u}) {
    Placement p;
    p.model = id;
    p.pos[2] = 5;  // 0.5 m ahead
    DrawItem near = item(s, id);
    near.placement = &p;
    scene.stats = {};
    pass({item(s, 1), near});
    if (id == 5) {
      EXPECT_EQ(at(1, 16, 8), kOrange);
      EXPECT_EQ(scene.stats.fireballsMoved, 0);
      continue;
    }
    // At 1.2 m, behind the wall, 2.4 times as large.
    EXPECT_EQ(at(1, 16, 8), kGreen);
    EXPECT_EQ(scene.stats.fireballsMoved, 1);
    ASSERT_EQ(scene.moved.size(), 1u);
    EXPECT_FLOAT_EQ(scene.moved[0].pos[2], 12);
    EXPECT_FLOAT_EQ(scene.moved[0].rot[0], 2.4f);
    EXPECT_FLOAT_EQ(scene.moved[0].rot[8], 2.4f);
    EXPECT_EQ(scene.adjusted[1].placement, &scene.moved[0]);
  }
}

TEST_F(VrEyePass, ShotEffectsMoveToWhereTheCameraRayMeetsTheWorld) {
  // A wall 5 m ahead, for the CPU ray.
  WorldPieces world;
  world.pieces.resize(1);
  world.pieces[0].boxMin[0] = -100, world.pieces[0].boxMin[1] = -100, world.pieces[0].boxMin[2] = 50;
  world.pieces[0].boxMax[0] = 100, world.pieces[0].boxMax[1] = 100, world.pieces[0].boxMax[2] = 50;
  world.pieces[0].triangles[0] = {-100, -100, 50, 100, -100, 50, 0, 100, 50, 0, 0, 0};
  world.inPlay = {0};
  scene.settings.aimDistance = 10;
  model(3, 0, -1, 1, -1, 1, kOrange);
  struct Case {
    const char* name;
    bool wall;
    float z;
    float want;  // where it is drawn, -1 unmoved
  } cases[] = {
      {"before the wall", true, 3, 48.5f},
      {"nothing hit", false, 3, 97},
      {"already behind the wall", true, 60, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pass.game.pieces = c.wall ? &world : nullptr;
    Placement p;
    p.model = 3;
    p.pos[2] = c.z;
    DrawItem flash = item(s, 3);
    flash.placement = &p;
    flash.originKind = 2;
    scene.stats = {};
    const std::vector<DrawItem> list = {flash};
    const std::vector<DrawItem>& drawn = pass.pushEffects(list, camera);
    ASSERT_EQ(&drawn, &scene.adjusted);
    if (c.want < 0) {
      EXPECT_EQ(drawn[0].placement, &p);
      EXPECT_EQ(scene.stats.shotEffectsMoved, 0);
      continue;
    }
    EXPECT_FLOAT_EQ(drawn[0].placement->pos[2], c.want);
    EXPECT_FLOAT_EQ(drawn[0].placement->rot[0], c.want / c.z);
    EXPECT_EQ(scene.stats.shotEffectsMoved, 1);
    EXPECT_NEAR(scene.stats.shotEffectMetres, c.want / kU, 1e-5);
  }
  // With shot_flash_at_hit off and no fireball near, the list is the game's.
  scene.settings.shotFlashAtHit = false;
  const std::vector<DrawItem> list = {item(s, 3)};
  EXPECT_EQ(&pass.pushEffects(list, camera), &list);
}

TEST_F(VrEyePass, TheHudPanelComesInBeforeANearCreature) {
  model(4, 0, -5, 5, -5, 5, kRed);  // a flat box: radius 5
  struct Case {
    const char* name;
    float metresAhead;  // of the creature's near side; negative: behind
    float fade;
    float minimum, panel;
    float want;
  } cases[] = {
      {"at 1 m", 1.0f, 1, 0.7f, 2.0f, 0.75f},
      {"at 0.5 m", 0.5f, 1, 0.7f, 2.0f, 0.7f},
      {"at 3 m", 3.0f, 1, 0.7f, 2.0f, 2.0f},
      {"minimum over the panel", 1.0f, 1, 3.0f, 2.0f, 2.0f},
      {"too faint", 1.0f, 0.04f, 0.7f, 2.0f, 2.0f},
      {"behind the camera", -2.0f, 1, 0.7f, 2.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene.hudDistance = {};
    scene.hudTime = 0;
    scene.settings.hudDistance = 1;
    scene.settings.hudMinDistance = c.minimum;
    scene.settings.panelDistance = c.panel;
    Placement p;
    DrawItem creature =
        body(p, 4, c.metresAhead > 0 ? c.metresAhead * kU + 5 * std::sqrt(2.0f) : c.metresAhead * kU - 10, 0);
    creature.fade = c.fade;
    pass.placeSeat(camera);
    pass.hudStep({creature}, camera);
    EXPECT_NEAR(scene.hudDrawn, c.want, 1e-5f);
  }
  // Fixed: the panel's distance whatever comes near.
  scene.settings.hudDistance = 0;
  Placement p;
  pass.hudStep({body(p, 4, 12, 0)}, camera);
  EXPECT_FLOAT_EQ(scene.hudDrawn, 2.0f);
}

TEST_F(VrEyePass, TheSeatHoldsItsYawWhenTheCameraLooksSteeply) {
  const float deg = kPi / 180;
  camera.yaw = 30 * deg;
  pass.placeSeat(camera);
  camera.yaw = 100 * deg;
  camera.pitch = 80 * deg;
  pass.placeSeat(camera);
  EXPECT_FLOAT_EQ(scene.heldYaw, 30 * deg);
  EXPECT_EQ(scene.stats.pitchHeldFrames, 1);
  const std::vector<float> forward = columnOf(pass.seat, 2);
  EXPECT_NEAR(forward[1], std::sin(60 * deg), 1e-6f);
  EXPECT_NEAR(std::atan2(forward[0], forward[2]), 30 * deg, 1e-6f);
  EXPECT_NEAR(pass.cameraUp[1], std::cos(60 * deg), 1e-6f);
  scene.settings.follow = 1;
  pass.placeSeat(camera);
  EXPECT_NEAR(columnOf(pass.seat, 2)[1], 0, 1e-6f);
  EXPECT_NEAR(pass.cameraUp[1], 1, 1e-6f);
}

TEST_F(VrEyePass, TheTurnVignetteRisesFastFallsSlowlyAndSkipsCuts) {
  scene.settings.vignette = true;
  scene.settings.vignetteTurn = 60;
  const float deg = kPi / 180;
  const std::uint64_t frame = 16'666'667;
  std::uint64_t t = 1'000'000'000;
  const auto step = [&](float yaw) {
    camera.yaw = yaw * deg;
    scene.state.displayTime = t;
    t += frame;
    pass.placeSeat(camera);
    pass.turnVignette();
  };
  step(0);
  EXPECT_EQ(scene.vignetteLevel, 0);
  // 120 degrees a second, twice vignette_turn: the target is 1.
  step(2);
  EXPECT_NEAR(scene.vignetteLevel, 0.2f, 1e-4f);
  step(4);
  EXPECT_NEAR(scene.vignetteLevel, 0.36f, 1e-4f);
  step(4);
  EXPECT_NEAR(scene.vignetteLevel, 0.36f * 0.95f, 1e-4f);
  // A cut of 30 degrees changes nothing and is counted.
  step(34);
  EXPECT_NEAR(scene.vignetteLevel, 0.36f * 0.95f, 1e-4f);
  EXPECT_EQ(scene.stats.vignetteCuts, 1);
  // So is a move of 3 m.
  camera.pos[0] = 30;
  step(34);
  EXPECT_EQ(scene.stats.vignetteCuts, 2);
}

TEST_F(VrEyePass, TheCinemaScreenAimOfAGun) {
  scene.settings.cinemaDistance = 3, scene.settings.cinemaWidth = 4;
  pass.screenHalfWidth = 256;
  // The screen: 3 m ahead, 2 m each side; its half height 2 m x 192 / 256.
  const float halfHeight = 1.5f;
  // A gun at the origin whose barrel (model -y) is raised by `up` from
  // straight ahead: the muzzle lies at (-0.375, 2.258 sin + 0.65 cos,
  // 2.258 cos - 0.65 sin), the barrel along (0, sin, cos).
  Scene::ScreenAim aim;
  const auto aimed = [&](float up) {
    Rigid gun;
    const float c = std::cos(up), sn = std::sin(up);
    const float r[9] = {1, 0, 0, 0, -sn, c, 0, -c, -sn};
    std::copy(r, r + 9, gun.rotation);
    pass.screenAimOf(gun, aim);
  };
  const auto screenY = [&](float up) {
    const float my = 2.258f * std::sin(up) + 0.65f * std::cos(up), mz = 2.258f * std::cos(up) - 0.65f * std::sin(up);
    return (my + std::tan(up) * (3 * kU - mz)) / (halfHeight * kU) * 192;
  };
  // The angle at which the barrel's line meets the top edge.
  float edge = 0;
  for (int i = 0; i < 30; ++i) {
    const float my = 2.258f * std::sin(edge) + 0.65f * std::cos(edge);
    const float mz = 2.258f * std::cos(edge) - 0.65f * std::sin(edge);
    edge = std::atan((halfHeight * kU - my) / (3 * kU - mz));
  }
  EXPECT_NEAR(screenY(edge), 192, 1e-3f);
  const float up = edge + kPi / 180;
  aimed(up);
  EXPECT_TRUE(aim.hit);
  EXPECT_NEAR(aim.y, screenY(up), 1e-3f);
  EXPECT_GT(aim.y, 192);
  EXPECT_LT(aim.y, 215);
  EXPECT_NEAR(aim.x, -0.375f / 20 * 256, 1e-3f);
  EXPECT_FALSE(aim.down);
  EXPECT_NEAR(aim.end[2], 3, 1e-5f);
  // Away from the screen: off to its side, y kept.
  aim.y = 123;
  aimed(kPi);
  EXPECT_FALSE(aim.hit);
  EXPECT_EQ(aim.x, 4000);
  EXPECT_EQ(aim.y, 123);
}

// The gun in its hand's identity pose: its muzzle 0.185 m ahead of the
// hand, the barrel straight ahead.
constexpr float kMuzzle = 1.85f;

TEST_F(VrEyePass, TheTestRunRoundTripsThroughTheGunsRay) {
  model(1, 50, -400, 400, -400, 400, kGreen);
  r.upload(s);
  scene.testRun = true;
  Hand& gun = scene.state.hands[1];
  gun.active = gun.aim.valid = true;
  pass.aimCamera.focal = 192;  // the camera's 90 degrees over 384 rows
  pass.aimCamera.halfWidth = 384;
  pass.game.seatAim[0] = 40, pass.game.seatAim[1] = -30;

  // aim_depth = fixed: no picture, no ray cast, the aim distance; the round
  // trip is never blocked.
  scene.settings.aimDepth = 3;
  pass({item(s, 1)});
  EXPECT_EQ(scene.aimDepthFbo, 0u);
  EXPECT_FLOAT_EQ(pass.handRays[1].distance, scene.settings.aimDistance * kU);
  EXPECT_EQ(scene.stats.gunRayHits, 0);
  EXPECT_EQ(scene.stats.roundTrips, 1);

  scene.settings.aimDepth = 0;
  scene.stats = {};
  backend->cursors.clear();
  pass({item(s, 1)});
  EXPECT_NE(scene.aimDepthFbo, 0u);
  EXPECT_EQ(scene.aimDepthWidth, kW);
  EXPECT_NEAR(pass.handRays[1].distance, 50 - kMuzzle, 0.1f);
  EXPECT_NEAR(pass.handRays[1].point[2], 50, 0.1f);
  EXPECT_EQ(pass.handRays[1].pull, kPullShoot);
  EXPECT_EQ(scene.stats.gunRayHits, 1);
  EXPECT_EQ(scene.stats.testFrames, 1);
  EXPECT_EQ(scene.stats.roundTrips, 1);
  EXPECT_EQ(scene.stats.aimOnScreenFrames, 1);
  EXPECT_EQ(scene.stats.takenAsOff, 0);
  EXPECT_EQ(scene.stats.gunViewBlocked, 0);
  EXPECT_LT(scene.stats.worstError, 1.0);
  EXPECT_EQ(scene.stats.roundTripsOver6, 0);
  // The preview cursor was put on the camera ray's point in the right eye,
  // whose view is four times the slope wide.
  ASSERT_EQ(backend->cursors.size(), 1u);
  EXPECT_EQ(backend->cursors[0][0], 1);
  EXPECT_NEAR(backend->cursors[0][1], 0.5f + 0.5f * (40.0f / 192) / 4, 0.01f);
  EXPECT_NEAR(backend->cursors[0][2], 0.5f + 0.5f * (30.0f / 192) / 2, 0.01f);
}

TEST_F(VrEyePass, TheCpuRayIsComparedWithTheDepthInATestRun) {
  scene.testRun = true;
  scene.settings.aimDepth = 2;
  Hand& gun = scene.state.hands[1];
  gun.active = gun.aim.valid = true;
  pass.aimCamera.focal = 192;
  pass.aimCamera.halfWidth = 384;
  pass.game.seatAim[0] = 500;  // off the screen: no round trip
  WorldPieces world;
  world.pieces.resize(1);
  WorldPiece& wall = world.pieces[0];
  const float z = 100 + kMuzzle;  // 10 m from the muzzle
  wall.boxMin[0] = -300, wall.boxMin[1] = -300, wall.boxMin[2] = z;
  wall.boxMax[0] = 300, wall.boxMax[1] = 300, wall.boxMax[2] = z;
  wall.triangles[0] = {-300, -300, z, 300, -300, z, 0, 300, z, 0, 0, 0};
  world.inPlay = {0};
  pass.game.pieces = &world;
  model(1, 104 + kMuzzle, -900, 900, -900, 900, kGreen);
  model(2, 110 + kMuzzle, -900, 900, -900, 900, kGreen);
  r.upload(s);
  pass({item(s, 1)});
  EXPECT_EQ(scene.stats.cpuRays, 1);
  EXPECT_EQ(scene.stats.cpuRaysAgree, 1);  // 10.0 and 10.4 m agree
  EXPECT_NEAR(pass.handRays[1].distance, 100, 0.01f);  // the CPU's, either way
  pass({item(s, 2)});
  EXPECT_EQ(scene.stats.cpuRays, 2);
  EXPECT_EQ(scene.stats.cpuRayMisses[2], 1);  // 10.0 and 11.0: the CPU nearer
}

TEST_F(VrEyePass, TheDesktopCursorReachIsSentInMetres) {
  model(1, 50, -400, 400, -400, 400, kGreen);
  backend->cursorRay = true;  // from the head, straight ahead
  run({item(s, 1)});
  ASSERT_EQ(backend->distances.size(), 1u);
  EXPECT_NEAR(backend->distances[0], 5, 0.03f);
}

// The cinema road draws the frame on the screen and nothing in the eyes;
// the spectator picture follows the eyes only in an immersive frame.
TEST_F(VrEyePass, CinemaAndSpectatorFramesTakeTheUnchangedList) {
  model(1, 50, -400, 400, -400, 400, kGreen);
  r.upload(s);
  scene.settings.desktopView = 2;
  int cinemaCalls = 0, flatCalls = 0;
  std::size_t listed = 0;
  pass.game.drawCinema = [&](const std::vector<DrawItem>& list, const Camera&, float halfWidth) {
    ++cinemaCalls;
    listed = list.size();
    EXPECT_EQ(halfWidth, 384);
  };
  pass.game.flatPicture = [&](const std::vector<DrawItem>& list, const Camera&, float) {
    ++flatCalls;
    listed = list.size();
  };
  targets[1].clear(9, 9, 9);
  Hand& gun = scene.state.hands[1];
  gun.active = gun.aim.valid = true;
  pass.cinemaFrame = true;
  pass.handRays[1].distance = 30;
  pass({item(s, 1)});
  EXPECT_EQ(cinemaCalls, 1);
  EXPECT_EQ(flatCalls, 0);
  EXPECT_EQ(listed, 1u);
  EXPECT_EQ(scene.stats.cinemaFrames, 1);
  EXPECT_EQ(at(1, 16, 8), (test::Rgb{9, 9, 9}));  // no eye was drawn
  EXPECT_NEAR(pass.handRays[1].point[2], kMuzzle + 30, 1e-4f);
  EXPECT_FALSE(scene.screenAims[0].valid);  // neither a chapter end nor the screen view

  // The game's chapter-end screens aim at the cinema screen, beams on.
  pass.game.mode = 4, pass.game.subMode = 9;
  pass({item(s, 1)});
  EXPECT_TRUE(scene.screenAims[0].valid);
  EXPECT_TRUE(scene.screenAims[0].hit);
  EXPECT_TRUE(scene.cinemaBeams);

  pass.cinemaFrame = false;
  pass({item(s, 1)});
  EXPECT_EQ(cinemaCalls, 2);
  EXPECT_EQ(flatCalls, 1);
  EXPECT_EQ(at(1, 16, 8), kGreen);
}

TEST_F(VrEyePass, TheVignetteDarkensTheEdgesExceptUnderACover) {
  model(1, 50, -400, 400, -400, 400, kGreen);
  r.upload(s);
  scene.settings.vignetteStrength = 1;
  for (const int cover : {0, 1}) {
    scene.vignetteLevel = 1;
    scene.cover = cover;
    pass({item(s, 1)});
    const test::Rgb middle = at(1, 16, 8), corner = at(1, 0, 0);
    if (cover) {
      EXPECT_EQ(middle, kBlack);  // the cover itself, and no vignette over it
      EXPECT_EQ(corner, kBlack);
      continue;
    }
    EXPECT_EQ(middle, kGreen);
    EXPECT_LT(corner.g, 100);
  }
}

TEST_F(VrEyePass, RunsOfFramesWithoutTheGamesOwnHands) {
  model(1, 50, -400, 400, -400, 400, kGreen);
  model(0x36B, 0, -1, 1, -1, 1, kOrange);
  r.upload(s);
  Placement hands;
  hands.model = 0x36B;
  hands.pos[2] = 40;
  DrawItem own = item(s, 0x36B);
  own.placement = &hands;
  pass.firstPersonCheck = true;
  for (int i = 0; i < 20; ++i) pass({item(s, 1)});
  EXPECT_EQ(scene.noGameHandsRun, 15);
  pass({item(s, 1), own});
  EXPECT_EQ(scene.noGameHandsRun, 0);
  pass.firstPersonCheck = false;
  pass({item(s, 1)});
  EXPECT_EQ(scene.noGameHandsRun, 0);
}

// In the screen view's test run, one frame puts the preview's cursor on
// the game's aim point on the cinema screen; the next checks where the gun
// meets the screen.
TEST_F(VrEyePass, TheScreenViewRoundTripSpansTwoFrames) {
  scene.testRun = true;
  scene.controlRun = 2;
  Hand& gun = scene.state.hands[1];
  gun.active = gun.aim.valid = true;
  pass.cinemaFrame = pass.screenView = pass.aimActive = true;
  pass.screenHalfWidth = 256;
  pass.game.seatAim[1] = 0.5f;  // the straight gun meets the screen at (0, 0)
  pass({});
  EXPECT_TRUE(scene.screenTestSet);
  EXPECT_EQ(scene.stats.screenRoundTrips, 0);
  ASSERT_EQ(backend->cursors.size(), 1u);
  EXPECT_NEAR(backend->cursors[0][1], 0.5f, 1e-4f);
  EXPECT_TRUE(scene.cinemaBeams);
  pass({});
  EXPECT_EQ(scene.stats.screenRoundTrips, 1);
  EXPECT_NEAR(scene.stats.screenErrorSum, 0.5, 1e-3);
  EXPECT_EQ(scene.stats.screenRoundTripsOver2, 0);
  EXPECT_EQ(scene.stats.screenPlayFrames, 2);
  EXPECT_EQ(scene.stats.cinemaFrames, 2);
  // Outside a test run the link is dropped.
  scene.testRun = false;
  pass({});
  EXPECT_FALSE(scene.screenTestSet);
}

// The ground probe of VESK_VR_DEBUG, read once a run: in a fresh copy.
TEST_F(VrEyePass, TheGroundProbeLogsEveryThreeHundredthFrame) {
  // A floor 2 m below the eyes.
  addModel(s, 1, [] {
    Mesh m = test::quad(0, -400, 400, 0, 400, 1, 1, test::pcFlat(kGreen));
    for (Vertex& v : m.vertices) v.pos[2] = v.pos[1], v.pos[1] = -20;
    return m;
  }());
  // The aim's depth picture at the eye's size: fine enough for a floor
  // seen at 45 degrees.
  for (Eye& eye : scene.state.eyes) eye.width = 512, eye.height = 256;
  test::inFreshProcess("VESK_VR_DEBUG", "1", [&](test::FreshProcessChecks& check) {
    r.upload(s);
    test::LogCapture log;
    for (const std::uint64_t frame : {299, 300}) {
      pass.game.frameNumber = frame;
      pass({item(s, 1)});
    }
    check.expect(log.count("vr: frame 299 ") == 0, "frame 299 logs nothing");
    const std::vector<std::string> lines = log.lines();
    float height = 0, metres = 0, units = 0;
    bool logged = false;
    for (const std::string& line : lines)
      logged = logged || std::sscanf(line.c_str(),
                                     "vr: frame 300 the right eye %f units over the ground ahead (%f m at %f units / m)",
                                     &height, &metres, &units) == 3;
    std::string seen = "frame 300 logs the height:";
    for (const std::string& line : lines) seen.append(" | ").append(line);
    check.expect(logged && std::fabs(height - 20) < 0.5f && std::fabs(metres - height / 10) < 0.01f && units == 10,
                 seen);
  });
}

// A sight on a ray whose pull would do nothing (the aim above the game's
// screen) is grey and more transparent.
TEST_F(VrEyePass, TheSightGreysWhereAPullWouldBeIgnored) {
  model(1, 10, -400, 400, -400, 400, kGreen);
  r.upload(s);
  GLuint white = 0;
  gl::GenTextures(1, &white);
  gl::BindTexture(GL_TEXTURE_2D, white);
  const std::uint8_t texel[4] = {255, 255, 255, 255};
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  Hand& gun = scene.state.hands[1];
  gun.active = gun.aim.valid = true;
  scene.crosshair = true;
  scene.settings.crosshairDegrees = 120;  // a sight of several pixels
  pass.sightShown = pass.aimActive = true;
  pass.sightTexture = white;
  pass.aimCamera.focal = 192;
  for (const bool above : {false, true}) {
    SCOPED_TRACE(above ? "aim above the screen" : "aim on the screen");
    // Seen from 10 m below, the point lies far above the game's screen.
    pass.aimCamera.position[1] = above ? -100.0f : 0.0f;
    pass({item(s, 1)});
    EXPECT_EQ(pass.handRays[1].pull, above ? kPullNothing : kPullShoot);
    const test::Rgb got = at(1, 16, 8);
    const test::Rgb want = above ? test::Rgb{63, 153, 63} : test::Rgb{255, 255, 255};
    EXPECT_NEAR(got.r, want.r, 2);
    EXPECT_NEAR(got.g, want.g, 2);
    EXPECT_NEAR(got.b, want.b, 2);
    EXPECT_EQ(at(1, 1, 1), kGreen);
  }
  gl::DeleteTextures(1, &white);
}

}  // namespace
}  // namespace vesk::vr
