// Pack pictures on the GPU: the shelf packing, the atlas limit, the lookup
// maps read back, colour keys in the vertices and replacement models.
#include <gtest/gtest.h>

#include "assets/texture_packs.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "tests/render/renderer_fixture.h"
#include "tests/support/gl_context.h"

namespace {

using vesk::ReplImage;
using vesk::Renderer;
using vesk::StageData;
using vesk::StageReplacements;
using vesk::Vertex;
using Pictures = std::vector<std::shared_ptr<const ReplImage>>;

// All four channels of every texel get the same byte, so a picture read back from the atlas can be
// told by its fill. The packing test needs only sizes and keeps the default 0.
std::shared_ptr<const ReplImage> picture(int w, int h, std::uint8_t fill = 0) {
  auto p = std::make_shared<ReplImage>();
  p->width = w, p->height = h;
  p->rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, fill);
  return p;
}

// Places come back in the order of the input, not of the packing. The two 1024-high pictures fill
// layer 0 (1024 + 1024 = 2048), so the 512 picture opens layer 1 although it was handed in first.
TEST(PackPictures, ShelvesTallestFirstAndLayers) {
  int layers = 0;
  const Pictures pics = {picture(512, 512), picture(2048, 1024), picture(2048, 1024), picture(4096, 16)};
  testing::internal::CaptureStderr();
  const auto places = Renderer::packPictures(pics, layers);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(layers, 2);
  EXPECT_EQ(places[1].layer, 0);
  EXPECT_EQ(places[1].y, 0);
  EXPECT_EQ(places[2].layer, 0);
  EXPECT_EQ(places[2].y, 1024);
  EXPECT_EQ(places[0].layer, 1);
  EXPECT_EQ(places[0].x, 0);
  EXPECT_EQ(places[0].y, 0);
  EXPECT_EQ(places[3].layer, -1) << "a picture wider than a layer is left out";
  EXPECT_NE(said.find("4096 x 16"), std::string::npos) << said;

  // The count is overwritten by each call: no pictures still give one layer, not the 2 left from
  // before.
  Renderer::packPictures({}, layers);
  EXPECT_EQ(layers, 1);
  // Packed by height as 20, 10, 5: the first two take 1000 + 1000 of the 2048 columns, and 100
  // more would not fit. The third picture therefore starts a shelf at y 20, the height of the
  // tallest.
  const auto row = Renderer::packPictures({picture(1000, 10), picture(1000, 20), picture(100, 5)}, layers);
  EXPECT_EQ(row[1].x, 0) << "the tallest goes first";
  EXPECT_EQ(row[0].x, 1000);
  EXPECT_EQ(row[2].x, 0);
  EXPECT_EQ(row[2].y, 20) << "a new shelf under the tallest of the row";
}

class PackUpload : public vesk::test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    getTexImage = reinterpret_cast<PFNGLGETTEXIMAGEPROC>(SDL_GL_GetProcAddress("glGetTexImage"));
    getBufferSubData = reinterpret_cast<PFNGLGETBUFFERSUBDATAPROC>(SDL_GL_GetProcAddress("glGetBufferSubData"));
  }
  // Shutting down first lets the error check cover the release of the GPU objects as well as the
  // test body.
  void TearDown() override {
    r.shutdown();
    EXPECT_EQ(gl::GetError(), GLenum(GL_NO_ERROR));
  }
  // Reads a whole lookup texture, so the buffer must match its full size: 512 x 516 texels of four
  // 16-bit values. The integer format hands the words over unscaled.
  std::vector<std::uint16_t> map(unsigned tex) {
    std::vector<std::uint16_t> m(4 * 512 * 516);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::BindTexture(GL_TEXTURE_2D, tex);
    getTexImage(GL_TEXTURE_2D, 0, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT, m.data());
    gl::BindTexture(GL_TEXTURE_2D, 0);
    return m;
  }
  // The low nine bits of a key are the column and the rest is the row. Key 517 is row 1, column 5,
  // so its four words start at 4 x 517 = 2068. The key must be below 512 x 516 = 264192.
  static std::vector<std::uint16_t> texel(const std::vector<std::uint16_t>& m, std::uint32_t key) {
    const std::size_t at = 4 * ((key >> 9) * 512 + (key & 511));
    return {m[at], m[at + 1], m[at + 2], m[at + 3]};
  }
  Renderer r;
  PFNGLGETTEXIMAGEPROC getTexImage = nullptr;
  PFNGLGETBUFFERSUBDATAPROC getBufferSubData = nullptr;
};

StageData arcadeStage(int sets) {
  StageData s;
  s.source = vesk::Source::Arcade;
  for (int i = 0; i < sets; ++i) {
    vesk::TextureSet t;
    t.arcade = true;
    t.width = 4, t.height = 4;
    t.pages.assign(2, std::vector<std::uint8_t>(16, 0));
    s.textureSets.push_back(t);
  }
  return s;
}

TEST_F(PackUpload, MapsPointAtPlacesWithReferences) {
  StageData s = arcadeStage(2);
  StageReplacements repl;
  repl.pictures = {picture(64, 32, 1), picture(2048, 2048, 2), picture(16, 16, 3)};
  repl.sets.resize(2);
  // An entry holds the key, the picture index, the reference index and a flag that ends up in bit
  // 15 of the map's second word. Three values are out of range on purpose: reference 99, key
  // 264192 (one past the last texel) and picture 9.
  repl.sets[1] = {{5, 0, 2, 1}, {StageReplacements::kColourKeyBase + 3, 2, 99, 0}, {264192, 0, 0, 0}, {7, 9, 0, 0}};
  r.upload(s, repl);
  const Renderer::GpuStage& g = *r.gpuStage(s);
  ASSERT_NE(g.replAtlas, 0u);
  EXPECT_EQ(g.sets[0].replMap, 0u) << "a set without entries gets no map";
  ASSERT_NE(g.sets[1].replMap, 0u);
  ASSERT_NE(g.sets[1].replRef, 0u);
  // The 2048 x 2048 picture fills layer 0; then 64 x 32 and 16 x 16 share a shelf of layer 1.
  const auto m = map(g.sets[1].replMap);
  // Word 0 is x in the low 11 bits with the layer above them, word 1 is y with the flag in bit 15,
  // and words 2 and 3 are the size. Layer 1 at x 0 gives 2048, and the picture beside it at x 64
  // gives 2112.
  EXPECT_EQ(texel(m, 5), (std::vector<std::uint16_t>{0 | 1 << 11, 0 | 0x8000, 64, 32}));
  EXPECT_EQ(texel(m, StageReplacements::kColourKeyBase + 3), (std::vector<std::uint16_t>{64 | 1 << 11, 0, 16, 16}));
  EXPECT_EQ(texel(m, 7), (std::vector<std::uint16_t>{0, 0, 0, 0})) << "an invalid picture index is skipped";
  // The reference map has the same layout, but points key 5 at picture 2, and the entry's flag is
  // not repeated in it.
  const auto ref = map(g.sets[1].replRef);
  EXPECT_EQ(texel(ref, 5), (std::vector<std::uint16_t>{64 | 1 << 11, 0, 16, 16}));
  EXPECT_EQ(texel(ref, StageReplacements::kColourKeyBase + 3)[2], 0) << "no reference there";

  // The atlas holds the pictures at their places.
  std::vector<std::uint8_t> atlas(2048u * 2048 * 4 * 2);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::BindTexture(GL_TEXTURE_2D_ARRAY, g.replAtlas);
  getTexImage(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.data());
  gl::BindTexture(GL_TEXTURE_2D_ARRAY, 0);
  const std::size_t layer1 = 2048u * 2048 * 4;
  EXPECT_EQ(atlas[100], 2);
  // The last texel of the 64 x 32 picture, then the bottom left texel of the 16 x 16 one, then the
  // texel just below that, which no picture covers and which must be 0.
  EXPECT_EQ(atlas[layer1 + 4 * (31 * 2048 + 63)], 1);
  EXPECT_EQ(atlas[layer1 + 4 * (15 * 2048 + 64)], 3);
  EXPECT_EQ(atlas[layer1 + 4 * (16 * 2048 + 64)], 0);
}

TEST_F(PackUpload, ThirtyTwoFullLayersAreTooMany) {
  StageData s = arcadeStage(1);
  StageReplacements repl;
  // One shared picture listed 32 times keeps the test to a single 16 MiB buffer. Each listing
  // still takes a layer of its own, so repeated pictures are not merged.
  const auto full = picture(2048, 2048, 9);
  repl.pictures.assign(32, full);
  repl.sets = {{{5, 0, 1000, 0}}};
  testing::internal::CaptureStderr();
  r.upload(s, repl);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "mods: too many pack pictures for one stage (32 atlas layers; 31 at most): packs left out\n");
  // The stage itself must still be uploaded, only without an atlas or maps.
  EXPECT_EQ(r.gpuStage(s)->replAtlas, 0u);
  EXPECT_EQ(r.gpuStage(s)->sets[0].replMap, 0u);
}

TEST_F(PackUpload, ColourKeysReplacementModelsAndKeyModes) {
  StageData s = arcadeStage(1);
  auto tri = [](std::uint16_t flags, std::uint16_t pal) {
    std::vector<Vertex> v(3);
    for (Vertex& x : v) {
      // Low five bits 27 with 2 in the bits above, 91 in all, so the test can tell which part a
      // colour key rewrites.
      x.flags = flags, x.pal = pal, x.lodCoef = 0x1B | 0x40;
      x.rect[0] = 64, x.rect[2] = 32, x.rect[3] = 32;
    }
    return v;
  };
  vesk::Mesh mesh;
  // Three triangles per mesh: one that matches the colour key, one that differs only in palette
  // entry and one that is untextured.
  for (auto [flags, pal] : {std::pair<std::uint16_t, std::uint16_t>{vesk::vflag::TEXTURED, 5},
                            {vesk::vflag::TEXTURED, 6}, {0, 5}}) {
    const auto t = tri(flags, pal);
    mesh.vertices.insert(mesh.vertices.end(), t.begin(), t.end());
  }
  s.models[1].meshes.push_back(mesh);
  s.models[2].name = "onnatama";
  s.models[2].meshes.push_back(mesh);
  s.models[3].meshes.push_back(mesh);
  StageReplacements repl;
  // The key is the texture key shifted up by ten bits with the palette entry in the low ten. Every
  // vertex has the same rect, so the first one stands for the mesh.
  repl.colourOnly[(std::uint64_t{vesk::arcadeTextureKey(mesh.vertices[0])} << 10) | 5] = 7;
  repl.models[3] = std::vector<Vertex>(6);
  repl.modelDepth[2] = 1;
  r.upload(s, repl);
  const Renderer::GpuStage& g = *r.gpuStage(s);
  EXPECT_EQ(g.keyModes.at(2), 1) << "a pack's key mode for a head stays";
  ASSERT_EQ(g.models.at(3).size(), 1u);
  const Renderer::Range& replaced = g.models.at(3)[0];
  // Models 1 and 2 put 9 vertices each in the buffer, so the replacement starts at 18. Its 6
  // vertices take the place of model 3's own 9, which makes 24 in total.
  EXPECT_EQ(replaced.first, 18);
  EXPECT_EQ(replaced.count, 6);
  EXPECT_EQ(replaced.set, -1);
  EXPECT_TRUE(g.replacedModels.count(3));

  std::vector<Vertex> v(24);
  gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  getBufferSubData(GL_ARRAY_BUFFER, 0, 24 * sizeof(Vertex), v.data());
  gl::BindBuffer(GL_ARRAY_BUFFER, 0);
  // 27 + 224 + 32 = 283: the low five bits stay and the old 2 above them is dropped.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i].lodCoef, (0x1B) + (7 << 5) + 32) << "(old & 0x1F) + (n << 5) + 32";
  EXPECT_EQ(v[3].lodCoef, 0x1B | 0x40) << "another palette entry";
  EXPECT_EQ(v[6].lodCoef, 0x1B | 0x40) << "untextured";
  // Filled with -1 so that zeros can only come from the buffer. Each triangle has 64 bytes of
  // keys; the six triangles before vertex 18 are skipped and two are read, which is 32 floats.
  std::vector<float> keys(4 * 16, -1);
  gl::BindBuffer(GL_TEXTURE_BUFFER, g.sortKeyBuffer);
  getBufferSubData(GL_TEXTURE_BUFFER, 6 * 64, 2 * 64, keys.data());
  gl::BindBuffer(GL_TEXTURE_BUFFER, 0);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(keys[i], 0) << "a replaced model's triangles have no keys";
}

}  // namespace

// One active pack that gives every stage a picture for key 5 of its first
// set, counting the stages it was asked for.
class OnePack : public vesk::TexturePacks {
 public:
  explicit OnePack(int& builds) : builds_(builds) {}
  bool empty() const override { return false; }
  StageReplacements build(const StageData&) const override {
    ++builds_;
    StageReplacements repl;
    repl.pictures = {picture(16, 16, 7)};
    repl.sets = {{{5, 0, 1000, 0}}};
    repl.modelDepth[3] = 1;
    return repl;
  }

 private:
  // A reference to the test's own counter, which lets the const build() count and lets the test
  // read the number after the pack is gone. The counter must outlive the pack.
  int& builds_;
};

TEST_F(PackUpload, AStageIsUploadedWithTheActivePacksReplacements) {
  int builds = 0;
  vesk::setTexturePacks(std::make_unique<OnePack>(builds));
  StageData s = arcadeStage(1);
  r.upload(s);
  r.upload(s);
  // The pack is removed before the assertion below, which may leave the test early, so that it
  // does not stay active for later tests or keep a reference to a dead counter.
  vesk::setTexturePacks(nullptr);
  EXPECT_EQ(builds, 1) << "an uploaded stage is not built again";
  ASSERT_NE(r.gpuStage(s), nullptr);
  EXPECT_NE(r.gpuStage(s)->replAtlas, 0u);
  EXPECT_NE(r.gpuStage(s)->sets[0].replMap, 0u);
  EXPECT_EQ(r.gpuStage(s)->keyModes.count(3), 1u);

  // Without an active pack nothing is built.
  StageData plain = arcadeStage(1);
  // This needs a new stage, since one already uploaded would not be built again whether or not a
  // pack is active.
  r.upload(plain);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(r.gpuStage(plain)->replAtlas, 0u);
}

TEST_F(PackUpload, WithModsSwitchedOffNoPackIsAsked) {
  vesk::test::inFreshProcess("VESK_NO_MODS", "1", [&](vesk::test::FreshProcessChecks& check) {
    int builds = 0;
    // A pack is active here, so a count of 0 comes from the switch and not from having nothing to
    // ask.
    vesk::setTexturePacks(std::make_unique<OnePack>(builds));
    StageData s = arcadeStage(1);
    r.upload(s);
    check.expect(builds == 0, "a pack was asked");
    // The stage must exist as well: switching mods off leaves out the pack pictures, not the
    // upload.
    check.expect(r.gpuStage(s) && r.gpuStage(s)->replAtlas == 0, "the stage has pack pictures");
  });
}
