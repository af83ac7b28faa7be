/*
 * Decodes creature skeletons, key-framed motions and part classes from two raw memory images, and
 * turns a body at a motion frame into one transform per skeleton node. load has to run first: it
 * reads both images, follows each body's node tree and works out how many joint channels each
 * motion holds. pose then combines a skeleton with one or two motions whose channel count equals
 * the body's part count. Motions hold pointers into the images, so those byte vectors must stay
 * unchanged while the motions are in use.
 */
#include "assets/creature_animations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "assets/region_reader.h"
#include "assets/rotation.h"
#include "util/file_io.h"

namespace vesk {

namespace {

// Tables of the program region, at their file offsets.
constexpr std::uint64_t kSkeletonTable = 0xC7240;
constexpr std::uint64_t kPartCountTable = 0xC73C0;
constexpr std::uint64_t kMotionTable = 0xC7540;
constexpr std::uint64_t kFrameCountTable = 0xC7FD0;
constexpr std::uint64_t kFreeJointTable = 0x7C6F0;
constexpr std::uint64_t kSecondLayerTable = 0x118000;
constexpr std::uint64_t kBodyNameTable = 0xC8A60;
constexpr std::uint64_t kMotionNameTable = 0xC8BE0;
constexpr std::uint64_t kPartTable = 0x1184E0;
constexpr std::uint64_t kPartRecord = 248;

constexpr std::uint64_t kNodeHead = 28;
constexpr std::uint32_t kMaxChildren = 16;
constexpr int kMaxDepth = 32;
constexpr std::size_t kMaxNodes = 65;
constexpr std::size_t kMaxName = 64;

// Radians per arcade angle unit, as the single-precision value of 2 pi / 65536.
constexpr float kAngleUnit = 9.58738e-5f;

std::string nameAt(const std::vector<std::uint8_t>& region, std::uint32_t offset) {
  if (offset >= region.size()) return {};
  const auto begin = region.begin() + std::ptrdiff_t(offset);
  const auto end = begin + std::ptrdiff_t(std::min<std::size_t>(kMaxName, region.size() - offset));
  return std::string(begin, std::find(begin, end, std::uint8_t{0}));
}

struct NodeWalk {
  const RegionReader& program;
  std::uint8_t secondLayerBit;
  Skeleton& skeleton;

  // Appends a node before its children, which pose depends on: a parent's transform must be ready
  // when the child's is computed. The depth and node limits also end a walk whose addresses lead
  // back to an earlier node. A rejected node takes its whole subtree with it, while its siblings
  // are still read.
  void walk(std::uint32_t address, std::int32_t parent, int depth) {
    if (depth > kMaxDepth || !program.fits(address, kNodeHead) || skeleton.nodes.size() >= kMaxNodes) return;
    SkeletonNode node;
    node.model = program.u32(address);
    for (int i = 0; i < 3; ++i) node.offset[i] = program.f32(address + 4 + 4 * i);
    node.flags = program.u32(address + 16);
    node.part = program.i32(address + 20);
    const std::uint32_t children = program.u32(address + 24);
    if (node.part < 0 || node.part >= skeleton.partCount || children > kMaxChildren) return;
    node.parent = parent;
    node.freeJoint = (node.flags & 1) != 0;
    // The split between the two motions is made at the root's children and inherited below. With
    // bit 0 clear, a child with part 1 follows the second motion; with it set, the other children
    // do. The root stays with the first.
    if (depth == 1)
      node.secondLayer = (node.part == 1) != ((secondLayerBit & 1) != 0);
    else if (depth > 1)
      node.secondLayer = skeleton.nodes[std::size_t(parent)].secondLayer;
    const auto index = std::int32_t(skeleton.nodes.size());
    skeleton.nodes.push_back(node);
    for (std::uint32_t c = 0; c < children; ++c)
      walk(program.u32(address + kNodeHead + 4 * c), index, depth + 1);
  }
};

// The region and offset of a motion address, chosen by its top byte.
struct MotionPlace {
  const std::vector<std::uint8_t>* region;
  std::uint64_t offset;
};

// 0x02001000 becomes offset 0x1000 of mainData and 0x06001000 becomes 0x1001000, so the second
// bank starts 16 MiB after the first. Other addresses are used unchanged as offsets into maincpu.
MotionPlace place(const CreatureAnimations& a, std::uint32_t address) {
  switch (address >> 24) {
    case 2: return {&a.mainData, address - 0x2000000u};
    case 6: return {&a.mainData, address - 0x5000000u};
    default: return {&a.maincpu, address};
  }
}

// Frames are packed without gaps and the total is rounded up to 16 bytes: 16 channels take 108
// bytes a frame, so 10 frames take 1080 and fill a block of 1088.
std::int64_t blockSize(std::int64_t channels, std::int64_t frames) {
  return (CreatureAnimations::frameSize(channels) * frames + 15) & ~std::int64_t(15);
}

// An angle of 16384 is a quarter turn. The first two change sign and the third does not, which
// goes with the negated z in pose: mirroring z reverses turns about x and y but keeps those about
// z.
void rotation(const std::uint8_t* angles, float out[9]) {
  std::int16_t a[3];
  std::memcpy(a, angles, sizeof a);
  const float p = -float(a[0]) * kAngleUnit, q = -float(a[1]) * kAngleUnit, r = float(a[2]) * kAngleUnit;
  rotationZyx(p, q, r, out);
}

void multiply(const float a[9], const float b[9], float out[9]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[3 * r + c] = a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
}

float floatAt(const std::uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}

}  // namespace

bool CreatureAnimations::load(const std::string& regionDir, std::string& error) {
  if (!readFile(regionDir + "/maincpu.bin", maincpu, error) ||
      !readFile(regionDir + "/main_data.bin", mainData, error))
    return false;
  const RegionReader program(maincpu);

  bodyNames.resize(kBodyTypes);
  motionNames.resize(kMotions);
  for (int t = 0; t < kBodyTypes; ++t) bodyNames[std::size_t(t)] = nameAt(maincpu, program.u32(kBodyNameTable + 4 * t));
  for (int j = 0; j < kMotions; ++j)
    motionNames[std::size_t(j)] = nameAt(maincpu, program.u32(kMotionNameTable + 4 * j));

  skeletons.assign(kBodyTypes, Skeleton{});
  for (int t = 0; t < kBodyTypes; ++t) {
    Skeleton& s = skeletons[std::size_t(t)];
    s.partCount = program.i32(kPartCountTable + 4 * t);
    const std::uint32_t rootAddress = program.u32(kSkeletonTable + 4 * t);
    if (rootAddress == 0 || s.partCount < 1 || s.partCount > 63) continue;
    NodeWalk{program, program.u8(kSecondLayerTable + t), s}.walk(rootAddress, -1, 0);
  }

  motions.assign(kMotions, Motion{});
  for (int j = 0; j < kMotions; ++j) {
    Motion& m = motions[std::size_t(j)];
    const std::uint32_t address = program.u32(kMotionTable + 4 * j);
    const std::int32_t frames = program.i32(kFrameCountTable + 4 * j);
    std::int32_t channels = 0;
    // The channel count is inferred from the distance to the next motion in the table, provided
    // that one lies higher in the same bank. The lowest count whose block size matches is taken.
    // The last motion has no successor and keeps 0.
    if (j + 1 < kMotions) {
      const std::uint32_t next = program.u32(kMotionTable + 4 * (j + 1));
      if (next > address && (next >> 24) == (address >> 24))
        for (std::int32_t n = 1; n <= 63 && !channels; ++n)
          if (blockSize(n, frames) == std::int64_t(next - address)) channels = n;
    }
    const MotionPlace at = place(*this, address);
    // Unknown channels are checked as one channel. A motion that fails here keeps a null data
    // pointer and zero counts, so it never matches a body that has nodes.
    if (frames >= 1 &&
        at.offset + std::uint64_t(frameSize(std::max(channels, 1)) * frames) <= at.region->size()) {
      m.data = at.region->data() + at.offset;
      m.frames = frames;
      m.channels = channels;
      m.freeJoints = program.u8(kFreeJointTable + j) != 0;
    }
  }
  return true;
}

const std::string& CreatureAnimations::bodyName(int type) const {
  static const std::string none;
  return type >= 0 && std::size_t(type) < bodyNames.size() ? bodyNames[std::size_t(type)] : none;
}

const std::string& CreatureAnimations::motionName(int motion) const {
  static const std::string none;
  return motion >= 0 && std::size_t(motion) < motionNames.size() ? motionNames[std::size_t(motion)] : none;
}

int CreatureAnimations::nodeOfRole(int type, int part) const {
  if (type < 0 || std::size_t(type) >= skeletons.size()) return -1;
  const std::vector<SkeletonNode>& nodes = skeletons[std::size_t(type)].nodes;
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].part == part) return int(i);
  return -1;
}

int CreatureAnimations::partClass(int type, int part, int column) const {
  // The unsigned comparison also turns away negative numbers. A record is 31 parts of 8 bytes, so
  // type 1, part 2, column 3 lies 248 + 16 + 3 = 267 bytes into the table.
  if (unsigned(type) >= unsigned(kBodyTypes) || unsigned(part) >= unsigned(kPartSlots)) return -1;
  const std::uint64_t at = kPartTable + kPartRecord * unsigned(type) + 8u * unsigned(part) + unsigned(column & 7);
  if (at >= maincpu.size()) return -1;
  return std::int8_t(maincpu[at]);
}

const float* CreatureAnimations::root(int motion, int frame) const {
  // Frames count from 1. A record holds three floats for the root position, then three 16-bit
  // angles per channel: with 16 channels, frame 3 starts 216 bytes in, and the angles of channel 2
  // another 12 + 12 bytes on.
  const Motion& m = motions[std::size_t(motion)];
  return reinterpret_cast<const float*>(m.data + frameSize(m.channels) * (frame - 1));
}

const std::int16_t* CreatureAnimations::angles(int motion, int frame) const {
  return reinterpret_cast<const std::int16_t*>(reinterpret_cast<const std::uint8_t*>(root(motion, frame)) + 12);
}

void CreatureAnimations::jointRotation(int motion, int frame, int channel, float out[9]) const {
  rotation(reinterpret_cast<const std::uint8_t*>(angles(motion, frame)) + 6 * channel, out);
}

void CreatureAnimations::pose(int type, int motion, int frame, std::vector<Xform>& out, int motion2,
                              int frame2) const {
  const Skeleton& s = skeletons[std::size_t(type)];
  out.assign(s.nodes.size(), Xform{});
  const Motion& first = motions[std::size_t(motion)];
  // The nodes are left with default transforms when the first motion doesn't suit the body. An
  // unsuitable second motion is merely ignored.
  if (s.nodes.empty() || !first.data || first.channels != s.partCount) return;
  const bool second = motion2 >= 0 && motions[std::size_t(motion2)].data &&
                      motions[std::size_t(motion2)].channels == s.partCount;
  const auto* rootNow = reinterpret_cast<const std::uint8_t*>(root(motion, frame));
  const auto* rootStart = reinterpret_cast<const std::uint8_t*>(root(motion, 1));
  for (std::size_t i = 0; i < s.nodes.size(); ++i) {
    const SkeletonNode& node = s.nodes[i];
    const bool useSecond = second && node.secondLayer;
    float local[9];
    jointRotation(useSecond ? motion2 : motion, useSecond ? frame2 : frame, node.part, local);
    Xform& x = out[i];
    if (node.parent < 0) {
      std::memcpy(x.m, local, sizeof local);
      // x and z are measured from the motion's first frame, so travel starts at 0 there, while y
      // stays absolute. A root z of 5 at frame 1 and 8 now gives -3. The second motion's root
      // position is not used.
      x.t[0] = floatAt(rootNow) - floatAt(rootStart);
      x.t[1] = floatAt(rootNow + 4);
      x.t[2] = -(floatAt(rootNow + 8) - floatAt(rootStart + 8));
      continue;
    }
    const Xform& p = out[std::size_t(node.parent)];
    multiply(p.m, local, x.m);
    const float o[3] = {node.offset[0], node.offset[1], -node.offset[2]};
    for (int r = 0; r < 3; ++r) x.t[r] = p.m[3 * r] * o[0] + p.m[3 * r + 1] * o[1] + p.m[3 * r + 2] * o[2] + p.t[r];
    // A free joint keeps the position it gets through its parent but drops the parent's rotation,
    // and its children build on the replaced matrix. The first motion's flag decides, even for a
    // node that follows the second.
    if (node.freeJoint && first.freeJoints) std::memcpy(x.m, local, sizeof local);
  }
}

}  // namespace vesk
