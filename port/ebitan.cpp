// The ebitan of kind 150, a creature of shootable parts that moves toward
// smaller x, toward the players. Set-up 2 is the slider: it crawls, tips
// over an edge and slides down, uncounted and harmless. Every other set-up
// is a counted enemy that crawls up, strikes one seat once and drops away
// (chapter 1) or crawls off past the players; killed, it pays 80 and dies in
// 120 frames.
#include "port/game.h"

namespace vesk::port {

namespace {

// Values for the first word of the record, which selects the state that runs on the next frame.
constexpr std::uint32_t kFrame = 0x613D0, kDying = 0x61C10;
constexpr std::uint32_t kHitMotions = 0xC5560;  // by the part hit number mod 9
constexpr std::uint32_t kEdgeCue = 0xA01223, kAttackCue = 0xA01254;
constexpr std::uint32_t kHittable = 1u << 0, kLastOfLive = 1u << 20, kDead = 1u << 28;
constexpr std::uint32_t kMotionEnded = 0x10;  // +965
constexpr std::uint32_t kCrawl = 167, kWait = 142, kApproach = 168, kSlide = 151, kDie = 147;
constexpr std::uint32_t kSlopeShadow = 5414, kSlopeShadowFlat = 5415;
constexpr std::int16_t kSlider = 2;
constexpr std::int32_t kKillPoints = 80, kDyingFrames = 120;

}  // namespace

template <class L>
void Game<L>::kind150_ebitan_slide(U obj) {
  const I setup = mem.s16(obj + 100), type = mem.s16(obj + 204);
  // Only set-up 1 in chapter 1 waits before crawling: it starts in phase 0 with a count of 50,
  // where the others start in phase 1.
  const bool waits = setup == 1 && mem.s8(L::kChapter) == 1;
  mem.set32(L::kCreatureType, static_cast<U>(type));
  body_init(obj, type, waits ? kWait : kCrawl);
  mem.set8(obj + 966, mem.u8(obj + 966) | 1);
  creature_type_setup(obj);
  mem.set32(obj + 80, 0);
  mem.setf32(obj + 120, 0.0f);
  // +92 is the phase that the move methods switch on. +120 and +124 are the speeds in x and y, and
  // +132 is what chapter 1 adds to the x speed each frame.
  mem.set16(obj + 92, 1);
  mem.setf32(obj + 132, -0.015f);
  mem.setf32(obj + 124, 0.0f);
  mem.set32(obj + 752, kCrawl);
  // Until the strike this byte holds the set-up number. The strike turns it to 0xFF, which phase 5
  // reads as already done.
  mem.set8(obj + 744, static_cast<std::uint8_t>(setup));
  // The slider takes no part in the enemy count and holds no attack slot.
  if (setup != kSlider) {
    enemy_counts_add(1);
    attack_slot_take_wide(obj);
    mem.set32(obj + 748, 0);
    if (waits) {
      mem.set32(obj + 748, 50);
      mem.set16(obj + 92, 0);
      mem.set32(obj + 752, kWait);
    } else {
      // Those that do not wait gain speed faster, by 0.022 a frame against 0.015.
      mem.setf32(obj + 132, -0.022f);
    }
  }
  prop_face_camera(obj);
  mem.set32(obj, kFrame);
}

template <class L>
void Game<L>::kind150_uncount(U obj) {
  // A killed ebitan was already counted off, yet its move still runs in the frame of its death and
  // can come here again; the dead bit prevents a second decrement. A count of zero is left alone
  // too.
  if ((mem.u32(obj + 88) & kDead) != 0 || mem.s16(L::kLiveEnemies) <= 0) return;
  // The count is read before it is lowered: at 2 the bit is set and 1 remains, at 1 it is not set
  // and none remain.
  if (mem.s16(L::kLiveEnemies) != 1) mem.set32(obj + 88, mem.u32(obj + 88) | kLastOfLive);
  enemy_counts_add(-1);
}

template <class L>
void Game<L>::kind150_slope_shadow(U obj, U model) {
  gx(5);
  // The shadow lies one unit below the body and has a fixed tilt, so it does not follow the body's
  // own pitch.
  gx(18, {mem.u32(obj + 32), fbits(mem.f32(obj + 36) - 1.0f), mem.u32(obj + 40)});
  gx(21, {0x4000});
  gx(20, {0xE000});
  geo_draw_model(model);
  gx(6);
}

// The strike at a seat: the lone seat with one player. A seat outside the
// four has no player record and is hurt by nobody; the cue still plays.
template <class L>
void Game<L>::kind150_strike(U obj, I seat) {
  // With one player, the seat passed in is replaced before the range test, so even an out-of-range
  // seat becomes a strike at that player.
  if (mem.s16(L::kPlayersPresent) == 1) seat = mem.u8(L::kLoneSeat);
  mem.set8(obj + 744, static_cast<std::uint8_t>(seat));
  if (seat >= 0 && seat <= 3) player_hit(seat, 1, 0);
  sound_cue(kAttackCue);
  mem.set8(obj + 744, 0xFF);
  if (mem.u8(obj + 743) != 0xFF) enemy_attack_slot_free(obj);
}

template <class L>
void Game<L>::kind150_ebitan_slide_frame(U obj) {
  const I setup = mem.s16(obj + 100);
  kind135_hits(obj);  // the hit context, as the dropping creature takes it
  if (mem.u8(L::kHitPart) != 0) {
    mem.set32(obj + 752, static_cast<U>(static_cast<I>(mem.s16(obj + 208))));
    // Parts nine apart share a reaction: part 11 uses row 2, at offset 8. The slider reacts to
    // hits as well, though it loses no life.
    const U row = static_cast<U>(static_cast<std::int8_t>(mem.u8(L::kHitPart)) % 9);
    set_motion_blend(obj, mem.u32(kHitMotions + 4 * row), 8, 8);
  }
  // When a reaction has ended, the motion saved at +752 is blended back in.
  if ((mem.u8(obj + 965) & kMotionEnded) != 0 && mem.u32(obj + 752) != static_cast<U>(static_cast<I>(mem.s16(obj + 208))))
    set_motion_blend(obj, mem.u32(obj + 752), 8, 8);
  if (setup != kSlider && (mem.u32(obj + 88) & kDead) == 0) {
    const I life = mem.s16(obj + 112) - mem.s16(L::kFrameDamage);
    mem.set16(obj + 112, static_cast<std::uint16_t>(life));
    if (life < 1) {
      add_score(static_cast<std::int8_t>(mem.u8(obj + 747)), kKillPoints);  // nothing while scoring is off
      if (mem.u8(obj + 743) != 0xFF) enemy_attack_slot_free(obj);
      // The uncount must come before the dead bit is set, because it does nothing for a creature
      // already marked dead.
      kind150_uncount(obj);
      mem.set32(obj + 88, mem.u32(obj + 88) | kDead);
      set_motion_blend(obj, kDie, 8, 8);
      if (mem.s8(L::kChapter) == 2) mem.set32(obj + 44, 0xE000);
      mem.set16(obj + 112, 0);
      // The dying state counts its frames at +80, which is still 0 from set-up since no phase of
      // the counted ebitan changes it. The rest of this frame still moves and draws the body.
      mem.set32(obj, kDying);
      enemy_voice(obj, 0);
    }
  }
  // Only the counted ebitan can end its task inside its move. The body's parts are then gone, so
  // nothing after this may draw or list it.
  const bool ended = setup == kSlider ? (kind150_slider_move(obj), false) : kind150_ebitan_move(obj);
  if (ended) return;
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  shadow_setup(mem.f32(L::kDefaultFloor));
  object_draw(obj);
  if (mem.s8(L::kArea) == 3) kind150_slope_shadow(obj, mem.s16(obj + 92) == 5 ? kSlopeShadow : kSlopeShadowFlat);
  depth_list_add(obj);
}

// The slider's crawl, slide down the slope and fall.
template <class L>
void Game<L>::kind150_slider_move(U obj) {
  const auto f = [&](U at) { return mem.f32(obj + at); };
  const auto set = [&](U at, F v) { mem.setf32(obj + at, v); };
  switch (mem.s16(obj + 92)) {
    case 1:
      set(32, f(32) - 0.4f);
      // Between 58 and 52 the slider tips over the edge, pitching and sinking faster each frame;
      // at 0.4 a frame this lasts about 15 frames.
      if (f(32) < 58.0f) {
        mem.set32(obj + 44, mem.u32(obj + 44) - 256);
        set(124, f(124) - 0.04f);
        set(36, f(36) + f(124));
      }
      if (f(32) < 52.0f) {
        mem.set32(obj + 752, kSlide);
        set_motion_blend(obj, kSlide, 0, 8);
        set(120, 0.0f);
        // Both speeds restart from zero, so the slide does not inherit the sinking speed of the
        // tip.
        mem.set16(obj + 92, 2);
        set(124, 0.0f);
        sound_cue(kEdgeCue);
      }
      return;
    // On the slope x grows again, so it slides back under the edge. The pitch turns the other way
    // until it passes 9101.
    case 2:
      set(120, f(120) + 0.016f);
      set(32, f(32) + f(120));
      if (mem.s32(obj + 44) <= 9101) mem.set32(obj + 44, mem.u32(obj + 44) + 256);
      set(124, f(124) - 0.02f);
      set(36, f(36) + f(124));
      // This height is absolute, not measured from the floor. Halving the x speed marks the end of
      // the slope before the free fall.
      if (f(36) < -150.2f) {
        mem.set16(obj + 92, 3);
        set(120, f(120) * 0.5f);
      }
      return;
    // The fall speed is lowered in double and then narrowed to float, which can differ in the last
    // bit from a float subtraction.
    case 3:
      set(120, f(120) + 0.07f);
      set(124, static_cast<F>(static_cast<double>(f(124)) - 0.06));
      set(32, f(32) + f(120));
      set(36, f(36) + f(124));
      if (f(36) < -198.0f) {
        set_motion_blend(obj, kDie, 8, 8);
        // The dying state needs its count to start at 0 to give its full 120 frames.
        mem.set32(obj + 80, 0);
        mem.set32(obj, kDying);
      }
      return;
    default: return;
  }
}

// A counted ebitan's move; true when it ended its task.
template <class L>
bool Game<L>::kind150_ebitan_move(U obj) {
  const I setup = mem.s16(obj + 100);
  const bool chapter1 = mem.s8(L::kChapter) == 1, dying = (mem.u32(obj + 88) & kDead) != 0;
  const auto f = [&](U at) { return mem.f32(obj + at); };
  const auto set = [&](U at, F v) { mem.setf32(obj + at, v); };
  switch (mem.s16(obj + 92)) {
    case 0: {
      const I c = mem.s32(obj + 748);
      mem.set32(obj + 748, static_cast<U>(c - 1));
      // With a count of 50, 49 frames pass still and the 50th starts the crawl motion; the body
      // first moves on the frame after that.
      if (c > 1) return false;
      mem.set16(obj + 92, 1);
      set_motion_blend(obj, kCrawl, 8, 8);
      mem.set32(obj + 752, kCrawl);
      return false;
    }
    case 1:
      if (chapter1) {
        set(120, f(120) + f(132));
        set(32, f(32) + f(120));
        // The dying test keeps the approach motion from replacing the death motion in the frame of
        // the kill.
        if (f(32) < 86.0f && !dying) {
          set_motion_blend(obj, kApproach, 8, 8);
          mem.set32(obj + 752, kApproach);
          mem.set16(obj + 92, 4);
        }
      } else {
        set(120, f(120) - 0.01f);
        set(124, f(124) - 0.006f);
        set(32, f(32) + f(120));
        set(36, f(36) + f(124));
        // The limit staggers the set-ups: 430 for set-up 0 and 425 for set-up 1.
        if (f(32) < 425.0f + 5.0f * static_cast<F>(1 - setup) && !dying) {
          set_motion_blend(obj, kApproach, 8, 4);
          mem.set32(obj + 44, 0xE000);
          mem.set32(obj + 752, kApproach);
          mem.set16(obj + 92, 5);
        }
      }
      return false;
    case 4:
      set(120, f(120) + f(132));
      set(32, f(32) + f(120));
      if (f(32) < 50.0f) {
        // Here the seats are crossed: set-up 0 strikes seat 1 and set-up 1 strikes seat 0. Phase 5
        // uses the set-up number directly. The phase change keeps the strike from repeating.
        kind150_strike(obj, 1 - static_cast<I>(static_cast<std::uint8_t>(setup)));
        mem.set16(obj + 92, 3);
        mem.set16(obj + 108, mem.u16(obj + 108) & ~2u);
      }
      return false;
    case 3:
      set(124, f(124) - 0.06f);
      mem.set32(obj + 44, mem.u32(obj + 44) - 768);
      set(36, f(36) + f(124));
      // It dropped away unshot, so it is uncounted here and the dying state only runs down its
      // time and frees it.
      if (f(36) < -150.0f) {
        kind150_uncount(obj);
        mem.set32(obj, kDying);
      }
      return false;
    case 5:
      set(120, f(120) - 0.01f);
      set(32, f(32) + f(120));
      set(124, f(124) - 0.006f);
      mem.set32(obj + 44, mem.u32(obj + 44) + 336);
      set(36, f(36) + f(124));
      // The strike sets +744 to 0xFF, so it happens once although x stays below 390 for the frames
      // that follow.
      if (f(32) < 390.0f && mem.u8(obj + 744) != 0xFF) kind150_strike(obj, static_cast<std::uint8_t>(setup));
      if (f(32) < 380.0f) {
        // Having passed the players it leaves the count and ends at once, without the dying state.
        kind150_uncount(obj);
        body_free_parts(obj);
        mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
        task_exit();
        return true;
      }
      return false;
    default: return false;
  }
}

template <class L>
void Game<L>::kind150_ebitan_slide_dying(U obj) {
  kind135_hits(obj);
  if (mem.s16(obj + 100) != kSlider && mem.s8(L::kChapter) == 1) {
    // The body coasts to a stop, keeping 95 percent of its speed each frame: from a speed of -1 it
    // travels about 19 units in all.
    mem.setf32(obj + 120, mem.f32(obj + 120) * 0.95f);
    mem.setf32(obj + 32, mem.f32(obj + 32) + mem.f32(obj + 120));
    // Past this edge it also falls and turns over; a body that stops short of 55 stays at its
    // height.
    if (mem.f32(obj + 32) < 55.0f) {
      mem.set32(obj + 44, mem.u32(obj + 44) - 768);
      mem.setf32(obj + 124, mem.f32(obj + 124) - 0.06f);
      mem.setf32(obj + 36, mem.f32(obj + 36) + mem.f32(obj + 124));
    }
  }
  const I frame = mem.s16(obj + 244), t = mem.s32(obj + 80);
  // Once the dying motion has reached frame 78 the body blinks.
  if (!(frame >= 78 && t % 2 == 0)) {
    shadow_setup(mem.f32(L::kDefaultFloor));
    object_draw(obj);
  }
  if (mem.s8(L::kArea) == 3) kind150_slope_shadow(obj, kSlopeShadow);
  // The motion is held once it reaches frame 78, which also keeps the blink going to the end.
  if (frame <= 77) mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  mem.set32(obj + 80, static_cast<U>(t + 1));
  // The count is read before it was raised, so 119 marks the 120th frame, which frees the parts
  // instead of listing the body.
  if (t < kDyingFrames - 1) return static_cast<void>(depth_list_add(obj));
  body_free_parts(obj);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
  task_exit();
}

// These serve the methods defined here; the hit method shared with the dropping creature is
// instantiated beside its own body in port/dropping.cpp.
template void Game<A>::kind150_ebitan_slide(U);
template void Game<A>::kind150_uncount(U);
template void Game<A>::kind150_slope_shadow(U, U);
template void Game<A>::kind150_strike(U, I);
template void Game<A>::kind150_ebitan_slide_frame(U);
template void Game<A>::kind150_slider_move(U);
template bool Game<A>::kind150_ebitan_move(U);
template void Game<A>::kind150_ebitan_slide_dying(U);

}  // namespace vesk::port
