// Frames for the call trace of tests/render/check_draw_trace.py: two stages
// (PC and arcade) whose models hold several ranges over several texture
// sets, drawn under each depth policy, with and without the depth pre-pass
// and the side strips. Each frame draw is framed by two debug markers, the
// first naming the ranges it must draw, so that the script finds the calls
// of each draw in the trace and counts its draws. Run without a tracer, the
// case checks the renderer's own draw counter against the same numbers.
#include <SDL3/SDL.h>

#include <string>

#include "tests/render/renderer_fixture.h"

namespace {

using namespace vesk;
using namespace vesk::test;

class RendererTrace : public RendererFixture {
 protected:
  // Marks the trace; looked up by name, as apitrace hands out its own entry.
  static void marker(const std::string& text) {
    static const auto insert =
        reinterpret_cast<PFNGLDEBUGMESSAGEINSERTPROC>(SDL_GL_GetProcAddress("glDebugMessageInsert"));
    ASSERT_NE(insert, nullptr);
    insert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 0, GL_DEBUG_SEVERITY_NOTIFICATION, -1, text.c_str());
  }

  // The item's ranges that a zone draws, and those that the pre-pass draws
  // once more (its non-late ones): one range per non-empty mesh whose
  // variant matches.
  static int rangesOf(const DrawItem& d, bool earlyOnly) {
    int n = 0;
    for (const Mesh& m : d.model->meshes)
      if (!m.vertices.empty() && (m.variant < 0 || m.variant == d.variant) && !(earlyOnly && m.pass != 0)) ++n;
    return n;
  }

  // Draws one frame between the markers; the renderer's counter must show
  // every range drawn once, and the opaque items' early ranges a second
  // time when the pre-pass is on.
  void frame(const std::vector<DrawItem>& items, const std::vector<std::size_t>& opaque, bool prepass,
             const Camera& camera) {
    int want = 0;
    for (const DrawItem& d : items) want += rangesOf(d, false);
    if (prepass)
      for (std::size_t i : opaque) want += rangesOf(items[i], true);
    setDepthPrepass(prepass);
    const std::uint64_t before = r.drawCalls;
    marker("frame draw: " + std::to_string(want) + " ranges");
    r.draw(items, camera, kW, kH, options);
    marker("frame draw end");
    setDepthPrepass(false);
    EXPECT_EQ(r.drawCalls - before, static_cast<std::uint64_t>(want));
  }
};

TEST_F(RendererTrace, FramesOverTwoStagesAndTheirSets) {
  // PC: two one-texel sets; model 1 has ranges on sets 0, 1 and a late one
  // on 0; model 2 draws on the item's set, one of its meshes only with
  // variant 1; model 3 is the background.
  s.textureSets = {onePcPage(), onePcPage()};
  s.textureSets[1].diffuse[0] = 0.5f;
  Vertex grey = pcFlat(90, 90, 90);
  Model m1;
  m1.id = 1, m1.name = "ranges", m1.textureSet = 0;
  m1.meshes = {quad(10, -8, 0, -6, 6, 1, 1, grey), quad(11, 0, 8, -6, 6, 1, 1, grey),
               quad(9, -4, 4, -2, 2, 1, 1, grey)};
  m1.meshes[1].textureSet = 1;
  m1.meshes[2].pass = 1;
  s.models[1] = m1;
  Model m2;
  m2.id = 2, m2.name = "variants", m2.textureSet = 0;
  m2.meshes = {quad(12, -10, 10, -8, 0, 1, 1, grey), quad(12, -10, 10, 0, 8, 1, 1, grey)};
  m2.meshes[1].variant = 1;
  s.models[2] = m2;
  addModel(s, 3, quad(100, -200, 200, -100, 100, 1, 1, pcFlat(0, 0, 60)));
  s.models[3].meshes[0].textureSet = 1;
  r.upload(s);

  // Arcade: two shade-sheet sets; model 10 has a range on each, model 11
  // one on the item's set.
  StageData arcade;
  arcade.source = Source::Arcade;
  arcade.textureSets = {ArcadeTables::set(), ArcadeTables::set()};
  Vertex shaded{};
  shaded.flags = kTextured;
  shaded.rect[2] = 2, shaded.rect[3] = 2;
  shaded.color[0] = 4, shaded.color[1] = 9, shaded.color[2] = 17, shaded.color[3] = 3;
  shaded.pal = 1024;
  shaded.lodCoef = 31;
  Model m10;
  m10.id = 10, m10.name = "arcade ranges", m10.textureSet = 0;
  m10.meshes = {quad(14, -9, 0, -7, 7, 2, 2, shaded), quad(15, 0, 9, -7, 7, 2, 2, shaded)};
  m10.meshes[1].textureSet = 1;
  arcade.models[10] = m10;
  Model m11;
  m11.id = 11, m11.name = "arcade decal", m11.textureSet = 1;
  m11.meshes = {quad(13, -3, 3, -3, 3, 2, 2, shaded)};
  m11.meshes[0].textureSet = -1;
  arcade.models[11] = m11;
  r.upload(arcade);

  Placement a, b, c;
  b.pos[0] = 2, c.pos[1] = -1;
  c.rot[0] = 0, c.rot[1] = -1, c.rot[3] = 1, c.rot[4] = 0;
  auto at = [](DrawItem d, const Placement& p) {
    d.placement = &p;
    return d;
  };
  std::vector<DrawItem> items = {item(s, 3),          at(item(s, 1), a),      at(item(arcade, 10), a),
                                 at(item(s, 2), a),   at(item(s, 2), b),      at(item(arcade, 11), b),
                                 at(item(s, 1), b),   at(item(arcade, 10), c)};
  items[0].background = true;
  items[3].variant = 1;
  items[4].variant = 0;
  items[5].decal = true;  // opaque under Arcade Sort, translucent otherwise
  items[6].fade = 0.5f;   // a faded PC item: translucent
  items[6].ownLight = true;
  items[6].light[1] = 1;
  items[7].ramp = 0;
  const std::vector<std::size_t> opaque = {1, 2, 3, 4, 7};
  GlTarget target(kW, kH);
  ASSERT_TRUE(target.complete());

  // Depth Buffer with the game camera's band: the key band program.
  frame(items, opaque, false, straightAhead());
  // Arcade Sort: the main program, the arcade items reordered, their depth
  // range narrowed and widened again between sets.
  setDrawDepth(1);
  frame(items, opaque, false, straightAhead());
  setDrawDepth(0);
  // Depth Buffer without a band: the pre-pass, and the side strips with
  // their coverage copy, in the grey look with the sets' own transparency.
  std::vector<DrawItem> withSide = items;
  withSide.push_back(at(item(s, 1), c));
  withSide.back().sideOnly = true;
  std::vector<std::size_t> opaqueWithSide = opaque;
  opaqueWithSide.push_back(withSide.size() - 1);
  Camera flat = straightAhead();
  flat.keyBand = 0;
  options.grey = 1;
  options.transparencyAuto = 1;
  frame(withSide, opaqueWithSide, true, flat);
  options = RenderOptions{};
  // The key band program again, from another eye.
  Camera moved = straightAhead();
  moved.pos[0] = 1, moved.yaw = 0.1f;
  frame(items, opaque, false, moved);

  r.release(arcade);
}

}  // namespace
