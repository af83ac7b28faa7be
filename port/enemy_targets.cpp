// Targets, distances and facing: the goal point and side of a walking enemy,
// the choice of a target seat, the camera's quadrant around an object,
// whether the fight is on, the heading of the camera seen from an object,
// the frame's depth list of hittable objects, and the start of a turning
// motion with its heading step a frame.
#include <cmath>

#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

constexpr U kFlags = 88, kDepth = 64, kTurnStep = 232, kMatrix = 388, kTarget = 744;
constexpr U kQuadrant = 745, kPlayersSeen = 820, kSide = 824, kGoal = 928, kPlayerObject = 188;
constexpr U kDepthEntries = 256, kDepthEntryBytes = 12;
constexpr U kFightingCamera = 2, kAttractMode = 3;

// Unsigned, so the lowest int, -2147483648, has a magnitude too; negating it as an int would
// overflow.
U magnitude(I v) { return v < 0 ? 0u - static_cast<U>(v) : static_cast<U>(v); }

// The pitch's top two bits differ when it points backwards: half a turn on.
U backwardsTurn(I pitch) { return static_cast<U>(pitch ^ 2 * pitch) & 0x8000; }

}  // namespace

namespace pm {

// Gives the heading of the point as the object sees it, 0 to 0xFFFF for a full turn, by turning
// the offset through the object's negated angles.
std::int32_t angle_to_point(const std::array<float, 3>& pos, std::uint32_t ax, std::uint32_t ay, std::uint32_t az,
                            const std::array<float, 3>& point) {
  Matrix m;
  m.rotate_x(0u - ax);
  m.rotate_y(0u - ay);
  m.rotate_z(0u - az);
  const auto l = m.apply(point[0] - pos[0], point[1] - pos[1], point[2] - pos[2]);
  const I yaw = -16 * atan2(l[0], l[2]);
  const I pitch = -16 * atan2(-l[1], fast_sqrt(l[2] * l[2] + l[0] * l[0]));
  // A pitch of 0x5000 has unlike top bits and adds 0x8000 to the yaw, while 0x1000 adds nothing.
  // The mask folds a negative yaw into range.
  return static_cast<I>((static_cast<U>(yaw) + backwardsTurn(pitch)) & 0xFFFF);
}

}  // namespace pm

// Works through whichever matrix is current, so the caller must have the view in place. An x of
// exactly 0 counts as side 1.
template <class L>
typename Game<L>::I Game<L>::screen_side(U obj) {
  const F x = mem.f32(obj + 32), y = mem.f32(obj + 36), z = mem.f32(obj + 40);
  const F vx = pc_path() ? pm_cur().apply(x, y, z)[0] : gx(26, {fbits(x), fbits(y), fbits(z)}).f(0);
  return vx >= 0 ? 1 : 0;
}

// Despite the name it stores a goal point and a side, and returns the number of players. With two
// players the screen side doubles as the seat number; with one the goal is the lone seat's;
// another count aims at the camera.
template <class L>
typename Game<L>::I Game<L>::enemy_target_distance(U obj) {
  const I n = mem.s16(L::kPlayersInPlay);
  const auto goal = [&](F x, F z) {
    mem.setf32(obj + kGoal, x);
    mem.setf32(obj + kGoal + 4, 0);
    mem.setf32(obj + kGoal + 8, z);
  };
  const auto goalAtSeat = [&](I seat) {
    const U player = mem.u32(player_rec(seat) + kPlayerObject);
    goal(mem.f32(player + 32), mem.f32(player + 40));
  };
  // Without kBothPlacesAttack, which evt_SCNINIT clears, the side is 0.
  const auto commandSide = [&] { return mem.u8(L::kBothPlacesAttack) != 0 ? screen_side(obj) : 0; };
  if (n == 2) {
    const I side = screen_side(obj);
    setword(obj + kSide, side);
    goalAtSeat(side);
  } else if (n == 1) {
    goalAtSeat(mem.s8(L::kLoneSeat));
    setword(obj + kSide, commandSide());
  } else {
    setword(obj + kSide, commandSide());
    goal(mem.f32(L::kCameraPosition), mem.f32(L::kCameraPosition + 8));
  }
  setword(obj + kPlayersSeen, n);
  return n;
}

// 0xFF stands for no target, and it remains when the hold applies or neither seat is free.
template <class L>
typename Game<L>::I Game<L>::pick_target_player(U obj) {
  mem.set8(obj + kTarget, 0xFF);
  // Loaded once, so the pointer tested is the pointer called.
  const auto hold = gAttackHold.load();
  if (hold != nullptr && hold(obj)) return 0;
  const auto free = [&](I seat) {
    return player_in_play(seat) != 0 && mem.u8(L::kSeatTargets + static_cast<U>(seat)) == 0;
  };
  const bool first = free(0);
  if (first) mem.set8(obj + kTarget, 0);
  // A random number is drawn only when both seats are free. evt_SCNINIT seeds rand for demos, so a
  // further draw here would shift later random choices in them.
  if (free(1)) mem.set8(obj + kTarget, first ? static_cast<std::uint8_t>(rand() % 2) : 1);
  return 0;
}

// Passes over both the hold and the kSeatTargets check, so a seat already targeted can be chosen
// again.
template <class L>
typename Game<L>::I Game<L>::pick_target_player_any(U obj) {
  mem.set8(obj + kTarget, 0xFF);
  const bool first = player_in_play(0) != 0;
  if (first) mem.set8(obj + kTarget, 0);
  if (player_in_play(1) != 0) mem.set8(obj + kTarget, first ? static_cast<std::uint8_t>(rand() % 2) : 1);
  return 0;
}

// Takes kLoneSeat for a count other than two, and returns the seat where the other picks return 0.
template <class L>
typename Game<L>::I Game<L>::pick_target_player_rand(U obj) {
  const U seat = mem.s16(L::kPlayersInPlay) == 2 ? rand() & 1 : mem.u8(L::kLoneSeat);
  mem.set8(obj + kTarget, static_cast<std::uint8_t>(seat));
  return static_cast<I>(seat);
}

template <class L>
typename Game<L>::I Game<L>::camera_side_set(U obj) {
  const F x = mem.f32(obj + 32), z = mem.f32(obj + 40);
  const F cx = mem.f32(L::kCameraPosition), cz = mem.f32(L::kCameraPosition + 8);
  const I dx = util::truncToInt32(x - cx), dz = util::truncToInt32(z - cz);
  I quadrant;
  // The whole-number parts are compared, and a tie goes to z: offsets of 5.9 in x and 5.2 in z
  // both become 5 and give 2 or 3.
  if (magnitude(dz) < magnitude(dx))
    quadrant = x <= cx ? 1 : 0;
  else
    quadrant = z > cz ? 2 : 3;
  mem.set8(obj + kQuadrant, static_cast<std::uint8_t>(quadrant));
  return 0;
}

template <class L>
typename Game<L>::I Game<L>::combat_active() {
  // Attract mode counts as someone, so a fight can be on there with no player in play.
  const bool someone = mem.s16(L::kMode) == kAttractMode || mem.s16(L::kPlayersInPlay) != 0;
  return mem.u32(L::kCameraMode) == kFightingCamera && someone ? 1 : 0;
}

template <class L>
typename Game<L>::I Game<L>::angle_to_camera(U obj) {
  const std::array<F, 3> pos{mem.f32(obj + 32), mem.f32(obj + 36), mem.f32(obj + 40)};
  const std::array<F, 3> camera{mem.f32(L::kCameraPosition), mem.f32(L::kCameraPosition + 4),
                                mem.f32(L::kCameraPosition + 8)};
  // The object's frame is its orientation undone: the negated angles.
  if (pc_path()) return pm::angle_to_point(pos, mem.u32(obj + 44), mem.u32(obj + 48), mem.u32(obj + 52), camera);
  // The same sum as angle_to_point, done by gx commands: the move by the negated position is given
  // last yet acts on the point first.
  gx(33);
  gx(20, {0u - mem.u32(obj + 44)});
  gx(21, {0u - mem.u32(obj + 48)});
  gx(22, {0u - mem.u32(obj + 52)});
  gx(18, {fbits(-pos[0]), fbits(-pos[1]), fbits(-pos[2])});
  const Gxu::Out local = gx(26, {fbits(camera[0]), fbits(camera[1]), fbits(camera[2])});
  const Gxu::Out angles = gx(15, {local.words[0], local.words[1], local.words[2]});
  gx(6);
  return static_cast<I>((angles.words[0] + backwardsTurn(static_cast<I>(angles.words[1]))) & 0xFFFF);
}

template <class L>
typename Game<L>::I Game<L>::depth_list_add(U obj) {
  const F depth = mem.f32(obj + kDepth);
  const U n = mem.u32(L::kDepthCount);
  // A depth that is not a number counts as in front; a full list drops the add.
  if ((mem.u32(obj + kFlags) & 1) == 0 || depth < 0 || n >= kDepthEntries) return 0;
  const U entry = L::kDepthList + kDepthEntryBytes * n;
  // Tenths as a whole number: a depth of 12.34 becomes 123.
  mem.set32(entry, std::isnan(depth) ? 0 : static_cast<U>(util::truncToInt32(depth * 10.0f)));
  mem.set32(entry + 4, obj);
  // A copy from the moment of listing; later flag changes do not reach the entry.
  mem.set32(entry + 8, mem.u32(obj + kFlags));
  mem.set32(L::kDepthCount, n + 1);
  return 0;
}

template <class L>
typename Game<L>::I Game<L>::turn_motion_set(U obj, U motion, I start, I blend) {
  gx(116, {1});
  gx_matrix(9, obj + kMatrix);
  gx(22, {0x4000});
  gx(21, {0u - 0x4000u});
  const U heading = gx(111).words[0];
  gx(6);
  // The cast to 16 bits picks the shorter way round: from 0xF000 to 0x1000 is +0x2000, not
  // -0xE000.
  I d = static_cast<std::int16_t>(heading - mem.u32(obj + 48));
  set_motion_blend(obj, motion, start, blend);
  // Over 8 blend frames a turn of 0x2000 becomes 0x400 a frame. With no blend the whole turn is
  // one step, and the test also avoids dividing by zero.
  if (blend != 0) d /= blend;
  setword(obj + kTurnStep, d);
  return 0;
}

template Game<A>::I Game<A>::screen_side(U);
template Game<A>::I Game<A>::enemy_target_distance(U);
template Game<A>::I Game<A>::pick_target_player(U);
template Game<A>::I Game<A>::pick_target_player_any(U);
template Game<A>::I Game<A>::pick_target_player_rand(U);
template Game<A>::I Game<A>::camera_side_set(U);
template Game<A>::I Game<A>::combat_active();
template Game<A>::I Game<A>::angle_to_camera(U);
template Game<A>::I Game<A>::depth_list_add(U);
template Game<A>::I Game<A>::turn_motion_set(U, U, I, I);

}  // namespace vesk::port
