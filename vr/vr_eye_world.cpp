// What an immersive frame changes before the eyes are drawn: the HUD
// panel's distance pulled in before a near creature, fireballs pushed out of
// the player's face, the shot effects moved to the surface the camera's ray
// meets, and bodies first seen outside the flat view dissolving in.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "vr/vr_eye_pass.h"
#include "vr/vr_vec.h"

namespace vesk::vr {
namespace {

constexpr std::uint8_t kCreaturePart = 1, kShotFlash = 2, kShotDebris = 3;
constexpr float kFireballMetres = 1.2f;
constexpr float kMaxAimMetres = 60.0f;
// A body that leaves the list keeps its entry for 60 frames: last seen in frame 100, it is still
// known in frame 160 and dropped in frame 161, after which it would count as new.
constexpr std::uint64_t kForgetFrames = 61;

bool hudTrace() {
  static const bool on = std::getenv("VESK_VR_HUD_TRACE") != nullptr;
  return on;
}

bool fadeTrace() {
  static const bool on = std::getenv("VESK_VR_FADE_TRACE") != nullptr;
  return on;
}

bool fireball(const DrawItem& item) {
  if (!item.placement) return false;
  const std::uint32_t m = item.placement->model;
  return (m >= 0x1B98 && m <= 0x1BBE) || (m >= 0x1CAB && m <= 0x1CB9);
}

bool shotEffect(const DrawItem& item) {
  return item.originKind == kShotFlash || item.originKind == kShotDebris;
}

// The sphere's place in the axes (columns of a row-by-row rotation) from an
// origin: true when it lies outside the view of slopes sx and sy.
bool outsideView(const float* centre, float radius, const float* rotation, const float* origin, float sx,
                 float sy, float* local) {
  float rel[3];
  sub(centre, origin, rel);
  for (int j = 0; j < 3; ++j)
    local[j] = rotation[j] * rel[0] + rotation[3 + j] * rel[1] + rotation[6 + j] * rel[2];
  // A centre behind the origin gets no width from the slopes, only its radius. With sx 1, depth 10
  // and radius 1 the side limit is 11, so a centre 12 to the side is outside.
  const float ahead = std::max(local[2], 0.0f);
  return local[2] + radius <= 0 || std::fabs(local[0]) > sx * ahead + radius ||
         std::fabs(local[1]) > sy * ahead + radius;
}

// A copy of the item's placement moved to `to` with its matrix scaled,
// kept in moved, which never reallocates here.
void movePlacement(DrawItem& item, std::vector<Placement>& moved, const float* to, float scale) {
  // Working on a copy leaves the placement that the game's list also points at untouched. Scaling
  // rot scales the model; callers pass the new distance over the old, so the item keeps its
  // apparent size from the camera.
  Placement copy = *item.placement;
  std::copy(to, to + 3, copy.pos);
  for (float& v : copy.rot) v *= scale;
  moved.push_back(copy);
  item.placement = &moved.back();
}

}  // namespace

float nearestCreature(const std::vector<DrawItem>& list, const Rigid& seat, float sx, float sy) {
  float nearest = -1;
  for (const DrawItem& item : list) {
    if (item.originKind != kCreaturePart || !item.model || !item.placement || item.fade < 0.05f) continue;
    float centre[3], r, local[3];
    boundingSphere(item, centre, r);
    if (outsideView(centre, r, seat.rotation, seat.position, sx, sy, local)) continue;
    const float d = std::max(local[2] - r, 0.0f);
    if (nearest >= 0 && !(d < nearest)) continue;
    nearest = d;
    if (hudTrace())
      SDL_Log("vr hud: nearest model %#x at %.1f %.1f %.1f r %.1f", unsigned(item.placement->model), local[0],
              local[1], local[2], r);
  }
  return nearest;
}

void EyePass::hudStep(const std::vector<DrawItem>& drawList, const Camera& camera) {
  Scene& s = *scene;
  const Settings& set = s.settings;
  // The focal length in 2D units. At a fovY of 90 degrees f is 192, so with the default half width
  // the slopes are 248/192, about 1.29, and 1.
  const float f = 192 / std::tan(camera.fovY / 2);
  const float found = nearestCreature(drawList, seat, screenHalfWidth / f, 192 / f);
  const float d = found / unitsPerMetre;
  const float panel = set.panelDistance;
  const auto now = std::int64_t(s.state.displayTime);
  float hud = panel;
  if (set.hudDistance == 1) {
    // Aims for 0.25 m in front of the creature: 15 units at 10 units a metre is 1.5 m, so 1.25 m
    // if the limits allow. The inner min keeps the lower limit from passing the upper, which
    // std::clamp requires.
    const float target = found < 0 ? panel : std::clamp(d - 0.25f, std::min(set.hudMinDistance, panel), panel);
    const float dt = s.hudTime == 0 || s.hudTime >= now ? 0.0f : float(double(now - s.hudTime) / 1e9);
    hud = s.hudDistance.update(target, dt);
  }
  // Stored with the setting off too, so switching it on later does not hand the whole time spent
  // off to the update as one step.
  s.hudTime = now;
  if (found >= 0) {
    ++s.stats.hudCreatureFrames;
    if (d < panel) ++s.stats.hudNearerThanPanel;
    if (d < set.hudMinDistance + 0.25f) ++s.stats.hudNearerThanMin;
    else if (d < hud) ++s.stats.hudNearerThanDrawn;
  }
  if (hud < panel - 0.3f) ++s.stats.hudPulledInFrames;
  s.stats.hudNearest = std::min(s.stats.hudNearest, hud);
  s.hudDrawn = hud;
}

const std::vector<DrawItem>& EyePass::pushEffects(const std::vector<DrawItem>& drawList, const Camera& camera) {
  Scene& s = *scene;
  const Settings& set = s.settings;
  const float u = unitsPerMetre;
  const float* p = camera.pos;
  const float reach = kFireballMetres * u;
  const auto squaredFrom = [&](const DrawItem& item) {
    float v[3];
    sub(item.placement->pos, p, v);
    return dot(v, v);
  };
  // Looks before copying, so a list with nothing to move is returned as it came. The fireball test
  // must stand before squaredFrom, which reads the placement unchecked.
  const bool needed = std::any_of(drawList.begin(), drawList.end(), [&](const DrawItem& item) {
    return (set.shotFlashAtHit && shotEffect(item)) || (fireball(item) && squaredFrom(item) < reach * reach);
  });
  if (!needed) return drawList;

  s.adjusted = drawList;
  s.moved.clear();
  // Each item adds at most one placement, so room for the whole list means push_back never
  // reallocates and the pointers set by movePlacement stay valid.
  if (s.moved.capacity() < drawList.size()) s.moved.reserve(drawList.size());
  for (DrawItem& item : s.adjusted) {
    if (!item.placement) continue;
    float v[3];
    sub(item.placement->pos, p, v);
    const float l = length(v);
    for (float& c : v) c /= std::max(l, 0.001f);
    float to[3];
    if (fireball(item) && l * l < reach * reach) {
      for (int i = 0; i < 3; ++i) to[i] = p[i] + v[i] * reach;
      // A fireball 6 units away with a reach of 12 goes to 12 units at twice the size.
      movePlacement(item, s.moved, to, reach / std::max(l, 0.001f));
      ++s.stats.fireballsMoved;
    } else if (set.shotFlashAtHit && shotEffect(item) && l >= 0.001f) {
      // The ray runs from the camera through the effect; a result of 0 or less falls back to
      // aimDistance. The factor 0.97 stops short of the surface: a hit at 100 units moves an
      // effect from 20 to 97, at 4.85 times the size. Effects already beyond that stay put.
      float h = s.cpuRay(game.pieces, drawList, p, v, kMaxAimMetres * u);
      if (h <= 0) h = set.aimDistance * u;
      h *= 0.97f;
      if (l < h) {
        for (int i = 0; i < 3; ++i) to[i] = p[i] + v[i] * h;
        movePlacement(item, s.moved, to, h / l);
        ++s.stats.shotEffectsMoved;
        s.stats.shotEffectMetres += double(h / u);
      }
    }
  }
  return s.adjusted;
}

const std::vector<DrawItem>& EyePass::fadeIn(const std::vector<DrawItem>& drawList,
                                             const std::vector<DrawItem>& world, const Camera& camera) {
  Scene& s = *scene;
  const Settings& set = s.settings;
  if (!(set.fadeIn > 0)) return world;
  const std::uint64_t n = game.frameNumber;
  // A frame counter that went back would leave entries dated in the future, which the expiry below
  // would not drop, so all are forgotten.
  if (n < s.seenFrame && !s.seen.empty()) s.seen.clear();
  s.seenFrame = n;
  const double now = s.testRun ? double(n) / 60.0 : double(s.state.displayTime) / 1e9;
  const float ty = std::tan(camera.fovY / 2), tx = screenHalfWidth * ty / 192;

  bool fading = false;
  for (const DrawItem& item : world) {
    if (item.originId == 0 || !item.model || !item.placement) continue;
    // A body is judged once, by the first of its items met; its other items and later frames share
    // that entry.
    auto [at, made] = s.seen.try_emplace(item.originId);
    Scene::Seen& entry = at->second;
    if (made) {
      entry.firstSeen = now;
      float centre[3], r, local[3];
      boundingSphere(item, centre, r);
      const bool outside = outsideView(centre, r, runtimeCamRot, runtimeCamPos, tx, ty, local);
      entry.fades = set.fadeInAll || outside;
      if (entry.fades) ++s.stats.fadeInBodies;
      if (fadeTrace())
        SDL_Log("vr fade-in: frame %llu body %08X model %#x at %.0f %.0f %.0f: %s", static_cast<unsigned long long>(n),
                unsigned(item.originId), unsigned(item.placement->model), item.placement->pos[0],
                item.placement->pos[1], item.placement->pos[2],
                entry.fades ? "fades in (outside the flat view)" : "inside the flat view: no fade");
    }
    entry.lastFrame = n;
    fading = fading || (entry.fades && now - entry.firstSeen < double(set.fadeIn));
  }
  std::erase_if(s.seen, [&](const auto& e) { return e.second.lastFrame + kForgetFrames <= n; });
  if (!fading) return world;

  // When pushEffects has already built s.adjusted, copying drawList over it would undo the moved
  // placements.
  if (&world != &s.adjusted) s.adjusted = drawList;
  for (DrawItem& item : s.adjusted) {
    const auto at = s.seen.find(item.originId);
    if (item.originId == 0 || at == s.seen.end() || !at->second.fades) continue;
    // With fadeIn at 0.5, a body first seen 0.125 s ago has t 0.25 and dissolve 0.75. From t 1 on
    // the item keeps the dissolve it came with.
    const double t = (now - at->second.firstSeen) / double(set.fadeIn);
    if (t < 1) item.dissolve = float(1 - std::max(t, 0.0));
  }
  ++s.stats.fadeInFrames;
  return s.adjusted;
}

const std::vector<DrawItem>& EyePass::adjustWorld(const std::vector<DrawItem>& drawList, const Camera& camera) {
  // The HUD measures the list before anything is moved, and fadeIn comes last because it may edit
  // the list pushEffects built. The result can be s.adjusted, which the next pass overwrites.
  hudStep(drawList, camera);
  const std::vector<DrawItem>& world = pushEffects(drawList, camera);
  return fadeIn(drawList, world, camera);
}

}  // namespace vesk::vr
