// The beginning and the end of the Hangedman's fights: the Chapter 2 intro
// (the captives dropped, the title card in a close-up, the life bar), the
// shorter rematch intro of Chapter 4, the death fall with its explosion and
// blinking out, the two captives carried under the boss, and the intro's
// sound task.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Routine addresses given to task_create for the helpers that run beside the boss.
constexpr U kLifeBarTask = 0x52C30, kIntroSoundTask = 0x31160, kExplosionTask = 0x52DA0;
constexpr U kCaptiveTask = 0x70190;
// The captives' flags: released, pushed aside (their sounds play), the
// camera no longer follows the falling one; and the fight has begun.
constexpr U kReleased = 0x51EA0A, kPushed = 0x51EA03, kCameraFree = 0x51EA04, kFightBegun = 0x51EA00;
constexpr U kScreamCue = 0xA01004, kWingCue = 0xA01263, kTickCue = 0xA01352;
constexpr U kThudCue = 0xA00002, kDeathCue = 0xA0131C, kFallCue = 0xA01239, kLandCue = 0xA0123A;
constexpr U kFirstCaptiveCue = 0xA0132B, kSecondCaptiveCue = 0xA0133D;
constexpr U kTitleList = 0x1004000;
constexpr U kFallAcceleration = 0xBCDF0123u;  // -0.0272222
constexpr I kFallMotion = 31, kPushedMotion = 389, kDeathPoints = 1500;
constexpr I kFlapping = 4, kChapter2 = 1;
// The height below which a captive is removed, and also the height at which the camera aims while
// it follows the fall.
constexpr F kCaptiveFloor = -600.0f;
// The counter is raised before drawing, so the models drawn are 3386 to 3415, one a frame for 30
// frames; 3385 is just the starting value.
constexpr I kFirstModel = 3385, kLastModel = 3415;

// One captive: the offset from the boss's point at +724, the heading, whether it is the first of
// the two, and the body type. The first flag decides the sound, the pushed motion and which of
// them the camera follows.
struct Captive {
  F dx, dy, dz;
  U heading;
  U first;
  I type;
};
// The headings differ by 0x8000, half a turn, so the two start facing opposite ways.
constexpr Captive kCaptives[] = {{-8.0f, -24.0f, 0.0f, 0, 1, 26}, {6.0f, -24.0f, 2.0f, 0x8000, 0, 17}};

}  // namespace

// Steps run in a loop: a break goes on to the new step in the same frame, a return waits for the
// next. The flags raised on the way drive the captives' own tasks, so their order (released,
// pushed, camera free) has to stay.
template <class L>
void Game<L>::hangedman_intro(U obj) {
  mem.set32(obj + 80, mem.u32(obj + 80) + 1);
  const auto step = [&](I s) { mem.set16(obj + 96, static_cast<std::uint16_t>(s)); };
  // Returns the value before the decrement. Callers wait while it is above 1, so a timer of 0
  // passes at once and 30 passes on its 30th count.
  const auto countDown = [&] {
    const I was = mem.s32(obj + 760);
    mem.set32(obj + 760, static_cast<U>(was - 1));
    return was;
  };
  const U eye = L::kCameraEye, aim = L::kCameraAim;
  for (;;) {
    switch (mem.s16(obj + 96)) {
      case 0:
        mem.set32(obj + 760, 0);
        step(1);
        break;
      case 1: {
        // This step counts upward and compares the old value, so the cues fall on fixed frames 6,
        // 59, 239 and 364.
        const I t = mem.s32(obj + 760);
        mem.set32(obj + 760, static_cast<U>(t + 1));
        if (t == 6) {
          sound_cue(kScreamCue);
          sound_cue(kWingCue);
        } else if (t == 59) {
          voice_message(31);
          const U task = task_create(kIntroSoundTask, 968);
          task_clear_work(task);
          mem.set16(task + 96, 0);
          // The sound task lowers this 610 once a frame and ticks at 600, 540 and so on down to 0,
          // which makes 11 ticks.
          mem.set32(task + 80, 610);
        } else if (t == 239) {
          voice_message(32);
        } else if (t == 364) {
          // The camera's eye is kept for the close-up, which is placed relative to it, and for
          // putting it back afterwards. It must be saved before the release, since the captive's
          // task later moves the eye.
          for (U k = 0; k < 3; ++k) mem.set32(obj + 940 + 4 * k, mem.u32(eye + 4 * k));
          mem.set32(obj + 760, 30);
          mem.set8(kReleased, 1);
          step(2);
          break;
        }
        return;
      }
      case 2:
        if (countDown() > 1) return;
        mem.set8(kPushed, 1);
        // He is taken out of the live count while the captives fall and put back when that step
        // ends; the two changes must stay in balance.
        mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) - 1));
        // The hold stays on through the fall and the close-up, while the captive's task and then
        // step 5 write the camera themselves.
        mem.set32(L::kCameraHold, 1);
        mem.set32(obj + 760, 135);
        step(3);
        break;
      case 3:
        if (countDown() > 1) return;
        mem.set8(kCameraFree, 1);
        mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) + 1));
        step(4);
        break;
      case 4:
        boss_event(1);
        sprite_place(kTitleList, 1, 0, 27, 17, 221);
        sprite_place(kTitleList, 1, 0, 7, 5, 224);
        mem.set32(obj + 760, 180);
        step(5);
        break;
      case 5: {
        const F x = mem.f32(obj + 32), y = mem.f32(obj + 36), z = mem.f32(obj + 40);
        // The close-up is rebuilt each frame: the eye is the saved one moved by 60 in x and -17 in
        // z, and eye and aim share the height of 14 above the boss, so the view is level.
        mem.setf32(eye + 8, mem.f32(obj + 948) - 17);
        mem.setf32(eye, mem.f32(obj + 940) + 60);
        mem.setf32(eye + 4, y + 14);
        mem.setf32(aim, x);
        mem.setf32(aim + 4, y + 14);
        mem.setf32(aim + 8, z - 8);
        // Tested before the decrement: 180 down to 150 is 30 frames into the card.
        if (mem.s32(obj + 760) == 150) sound_cue(kWingCue);
        if (countDown() > 1) return;
        // The saved eye goes back before the hold is released, so the camera does not resume from
        // the close-up.
        for (U k = 0; k < 3; ++k) mem.set32(eye + 4 * k, mem.u32(obj + 940 + 4 * k));
        mem.set32(L::kCameraHold, 0);
        sprite_draw(kTitleList, 27, 17, 221);
        sprite_draw(kTitleList, 7, 5, 224);
        boss_event(2);
        mem.set16(task_create(kLifeBarTask, 968) + 96, 0);
        mem.set8(kFightBegun, 1);
        // A timer of 0 lets step 6 pass within the same frame, so the fight begins right after its
        // flag is raised.
        mem.set32(obj + 760, 0);
        step(6);
        break;
      }
      case 6:
        if (countDown() > 1) return;
        return hangedman_fight_begin(obj);
      default: return;
    }
  }
}

// On the host path the life bar and the fight start at once. Otherwise sub-state 0 sets a wait of
// 180 frames first; the later wait starts from 0 and passes in the same call.
template <class L>
void Game<L>::hangedman_rematch_intro(U obj) {
  if (pc_path()) {
    mem.set16(task_create(kLifeBarTask, 968) + 96, 0);
    return hangedman_fight_begin(obj);
  }
  for (;;) {
    switch (mem.s16(obj + 96)) {
      case 0:
        mem.set32(obj + 760, 180);
        mem.set16(obj + 96, 1);
        break;
      case 1: {
        const I was = mem.s32(obj + 760);
        mem.set32(obj + 760, static_cast<U>(was - 1));
        if (was > 1) return;
        mem.set16(task_create(kLifeBarTask, 968) + 96, 0);
        mem.set32(obj + 760, 0);
        mem.set16(obj + 96, 3);
        break;
      }
      case 3:
      case 6: {
        const I was = mem.s32(obj + 760);
        mem.set32(obj + 760, static_cast<U>(was - 1));
        if (was > 1) return;
        return hangedman_fight_begin(obj);
      }
      default: return;
    }
  }
}

// The fight proper starts with the flap, the wave count at 0 and the
// aggression set afresh.
template <class L>
void Game<L>::hangedman_fight_begin(U obj) {
  // The swarm's limits and the hover's waits are looked up by this number, so it must be valid
  // before the first flap.
  mem.set32(obj + 800, 0);
  boss_aggression_init(obj);
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, kFlapping);
}

// Runs once through: score and seat, start of the fall, landing, blinking, removal. Each step ends
// by setting the next, and the loop enters it in the same frame.
template <class L>
void Game<L>::hangedman_death_fall(U obj) {
  for (;;) {
    switch (mem.s16(obj + 96)) {
      case 0: {
        boss_event(4);
        if (stagedDefeat == 1) {
          // The camera data is kept per slot, so the offset of the slot in use is added before its
          // aim is read. He is then set 50 away from it in x and z.
          const U slot = L::kCameraSlotBytes * mem.u32(L::kCameraSlot);
          mem.setf32(obj + 32, mem.f32(L::kCameraAim + slot) + 50);
          mem.setf32(obj + 40, mem.f32(L::kCameraAim + 8 + slot) + 50);
        }
        enemy_kill_score(obj, kDeathPoints);
        mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) - 1));
        // Read signed, so 255 appears as -1, meaning no seat is held. A held seat is given back
        // here, or it would stay marked as targeted after his death.
        const I seat = mem.s8(obj + 744);
        if (seat != -1) {
          mem.set8(L::kSeatTargets + static_cast<U>(seat), 0);
          mem.set8(obj + 744, 255);
        }
        mem.set16(obj + 96, 1);
        break;
      }
      case 1:
        obj_stop(obj);
        mem.set32(obj + 44, 0);
        mem.set32(obj + 136, kFallAcceleration);
        // A small hop before the fall: 0.5 upward against -0.0272 a frame is used up after about
        // 18 frames.
        mem.setf32(obj + 124, 0.5f);
        mem.setf32(obj + 840, hangedman_ground(obj));
        hangedman_face_camera(obj);
        set_motion_blend(obj, kFallMotion, 0, 4);
        if (mem.u8(L::kChapter) == kChapter2) sound_cue(kThudCue);
        sound_cue(kDeathCue);
        sound_cue(kFallCue);
        mem.set16(obj + 96, 2);
        break;
      case 2: {
        if ((mem.u8(obj + 965) & 0x10) != 0) set_motion_blend(obj, kFallMotion, 100, 4);
        const F ground = hangedman_ground(obj);
        // Compared with the ground found on the previous frame; the fresh height is stored for the
        // next one. On landing +840 keeps the value that was tested, and the explosion is placed
        // at that height.
        if (mem.f32(obj + 36) > mem.f32(obj + 840)) return mem.setf32(obj + 840, ground);
        obj_stop(obj);
        sound_cue(kLandCue);
        hangedman_death_effect(obj);
        mem.set32(obj + 760, boss_on() ? 270 : 180);
        mem.set16(obj + 96, 3);
        break;
      }
      case 3: {
        const I c = mem.s32(obj + 760);
        // Drawn on odd counts down to 91 and hidden on even ones; the last 90 frames are hidden
        // throughout. From 180 he is hidden at 180, drawn at 179, and so on.
        const bool shown = c >= 91 && (c & 1) != 0;
        mem.set32(obj + 88, shown ? mem.u32(obj + 88) & ~0x2000000u : mem.u32(obj + 88) | 0x2000000u);
        mem.set32(obj + 760, static_cast<U>(c - 1));
        if (c > 1) return;
        mem.set32(obj + 88, mem.u32(obj + 88) | 0x2000000u);
        // The place byte is cleared even for no place (255), as the board does.
        mem.set8(L::kAttackPlaces + static_cast<U>(20 * mem.s8(obj + 743)), 0);
        // The enemy count is cleared only if he was the last one in it; with more left it is not
        // changed here.
        if (mem.s16(L::kEnemyCount) == 1) mem.set16(L::kEnemyCount, 0);
        body_free_parts(obj);
        boss_event(8);
        return task_exit();
      }
      default: return;
    }
  }
}

// Starts the explosion where he landed, taking the height from the ground at +840 and not from the
// boss, who may have sunk below it.
template <class L>
void Game<L>::hangedman_death_effect(U obj) {
  const U task = task_create(kExplosionTask, 88);
  mem.set32(task + 48, 0);
  mem.set32(task + 32, mem.u32(obj + 32));
  mem.set32(task + 36, mem.u32(obj + 840));
  mem.set32(task + 84, kFirstModel);
  mem.set32(task + 40, mem.u32(obj + 40));
}

template <class L>
void Game<L>::hangedman_explosion(U task) {
  // The old number decides the end and the raised one is drawn: 3414 still draws 3415, while 3415
  // ends the task.
  const I model = mem.s32(task + 84);
  mem.set32(task + 84, static_cast<U>(model + 1));
  if (model >= kLastModel) return task_exit();
  // Opens the bracket closed by gx(6) below; position, heading and a scale of 1 are set inside it,
  // so they do not carry over to later drawing.
  gx(5);
  gx(18, {mem.u32(task + 32), mem.u32(task + 36), mem.u32(task + 40)});
  gx(21, {mem.u32(task + 48)});
  gx(19, {fbits(1.0f), fbits(1.0f), fbits(1.0f)});
  geo_draw_model(mem.u32(task + 84));
  gx(6);
}

// Creates one task per row of the table. The work area is cleared before the fields are filled in,
// and the frame method counts on its step, sound and push words starting at 0.
template <class L>
void Game<L>::hangedman_captives() {
  for (const Captive& c : kCaptives) {
    const U task = task_create(kCaptiveTask, 968);
    task_clear_work(task);
    mem.setf32(task + 940, c.dx);
    mem.setf32(task + 944, c.dy);
    mem.setf32(task + 948, c.dz);
    mem.set32(task + 48, c.heading);
    mem.set32(task + 800, c.first);
    mem.set16(task + 204, static_cast<std::uint16_t>(c.type));
    body_init(task, c.type, 218);
    // The body's set-up draws it unfaded; the captives are drawn faded.
    mem.set16(task + 736, 225);
    mem.set16(task + 108, mem.u16(task + 108) & ~2u);
  }
}

// Step 0 hangs the captive under the boss, step 1 lets it fall. The second test is not an else, so
// the fall begins on the same frame as the release.
template <class L>
void Game<L>::hangedman_captive_frame(U task) {
  const U boss = mem.u32(L::kHangedman);
  const bool first = mem.u32(task + 800) != 0;
  if (mem.s16(task + 96) == 0) {
    for (U k = 0; k < 3; ++k)
      mem.setf32(task + 32 + 4 * k, mem.f32(boss + 724 + 4 * k) + mem.f32(task + 940 + 4 * k));
    if (mem.u8(kReleased) == 1) {
      mem.set32(task + 820, 0);
      mem.set32(task + 136, kFallAcceleration);
      mem.set16(task + 96, 1);
    }
  }
  if (mem.s16(task + 96) == 1) {
    const bool pushed = mem.u8(kPushed) == 1;
    // +820 makes the sound play once, on the first falling frame on which the push flag is seen.
    if (pushed && mem.u32(task + 820) == 0) {
      sound_cue(first ? kFirstCaptiveCue : kSecondCaptiveCue);
      mem.set32(task + 820, 1);
    }
    // The view follows the second captive alone. It is set before the sideways push below, so on
    // the frame of the push it still uses the old place.
    if (pushed && !first && mem.u8(kCameraFree) == 0) {
      // The camera looks straight down after the second captive.
      const F x = mem.f32(task + 32), z = mem.f32(task + 40);
      mem.setf32(L::kCameraEye, x);
      mem.setf32(L::kCameraEye + 4, mem.f32(boss + 36) - 10);
      mem.setf32(L::kCameraEye + 8, z);
      mem.setf32(L::kCameraAim, x);
      mem.setf32(L::kCameraAim + 4, kCaptiveFloor);
      mem.setf32(L::kCameraAim + 8, z);
    }
    // +796 makes the push a single jump of 50 in x and -150 in z; without it the captive would be
    // shifted on every frame.
    if (pushed && mem.u32(task + 796) == 0) {
      mem.set32(task + 796, 1);
      mem.setf32(task + 32, mem.f32(task + 32) + 50.0f);
      mem.setf32(task + 40, mem.f32(task + 40) - 150.0f);
      if (first) set_motion(task, kPushedMotion);
    }
    const F v = mem.f32(task + 124) + mem.f32(task + 136);
    mem.setf32(task + 124, v);
    const F y = mem.f32(task + 36) + v;
    mem.setf32(task + 36, y);
    // Looks one step ahead: at -595 with a speed of -6 the next height would be -601, so it is
    // removed now and not drawn below the floor.
    if (y + v < kCaptiveFloor) {
      body_free_parts(task);
      return task_exit();
    }
  }
  object_draw(task);
  mem.set32(task + 248, mem.u32(task + 248) + 1);
  mem.set32(task + 268, mem.u32(task + 268) + 1);
}

// The count at +80 is lowered first and then tested. A tick sounds at each multiple of 60, 0
// included, and the task ends when the count goes below 0.
template <class L>
void Game<L>::hangedman_intro_effect(U task) {
  switch (mem.s16(task + 96)) {
    case 0: mem.set16(task + 96, 1); [[fallthrough]];
    case 1: {
      const I left = mem.s32(task + 80) - 1;
      mem.set32(task + 80, static_cast<U>(left));
      if (left % 60 == 0) sound_cue(kTickCue);
      if (left < 0) task_exit();
      return;
    }
    default: return;
  }
}

template <class L>
void Game<L>::hangedman_intro_effect_spawn(U n) {
  const U task = task_create(kIntroSoundTask, 968);
  task_clear_work(task);
  mem.set16(task + 96, 0);
  // 61 * n gives n = 1 a first count of 60: one tick at once, one more at 0, and the task ends on
  // the frame after.
  mem.set32(task + 80, 61 * n);
}

template void Game<A>::hangedman_intro(U);
template void Game<A>::hangedman_rematch_intro(U);
template void Game<A>::hangedman_fight_begin(U);
template void Game<A>::hangedman_death_fall(U);
template void Game<A>::hangedman_death_effect(U);
template void Game<A>::hangedman_explosion(U);
template void Game<A>::hangedman_captives();
template void Game<A>::hangedman_captive_frame(U);
template void Game<A>::hangedman_intro_effect(U);
template void Game<A>::hangedman_intro_effect_spawn(U);

}  // namespace vesk::port
