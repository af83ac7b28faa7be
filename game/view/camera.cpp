// The camera stage of a frame: the game camera turned into the renderer's,
// blended between two game frames unless the camera cut, the field of view
// from the focal length, the picture shift of the screen shake, and the
// mapping between window pixels and arcade screen units.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/view/frame_snapshot.h"
#include "game/view/game_view.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using A = port::A;

// Half the arcade screen's height in its units, and the screen's width.
constexpr float kHalfHeight = 192.0f;
constexpr int kHalfWidth = 256;
// The cosine below which a turn of any camera axis is a cut (30 degrees).
constexpr float kCutCosine = 0.866f;
// Screen shake words and the limit of each.
constexpr std::int32_t kMostShake = 96;
// The chapter-6 scene whose picture the game centres on a span of columns.
constexpr std::uint32_t kSpanStart = port::A::kEndingWindowLeft, kSpanEnd = port::A::kEndingWindowRight;

bool envSet(const char* name) { return std::getenv(name) != nullptr; }

void yawPitch(const float* m, Camera& camera) {
  camera.yaw = std::atan2(m[2], m[8]);
  camera.pitch = std::atan2(m[5], std::sqrt(m[2] * m[2] + m[8] * m[8]));
}

float focalScale() {
  const char* v = std::getenv("VESK_FOCAL_SCALE");
  return v && *v ? static_cast<float>(std::atof(v)) : 1.0f;
}

}  // namespace

void GameView::cameraToWorld(const float* camera, float* rotation, float* position) {
  std::copy(camera, camera + 9, rotation);
  for (int r = 0; r < 3; ++r)
    position[r] = -(camera[3 * r] * camera[9] + camera[3 * r + 1] * camera[10] + camera[3 * r + 2] * camera[11]);
}

M34 GameView::cameraToWorld(const float* camera) {
  M34 m;
  cameraToWorld(camera, m.m.data(), m.m.data() + 9);
  return m;
}

bool GameView::cameraCut(const float* a, const float* b) {
  return jumped(cameraToWorld(a), cameraToWorld(b), kCutCosine);
}

void GameView::updateCamera(const Runtime& runtime) {
  float rotation[9];
  cameraToWorld(runtime.camera.data(), rotation, camera.pos);
  yawPitch(rotation, camera);
}

void GameView::drawCamera(const Runtime& runtime, int width, int height, const FrameSnapshot* snapshot,
                          float fraction) {
  static const bool noInterp = envSet("VESK_NO_INTERP");
  static const bool listInterp = envSet("VESK_INTERP_LIST");
  static const float scale = focalScale();
  static const bool noShake = envSet("VESK_NO_SHAKE");
  static std::uint64_t lastCutLogged = ~std::uint64_t{0};

  interpBlended = interpUnmatched = interpJumped = 0;
  cameraBlended = cameraWasCut = false;
  updateCamera(runtime);
  const float t = std::clamp(fraction, 0.0f, 1.0f);
  blendFraction = t;
  interpolating = snapshot && snapshot->valid && t < 1 && snapshot->frame + 1 == runtime.frameNumber && !noInterp;
  currentToWorld = drawnToWorld = cameraToWorld(runtime.camera.data());
  if (interpolating) {
    previousToWorld = cameraToWorld(snapshot->camera.data());
    cameraWasCut = jumped(previousToWorld, currentToWorld, kCutCosine);
    if (cameraWasCut) {
      interpolating = false;
      if (listInterp && lastCutLogged != runtime.frameNumber) {
        lastCutLogged = runtime.frameNumber;
        const float* p = previousToWorld.m.data() + 9;
        const float* c = currentToWorld.m.data() + 9;
        SDL_Log("interp: frame %llu camera cut: %.1f %.1f %.1f -> %.1f %.1f %.1f",
                static_cast<unsigned long long>(runtime.frameNumber), p[0], p[1], p[2], c[0], c[1], c[2]);
      }
    }
  }
  if (interpolating) {
    const Quat q = slerp(quatOf(previousToWorld.m.data()), quatOf(currentToWorld.m.data()), t);
    rotationOf(q, drawnToWorld.m.data());
    for (int k = 9; k < 12; ++k)
      drawnToWorld.m[k] = previousToWorld.m[k] + (currentToWorld.m[k] - previousToWorld.m[k]) * t;
    std::copy(drawnToWorld.m.begin() + 9, drawnToWorld.m.end(), camera.pos);
    yawPitch(drawnToWorld.m.data(), camera);
    cameraBlended = true;
  }

  float focal = interpolating ? snapshot->focal + (runtime.focal - snapshot->focal) * t : runtime.focal;
  focal *= scale;
  frameFocal = focal;
  camera.fovY = 2 * std::atan(kHalfHeight / focal);

  port::Mem& mem = runtime.mem;
  std::int32_t sx = 0, sy = 0;
  if (!noShake) {
    sx = std::clamp(mem.s32(port::A::kShakeX), -kMostShake, kMostShake);
    sy = std::clamp(mem.s32(port::A::kShakeY), -kMostShake, kMostShake);
  }
  if (mem.u16(A::kMode) == 4 && mem.u32(A::kSubMode) == 8 && mem.u8(A::kChapter) == 6) {
    const std::int32_t a = mem.s32(kSpanStart), b = mem.s32(kSpanEnd);
    if (a >= 0 && a < b && b <= 2 * kHalfWidth) sx += (a + b) / 2 - kHalfWidth;
  }
  camera.shift[0] = static_cast<float>(sx) * static_cast<float>(height) / (kHalfHeight * static_cast<float>(std::max(width, 1)));
  camera.shift[1] = -static_cast<float>(sy) / kHalfHeight;
}

void GameView::toArcade(float x, float y, int width, int height, float& ax, float& ay) {
  const float s = kHalfHeight / (static_cast<float>(height) / 2);
  ax = (x - static_cast<float>(width) / 2) * s;
  ay = -(y - static_cast<float>(height) / 2) * s;
}

void GameView::fromArcade(float ax, float ay, int width, int height, float& x, float& y) {
  const float s = kHalfHeight / (static_cast<float>(height) / 2);
  x = ax / s + static_cast<float>(width) / 2;
  y = static_cast<float>(height) / 2 - ay / s;
}

}  // namespace vesk::game
