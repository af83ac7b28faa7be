// The eye pass's aiming: once a frame, during the first eye, how far each
// gun's ray reaches (the eye's depth picture or the CPU ray, by aim_depth),
// its aim on the game's screen and what a pull would do; the desktop
// cursor's reach; the debug ground probe; the test run's round trips. In a
// cinema frame, where the guns meet the cinema screen and the hands there.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "vr/vr_eye_pass.h"
#include "vr/vr_vec.h"

namespace vesk::vr {
namespace {

// kAuto marches the depth picture when depth readback is there and falls back to the CPU ray,
// while kDepth and kCpu force one of the two. kFixed measures nothing, so callers use the
// aimDistance setting.
enum AimDepthSetting { kAuto = 0, kDepth = 1, kCpu = 2, kFixed = 3 };
constexpr float kMaxAimMetres = 60.0f;
constexpr std::uint64_t kProbeEvery = 300;

bool debugOn() {
  static const bool on = std::getenv("VESK_VR_DEBUG") != nullptr;
  return on;
}

// The clip coordinates of a world point under a column-major matrix.
void project(const float* m, const float* p, float* clip) {
  // No perspective divide here: a caller has to see clip[3] > 0, a point in front of the eye,
  // before dividing by it.
  for (int i = 0; i < 4; ++i) clip[i] = m[i] * p[0] + m[4 + i] * p[1] + m[8 + i] * p[2] + m[12 + i];
}

// Names of zero are skipped and the names are zeroed afterwards, so it also serves the first
// allocation, when nothing exists yet.
void deleteObjects(GLuint& fbo, GLuint& texture, GLuint& depth) {
  if (texture) gl::DeleteTextures(1, &texture);
  if (depth) gl::DeleteRenderbuffers(1, &depth);
  if (fbo) gl::DeleteFramebuffers(1, &fbo);
  fbo = texture = depth = 0;
}

}  // namespace

// Returns world units along d, or a value not above zero when nothing was met or the distance is
// fixed; callers test for > 0 and supply their own fallback. d has to be unit length for the
// result to be a distance.
float EyePass::aimDepth(const float* o, const float* d, float maxDistance) {
  Scene& s = *scene;
  const int setting = s.settings.aimDepth;
  if (setting == kFixed) return -1;
  if (setting == kDepth || (setting == kAuto && s.depthReadback))
    return s.march(o, d, eyeViewProj_, pictureWidth_, pictureHeight_, maxDistance);
  // Timing and the comparison below are for the test run alone; the answer stays the CPU ray's
  // even where the march disagrees.
  const std::uint64_t start = s.testRun ? SDL_GetTicksNS() : 0;
  const float c = s.cpuRay(game.pieces, *drawList_, o, d, maxDistance);
  if (s.testRun) {
    s.stats.cpuRayNs += SDL_GetTicksNS() - start;
    if (s.depthReadback) {
      const float m = s.march(o, d, eyeViewProj_, pictureWidth_, pictureHeight_, maxDistance);
      if (c > 0 || m > 0) {
        ++s.stats.cpuRays;
        // The two agree within 0.2 m or 5% of the marched distance, whichever is larger: at 2 m
        // the margin is 0.2 m, at 10 m it is 0.5 m. Misses are sorted as 0 CPU found nothing, 1
        // march found nothing, 2 CPU nearer, 3 CPU farther.
        if (c > 0 && m > 0 && std::fabs(m - c) <= std::max(0.2f * unitsPerMetre, 0.05f * m))
          ++s.stats.cpuRaysAgree;
        else
          ++s.stats.cpuRayMisses[c <= 0 ? 0 : m <= 0 ? 1 : c < m ? 2 : 3];
      }
    }
  }
  return c;
}

// Returns true when it drew into its own framebuffer, which tells the caller to bind the eye's
// framebuffer and viewport again. Needs poseHands to have set the rays and the eye's matrices to
// be current.
bool EyePass::aimFirstEye(const Camera& eyeCamera) {
  Scene& s = *scene;
  const Settings& set = s.settings;
  const float u = unitsPerMetre;
  const bool fixed = set.aimDepth == kFixed;

  // 1. The aim depth picture, the world drawn again with a narrow key band.
  bool drew = false;
  if (s.depthReadback && !fixed) {
    const int width = std::max(pictureWidth_, 1), height = std::max(pictureHeight_, 1);
    // The objects are kept between frames and rebuilt only when the eye's size changes.
    if (!s.aimDepthFbo || width != s.aimDepthWidth || height != s.aimDepthHeight) {
      deleteObjects(s.aimDepthFbo, s.aimDepthTexture, s.aimDepthBuffer);
      s.aimDepthWidth = width;
      s.aimDepthHeight = height;
      gl::GenFramebuffers(1, &s.aimDepthFbo);
      gl::BindFramebuffer(GL_FRAMEBUFFER, s.aimDepthFbo);
      gl::texTag("vr aim depth");
      gl::GenTextures(1, &s.aimDepthTexture);
      gl::BindTexture(GL_TEXTURE_2D, s.aimDepthTexture);
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.aimDepthTexture, 0);
      gl::GenRenderbuffers(1, &s.aimDepthBuffer);
      gl::BindRenderbuffer(GL_RENDERBUFFER, s.aimDepthBuffer);
      gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.aimDepthBuffer);
      gl::framebufferOk("vr aim depth");
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, s.aimDepthFbo);
    // A copy, so the narrower band holds for this draw only and the eye camera keeps its own for
    // the hands and the other eye.
    Camera narrow = eyeCamera;
    narrow.keyBand = 0.05f;
    game.renderer->vrEye = &eyeView_;
    game.renderer->draw(*world_, narrow, width, height, *game.options);
    game.renderer->vrEye = nullptr;
    pictureWidth_ = width;
    pictureHeight_ = height;
    drew = true;
  }

  // 2 and 3. The guns' rays, the gun hand's first.
  for (int h : {1, 0}) {
    // Index 1 is the gun hand and 0 the off hand, whichever side the player holds them on.
    Scene::HandRay& ray = handRays[h];
    if (!ray.valid) continue;
    const float hit = fixed ? -1.0f : aimDepth(ray.origin, ray.dir, kMaxAimMetres * u);
    if (hit > 0) {
      ray.distance = hit;
      ++(h == 1 ? s.stats.gunRayHits : s.stats.offRayHits);
    } else {
      // With nothing in reach the ray still gets an end, so the beam and the sight have a place to
      // be drawn.
      ray.distance = set.aimDistance * u;
    }
    for (int i = 0; i < 3; ++i) ray.point[i] = ray.origin[i] + ray.dir[i] * ray.distance;
    // The pull is judged with the camera's up; the result later greys the sight when a pull would
    // do nothing.
    const AimResult aim = aimFromRay(aimCamera, ray.origin, ray.dir, ray.distance, cameraUp, set.reloadPitch);
    ray.pull = pullAction(aim, aimCamera.halfWidth, aimCamera.halfHeight, set.offscreenReload);
  }

  // 4. The desktop cursor's reach.
  float o[3], d[3];
  if (s.backend && s.backend->desktopCursorRay(o, d)) {
    float origin[3], dir[3];
    seatPoint(seat, u, o, origin);
    // A direction only needs the z flip from room to seat axes; unlike the origin it takes no
    // scale and no seat position.
    const float flipped[3] = {d[0], d[1], -d[2]};
    mul3(seat.rotation, flipped, dir);
    float distance = aimDepth(origin, dir, kMaxAimMetres * u);
    if (distance <= 0) distance = set.aimDistance * u;
    // Back from world units to metres, the unit of the back end's room.
    s.backend->cursorDistance(distance / u);
  }

  // 5. The ground probe.
  if (debugOn() && game.frameNumber % kProbeEvery == 0) {
    // The seat's forward axis is flattened and made unit length before y becomes -1, so the ray
    // drops at exactly 45 degrees. The height is then the distance times 0.7071: 100 units along
    // the ray mean 70.7 units down.
    float dir[3] = {seat.rotation[2], 0, seat.rotation[8]};
    normalise(dir, 1e-12f);
    dir[1] = -1;
    normalise(dir, 1e-12f);
    const float h = s.march(eyeWorld_.position, dir, eyeViewProj_, pictureWidth_, pictureHeight_, 600) * 0.7071f;
    SDL_Log("vr: frame %llu the right eye %.1f units over the ground ahead (%.2f m at %.1f units / m)",
            static_cast<unsigned long long>(game.frameNumber), h, h / u, u);
  }

  // 6. The test run's round trips: from the game's aim point along the
  // camera into the world, and back through each gun's ray.
  if (!s.testRun) return drew;
  ++s.stats.testFrames;
  const float tx = game.seatAim[0], ty = game.seatAim[1];
  float cameraDir[3];
  // A screen point x, y lies at depth focal in camera space, so 0, 0 gives the camera's forward
  // axis.
  const float screen[3] = {tx, ty, aimCamera.focal};
  mul3(aimCamera.rotation, screen, cameraDir);
  normalise(cameraDir, 1e-12f);
  const float cameraHit =
      s.march(aimCamera.position, cameraDir, eyeViewProj_, pictureWidth_, pictureHeight_, kMaxAimMetres * u);
  // Written as negated comparisons so that a NaN also ends the test here, along with a miss and an
  // aim outside the game's screen.
  if (!(cameraHit > 0) || !(std::fabs(tx) < screenHalfWidth) || !(std::fabs(ty) < 192)) return drew;
  float target[3];
  for (int i = 0; i < 3; ++i) target[i] = aimCamera.position[i] + cameraDir[i] * cameraHit;
  float clip[4];
  project(eyeViewProj_, target, clip);
  // From clip space to 0..1 across the eye picture with v running downward: the centre gives 0.5,
  // 0.5 and the top edge v = 0.
  if (clip[3] > 0 && s.backend) s.backend->setCursor(1, clip[0] / clip[3] * 0.5f + 0.5f, 0.5f - clip[1] / clip[3] * 0.5f);

  for (int h : {1, 0}) {
    const Scene::HandRay& ray = handRays[h];
    if (!ray.valid) continue;
    float dir[3];
    sub(target, ray.origin, dir);
    // The length has to be taken before normalise turns the vector into a direction.
    const float l = length(dir);
    normalise(dir, 1e-12f);
    float distance = set.aimDistance * u;
    if (!fixed) {
      distance = aimDepth(ray.origin, dir, kMaxAimMetres * u);
      // Something stands between this gun and the target that the camera's ray passed by, so the
      // error would say nothing about the mapping. With the target at 100 units a hit at 80 is
      // blocked, one at 95 is accepted.
      if (distance > 0 && distance < 0.9f * l) {
        if (h == 1) ++s.stats.gunViewBlocked;
        continue;
      }
    }
    if (!(distance > 0)) continue;
    const AimResult aim = aimFromRay(aimCamera, ray.origin, dir, distance, worldUp, set.reloadPitch);
    // The larger of the two axis errors, in game screen units.
    const double error = std::max(std::fabs(aim.x - tx), std::fabs(aim.y - ty));
    if (h == 0) {
      ++s.stats.offRoundTrips;
      s.stats.offErrorSum += error;
      continue;
    }
    // Only aims at least 8 units inside the screen's edge count, so a small error at the border is
    // not taken for a wrong reload.
    if (std::fabs(ty) < 184 && std::fabs(tx) < screenHalfWidth - 8) {
      // Judged again with the camera's up, as the player's own pull is, while the error above uses
      // the world's up.
      const AimResult seen = aimFromRay(aimCamera, ray.origin, dir, distance, cameraUp, set.reloadPitch);
      ++s.stats.aimOnScreenFrames;
      if (pullAction(seen, aimCamera.halfWidth, aimCamera.halfHeight, set.offscreenReload) != kPullShoot) {
        ++s.stats.takenAsOff;
        if (debugOn())
          SDL_Log("vr test: frame %llu aim %.1f %.1f taken as off: %.1f %.1f down %d behind %d, camera pitch %.1f",
                  static_cast<unsigned long long>(game.frameNumber), tx, ty, seen.x, seen.y,
                  seen.pointingDown ? 1 : 0, seen.behind ? 1 : 0, cameraPitch * 57.2958f);
      }
    }
    ++s.stats.roundTrips;
    s.stats.errorSum += error;
    s.stats.worstError = std::max(s.stats.worstError, error);
    if (error > 6) {
      ++s.stats.roundTripsOver6;
      if (debugOn())
        SDL_Log("vr test: frame %llu aim %.1f %.1f -> %.1f %.1f, camera ray %.1f, gun ray %.1f of %.1f",
                static_cast<unsigned long long>(game.frameNumber), tx, ty, aim.x, aim.y, cameraHit, distance, l);
    }
  }
  return drew;
}

// Works in the player's own space, x right, y up, z forward, where the cinema screen is a plane at
// z = depth centred on the axis.
void EyePass::screenAimOf(const Rigid& gun, Scene::ScreenAim& out) const {
  const Settings& set = scene->settings;
  const float u = unitsPerMetre;
  const float depth = set.cinemaDistance * u;
  const float halfWidth = set.cinemaWidth * 0.5f * u;
  const float lines = float(set.hudLines);
  // The panel's pixel width is rounded to a whole number, and the height follows from it: a half
  // width of 256 with 480 lines gives 640, so a screen 4 m wide is 3 m high.
  const float panelWidth = std::max(std::round(screenHalfWidth * lines / 192), 1.0f);
  const float halfHeight = halfWidth * lines / panelWidth;
  float muzzle[3], behind[3], dir[3];
  gunMuzzle(gun, muzzle, behind);
  sub(muzzle, behind, dir);
  normalise(dir, 1e-12f);
  float end[3];
  // A gun aimed away from or almost along the plane would divide by zero or a negative number; -1
  // marks it as a miss.
  const float t = dir[2] > 0.0001f ? (depth - muzzle[2]) / dir[2] : -1.0f;
  if (t > 0) {
    out.hit = true;
    for (int i = 0; i < 3; ++i) end[i] = muzzle[i] + dir[i] * t;
    // Scaled so the screen's right edge is screenHalfWidth and its top 192. The values are not
    // clamped, so a hit on the plane beside the picture lies outside that range.
    out.x = end[0] / halfWidth * screenHalfWidth;
    out.y = end[1] / halfHeight * 192;
  } else {
    out.hit = false;
    // A miss is put far off the picture on the side the gun points to.
    out.x = dir[0] >= 0 ? 4000.0f : -4000.0f;
    for (int i = 0; i < 3; ++i) end[i] = muzzle[i] + dir[i] * set.aimDistance * u;
  }
  // dir is unit length, so its y is the sine of the elevation: with reloadPitch 30 the gun counts
  // as down once dir[1] is below -0.5.
  out.down = std::sin(-set.reloadPitch * kPi / 180) > dir[1];
  for (int i = 0; i < 3; ++i) {
    out.muzzle[i] = muzzle[i] / u;
    out.end[i] = end[i] / u;
  }
}

// Relies on poseHands having run in this frame for the ray flags and emptyShown_. Outside the two
// submodes and the screen view it leaves without placing hands.
void EyePass::cinemaAim() {
  Scene& s = *scene;
  const Settings& set = s.settings;
  const float u = unitsPerMetre;
  if (game.mode == 4 && (game.subMode == 9 || game.subMode == 10)) {
    s.screenAims[0].valid = true;
    s.cinemaBeams = true;
  } else if (screenView) {
    s.screenAims[0].valid = true;
    s.cinemaBeams = aimActive;
  } else {
    return;
  }

  // The hands in the player's own space, where the cinema screen stands.
  const Rigid own;
  const Hand& off = s.state.hands[0];
  const Hand& gunHand = s.state.hands[1];
  const Rigid gun = carry(seatPose(own, u, gunHand.aim), gunLocal(set, u, s.leftHanded));
  // The off gun takes the opposite handedness, so its local offset is the other hand's.
  const Rigid offGun = carry(seatPose(own, u, off.aim), gunLocal(set, u, !s.leftHanded));
  const Rigid empty = carry(seatPose(own, u, off.grip), emptyLocal(set, u, s.leftHanded));
  if (handRays[1].valid) screenAimOf(gun, s.screenAims[0]);
  if (handRays[0].valid) {
    s.screenAims[1].valid = true;
    screenAimOf(offGun, s.screenAims[1]);
  }
  const auto place = [&](int slot, std::uint32_t model, const Rigid& at) {
    DrawItem item;
    if (game.placedItem && game.placedItem(slot, model, at.rotation, at.position, item)) s.cinemaHands.push_back(item);
  };
  if (handsShown && handRays[1].valid) place(0, kGunHandModel, gun);
  if (handsShown && handRays[0].valid) place(1, kGunHandModel, offGun);
  // Slot 1 serves either the second gun or the empty hand. They cannot meet, since the off ray
  // needs dual and emptyShown_ needs its absence.
  if (handsShown && emptyShown_) place(1, kLeftHandModel, empty);

  if (!screenView) return;
  if (s.controlRun > 1) ++s.stats.screenPlayFrames;
  const float depth = set.cinemaDistance * u;
  if (s.testRun) {
    const Scene::ScreenAim& aim = s.screenAims[0];
    // The target was set in an earlier frame: the cursor placed then moves the gun only by the
    // next poses, so this frame's aim is compared with the stored point.
    if (s.screenTestSet && aim.hit) {
      const double error = std::max(std::fabs(aim.x - s.screenTestX), std::fabs(aim.y - s.screenTestY));
      ++s.stats.screenRoundTrips;
      s.stats.screenErrorSum += error;
      s.stats.screenWorstError = std::max(s.stats.screenWorstError, error);
      if (error > 2) ++s.stats.screenRoundTripsOver2;
    }
    // Cleared first, so a frame that finds no new target leaves nothing stale for the next one to
    // be measured against.
    s.screenTestSet = false;
    const float tx = game.seatAim[0], ty = game.seatAim[1];
    if (std::fabs(tx) < screenHalfWidth && std::fabs(ty) < 192) {
      const float halfWidth = set.cinemaWidth * 0.5f * u;
      const float lines = float(set.hudLines);
      const float halfHeight = halfWidth * lines / std::max(std::round(screenHalfWidth * lines / 192), 1.0f);
      // The inverse of the scaling in screenAimOf, then divided by u because this projection is
      // fed metres.
      const float point[3] = {tx / screenHalfWidth * halfWidth / u, ty / 192 * halfHeight / u, depth / u};
      Rigid eye;
      float m[16], clip[4];
      s.seatViewProj(1, eye, m);
      project(m, point, clip);
      if (clip[3] > 0) {
        if (s.backend) s.backend->setCursor(1, clip[0] / clip[3] * 0.5f + 0.5f, 0.5f - clip[1] / clip[3] * 0.5f);
        s.screenTestX = tx;
        s.screenTestY = ty;
        s.screenTestSet = true;
      }
    }
  } else {
    s.screenTestSet = false;
  }
  float o[3], d[3];
  // In the room forward is -z, so the screen stands at z = -depth / u. From z = 0.5 m, straight
  // ahead, a screen at 3 m is 3.5 m away.
  if (s.backend && s.backend->desktopCursorRay(o, d) && d[2] < -0.0001f)
    s.backend->cursorDistance((depth / u + o[2]) / -d[2]);
}

}  // namespace vesk::vr
