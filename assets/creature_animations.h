// The arcade game's creature bodies read straight from the program and data
// regions: the skeleton of each of the 94 body types, the 674 key-framed
// motions with their names, the part class table, and the pose of a body at
// a motion frame as one transform per node.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/scene.h"

namespace vesk {

struct SkeletonNode {
  std::uint32_t model = 0;
  float offset[3] = {};
  std::uint32_t flags = 0;
  std::int32_t part = 0;     // also the motion channel that turns this joint
  std::int32_t parent = -1;  // an index before this node's, -1 for the root
  bool freeJoint = false;
  bool secondLayer = false;  // follows the second motion of a pose
};

struct Skeleton {
  std::int32_t partCount = 0;
  std::vector<SkeletonNode> nodes;  // parents before children
};

class CreatureAnimations {
 public:
  static constexpr int kBodyTypes = 94;
  static constexpr int kMotions = 674;
  static constexpr int kPartSlots = 31;

  struct Motion {
    const std::uint8_t* data = nullptr;  // the first frame record; null: unusable
    std::int32_t frames = 0;
    std::int32_t channels = 0;  // 0 when no count fits the motion's block
    bool freeJoints = false;
  };

  // Bytes of one frame record of a motion with n channels.
  static constexpr std::int64_t frameSize(std::int64_t n) { return (6 * n + 15) & ~std::int64_t(3); }

  CreatureAnimations() = default;
  CreatureAnimations(CreatureAnimations&&) = default;
  CreatureAnimations& operator=(CreatureAnimations&&) = default;
  CreatureAnimations(const CreatureAnimations&) = delete;
  CreatureAnimations& operator=(const CreatureAnimations&) = delete;

  // Reads maincpu.bin and main_data.bin of the folder into an empty object.
  bool load(const std::string& regionDir, std::string& error);

  const std::string& bodyName(int type) const;
  const std::string& motionName(int motion) const;
  // The first node of the body's skeleton with that part, or -1.
  int nodeOfRole(int type, int part) const;
  // The signed class byte of the part table (column & 7), -1 outside it.
  int partClass(int type, int part, int column) const;

  // Unchecked: a usable motion, 1 <= frame <= its frames, channel below its
  // channels.
  const float* root(int motion, int frame) const;
  const std::int16_t* angles(int motion, int frame) const;
  void jointRotation(int motion, int frame, int channel, float out[9]) const;
  // One transform per skeleton node; motion2 -1 for none. Frames unchecked.
  void pose(int type, int motion, int frame, std::vector<Xform>& out, int motion2 = -1, int frame2 = 0) const;

  std::vector<std::uint8_t> maincpu, mainData;
  std::vector<Skeleton> skeletons;
  std::vector<Motion> motions;
  std::vector<std::string> bodyNames, motionNames;
};

}  // namespace vesk
