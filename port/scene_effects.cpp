// Small scene objects of the event scripts: the falling drip list in front of
// the camera, the hanging room object that sways, shakes, falls and blinks
// away while publishing its position, the dropped weapon, the breaking glass,
// the countdown and the sound repeat; and the sine these objects take.
#include "port/game.h"

namespace vesk::port {

namespace {

// The room object's position for others, and the one of the frame before.

constexpr std::uint32_t kDripListFrame = 0x3650, kRoomFrame = 0x2FC0, kWeaponFrame = 0x61E30;
// Both masks test the word at +88. Setting up the weapon stores 0x401, which holds bit 0, and a
// frame counts as shot when bit 1 or bit 2 is also set.
constexpr std::uint32_t kHittable = 1u, kShotBits = 6u;
constexpr std::uint32_t kDripModel = 1988, kRoomModel = 3303, kWeaponModel = 712;
constexpr std::uint32_t kGlassFirst = 3451, kGlassLast = 3549;
constexpr float kGravity = -0.027222f;
constexpr std::int32_t kDrips = 20, kShake = 85, kBlink = 120;

}  // namespace

// Either path clears the output first and leaves the sine in its first word, the only one
// scene_sin reads.
template <class L>
void Game<L>::pm_sin_1b(U angle, Gxu::Out& out) {
  if (!pc_path()) {
    out = Gxu::Out{};
    copro(27, &angle, 1, out);
    return;
  }
  out = Gxu::Out{};
  out.putf(pc_trig(angle, 0));
}

template <class L>
typename Game<L>::F Game<L>::scene_sin(U angle) {
  Gxu::Out out;
  pm_sin_1b(angle, out);
  return out.f(0);
}

// Chains twenty drips through the word at +860, with the list task's own +860 as the head and 0
// ending the chain. Each drip is a separate allocation that the frame routine must free. Start
// delays are 0 to 70 in tens, so the drips do not begin together.
template <class L>
void Game<L>::kind173_list(U list) {
  mem.set32(list + 796, 0);
  mem.set32(list, kDripListFrame);
  U link = list + 860;
  for (I j = 1; j <= kDrips; ++j) {
    const U drip = mem_alloc(968);
    task_clear_work(drip);
    mem.set32(link, drip);
    link = drip + 860;
    mem.set32(drip + 796, static_cast<U>(j));
    const U r = rand();
    mem.set16(drip + 96, 0);
    mem.set32(drip + 860, 0);
    mem.set32(drip + 80, (r & 7) * 10);
  }
}

template <class L>
void Game<L>::kind173_list_frame(U list) {
  if (mem.u8(L::kItemFlags + 5) != 0) {
    for (U drip = mem.u32(list + 860); drip != 0;) {
      // The link lives inside the block being freed, so it has to be read first.
      const U next = mem.u32(drip + 860);
      mem_free(drip);
      drip = next;
    }
    return task_exit();
  }
  // While hiding, drips 11 to 20 keep falling and restarting but are neither drawn nor given a
  // splash, so they come back in mid-course.
  const bool hiding = mem.u8(L::kItemFlags + 176) == 1 && mem.u8(L::kItemFlags + 180) == 0;
  const F floor = mem.f32(L::kDefaultFloor);
  for (U drip = mem.u32(list + 860); drip != 0; drip = mem.u32(drip + 860)) {
    const bool hidden = hiding && mem.s32(drip + 796) > 10;
    if (mem.s16(drip + 96) == 0) {
      const I delay = mem.s32(drip + 80);
      mem.set32(drip + 80, static_cast<U>(delay - 1));
      // The test uses the count before the decrement: a delay of 10 starts on the tenth frame, and
      // delays of 0 and 1 both start on the first.
      if (delay < 2) mem.set16(drip + 96, 1);
    }
    // The states are tested in order, so a drip whose delay runs out is placed, moved and drawn in
    // one frame. One that lands goes back to state 1 after this test and is placed again on the
    // next frame.
    if (mem.s16(drip + 96) == 1) {
      const Gxu::Out eye = boss_stored_xform(0, mem.u32(L::kCameraPosition), fbits(22.0f), mem.u32(L::kCameraPosition + 8));
      // The offsets are added between the two stored transforms: -35 to 35 on the first axis and
      // 10 to 80 on the third, both in tens. The second transform's result becomes the drip's
      // position.
      mem.setf32(drip + 56, eye.f(0) + 35.0f - static_cast<F>((rand() & 7) * 10));
      mem.setf32(drip + 60, eye.f(1));
      mem.setf32(drip + 64, eye.f(2) + static_cast<F>((rand() & 7) * 10) + 10.0f);
      const Gxu::Out at = boss_stored_xform(1, mem.u32(drip + 56), mem.u32(drip + 60), mem.u32(drip + 64));
      for (U k = 0; k < 3; ++k) mem.set32(drip + 32 + 4 * k, at.words[k]);
      const U r = rand();
      mem.set16(drip + 96, 2);
      // Gives 1, 3, 5 or 7, used below as the middle of the three scale words.
      mem.setf32(drip + 148, static_cast<F>((r & 3) * 2 + 1));
    }
    if (mem.s16(drip + 96) == 2) {
      mem.setf32(drip + 36, mem.f32(drip + 36) - 2.0f);
      if (mem.f32(drip + 36) <= floor) {
        if (!hidden) splash_9f1_spawn(mem.u32(drip + 32), fbits(floor), mem.u32(drip + 40));
        mem.set16(drip + 96, 1);
      }
    }
    if (hidden) continue;
    gx(5);
    prop_translate(drip);
    gx(20, {1536});
    gx(19, {fbits(3.0f), mem.u32(drip + 148), fbits(3.0f)});
    geo_draw_model(kDripModel);
    gx(6);
  }
}

// The position is published here as well, so the first frame has a value to copy as the previous
// one.
template <class L>
void Game<L>::kind180_room_object(U obj) {
  mem.setf32(L::kRoomObjectAt, 0.0f);
  mem.setf32(L::kRoomObjectAt + 4, 30.0f);
  mem.setf32(L::kRoomObjectAt + 8, 5.0f);
  mem.setf32(obj + 32, 0.0f);
  mem.setf32(obj + 36, 30.0f);
  mem.setf32(obj + 40, 5.0f);
  mem.set32(obj + 80, kBlink);
  mem.set16(obj + 92, 0);
  mem.set32(obj, kRoomFrame);
  obj_kind180_draw(obj);
}

template <class L>
void Game<L>::obj_kind180_draw(U obj) {
  gx(5);
  prop_translate(obj);
  gx(22, {mem.u32(obj + 52)});
  gx(21, {mem.u32(obj + 48)});
  gx(20, {mem.u32(obj + 44)});
  prop_scale(1.3f);
  geo_draw_model(kRoomModel);
  draw_fade_begin(0);
  gx(119, {3});
  geo_draw_model(mem.u32(obj + 84));
  geo_send_words(0, 31, 0x7A0);
  gx(6);
}

// State at +92: 0 sways, 1 shakes, 2 falls, 3 lies blinking. The tests run in order, so a change
// of state takes effect in the same frame, except for the landing.
template <class L>
void Game<L>::kind180_room_object_frame(U obj) {
  // Must run before any movement, since the published position is overwritten further down.
  for (U k = 0; k < 12; k += 4) mem.set32(L::kRoomObjectBefore + k, mem.u32(L::kRoomObjectAt + k));
  const auto add = [&](U at, I d) {
    const U v = mem.u32(at) + static_cast<U>(d);
    mem.set32(at, v);
    return v;
  };
  if (mem.s16(obj + 92) == 0) {
    mem.set32(obj + 84, kRoomModel);
    mem.setf32(obj + 32, 1.2f * scene_sin(add(obj + 68, 512)));
    mem.setf32(obj + 40, 0.05f * scene_sin(add(obj + 76, 512)));
    if (mem.u8(L::kItemFlags + 3) != 0) {
      mem.set32(obj + 68, 0);
      mem.set32(obj + 80, kShake);
      mem.set32(obj + 76, 0);
      mem.set32(obj + 800, 0);
      mem.set32(obj + 804, 16);
      sound_cue(0xA0121F);
      sound_cue(0xA01323);
      mem.set16(obj + 92, 1);
    }
  }
  if (mem.s16(obj + 92) == 1) {
    const U a = add(obj + 68, -768);
    const I c = mem.s32(obj + 804);
    mem.set32(obj + 804, static_cast<U>(c + 1));
    // The step grows by one each frame, from 784 on the first to 868 on the 85th, so this shake
    // quickens while the other angle keeps a steady 768.
    const U b = add(obj + 76, -c - 768);
    mem.setf32(obj + 32, 0.4f * scene_sin(a));
    mem.setf32(obj + 40, 15.0f * scene_sin(b));
    const I left = mem.s32(obj + 80);
    mem.set32(obj + 80, static_cast<U>(left - 1));
    if (left <= 1) {
      mem.setf32(obj + 136, kGravity);
      // Raised in the frame the fall begins.
      mem.set8(L::kItemFlags + 4, 1);
      mem.set16(obj + 92, 2);
    }
  }
  bool landed = false;
  if (mem.s16(obj + 92) == 2) {
    add(obj + 44, -256);
    const F floor = mem.f32(L::kDefaultFloor);
    if (mem.f32(obj + 36) > floor) {
      // Gravity joins the speed before the speed moves the object. From height 30, with a floor of
      // 0 and no starting speed, it lands on the 47th falling frame.
      const F v = mem.f32(obj + 124) + mem.f32(obj + 136);
      mem.setf32(obj + 40, mem.f32(obj + 40) - 0.75f);
      mem.setf32(obj + 36, mem.f32(obj + 36) + v);
      mem.setf32(obj + 124, v);
      if (mem.f32(obj + 36) <= floor) {
        mem.set32(obj + 76, 256);
        mem.set32(obj + 80, kBlink);
        mem.setf32(obj + 36, floor);
        sound_cue(0xA0122B);
        sound_cue(0xA01231);
        mem.set16(obj + 92, 3);
        landed = true;
      }
    }
  }
  for (U k = 0; k < 12; k += 4) mem.set32(L::kRoomObjectAt + k, mem.u32(obj + 32 + k));
  // Lying starts in the frame after the landing, which is drawn as a fall.
  if (mem.s16(obj + 92) != 3 || landed) return obj_kind180_draw(obj);
  const I left = mem.s32(obj + 80) - 1;
  mem.set32(obj + 80, static_cast<U>(left));
  // The count goes 119, 118 and so on, and odd values are drawn. At -1 the low bit is set too, so
  // the object is drawn once more as the task ends, on the 121st lying frame.
  if ((left & 1) != 0) obj_kind180_draw(obj);
  if (left < 0) task_exit();
}

template <class L>
void Game<L>::kind140_dropped_weapon(U obj) {
  mem.set32(obj + 88, 0x401);
  mem.set32(obj + 84, kWeaponModel);
  mem.setf32(obj + 148, 0.5f);
  mem.setf32(obj + 144, 3.5f);
  mem.setf32(obj + 136, kGravity);
  mem.set32(obj + 80, 60);
  mem.setf32(obj + 124, 0.0f);
  mem.setf32(obj + 128, 0.0f);
  mem.set32(obj, kWeaponFrame);
}

// A shot in the air replaces the speed instead of adding to it, so each one throws the weapon up
// afresh: 0.3 less gravity gives a rise of about 0.273 in that frame.
template <class L>
void Game<L>::kind140_dropped_weapon_frame(U obj) {
  const U flags = mem.u32(obj + 88);
  if ((flags & kHittable) != 0 && (flags & kShotBits) != 0) {
    sound_cue(0xA01259);
    mem.setf32(obj + 120, 0.1f);
    mem.setf32(obj + 124, 0.3f);
    mem.setf32(obj + 128, 0.5f);
  }
  const F floor = mem.f32(L::kDefaultFloor);
  if (mem.f32(obj + 36) > floor) {
    const F v = mem.f32(obj + 124) + mem.f32(obj + 136);
    mem.set32(obj + 44, mem.u32(obj + 44) + 0x800);
    mem.set32(obj + 48, mem.u32(obj + 48) + 0x800);
    mem.setf32(obj + 32, mem.f32(obj + 32) + mem.f32(obj + 120));
    mem.setf32(obj + 124, v);
    mem.setf32(obj + 40, mem.f32(obj + 40) + mem.f32(obj + 128));
    mem.setf32(obj + 36, mem.f32(obj + 36) + v);
  } else {
    // Reached on the frame after the height meets or passes the floor. The height is clamped and
    // the angles fixed, and only now does the count of 60 run.
    mem.set32(obj + 48, 0);
    mem.setf32(obj + 36, floor);
    mem.set32(obj + 52, 0);
    mem.set32(obj + 44, 0x8000);
    const I left = mem.s32(obj + 80);
    mem.set32(obj + 80, static_cast<U>(left - 1));
    if (left < 2) task_exit();
  }
  obj_model_draw_colour(obj);
  const Gxu::Out view = gx(26, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40)});
  for (U k = 0; k < 3; ++k) mem.set32(obj + 56 + 4 * k, view.words[k]);
  // Clearing the shot bits makes each hit count once; bit 0 stays, so the weapon can be hit again.
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kShotBits);
  depth_list_add(obj);
}

template <class L>
void Game<L>::kind170_glass_break(U obj) {
  if (mem.s16(obj + 96) == 0) {
    mem.setf32(obj + 32, 248.5f);
    mem.setf32(obj + 36, 1.0642f);
    mem.setf32(obj + 40, 565.083f);
    mem.set32(obj + 84, kGlassFirst);
    mem.set16(obj + 96, 1);
    sound_cue(0xA01101);
  }
  // The model is advanced before drawing, so 3452 to 3549 are shown over 98 frames and the next
  // run ends the task.
  const U m = mem.u32(obj + 84);
  mem.set32(obj + 84, m + 1);
  if (m == kGlassLast) return task_exit();
  gx(5);
  prop_translate(obj);
  geo_draw_model(mem.u32(obj + 84));
  gx(6);
}

// A count down from a start, a cue at each new value that is a multiple of
// `every`; the task ends once the count falls below 0.
template <class L>
void Game<L>::scene_countdown(U obj, I start, I every, U cue) {
  if (mem.s16(obj + 96) == 0) {
    mem.set32(obj + 80, static_cast<U>(start));
    mem.set16(obj + 96, 1);
  }
  // The count drops before the test, so the start value itself gives no cue. The divisor must not
  // be 0.
  const I left = mem.s32(obj + 80) - 1;
  mem.set32(obj + 80, static_cast<U>(left));
  if (left >= 0 && left % every == 0) sound_cue(cue);
  if (left < 0) task_exit();
}

template <class L>
void Game<L>::kind78_delay(U obj) {
  // A parameter of 1 starts at 61 and cues at 60 and 0; 2 starts at 122 and cues at 120, 60 and 0.
  // With 0 the task ends at once, silent.
  scene_countdown(obj, mem.s16(obj + 112) * 61, 60, 0xA01352);
}

template <class L>
void Game<L>::kind075_sound_repeat(U obj) {
  // Cues fall at 45, 30, 15 and 0, four in all, and the 61st run ends the task.
  scene_countdown(obj, 60, 15, 0xA01250);
}

// The template bodies live in this source file, so other units can link only to what is
// instantiated here; a new method needs its own line.
template void Game<A>::pm_sin_1b(U, Gxu::Out&);
template typename Game<A>::F Game<A>::scene_sin(U);
template void Game<A>::scene_countdown(U, I, I, U);
template void Game<A>::kind173_list(U);
template void Game<A>::kind173_list_frame(U);
template void Game<A>::kind180_room_object(U);
template void Game<A>::obj_kind180_draw(U);
template void Game<A>::kind180_room_object_frame(U);
template void Game<A>::kind140_dropped_weapon(U);
template void Game<A>::kind140_dropped_weapon_frame(U);
template void Game<A>::kind170_glass_break(U);
template void Game<A>::kind78_delay(U);
template void Game<A>::kind075_sound_repeat(U);

}  // namespace vesk::port
