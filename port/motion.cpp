// Motions and poses: two layers of motion on a body, blends between motions,
// the frame indices and events derived from the frame counters, the pose of
// each frame, and the conversion between the two angle forms of motions.
//
// Flag bytes of the object: +965 events (0x10 layer-1 cycle, 0x20 layer-2
// cycle, 0x40 layer-1 blend done, 0x80 layer-2 blend done); +966 states
// (0x02 layer 1 blends, 0x04 layer 2 blends, 0x08 the layer-1 target plays
// on, 0x10 the blend's poses are accumulated, 0x20 layer 2 on, 0x40 layer 2
// fades out, 0x80 layer 2 hands over to layer 1); +967 (0x01 hold, 0x02 /
// 0x04 layer 1 / 2 showed the same frame again).
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kMotionImageBase = 0xC7540;  // where the PC Mode motion image stands in

void setBits(Mem& m, std::uint32_t a, std::uint8_t bits) { m.set8(a, m.u8(a) | bits); }
void clearBits(Mem& m, std::uint32_t a, std::uint8_t bits) { m.set8(a, m.u8(a) & ~bits); }
void putBit(Mem& m, std::uint32_t a, std::uint8_t bit, bool on) { on ? setBits(m, a, bit) : clearBits(m, a, bit); }
// True when at least one of the given bits is set, not only when all are.
bool has(Mem& m, std::uint32_t a, std::uint8_t bits) { return (m.u8(a) & bits) != 0; }
// A blend of 0 steps becomes one of 1 step, which reaches its target at once and keeps the later
// divisions by the step count valid.
std::int32_t lengthOrOne(std::int32_t n) { return n == 0 ? 1 : n; }

}  // namespace

// The length may be 0; the callers that divide by it test for that first.
template <class L>
auto Game<L>::motion_frames(I motion) -> U {
  return mem.u32(L::kMotionLengths + 4 * static_cast<U>(motion));
}

template <class L>
auto Game<L>::body_joints(U obj) -> U {
  return mem.u32(L::kJointCounts + 4 * static_cast<U>(mem.s16(obj + 204)));
}

template <class L>
auto Game<L>::motion_frame_record(U obj, I motion, I frame) -> U {
  return motion_type_frame_record(mem.s16(obj + 204), motion, frame);
}

// A frame holds the root and a triple of 16-bit angles a joint, rounded up
// to whole 32-byte blocks.
template <class L>
auto Game<L>::motion_type_frame_record(I type, I motion, I frame) -> U {
  // Counted in bits: 48 a joint, 96 for the root's three floats, and 31 to round up to a whole
  // 32-bit word. With 21 joints, (1008 + 127) >> 5 is 35 words or 140 bytes, for 138 bytes of
  // data.
  const U frameBytes = ((48 * mem.u32(L::kJointCounts + 4 * static_cast<U>(type)) + 127) >> 5) * 4;
  return static_cast<U>(frame) * frameBytes + mem.u32(L::kMotionFrames + 4 * static_cast<U>(motion));
}

// A blend of n steps has the length n + 1, so that its index can reach n, the step that shows the
// full target, before it wraps. For n = 10 the index runs up to 10. A hand-over comes first for
// layer 1, as it also has the blend bit set but keeps its step count at +262.
template <class L>
auto Game<L>::motion_layer_length(U obj, int layer) -> U {
  const U flags = mem.u8(obj + 966);
  if (layer == 1) {
    if ((flags & 0x20) && (flags & 0x80)) return static_cast<U>(mem.s16(obj + 262) + 1);
    if (flags & 0x02) return static_cast<U>(mem.s16(obj + 214) + 1);
    return motion_frames(mem.s16(obj + 208));
  }
  if (flags & 0x04) return static_cast<U>(mem.s16(obj + ((flags & 0x40) ? 262 : 260)) + 1);
  return motion_frames(mem.s16(obj + 254));
}

// Frame index and cycle count of a layer from its counter; the layer's
// "same frame again" bit in +967.
template <class L>
auto Game<L>::motion_layer_frame(U obj, int layer) -> U {
  const U counter = mem.u32(obj + (layer == 1 ? 248 : 268));
  const U indexAt = obj + (layer == 1 ? 244 : 264);
  const U length = motion_layer_length(obj, layer);
  // A counter of 25 in a motion of 10 frames gives index 5 and cycle 2; a length of 0 gives 0 for
  // both.
  const U index = length != 0 ? counter % length : 0;
  // Compared before the new index is stored below, or it would always match. With a length of 0 or
  // 1 the index cannot change, so the bit is left alone and does not block the events.
  if (length > 1) putBit(mem, obj + 967, layer == 1 ? 0x02 : 0x04, index == mem.u16(indexAt));
  mem.set16(indexAt, static_cast<std::uint16_t>(index));
  const U cycles = length != 0 ? counter / length : 0;
  mem.set16(obj + (layer == 1 ? 246 : 266), static_cast<std::uint16_t>(cycles));
  return cycles;
}

// Layer 2 is updated only while it is on; the cycle count returned is layer 1's.
template <class L>
auto Game<L>::body_motion2_frame_flags(U obj) -> U {
  if (has(mem, obj + 966, 0x20)) motion_layer_frame(obj, 2);
  return motion_layer_frame(obj, 1);
}

// Acts on the events that body_motion2_advance raised. An event is raised while the last frame
// still shows, so it is left pending until the index has moved on; the same-frame bits tell when.
template <class L>
void Game<L>::body_motion_advance(U obj) {
  const bool sameFrame1 = has(mem, obj + 967, 0x02);
  if (has(mem, obj + 965, 0x10 | 0x40) && !sameFrame1) {
    // A looping motion shows frame 0 in its first cycle only.
    clearBits(mem, obj + 965, 0x10);
    // With 30 frames, counter 30 gives index 0 and is moved on to index 1 and counter 31, so later
    // cycles run from 1 to 29.
    if (mem.u16(obj + 244) == 0) {
      mem.set16(obj + 244, 1);
      mem.set32(obj + 248, mem.u32(obj + 248) + 1);
    }
  }
  if (has(mem, obj + 965, 0x40) && !sameFrame1) {
    mem.set16(obj + 246, 0);
    // The counter counted blend steps until now. It goes over to the motion's own frames from the
    // target frame, which body_pose has moved along if the target was playing.
    const I target = mem.s16(obj + 212);
    mem.set16(obj + 244, static_cast<std::uint16_t>(target));
    mem.set32(obj + 248, static_cast<U>(target));
    clearBits(mem, obj + 965, 0x40);
    if (!has(mem, obj + 966, 0x20) || !has(mem, obj + 966, 0x80)) {
      clearBits(mem, obj + 966, 0x02 | 0x08 | 0x10);
    } else {
      // The hand-over is done: layer 1 plays on with layer 2's motion and frame.
      mem.set32(obj + 248, mem.u32(obj + 268));
      mem.set16(obj + 244, mem.u16(obj + 264));
      mem.set16(obj + 208, mem.u16(obj + 254));
      mem.set16(obj + 246, mem.u16(obj + 266));
      putBit(mem, obj + 967, 0x02, has(mem, obj + 967, 0x04));
      // Keeps only these three bits, so layer 2 and the hand-over are switched off, and the test
      // below returns before any layer-2 work.
      mem.set8(obj + 966, mem.u8(obj + 966) & (0x01 | 0x04 | 0x40));
    }
  }
  if (!has(mem, obj + 966, 0x20)) return;
  const bool sameFrame2 = has(mem, obj + 967, 0x04);
  if (has(mem, obj + 965, 0x20) && !sameFrame2) {
    clearBits(mem, obj + 965, 0x20);
    if (mem.u16(obj + 264) == 0) {
      mem.set32(obj + 268, mem.u32(obj + 268) + 1);
      mem.set16(obj + 264, 1);
    }
    // The held motion has played one cycle, so its fade-out starts with the step count stored at
    // +262. body_second_motion clears the hold bit, so this happens once.
    if (has(mem, obj + 967, 0x01)) body_second_motion(obj, mem.s16(obj + 262));
  }
  if (has(mem, obj + 965, 0x80) && !has(mem, obj + 967, 0x04)) {
    mem.set16(obj + 266, 0);
    const I start = mem.s16(obj + 258);
    mem.set16(obj + 264, static_cast<std::uint16_t>(start));
    mem.set32(obj + 268, static_cast<U>(start));
    // After a fade-out the whole layer goes off; after a blend-in only the blend bit is cleared,
    // and the motion plays on from its start frame.
    const bool fading = has(mem, obj + 966, 0x40);
    clearBits(mem, obj + 966, fading ? 0x04 | 0x20 | 0x40 : 0x04);
    clearBits(mem, obj + 965, 0x80);
  }
}

// Only the height is blended; the other two coordinates become 0. Heights 10 and 20 at i = 3, r =
// 7 give 13. The sum i + r must not be 0.
template <class L>
void Game<L>::pose_blend_root(U src, U dst, U out, I i, I r) {
  const F fi = static_cast<F>(i), fr = static_cast<F>(r);
  mem.setf32(out, 0.0f);
  mem.setf32(out + 8, 0.0f);
  mem.setf32(out + 4, (mem.f32(dst + 4) * fi + mem.f32(src + 4) * fr) / (fi + fr));
}

// Each angle moves the share w / 65536 of its shorter way; a joint whose
// target lies more than 0x6FFF away on any axis aims at the target's
// equivalent orientation instead.
template <class L>
void Game<L>::pose_blend_joints(U obj, U src, U dst, U out, I w) {
  // A pose is 12 bytes of root followed by 6 bytes a joint. The root is not touched here.
  const U joints = body_joints(obj);
  const auto away = [](U d) { return (d & 0x8000) ? 0x10000 - d : d; };
  for (U j = 0; j < joints; ++j) {
    const U at = 12 + 6 * j;
    U s[3], t[3];
    bool far = false;
    for (U a = 0; a < 3; ++a) {
      s[a] = mem.u16(src + at + 2 * a);
      t[a] = mem.u16(dst + at + 2 * a);
      far = far || away((t[a] - s[a]) & 0xFFFF) > 0x6FFF;
    }
    if (far) {
      // One axis that is too far changes all three angles of the joint, since only the three
      // together give the same orientation.
      t[0] = (t[0] + 0x8000) & 0xFFFF;
      t[1] = (0x8000 - t[1]) & 0xFFFF;
      t[2] = (t[2] + 0x8000) & 0xFFFF;
    }
    for (U a = 0; a < 3; ++a) {
      const U d = (t[a] - s[a]) & 0xFFFF;
      // From 0xF000 to 0x1000 the way is 0x2000; at half weight 0x1000 is added and the sum wraps
      // to 0. The product needs 64 bits, as 0x8000 times the full weight 65536 no longer fits a
      // signed 32-bit value. Both directions round toward the starting angle.
      const std::int64_t delta = (d & 0x8000) ? -((std::int64_t{0x10000 - d} * w) / 65536)
                                              : (std::int64_t{d} * w) / 65536;
      mem.set16(out + at + 2 * a, static_cast<std::uint16_t>(s[a] + static_cast<U>(delta)));
    }
  }
}

// Step 5 of 10 gives the weight 32768, and the last step gives 65536, which lands exactly on the
// target. The result goes to the buffer at +220, and +216, the pose layer 1 shows, is pointed at
// it.
template <class L>
void Game<L>::motion_blend_layer1(U obj, U src, U dst, I n, I i) {
  const U result = mem.u32(obj + 220);
  pose_blend_root(src, dst, result, i, n - i);
  pose_blend_joints(obj, src, dst, result, n != 0 ? i * 65536 / n : 0);
  mem.set32(obj + 216, result);
}

template <class L>
void Game<L>::body_pose(U obj) {
  const U flags = mem.u8(obj + 966);
  if ((flags & 0x20) && (flags & 0x80)) {
    // In a hand-over layer 1 blends from its saved pose toward the frame layer 2 is playing now,
    // so the target moves during the blend.
    mem.set32(obj + 272, motion_frame_record(obj, mem.s16(obj + 254), mem.s16(obj + 264)));
    motion_blend_layer1(obj, mem.u32(obj + 224), mem.u32(obj + 272), mem.s16(obj + 262), mem.s16(obj + 244));
  } else if (!(flags & 0x02)) {
    // Without a blend nothing is copied: the pose pointer goes straight to the frame in the motion
    // data.
    mem.set32(obj + 216, motion_frame_record(obj, mem.s16(obj + 208), mem.s16(obj + 244)));
  } else {
    // The turn speed set by turn_motion_set_speed is added only in frames of a blend.
    mem.set32(obj + 48, mem.u32(obj + 48) + mem.u32(obj + 232));
    if (flags & 0x08) {
      // The target plays on: this frame's target, and the next frame after it.
      const I motion = mem.s16(obj + 208), target = mem.s16(obj + 212);
      body_pose_copy(obj, motion_frame_record(obj, motion, target), mem.u32(obj + 228));
      const I frames = static_cast<I>(motion_frames(motion));
      const I next = frames != 0 ? (target + 1) % frames : 0;
      // Frame 0 is skipped on the wrap, as in body_motion_advance: with 30 frames, 29 is followed
      // by 1.
      mem.set16(obj + 212, static_cast<std::uint16_t>(next <= 1 && next >= 0 ? 1 : next));
    }
    motion_blend_layer1(obj, mem.u32(obj + 224), mem.u32(obj + 228), mem.s16(obj + 214), mem.s16(obj + 244));
  }
  if (!(flags & 0x20)) return;
  const U result = mem.u32(obj + 276);
  const I i = mem.s16(obj + 264);
  I n;
  U target;
  // A fade-out aims at the pose layer 1 shows in this frame, so layer 1 has to be posed first.
  if (flags & 0x40) {
    n = mem.s16(obj + 262);
    target = mem.u32(obj + 216);
  } else if (!(flags & 0x04)) {
    mem.set32(obj + 272, motion_frame_record(obj, mem.s16(obj + 254), i));
    return;
  } else {
    n = mem.s16(obj + 260);
    target = motion_frame_record(obj, mem.s16(obj + 254), mem.s16(obj + 258));
  }
  // Layer 2 blends joints only; the root in its result buffer is not written here.
  pose_blend_joints(obj, mem.u32(obj + 280), target, result, n != 0 ? i * 65536 / n : 0);
  mem.set32(obj + 272, result);
}

// Needs the cycle counts that motion_layer_frame stored for the current counters. Each event bit
// is set or cleared on every call that checks it, so it lasts no longer than its condition.
template <class L>
void Game<L>::body_motion2_advance(U obj) {
  // An event while the last frame of a cycle, or the last step of a blend, shows.
  const auto raise = [&](int layer, U flagsBlend, U stepsAt, U motionAt, std::uint8_t blendEvent,
                         std::uint8_t cycleEvent) {
    const U counter = mem.u32(obj + (layer == 1 ? 248 : 268));
    // The cycle count is signed; compared with the unsigned quotients it is
    // widened with its sign, as the body's drawing reads it.
    const U cycles = static_cast<U>(static_cast<I>(mem.s16(obj + (layer == 1 ? 246 : 266))));
    if (flagsBlend) {
      const U n = static_cast<U>(mem.s16(obj + stepsAt));
      // For n = 10 the length is 11, so counter 10 still has cycle 0 while 10 / 10 is 1: the event
      // comes with the last step.
      putBit(mem, obj + 965, blendEvent, n != 0 && cycles < counter / n);
    } else {
      const U frames = motion_frames(mem.s16(obj + motionAt));
      // Looks one frame ahead: with 30 frames, counter 29 is in cycle 0 but 30 / 30 is 1, so the
      // last frame raises the event.
      putBit(mem, obj + 965, cycleEvent, frames != 0 && cycles < (counter + 1) / frames);
    }
  };
  const U flags = mem.u8(obj + 966);
  if (flags & 0x20) raise(2, flags & 0x04, (flags & 0x40) ? 262 : 260, 254, 0x80, 0x20);
  raise(1, flags & 0x02, (flags & 0x80) ? 262 : 214, 208, 0x40, 0x10);
}

// From the PC Mode motion image when it is loaded and holds the whole pose.
template <class L>
void Game<L>::body_pose_copy(U obj, U src, U dst) {
  const U bytes = 6 * body_joints(obj) + 12;
  if (pc_path() && !pmMotionImage.empty() && src >= kMotionImageBase) {
    const U offset = src - kMotionImageBase;
    // The sum is made in std::size_t so that it cannot wrap at 32 bits on a 64-bit host. If the
    // pose does not fit whole, all of it is read from the emulated memory.
    if (pmMotionImage.size() >= std::size_t{offset} + bytes) {
      for (U k = 0; k < bytes; ++k) mem.set8(dst + k, pmMotionImage[offset + k]);
      return;
    }
  }
  for (U k = 0; k < bytes; ++k) mem.set8(dst + k, mem.u8(src + k));
}

// The angles are sign-extended and sent last axis first, with that one negated. body_pose_set_rec
// undoes the same order and sign when it stores angles back.
template <class L>
void Game<L>::motion_joint_rotate(U pose, U joint) {
  const U at = pose + 12 + 6 * joint;
  const auto angle = [&](U k) { return static_cast<U>(static_cast<I>(mem.s16(at + k))); };
  gx(134, {0u - angle(4), angle(2), angle(0)});
}

// Walks the body from parent to child, so the rotation at a node includes those above it. A marked
// node gets this accumulated rotation in place of its own angles; an unmarked one still turns its
// children but keeps its angles. The rotation is sent before the angles are overwritten, and the
// children are visited before command 6 closes the node.
template <class L>
void Game<L>::body_pose_set_rec(U node, U pose) {
  gx(5);
  const U joint = mem.u32(node + 56);
  motion_joint_rotate(pose, joint);
  if (mem.u8(node + 212) & 0x10) {
    const Gxu::Out a = gx(113);
    const U at = pose + 12 + 6 * joint;
    mem.set16(at, static_cast<std::uint16_t>(a.words[2]));
    mem.set16(at + 2, static_cast<std::uint16_t>(a.words[1]));
    mem.set16(at + 4, static_cast<std::uint16_t>(0u - a.words[0]));
  }
  for (U k = 0; k < node_children(node); ++k) body_pose_set_rec(node_child(node, k), pose);
  gx(6);
}

// Both blend poses in one angle form: the pose of the motion without
// accumulated angles is converted.
template <class L>
void Game<L>::motion_mirror(U obj, I oldMotion, I newMotion, U src, U dst) {
  const bool a = mem.u8(L::kMotionForms + static_cast<U>(oldMotion)) != 0;
  const bool b = mem.u8(L::kMotionForms + static_cast<U>(newMotion)) != 0;
  if (a == b) {
    clearBits(mem, obj + 966, 0x10);
    return;
  }
  // The conversion overwrites the pose in place, so src and dst must be copies and not frames of
  // the motion data. The root joint's rotation is applied but its own angles stay as they are.
  const U pose = a ? dst : src;
  const U root = mem.u32(obj + 200);
  gx(33);
  motion_joint_rotate(pose, mem.u32(root + 56));
  for (U k = 0; k < node_children(root); ++k) body_pose_set_rec(node_child(root, k), pose);
  gx(6);
  setBits(mem, obj + 966, 0x10);
}

// Blends from the pose now shown, even one in the middle of another blend, because +216 is copied
// before anything changes. The old motion number is read before +208 is overwritten, as
// motion_mirror needs both numbers.
template <class L>
void Game<L>::motion_blend_start(U obj, U motion, I frame, I n, bool plays) {
  const I frames = static_cast<I>(motion_frames(static_cast<I>(motion)));
  // A start frame past the end wraps: 60 in a motion of 50 frames starts at 10.
  const I start = frames != 0 ? frame % frames : 0;
  mem.set16(obj + 212, static_cast<std::uint16_t>(start));
  body_pose_copy(obj, mem.u32(obj + 216), mem.u32(obj + 224));
  body_pose_copy(obj, motion_frame_record(obj, static_cast<I>(motion), start), mem.u32(obj + 228));
  const I old = mem.s16(obj + 208);
  motion_mirror(obj, old, static_cast<I>(motion), mem.u32(obj + 224), mem.u32(obj + 228));
  mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
  setBits(mem, obj + 966, 0x02);
  putBit(mem, obj + 966, 0x08, plays);
  mem.set16(obj + 210, static_cast<std::uint16_t>(old));
  mem.set16(obj + 214, static_cast<std::uint16_t>(lengthOrOne(n)));
  // Starts at step 1, as step 0 would only repeat the old pose.
  mem.set32(obj + 248, 1);
  mem.set16(obj + 246, 0);
  mem.set16(obj + 244, 1);
  mem.set32(obj + 232, 0);
  clearBits(mem, obj + 965, 0x10 | 0x40);
  clearBits(mem, obj + 967, 0x02);
}

template <class L>
void Game<L>::set_motion_blend(U obj, U motion, I frame, I n) {
  motion_blend_start(obj, motion, frame, n, false);
}

// The target does not stand still: body_pose takes its next frame on each step of the blend.
template <class L>
void Game<L>::set_motion_at_frame(U obj, U motion, I frame, I n) {
  motion_blend_start(obj, motion, frame, n, true);
}

template <class L>
void Game<L>::turn_motion_set_speed(U obj, U motion, I frame, I n, U total) {
  set_motion_blend(obj, motion, frame, n);
  // Must follow the blend's start, which sets the speed to 0. The division drops the remainder:
  // 0x4000 over 10 steps is 1638 a step, 16380 in all instead of 16384.
  mem.set32(obj + 232, n != 0 ? static_cast<U>(static_cast<I>(total) / n) : total);
}

// A hard cut: the motion starts at its frame 0 and a running blend is dropped. The old end event
// is cleared, so a caller waiting on it sees only the new motion's end.
template <class L>
void Game<L>::set_motion(U obj, U motion) {
  mem.set16(obj + 210, mem.u16(obj + 208));
  mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
  mem.set32(obj + 248, 0);
  mem.set16(obj + 244, 0);
  mem.set16(obj + 246, 0);
  clearBits(mem, obj + 965, 0x10);
  clearBits(mem, obj + 966, 0x02);
  clearBits(mem, obj + 967, 0x02);
}

template <class L>
void Game<L>::set_motion2(U obj, U motion) {
  mem.set16(obj + 256, mem.u16(obj + 254));
  mem.set16(obj + 254, static_cast<std::uint16_t>(motion));
  mem.set32(obj + 268, 0);
  mem.set16(obj + 264, 0);
  mem.set16(obj + 266, 0);
  clearBits(mem, obj + 965, 0x20);
  // The mask drops the blend-in and fade-out bits, so the layer shows the new motion at once.
  mem.set8(obj + 966, static_cast<std::uint8_t>((mem.u8(obj + 966) & 0x9B) | 0x20));
  clearBits(mem, obj + 967, 0x01 | 0x02);
}

template <class L>
void Game<L>::set_motion2_at_frame(U obj, U motion, I frame, I n) {
  mem.set16(obj + 256, mem.u16(obj + 254));
  mem.set16(obj + 254, static_cast<std::uint16_t>(motion));
  setBits(mem, obj + 966, 0x04);
  const I frames = static_cast<I>(motion_frames(static_cast<I>(motion)));
  mem.set16(obj + 258, static_cast<std::uint16_t>(frames != 0 ? frame % frames : 0));
  mem.set16(obj + 260, static_cast<std::uint16_t>(lengthOrOne(n)));
  // Unlike layer 1 this counter starts at 0, so the first step still has the weight 0 and shows
  // the saved pose.
  mem.set32(obj + 268, 0);
  mem.set16(obj + 264, 0);
  mem.set16(obj + 266, 0);
  clearBits(mem, obj + 965, 0x20 | 0x80);
  clearBits(mem, obj + 967, 0x01 | 0x02);
  clearBits(mem, obj + 966, 0x40);
  if (has(mem, obj + 966, 0x20)) {
    // The start pose is what layer 2 shows now, so a new motion can take over in the middle of a
    // blend.
    body_pose_copy(obj, mem.u32(obj + 272), mem.u32(obj + 280));
  } else {
    // Layer 2 starts from the pose layer 1 shows.
    mem.set32(obj + 272, mem.u32(obj + 216));
    body_pose_copy(obj, mem.u32(obj + 216), mem.u32(obj + 280));
    setBits(mem, obj + 966, 0x20);
  }
}

template <class L>
void Game<L>::set_motion_blend_hold(U obj, U motion, I frame, I n, I hold) {
  set_motion2_at_frame(obj, motion, frame, n);
  mem.set16(obj + 262, static_cast<std::uint16_t>(lengthOrOne(hold)));
  // Set last, because set_motion2_at_frame clears the hold bit.
  setBits(mem, obj + 967, 0x01);
}

// Fades layer 2 out into layer 1 over n steps, or switches it off at once when n is 0. Nothing
// happens if the layer is off.
template <class L>
void Game<L>::body_second_motion(U obj, I n) {
  if (!has(mem, obj + 966, 0x20)) return;
  if (n == 0) {
    clearBits(mem, obj + 966, 0x20 | 0x40);
    clearBits(mem, obj + 965, 0x80);
    clearBits(mem, obj + 967, 0x01);
    return;
  }
  mem.set16(obj + 262, static_cast<std::uint16_t>(n));
  mem.set32(obj + 268, 0);
  mem.set16(obj + 264, 0);
  mem.set16(obj + 266, 0);
  // Leaves the hand-over bit cleared and sets the blend and fade bits together;
  // body_motion_advance then turns the layer off when the fade is done.
  mem.set8(obj + 966, static_cast<std::uint8_t>((mem.u8(obj + 966) & 0x3B) | 0x44));
  clearBits(mem, obj + 965, 0x20 | 0x80);
  clearBits(mem, obj + 967, 0x01 | 0x02);
  body_pose_copy(obj, mem.u32(obj + 272), mem.u32(obj + 280));
}

// Hands layer 2's motion over to layer 1 in n steps; body_motion_advance copies the motion and its
// counters when the blend is done. With n = 0 layer 2 just goes off and layer 1 keeps its own
// motion.
template <class L>
void Game<L>::set_motion2_blend(U obj, I n) {
  if (!has(mem, obj + 966, 0x20)) return;
  if (n == 0) {
    clearBits(mem, obj + 966, 0x20 | 0x80);
    clearBits(mem, obj + 965, 0x40);
    clearBits(mem, obj + 967, 0x01);
    return;
  }
  mem.set16(obj + 262, static_cast<std::uint16_t>(n));
  mem.set32(obj + 248, 0);
  mem.set16(obj + 244, 0);
  mem.set16(obj + 246, 0);
  // Cancels a fade-out of layer 2 and marks layer 1 as blending, so its counter now counts the
  // steps stored at +262.
  mem.set8(obj + 966, static_cast<std::uint8_t>((mem.u8(obj + 966) & 0x3D) | 0x82));
  clearBits(mem, obj + 965, 0x10 | 0x40);
  clearBits(mem, obj + 967, 0x01 | 0x02);
  body_pose_copy(obj, mem.u32(obj + 216), mem.u32(obj + 224));
}

// Members used from other source files need their instantiation here, as their bodies are not in
// the header.
template auto Game<A>::motion_frames(I) -> U;
template auto Game<A>::body_joints(U) -> U;
template auto Game<A>::motion_frame_record(U, I, I) -> U;
template auto Game<A>::motion_type_frame_record(I, I, I) -> U;
template auto Game<A>::motion_layer_length(U, int) -> U;
template auto Game<A>::motion_layer_frame(U, int) -> U;
template auto Game<A>::body_motion2_frame_flags(U) -> U;
template void Game<A>::body_motion_advance(U);
template void Game<A>::pose_blend_root(U, U, U, I, I);
template void Game<A>::pose_blend_joints(U, U, U, U, I);
template void Game<A>::motion_blend_layer1(U, U, U, I, I);
template void Game<A>::body_pose(U);
template void Game<A>::body_motion2_advance(U);
template void Game<A>::body_pose_copy(U, U, U);
template void Game<A>::motion_joint_rotate(U, U);
template void Game<A>::body_pose_set_rec(U, U);
template void Game<A>::motion_mirror(U, I, I, U, U);
template void Game<A>::motion_blend_start(U, U, I, I, bool);
template void Game<A>::set_motion_blend(U, U, I, I);
template void Game<A>::set_motion_at_frame(U, U, I, I);
template void Game<A>::turn_motion_set_speed(U, U, I, I, U);
template void Game<A>::set_motion(U, U);
template void Game<A>::set_motion2(U, U);
template void Game<A>::set_motion2_at_frame(U, U, I, I);
template void Game<A>::set_motion_blend_hold(U, U, I, I, I);
template void Game<A>::body_second_motion(U, I);
template void Game<A>::set_motion2_blend(U, I);

}  // namespace vesk::port
