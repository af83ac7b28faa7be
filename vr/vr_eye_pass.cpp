// The eye pass: the seat, the turn vignette, the hands and their rays, and
// the drawing of each eye in its fixed order: the world, the aim (first eye
// only), the hands over a cleared depth buffer, the beams, the white fade,
// the sights, the HUD panel, the PC fade, the vignette and the gamma.
#include "vr/vr_eye_pass.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/gamma.h"
#include "vr/vr_vec.h"

namespace vesk::vr {
namespace {

// Near the vertical a camera's yaw can swing round at a tiny movement, so past this pitch the seat
// keeps its last yaw.
constexpr float kYawHeldPitch = 1.3089970f;  // 75 degrees
constexpr float kSeatPitch = 1.0471976f;     // 60 degrees
// A larger turn or step than these between two frames is taken as a camera cut, not as motion.
constexpr float kCutDegrees = 20.0f;
constexpr float kCutMetres = 2.5f;
constexpr float kBeamHalfWidth = 0.004f;  // metres
// Models of the game's own hands, and the ones drawn with the hands.
constexpr std::uint32_t kGameHands[] = {0x36B, 0xF1000719u, kLeftHandModel, kGunHandModel};
// These are drawn again along with the hands, or the cleared depth buffer would let the hands and
// panel cover them.
constexpr std::uint32_t kOverlayModels[] = {0x3BB, 0x3BC};
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

bool camTrace() {
  static const bool on = std::getenv("VESK_VR_CAM_TRACE") != nullptr;
  return on;
}

bool listed(std::uint32_t model, const std::uint32_t* first, const std::uint32_t* last) {
  return std::find(first, last, model) != last;
}

// The column j of a row-by-row 3 x 3 matrix.
void column(const float* m, int j, float* out) {
  for (int i = 0; i < 3; ++i) out[i] = m[3 * i + j];
}

// The sprite layout is five floats a vertex: position, then texture coordinates.
void vertex(float* at, const float* p, float u, float v) {
  at[0] = p[0], at[1] = p[1], at[2] = p[2], at[3] = u, at[4] = v;
}

// A quad centre +- a +- b as a strip of four sprite vertices with the
// texture coordinates given for (-a -b), (+a -b), (-a +b), (+a +b).
void quad(float* out, const float* centre, const float* a, const float* b, const float (&uv)[8]) {
  // The sign pairs follow the strip's order, so the two triangles share the diagonal from (+a -b)
  // to (-a +b).
  const float sa[4] = {-1, 1, -1, 1}, sb[4] = {-1, -1, 1, 1};
  for (int k = 0; k < 4; ++k) {
    float p[3];
    for (int i = 0; i < 3; ++i) p[i] = centre[i] + sa[k] * a[i] + sb[k] * b[i];
    vertex(out + 5 * k, p, uv[2 * k], uv[2 * k + 1]);
  }
}

}  // namespace

// Takes room metres to world units. The room's z points at the viewer and the seat's third axis
// forward, hence the minus: with u = 100, a point at z = -2 lands 200 units ahead of the seat.
void seatPoint(const Rigid& seat, float u, const float* t, float* out) {
  const float local[3] = {u * t[0], u * t[1], -u * t[2]};
  mul3(seat.rotation, local, out);
  for (int i = 0; i < 3; ++i) out[i] += seat.position[i];
}

// The z flip is applied on both sides of the matrix, which keeps it a proper rotation with forward
// in column 2. Only entries with exactly one index equal to 2 change sign, and an identity
// quaternion gives the seat's own rotation.
void seatRotation(const Rigid& seat, const float* q, float* out) {
  float r[9];
  quatToMatrix(q, r);
  const float sign[3] = {1, 1, -1};
  float flipped[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) flipped[3 * i + j] = r[3 * i + j] * sign[i] * sign[j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float v = 0;
      for (int k = 0; k < 3; ++k) v += seat.rotation[3 * i + k] * flipped[3 * k + j];
      out[3 * i + j] = v;
    }
}

// Does not look at pose.valid; callers decide whether the result may be used.
Rigid seatPose(const Rigid& seat, float u, const Pose& pose) {
  Rigid out;
  seatPoint(seat, u, pose.position, out.position);
  seatRotation(seat, pose.orientation, out.rotation);
  return out;
}

// Places b, given in a's space, into the space a is given in. The order matters: the seat's pose
// comes first and the hand's local offset second.
Rigid carry(const Rigid& a, const Rigid& b) {
  Rigid out;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float v = 0;
      for (int k = 0; k < 3; ++k) v += a.rotation[3 * i + k] * b.rotation[3 * k + j];
      out.rotation[3 * i + j] = v;
    }
  mul3(a.rotation, b.position, out.position);
  for (int i = 0; i < 3; ++i) out.position[i] += a.position[i];
  return out;
}

void gunMuzzle(const Rigid& gun, float* muzzle, float* behind) {
  // Two points in the gun's local units, one unit apart along y, so the barrel runs along -y.
  // Callers subtract them to get the ray's direction.
  static constexpr float kMuzzle[3] = {-0.375f, -2.258f, 0.65f}, kBehind[3] = {-0.375f, -1.258f, 0.65f};
  mul3(gun.rotation, kMuzzle, muzzle);
  mul3(gun.rotation, kBehind, behind);
  for (int i = 0; i < 3; ++i) {
    muzzle[i] += gun.position[i];
    behind[i] += gun.position[i];
  }
}

// Needs a model and a placement, neither checked here. The sphere encloses the placed box, not the
// triangles.
void boundingSphere(const DrawItem& item, float* centre, float& radius) {
  const Model& m = *item.model;
  const Placement& p = *item.placement;
  float mid[3], half[3];
  for (int k = 0; k < 3; ++k) {
    mid[k] = (m.boundsMin[k] + m.boundsMax[k]) / 2;
    half[k] = (m.boundsMax[k] - m.boundsMin[k]) / 2;
  }
  mul3(p.rot, mid, centre);
  float r[3];
  for (int k = 0; k < 3; ++k) {
    centre[k] += p.pos[k];
    float c[3];
    column(p.rot, k, c);
    // The column's length is the placement's scale on that axis: half sizes 3, 4, 0 at scale 2
    // give 6, 8, 0 and a radius of 10.
    r[k] = half[k] * length(c);
  }
  radius = length(r);
}

// Has to run before the vignette and the hands, which both read the seat.
void EyePass::placeSeat(const Camera& camera) {
  Scene& s = *scene;
  float yaw = s.heldYaw;
  // The first frame takes the camera's yaw even when it looks steeply, as there is no held one
  // yet.
  if (std::fabs(camera.pitch) <= kYawHeldPitch || !s.heldYawValid) {
    yaw = s.heldYaw = camera.yaw;
    s.heldYawValid = true;
  }
  if (std::fabs(camera.pitch) > kSeatPitch) ++s.stats.pitchHeldFrames;
  Camera level = camera;
  level.yaw = yaw;
  // With follow at 1 the horizon stays level; otherwise the seat tilts with the camera up to 60
  // degrees and the rest of the pitch is dropped.
  level.pitch = s.settings.follow == 1 ? 0.0f : std::clamp(camera.pitch, -kSeatPitch, kSeatPitch);
  float axes[3][3];
  level.basis(axes[0], axes[1], axes[2]);
  // The axes become the columns right, up, forward of the row-by-row matrix, which is what
  // column() reads back later.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) seat.rotation[3 * i + j] = axes[j][i];
  std::copy(camera.pos, camera.pos + 3, seat.position);
  std::copy(axes[1], axes[1] + 3, cameraUp);
}

void EyePass::turnVignette() {
  Scene& s = *scene;
  const Settings& set = s.settings;
  float forward[3];
  column(seat.rotation, 2, forward);
  const auto now = std::int64_t(s.state.displayTime);
  // The first frame has nothing to compare with, and a display time that stood still or went back
  // gives no turning speed.
  if (s.lastTime != 0 && now > s.lastTime) {
    // Rounding can take the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    const float angle = std::acos(std::clamp(dot(s.lastForward, forward), -1.0f, 1.0f)) * 180 / kPi;
    float step[3];
    sub(seat.position, s.lastPosition, step);
    // A cut leaves the level as it was, so a jump to another view does not flash the vignette.
    if (angle > kCutDegrees || length(step) > kCutMetres * unitsPerMetre) {
      if (set.vignette) ++s.stats.vignetteCuts;
    } else {
      const float dt = float(double(now - s.lastTime) / 1e9);
      const float t = set.vignetteTurn;
      // Starts at vignetteTurn degrees a second and is full at twice that: with 60, a turn of 90
      // gives 0.5 and 120 gives 1.
      const float target =
          set.vignette ? std::clamp((angle / std::max(dt, 0.001f) - t) / t, 0.0f, 1.0f) : 0.0f;
      // Closes faster than it opens: at a dt of 0.02 s it covers 24% of the gap on the way in and
      // 6% on the way out. The cap at 1 keeps a long frame from overshooting the target.
      const float rate = target > s.vignetteLevel ? 12.0f : 3.0f;
      s.vignetteLevel += std::min(dt * rate, 1.0f) * (target - s.vignetteLevel);
    }
    if (s.vignetteLevel > 0.5f) ++s.stats.vignetteHalfFrames;
  }
  // Stored after a cut too, so the next frame is measured from the new view.
  std::copy(forward, forward + 3, s.lastForward);
  std::copy(seat.position, seat.position + 3, s.lastPosition);
  s.lastTime = now;
}

// Sets origins, directions and flags only; a ray's distance and point come later, from
// aimFirstEye.
void EyePass::poseHands() {
  Scene& s = *scene;
  const Settings& set = s.settings;
  const Hand& off = s.state.hands[0];
  const Hand& gun = s.state.hands[1];
  handRays[1].valid = gun.active && gun.aim.valid;
  // The off hand has a ray only with two guns, so loops that test valid need no test of dual.
  handRays[0].valid = dual && off.active && off.aim.valid;

  if (s.leftHanded && handRays[1].valid && s.state.head.valid) {
    ++s.stats.gunTrackedFrames;
    float head[9], right[3], rel[3];
    quatToMatrix(s.state.head.orientation, head);
    column(head, 0, right);
    // Both poses are in the room's axes here, so no seat or z flip is needed: a negative product
    // with the head's right axis means the gun is to its left.
    sub(gun.aim.position, s.state.head.position, rel);
    if (dot(rel, right) < 0) ++s.stats.gunLeftOfHeadFrames;
  }

  const float u = unitsPerMetre;
  gunWorld_ = carry(seatPose(seat, u, gun.aim), gunLocal(set, u, s.leftHanded));
  offGunWorld_ = carry(seatPose(seat, u, off.aim), gunLocal(set, u, !s.leftHanded));
  emptyWorld_ = carry(seatPose(seat, u, off.grip), emptyLocal(set, u, s.leftHanded));
  const Rigid* guns[2] = {&offGunWorld_, &gunWorld_};
  // Rays are worked out for untracked hands as well; valid is what keeps them from being used.
  for (int h = 0; h < 2; ++h) {
    float behind[3];
    gunMuzzle(*guns[h], handRays[h].origin, behind);
    sub(handRays[h].origin, behind, handRays[h].dir);
    normalise(handRays[h].dir, 1e-12f);
  }
  emptyShown_ = !dual && set.leftHand && off.active && off.grip.valid;

  handItems_.clear();
  const auto place = [&](int slot, std::uint32_t model, const Rigid& at) {
    DrawItem item;
    if (game.placedItem && game.placedItem(slot, model, at.rotation, at.position, item)) handItems_.push_back(item);
  };
  if (handsShown && handRays[1].valid) place(0, kGunHandModel, gunWorld_);
  if (handsShown && handRays[0].valid) place(1, kGunHandModel, offGunWorld_);
  if (handsShown && emptyShown_) place(1, kLeftHandModel, emptyWorld_);
}

// Without a scene, renderer, options or some camera the pass draws nothing.
void EyePass::operator()(const std::vector<DrawItem>& drawList) {
  if (!scene || !game.renderer || !game.options || (!game.camera && !game.cameraOverride)) return;
  Scene& s = *scene;
  const Settings& set = s.settings;
  const float u = unitsPerMetre;
  // The unadjusted list stays the CPU ray's input, while world_ moves on to the adjusted one that
  // the aim depth picture draws.
  drawList_ = &drawList;
  world_ = &drawList;
  const Camera& camera = game.cameraOverride ? *game.cameraOverride : *game.camera;

  // 1 to 3. The seat, the camera trace and the eyes' camera.
  placeSeat(camera);
  if (camTrace()) {
    const Eye& right = s.state.eyes[1];
    float pos[3], rot[9], fwd[3];
    seatPoint(seat, u, right.pose.position, pos);
    seatRotation(seat, right.pose.orientation, rot);
    column(rot, 2, fwd);
    const float toDeg = 180 / kPi;
    SDL_Log("vr cam: frame %llu mode %d game pos %.1f %.1f %.1f yaw %.1f pitch %.1f fov %.1f%s | eye pos %.1f "
            "%.1f %.1f fwd %.3f %.3f %.3f | hands %d",
            static_cast<unsigned long long>(game.frameNumber), int(game.mode), camera.pos[0], camera.pos[1],
            camera.pos[2], camera.yaw * toDeg, camera.pitch * toDeg, camera.fovY * toDeg,
            game.cameraOverride ? " (override)" : "", pos[0], pos[1], pos[2], fwd[0], fwd[1], fwd[2],
            handsShown ? 1 : 0);
  }
  Camera eyeCamera = camera;
  // Set on the copy, so the game's own camera keeps its values for the cinema and flat pictures.
  eyeCamera.freeCam = true;
  eyeCamera.keyBand = 0.2f;

  // 4 to 7. The vignette, the hands, the game's own hands.
  turnVignette();
  poseHands();
  if (firstPersonCheck) {
    const bool found = std::any_of(drawList.begin(), drawList.end(), [](const DrawItem& item) {
      return item.placement && listed(item.placement->model, std::begin(kGameHands), std::end(kGameHands));
    });
    // Counts frames in a row without the game's hands and stops at 15; a single frame with them
    // starts it again at 0.
    s.noGameHandsRun = found ? 0 : std::min(s.noGameHandsRun, 14) + 1;
  }

  // 8. The overlay's options: the colour stays.
  RenderOptions overlayOptions = *game.options;
  // Without this the draw of the hands would wipe the world already in the eye's picture.
  overlayOptions.clearColorBuffer = 0;

  // 9. The road.
  if (cinemaFrame) {
    // No distance is measured in a cinema frame, so the points use the one each ray already
    // carries.
    for (Scene::HandRay& ray : handRays)
      for (int i = 0; i < 3; ++i) ray.point[i] = ray.origin[i] + ray.dir[i] * ray.distance;
    // Comes before the cinema is drawn, since it fills in the hands, beams and screen aims for
    // this frame.
    cinemaAim();
    if (game.drawCinema) game.drawCinema(drawList, camera, screenHalfWidth);
    ++s.stats.cinemaFrames;
    return;
  }
  const std::vector<DrawItem>& world = adjustWorld(drawList, camera);
  world_ = &world;

  // 10. The eyes, the right one first.
  Renderer& renderer = *game.renderer;
  float seatRight[3], seatUp[3], seatForward[3];
  column(seat.rotation, 0, seatRight);
  column(seat.rotation, 1, seatUp);
  column(seat.rotation, 2, seatForward);
  bool first = true;
  // The right eye measures the aim and the left reuses it, so both show the beam and sight at the
  // same world point.
  for (int eye : {1, 0}) {
    const Eye& e = s.state.eyes[eye];
    const int width = std::max(e.width, 1), height = std::max(e.height, 1);
    eyeWorld_ = seatPose(seat, u, e.pose);
    float* m = eyeView_.worldToEye;
    // The inverse of a rigid pose, stored by columns: the rotation transposed and the position
    // carried through it, negated. This holds only while the eye's rotation has no scale.
    for (int i = 0; i < 3; ++i) {
      float t = 0;
      for (int j = 0; j < 3; ++j) {
        m[4 * j + i] = eyeWorld_.rotation[3 * j + i];
        t += eyeWorld_.rotation[3 * j + i] * eyeWorld_.position[j];
      }
      m[12 + i] = -t;
      m[4 * i + 3] = 0;
    }
    m[15] = 1;
    // Four separate tangents, because an eye's view need not be symmetrical about its axis.
    eyeView_.tanLeft = e.fov[0];
    eyeView_.tanRight = e.fov[1];
    eyeView_.tanUp = e.fov[2];
    eyeView_.tanDown = e.fov[3];
    eyeView_.nearPlane = camera.nearPlane;

    const GLuint framebuffer = s.backend ? s.backend->eyeFramebuffer(eye) : 0;
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    renderer.vrEye = &eyeView_;
    renderer.draw(world, eyeCamera, width, height, *game.options);
    renderer.vrEye = nullptr;
    // Copied at once, because the renderer is used again for the aim depth and the hands while the
    // sprites still need this eye's matrix.
    std::copy(renderer.viewProj, renderer.viewProj + 16, eyeViewProj_);
    pictureWidth_ = width;
    pictureHeight_ = height;

    if (first && aimFirstEye(eyeCamera)) {
      gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
      gl::Viewport(0, 0, width, height);
    }
    first = false;

    // The hands over the world, in a depth buffer of their own.
    s.overlay.clear();
    // Also entered without hands when the panel ignores the world's depth, as only a cleared
    // buffer keeps walls from covering it.
    if (!handItems_.empty() || !set.panelDepthTest) {
      s.overlay = handItems_;
      for (const DrawItem& item : world)
        if (item.placement && listed(item.placement->model, std::begin(kOverlayModels), std::end(kOverlayModels)))
          s.overlay.push_back(item);
      if (s.overlay.empty()) {
        // A depth clear obeys the depth mask, so writing has to be on for it to work.
        gl::DepthMask(GL_TRUE);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
      } else {
        renderer.vrEye = &eyeView_;
        renderer.draw(s.overlay, eyeCamera, width, height, overlayOptions);
        renderer.vrEye = nullptr;
      }
    }

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    // The sprites are tested against depth but do not write it, so a beam cannot cut into the
    // panel behind it.
    gl::DepthMask(GL_FALSE);

    float quadVertices[20];
    // The beams, off gun first, turned toward the eye.
    for (int h : {0, 1}) {
      const Scene::HandRay& ray = handRays[h];
      if (!ray.valid || !s.laser || !aimActive) continue;
      float toEye[3], side[3];
      sub(eyeWorld_.position, ray.origin, toEye);
      // Perpendicular to both the beam and the line to the eye, so the flat strip shows its full
      // width to whichever eye is being drawn.
      cross(ray.dir, toEye, side);
      normalise(side, 1e-12f);
      const float w = kBeamHalfWidth * u;
      float p[3];
      for (int i = 0; i < 3; ++i) p[i] = ray.origin[i] - w * side[i];
      vertex(quadVertices, p, 0, 0);
      for (int i = 0; i < 3; ++i) p[i] = ray.origin[i] + w * side[i];
      vertex(quadVertices + 5, p, 1, 0);
      for (int i = 0; i < 3; ++i) p[i] = ray.point[i] - w * side[i];
      vertex(quadVertices + 10, p, 0, 1);
      for (int i = 0; i < 3; ++i) p[i] = ray.point[i] + w * side[i];
      vertex(quadVertices + 15, p, 1, 1);
      const float tint[4] = {1.0f, 0.15f, 0.10f, 0.55f};
      s.drawSprite(quadVertices, 4, 0, 2, tint, eyeViewProj_);
    }

    gl::Disable(GL_DEPTH_TEST);
    s.drawFades(true);

    // The sights, off gun first, facing the eye.
    float eyeRight[3], eyeUp[3];
    column(eyeWorld_.rotation, 0, eyeRight);
    column(eyeWorld_.rotation, 1, eyeUp);
    for (int h : {0, 1}) {
      const Scene::HandRay& ray = handRays[h];
      if (!ray.valid || !sightShown || !s.crosshair || !aimActive) continue;
      float toPoint[3];
      sub(ray.point, eyeWorld_.position, toPoint);
      // Grows with distance so the sight keeps its angle: pi / 360 turns the full angle in degrees
      // into half of it in radians. At 2 degrees and 10 units the half height is about 0.175.
      const float size = std::tan(set.crosshairDegrees * kPi / 360) * length(toPoint);
      float a[3], b[3];
      for (int i = 0; i < 3; ++i) {
        a[i] = eyeRight[i] * size * sightAspect;
        b[i] = eyeUp[i] * size;
      }
      quad(quadVertices, ray.point, a, b, {0, 1, 1, 1, 0, 0, 1, 0});
      const float bright[4] = {1, 1, 1, 1}, grey[4] = {0.45f, 0.45f, 0.45f, 0.55f};
      s.drawSprite(quadVertices, 4, sightTexture, 0, ray.pull == kPullNothing ? grey : bright, eyeViewProj_);
    }

    // The HUD panel, at the camera's own field of view.
    gl::Enable(GL_DEPTH_TEST);
    {
      // The focal length in game screen units. Since the panel's size scales with its distance, it
      // fills the game camera's view at whatever distance: with a 90 degree field f is 192 and the
      // half height equals the distance.
      const float f = 192 / std::tan(camera.fovY / 2);
      const float distance = s.hudDrawn * u;
      float centre[3], a[3], b[3];
      for (int i = 0; i < 3; ++i) {
        centre[i] = seat.position[i] + seatForward[i] * distance;
        a[i] = seatRight[i] * distance * screenHalfWidth / f;
        b[i] = seatUp[i] * distance * 192 / f;
      }
      // v starts at 0 on the lower edge, the other way up from the sights.
      quad(quadVertices, centre, a, b, {0, 0, 1, 0, 0, 1, 1, 1});
      const float white[4] = {1, 1, 1, 1};
      s.drawSprite(quadVertices, 4, s.panelTexture, 1, white, eyeViewProj_);
    }

    gl::Disable(GL_DEPTH_TEST);
    s.drawFades(false);
    if (s.vignetteLevel > 0.01f) {
      static constexpr float kFull[20] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, -1, 1, 0, 0, 1, 1, 1, 0, 1, 1};
      // The vignette gives way as the white fade rises: at a fade of 0.25, full level and strength
      // 0.8 its alpha is 0.6. With cover not 0, k is 1 and it vanishes.
      const float k = s.cover == 0 ? s.whiteFade : 1.0f;
      const float tint[4] = {0, 0, 0, (1 - k) * s.vignetteLevel * set.vignetteStrength};
      s.drawSprite(kFull, 4, 0, 3, tint, kIdentity);
    }
    // Comes after the last sprite, so the panel, fades and vignette get the same gamma as the
    // world.
    gammaApply(framebuffer, width, height);
    // Depth writing has to be back on before the next eye's world is drawn.
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
  }

  // 11. The desktop's spectator picture.
  if (set.desktopView == 2 && game.flatPicture) game.flatPicture(drawList, camera, screenHalfWidth);
}

}  // namespace vesk::vr
