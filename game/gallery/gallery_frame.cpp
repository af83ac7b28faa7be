// One frame of the gallery's 3D view: the clocks and the eased view between
// frames, and the frame itself (entry, stage, look, pose, camera, backdrop
// passes, sky or room, the models, the fade and the vignette), with the
// sentence that tells why a frame could not be drawn.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/gallery/gallery.h"
#include "render/gl.h"

namespace vesk::game {
namespace {

constexpr float kPi = 3.1415927f;
// The key colour thumbnails and portraits are drawn over.
const Backdrop kKey = {"(portrait)", -1, 0, {0, 0}, 0, {1, 0, 1}, false, {0, 0, 0}, 0};

float dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The scan runs to the end of the list, so the last match wins: tags 3, 5, 3 with area 3 give
// index 2. Data that is not from the arcade source gives -1, and so does an area without a set.
int lastSetOfArea(const StageData& data, int area) {
  int set = -1;
  if (data.source != Source::Arcade) return -1;
  for (std::size_t i = 0; i < data.textureSets.size(); ++i)
    if (static_cast<int>(data.textureSets[i].tag) == area) set = static_cast<int>(i);
  return set;
}

}  // namespace

// Eases the shown view towards its targets and moves the clocks on by 60 per unit of dt. The
// drawing code reads the eased values, while the navigation methods mostly move the targets.
void Gallery::update(float dt) {
  if (!isOpen) return;
  if (spin) {
    // The spin adds the same amount to the shown yaw and its target, so the gap being eased stays
    // as it was and the easing does not fight the turn.
    yaw += 0.5f * dt;
    yawTo += 0.5f * dt;
  }
  // k is the share of the remaining gap closed in this step: a dt of 0.1 closes about 63 percent.
  // Two steps of 0.05 leave the same rest as one of 0.1, so the speed does not depend on the frame
  // rate.
  const float k = 1 - std::exp(-10 * dt);
  yaw += (yawTo - yaw) * k;
  pitch += (pitchTo - pitch) * k;
  zoomNow += (zoomTo - zoomNow) * k;
  panNow[0] += (panTo[0] - panNow[0]) * k;
  panNow[1] += (panTo[1] - panNow[1]) * k;
  fade = std::min(1.0f, fade + dt / 0.28f);
  clock += 60 * dt;
  // An entry with a negative type is left out because its motions list holds model numbers, not
  // motion numbers.
  if (!motions.empty() && playing && entryNow().type >= 0) {
    const int m = motions[motion];
    const float frames = m >= 0 && m < static_cast<int>(animations.motions.size())
                             ? static_cast<float>(std::max(1, animations.motions[m].frames))
                             : 1.0f;
    // Frames count from 1, so the wrap works on frame - 1. With 30 frames, 30.5 plus one tick
    // becomes 30.5 mod 30, or 0.5, and then 1.5. The value stays below frames + 1, so its floor is
    // a real frame.
    frame = std::fmod(frame - 1 + 60 * dt, frames) + 1;
  }
}

// Draws one full-viewport strip whose look the shader picks by mode. It sets no scissor itself and
// relies on draw() for that. It returns with blending off and the depth test on, whatever the
// state was before.
void Gallery::backdropDraw(int mode, int fbW, int fbH, int x, int y, int w, int h, const float* base,
                           const float* shadow) {
  gl::Viewport(0, 0, fbW, fbH);
  gl::Disable(GL_DEPTH_TEST);
  // These modes are laid over what is already in the framebuffer; modes 0 and 3 overwrite it and
  // so have to come first.
  const bool blend = mode == 1 || mode == 4 || mode == 5 || mode == 6;
  if (blend) {
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    gl::Disable(GL_BLEND);
  }
  gl::UseProgram(backdropProgram);
  // Callers measure y from the top and GL from the bottom: with fbH 1000, y 100 and h 300 the
  // lower edge is at 600.
  gl::Uniform4f(uArea, static_cast<float>(x), static_cast<float>(fbH - y - h), static_cast<float>(w),
                static_cast<float>(h));
  gl::Uniform3f(uBase, base[0], base[1], base[2]);
  gl::Uniform4f(uShadow, shadow[0], shadow[1], shadow[2], shadow[3]);
  gl::Uniform1i(uMode, mode);
  gl::Uniform4f(uStage, stageRect[0], stageRect[1], stageRect[2], stageRect[3]);
  // A right panel edge of 0 or less stands for the full width. The top edge is flipped to GL's
  // direction like the area above.
  gl::Uniform3f(uPanels, panelLeft, panelRight > 0 ? panelRight : static_cast<float>(fbW),
                panelTop > 0 ? static_cast<float>(fbH) - panelTop : 0.0f);
  gl::Uniform4f(uPos, -1, -1, 2, 2);
  gl::Uniform4f(uUv, 0, 0, 1, 1);
  gl::BindVertexArray(backdropVao);
  gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  gl::BindVertexArray(0);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_DEPTH_TEST);
}

// Puts the room's or the sky's draw items ahead of those already listed. The placements live in
// members because the items keep pointers to them until the renderer has run.
void Gallery::skyAndRoomItems(const Backdrop& row, const float cameraPos[3], float feetY) {
  // The arcade stage stands in only for what the source's own lacks: it is
  // loaded (and uploaded) only then.
  StageData* own = stage(source, row.chapter);
  const auto arcadeStage = [this, &row] { return stage(Source::Arcade, row.chapter); };
  std::vector<DrawItem> front;
  if (row.room) {
    StageData* data = own ? own : arcadeStage();
    if (!data) return;
    const int set = lastSetOfArea(*data, row.area);
    const float c = std::cos(row.roomYaw), s = std::sin(row.roomYaw);
    const float m[9] = {c, 0, s, 0, 1, 0, -s, 0, c};
    roomPlacements.clear();
    std::vector<const Model*> models;
    for (const Placement& p : data->placements) {
      const auto found = data->models.find(p.model);
      if (found == data->models.end() || found->second.triangleCount() == 0) continue;
      if (data->categoryOf(p.model) != Category::World) continue;
      const Model& model = found->second;
      float d2 = 0;
      // Adds up the squared gap between the room position and the placed box on X and Z, height
      // ignored. A box from 100 to 140 with the position at 90 gives a gap of 10, and a position
      // inside gives 0. Placements more than 260 units away (260 squared is 67600) are dropped.
      for (int k : {0, 2}) {
        const float lo = p.pos[k] + model.boundsMin[k], hi = p.pos[k] + model.boundsMax[k];
        const float gap = row.roomPos[k] < lo ? lo - row.roomPos[k] : (row.roomPos[k] > hi ? row.roomPos[k] - hi : 0);
        d2 += gap * gap;
      }
      if (d2 > 67600) continue;
      Placement q = p;
      // The offset from the room position is turned by the room's yaw and added to the body's foot
      // point, so the chosen spot of the room lands under the body.
      const float d[3] = {p.pos[0] - row.roomPos[0], p.pos[1] - row.roomPos[1], p.pos[2] - row.roomPos[2]};
      const float at[3] = {boundsCentre[0], feetY, boundsCentre[2]};
      for (int k = 0; k < 3; ++k) q.pos[k] = at[k] + m[3 * k] * d[0] + m[3 * k + 1] * d[1] + m[3 * k + 2] * d[2];
      for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
          q.rot[3 * r + col] = m[3 * r] * p.rot[col] + m[3 * r + 1] * p.rot[3 + col] + m[3 * r + 2] * p.rot[6 + col];
      roomPlacements.push_back(q);
      models.push_back(&model);
    }
    // Items are built in a second loop because push_back may move the vector's storage, which
    // would leave earlier placement pointers dangling.
    for (std::size_t i = 0; i < roomPlacements.size(); ++i) {
      DrawItem item;
      item.stage = data;
      item.model = models[i];
      item.placement = &roomPlacements[i];
      item.variant = textureVariant(*models[i], *data, set);
      item.fade = 1;
      front.push_back(item);
    }
  } else {
    skyPlacements.clear();
    std::vector<std::pair<StageData*, const Model*>> found;
    for (std::int32_t id : row.skyModels) {
      if (id == 0) continue;
      // A model without triangles counts as absent, so it too falls through to the arcade stage.
      const auto drawn = [id](const StageData* data) -> const Model* {
        if (!data) return nullptr;
        const auto m = data->models.find(static_cast<std::uint32_t>(id));
        return m != data->models.end() && m->second.triangleCount() != 0 ? &m->second : nullptr;
      };
      StageData* data = own;
      const Model* model = drawn(own);
      // data changes together with the model, so the item pairs the model with the stage that owns
      // it.
      if (!model) model = drawn(data = arcadeStage());
      if (!model) continue;
      Placement p;
      p.id = p.model = static_cast<std::uint32_t>(id);
      // The sky is centred on the camera, so moving the view never brings it nearer; skyDrop only
      // shifts its height.
      p.pos[0] = cameraPos[0];
      p.pos[1] = cameraPos[1] + row.skyDrop;
      p.pos[2] = cameraPos[2];
      skyPlacements.push_back(p);
      found.emplace_back(data, model);
    }
    for (std::size_t i = 0; i < skyPlacements.size(); ++i) {
      DrawItem item;
      item.stage = found[i].first;
      item.model = found[i].second;
      item.placement = &skyPlacements[i];
      item.background = true;
      const int set = lastSetOfArea(*found[i].first, row.area);
      item.variant = found[i].first->source == Source::Arcade ? std::max(0, set) : -1;
      item.fade = 1;
      front.push_back(item);
    }
  }
  items.insert(items.begin(), front.begin(), front.end());
}

// Prepares all that draw() needs before it builds items: stage, look, bounds and pose. On failure
// message holds the reason, except when the gallery is closed, where it stays empty.
bool Gallery::frameReady() {
  message.clear();
  if (!isOpen) return false;
  const GalleryEntry& entry = entryNow();
  frameChapter = entryChapter(entry);
  frameStage = stage(source, frameChapter);
  if (!frameStage) {
    message = std::string("The ") + sourceName(source) + " files could not be read for this one";
    return false;
  }
  if (motions.empty() || entry.type >= static_cast<int>(animations.skeletons.size())) {
    message = "No skeleton for this one";
    return false;
  }
  const bool arcadeStage = frameStage->source == Source::Arcade;
  GalleryLook look = entry.type < 0 ? GalleryLook{entry.area, entry.look} : galleryLook(entry.type);
  if (entry.untextured && untextured) look = {0, nullptr};
  lookSet = arcadeStage && look.area > 0 ? lastSetOfArea(*frameStage, look.area) : -1;
  bloodRows = 0;
  if (lookSet >= 0 && arcade) colourStep(look);

  // Measuring the bounds poses the body at several frames and overwrites the placements, so the
  // frame to be shown must be posed after it.
  if (!boundsKnown) sampleBounds();
  poseAt(motions[motion], std::floor(frame));
  if (bodyPlacements.empty()) {
    message = std::string("Not in the ") + sourceName(source) + " files";
    return false;
  }
  return true;
}

void Gallery::draw(int fbW, int fbH, int x, int y, int w, int h, float cover, const int* frameRect) {
  message.clear();
  if (h <= 0 || w <= 0 || !isOpen) return;
  int fr[4] = {x, y, w, h};
  if (frameRect) {
    std::copy(frameRect, frameRect + 4, fr);
    fr[2] = std::max(1, fr[2]);
    fr[3] = std::max(1, fr[3]);
  }
  // cover is the share of the height hidden at the bottom: of 800 pixels, 0.25 leaves 600 and 0.9
  // is held to half, 400. A negative cover leaves the full height.
  const float s = cover < 0 ? 1.0f : 1.0f - std::min(0.5f, cover);
  const int he = std::max(1, static_cast<int>(std::floor(s * static_cast<float>(fr[3]))));
  // panPixels() scales drags by this height, so an off-screen pass must not change it.
  if (!thumbPass) viewHeight = he;
  if (!frameReady()) return;
  const GalleryEntry& entry = entryNow();
  const bool arcadeStage = frameStage->source == Source::Arcade;
  items.clear();
  bodyItems();

  Camera camera;
  camera.pos[0] = camera.pos[1] = camera.pos[2] = 0;
  camera.yaw = yaw;
  camera.pitch = pitch;
  camera.fovY = 0.7f;
  camera.nearPlane = 1.0f;
  camera.freeCam = false;
  camera.keyBand = -1;
  float right[3], up[3], forward[3];
  camera.basis(right, up, forward);
  const float aspect = static_cast<float>(fr[2]) / static_cast<float>(he);
  const float t = std::tan(0.35f);
  const float radius = boundsHalf[0], half = boundsHalf[1];
  // Takes the larger of the distances that fit the width and the height, adds 6 percent, then the
  // radius so that the near side fits as well. With aspect 1, radius 1 and half 2 this is 5.48 *
  // 1.06 + 1, about 6.81, before the zoom.
  const float d = (std::max(radius / (aspect * t), half / t) * 1.06f + radius) * zoomNow;
  // The projection spans the whole framebuffer, so the angle is widened until the he-pixel strip
  // alone covers 0.7 radians. With he at half of fbH the full angle is about 1.26.
  camera.fovY = 2 * std::atan(t * static_cast<float>(fbH) / static_cast<float>(he));
  const float tt = std::tan(camera.fovY / 2);
  // nx and ny are the view centre's offset from the framebuffer centre, both in half heights. The
  // camera moves the opposite way, which puts the body in the middle of its rectangle.
  const float nx = (static_cast<float>(fr[0]) + static_cast<float>(fr[2]) / 2 - static_cast<float>(fbW) / 2) /
                   (static_cast<float>(fbH) / 2);
  const float ny = (static_cast<float>(fr[1]) + static_cast<float>(he) / 2 - static_cast<float>(fbH) / 2) /
                   (static_cast<float>(fbH) / 2);
  // The world height of the visible strip at distance d, so a pan of 1 moves the body by one strip
  // height.
  const float p = 2 * tt * d * static_cast<float>(he) / static_cast<float>(fbH);
  for (int k = 0; k < 3; ++k)
    camera.pos[k] = boundsCentre[k] - d * forward[k] + tt * d * (ny * up[k] - nx * right[k]) +
                    p * (panNow[1] * up[k] - panNow[0] * right[k]);

  if (useCustom && portraitFrame && entry.type >= 0) {
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (std::size_t i = 0; i < bodyPlacements.size(); ++i) {
      const int node = placementNodes[i];
      if (node < 0 || animations.partClass(entry.type, animations.skeletons[entry.type].nodes[node].part, 3) != 1)
        continue;
      growPlacedBox(frameStage->models.at(bodyPlacements[i].model), bodyPlacements[i], lo, hi);
    }
    // The box serves to show that a head part was placed at all; without one the full-body camera
    // set above stays in use.
    if (hi[1] - lo[1] > 0) {
      if (std::getenv("VESK_PM_PORTRAIT_LOG"))
        std::fprintf(stderr, "portrait type %d: head %.3f body half %.3f\n", entry.type, hi[1] - lo[1], half);
      camera.fovY = fov * kPi / 180;
      float target[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
      const int head = [&] {
        const auto& nodes = animations.skeletons[entry.type].nodes;
        for (std::size_t j = 0; j < nodes.size(); ++j)
          if (animations.partClass(entry.type, nodes[j].part, 3) == 1) return static_cast<int>(j);
        return -1;
      }();
      if (head >= 0 && head < static_cast<int>(poseXforms.size())) {
        // The target moves to the head joint, with the root's X and Z taken off because place()
        // shifts the models by the same amount.
        target[0] = poseXforms[head].t[0] - poseXforms[0].t[0];
        target[1] = poseXforms[head].t[1];
        target[2] = poseXforms[head].t[2] - poseXforms[0].t[2];
      }
      // Pan and zoom count in units of 0.29 half heights: with half 2 and zoomNow 5 the camera
      // stands 2.9 in front of the target.
      const float sFrame = 0.29f * half;
      for (int k = 0; k < 3; ++k)
        camera.pos[k] = target[k] + sFrame * (panNow[0] * right[k] + panNow[1] * up[k] - zoomNow * forward[k]);
    }
  }

  // Runs while the list holds only body items, so effects, sky and room keep their own light. c
  // keeps the direction at unit length: a rise of 0.6 leaves 0.8 for the level part.
  if (lightYaw >= 0) {
    const float a = lightYaw * kPi / 180 + yaw;
    const float c = std::sqrt(std::max(0.0f, 1 - lightRise * lightRise));
    for (DrawItem& item : items) {
      item.light[0] = std::sin(a) * c;
      item.light[1] = lightRise;
      item.light[2] = std::cos(a) * c;
    }
  }
  effects(right, up, forward);
  if (bloodSet) bloodOptions(arcadeStage);

  const Backdrop& row = thumbPass ? kKey : (roomDebug() ? railRoom() : galleryBackdrop(background));
  const float* clear = row.chapter == -1 ? row.colour : galleryBackdrop(0).colour;
  std::copy(clear, clear + 3, options.clearColor);
  const float feetY = boundsCentre[1] - half;
  if (row.chapter >= 0) skyAndRoomItems(row, camera.pos, feetY);

  gl::Enable(GL_SCISSOR_TEST);
  gl::Scissor(x, fbH - y - h, w, h);
  bool stageDrawn = false;
  if (row.chapter >= 0 || thumbPass) {
    options.clearColorBuffer = 1;
  } else {
    // The backdrop pass fills the colour here, so only depth is cleared and the renderer is told
    // to leave the colour alone.
    options.clearColorBuffer = 0;
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    float shadow[4] = {0, 0, 0, 0};
    const float v[3] = {boundsCentre[0] - camera.pos[0], feetY - camera.pos[1], boundsCentre[2] - camera.pos[2]};
    const float depth = dot(v, forward);
    if (depth > 0.01f) {
      // k is pixels per world unit at the feet's depth: fbH 1000, depth 10 and a half-angle
      // tangent of 0.5 give 100. The depth test before it avoids dividing by zero or projecting a
      // point behind the camera.
      const float k = (static_cast<float>(fbH) / 2) / (depth * std::tan(camera.fovY / 2));
      shadow[0] = static_cast<float>(fbW) / 2 + k * dot(v, right);
      shadow[1] = static_cast<float>(fbH) / 2 + k * dot(v, up);
      shadow[2] = radius * 0.9f * k;
      // The shadow flattens as the view becomes level, but keeps at least 0.16 of its width.
      shadow[3] = std::max(std::fabs(forward[1]), 0.16f) * shadow[2];
      stageRect[0] = shadow[0];
      stageRect[1] = shadow[1];
      stageRect[2] = 2 * half * k;
    }
    if (remakeLook && depth > 0.01f) {
      backdropDraw(3, fbW, fbH, x, y, w, h, row.colour, shadow);
      stageDrawn = true;
      if (camera.pos[1] - feetY > 1) {
        reflectionPlacements.assign(bodyPlacements.begin(), bodyPlacements.end());
        std::vector<DrawItem> mirrored;
        for (std::size_t i = 0; i < reflectionPlacements.size(); ++i) {
          Placement& q = reflectionPlacements[i];
          // Mirrors the part in the floor plane: with feet at 1, a height of 4 becomes -2.
          // Negating the middle row of the rotation flips the shape the same way.
          q.pos[1] = 2 * feetY - q.pos[1];
          for (int c = 0; c < 3; ++c) q.rot[3 + c] = -q.rot[3 + c];
          // items[i] belongs to bodyPlacements[i] because bodyItems() filled an empty list in that
          // order. Sky and room items, which would shift the indices, are not added on this path.
          DrawItem item = items[i];
          item.placement = &q;
          mirrored.push_back(item);
        }
        renderer.draw(mirrored, camera, fbW, fbH, options);
        backdropDraw(4, fbW, fbH, x, y, w, h, row.colour, shadow);
      }
    } else {
      backdropDraw(0, fbW, fbH, x, y, w, h, row.colour, shadow);
    }
  }
  renderer.draw(items, camera, fbW, fbH, options);
  const float none[4] = {0, 0, 0, 0};
  if (stageDrawn && fade < 1) {
    // A smooth step turned round: fade 0 gives 1, 0.25 gives about 0.84 and 1 gives 0, so the
    // blended pass thins out without a jump.
    stageRect[3] = 1 - fade * fade * (3 - 2 * fade);
    backdropDraw(5, fbW, fbH, x, y, w, h, row.colour, none);
  }
  if (!thumbPass) backdropDraw(remakeLook ? 6 : 1, fbW, fbH, x, y, w, h, row.colour, none);
  gl::Disable(GL_SCISSOR_TEST);
}

}  // namespace vesk::game
