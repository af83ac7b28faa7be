// Texture-pack pictures on the GPU: one atlas of 2048 x 2048 layers per
// stage and, per texture set, maps from a polygon's texture key to the place
// of its picture (and of the reference picture it was edited from).
#include <algorithm>
#include <cstdio>
#include <numeric>

#include "render/gl.h"
#include "render/renderer.h"

namespace vesk {

namespace {

// One texel a key: the low nine bits give the column and the rest the row, so keys up to 512 * 516
// - 1 = 264191 fit.
constexpr int kMapW = 512, kMapH = 516;

// The caller must have checked the key, as the index is not tested here. Key 1000 lands in row 1,
// column 488, which is element 4000 of the map.
void writeTexel(std::vector<std::uint16_t>& map, std::uint32_t key, const Renderer::Place& p, const ReplImage& img,
                bool close) {
  std::uint16_t* t = &map[4 * ((key >> 9) * kMapW + (key & 511))];
  // A place inside a 2048-wide layer needs 11 bits, which leaves five for the layer: x 100 on
  // layer 3 becomes 100 + 3 * 2048 = 6244.
  t[0] = static_cast<std::uint16_t>(p.x | (p.layer << 11));
  // y stays below 2048, so the top bit is free to carry the close flag.
  t[1] = static_cast<std::uint16_t>(p.y | (close ? 0x8000 : 0));
  t[2] = static_cast<std::uint16_t>(img.width);
  t[3] = static_cast<std::uint16_t>(img.height);
}

unsigned uploadMap(const std::vector<std::uint16_t>& map) {
  unsigned tex = 0;
  gl::GenTextures(1, &tex);
  gl::BindTexture(GL_TEXTURE_2D, tex);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16UI, kMapW, kMapH, 0, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT, map.data());
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  return tex;
}

}  // namespace

// Packs in shelves, left to right and then downwards. The result is indexed like `pictures`, not
// in packing order. No pointer may be null, which uploadReplacements checks beforehand; a picture
// left out keeps the default Place.
std::vector<Renderer::Place> Renderer::packPictures(const std::vector<std::shared_ptr<const ReplImage>>& pictures,
                                                    int& layers) {
  std::vector<Place> places(pictures.size());
  std::vector<std::size_t> order(pictures.size());
  std::iota(order.begin(), order.end(), 0);
  // With the tallest first, the first picture of a shelf sets its height and later ones waste
  // little. Being stable, the sort gives the same layout for the same input.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return pictures[a]->height > pictures[b]->height; });
  int x = 0, y = 0, shelf = 0, layer = 0;
  for (std::size_t i : order) {
    const ReplImage& img = *pictures[i];
    if (img.width < 1 || img.height < 1 || img.width > kAtlasSize || img.height > kAtlasSize) {
      std::fprintf(stderr, "mods: a pack picture of %d x %d does not fit an atlas layer (2048 x 2048): left out\n",
                   img.width, img.height);
      continue;
    }
    // After a picture 1500 wide and 100 high, one 600 wide would end at 2100, so it starts a new
    // shelf at y 100.
    if (x + img.width > kAtlasSize) {
      y += shelf;
      x = shelf = 0;
    }
    // Tested after the shelf change, because only a picture that opens a shelf can be too tall for
    // what is left of the layer.
    if (y + img.height > kAtlasSize) {
      ++layer;
      x = y = shelf = 0;
    }
    places[i] = {x, y, layer};
    x += img.width;
    shelf = std::max(shelf, img.height);
  }
  // At least 1, even with no pictures, so a stage that only has replaced models still gets a valid
  // atlas size.
  layers = layer + 1;
  return places;
}

void Renderer::uploadReplacements(const StageReplacements& repl, GpuStage& gpu) const {
  if (repl.pictures.empty() && repl.models.empty()) return;
  // One null picture drops the whole upload, since packPictures dereferences each of them.
  for (const auto& p : repl.pictures)
    if (!p) return;
  int layers = 0;
  const std::vector<Place> places = packPictures(repl.pictures, layers);
  // The layer number has only five bits in a map texel.
  if (layers > kMaxAtlasLayers) {
    std::fprintf(stderr, "mods: too many pack pictures for one stage (%d atlas layers; 31 at most): packs left out\n",
                 layers);
    return;
  }
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::GenTextures(1, &gpu.replAtlas);
  gl::BindTexture(GL_TEXTURE_2D_ARRAY, gpu.replAtlas);
  gl::TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kAtlasSize, kAtlasSize, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
  gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  for (std::size_t i = 0; i < repl.pictures.size(); ++i) {
    const ReplImage& img = *repl.pictures[i];
    // A negative layer means the picture was not placed. GL reads width * height * 4 bytes from
    // the pointer, so a shorter buffer must not reach the call.
    if (places[i].layer < 0 ||
        img.rgba.size() < static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4)
      continue;
    gl::TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, places[i].x, places[i].y, places[i].layer, img.width, img.height, 1,
                      GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  }
  gl::BindTexture(GL_TEXTURE_2D_ARRAY, 0);

  for (std::size_t s = 0; s < repl.sets.size() && s < gpu.sets.size(); ++s) {
    if (repl.sets[s].empty()) continue;
    std::vector<std::uint16_t> map(4u * kMapW * kMapH, 0), ref(map.size(), 0);
    bool anyRef = false;
    const auto placed = [&](std::int32_t i) {
      return i >= 0 && static_cast<std::size_t>(i) < repl.pictures.size() && places[static_cast<std::size_t>(i)].layer >= 0;
    };
    for (const StageReplacements::Entry& e : repl.sets[s]) {
      // A key past the last one would be written outside the map.
      if (e.key > StageReplacements::kLastKey || !placed(e.picture)) continue;
      const auto picture = static_cast<std::size_t>(e.picture);
      writeTexel(map, e.key, places[picture], *repl.pictures[picture], e.close != 0);
      // The reference goes into its own map under the same key, and that map is uploaded only if
      // some entry filled it.
      if (placed(e.reference)) {
        const auto reference = static_cast<std::size_t>(e.reference);
        writeTexel(ref, e.key, places[reference], *repl.pictures[reference], false);
        anyRef = true;
      }
    }
    gpu.sets[s].replMap = uploadMap(map);
    if (anyRef) gpu.sets[s].replRef = uploadMap(ref);
  }
}

// Returns either the mesh's own vertices or `scratch`, so the result lasts only as long as both,
// and until `scratch` is next reused. Count and order never change, so the result fits the mesh's
// range in the vertex buffer.
const std::vector<Vertex>& Renderer::replPatched(const GpuStage& gpu, const Mesh& mesh, std::vector<Vertex>& scratch) {
  if (gpu.colourKeys.empty()) return mesh.vertices;
  scratch = mesh.vertices;
  for (std::size_t t = 0; t + 3 <= scratch.size(); t += 3) {
    const Vertex& first = scratch[t];
    if (!(first.flags & vflag::TEXTURED)) continue;
    // The palette number takes the low ten bits and the texture key the bits above: palette 5 with
    // texture key 3 gives 5 + 3 * 1024 = 3077. The first corner speaks for the whole triangle.
    const std::uint64_t key = (first.pal & 0x3FFu) | (std::uint64_t{arcadeTextureKey(first)} << 10);
    const auto it = gpu.colourKeys.find(key);
    if (it == gpu.colourKeys.end()) continue;
    // The low five bits stay; above them goes the found value plus one, so that a found 0 still
    // differs from no match. A value of 2 on a coefficient of 7 gives 7 + 64 + 32 = 103.
    for (std::size_t k = t; k < t + 3; ++k)
      scratch[k].lodCoef = static_cast<std::uint16_t>((scratch[k].lodCoef & 0x1F) + ((it->second << 5) + 32));
  }
  return scratch;
}

}  // namespace vesk
