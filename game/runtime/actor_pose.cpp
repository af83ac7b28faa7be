// Three corrections of a dressed actor: a motion shown in the other sex's
// version (the pose rebuilt part by part), Dr. Morthane's cane arm and the
// fit of joints that the target type places elsewhere.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "game/runtime/runtime.h"
#include "port/body_layout.h"

namespace vesk::game {

using A = port::A;
using U = Runtime::U;
using I = Runtime::I;

namespace {

constexpr int kMaxDepth = 16;
constexpr U kMaxChildren = 32;
constexpr I kCaneMotion = 289;

// The angles of a joint in a pose record.
std::array<std::uint16_t, 3> jointAngles(port::Mem& mem, U record, U joint) {
  // A record starts with 12 bytes of root position, followed by 6 bytes for each joint, so joint 2
  // lies at record + 24.
  const U at = record + 12 + 6 * joint;
  return {mem.u16(at), mem.u16(at + 2), mem.u16(at + 4)};
}

std::array<float, 3> partOffset(port::Mem& mem, U part) {
  // z is stored with the opposite sign to the one the transforms use; the root positions and
  // actor_fit turn it round in the same way.
  return {mem.f32(part + 4), mem.f32(part + 8), -mem.f32(part + 12)};
}

// Calls f(child, parent, depth) for every part below part, depth first, as
// far as 16 levels and only through parts of 1 to 32 children.
template <class F>
void partWalk(port::Mem& mem, U part, int depth, F&& f) {
  const U n = mem.u32(part + 52);
  if (depth > kMaxDepth || n < 1 || n > kMaxChildren) return;
  const U children = mem.u32(part + 36);
  for (U i = 0; i < n; ++i)
    if (const U child = mem.u32(children + 4 * i); child != 0) {
      // The parent is visited before its children, which actor_pose relies on: a child's world is
      // built from the entry its parent has just stored.
      f(child, part, depth);
      partWalk(mem, child, depth + 1, f);
    }
}

}  // namespace

// Fills poseCorrections with one local transform per part below the root, which turns the pose
// being drawn into the same frame of the counterpart motion. Whenever a test fails the map is
// returned empty, and the actor is then drawn in its present pose.
const std::map<U, PartXform>& Runtime::actor_pose(U obj, I from, I to) {
  static const bool trace = std::getenv("VESK_TRACE_ACTOR_POSE") != nullptr;
  poseCorrections.clear();
  const I motion = mem.s16(obj + 208);
  const I target = actor_motion(motion, from, to);
  if (target < 0) return poseCorrections;
  const std::uint8_t flags = mem.u8(obj + 966);
  const auto length = [&](I m) { return mem.s32(A::kMotionLengths + 4 * static_cast<U>(m)); };
  const I frame = mem.s16(obj + 244);
  const U pose = mem.u32(obj + 216);
  // One frame number is used to read both motions, so it must lie inside the length of each.
  if (mem.u8(A::kMotionForms + static_cast<U>(motion)) != 0 || mem.u8(A::kMotionForms + static_cast<U>(target)) != 0 ||
      (flags & 0x12) == 0x12 || length(motion) <= 0 || length(target) <= 0 || frame < 0 || frame >= length(motion) ||
      frame >= length(target) || pose == 0)
    return poseCorrections;
  const U now = motion_frame_record(obj, motion, frame);
  const U other = motion_frame_record(obj, target, frame);
  if (now == 0 || other == 0) return poseCorrections;

  const auto retargeted = [&](U record, U joint) {
    auto angles = jointAngles(mem, record, joint);
    const auto x = jointAngles(mem, other, joint), w = jointAngles(mem, now, joint);
    // Only the difference between the two motions is added, so whatever else the current pose
    // holds is kept. The cast wraps round the full circle: 65000 + 1000 - 200 = 65800 becomes 264.
    for (int k = 0; k < 3; ++k) angles[k] = static_cast<std::uint16_t>(angles[k] + x[k] - w[k]);
    return angles;
  };
  const bool moves = (flags & 0x01) != 0;
  const float dy = mem.f32(other + 4) - mem.f32(now + 4);
  // Without bit 0x01 the root's x and z count as 0 in both worlds; the height is used either way.
  const std::array<float, 3> oldRoot{moves ? mem.f32(pose) : 0, mem.f32(pose + 4), moves ? -mem.f32(pose + 8) : 0};
  // z is already negated in oldRoot, so the difference of the raw values is subtracted here while
  // x and y add theirs.
  const std::array<float, 3> newRoot{moves ? oldRoot[0] + mem.f32(other) - mem.f32(now) : 0, oldRoot[1] + dy,
                                     moves ? oldRoot[2] - (mem.f32(other + 8) - mem.f32(now + 8)) : 0};
  std::map<U, std::pair<PartXform, PartXform>> worlds;  // part -> old and new world
  const U root = mem.u32(obj + 200);
  // The walk starts below the root, so the root's worlds must be stored first. The root itself
  // gets no entry in poseCorrections.
  worlds[root] = {apJoint(oldRoot, jointAngles(mem, pose, 0)), apJoint(newRoot, retargeted(pose, 0))};
  const bool twoLayers = (flags & 0x20) != 0;
  const U second = mem.u32(obj + 272);
  std::vector<std::pair<U, PartXform>> oldWorlds;  // walk order, for the trace
  partWalk(mem, root, 1, [&](U part, U parent, int) {
    const auto offset = partOffset(mem, part);
    const U joint = mem.u32(part + 56);
    // With two layers, a part without bit 0x20 takes its angles from the second record. These are
    // left unchanged, as the two motion records describe the first layer, but the part still
    // follows its parent's new world.
    const bool first = (mem.u32(part + 212) & 0x20) != 0 || !twoLayers;
    const U record = first ? pose : second;
    const auto& [oldParent, newParent] = worlds[parent];
    const PartXform oldWorld = cMul(oldParent, apJoint(offset, jointAngles(mem, record, joint)));
    const PartXform newWorld =
        cMul(newParent, apJoint(offset, first ? retargeted(record, joint) : jointAngles(mem, record, joint)));
    // A drawn matrix is the old world followed by a placement common to the body. Going through
    // the new world and then back through the old one cancels the old pose when actor_dress puts
    // this in front of the drawn matrix.
    poseCorrections[part] = cMul(rigidInverse(oldWorld), newWorld);
    worlds[part] = {oldWorld, newWorld};
    oldWorlds.emplace_back(part, oldWorld);
  });
  if (trace && logLine && frameNumber % 10 == 0) {
    // How far the rebuilt old pose is from what was drawn: the placement of
    // each drawn part over its rebuilt world should be one and the same.
    std::optional<PartXform> reference;
    float worst = 0;
    I worstJoint = -1;
    for (const auto& [part, oldWorld] : oldWorlds) {
      const auto drawn = std::find_if(drawModels.begin(), drawModels.end(), [&, part = part](const DrawModel& d) {
        return d.body == obj && d.part == part && d.shadow == 0;
      });
      if (drawn == drawModels.end()) continue;
      // Taking the rebuilt world out of the drawn matrix leaves the placement alone. The first
      // drawn part supplies the reference, and worst is the largest difference in any of the 12
      // floats of the others.
      const PartXform placement = cMul(drawn->matrix, rigidInverse(oldWorld));
      if (!reference) {
        reference = placement;
        continue;
      }
      for (int k = 0; k < 12; ++k)
        if (const float off = std::fabs(placement[k] - (*reference)[k]); off > worst) {
          worst = off;
          worstJoint = mem.s32(part + 56);
        }
    }
    char line[200];
    std::snprintf(line, sizeof line,
                  "actor pose: body type %d motion 0x%X -> 0x%X frame %d: %zu parts, rebuild off by %.4f (joint %d)",
                  from, static_cast<unsigned>(motion), static_cast<unsigned>(target), frame, poseCorrections.size(),
                  static_cast<double>(worst), worstJoint);
    logLine(line);
  }
  return poseCorrections;
}

// Finds the hand by its role class, climbs to the forearm, upper arm and anchor, and stores the
// three joints' local transforms from frame 0 of the cane motion. It returns false, with the local
// transforms not filled in, when the chain is too short or the motion has no record.
bool Runtime::actor_cane_arm(U obj, I from, const DrawModel* models, std::size_t n, CaneArm& arm) {
  U hand = 0;
  for (std::size_t k = 0; k < n && hand == 0; ++k) {
    const DrawModel& d = models[k];
    if (d.body == obj && d.shadow == 0 && roleClass(from, d.partId) == 7) hand = d.part;
  }
  const U root = mem.u32(obj + 200);
  // The parent of a part below the root (0 when it is not found).
  const auto parentOf = [&](U part) {
    U found = 0;
    if (part != 0) partWalk(mem, root, 1, [&](U child, U parent, int) {
      if (found == 0 && child == part) found = parent;
    });
    return found;
  };
  arm.hand = hand;
  if (root != 0 && hand != 0) {
    arm.fore = parentOf(hand);
    // parentOf(0) gives 0, so a break anywhere in the chain carries through to the anchor, and
    // testing the anchor alone covers all four parts.
    arm.upper = parentOf(arm.fore);
    arm.anchor = parentOf(arm.upper);
  }
  const U cane = motion_frame_record(obj, kCaneMotion, 0);
  if (arm.anchor == 0 || cane == 0) return false;
  const auto local = [&](U part) { return apJoint(partOffset(mem, part), jointAngles(mem, cane, mem.u32(part + 56))); };
  arm.upperLocal = local(arm.upper);
  arm.foreLocal = local(arm.fore);
  arm.handLocal = local(arm.hand);
  return true;
}

// Rebuilds the arm from the anchor outwards, each joint on top of the one before, so the arm
// follows the body but holds the cane pose. Without a drawn anchor nothing is changed.
void Runtime::actor_cane_apply(const CaneArm& arm, DrawModel* models, std::size_t n) {
  const DrawModel* anchor = std::find_if(models, models + n, [&](const DrawModel& d) {
    return d.part == arm.anchor && d.shadow != 1;
  });
  if (anchor == models + n) return;
  const PartXform upper = cMul(anchor->matrix, arm.upperLocal);
  const PartXform fore = cMul(upper, arm.foreLocal);
  const PartXform hand = cMul(fore, arm.handLocal);
  for (DrawModel* d = models; d != models + n; ++d) {
    if (d->shadow != 0) continue;
    if (d->part == arm.upper) d->matrix = upper;
    else if (d->part == arm.fore) d->matrix = fore;
    else if (d->part == arm.hand) d->matrix = hand;
  }
}

// Moves legs to the joints the target type has and shifts the whole body against them, so that the
// legs' average position stays put. Pairs without a stored fit are left alone.
void Runtime::actor_fit(std::uint64_t key, std::vector<DrawModel>& models, std::size_t firstModel,
                        std::vector<SkinDraw>& skins, std::size_t firstSkin) const {
  const auto found = actorFits.find(key);
  if (found == actorFits.end() || found->second.legs.empty()) return;
  const ActorFit& fit = found->second;
  const auto parent = std::find_if(models.begin() + static_cast<std::ptrdiff_t>(std::min(firstModel, models.size())),
                                   models.end(), [&](const DrawModel& d) { return d.shadow == 0 && d.partId == fit.role; });
  if (parent == models.end()) return;
  // This refers to a matrix that the loop below moves as well. That does no harm, because moveOf
  // reads only the rotation (0 to 8) and the loop writes only the translation (9 to 11).
  const PartXform& r = parent->matrix;
  // A leg's difference turned into world space (z enters negated).
  const auto moveOf = [&](const ActorFit::Leg& leg) {
    std::array<float, 3> w{};
    for (int k = 0; k < 3; ++k) w[k] = leg.dx * r[k] + leg.dy * r[3 + k] - leg.dz * r[6 + k];
    return w;
  };
  std::array<float, 3> mean{};
  for (const ActorFit::Leg& leg : fit.legs) {
    const auto w = moveOf(leg);
    for (int k = 0; k < 3; ++k) mean[k] += w[k];
  }
  for (float& v : mean) v /= static_cast<float>(fit.legs.size());
  for (std::size_t i = firstModel; i < models.size(); ++i) {
    DrawModel& d = models[i];
    if (d.shadow != 0) continue;
    // With two legs moving by +3 and +1 the mean is 2: the body goes by -2, the legs by +1 and -1.
    // Parts outside every leg get the body's share only.
    std::array<float, 3> by{-mean[0], -mean[1], -mean[2]};
    const auto leg = std::find_if(fit.legs.begin(), fit.legs.end(), [&](const ActorFit::Leg& l) {
      return std::find(l.roles.begin(), l.roles.end(), d.partId) != l.roles.end();
    });
    if (leg != fit.legs.end()) {
      const auto w = moveOf(*leg);
      for (int k = 0; k < 3; ++k) by[k] += w[k];
    }
    for (int k = 0; k < 3; ++k) d.matrix[9 + k] += by[k];
  }
  for (std::size_t i = firstSkin; i < skins.size(); ++i)
    for (int k = 0; k < 3; ++k) {
      // Both ends of a skin belong to the body, not to a leg, so they take the body's shift
      // without a leg's own part.
      skins[i].matrixA[9 + k] -= mean[k];
      skins[i].matrixB[9 + k] -= mean[k];
    }
}

}  // namespace vesk::game
