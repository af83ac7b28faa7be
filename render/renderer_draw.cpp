// Drawing one view of the world: the camera's matrices, the depth policy
// (Depth Buffer, the key band, Arcade Sort), the zones and passes, and each
// item's ranges with their texture sets. Each draw call goes through the
// world program's variant for its state, sent only the uniform values it
// lacks; textures and vertex arrays are set only when they change within a
// draw.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "render/gl.h"
#include "render/renderer.h"
#include "util/black_level.h"

namespace vesk {

namespace {

// Far plane of every projection here, in view depth. It lies well past kFarCut, which is a cut
// made by the program and not by the projection.
constexpr float kFar = 20000.0f;

// Developer settings taken from the environment. The defaults stand for "not set": a keyBand of 0
// leaves the choice to the camera, and nearPlane counts only with nearSet.
struct DrawEnv {
  bool noDepthClamp = false, sortExact = false, sideOldVr = false, sideOld = false;
  bool nearSet = false;
  float nearPlane = 0;
  float zoom = 1;
  float keyBand = 0;
  int idShot = 0;  // 0 items, 2 triangles, 3 sort depths
};

// The static is filled on the first call, so variables changed after the first drawn frame have no
// effect.
const DrawEnv& drawEnv() {
  static const DrawEnv env = [] {
    DrawEnv e;
    e.noDepthClamp = std::getenv("VESK_NO_DEPTH_CLAMP") != nullptr;
    e.sortExact = std::getenv("VESK_SORT_EXACT") != nullptr;
    e.sideOldVr = std::getenv("VESK_VR_SIDE_OLD") != nullptr;
    e.sideOld = std::getenv("VESK_SIDE_OLD") != nullptr;
    if (const char* v = std::getenv("VESK_NEAR")) e.nearSet = true, e.nearPlane = std::strtof(v, nullptr);
    // The floor of 0.2 also catches text that is not a number, which strtof reads as 0 and which
    // would flatten the projection.
    if (const char* v = std::getenv("VESK_CAM_ZOOM")) e.zoom = std::max(std::strtof(v, nullptr), 0.2f);
    if (const char* v = std::getenv("VESK_KEY_BAND")) e.keyBand = std::strtof(v, nullptr);
    if (const char* v = std::getenv("VESK_IDSHOT_TRI")) e.idShot = v[0] == 'z' ? 3 : 2;
    return e;
  }();
  return env;
}

float dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Column-major 4 x 4 matrix of clip = rows · (p, 1).
void fromRows(const float rows[4][4], float out[16]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[c * 4 + r] = rows[r][c];
}

// Rows of a view with axes right, up, forward at eye, projected with x and
// y scales and offsets (times the depth) and the depth terms A, B.
void viewProjection(const float* right, const float* up, const float* fwd, const float* eye, float sx, float ox,
                    float sy, float oy, float a, float b, float out[16]) {
  // The last row is the view depth, so it becomes w. The offsets ox and oy are multiplied by the
  // same depth and turn into a constant shift of the picture after the division by w.
  float rows[4][4];
  for (int k = 0; k < 3; ++k) {
    rows[0][k] = sx * right[k] + ox * fwd[k];
    rows[1][k] = sy * up[k] + oy * fwd[k];
    rows[2][k] = a * fwd[k];
    rows[3][k] = fwd[k];
  }
  const float ze = dot3(fwd, eye);
  rows[0][3] = -(sx * dot3(right, eye) + ox * ze);
  rows[1][3] = -(sy * dot3(up, eye) + oy * ze);
  // Clip z is a * depth - b. With the a and b that draw computes, depth n gives -n and depth kFar
  // gives kFar, which are -1 and 1 after the division.
  rows[2][3] = -a * ze - b;
  rows[3][3] = -ze;
  fromRows(rows, out);
}

// Texture bindings per unit, made only when they change.
class TextureCache {
 public:
  // Starts out knowing no binding, so it has to be made anew for each draw: code outside may have
  // bound other textures since the last one.
  explicit TextureCache(std::uint64_t& calls) : calls_(calls) {}
  void bind(int unit, GLenum target, unsigned tex) {
    // The target is compared too. It starts as 0, so even texture 0 is really bound the first time
    // a unit is used.
    if (bound_[unit] == tex && targets_[unit] == target) return;
    // BindTexture works on the active unit, so the unit has to be chosen first.
    activate(unit);
    gl::BindTexture(target, tex);
    bound_[unit] = tex;
    targets_[unit] = target;
    ++calls_;
  }
  // Makes the unit active, for calls on the texture bound there.
  void activate(int unit) {
    if (active_ == unit) return;
    gl::ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    active_ = unit;
    ++calls_;
  }

 private:
  std::uint64_t& calls_;
  unsigned bound_[10] = {};
  GLenum targets_[10] = {};
  int active_ = -1;
};

const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The view depth past which the program drops PC fragments (those not of
// the background).
constexpr double kFarCut = 4000;

// Whether any point of a model's box, placed by rot (rows) and pos, may lie
// past the far cut in the view of vp (column-major), whose last row gives
// the view depth: a linear function, largest at a corner of the box. The
// sum is taken in doubles with a margin far above the rounding of the
// GPU's float sums.
bool mayReachFarCut(const Renderer::Extent& e, const float* rot, const float* pos, const float* vp) {
  // A model without vertices has an empty box, whose huge inverted bounds would otherwise give a
  // meaningless depth.
  if (e.lo[0] > e.hi[0]) return false;
  const double row[3] = {vp[3], vp[7], vp[11]};
  double depth = vp[15], size = std::abs(depth);
  for (int k = 0; k < 3; ++k) {
    depth += row[k] * pos[k];
    size += std::abs(row[k] * pos[k]);
    // b is how much the view depth grows per unit along the box's own axis k. The larger product
    // of the two ends belongs to the farthest corner, and since the axes are independent the three
    // maxima add up to its depth.
    const double b = row[0] * rot[k] + row[1] * rot[3 + k] + row[2] * rot[6 + k];
    const double corner = std::max(b * e.lo[k], b * e.hi[k]);
    depth += corner;
    size += std::abs(corner);
  }
  // The margin grows with the size of the terms added, as rounding does. A farthest depth of 3999
  // with terms of that size gives about 4000.4 and counts as reaching the cut; a needless yes
  // costs only the test in the program.
  return depth + 1e-4 * size + 1 >= kFarCut;
}

}  // namespace

// Right has no y part, so the camera never rolls. Up is forward x right, which is of unit length
// because those two are perpendicular unit vectors. Yaw and pitch 0 give right (1, 0, 0), up (0,
// 1, 0) and forward (0, 0, 1).
void Camera::basis(float right[3], float up[3], float forward[3]) const {
  forward[0] = std::cos(pitch) * std::sin(yaw);
  forward[1] = std::sin(pitch);
  forward[2] = std::cos(pitch) * std::cos(yaw);
  right[0] = std::cos(yaw);
  right[1] = 0;
  right[2] = -std::sin(yaw);
  up[0] = forward[1] * right[2] - forward[2] * right[1];
  up[1] = forward[2] * right[0] - forward[0] * right[2];
  up[2] = forward[0] * right[1] - forward[1] * right[0];
}

void Renderer::draw(const std::vector<DrawItem>& items, const Camera& camera, int width, int height,
                    const RenderOptions& options) {
  const DrawEnv& env = drawEnv();
  gl::Viewport(0, 0, width, height);
  gl::ClearColor(options.clearColor[0], options.clearColor[1], options.clearColor[2], 1);
  // Clear obeys the depth mask, so writing has to be on before it.
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_DEPTH_BUFFER_BIT | (options.clearColorBuffer ? GL_COLOR_BUFFER_BIT : 0));
  gl::Enable(GL_DEPTH_TEST);
  // At equal depth the later polygon wins, which makes the order of items matter.
  gl::DepthFunc(GL_LEQUAL);
  gl::Disable(GL_CULL_FACE);
  // With the clamp, geometry before the near plane or past the far one is kept with its depth
  // limited, not clipped away.
  if (!env.noDepthClamp) gl::Enable(GL_DEPTH_CLAMP);

  // The eye and its axes; a VR eye brings its own.
  float eye[3], right[3], up[3], fwd[3];
  camera.basis(right, up, fwd);
  for (int k = 0; k < 3; ++k) eye[k] = camera.pos[k] + eyeOffset[k];
  float shaderEye[3] = {eye[0], eye[1], eye[2]}, shaderFwd[3] = {fwd[0], fwd[1], fwd[2]};
  if (vrEye) {
    const float* m = vrEye->worldToEye;
    for (int k = 0; k < 3; ++k) {
      // The eye's position is minus the transposed rotation times the translation, which holds as
      // long as the matrix has no scale. The third row of the rotation is the direction in which
      // depth grows.
      shaderEye[k] = -(m[k * 4 + 0] * m[12] + m[k * 4 + 1] * m[13] + m[k * 4 + 2] * m[14]);
      shaderFwd[k] = m[k * 4 + 2];
    }
  }

  // VESK_NEAR wins over the VR eye, and that over the camera. The clamp keeps n above 0, where b
  // would vanish and depth would no longer tell distances apart.
  float n = env.nearSet ? env.nearPlane : vrEye ? vrEye->nearPlane : camera.nearPlane;
  n = std::clamp(n, 0.01f, 1.0f);
  const float a = (n + kFar) / (kFar - n), b = 2 * kFar * n / (kFar - n);
  const float fy = env.zoom / std::tan(camera.fovY / 2);
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  float gameVP[16];
  if (!vrEye) {
    viewProjection(right, up, fwd, eye, fy / aspect, camera.shift[0], fy, camera.shift[1], a, b, viewProj);
  } else {
    // The eye's off-axis projection after its own world-to-eye matrix.
    const VrEye& e = *vrEye;
    // The tangents are signed, left and down normally negative. For left -1 and right 0.5, sx is
    // 1.333 and ox 0.333, so the directions -1 and 0.5 land on -1 and 1, the edges of the picture.
    const float sx = 2 / (e.tanRight - e.tanLeft), sy = 2 / (e.tanUp - e.tanDown);
    const float ox = -(e.tanRight + e.tanLeft) / (e.tanRight - e.tanLeft);
    const float oy = -(e.tanUp + e.tanDown) / (e.tanUp - e.tanDown);
    const float* m = e.worldToEye;
    float rows[4][4];
    for (int c = 0; c < 4; ++c) {
      const float ex = m[c * 4 + 0], ey = m[c * 4 + 1], ez = m[c * 4 + 2];
      rows[0][c] = sx * ex + ox * ez;
      rows[1][c] = sy * ey + oy * ez;
      // b is a constant term, so it belongs to the translation column alone.
      rows[2][c] = a * ez - (c == 3 ? b : 0);
      rows[3][c] = ez;
    }
    fromRows(rows, viewProj);
    // The camera's own view goes to the programs beside the eye's. Its proportions are fixed at
    // 248 to 192 and do not follow the size of the eye's picture.
    viewProjection(right, up, fwd, eye, fy * 192 / 248, camera.shift[0], fy, camera.shift[1], a, b, gameVP);
  }

  // Depth policy.
  const bool arcadeSort = drawDepth() && !camera.freeCam;
  // Arcade Sort works without a band. Otherwise the environment comes first, then a camera value
  // of 0 or more, then the default; a camera can thus switch the band off with 0.
  float band = 0;
  if (!arcadeSort)
    band = env.keyBand > 0 ? env.keyBand : camera.keyBand >= 0 ? camera.keyBand : camera.freeCam ? 0.05f : 0.2f;
  const bool useBandProgram = band > 0 && programs_.hasBand();
  programs_.generalOnly = generalPrograms;
  programs_.begin();

  WorldPrograms& uni = programs_;
  TextureCache tex(stateCalls);
  // Units 3 and 9 keep these textures for the whole draw. Unit 8 follows the item's stage, and
  // units 0 to 2 and 4 to 7 the texture set.
  tex.bind(3, GL_TEXTURE_2D, palAnimTex_);
  tex.bind(9, GL_TEXTURE_2D, coverTex_);
  const int idMode = debugIds ? (env.idShot ? env.idShot : 1) : 0;
  uni.m4(uViewProj, viewProj);
  if (vrEye) uni.m4(uGameVP, gameVP);
  uni.i(uLighting, options.lighting);
  uni.i(uFilter, options.filter);
  uni.i(uTransp, std::clamp(options.transparency, 0, 2));
  float light[3] = {options.lightDir[0], options.lightDir[1], options.lightDir[2]};
  // A zero vector stays zero instead of being divided by its length.
  if (const float len = std::sqrt(dot3(light, light)); len > 0)
    for (float& c : light) c /= len;
  uni.v3(uLightDir, light);
  uni.f(uAmbient, options.ambient);
  uni.v3(uCamPos, shaderEye);
  uni.v3(uCamFwd, shaderFwd);
  const int black = blackLevel();
  uni.i(uBoardGamma, options.boardGamma ? (black == 64 ? 1 : 2) : 0);
  uni.f(uBoardBlack, static_cast<float>(black));
  uni.i(uCull, options.cull);
  uni.i(uMip, options.mip);
  uni.i(uGrey, options.grey);
  // Keeps the option's value throughout, whereas uGrey is set to 0 for sets that are drawn from
  // grey layers.
  uni.i(uGreyRepl, options.grey);
  uni.i(uRainbow, options.rainbow);
  uni.f(uRainbowPhase, options.rainbowPhase);
  uni.v3(uBloodRgb, options.bloodRgb);
  uni.i(uRainbowGame, options.rainbowGame);
  uni.i(uRainbowSync, options.rainbowSync);
  if (options.rainbowGame == 1) uni.v3(uRainbowTable, &options.rainbowTable[0][0], 90);
  uni.i(uBloodRows, options.bloodRowMask);
  uni.i(uPcFilter, options.pcBilinear);
  uni.i(uHasRepl, 0);
  if (options.grey == 1) {
    float sepia[64 * 3];
    for (int k = 0; k < 64 * 3; ++k) sepia[k] = options.sepia[k / 3][k % 3] / 255.0f;
    uni.v3(uSepia, sepia, 64);
  }
  uni.f(uPcCullSign, 1);
  uni.i(uSort, arcadeSort ? (env.sortExact ? 2 : 1) : 0);
  uni.f(uHybrid, band);
  uni.f2(uProj, a, b);
  uni.f(uBiasScale, n);
  uni.f(uTie, static_cast<float>(debugTie));
  uni.i(uIdMode, idMode);
  // The middle column and half the width of a 496 to 384 picture of this height: 960 and 697.5 for
  // 1920 x 1080. In VR the second value is negative, which no real width can be.
  uni.f2(uSideClip, width / 2.0f, vrEye ? -1.0f : height / 2.0f * 496 / 384);
  uni.i(uSideCover, 0);
  // Until a texture set is drawn, whatever texture is bound may be cut.
  uni.i(uAlphaTest, 1);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  // Items with their stage's copy and their model's ranges.
  resolved_.assign(items.size(), Resolved{});
  // An item without a stage, a model, an uploaded copy or ranges keeps a null stage, and the
  // passes below skip it. The pointers lead into stages_, so they are looked up anew for each
  // draw.
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& it = items[i];
    if (!it.stage || !it.model) continue;
    const auto s = stages_.find(it.stage);
    if (s == stages_.end()) continue;
    const auto m = s->second.models.find(it.model->id);
    if (m == s->second.models.end()) continue;
    resolved_[i] = {&s->second, &m->second};
  }
  auto isArcade = [&](std::size_t i) { return items[i].stage && items[i].stage->source == Source::Arcade; };

  // Arcade Sort on early depth: the board's item order through the draw
  // order (items from 127 up in list order, then 126 down to 0).
  drawOrder_.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) drawOrder_[i] = i;
  // Only arcade items trade places; the others keep their slots. With 130 arcade items the order
  // becomes 127, 128, 129, 126, 125 and so on down to 0.
  if (arcadeSort && !sortFragDepth_) {
    scratchOrder_.clear();
    for (std::size_t i = 127; i < items.size(); ++i)
      if (isArcade(i)) scratchOrder_.push_back(i);
    for (std::size_t i = std::min<std::size_t>(items.size(), 127); i-- > 0;)
      if (isArcade(i)) scratchOrder_.push_back(i);
    std::size_t next = 0;
    // Both fills and this loop select by the same test, so there is exactly one entry per arcade
    // slot.
    for (std::size_t i = 0; i < items.size(); ++i)
      if (isArcade(i)) drawOrder_[i] = scratchOrder_[next++];
  }

  // With the pre-pass, opaque items are drawn twice: first for depth alone, then for colour where
  // the depth is equal, so that surfaces hidden behind others write no colour.
  const bool prepass =
      depthPrepass() && !useBandProgram && !(arcadeSort && sortFragDepth_) && !debugIds && debugTie == 0;
  const bool anySide = std::any_of(items.begin(), items.end(), [](const DrawItem& d) { return d.sideOnly; });
  const bool sideStrips = anySide && (!vrEye || env.sideOldVr);
  // Here the framebuffer's alpha serves as a record of where the main picture has been drawn. It
  // starts at 0, and only alpha is cleared so that the colour already there survives.
  const bool coverage = sideStrips && !env.sideOld && !vrEye;
  if (coverage) {
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    gl::ClearColor(0, 0, 0, 0);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  if (debugIds) idNames.assign(items.size(), std::string());

  // Decides between the opaque and the translucent pass. A decal counts as translucent, except a
  // keyed arcade one under Arcade Sort, which has to take its turn in the board's order. Fading
  // alone moves only items that are not arcade.
  auto translucent = [&](std::size_t i) {
    const DrawItem& d = items[i];
    return (d.decal && !(arcadeSort && isArcade(i) && !d.keyless)) || (d.fade < 1 && !isArcade(i));
  };

  const GpuStage* boundStage = nullptr;
  int lastSet = -1;
  const GpuSet* lastSetObject = nullptr;
  const GpuStage* lastSetStage = nullptr;
  bool depthRangeChanged = false;
  float depthRangeFar = 1;

  // Draws the ranges of one item that belong to the pass kind. The caller must have checked that
  // the item is resolved. Uniforms keep their values between items, so each one that depends on
  // the item is set again here, even to its neutral value.
  auto drawItem = [&](std::size_t i, int kind) {
    const DrawItem& d = items[i];
    GpuStage& gpu = *resolved_[i].stage;
    const bool arcade = isArcade(i);
    if (boundStage != &gpu) {
      gl::BindVertexArray(gpu.vao);
      ++stateCalls;
      boundStage = &gpu;
      // Set numbers count within a stage, so set 0 of the new stage must not pass for set 0 of the
      // last.
      lastSet = -1;
    }
    if (band > 0 || arcadeSort || !gpu.keyModes.empty()) tex.bind(8, GL_TEXTURE_BUFFER, gpu.sortKeyTex);
    const Placement* p = d.placement;
    const float zero[3] = {};
    uni.v3(uOffset, p ? p->pos : zero);
    uni.m3RowMajor(uRot, p ? p->rot : kIdentity);
    uni.f(uDepthBias, d.depthBias);
    // -1 means the model has no entry of its own. A free camera ignores the entries unless it was
    // given a band explicitly.
    int km = -1;
    if (!(camera.freeCam && camera.keyBand < 0))
      if (const auto k = gpu.keyModes.find(d.model->id); k != gpu.keyModes.end()) km = k->second;
    uni.i(uKeyless, arcadeSort && (d.keyless || km == 0));
    uni.i(uPcKeys, d.pcKeyed ? 1 : d.keyless ? 2 : 0);
    // With a frame band of 0.2, a keyless item gets 0, a model without an entry 0.2, one with mode
    // 1 a band wider than any depth in view, and one with mode 0 none. Under Arcade Sort the
    // entries do not alter the band.
    const float itemBand = d.keyless ? 0 : (km == -1 || arcadeSort) ? band : km == 1 ? 1000000.0f : 0.0f;
    uni.f(uHybrid, itemBand);
    // Items from 127 up share the number 127: item 300 is sent as 127, item 5 as 5.
    if (itemBand > 0 || arcadeSort) uni.i(uSortItem, static_cast<int>(std::min<std::size_t>(i, 127)));
    uni.f(uFloorY, d.floorY);
    uni.i(uFloorPull, d.floorPull);
    uni.f(uPush, d.push);
    uni.f(uFade, d.fade);
    uni.f(uDissolve, d.dissolve);
    const auto extent = gpu.extents.find(d.model->id);
    // A model without a recorded box is assumed to reach the cut.
    uni.i(uFarCut, extent == gpu.extents.end() ||
                       mayReachFarCut(extent->second, p ? p->rot : kIdentity, p ? p->pos : zero, viewProj));
    uni.i(uSideOnly, d.sideOnly);
    // rampStops holds two ramps, so any other number means no ramp and must not be used as an
    // index.
    const int rampIndex = d.ramp == 0 || d.ramp == 1 ? d.ramp : -1;
    uni.i(uRamp, rampIndex);
    if (rampIndex >= 0) uni.v3(uRampStops, &rampStops[rampIndex][0][0], 5);
    uni.f(uBodyHue, d.bloodHue);
    uni.i(uPalOver, d.palOver);
    uni.i(uPcTint, d.pcTint);
    uni.i(uFlat, arcade && d.flat < 1024 ? d.flat : -1);
    if (debugTie || debugIds) uni.i(uTieItem, static_cast<int>(i));
    if (debugIds) {
      char line[160];
      std::snprintf(line, sizeof line, "%s %#x (%s) placement %#x at %.1f %.1f %.1f variant %d fade %.2f%s%s",
                    arcade ? "arcade" : "pc", d.model->id, d.model->name.c_str(), p ? p->id : 0u,
                    p ? p->pos[0] : 0.0, p ? p->pos[1] : 0.0, p ? p->pos[2] : 0.0, d.variant, d.fade,
                    d.decal ? " decal" : "", d.background ? " background" : "");
      // Stored under the item's index in the list, the same number that uTieItem carries. snprintf
      // cuts long model names short to fit the line.
      idNames[i] = line;
    }
    float scroll[2] = {};
    if (arcade)
      if (const auto s = uvScroll.find(d.model->id); s != uvScroll.end()) scroll[0] = s->second.first, scroll[1] = s->second.second;
    uni.f2(uUVScroll, scroll[0], scroll[1]);

    for (const Range& r : *resolved_[i].ranges) {
      if (r.variant >= 0 && r.variant != d.variant) continue;
      // The background pass (kind 0) draws late ranges along with the rest. Kinds 1 and 2 leave
      // them out, and kind 3 draws nothing else.
      if (kind >= 1 && r.late != (kind == 3 ? 1 : 0)) continue;
      // The range's own set comes first, then the item's variant, then the model's set, with a
      // negative one read as 0.
      const int set = r.set >= 0 ? r.set : d.variant >= 0 ? d.variant : std::max(d.model->textureSet, 0);
      if ((set != lastSet || lastSetStage != &gpu) && set < static_cast<int>(gpu.sets.size())) {
        GpuSet& g = gpu.sets[static_cast<std::size_t>(set)];
        lastSet = set;
        lastSetStage = &gpu;
        uni.i(uShading, g.indexed);
        // Automatic transparency overrides the frame's choice per set: Dithered for arcade sheets,
        // Clean Edges for RGBA pages.
        if (options.transparencyAuto) uni.i(uTransp, g.indexed ? 2 : 1);
        if (arcadeSort && !sortFragDepth_) {
          const float far = (g.indexed && !d.keyless) || d.pcKeyed ? 1.0f / 256 : 1.0f;
          if (far != depthRangeFar) {
            gl::DepthRange(0, far);
            ++stateCalls;
            depthRangeFar = far;
            depthRangeChanged = true;
          }
        }
        uni.i(uBoardKnown, g.boardKnown);
        if (lastSetObject != &g) {
          uni.fv(uBoardDiffuse, g.boardDiffuse, 32);
          uni.fv(uBoardAmbient, g.boardAmbient, 32);
          uni.fv(uBoardSpecScale, g.boardSpecScale, 32);
          uni.fv(uBoardSpecCtl, g.boardSpecCtl, 32);
          lastSetObject = &g;
        }
        // Grey layers already hold the grey picture, so the program's own conversion is turned off
        // for them. A set without such layers is converted in the program.
        const bool grey = options.grey && g.greyLayers;
        tex.bind(0, GL_TEXTURE_2D_ARRAY, grey ? g.greyLayers : g.layers);
        uni.i(uGrey, grey ? 0 : options.grey);
        if (!g.indexed) {
          const int want = options.pcBilinear ? GL_LINEAR : GL_NEAREST;
          // Filters belong to the texture object and outlast the draw, so the set remembers them,
          // separately for its plain and its grey layers.
          int& state = g.filterState[grey ? 1 : 0];
          if (state != want) {
            // TexParameteri changes the texture of the active unit, and bind leaves the active
            // unit alone when the texture was already in place.
            tex.activate(0);
            gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, want);
            gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, want);
            state = want;
          }
        }
        // The spare textures replace what a set lacks, so that no unit goes on showing the
        // previous set's picture.
        tex.bind(1, GL_TEXTURE_2D, g.indexed ? g.luma : spareRgbaTex_);
        tex.bind(2, GL_TEXTURE_2D, g.indexed ? g.xlat : spareRgbaTex_);
        tex.bind(4, GL_TEXTURE_2D, g.indexed ? g.setPal : spareUintTex_);
        tex.bind(5, GL_TEXTURE_2D, g.replMap ? g.replMap : spareUintTex_);
        tex.bind(6, GL_TEXTURE_2D_ARRAY, gpu.replAtlas ? gpu.replAtlas : spareArrayTex_);
        // Without reference pictures the spare (all zero) map says "none" for
        // every key; the main map there would make each picture its own
        // reference.
        tex.bind(7, GL_TEXTURE_2D, g.replRef ? g.replRef : spareUintTex_);
        uni.i(uHasRepl, g.replMap != 0);
      }
      // The cut by alpha: PC texels under half, arcade polygons by their
      // cover.
      if (lastSetObject) uni.i(uAlphaTest, lastSetObject->indexed ? r.translucent : lastSetObject->cutouts);
      // The item's own light holds for this item only: the next item of the
      // same set is lit by the set's vector again.
      if (d.ownLight)
        uni.v3(uBoardLight, d.light);
      else if (lastSetObject)
        uni.v3(uBoardLight, lastSetObject->boardLight);
      // Comes after the last uniform of the range, since the choice of variant depends on the
      // state set so far.
      programs_.use(useBandProgram, stateCalls);
      gl::DrawArrays(GL_TRIANGLES, r.first, r.count);
      ++drawCalls;
      triangles += static_cast<std::uint64_t>(r.count / 3);
    }
  };

  // Zones: the main picture and the side strips of a wide screen.
  int zones[2] = {0, -1};
  // With coverage the main picture is drawn first, because the strips need its record. In the
  // other way the strips come first and the main picture goes over them. Without strips, zone 0
  // alone takes all items.
  if (coverage)
    zones[1] = 1;
  else if (sideStrips)
    zones[0] = 1, zones[1] = 0;
  for (int z = 0; z < 2 && zones[z] >= 0; ++z) {
    const bool side = zones[z] == 1;
    if (side && coverage) {
      tex.bind(9, GL_TEXTURE_2D, coverTex_);
      // bind does nothing when the texture is already on unit 9, so the unit is made active
      // explicitly for the two calls that follow.
      tex.activate(9);
      // The storage is kept from frame to frame and made again only when the size changes.
      if (coverW_ != width || coverH_ != height) {
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        coverW_ = width, coverH_ = height;
      }
      // A copy, since a program may not sample the picture it is drawing into.
      gl::CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
      uni.i(uSideCover, 1);
    }
    // The second zone starts with empty depth but keeps the colour. The first zone's last pass
    // left depth writing off, which would make the clear do nothing.
    if (z == 1) {
      gl::DepthMask(GL_TRUE);
      gl::Clear(GL_DEPTH_BUFFER_BIT);
    }
    // The kinds are 0 background, 1 opaque, 2 translucent and 3 late ranges. With the pre-pass, p
    // runs from 0 to 4 and stands for kinds 0, 1, 1, 2, 3. Side strips have no background pass.
    for (int p = side ? 1 : 0; p <= (prepass ? 4 : 3); ++p) {
      const int kind = prepass && p >= 2 ? p - 1 : p;
      const bool equalPass = prepass && p == 2;
      // The background's depth is dropped, so it can never hide the world. The equal pass must
      // keep the depth that the pre-pass has just written.
      if (kind == 1 && !equalPass) {
        gl::DepthMask(GL_TRUE);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
      }
      if (prepass && p == 1) {
        gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        uni.i(uPrepass, 1);
      } else if (equalPass) {
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl::DepthFunc(GL_EQUAL);
        uni.i(uPrepass, 0);
      } else {
        uni.i(uPrepass, 0);
      }
      // Translucent and late surfaces lie at depths of their own, which GL_EQUAL would reject.
      if (prepass && kind == 2) gl::DepthFunc(GL_LEQUAL);
      // Translucent and late ranges are tested against depth but do not write it, so they do not
      // hide one another. The equal pass finds its depth already there.
      gl::DepthMask(kind <= 1 && !equalPass ? GL_TRUE : GL_FALSE);
      uni.i(uClampUV, kind == 0);
      for (std::size_t k = 0; k < items.size(); ++k) {
        // Only background and opaque passes use the rearranged order; blended surfaces are laid
        // over each other in list order.
        const std::size_t i = kind <= 1 ? drawOrder_[k] : k;
        const DrawItem& d = items[i];
        if (!resolved_[i].stage || (d.vrOnly && !vrEye)) continue;
        if (sideStrips && d.sideOnly != side) continue;
        // Background items appear in kind 0 alone. Kind 3 accepts opaque and translucent items
        // alike, as drawItem picks out their late ranges.
        if (kind == 0 ? !d.background : d.background) continue;
        if (kind == 1 && translucent(i)) continue;
        if (kind == 2 && !translucent(i)) continue;
        drawItem(i, kind);
      }
    }
  }

  // Leaves unit 0 active for later code that binds a texture without choosing a unit.
  tex.activate(0);
  // Alpha has served as the coverage record, so it is made opaque everywhere before the picture is
  // used further. The clear colour then returns to the frame's own.
  if (coverage) {
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::ClearColor(options.clearColor[0], options.clearColor[1], options.clearColor[2], 1);
  }
  if (depthRangeChanged) gl::DepthRange(0, 1);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);
}

std::vector<std::uint8_t> Renderer::readBack(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  // The vector does not hide the namespace gl: a name before :: is looked up among namespaces and
  // types only.
  std::vector<std::uint8_t> gl(row * static_cast<std::size_t>(height));
  // The default alignment of 4 would pad the rows: at width 5 a row has 15 bytes but would take
  // 16, and the last ones would run past the buffer.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, gl.data());
  std::vector<std::uint8_t> out(gl.size());
  // GL returns the bottom row first, so output row 0 is taken from row height - 1.
  for (int y = 0; y < height; ++y)
    std::memcpy(out.data() + static_cast<std::size_t>(y) * row,
                gl.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  return out;
}

std::vector<std::uint8_t> Renderer::drawToImage(const std::vector<DrawItem>& items, const Camera& camera, int width,
                                                int height, const RenderOptions& options) {
  // The function runs before offscreenImage returns, so capturing the arguments by reference is
  // enough.
  return offscreenImage(width, height, [&] { draw(items, camera, width, height, options); });
}

std::vector<std::uint8_t> Renderer::offscreenImage(int width, int height, const std::function<void()>& draw) {
  return offscreenImageIn(width, height, [&draw](unsigned) { draw(); });
}

std::vector<std::uint8_t> Renderer::offscreenImageIn(int width, int height,
                                                     const std::function<void(unsigned framebuffer)>& draw) {
  GLuint fbo = 0, colour = 0, depth = 0;
  gl::GenFramebuffers(1, &fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::GenTextures(1, &colour);
  gl::BindTexture(GL_TEXTURE_2D, colour);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  gl::GenRenderbuffers(1, &depth);
  gl::BindRenderbuffer(GL_RENDERBUFFER, depth);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  std::vector<std::uint8_t> out;
  // When the framebuffer is incomplete, draw is not called and the result stays empty, while the
  // objects are still deleted below.
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    draw(fbo);
    // Reads whatever framebuffer is bound at this point, so draw has to leave this one bound.
    out = readBack(width, height);
  }
  // Afterwards the default framebuffer is bound, not the one from before the call; a caller that
  // was drawing elsewhere has to bind its own again.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::DeleteFramebuffers(1, &fbo);
  gl::DeleteTextures(1, &colour);
  gl::DeleteRenderbuffers(1, &depth);
  return out;
}

}  // namespace vesk
