// The weapon set's models over the world: survival's shop items in front of
// the camera, the pickups lying in the world spinning and bobbing (blinking
// in their last frames), and the hand weapon's bolts in flight and their
// blasts at the target, drawn as extra models of the frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/modes/weapons.h"
#include "game/modes/weapons_game.h"

namespace vesk::game {
namespace {

using V3 = std::array<float, 3>;
using weapon_game::kBoltModelCount;
using weapon_game::kBoltModels;
using weapon_game::kHandModel;

constexpr std::int16_t kModePlay = 4;
// The shop's models stand this far in front of the camera.
constexpr float kShopDepth = 40, kScreenWidth = 496;
constexpr std::uint32_t kUpgradeModel = 949, kUpgradeModelB = 950;
constexpr std::uint32_t kHandgun = 0x719, kHandgunCopy = 0xF1000719;
constexpr int kBlinkFrames = 90, kBlinkPhase = 6;
constexpr float kNearestPickup = 5, kNearestBolt = 2;
// A burst is pulled toward the camera by this much, at most half way.
constexpr float kBurstPull = 10;
constexpr int kBurstFrames = 14;
// The hand weapon is drawn with this point of it at the given position.
constexpr V3 kHandGrip = {2.52f, 0.3f, 0.12f};
constexpr float kHandShrink = 0.4f;

}  // namespace

DrawModel Weapons::turning(std::uint32_t model, const V3& position, float angle, float scale) {
  const float s = std::sin(angle), c = std::cos(angle);
  std::array<float, 9> m;
  if (model == kHandgun || model == kHandgunCopy)
    m = {s, 0, c, c, 0, -s, 0, 1, 0};
  else if (model == kUpgradeModel || model == kUpgradeModelB)
    m = {c, 0, -s, -s, 0, -c, 0, 1, 0};
  else if (model == kHandModel)
    m = {-c, 0, s, 0, 1, 0, -s, 0, -c};
  else
    m = {c, 0, -s, 0, 1, 0, s, 0, c};
  DrawModel d;
  d.model = model;
  V3 at = position;
  if (model == kHandModel)
    for (std::size_t j = 0; j < 3; ++j)
      at[j] -= scale * (kHandGrip[0] * m[j] + kHandGrip[1] * m[3 + j] + kHandGrip[2] * m[6 + j]);
  for (std::size_t i = 0; i < 9; ++i) d.matrix[i] = m[i] * scale;
  std::copy(at.begin(), at.end(), d.matrix.begin() + 9);
  d.light = {0.0f, -1.0f, 0.0f};
  return d;
}

void Weapons::overlay(const Runtime& rt, std::vector<DrawModel>& out) const {
  if (!active || rt.mem.s16(port::A::kMode) != kModePlay) return;
  const auto t = static_cast<double>(rt.frameNumber);
  const auto spin = static_cast<float>(0.03 * t), bob = static_cast<float>(std::sin(0.05 * t));

  for (const ShopItem& item : shopItems)
    out.push_back(turning(item.model,
                          {item.x * kShopDepth / kScreenWidth, (item.y + 3 * bob) * kShopDepth / kScreenWidth, kShopDepth},
                          spin, item.scale));

  const bool trace = std::getenv("VESK_WEAPONS_TRACE") != nullptr;
  for (const Pickup& p : pickups) {
    if (p.life < kBlinkFrames && (p.life / kBlinkPhase) % 2 == 0) continue;
    V3 v = weapon_game::toView(rt.camera, p.pos);
    if (!(v[2] >= kNearestPickup)) continue;
    v[1] += bob;
    std::uint32_t model = p.upgrade ? kUpgradeModel : def(p.weapon).pickupModel;
    if (model == 0) model = kHandgunCopy;
    float size = std::max(v[2] * 0.026f, 2.5f) * (p.upgrade ? 2.0f : 1.0f);
    if (trace)
      std::printf("pickup draw frame %llu: camera %.1f %.1f %.1f size %.1f model %#x\n",
                  static_cast<unsigned long long>(rt.frameNumber), double(v[0]), double(v[1]), double(v[2]),
                  double(size), model);
    if (model == kHandModel) size *= kHandShrink;
    out.push_back(turning(model, v, spin, size));
  }

  for (const Runtime::WeaponShot& shot : rt.weaponShots) {
    if (shot.seat < 0 || shot.flight <= 0) continue;
    V3 p;
    int n = 0;
    float scale = 0;
    if (shot.after <= 0) {
      const float f = std::min(float(shot.flown) / float(shot.flight), 1.0f);
      V3 at;
      for (std::size_t i = 0; i < 3; ++i) at[i] = shot.start[i] + (shot.target[i] - shot.start[i]) * f;
      p = weapon_game::toView(rt.camera, at);
      if (!(p[2] >= kNearestBolt)) continue;
      n = shot.flown;
      scale = f * 1.25f + 0.5f;
    } else {
      p = weapon_game::toView(rt.camera, shot.target);
      const float k = p[2] != 0 ? std::max((p[2] - kBurstPull) / p[2], 0.5f) : 0.5f;
      for (float& c : p) c *= k;
      if (!(p[2] >= kNearestBolt)) continue;
      n = kBurstFrames - shot.after;
      scale = (float(n) / 5 + 1) * 2.625f;
    }
    // Unturned: the scaled identity.
    out.push_back(turning(kBoltModels + std::uint32_t(std::max(n, 0)) % kBoltModelCount, p, 0, scale));
  }
}

}  // namespace vesk::game
