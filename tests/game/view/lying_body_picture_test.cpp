// A picture of a body lying on the floor, drawn through the whole frame of
// the game view by the renderer on Mesa and read back: the floor pull keeps
// the body, sunk a little into the floor, in front of it, and the grey look
// of the scene has equal channels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "game/view/game_view.h"
#include "port/layout.h"
#include "render/gl.h"
#include "tests/game/view/view_gl_fixture.h"
#include "tests/render/renderer_fixture.h"

namespace {

using vesk::DrawItem;
using vesk::Mesh;
using vesk::Model;
using vesk::Vertex;
using vesk::game::DrawModel;
using vesk::test::kH;
using vesk::test::kW;

// A pixel of a picture read back, as its three channels.
using Colour = std::array<int, 3>;
Colour at(const std::vector<std::uint8_t>& image, int x, int y) {
  const vesk::test::Rgb p = vesk::test::pixel(image, x, y);
  return {p.r, p.g, p.b};
}
constexpr Colour kBodyColour{220, 60, 60}, kFloorColour{40, 160, 40};

constexpr std::uint32_t kFloor = 10, kBody = 20, kBodyTask = 0x541000;

// A level quad at height y over x0..x1, z0..z1, seen from both sides.
void levelQuad(Mesh& mesh, float y, float x0, float x1, float z0, float z1, const Vertex& base) {
  auto corner = [&](float x, float z) {
    Vertex v = base;
    v.pos[0] = x, v.pos[1] = y, v.pos[2] = z;
    v.nrm[1] = 1;
    v.flags |= vesk::vflag::DOUBLESIDED;
    return v;
  };
  for (const Vertex& v : {corner(x0, z0), corner(x1, z0), corner(x1, z1), corner(x0, z0), corner(x1, z1), corner(x0, z1)})
    mesh.vertices.push_back(v);
}

Model modelOf(std::uint32_t id, Mesh mesh) {
  Model m;
  m.id = id;
  m.textureSet = 0;
  mesh.textureSet = 0;
  m.meshes.push_back(std::move(mesh));
  m.computeBounds();
  return m;
}

class LyingBodyPicture : public vesk::test::ViewGlTest {
 protected:
  void SetUp() override {
    ViewGlTest::SetUp();
    if (HasFatalFailure()) return;
    // The PC stage's floor, green, and a red body 0.2 to 0.8 units under it.
    auto pc = std::make_unique<vesk::StageData>();
    pc->source = vesk::Source::Pc;
    pc->textureSets.push_back(vesk::test::onePcPage());
    Mesh floor, body;
    levelQuad(floor, 0, -40, 40, 0, 80, vesk::test::pcFlat(40, 160, 40));
    levelQuad(body, -0.2f, -2, 2, 8, 12, vesk::test::pcFlat(220, 60, 60));
    levelQuad(body, -0.8f, -2, 2, 8, 12, vesk::test::pcFlat(220, 60, 60));
    pc->models[kFloor] = modelOf(kFloor, std::move(floor));
    pc->models[kBody] = modelOf(kBody, std::move(body));
    view.pcStage = std::move(pc);
    view.renderer.upload(*view.pcStage);
    view.mixed = true;
    view.pcCategories = 0x1F;
    view.options.lighting = 0;
    mem.set16(vesk::port::A::kMode, 4);

    // The eye 5 units up, looking down at the body 10 units ahead.
    const float pitch = std::atan2(5.0f, 10.0f), c = std::cos(pitch), s = std::sin(pitch);
    rt.camera = {1, 0, 0, 0, c, -s, 0, s, c, 0, -5 * c, 5 * s};
    // The models are placed by the camera's own matrix: at their world
    // coordinates.
    DrawModel floorDrawn, bodyDrawn;
    floorDrawn.model = kFloor;
    bodyDrawn.model = kBody;
    floorDrawn.matrix = bodyDrawn.matrix = rt.camera;
    bodyDrawn.body = bodyDrawn.task = kBodyTask;
    rt.drawModels = {floorDrawn, bodyDrawn};
  }
  std::vector<std::uint8_t> picture() {
    view.draw(rt, kW, kH, nullptr, 1);
    return vesk::Renderer::readBack(kW, kH);
  }
};

TEST_F(LyingBodyPicture, TheBodyLiesAboveTheFloor) {
  vesk::test::GlTarget target(kW, kH);
  ASSERT_TRUE(target.complete());
  const auto image = picture();
  ASSERT_EQ(view.frameItems.size(), 2u);
  EXPECT_EQ(view.frameItems[0].floorPull, 2) << "the floor is a decal";
  EXPECT_EQ(view.frameItems[1].floorPull, 3) << "the body is pulled";
  EXPECT_EQ(at(image, kW / 2, kH / 2), kBodyColour);
  EXPECT_EQ(at(image, kW / 2, kH - 1), kFloorColour) << "the floor in front of the body";

  // The same items without the pull: the floor hides the body.
  std::vector<DrawItem> unpulled = view.frameItems;
  unpulled[1].floorPull = 0;
  view.renderer.draw(unpulled, view.camera, kW, kH, view.options);
  EXPECT_EQ(at(vesk::Renderer::readBack(kW, kH), kW / 2, kH / 2), kFloorColour);
}

TEST_F(LyingBodyPicture, TheGreyLookHasEqualChannels) {
  vesk::test::GlTarget target(kW, kH);
  ASSERT_TRUE(target.complete());
  rt.greyActive = true;
  for (int i = 0; i < 64; ++i) rt.sepia[static_cast<std::size_t>(i)].fill(static_cast<std::uint8_t>(4 * i));
  const auto image = picture();
  EXPECT_NE(at(image, kW / 2, kH / 2), at(image, kW / 2, kH - 1)) << "the body still stands out";
  int coloured = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Colour c = at(image, x, y);
      if (c[0] != c[1] || c[1] != c[2]) ++coloured;
    }
  EXPECT_EQ(coloured, 0) << "pixels whose channels differ";
}

}  // namespace
