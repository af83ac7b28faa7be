// Object and body drawing: an object's light set and draw kind, a single
// model, a posed body placed with its motion's root travel and written back
// into the object, the walk of its part tree with the part hook, shadows,
// blood drips, hit spheres and the reference point, and the simpler body
// draw of one motion.
//
// The coprocessor's current matrix maps the drawn thing to view space; its
// stored matrix 1 maps view space to the world and stored matrix 3 is the
// shadow matrix. In PC Mode and boss mode the host stack follows the same
// steps (pushes and pops only where the pairs below say so).
#include <algorithm>
#include <array>
#include <exception>

#include "port/game.h"

namespace vesk::port {

namespace {

// The select word goes out before a set's three words go to the data port.
constexpr std::uint32_t kLightSelect = 0x8000A0;
constexpr std::uint32_t kLightSelectWord = 0xA0A;
constexpr std::uint32_t kLightData = 0x804000;
constexpr std::uint32_t kPolygonSelect = 0x800050;
constexpr std::uint32_t kPolygonSelectWord = 0x505;
// Compared with object+204 read as signed. The test has to come before that field is used as a
// table index, since read unsigned -1 becomes 65535.
constexpr std::int32_t kNoBody = -1;
constexpr std::int32_t kRisingBody = 64;  // its root moves in height too; y is written back to +36
constexpr std::uint8_t kChapterKeepsHeroine = 5;

constexpr std::uint8_t kKeepHitSpheres = 0x01;  // object+108
constexpr std::uint8_t kDrawShadow = 0x02;      // object+108
// part_hit_mark tests this bit but leaves it set; it only acts together with one of the kHitMarks
// bits.
constexpr std::uint32_t kSeverRequest = 0x80000000;  // node+60
constexpr std::uint32_t kHitMarks = 0x06;
// The two hit marks and bit 0x100, the shot mark that body_hit_part_find looks for. Drawing a
// marked part removes it, so a search for the part shot this frame has to run before the draw.
constexpr std::uint32_t kHitCleared = 0x106;
constexpr std::uint32_t kDripAtSphere = 0x100000;  // raised at this draw's hit-sphere centre
constexpr std::uint32_t kDripAtLast = 0x200000;    // raised at the previous draw's centre

// A draw left by an exception (a hook that ends its task, a halt) leaves
// the coprocessor's and the host's stacks as deep as they were at its start,
// and with keepBody also the host body matrix as it was.
template <class G>
class DrawScope {
 public:
  // The count of exceptions in flight is kept, not just whether there is one, so a draw that
  // starts while another exception is already unwinding still counts as a normal exit when it
  // returns.
  DrawScope(G& game, bool keepBody)
      : game_(game),
        depth_(game.gxu.depth),
        index_(game.pcmIndex),
        unwinding_(std::uncaught_exceptions()),
        keepBody_(keepBody),
        body_(game.bodyDrawMatrix) {}
  // The body matrix goes back on a normal return too, so a body drawn from inside another draw
  // leaves the outer one's matrix alone. The stacks are touched only during unwinding, because on
  // a normal return the draw's own pops have already levelled them.
  ~DrawScope() {
    if (keepBody_) game_.bodyDrawMatrix = body_;
    if (std::uncaught_exceptions() == unwinding_) return;
    while (game_.gxu.depth > depth_) game_.gxu.pop();
    game_.pcmIndex = index_;
  }
  DrawScope(const DrawScope&) = delete;
  DrawScope& operator=(const DrawScope&) = delete;

 private:
  G& game_;
  std::int32_t depth_;
  std::int32_t index_;
  int unwinding_;
  bool keepBody_;
  pm::Matrix body_;
};

std::array<float, 3> point3(const Gxu::Out& out) { return {out.f(0), out.f(1), out.f(2)}; }

// Entries 0 to 8 of a host matrix hold rotation and scale, 9 to 11 the origin.
std::array<float, 3> translation(const pm::Matrix& m) { return {m.m[9], m.m[10], m.m[11]}; }

}  // namespace

// Changes the current matrix without a push of its own, so the caller must bracket it. The order
// is move, turn about z, y, x, then scale; the host branch has to keep the same order to give the
// same matrix.
template <class L>
void Game<L>::object_place(U obj, bool host) {
  gx(18, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40)});
  gx(134, {mem.u32(obj + 52), mem.u32(obj + 48), mem.u32(obj + 44)});
  const U scale = mem.u32(obj + 148);
  gx(19, {scale, scale, scale});
  if (!host) return;
  pmx_translate(mem.f32(obj + 32), mem.f32(obj + 36), mem.f32(obj + 40));
  pmx_rotate_z(mem.u32(obj + 52));
  pmx_rotate_y(mem.u32(obj + 48));
  pmx_rotate_x(mem.u32(obj + 44));
  const F s = mem.f32(obj + 148);
  // Only the nine rotation entries are scaled; the origin already stands where the object is.
  for (int k = 0; k < 9; ++k) pm_cur().m[static_cast<std::size_t>(k)] *= s;
}

// A pose starts with the root's position (12 bytes), then has three 16-bit angles a joint. Joint 2
// is at 12 + 6 * 2 = 24: x at +24, y at +26, z at +28. The angle about z is negated. Joint 0 is
// the root's own.
template <class L>
void Game<L>::pose_rotate(U pose, U joint, bool host) {
  motion_joint_rotate(pose, joint);
  if (!host) return;
  const U at = pose + 12 + 6 * joint;
  pmx_rotate_z(0u - mem.u16(at + 4));
  pmx_rotate_y(mem.u16(at + 2));
  pmx_rotate_x(mem.u16(at));
}

template <class L>
auto Game<L>::origin_in_world() -> std::array<F, 3> {
  gx(5);
  // The origin in view space must be read before the view-to-world matrix takes the current
  // matrix's place; the push and pop give the caller its matrix back.
  const Gxu::Out t = gx(32);
  gx(115, {1});
  const Gxu::Out w = gx(26, {t.words[0], t.words[1], t.words[2]});
  gx(6);
  if (!pc_path()) return point3(w);
  const auto [x, y, z] = translation(pm_cur());
  return pm_m1().apply(x, y, z);
}

template <class L>
void Game<L>::part_shadow_draw(U obj, U node) {
  // A body type without a list casts its shadow with the part's own model. The caller has already
  // applied the shadow matrix.
  const U list = mem.u32(L::kShadowModelLists + 4 * static_cast<U>(mem.s16(obj + 204)));
  const U model = list != 0 ? mem.u32(list + 4 * mem.u32(node + 56)) : mem.u32(node);
  geo_draw_model(model);
}

template <class L>
void Game<L>::object_draw(U obj) {
  DrawScope scope(*this, false);
  // A set is 12 bytes, so set 2 starts at byte 24 of the table.
  const auto lights = [&](U set) {
    hw_write32(kLightSelect, kLightSelectWord);
    for (U k = 0; k < 3; ++k) hw_write32(kLightData, mem.u32(L::kLightSets + 12 * set + 4 * k));
  };
  lights(static_cast<U>(mem.s16(obj + 106)));
  const bool host = pc_path();
  gx(5);
  if (host) pc_matrix_push();
  // The kind selects a routine address. The two addresses known here run as methods and reach the
  // host stack; other addresses go through call_routine.
  const U routine = mem.u32(L::kDrawKinds + 4 * static_cast<U>(mem.s16(obj + 104)));
  if (routine == L::kDrawModel) {
    object_draw_model(obj);
  } else if (routine == L::kDrawBody) {
    body_draw(obj);
  } else {
    call_routine(routine, obj);
  }
  // The reference point is in world space, so it needs the matrix from before the object was
  // placed. It is read only after the draw because drawing the parts may have just rewritten it.
  gx(6);
  const F rx = mem.f32(obj + 724), ry = mem.f32(obj + 728), rz = mem.f32(obj + 732);
  std::array<F, 3> view;
  if (host) {
    pcm_pop();
    view = pm_cur().apply(rx, ry, rz);
  } else {
    view = point3(gx(26, {fbits(rx), fbits(ry), fbits(rz)}));
  }
  for (U k = 0; k < 3; ++k) mem.setf32(obj + 56 + 4 * k, view[k]);
  // The height offset comes after the view point: depth sorting uses the
  // reference point itself.
  if (mem.s16(obj + 204) != kNoBody) {
    const U table = (mem.u8(obj + 967) & 0x08) ? L::kHeightOffsetsAlt : L::kHeightOffsets;
    mem.setf32(obj + 728, mem.f32(obj + 728) + mem.f32(table + 4 * mem.u16(obj + 204)));
  }
  // This copy is made after the height offset, so the last-enemy point includes it, unlike the
  // view point at +56.
  if (mem.s16(L::kLiveEnemies) <= 1 && !(mem.u8(obj + 90) & 0x10))
    for (U k = 0; k < 3; ++k) mem.set32(L::kLastEnemyPoint + 4 * k, mem.u32(obj + 724 + 4 * k));
  lights(0);
}

template <class L>
void Game<L>::object_draw_model(U obj) {
  // Placed on the coprocessor alone; object_draw's push and pop bracket the change.
  object_place(obj, false);
  geo_draw_model(mem.u32(obj + 84));
  if (mem.u8(obj + 108) & kDrawShadow) {
    gx(5);
    gx(119, {3});
    geo_draw_model(mem.u32(obj + 84));
    gx(6);
  }
}

template <class L>
void Game<L>::body_draw(U obj) {
  DrawScope scope(*this, true);
  const bool host = pc_path();
  // Cleared before the part walk, raised by part_hit_mark during it and tested after it.
  mem.set16(L::kCutRequest, 0);
  mem.set32(L::kBodyOwner, obj);
  draw_fade_begin(mem.s16(obj + 736));
  body_motion2_frame_flags(obj);
  body_motion_advance(obj);
  body_pose(obj);

  gx(5);
  if (host) pc_matrix_push();
  const U pose = mem.u32(obj + 216);
  mem.set32(L::kPosePointer, pose);
  mem.set32(L::kPosePointer2, mem.u32(obj + 272));
  object_place(obj, host);

  // The root's travel since the last frame moves the body (and, through the
  // write-back, the object); the root's height is applied whole.
  const I type = mem.s16(obj + 204);
  const std::uint8_t events = mem.u8(obj + 965), state = mem.u8(obj + 966), flags = mem.u8(obj + 967);
  const F px = mem.f32(pose), py = mem.f32(pose + 4), pz = mem.f32(pose + 8);
  const auto frame = [&](I k) { return motion_frame_record(obj, mem.s16(obj + 208), k); };
  bool offset = true;
  F ox = 0, oy = py, oz = 0;
  // With this bit the root's position is applied whole and the object's position is not written
  // back. Doing both would add the same distance again on each draw.
  if (state & 0x01) {
    ox = px;
    oz = -pz;
  } else if ((events & 0x08) || (state & 0x0A) == 0x02 || mem.s16(obj + 244) == 0 || (flags & 0x02)) {
    // Height only, without travel. Frame 0 comes here because it has no earlier frame to subtract.
    // A rising body gets no move at all: its height is already in +36.
    offset = type != kRisingBody;
  } else if (state & 0x08) {
    const U a = frame(mem.s16(obj + 212)), b = frame(mem.s16(obj + 212) - 1);
    ox = mem.f32(a) - mem.f32(b);
    oz = -(mem.f32(a + 8) - mem.f32(b + 8));
  } else {
    // Travel is the pose minus the record of the frame before. If root x is 3.0 in frame 6 and the
    // pose at frame 7 has 3.5, the body moves 0.5 along its own x, and the write-back below turns
    // that into a new world position.
    const U c = frame(mem.s16(obj + 244) - 1);
    ox = px - mem.f32(c);
    if (type == kRisingBody) oy = py - mem.f32(c + 4);
    oz = -(pz - mem.f32(c + 8));
  }
  if (offset) {
    gx(18, {fbits(ox), fbits(oy), fbits(oz)});
    if (host) pmx_translate(ox, oy, oz);
  }
  // Kept before the root joint turns the body, because part_draw gives accumulated nodes exactly
  // this rotation and scale. The host's copy must be taken at the same point.
  const Gxu::Out body = gx(17);
  for (U k = 0; k < 12; ++k) mem.set32(obj + 484 + 4 * k, body.words[k]);
  if (host) bodyDrawMatrix = pm_cur();
  pose_rotate(pose, 0, host);

  // In world space: the body's origin and heading.
  gx(5);
  gx(119, {1});
  if (host) {
    pc_matrix_push();
    pm_cur().mul_stored(pm_m1().m.data());
  }
  const bool keepsPlace = host && type == L::kHeroineBody && mem.u8(L::kChapter) == kChapterKeepsHeroine;
  // For bodies other than the rising type the height goes to +336, not +36. The root's whole
  // height is in it, and +36 is where the next draw starts, so the body would climb with each
  // frame.
  if (!(state & 0x01) && !keepsPlace) {
    const auto t = host ? translation(pm_cur()) : point3(gx(32));
    mem.setf32(obj + 32, t[0]);
    mem.setf32(obj + (type == kRisingBody ? 36 : 336), t[1]);
    mem.setf32(obj + 40, t[2]);
  }
  if (host) {
    const auto& m = pm_cur().m;
    // The heading is stored negated and times 16: h = 256 gives 0xFFFFF000. When p is exactly
    // -1024, 0x8000 is added, giving 0x7000 for the same h.
    const I h = pm::atan2(m[2], m[8]);
    const I p = pm::atan2(-m[5], pm::fast_sqrt(m[2] * m[2] + m[8] * m[8]));
    mem.set32(obj + 332, 0u - 16 * static_cast<U>(h) + (p == -1024 ? 0x8000u : 0u));
    pcm_pop();
  } else {
    mem.set32(obj + 332, gx(111).words[0]);
  }
  gx(6);

  const U root = mem.u32(obj + 200);
  // The root node only holds the children and is not drawn itself.
  for (U k = 0; k < node_children(root); ++k) part_draw(node_child(root, k));
  gx(6);
  if (host) pcm_pop();
  // Cutting waits until the walk is over, since it frees nodes and shifts child arrays that
  // part_draw's loops are still reading.
  if (mem.s16(L::kCutRequest) != 0) body_free_cut_parts(root);
  if (mem.u8(obj + 964) & 0x10) skin_draw(obj);
  if (mem.u16(obj + 204) == L::kHeroineBody) tamsel_skin_draw(obj);
  body_motion2_advance(obj);
  if (mem.s16(obj + 736) != 255) geo_send_words(0, 0x1F, 0x7A0);
}

// Expects the parent's joint matrix as the current one. This node's move and turn stay in force
// for its children and are popped after them.
template <class L>
void Game<L>::part_draw(U node) {
  DrawScope scope(*this, false);
  const bool host = pc_path();
  const U obj = mem.u32(L::kBodyOwner);
  // Comes first so that a drip flag it raises is used in this same draw.
  part_hit_mark(node);
  gx(5);
  // Stored before the node's own offset and turn, so it is the parent joint's placement;
  // severed_part_init starts a flying piece from it.
  const Gxu::Out placed = gx(17);
  for (U k = 0; k < 12; ++k) mem.set32(node + 124 + 4 * k, placed.words[k]);
  gx(18, {mem.u32(node + 4), mem.u32(node + 8), fbits(-mem.f32(node + 12))});
  if (host) {
    pc_matrix_push();
    pmx_translate(mem.f32(node + 4), mem.f32(node + 8), -mem.f32(node + 12));
  }

  // A node in accumulated form takes the body matrix's rotation and scale
  // (the placement without the root joint) and keeps its origin.
  const std::uint8_t nodeFlags = mem.u8(node + 212);
  const std::uint8_t state = mem.u8(obj + 966);
  // Either the motion's table byte is set, or both bits 0x10 and 0x02 of the state are; one of the
  // two bits alone is not enough.
  const bool accumulated = mem.u8(L::kMotionForms + static_cast<U>(mem.s16(obj + 208))) != 0 || (state & 0x12) == 0x12;
  if ((nodeFlags & L::kNodeAccumulated) && accumulated) {
    // The coprocessor loads the body matrix, works out in a pushed copy where the node's old
    // origin lies in the body's space, and moves there. The host gets the same result by copying
    // the matrix and putting the origin back.
    const Gxu::Out c = gx(17);
    U b[12];
    for (U k = 0; k < 12; ++k) b[k] = mem.u32(obj + 484 + 4 * k);
    Gxu::Out out;
    copro(7, b, 12, out);
    gx(5);
    gx(122);
    copro(9, c.words.data(), 12, out);
    const Gxu::Out t = gx(32);
    gx(6);
    gx(18, {t.words[0], t.words[1], t.words[2]});
    if (host) {
      const auto origin = translation(pm_cur());
      pm_cur() = bodyDrawMatrix;
      std::copy(origin.begin(), origin.end(), pm_cur().m.begin() + 9);
    }
  }
  // A node flagged kNodeLayerOne stays with the first pose even while the second layer is on.
  const bool layerTwo = (state & 0x20) && !(nodeFlags & L::kNodeLayerOne);
  pose_rotate(mem.u32(layerTwo ? L::kPosePointer2 : L::kPosePointer), mem.u32(node + 56), host);

  // The hook draws the part (and may turn it further for its children).
  mem.set16(L::kReferencePart, 0);
  call_routine(mem.u32(obj + 284), node);
  if (mem.u8(obj + 108) & kDrawShadow) {
    gx(5);
    gx(119, {3});
    part_shadow_draw(obj, node);
    gx(6);
  }
  // Must run before the hit-sphere step below, which overwrites +92 to +100 with this draw's
  // centre.
  if (mem.u32(node + 60) & kDripAtLast) {
    blood_drip_at(mem.f32(node + 92), mem.f32(node + 96), mem.f32(node + 100));
    mem.set32(node + 60, mem.u32(node + 60) & ~kDripAtLast);
  }
  // Tested before the children are walked, because part_draw sets the flag to 0 again for each of
  // them.
  if (mem.s16(L::kReferencePart) != 0) {
    const auto w = origin_in_world();
    for (U k = 0; k < 3; ++k) mem.setf32(obj + 724 + 4 * k, w[k]);
  }
  if (mem.u8(obj + 108) & kKeepHitSpheres) {
    gx(5);
    // Spheres are indexed by the node's model number, not its joint: model 10 is at byte 160.
    const U sphere = L::kHitSpheres + 16 * mem.u32(node);
    gx(18, {mem.u32(sphere), mem.u32(sphere + 4), mem.u32(sphere + 8)});
    const auto centre = host ? pm_cur().apply(mem.f32(sphere), mem.f32(sphere + 4), mem.f32(sphere + 8)) : point3(gx(32));
    for (U k = 0; k < 3; ++k) mem.setf32(node + 92 + 4 * k, centre[k]);
    // A drip at the centre waits for a draw with kKeepHitSpheres on; until then its flag stays
    // set.
    if (mem.u32(node + 60) & kDripAtSphere) {
      blood_drip_at(centre[0], centre[1], centre[2]);
      mem.set32(node + 60, mem.u32(node + 60) & ~kDripAtSphere);
    }
    gx(6);
  }
  for (U k = 0; k < node_children(node); ++k) part_draw(node_child(node, k));
  gx(6);
  if (host) pcm_pop();
}

template <class L>
void Game<L>::part_hit_mark(U node) {
  const U h = mem.u32(node + 60);
  if ((h & kHitMarks) == 0) return;
  // For example, 0x80000102 becomes 0x80000000 here, and with a role of 1 the last line makes it
  // 0x80100000.
  mem.set32(node + 60, h & ~kHitCleared);
  if (!(h & kSeverRequest)) return;
  const U obj = mem.u32(L::kBodyOwner);
  const U row = part_row(static_cast<U>(mem.s16(obj + 204)), mem.u32(node + 56));
  // Marks a child's byte in its parent for part_tree_detach_severed and asks body_draw to run the
  // cut after the walk.
  const auto cut = [&](U at) {
    mem.set8(at, mem.u8(at) | 0x01);
    mem.set16(L::kCutRequest, 1);
  };
  switch (mem.u8(row + 4)) {
    case 2: cut(node + 40); break;                                     // the first child
    case 1: cut(mem.u32(node + 32) + 40 + mem.u32(node + 48)); break;  // the node itself
    default: break;
  }
  // Reads the word again rather than using h, which still holds the marks cleared above.
  mem.set32(node + 60, mem.u32(node + 60) | (mem.u8(row + 3) == 1 ? kDripAtSphere : kDripAtLast));
}

// Takes its frame straight from the draw counter at +248, without body_draw's pose step or root
// travel: the root's position is applied whole and the object's own position is left alone.
template <class L>
void Game<L>::object_draw_body(U obj) {
  DrawScope scope(*this, false);
  const bool host = pc_path();
  mem.set32(L::kBodyOwner, obj);
  draw_fade_begin(mem.s16(obj + 736));
  const U length = motion_frames(mem.s16(obj + 208));
  U c = mem.u32(obj + 248);
  U frame = 0, loops = 0;
  if (length != 0) {
    // With 20 frames, a counter of 45 is frame 5 of loop 2.
    frame = c % length;
    loops = c / length;
    if (length >= 2) {
      const bool same = frame == static_cast<U>(static_cast<I>(mem.s16(obj + 244)));
      mem.set8(obj + 967, static_cast<std::uint8_t>((mem.u8(obj + 967) & ~0x02) | (same ? 0x02 : 0)));
    }
  }
  mem.set16(obj + 246, static_cast<std::uint16_t>(loops));
  // The bit was left by the draw that ended a loop. Once the frame changes it is cleared, and a
  // loop's frame 0 is skipped: with 20 frames, counter 20 becomes 21 and frame 1 is shown. The
  // counter moves along so that both stay in step.
  if ((mem.u8(obj + 965) & 0x10) && !(mem.u8(obj + 967) & 0x02)) {
    mem.set8(obj + 965, mem.u8(obj + 965) & ~0x10);
    if (frame == 0) {
      frame = 1;
      ++c;
    }
  }
  mem.set32(obj + 248, c);
  mem.set16(obj + 244, static_cast<std::uint16_t>(frame));
  const U pose = motion_frame_record(obj, mem.s16(obj + 208), static_cast<I>(frame));
  mem.set32(obj + 216, pose);
  mem.set32(L::kPosePointer, pose);

  gx(5);
  if (host) pc_matrix_push();
  object_place(obj, host);
  gx(18, {mem.u32(pose), mem.u32(pose + 4), fbits(-mem.f32(pose + 8))});
  if (host) pmx_translate(mem.f32(pose), mem.f32(pose + 4), -mem.f32(pose + 8));
  pose_rotate(pose, 0, host);
  const U root = mem.u32(obj + 200);
  for (U k = 0; k < node_children(root); ++k) body_part_draw_mat(node_child(root, k));
  gx(6);
  if (host) pcm_pop();

  // A motion without frames has no loops to end (its length would divide).
  const bool looped = length != 0 && (c + 1) / length > static_cast<U>(static_cast<I>(mem.s16(obj + 246)));
  // Set when the next count starts a new loop: with 20 frames and counter 39, 40 / 20 = 2 is above
  // the stored loop count 1.
  mem.set8(obj + 965, static_cast<std::uint8_t>((mem.u8(obj + 965) & ~0x10) | (looped ? 0x10 : 0)));
  if (mem.s16(obj + 736) != 255) geo_send_words(0, 0x1F, 0x7A0);
}

// Unlike part_draw it runs no hook and handles no hit marks or spheres. It draws the node's model
// itself and finds the reference part by its role in the tables.
template <class L>
void Game<L>::body_part_draw_mat(U node) {
  DrawScope scope(*this, false);
  const bool host = pc_path();
  const U obj = mem.u32(L::kBodyOwner);
  gx(5);
  gx(18, {mem.u32(node + 4), mem.u32(node + 8), fbits(-mem.f32(node + 12))});
  if (host) {
    pc_matrix_push();
    pmx_translate(mem.f32(node + 4), mem.f32(node + 8), -mem.f32(node + 12));
  }
  pose_rotate(mem.u32(L::kPosePointer), mem.u32(node + 56), host);
  const U type = static_cast<U>(mem.s16(obj + 204));
  // The byte is sign-extended, so 0xFF matches a reference role of -1.
  const auto role = static_cast<std::int8_t>(mem.u8(part_row(type, mem.u32(node + 56)) + 3));
  if (role == mem.s32(L::kReferenceRoles + 4 * type)) {
    const auto w = origin_in_world();
    for (U k = 0; k < 3; ++k) mem.setf32(obj + 724 + 4 * k, w[k]);
  }
  // The shadow matrix is multiplied in inside this pair, so the children still start from the
  // joint's matrix.
  gx(5);
  geo_draw_model(mem.u32(node));
  if (mem.u8(obj + 108) & kDrawShadow) {
    gx(119, {3});
    part_shadow_draw(obj, node);
  }
  gx(6);
  for (U k = 0; k < node_children(node); ++k) body_part_draw_mat(node_child(node, k));
  gx(6);
  if (host) pcm_pop();
}

// The port takes the address, the word count and then exactly that many words. With n = 100 there
// are 1007 words; dst counts words too, so from 0x1000 the next free place returned is 0x13EF.
template <class L>
auto Game<L>::geo_polygon_ram_write(U src, U dst, U n) -> U {
  hw_write32(kPolygonSelect, kPolygonSelectWord);
  const U port = mem.u32(L::kGeoDataPort);
  const U words = 10 * n + 7;
  hw_write32(port, dst & 0xFFFFFF);
  hw_write32(port, words);
  for (U k = 0; k < words; ++k) hw_write32(port, mem.u32(src + 4 * k));
  return dst + words;
}

template <class L>
void Game<L>::model_draw_shadowed(U obj, F scale) {
  {
    // The ground is looked up at the object's x and z but from y 32768, not from its own height.
    // The scope ends before the drawing, which no longer needs the point.
    LocalScope scope(*this);
    const U point = local_alloc(16);
    mem.set32(point, mem.u32(obj + 32));
    mem.setf32(point + 4, 32768.0f);
    mem.set32(point + 8, mem.u32(obj + 40));
    shadow_setup(ground_height(point));
  }
  gx(5);
  gx(18, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40)});
  // The turns here go y, x, z, not z, y, x as in object_place, and the scale is the argument
  // rather than +148. Swapping in object_place would change the pose.
  gx(21, {mem.u32(obj + 48)});
  gx(20, {mem.u32(obj + 44)});
  gx(22, {mem.u32(obj + 52)});
  gx(19, {fbits(scale), fbits(scale), fbits(scale)});
  draw_fade_begin(mem.s16(obj + 736));
  geo_matrix_position(mem.u32(obj + 84), obj + 56);
  // Needs no push of its own: the shadow is the last thing drawn before the pop.
  gx(119, {3});
  draw_fade_begin(0);
  geo_draw_model(mem.u32(obj + 84));
  geo_send_words(0, 31, 1952);
  gx(6);
}

// The template bodies are in this .cpp, so a method added here and called from another one needs a
// line in this list, or linking fails.
template void Game<A>::model_draw_shadowed(U, F);
template void Game<A>::object_place(U, bool);
template void Game<A>::pose_rotate(U, U, bool);
template auto Game<A>::origin_in_world() -> std::array<F, 3>;
template void Game<A>::part_shadow_draw(U, U);
template void Game<A>::object_draw(U);
template void Game<A>::object_draw_model(U);
template void Game<A>::body_draw(U);
template void Game<A>::part_draw(U);
template void Game<A>::part_hit_mark(U);
template void Game<A>::object_draw_body(U);
template void Game<A>::body_part_draw_mat(U);
template auto Game<A>::geo_polygon_ram_write(U, U, U) -> U;

}  // namespace vesk::port
