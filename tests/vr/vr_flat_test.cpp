#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/stage_replacements.h"
#include "tests/render/renderer_fixture.h"
#include "tests/support/gl_context.h"
#include "tests/support/gl_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "vr/vr_preview.h"
#include "vr/vr_scene.h"

namespace vesk::vr {
namespace {

TEST(VrFrameGaps, CountedKeptAndLoggedSparingly) {
  Scene scene;
  test::LogCapture log;
  std::uint64_t now = 1'000'000'000;
  scene.phase = "menus";
  scene.noteFrameAt(now);
  now += 40'000'000;  // a gap of 40 ms is no gap
  scene.noteFrameAt(now);
  EXPECT_EQ(scene.gapCount, 0);
  for (int i = 1; i <= 120; ++i) {
    scene.phase = i == 30 ? "loading" : "play";
    now += std::uint64_t(i == 30 ? 300 : 60) * 1'000'000;
    scene.noteFrameAt(now);
  }
  EXPECT_EQ(scene.gapCount, 120);
  EXPECT_DOUBLE_EQ(scene.worstGap, 300);
  EXPECT_EQ(scene.worstPhase, "loading");
  // The first 50, then every 100th.
  EXPECT_EQ(log.count("vr: frame gap "), 51);
  EXPECT_TRUE(log.has("vr: frame gap 300 ms in loading"));
}

TEST(VrSeatView, PoseInSeatSpaceAndTheProjection) {
  Scene scene;
  Eye& eye = scene.state.eyes[0];
  Rigid rigid;
  float m[16];
  scene.seatViewProj(0, rigid, m);
  // At the origin looking ahead with tangents -1, 1, 1, -1.
  const float want[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.0010005f, 1, 0, 0, -0.100050025f, 0};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], want[i], 1e-7f) << i;

  eye.pose.position[0] = 1;
  eye.pose.position[1] = 2;
  eye.pose.position[2] = 3;
  const Eigen::Quaternionf q(Eigen::AngleAxisf(0.5f, Eigen::Vector3f(0.3f, 1, 0.2f).normalized()));
  eye.pose.orientation[0] = q.x();
  eye.pose.orientation[1] = q.y();
  eye.pose.orientation[2] = q.z();
  eye.pose.orientation[3] = q.w();
  eye.fov[0] = -0.8f;
  eye.fov[1] = 1.1f;
  eye.fov[2] = 0.9f;
  eye.fov[3] = -0.7f;
  scene.seatViewProj(0, rigid, m);
  EXPECT_EQ(rigid.position[2], -3);
  // A point straight ahead of the eye, 4 m along its view, lands on the
  // projection's axis: clip x / w and y / w from the tangents alone.
  const Eigen::Matrix3f r = q.toRotationMatrix();
  const Eigen::Vector3f tracked = Eigen::Vector3f(1, 2, 3) + r * Eigen::Vector3f(0, 0, -4);
  const Eigen::Vector4f seat(tracked.x(), tracked.y(), -tracked.z(), 1);
  const Eigen::Map<const Eigen::Matrix4f> M(m);
  const Eigen::Vector4f clip = M * seat;
  EXPECT_NEAR(clip.w(), 4, 1e-4f);
  EXPECT_NEAR(clip.x() / clip.w(), -(1.1f - 0.8f) / (1.1f + 0.8f), 1e-4f);
  EXPECT_NEAR(clip.y() / clip.w(), -(0.9f - 0.7f) / (0.9f + 0.7f), 1e-4f);
  EXPECT_NEAR(clip.z(), 1.0010005f * 4 - 0.100050025f, 1e-4f);
  // The seat rotation is a proper rotation.
  Eigen::Matrix3f s;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) s(i, j) = rigid.rotation[3 * i + j];
  EXPECT_NEAR(s.determinant(), 1, 1e-5f);
}

class VrFades : public test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    PreviewInputs in;
    in.now = [] { return std::uint64_t{1}; };
    std::string error;
    ASSERT_TRUE(scene.init(makePreview(in), dir.path().string(), error)) << error;
  }
  void TearDown() override { scene.shutdown(); }
  // The middle pixel after the fades over a grey of 100.
  std::vector<int> over(bool white) {
    test::GlTarget out(8, 8);
    out.clear(100, 100, 100);
    gl::Disable(GL_DEPTH_TEST);
    scene.drawFades(white);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_DEPTH_TEST);
    const std::vector<std::uint8_t> pic = out.rgba();
    return {test::channelAt(pic, 8, 4, 4, 0), test::channelAt(pic, 8, 4, 4, 1)};
  }
  Scene scene;
  test::TempDir dir;
};

TEST_F(VrFades, WhiteCoverAndPcFades) {
  EXPECT_EQ(over(true), (std::vector<int>{100, 100}));
  EXPECT_EQ(over(false), (std::vector<int>{100, 100}));
  scene.whiteFade = 0.5f;
  EXPECT_NEAR(over(true)[0], 178, 1);
  scene.cover = 1;
  EXPECT_EQ(over(true)[0], 0);
  scene.cover = 2;
  EXPECT_EQ(over(true)[0], 255);
  const struct {
    float pc;
    int value;
  } cases[] = {{1.001f, 100}, {0.5f, 50}, {1.5f, 150}, {3.0f, 200}, {-1, 0}};
  for (const auto& c : cases) {
    scene.pcFade = c.pc;
    EXPECT_NEAR(over(false)[0], c.value, 1) << c.pc;
  }
}

// The hands drawn into an eye: the key band switched on at its default
// width whatever the draw depth setting and a pack's depth mode for the
// hand models say. Two overlapping quads whose sort keys contradict their
// depths: the band shows the nearer, the sort key the farther.
class VrEyeHands : public test::RendererFixture {
 protected:
  Scene scene;
};

TEST_F(VrEyeHands, TheKeyBandIsOnAtItsDefaultWidth) {
  using test::ArcadeTables;
  s.source = vesk::Source::Arcade;
  s.textureSets.push_back(ArcadeTables::set());
  const auto keyed = [&](std::uint32_t id, float z, float keyZ, std::uint16_t pal) {
    Vertex v{};
    v.pal = pal;
    addModel(s, id, test::keyedAt(test::quad(z, -10 * test::kAspect, 10 * test::kAspect, -10, 10, 1, 1, v), keyZ));
  };
  keyed(1, 10, 50, 1);  // near, keyed far
  keyed(2, 20, 5, 2);   // far, keyed near
  StageReplacements pack;
  pack.modelDepth = {{1, 1}, {2, 1}};  // the pack: always the sort key
  r.upload(s, pack);
  Eye& eye = scene.state.eyes[0];
  eye.width = test::kW;
  eye.height = test::kH;
  eye.fov[0] = -test::kAspect;
  eye.fov[1] = test::kAspect;
  const std::vector<DrawItem> hands = {item(s, 1), item(s, 2)};
  const test::Rgb nearer = ArcadeTables::colour(63, 1, 2, 3);
  for (const int drawDepth : {0, 1}) {
    SCOPED_TRACE(drawDepth ? "Arcade Sort" : "Depth Buffer");
    vesk::setDrawDepth(drawDepth);
    test::GlTarget target(test::kW, test::kH);
    target.clear(0, 0, 0);
    scene.drawEyeHands(r, options, hands, Camera{}, 0, Rigid{});
    const std::vector<std::uint8_t> picture = target.rgba();
    const test::Rgb got{test::channelAt(picture, test::kW, 9, 9, 0), test::channelAt(picture, test::kW, 9, 9, 1),
                        test::channelAt(picture, test::kW, 9, 9, 2)};
    EXPECT_EQ(got, nearer);
  }
}

}  // namespace
}  // namespace vesk::vr
