// Item drops: what a broken prop leaves for the players to shoot. The life
// item hands a life to its shooter through the hostages' gift task, the gold
// coin gives 200 points and the gold frog 1000; each leaves a sparkle, whose
// colour the sparkle's animated colour word blends frame by frame.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kLifeItem = 0x3D260, kCoin = 0x3D680, kFrogInit = 0x429B0, kFrogRun = 0x3DA10;
constexpr std::uint32_t kFrogLeap = 0x3DBE0, kGift = 0x1E200, kSplash = 0x42AB0;
constexpr std::uint32_t kTakenCue = 0xA01351;
// Bits of the flag word at +88: bits 1 and 2 mark a shot, bit 1 alone standing for seat 0, and bit
// 28 marks a reward already paid.
constexpr std::uint32_t kShotBits = 6u, kShotByFirst = 2u, kTaken = 1u << 28;
constexpr std::uint32_t kLifeModel = 786, kCoinModel = 949, kSparkleModel = 736, kLastSparkle = 785;
constexpr std::uint32_t kSplashModel = 1417, kLastSplash = 1446;
constexpr std::int32_t kFrogBody = 91, kFrogRest = 178, kFrogJump = 179;
constexpr std::int32_t kLifeStage = 0x55;  // the stage flag that a taken item raises in chapter 3's first area

}  // namespace

// Blends two colours of three 5-bit channels, a at t = 0 and nearing b at t = 31; t = 32 starts
// again at a. With channels 10 and 20 and t = 16, d is 160, the step 5 and the sum 15, stored as
// 14.
template <class L>
typename Game<L>::I Game<L>::colour_blend32(U a, U b, U t) {
  const I share = static_cast<I>(t) % 32;
  U result = 0x8000;
  for (U at : {0u, 5u, 10u}) {
    const I ca = static_cast<I>((a >> at) & 31), cb = static_cast<I>((b >> at) & 31);
    const I d = static_cast<std::int16_t>((cb - ca) * share);
    // Adding 31 to a negative product makes the shift round toward zero, as it does for positive
    // ones: -40 gives -1, not -2.
    const I c = ca + ((d < 0 ? d + 31 : d) >> 5);
    // The lowest bit of a channel is dropped, except that 31 stays whole so full brightness
    // survives.
    result |= static_cast<U>(c == 31 ? c : c & 0x1E) << at;
  }
  return static_cast<I>(result);
}

// The reward's share of the prop's record: its lifetime, what it has lived
// and its schedule's state.
namespace {
// prop_drop_gold_frog copies the same fields with its own lines, so a change to this set belongs
// there too.
template <class G>
void takeLifetime(G& g, std::uint32_t reward, std::uint32_t prop) {
  for (std::uint32_t at : {816u, 752u, 756u}) g.mem.set32(reward + at, g.mem.u32(prop + at));
  g.mem.set16(reward + 112, g.mem.u16(prop + 112));
  g.mem.set32(reward + 748, static_cast<std::uint32_t>(static_cast<std::int32_t>(g.mem.s8(G::Layout::kEventIndex))));
}
}  // namespace

template <class L>
void Game<L>::prop_drop_life_item(U prop) {
  const U item = task_create(kLifeItem, 968);
  task_clear_work(item);
  // Bit 0 has to be set here: item_life_frame pays for a shot only while it is on.
  mem.set32(item + 88, 0x401);
  mem.set32(item + 84, kLifeModel);
  mem.setf32(item + 144, 3.5f);
  mem.set16(item + 204, 0);
  mem.set8(item + 742, 0);
  mem.setf32(item + 148, 2.2f);
  takeLifetime(*this, item, prop);
  mem.set32(item + 32, mem.u32(prop + 32));
  mem.set32(item + 40, mem.u32(prop + 40));
  const I n = mem.s16(prop + 204);
  // Prop type 49 gets a fixed height. Others take off their table row's offset first: a prop at 5
  // with an offset of 1.5 leaves the item at 5.5.
  mem.setf32(item + 36, n == 49 ? 2.0f : mem.f32(prop + 36) - mem.f32(prop_row_of(n) + 44) + 2.0f);
  mem.set32(item + 44, 0);
  mem.set32(item + 52, 0);
  mem.set32(item + 48, mem.u32(prop + 48));
  mem.set32(item + 80, 0);
  mem.set16(item + 106, 0);
  if (mem.u8(L::kChapter) == 3) return task_exit();
  prop_face_camera(item);
  // Angles run 0x10000 to the turn, so this is half a turn from the camera-facing pose.
  mem.set32(item + 48, mem.u32(item + 48) + 0x8000);
}

// The word at +80 is 0 until the item is shot and then counts frames. It drives the sparkle, the
// flicker and the end of the task.
template <class L>
void Game<L>::item_life_frame(U item) {
  const I phase = prop_glow_phase();
  if (mem.s32(item + 80) > 120) return task_exit();
  prop_schedule_update(item);
  // Leaving here also skips the shot test and the count, so a taken item's countdown stands still
  // while this holds.
  if (mem.s32(item + 752) == 0 || mem.u8(item + 742) != 0) return;
  const U flags = mem.u32(item + 88);
  if ((flags & 1) != 0 && (flags & kShotBits) != 0 && (flags & kTaken) == 0) {
    // The taken bit keeps later frames from paying again. The shot bits stay set because
    // item_gift_spawn reads them to find the seat.
    mem.set32(item + 88, flags | kTaken);
    sound_cue(kTakenCue);
    item_gift_spawn(item);
    if (mem.u8(L::kChapter) == 2 && mem.u8(L::kArea) == 0) mem.set8(L::kItemFlags + kLifeStage, 2);
  }
  if ((mem.u32(item + 88) & kTaken) != 0) mem.set32(item + 80, mem.u32(item + 80) + 1);
  const I frame = mem.s32(item + 80);
  // Counts 1 to 49 select models 737 to 785, the same run that item_sparkle draws.
  if (frame >= 1 && frame <= 49) {
    const I colour = colour_blend32(0xFF44, 0xFE52, static_cast<U>(phase));
    gx(5);
    prop_translate(item);
    prop_scale(0.8f);
    // This colour word is shared with item_sparkle, so it is written just before the model that
    // uses it.
    mem.set16(L::kSparkleColour, static_cast<std::uint16_t>(colour));
    geo_draw_model(kSparkleModel + static_cast<U>(frame));
    gx(6);
  }
  // An untaken item is drawn every frame, a taken one only on odd counts, which makes it flicker.
  if (frame == 0 || (frame & 1) != 0) {
    prop_light0();
    gx(5);
    prop_translate(item);
    gx(134, {mem.u32(item + 52), mem.u32(item + 48), mem.u32(item + 44)});
    prop_scale(mem.f32(item + 148));
    geo_draw_model(mem.u32(item + 84));
    gx(6);
  }
  prop_shootable(item);
}

template <class L>
void Game<L>::item_gift_spawn(U item) {
  const U gift = task_create(kGift, 968);
  obj_copy_pose(gift, item);
  mem.set32(gift + 80, 0);
  // If both shot bits are set, seat 0 gets the gift.
  I seat = (mem.u32(item + 88) & kShotByFirst) != 0 ? 0 : 1;
  if (coop4_on()) {
    // The shot came from seat 2 or 3 and not from seat 0 or 1.
    const U seats = coop4_hit_seats(item);
    // Seat 0 is paired with 2 and seat 1 with 3. For seat 1 the mask is 0xA: hits of 0x8 move the
    // gift to seat 3, while 0xA leaves it with seat 1.
    if ((seats & (seat == 1 ? 0xAu : 0x5u)) == (4u << seat)) seat += 2;
  }
  mem.set8(gift + 747, static_cast<std::uint8_t>(seat));
}

template <class L>
void Game<L>::prop_drop_gold_coin(U prop) {
  const U coin = task_create(kCoin, 968);
  task_clear_work(coin);
  mem.set32(coin + 84, kCoinModel);
  mem.set16(coin + 204, 0);
  mem.set32(coin + 88, 0x401);
  mem.setf32(coin + 148, 1.4f);
  mem.set8(coin + 742, 0);
  mem.setf32(coin + 144, 2.0f);
  takeLifetime(*this, coin, prop);
  // The coin rests just above the default floor, whatever height the prop had.
  mem.setf32(coin + 36, static_cast<F>(static_cast<double>(mem.f32(L::kDefaultFloor)) + 0.22));
  mem.set32(coin + 32, mem.u32(prop + 32));
  mem.set32(coin + 40, mem.u32(prop + 40));
  mem.set32(coin + 48, 0);
  mem.set32(coin + 52, 0);
  mem.set32(coin + 44, 0x4000);  // standing
  mem.set32(coin + 80, 0);
  mem.set16(coin + 106, 0);
  if (mem.u8(L::kChapter) == 3) task_exit();
}

// Points for the seat that shot the reward.
template <class L>
void Game<L>::prop_reward_score(U obj, I points) {
  add_score(prop_shooter(obj), points);
}

template <class L>
void Game<L>::prop_coin_run(U coin) {
  prop_schedule_update(coin);
  U flags = mem.u32(coin + 88);
  if ((flags & kShotBits) != 0 && (flags & kTaken) == 0) {
    sound_cue(kTakenCue);
    prop_mark_point(coin);
    item_sparkle_spawn(mem.f32(coin + 32), mem.f32(coin + 36), mem.f32(coin + 40));
    // The shooter is looked up before the shot bits are cleared below.
    prop_reward_score(coin, 200);
    mem.set32(coin + 48, 0);
    mem.set32(coin + 88, (mem.u32(coin + 88) & ~kShotBits) | kTaken);
    prop_tumble_copy(coin);
  }
  // Read again because the branch above may have just set the taken bit; the coin then vanishes in
  // that same frame.
  flags = mem.u32(coin + 88);
  if ((flags & kTaken) != 0) {
    const I n = mem.s32(coin + 80);
    mem.set32(coin + 80, static_cast<U>(n + 1));
    // A taken coin stays on undrawn for 180 frames, counts 0 to 179, before its task ends.
    if (n > 179) return task_exit();
  } else {
    // A sixteenth of a turn each frame, so one spin takes 16 frames.
    mem.set32(coin + 48, mem.u32(coin + 48) + 4096);
  }
  if (mem.s32(coin + 752) == 0 || mem.u8(coin + 742) != 0 || (flags & kTaken) != 0) return;
  gx(5);
  prop_translate(coin);
  prop_billboard();
  gx(21, {mem.u32(coin + 48)});
  gx(20, {mem.u32(coin + 44)});
  prop_scale(mem.f32(coin + 148));
  geo_draw_model(mem.u32(coin + 84));
  prop_glow(mem.u32(coin + 84));
  gx(6);
  prop_shootable(coin);
}

template <class L>
void Game<L>::prop_drop_gold_frog(U prop) {
  const U frog = task_create(kFrogInit, 968);
  task_clear_work(frog);
  mem.set16(frog + 204, static_cast<std::uint16_t>(kFrogBody));
  mem.set32(frog + 88, mem.u32(frog + 88) | 0x401);
  mem.set16(frog + 106, 0);
  mem.set16(frog + 112, mem.u16(prop + 112));
  mem.set32(frog + 748, static_cast<U>(static_cast<I>(mem.s8(L::kEventIndex))));
  for (U at : {816u, 752u, 756u}) mem.set32(frog + at, mem.u32(prop + at));
  mem.set32(frog + 32, mem.u32(prop + 32));
  mem.set32(frog + 40, mem.u32(prop + 40));
  mem.set32(frog + 36, mem.u32(L::kDefaultFloor));
  mem.set32(frog + 44, 0);
  mem.set32(frog + 52, 0);
  mem.set32(frog + 48, mem.u32(prop + 48));
  mem.set16(frog + 100, mem.u16(prop + 100));
  if (mem.u8(L::kChapter) == 3) task_exit();
}

template <class L>
void Game<L>::prop_gold_frog_init(U frog) {
  mem.set32(L::kCreatureType, static_cast<U>(static_cast<I>(mem.s16(frog + 204))));
  body_init(frog, kFrogBody, kFrogRest);
  mem.set8(frog + 966, mem.u8(frog + 966) | 1);
  creature_type_setup(frog);
  mem.set16(frog + 108, mem.u16(frog + 108) ^ 1);
  if (mem.u8(L::kChapter) != 3) prop_face_camera(frog);
  // The record's first word selects the task's function, so setup runs once and prop_gold_frog_run
  // takes over.
  mem.set32(frog, kFrogRun);
}

template <class L>
void Game<L>::prop_gold_frog_run(U frog) {
  if (prop_life_over(frog)) {
    // The body's parts are freed before the task ends; prop_gold_frog_leap keeps the same order.
    body_free_parts(frog);
    return task_exit();
  }
  if ((mem.u32(frog + 88) & kShotBits) != 0) {
    mem.set32(frog + 88, mem.u32(frog + 88) & ~1u);
    sound_cue(kTakenCue);
    prop_reward_score(frog, 1000);
    set_motion(frog, kFrogJump);
    prop_splash_spawn(frog);
    item_sparkle_spawn(mem.f32(frog + 32), mem.f32(frog + 36), mem.f32(frog + 40));
    mem.set32(frog + 80, 0);
    mem.setf32(frog + 124, 1.2f);
    // The start must lie above the 2.2 that prop_gold_frog_leap tests, or the frog would never
    // leave the ground.
    mem.setf32(frog + 36, mem.f32(L::kDefaultFloor) + 2.21f);
    // The leap never tests the shot bits, so this switch is what limits the reward to one payment.
    mem.set32(frog, kFrogLeap);
  }
  mem.set32(frog + 248, mem.u32(frog + 248) + 1);
  object_draw(frog);
  depth_list_add(frog);
}

template <class L>
void Game<L>::prop_gold_frog_leap(U frog) {
  const I n = mem.s32(frog + 80);
  mem.set32(frog + 80, static_cast<U>(n + 1));
  if (n > 89) {
    body_free_parts(frog);
    return task_exit();
  }
  // Height gains the old speed, which then drops by 0.08. From 2.21 at speed 1.2 the frog rises to
  // about 11.8 above the floor, is back at 2.21 after 31 steps, and the 32nd takes it to about
  // 0.93, where the test stops it.
  if (mem.f32(frog + 36) > mem.f32(L::kDefaultFloor) + 2.2f) {
    const F v = mem.f32(frog + 124);
    mem.set32(frog + 44, mem.u32(frog + 44) + 768);
    mem.setf32(frog + 124, v - 0.08f);
    mem.setf32(frog + 36, mem.f32(frog + 36) + v);
  }
  // The motion advances only until the value at +244 reaches 10, then holds its pose.
  if (mem.s16(frog + 244) < 10) mem.set32(frog + 248, mem.u32(frog + 248) + 1);
  const I frame = mem.s32(frog + 80);
  // Solid through count 39, then flickering on odd counts until the body is freed.
  if (frame < 40 || (frame & 1) != 0) object_draw(frog);
}

template <class L>
void Game<L>::prop_splash_spawn(U obj) {
  const U s = task_create(kSplash, 968);
  for (U k = 0; k < 3; ++k) mem.set32(s + 32 + 4 * k, mem.u32(obj + 32 + 4 * k));
  mem.setf32(s + 148, mem.s16(obj + 204) == 63 ? 0.7f : 0.3f);
  mem.set32(s + 84, kSplashModel);
}

template <class L>
void Game<L>::prop_splash(U s) {
  const U m = mem.u32(s + 84);
  mem.set32(s + 84, m + 1);
  // The model is stepped before drawing, so 1418 to 1446 appear over 29 frames and the starting
  // number 1417 is never drawn.
  if (m == kLastSplash) return task_exit();
  gx(5);
  prop_translate(s);
  prop_billboard();
  prop_scale(mem.f32(s + 148));
  geo_draw_model(m + 1);
  gx(6);
}

template <class L>
void Game<L>::item_sparkle_spawn(F x, F y, F z) {
  // The record is only 88 bytes, so the model word at +84 is the last that fits.
  const U s = task_create(L::kSparkleTask, 88);
  mem.setf32(s + 32, x);
  mem.setf32(s + 36, y);
  mem.setf32(s + 40, z);
  mem.set32(s + 84, kSparkleModel);
}

template <class L>
void Game<L>::item_sparkle(U s) {
  const I phase = prop_glow_phase();
  mem.set16(L::kSparkleColour, static_cast<std::uint16_t>(colour_blend32(0xABDE, 0x9ADF, static_cast<U>(phase))));
  const U m = mem.u32(s + 84);
  mem.set32(s + 84, m + 1);
  if (m == kLastSparkle) return task_exit();
  gx(5);
  prop_translate(s);
  prop_scale(0.8f);
  geo_draw_model(m + 1);
  gx(6);
}

// The template bodies live in this source file, so a member called from elsewhere needs its
// instantiation listed here to link.
template typename Game<A>::I Game<A>::colour_blend32(U, U, U);
template void Game<A>::prop_drop_life_item(U);
template void Game<A>::item_life_frame(U);
template void Game<A>::item_gift_spawn(U);
template void Game<A>::prop_drop_gold_coin(U);
template void Game<A>::prop_reward_score(U, I);
template void Game<A>::prop_coin_run(U);
template void Game<A>::prop_drop_gold_frog(U);
template void Game<A>::prop_gold_frog_init(U);
template void Game<A>::prop_gold_frog_run(U);
template void Game<A>::prop_gold_frog_leap(U);
template void Game<A>::prop_splash_spawn(U);
template void Game<A>::prop_splash(U);
template void Game<A>::item_sparkle_spawn(F, F, F);
template void Game<A>::item_sparkle(U);

}  // namespace vesk::port
