// Weapons and upgrades lying in the world in Drops mode: a kill sometimes
// drops one, horde's rewards drop them too, they age away, and a player
// takes one by shooting it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/modes/weapons.h"
#include "game/modes/weapons_game.h"

namespace vesk::game {

using namespace weapon_game;

namespace {

constexpr std::uint64_t kRepeatFrames = 120;
// Kills stop adding pickups before the list is full, which leaves room for drops that come from
// elsewhere.
constexpr std::size_t kMostPickups = 10, kMostForKills = 5;
constexpr int kKillDropLife = 420;
// Depth in front of the camera below which a pickup is neither placed by a kill nor hit; it also
// keeps the divisions by depth away from zero.
constexpr float kFocal = 496.0f, kBehind = 5.0f;

// Test switch: below 0 normal; 1..5 every kill drops that weapon; 0 or above
// 5 every kill drops one drawn by weight.
int dropSwitch() {
  // Read once. Text that is no number gives 0, so every kill then drops a weapon drawn by weight.
  static const int v = [] {
    const char* s = std::getenv("VESK_WEAPONS_DROP");
    return s ? std::atoi(s) : -1;
  }();
  return v;
}

using V3 = std::array<float, 3>;
using weapon_game::toView;

// Takes off the camera's translation (values 9 to 11) and then applies its 3x3 part the other way
// round. That undoes the view transform only while the 3x3 part is a pure rotation without scale.
V3 toWorld(const std::array<float, 12>& c, const V3& v) {
  const V3 d = {v[0] - c[9], v[1] - c[10], v[2] - c[11]};
  V3 w;
  for (int i = 0; i < 3; ++i)
    w[static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(3 * i)] * d[0] +
                                     c[static_cast<std::size_t>(3 * i + 1)] * d[1] +
                                     c[static_cast<std::size_t>(3 * i + 2)] * d[2];
  return w;
}

}  // namespace

void Weapons::kill(Runtime& rt, std::uint32_t object, std::int32_t seat) {
  if (!active) return;
  const std::uint64_t now = rt.frameNumber;
  // The same object reported again within 120 frames is one kill, so it is neither counted nor
  // given a second drop.
  for (const auto& [o, frame] : recentKills)
    if (o == object && now - frame < kRepeatFrames) return;
  // Entries past the window are removed at each new kill, which keeps the list short and lets a
  // reused object value count again.
  std::erase_if(recentKills, [now](const auto& k) { return now - k.second >= kRepeatFrames; });
  recentKills.emplace_back(object, now);
  // A kill that belongs to no seat is not counted for a weapon but can still drop one.
  if (seat >= 0 && seat <= 3) {
    Seat& s = seats[static_cast<std::size_t>(seat)];
    ++s.kills[static_cast<std::size_t>(s.current)];
  }
  if (mode != Mode::Drops) return;
  const int forced = dropSwitch();
  // One kill in nine on average goes on. With the test switch on, no random number is drawn here.
  if (forced < 0 && next() % 9 != 0) return;
  if (pickups.size() > kMostForKills) return;
  // Drawn even when the switch names a weapon, which then replaces the result. -1 means that
  // nothing can be dropped.
  int weapon = pickDrop();
  if (forced >= 1 && forced <= 5) weapon = forced;
  if (weapon < 0) return;
  // The view position of the object's hit centre, pulled toward the camera.
  const V3 v = {rt.mem.f32(object + 56), rt.mem.f32(object + 60), rt.mem.f32(object + 64)};
  // Written as a negated comparison so that a depth that is not a number is turned away too.
  if (!(v[2] >= kBehind)) return;
  const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(length >= 1)) return;
  // Moves the point 10 units nearer, but never past half way: at length 40 the factor is 0.75, at
  // length 12 it is held at 0.5.
  const float k = std::max(1 - 10 / length, 0.5f);
  dropAt(rt, {k * v[0], k * v[1], k * v[2]}, weapon, kKillDropLife, false, "a kill", false);
}

// Picks a weapon with a chance in proportion to its dropWeight, or -1 when the weights add up to
// nothing or to more than 32 bits hold. The sum is 64 bits wide so that it cannot overflow first.
int Weapons::pickDrop() {
  std::int64_t total = 0;
  for (const WeaponDef& w : weaponDefs()) total += w.dropWeight;
  if (total <= 0 || total > INT32_MAX) return -1;
  auto r = static_cast<std::int64_t>(next() % static_cast<std::uint32_t>(total));
  for (int w = 0; w < kWeaponCount; ++w) {
    // Walks through the weights until the draw is used up. With weights 0, 5, 3, 2 and a draw of
    // 6, the rest goes 6, 1, -2, so weapon 2 is chosen; a weight of 0 cannot bring it below zero.
    r -= def(w).dropWeight;
    if (r < 0) return w;
  }
  return -1;
}

bool Weapons::dropAt(Runtime& rt, const std::array<float, 3>& viewPos, int weapon, int life, bool holdOutOfPlay,
                     const std::string& why, bool upgrade) {
  // An upgrade carries no weapon; 0 just gets it through the range check below.
  if (upgrade) weapon = 0;
  if (weapon < 0 || weapon >= kWeaponCount || mode != Mode::Drops || pickups.size() >= kMostPickups) return false;
  Pickup p;
  // Stored in world coordinates, so the pickup stays in its place while the camera moves on.
  p.pos = toWorld(rt.camera, viewPos);
  p.weapon = weapon;
  p.life = life;
  p.holdOutOfPlay = holdOutOfPlay;
  p.upgrade = upgrade;
  pickups.push_back(p);
  ++dropped;
  if (rt.logLine) {
    float sx = 0, sy = 0;
    const bool seen = pickupScreen(rt, static_cast<int>(pickups.size()) - 1, sx, sy);
    if (!seen) sx = sy = 0;
    const std::string what = upgrade ? std::string("an upgrade") : "a " + def(weapon).id;
    const char* format =
        "weapons: %s pickup (%s) at frame %llu (world %.0f %.0f %.0f, screen %s%.0f %.0f; camera y %.0f)";
    const auto print = [&](char* to, std::size_t size) {
      return std::snprintf(to, size, format, what.c_str(), why.c_str(),
                           static_cast<unsigned long long>(rt.frameNumber), static_cast<double>(p.pos[0]),
                           static_cast<double>(p.pos[1]), static_cast<double>(p.pos[2]), seen ? "" : "behind ",
                           static_cast<double>(sx), static_cast<double>(sy),
                           static_cast<double>(rt.mem.f32(port::A::kCameraPosition + 4)));
    };
    // The first print writes nothing and returns the length, the second fills the string. A failed
    // format returns a negative number, which becomes an empty line.
    std::string line(static_cast<std::size_t>(std::max(print(nullptr, 0), 0)), '\0');
    print(line.data(), line.size() + 1);
    rt.logLine(line);
  }
  return true;
}

// Leaves `x` and `y` as they were when it returns false, for an unknown index as for a pickup too
// near or behind.
bool Weapons::pickupScreen(const Runtime& rt, int index, float& x, float& y) const {
  if (index < 0 || static_cast<std::size_t>(index) >= pickups.size()) return false;
  const V3 v = toView(rt.camera, pickups[static_cast<std::size_t>(index)].pos);
  if (!(v[2] >= kBehind)) return false;
  x = kFocal * v[0] / v[2];
  y = kFocal * v[1] / v[2];
  return true;
}

int Weapons::pickupAt(const Runtime& rt, float x, float y) const {
  // Where pickups overlap on the screen, the one that has lain longest is taken, as new ones are
  // added at the end.
  for (std::size_t i = 0; i < pickups.size(); ++i) {
    const V3 v = toView(rt.camera, pickups[i].pos);
    if (!(v[2] >= kBehind)) continue;
    // A pickup 5 to the side at depth 50 appears at 496 * 5 / 50 = 49.6 from the centre.
    const float sx = kFocal * v[0] / v[2], sy = kFocal * v[1] / v[2];
    // A sphere of radius 6 seen at the focal length, never below 18 units.
    const float radius = std::max(2976.0f / v[2], 18.0f);
    const float dx = sx - x, dy = sy - y;
    if (dx * dx + dy * dy <= radius * radius) return static_cast<int>(i);
  }
  return -1;
}

void Weapons::takePickup(Runtime& rt, int seat, int index) {
  // Copied because the erase below would leave a reference pointing at another pickup or past the
  // end. The index must be valid, as pickupAt returns it.
  const Pickup p = pickups[static_cast<std::size_t>(index)];
  pickups.erase(pickups.begin() + index);
  ++taken;
  Seat& s = seats[static_cast<std::size_t>(seat & 3)];
  const auto w = static_cast<std::size_t>(p.weapon);
  std::string text;
  // Tested before ownership, since an upgrade's weapon field is 0 and would pass for the handgun.
  if (p.upgrade) {
    text = givePerk(rt, seat);
  } else if (s.owned[w]) {
    if (def(p.weapon).reserveMagazines >= 0) {
      const int full = reserveFull(seat, p.weapon);
      // Adds half a full reserve, or one magazine if that is more. With a magazine of 6 and a full
      // reserve of 24, a reserve of 8 becomes 20 and one of 16 stops at 24.
      s.reserve[w] = std::min(s.reserve[w] + std::max(magazine(seat, p.weapon), full / 2), full);
    }
    text = def(p.weapon).name + " AMMO";
  } else {
    give(rt, seat, p.weapon);
    select(rt, seat, p.weapon);
    text = def(p.weapon).name;
  }
  notice[static_cast<std::size_t>(seat & 3)] = text;
  noticeUntil[static_cast<std::size_t>(seat & 3)] = rt.frameNumber + 90;
  rt.sound_cue(kPickupCue);
  if (rt.logLine) {
    const std::string who = "weapons: " + std::to_string(seat + 1) + "P took ";
    rt.logLine(p.upgrade ? who + "an upgrade (" + text + ") at frame " + std::to_string(rt.frameNumber)
                         : who + "the " + def(p.weapon).id + " at frame " + std::to_string(rt.frameNumber));
  }
  // gunInput returns right after this call, so the pattern of an earlier shot has to be cleared
  // here.
  setShot(rt, seat, false);
}

void Weapons::pickupsAge(Runtime& rt) {
  const bool allowed = shootingAllowed(rt);
  // Out of play, pickups held for it keep their life; the rest age.
  std::size_t kept = 0;
  for (Pickup& p : pickups) {
    const bool ages = allowed || !p.holdOutOfPlay;
    // The life goes down only for a pickup that ages, and one that reaches 0 is left out of the
    // list.
    if (ages && --p.life <= 0) continue;
    // Survivors move forward within the same list and keep their order, which pickupAt relies on
    // for overlaps. `kept` never runs ahead of the pickup being read.
    pickups[kept++] = p;
  }
  pickups.resize(kept);
}

}  // namespace vesk::game
