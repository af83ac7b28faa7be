// The seats' bodies in the world: made as the seats' characters, placed at
// the view base or at a scene position, drawn by the seats' camera-drive
// routines, and the common start of a player cut scene. Seats 0 and 1 only:
// the four-seat frame dresses seats 2 and 3 itself.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kTypesByCharacterSet = 0xCA690;  // 8 bytes a set: seat 0's body type, seat 1's
constexpr std::uint32_t kOffsetsByPlayers = 0xC0CA8;     // 8 bytes a row: seat 0's float, seat 1's
constexpr std::uint32_t kOffsetsByRow = 0xC0CB8;
constexpr std::uint32_t kScenePositions = 0xC1088;  // 24 bytes a players count, 12 a seat: x +0, z +8
constexpr std::uint32_t kSceneMotions = 0xC10D0;    // a seat's motion at its scene position
constexpr std::uint32_t kFirstMotions[] = {462, 466};
constexpr std::uint32_t kBodyBytes = 968;
constexpr std::uint32_t kSlotEye = 0x51EC04, kSlotLook = 0x51EC1C;  // camera slot 1's eye and look point
constexpr float kHideTime = 990.0f;
constexpr std::uint32_t kAtSceneWait = 0x4E220, kSceneNop = 0x4E270, kHold = 0x6330;
// Player record fields.
constexpr std::uint32_t kCameraDrive = 172, kScene = 176, kBody = 188, kVisible = 192;

}  // namespace

template <class L>
void Game<L>::player_char_models_set() {
  for (I s = 0; s < 2; ++s) {
    const U seat = static_cast<U>(s);
    const U body = mem_alloc(kBodyBytes);
    I type = 0;
    if (chars_on()) {
      // Seats 2 and 3 playing alone in a four-seat game wear seats 0 and 1's bodies.
      type = pm_body_type(coop4_bodies_swapped() ? s + 2 : s);
    } else {
      type = mem.s32(kTypesByCharacterSet + 8 * mem.u32(L::kCharacterSet) + 4 * seat);
    }
    mem.set32(L::kSeatBodyTypes + 4 * seat, static_cast<U>(type));
    mem.set32(player_rec(s) + kBody, body);
    body_init(body, type, kFirstMotions[s]);
    player_body_adopt(s, body);
  }
}

template <class L>
bool Game<L>::coop4_bodies_swapped() const {
  return coop4_on() && mem.u32(L::kCoopMagic) == L::kCoopStamp && mem.u8(L::kCoopSubstituted) != 0;
}

template <class L>
void Game<L>::player_body_adopt(I seat, U body) {
  mem.set32(body_slot_addr(mem.u8(body + 742)), 0);
  mem.set8(body + 742, static_cast<std::uint8_t>(14 + seat));
  mem.set32(L::kBodySlots + 4 * static_cast<U>(14 + seat), body);
  if (mem.s16(L::kSkinTemplateOf + 2 * static_cast<U>(mem.s16(body + 204))) != -1) skin_template_copy(body);
}

template <class L>
void Game<L>::player_body_at(U task, F offset) {
  const U body = mem.u32(player_rec(mem.s8(task + 32)) + kBody);
  const U base = L::kCameraPosition;
  gx(33);
  gx(136, {mem.u32(base), mem.u32(base + 4), mem.u32(base + 8)});
  gx(22, {mem.u32(base + 20)});
  gx(21, {mem.u32(base + 16)});
  gx(20, {mem.u32(base + 12)});
  const Gxu::Out p = gx(26, {fbits(offset), 0, 0});
  for (U k = 0; k < 3; ++k) mem.set32(body + 32 + 4 * k, p.words[k]);
  gx(6);
  for (U k = 0; k < 3; ++k) mem.set32(body + 44 + 4 * k, mem.u32(base + 12 + 4 * k));
}

template <class L>
void Game<L>::player_body_at_camera(U task) {
  const U n = static_cast<U>(mem.s16(L::kPlayersPresent));
  player_body_at(task, mem.f32(kOffsetsByPlayers + 8 * n + 4 * static_cast<U>(mem.s8(task + 32))));
}

template <class L>
void Game<L>::player_body_place(U task) {
  const U n = mem.u32(L::kPresentAtEnd);
  player_body_at(task, mem.f32(kOffsetsByRow + 8 * n + 4 * static_cast<U>(mem.s8(task + 32))));
}

template <class L>
void Game<L>::player_body_draw_camdr(U task) {
  const U rec = player_rec(mem.s8(task + 32));
  const U body = mem.u32(rec + kBody);
  gx(5);
  if (mem.u8(rec + kVisible) & 1) body_draw(body);
  mem.set32(body + 248, mem.u32(body + 248) + 1);
  gx(6);
}

template <class L>
void Game<L>::player_body_camdr(U task) {
  const U rec = player_rec(mem.s8(task + 32));
  const U body = mem.u32(rec + kBody);
  body_draw(body);
  if ((mem.u8(body + 965) & 0x10) == 0) {
    mem.set32(body + 248, mem.u32(body + 248) + 1);
    return;
  }
  // The motion has ended: it holds two frames before its last.
  const U f = mem.u32(L::kMotionLengths + 4 * static_cast<U>(mem.s16(body + 208))) - 2;
  mem.set16(body + 244, static_cast<std::uint16_t>(f));
  mem.set32(body + 248, f);
  mem.set32(rec + kCameraDrive, kHold);
}

template <class L>
void Game<L>::player_body_hold(U task) {
  body_draw(mem.u32(player_rec(mem.s8(task + 32)) + kBody));
}

template <class L>
void Game<L>::player_scene_camera(const std::array<F, 6>& cam) {
  for (U k = 0; k < 3; ++k) {
    mem.setf32(kSlotEye + 4 * k, cam[k]);
    mem.setf32(kSlotLook + 4 * k, cam[3 + k]);
  }
  camera_look_at(kSlotEye, kSlotLook, 0);
  mem.set32(L::kCameraSlot, 1);
}

template <class L>
typename Game<L>::U Game<L>::player_scene_start(U task, const std::array<F, 6>& cam, U table) {
  player_scene_camera(cam);
  const U seat = static_cast<U>(mem.s8(task + 32));
  const U body = mem.u32(player_rec(static_cast<I>(seat)) + kBody);
  const U row = table + 12 * seat + 24 * static_cast<U>(mem.s16(L::kPlayersInPlay));
  for (U k = 0; k < 3; ++k) mem.set32(body + 32 + 4 * k, mem.u32(row + 4 * k));
  mem.set32(body + 44, 0);
  mem.set32(body + 52, 0);
  return body;
}

template <class L>
void Game<L>::player_body_at_scene_pos(U task) {
  const I s = mem.s8(task + 32);
  const U seat = static_cast<U>(s);
  const U rec = player_rec(s);
  const U body = mem.u32(rec + kBody);
  const U row = kScenePositions + 12 * seat + 24 * static_cast<U>(mem.s16(L::kPlayersInPlay));
  mem.setf32(body + 36, 0.0f);
  mem.set32(body + 32, mem.u32(row));
  mem.set32(body + 44, 0);
  mem.set32(body + 52, 0);
  mem.set32(body + 48, 0x4000);
  mem.set32(body + 40, mem.u32(row + 8));
  set_motion(body, mem.u32(kSceneMotions + 4 * seat));
  // The seats' motions start apart: the remainder of a signed division.
  const I phase = static_cast<I>(rand()) % 50;
  mem.set32(body + 248, static_cast<U>((s + 1) * phase));
  mem.set32(rec + kScene, kAtSceneWait);
}

template <class L>
void Game<L>::player_body_at_scene_pos_wait(U task) {
  if (mem.f32(L::kCameraFrame) != kHideTime) return;
  const U rec = player_rec(mem.s8(task + 32));
  mem.set32(rec + kScene, kSceneNop);
  mem.set8(rec + kVisible, mem.u8(rec + kVisible) & ~1u);
}

template void Game<A>::player_char_models_set();
template bool Game<A>::coop4_bodies_swapped() const;
template void Game<A>::player_body_adopt(I, U);
template void Game<A>::player_body_at(U, F);
template void Game<A>::player_body_at_camera(U);
template void Game<A>::player_body_place(U);
template void Game<A>::player_body_draw_camdr(U);
template void Game<A>::player_body_camdr(U);
template void Game<A>::player_body_hold(U);
template void Game<A>::player_scene_camera(const std::array<F, 6>&);
template Game<A>::U Game<A>::player_scene_start(U, const std::array<F, 6>&, U);
template void Game<A>::player_body_at_scene_pos(U);
template void Game<A>::player_body_at_scene_pos_wait(U);

}  // namespace vesk::port
