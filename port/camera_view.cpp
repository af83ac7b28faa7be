// The camera's matrices and view: at the end of every camera frame each slot's
// eye and angles become a camera matrix (camera to world) at cam_rec - 48 and a
// view matrix (world to camera) at cam_rec - 96; the active slot's pair and
// slot 0's become the coprocessor's stored matrices (#1 and #0, #6 and #5,
// the last #1 kept as #2), with host copies in PC Mode and boss mode. Then
// the view-space direction vectors, the light, the update count, the shadow
// set-up and the mode change. The look-at and the angle pair of a vector
// that the camera code shares live here too.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kLightRegister = 0x8000A0, kLightWords = 0xA0A, kGeoData = 0x804000;

// The angle fold of a pitch in 16-bit units: half a turn when bits 14 and 15
// differ, the pitch then lying past a quarter turn.
constexpr std::uint32_t fold_of(std::uint32_t pitch) { return ((pitch >> 15) ^ (pitch >> 14)) & 1 ? 0x8000u : 0u; }

}  // namespace

template <class L>
void Game<L>::camera_matrices_update() {
  gx(8);
  gx(115, {1});
  gx(117, {2});
  for (I k = 0; k < 6; ++k) {
    const U r = cam_rec(k);
    const U x = mem.u32(r), y = mem.u32(r + 4), z = mem.u32(r + 8);
    const U ax = mem.u32(r + 12), ay = mem.u32(r + 16), az = mem.u32(r + 20);
    gx(16);
    gx(18, {x, y, z});
    gx(21, {ay});
    gx(20, {ax});
    gx(22, {az});
    Gxu::Out m = gx(17);
    for (U i = 0; i < 12; ++i) mem.set32(r - 48 + 4 * i, m.words[i]);
    if (k == 0) gx(117, {6});
    gx(16);
    gx(22, {0u - az});
    gx(20, {0u - ax});
    gx(21, {0u - ay});
    constexpr U kSign = 0x80000000u;
    gx(18, {x ^ kSign, y ^ kSign, z ^ kSign});
    m = gx(17);
    for (U i = 0; i < 12; ++i) mem.set32(r - 96 + 4 * i, m.words[i]);
    if (k == 0) gx(117, {5});
  }
  const I active = mem.s32(L::kCameraSlot);
  const U r = cam_rec(active);
  for (auto [matrix, stored] : {std::pair{r - 48, U{1}}, std::pair{r - 96, U{0}}}) {
    std::array<U, 12> words;
    for (U i = 0; i < 12; ++i) words[i] = mem.u32(matrix + 4 * i);
    Gxu::Out out;
    copro(7, words.data(), 12, out);
    gx(117, {stored});
  }
  if (pc_path()) {
    const auto host = [&](U at, bool view) {
      const std::array<F, 3> eye{mem.f32(at), mem.f32(at + 4), mem.f32(at + 8)};
      const U ax = mem.u32(at + 12), ay = mem.u32(at + 16), az = mem.u32(at + 20);
      return view ? pm::view_matrix(eye, ax, ay, az) : pm::camera_matrix(eye, ax, ay, az);
    };
    pmStored[0] = host(r, false);
    pmStored[1] = host(r, true);
    pmStored[2] = host(cam_rec(0), true);
    pmStored[3] = host(cam_rec(0), false);
    pcmIndex = 0;
    pcmStack[0] = pmStored[1];
  }
  matrix_identity_set(0xE000, 0xC000, L::kLightSets);
  matrix_identity_set(0x4000, 0xC000, L::kLightSets + 12);
  matrix_identity_set(0x4000, 0xC000, L::kLightSets + 24);
  matrix_identity_set(0x2000, 0, L::kLightSets + 36);
  geo_write(kLightRegister, kLightWords);
  for (U i = 0; i < 3; ++i) geo_write(kGeoData, mem.u32(L::kLightSets + 4 * i));
  // The update counts share their words with the shadow light's angles.
  mem.set32(L::kShadowLight, mem.u32(L::kShadowCache));
  mem.set32(L::kShadowCache, mem.u32(L::kShadowCache) + 1);
  shadow_setup(mem.f32(L::kDefaultFloor));
  const U mode = mem.u32(L::kCameraNextMode);
  mem.set32(L::kCameraMode, mode);
  mem.set32(L::kCameraDriveMode, mem.u32(L::kCameraNextDriveMode));
  const U flags = mem.u32(L::kModeFlags);
  const bool clear = mode == 1 && mem.u16(L::kMode) != 3 && (flags & 0x30) == 0;
  mem.set32(L::kModeFlags, clear ? flags & ~1u : flags | 1u);
}

template <class L>
void Game<L>::matrix_identity_set(U ax, U ay, U dest) {
  gx(116, {0});
  gx(136, {0, 0, 0});
  gx(21, {ay});
  gx(20, {ax});
  const Gxu::Out p = gx(26, {0, 0, fbits(1.0f)});
  mem.set32(dest, p.words[0]);
  mem.set32(dest + 4, p.words[1]);
  gx(6);
  mem.set32(dest + 8, p.words[2]);
}

template <class L>
void Game<L>::camera_look_at(U eye, U look, U roll) {
  const F dx = mem.f32(eye) - mem.f32(look);
  const F dy = mem.f32(eye + 4) - mem.f32(look + 4);
  const F dz = mem.f32(eye + 8) - mem.f32(look + 8);
  if (pc_path()) {
    const F r = pm::fast_sqrt(dx * dx + dz * dz);
    const U a = 16u * static_cast<U>(pm::atan2(-dy, r));
    const U b = 16u * static_cast<U>(pm::atan2(dx, dz));
    const U f = fold_of(0u - a);
    mem.set32(eye + 12, 0u - (f != 0 ? a + 0x8000u : 0u - a));
    mem.set32(eye + 16, f + 0x8000u - b);
    mem.set32(eye + 20, 0);
    return;
  }
  const Gxu::Out hp = gx(15, {fbits(dx), fbits(dy), fbits(dz)});
  const U h = hp.words[0], p = hp.words[1];
  const U f = fold_of(p);
  mem.set32(eye + 12, 0u - (f != 0 ? 0x8000u - p : p));
  mem.set32(eye + 16, h + 0x8000u + f);
  mem.set32(eye + 20, roll);
}

template <class L>
auto Game<L>::cam_angles(F x, F y, F z) -> Gxu::Out {
  if (!pc_path()) return gx(15, {fbits(x), fbits(y), fbits(z)});
  const F r = pm::fast_sqrt(x * x + z * z);
  const U a = 16u * static_cast<U>(pm::atan2(-y, r));
  const U b = 16u * static_cast<U>(pm::atan2(x, z));
  const U f = fold_of(0u - a);
  Gxu::Out out;
  out.puti(static_cast<I>(f - b));
  out.puti(static_cast<I>(f != 0 ? a + 0x8000u : 0u - a));
  return out;
}

template void Game<A>::camera_matrices_update();
template void Game<A>::matrix_identity_set(U, U, U);
template void Game<A>::camera_look_at(U, U, U);
template auto Game<A>::cam_angles(F, F, F) -> Gxu::Out;

}  // namespace vesk::port
