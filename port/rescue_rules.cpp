// The rules that every hostage and researcher shares: the rescue counters and
// the seat a rescue credits, the rescue bonus and the gifts with their
// pictures, the scream and its penalty, the seat a shot is blamed on and the
// life it costs, the blood marks where a person was shot, the voice messages,
// the humans list that guard zombies pick their prey from and the distance
// test of the rescue scenes.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kGiftFly = 0x1E040, kGiftPicture = 0x1DE90, kHostageBlood = 0x1DCD0, kResearcherBlood = 0x1DB30;
constexpr std::int16_t kDemoMode = 3;
constexpr std::int32_t kInvulnFrames = 90;
// Scream cues (four male, then two each of male shot, female, female shot).
constexpr std::uint32_t kScreams = 0xC6850;
constexpr std::uint32_t kHumanTypes = 0xEFAC000;  // bit t: body type t is human
constexpr std::int32_t kInPlay = 5;
constexpr std::uint32_t kShotFirst = 1u << 1, kShotSecond = 1u << 2, kShotBits = kShotFirst | kShotSecond;
constexpr std::int32_t kPictureFrames = 60, kSteadyFrames = 40;

}  // namespace

template <class L>
void Game<L>::hostage_count_rescue() {
  mem.set16(L::kRescueCounters, static_cast<std::uint16_t>(mem.u16(L::kRescueCounters) + 1));
  mem.set16(L::kHostagesRescued, static_cast<std::uint16_t>(mem.u16(L::kHostagesRescued) + 1));
}

// The rescuer byte names seats 0 and 1, and seats 2 and 3 in 4-seat co-op;
// any other value (-1: no player's shot) names nobody.
template <class L>
void Game<L>::hostage_rescuer_score(U obj, I points) {
  const I s = mem.s8(obj + 747);
  if (s < 0 || s >= seat_count()) return;
  if (seat_state(s) == kInPlay) add_score(s, points);
}

template <class L>
bool Game<L>::hostage_is_female(U obj) {
  const I type = mem.s16(obj + 204);
  return !(type == 17 || (type >= 19 && type <= 22));
}

template <class L>
typename Game<L>::I Game<L>::hostage_list_humans() {
  I n = 0;
  for (U k = 0; k < 14; ++k) {
    mem.set32(L::kHumansList + 4 * k, 0);
    const U obj = mem.u32(L::kBodySlots + 4 * k);
    if (obj == 0) continue;
    const I type = mem.s16(obj + 204);
    if (type >= 0 && type < 32 && ((kHumanTypes >> type) & 1) != 0)
      mem.set32(L::kHumansList + 4 * static_cast<U>(n++), obj);
  }
  return n;
}

template <class L>
typename Game<L>::I Game<L>::coop4_shooter(U obj, I seat) {
  if (!coop4_on() || (seat != 0 && seat != 1)) return seat;
  const U bits = coop4_hit_seats(obj);
  return (bits & (seat == 0 ? 5u : 10u)) == (4u << seat) ? seat + 2 : seat;
}

// Both seats' bits in one frame: an odd draw blames seat 1, an even seat 0.
template <class L>
void Game<L>::hostage_settle_shooter(U obj) {
  if ((mem.u32(obj + 88) & kShotBits) != kShotBits) return;
  pm_shot_bit_drop_always(obj);
}

template <class L>
void Game<L>::pm_shot_bit_drop_always(U obj) {
  const U flags = mem.u32(obj + 88);
  mem.set32(obj + 88, flags & ~((rand() & 1) != 0 ? kShotFirst : kShotSecond));
}

template <class L>
void Game<L>::pm_shot_bit_drop(U obj) {
  if (pc_path()) pm_shot_bit_drop_always(obj);
}

template <class L>
void Game<L>::researcher_scream_penalty(U obj, U female, U shot) {
  const U r = rand();
  const bool woman = (female & 0xFF) != 0;
  U at;
  if (shot == 0)
    at = woman ? kScreams + 0x18 + 4 * (r & 1) : kScreams + 4 * (r & 3);
  else
    at = woman ? kScreams + 0x20 + 4 * (r & 1) : kScreams + 0x10 + 4 * (r & 1);
  const U cue = mem.u32(at);
  if (shot != 0) {
    kill_score_shooter(obj, -100);
  } else {
    for (I s = 0; s < seat_count(); ++s)
      if (seat_state(s) == kInPlay) add_score(s, -100);
  }
  sound_cue(cue);
}

// The blood mark, the seat blamed, the shooter's life (taken even while
// its invulnerability runs) and the scream with its penalty.
template <class L>
void Game<L>::hostage_shot_penalty(U obj, bool pmDrop) {
  const U mark = people_effect_task(obj, kHostageBlood, 968);
  hostage_settle_shooter(obj);
  if (pmDrop) pm_shot_bit_drop(obj);
  const bool first = (mem.u32(obj + 88) & 2) != 0;
  const I seat = coop4_shooter(obj, first ? 0 : 1);
  player_hit_lose_life(seat, 0, 0, 1, -1);
  mem.set8(mark + 747, static_cast<std::uint8_t>(seat));
  researcher_scream_penalty(obj, hostage_is_female(obj) ? 1 : 0, 1);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~(1u | 0x100u));
}

// A shot researcher: its blood mark, the shooter's tally, the hit on the
// shooter (in 4-seat co-op taken here, on the seat that shot) and the scream.
template <class L>
void Game<L>::researcher_hit_by_player(U obj) {
  people_effect_task(obj, kResearcherBlood, 88);
  const I seat = coop4_shooter(obj, (mem.u32(obj + 88) & kShotFirst) != 0 ? 0 : 1);
  peopleShot[static_cast<U>(seat) & 3] += 1;
  if (!coop4_on()) {
    player_hit(seat, 0, 0);
  } else if (player_hit_state_ok(seat) && mem.u32(invuln_at(seat)) == 0 && mem.s16(L::kMode) != kDemoMode) {
    player_hit_take(seat, 0, 0);
    mem.set32(invuln_at(seat), kInvulnFrames);
    player_hit_keep_life(seat);
  }
  researcher_scream_penalty(obj, mem.u8(obj + 808), 1);
}

// A mark or picture task at the person's effect point.
template <class L>
typename Game<L>::U Game<L>::people_effect_task(U obj, U routine, U size) {
  const U t = task_create(routine, size);
  for (U k = 0; k < 3; ++k) mem.set32(t + 32 + 4 * k, mem.u32(obj + 724 + 4 * k));
  mem.set32(t + 80, 0);
  return t;
}

template <class L>
void Game<L>::researcher_rescue_bonus() {
  const U w = mem.u32(L::kRescuerWord);
  if (w > 2) return;
  I seat = static_cast<I>(w);
  if (w == 2) {
    seat = static_cast<I>(rand() & 1);
    if (seat_state(seat) != kInPlay) seat = 1 - seat;
  }
  if (seat_state(seat) == kInPlay) add_score(seat, 400);
}

// In PC Mode and boss mode the solo seat gets the life and the picture
// shows only with it; otherwise the picture always shows.
template <class L>
void Game<L>::researcher_gift_spawn(U obj) {
  if (pc_path()) {
    if (player_life_add(lastKiller == 1 ? 1 : 0) != 0) people_effect_task(obj, kGiftPicture, 88);
    return;
  }
  people_effect_task(obj, kGiftPicture, 88);
  const U w = mem.u32(L::kRescuerWord);
  if (w > 2) return;
  player_life_add(w == 2 ? static_cast<I>(rand() & 1) : static_cast<I>(w));
}

template <class L>
typename Game<L>::I Game<L>::researcher_reached_camera(U obj) {
  turn_toward_camera(obj, 192);
  const F d = gx(31, {mem.u32(obj + 32), fbits(0.0f), mem.u32(obj + 40), mem.u32(L::kCameraPosition), fbits(0.0f),
                      mem.u32(L::kCameraPosition + 8)})
                  .f(0);
  return d < 15.0f ? 1 : 0;
}

template <class L>
bool Game<L>::hostage_camera_near(U obj) {
  return researcher_reached_camera(obj) != 0;
}

template <class L>
void Game<L>::hostage_lips32(U obj, U alt, U base) {
  const I m = mem.s32(obj + 80) % 32;
  body_role_model_set(obj, 1, m >= 30 ? alt : base + static_cast<U>(m / 2));
  mem.set32(obj + 80, mem.u32(obj + 80) + 1);
}

template <class L>
void Game<L>::hostage_gift_task(U task) {
  U seat = mem.u8(task + 747);
  if (seat > 1 && !(coop4_on() && (seat == 2 || seat == 3))) seat = rand() & 1;
  const I s = static_cast<I>(seat);
  if (seat_state(s) != kInPlay) return task_exit();
  if (player_life_add(s) != 0) {
    mem.set8(task + 747, static_cast<std::uint8_t>(seat));
    mem.set32(task, kGiftFly);
    return;
  }
  add_score(s, 300);
  task_exit();
}

template <class L>
void Game<L>::hostage_gift_fly(U task) {
  gift_fly_step(task, look_seat(mem.s8(task + 747)) == 0 ? 955 : 956);
}

template <class L>
void Game<L>::gift_effect(U task) {
  gift_fly_step(task, 955);
}

namespace {

// A picture's point in view space, held between two depths: x and y move
// with the depth toward or away from the eye.
struct Held {
  float x, y, d;
};
Held holdDepth(float x, float y, float d, float nearest, float farthest) {
  if (d >= farthest) {
    const float k = farthest / d;
    return {x * k, y * k, farthest};
  }
  if (d <= nearest) {
    const float k = nearest / d;
    return {x * k, y * k, nearest};
  }
  return {x, y, d};
}

}  // namespace

template <class L>
void Game<L>::people_picture_draw(U task, F lower, F nearest, F farthest, F size, I turnFn, U turn, U model) {
  const Gxu::Out p = gx(26, {mem.u32(task + 32), fbits(mem.f32(task + 36) - lower), mem.u32(task + 40)});
  const Held h = holdDepth(p.f(0), p.f(1), p.f(2), nearest, farthest);
  mem.setf32(task + 56, h.x);
  mem.setf32(task + 60, h.y);
  mem.setf32(task + 64, h.d);
  const F s = 496.0f / h.d * size;
  gx(33);
  gx(18, {fbits(h.x / h.d), fbits(h.y / h.d), fbits(1.0f)});
  gx(turnFn, {turn});
  gx(19, {fbits(s), fbits(s), fbits(s)});
  geo_draw_model(model);
  gx(6);
}

// Steady for 40 frames, then on odd frames until the 60th; the 61st run ends it.
template <class L>
void Game<L>::gift_fly_step(U task, U model) {
  const I n = mem.s32(task + 80);
  if (n >= kPictureFrames) return task_exit();
  if (n < kSteadyFrames || (n & 1) != 0) people_picture_draw(task, 2.0f, 10.0f, 50.0f, 0.0012f, 20, 2048, model);
  mem.set32(task + 80, static_cast<U>(n + 1));
}

template <class L>
void Game<L>::blood_mark_effect(U task, bool researcher) {
  const I n = mem.s32(task + 80);
  if (n >= kPictureFrames) return task_exit();
  const U model = researcher || look_seat(mem.s8(task + 747)) == 0 ? 1013 : 1014;
  if (n < kSteadyFrames || (n & 1) != 0) people_picture_draw(task, 0.0f, 30.0f, 100.0f, 0.004f, 21, 0x8000, model);
  mem.set32(task + 80, static_cast<U>(n + 1));
}

template <class L>
void Game<L>::hostage_shot_effect(U task) {
  blood_mark_effect(task, false);
}

template <class L>
void Game<L>::researcher_blood_effect(U task) {
  blood_mark_effect(task, true);
}

// Voice messages: the entry of a message id by who plays (one player on
// seat 0, one on seat 1, or more), its cue, and a subtitle in the tile text
// or a caption sprite for its duration.
namespace {

constexpr std::uint32_t kMessageEntries = 0xCB210, kMessageRows = 0xCADD0, kSubtitleRows = 0xCB300;
constexpr std::uint32_t kVoiceMessageFrame = 0x9B4C0, kNoCue = 0xA00000;
constexpr std::int32_t kSubtitleRow = 40, kCaptionX = 53, kCaptionY = 5;

}  // namespace

template <class L>
typename Game<L>::U Game<L>::voice_message_entry(U task) {
  return mem.u8(kMessageEntries + 3 * static_cast<U>(mem.s16(task + 112)) + mem.u32(task + 84));
}

template <class L>
typename Game<L>::U Game<L>::voice_caption_layer(U entry) {
  return mem.u8(kMessageRows + 12 * entry + 6) != 0 ? 0x1004000 : 0x1000000;
}

// A lone player on a seat other than 0 or 1 has no column: no message.
template <class L>
void Game<L>::voice_message_task(U task) {
  U column = 2;
  if (mem.s16(L::kPlayersInPlay) == 1) {
    const I lone = mem.s8(L::kLoneSeat);
    if (lone != 0 && lone != 1) return task_exit();
    column = static_cast<U>(lone);
  }
  mem.set32(task + 84, column);
  const U e = voice_message_entry(task);
  if (e == 0) return task_exit();
  const U row = kMessageRows + 12 * e;
  if (const U cue = mem.u32(row + 8); cue != kNoCue) sound_cue(cue);
  if (text_region() != 0) {
    const U sub = kSubtitleRows + 96 * e;
    tile_text_draw(mem.u8(sub), kSubtitleRow, sub + 1);
    mem.set16(task + 102, 0);
  } else {
    sprite_draw_anim(voice_caption_layer(e), 1, 0, kCaptionX, kCaptionY, mem.u16(row));
  }
  mem.set32(task + 80, mem.u16(row + 2));
  mem.set32(task + 0, kVoiceMessageFrame);
}

// A message whose count is already used up ends too, so that a duration of
// 0 does not hold it for ever.
template <class L>
void Game<L>::voice_message_frame(U task) {
  const U e = voice_message_entry(task);
  const I n = mem.s32(task + 80);
  mem.set32(task + 80, static_cast<U>(n - 1));
  const bool skipped = mem.u32(L::kSkipping) != 0;
  if (text_region() == 0) {
    if (n > 1 && !skipped) return;
    sprite_draw(voice_caption_layer(e), kCaptionX, kCaptionY, mem.u16(kMessageRows + 12 * e));
    return task_exit();
  }
  const U sub = kSubtitleRows + 96 * e;
  const I second = mem.s16(sub + 46);
  if (second != 0 && n == second + 1) {
    voice_message_frame_sub(mem.u8(sub), kSubtitleRow, sub + 1);
    tile_text_draw(mem.u8(sub + 48), kSubtitleRow, sub + 49);
    mem.set16(task + 102, 1);
  }
  if (n - 1 > 0 && !skipped) return;
  if (mem.u16(task + 102) != 0)
    voice_message_frame_sub(mem.u8(sub + 48), kSubtitleRow, sub + 49);
  else
    voice_message_frame_sub(mem.u8(sub), kSubtitleRow, sub + 1);
  task_exit();
}

template void Game<A>::hostage_count_rescue();
template void Game<A>::hostage_rescuer_score(U, I);
template bool Game<A>::hostage_is_female(U);
template typename Game<A>::I Game<A>::hostage_list_humans();
template typename Game<A>::I Game<A>::coop4_shooter(U, I);
template void Game<A>::hostage_settle_shooter(U);
template void Game<A>::pm_shot_bit_drop_always(U);
template void Game<A>::pm_shot_bit_drop(U);
template void Game<A>::hostage_shot_penalty(U, bool);
template void Game<A>::researcher_hit_by_player(U);
template typename Game<A>::U Game<A>::people_effect_task(U, U, U);
template void Game<A>::researcher_scream_penalty(U, U, U);
template void Game<A>::researcher_rescue_bonus();
template void Game<A>::researcher_gift_spawn(U);
template typename Game<A>::I Game<A>::researcher_reached_camera(U);
template bool Game<A>::hostage_camera_near(U);
template void Game<A>::hostage_lips32(U, U, U);
template void Game<A>::hostage_gift_task(U);
template void Game<A>::hostage_gift_fly(U);
template void Game<A>::gift_effect(U);
template void Game<A>::people_picture_draw(U, F, F, F, F, I, U, U);
template void Game<A>::gift_fly_step(U, U);
template void Game<A>::blood_mark_effect(U, bool);
template void Game<A>::hostage_shot_effect(U);
template void Game<A>::researcher_blood_effect(U);
template typename Game<A>::U Game<A>::voice_message_entry(U);
template typename Game<A>::U Game<A>::voice_caption_layer(U);
template void Game<A>::voice_message_task(U);
template void Game<A>::voice_message_frame(U);

}  // namespace vesk::port
