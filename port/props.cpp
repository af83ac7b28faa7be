// Props: the shootable scenery. Every prop starts at prop_object, which fills
// its record from the prop's ROM row and hands it to the routine its number
// selects; most run prop_default. A prop lives through its schedule and its
// lifetime in event steps, takes hits stage by stage (a cue, an impact mark,
// the hit effect of its number) and breaks at the stage whose model word is
// 0, leaving its drop. The drawing steps here serve every prop-like object.
#include <algorithm>

#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kImpactMark = 0x42F20;
constexpr std::uint32_t kBookshelfTopple = 0x3E800;
constexpr std::int32_t kShelfFallEvent = 5, kShelfFallFrame = 130;
constexpr std::uint32_t kLightPort = 0x8000A0, kLightWords = 0x804000, kLightSelect = 0xA0A;
constexpr std::uint32_t kHittable = 1u << 0, kShotBits = 6u << 0, kShotByFirst = 1u << 1;
constexpr std::uint32_t kKeepHeight = 1u << 12, kGlow = 1u << 26, kIgnoreHits = 1u << 30;
constexpr std::uint32_t kGroupMember = 1u << 31;
// Values of a stage word in the prop's row that are not models: 0 breaks the prop at this hit, and
// -1 makes the stage refuse hits.
constexpr std::int32_t kBreaks = 0, kIgnores = -1;
constexpr std::int32_t kProjection = 496;  // the screen's projection distance
constexpr std::uint32_t kSideModel = 5024;      // beside props 11 and 12
constexpr std::uint32_t kCandleModel = 3341;    // on prop 26
constexpr std::uint32_t kLoopFirst = 2566, kLoopLast = 2594;  // prop 69's models

// Props that PC Mode and boss mode leave out.
constexpr std::int32_t kPcSkipped[] = {5, 10, 11, 12, 13, 14, 41, 59, 64, 70, 71, 82, 83, 91};
// Props whose impact mark is model 139 instead of 117.
constexpr std::int32_t kMark139[] = {0, 3, 5, 8, 20, 24, 43, 46, 47, 48, 49, 50, 51, 56, 57, 82, 85, 91};
constexpr std::int32_t kFlatMark[] = {53, 56, 57, 67};

// A named array doesn't convert to an initializer_list, so the tables above need the second form
// and the lists written in a call use this one.
bool among(std::int32_t n, std::initializer_list<std::int32_t> list) {
  return std::find(list.begin(), list.end(), n) != list.end();
}
template <std::size_t N>
bool among(std::int32_t n, const std::int32_t (&list)[N]) {
  return std::find(list, list + N, n) != list + N;
}

}  // namespace

// The PC path multiplies by a rounded reciprocal, which can differ from the division in the last
// bit. There d must be 10, 100, 1000 or 10000, since any other divisor is taken as 10000.
template <class L>
typename Game<L>::F Game<L>::prop_scaled(I k, I d) const {
  if (!pc_path()) return static_cast<F>(k) / static_cast<F>(d);
  const F inverse = d == 10 ? 0.1f : d == 100 ? 0.01f : d == 1000 ? 0.001f : 0.0001f;
  return static_cast<F>(k) * inverse;
}

template <class L>
void Game<L>::prop_object(U obj) {
  const I prop = mem.s16(obj + 204);
  if (pc_path() && among(prop, kPcSkipped)) return task_exit();
  // This must run before the switch below, because it clears +760 and +776 to +824, where some
  // props then put their own values.
  prop_init(obj);
  if ((mem.u32(obj + 88) & kKeepHeight) == 0)
    mem.setf32(obj + 36, mem.f32(L::kDefaultFloor) + mem.f32(prop_row(obj) + 44));
  const U area = mem.u8(L::kArea);
  switch (prop) {
    case 27:
    case 28:
    case 29:
      if (mem.u8(L::kBlood) != 0) mem.set32(obj + 84, mem.u32(obj + 84) + 1);
      break;
    case 69:
      // The camera frame after which prop069_powa ends the prop. In other areas it stays 0, so the
      // prop ends once the camera frame is above 0.
      if (area == 3) mem.setf32(obj + 780, 99.0f);
      if (area == 9) mem.setf32(obj + 780, 268.0f);
      if (area == 11 || area == 12) mem.setf32(obj + 780, 1048.0f);
      break;
    case 83:
      // Starting values for prop083_kyochuu: the model step, whose sign it turns at each end pose,
      // and the length of the first pause.
      mem.set32(obj + 760, 1);
      mem.set32(obj + 824, 5);
      break;
    case 107: {
      mem.set8(L::kItemGroupCount, 0);
      const I r = static_cast<I>(rand());
      // A group size of 0 or less would divide by zero: nobody is picked.
      const I size = mem.s16(obj + 112);
      // The pick counts from 0 in the order the group's members break: with r = 17 and a size of 5
      // it is 2, so the third one broken leaves its drop.
      mem.set8(L::kItemGroupPick, static_cast<std::uint8_t>(size > 0 ? r % size : 0));
      break;
    }
    case 108:
      mem.set32(obj + 84, mem.u32(obj + 84) + rand() % 49);
      break;
    default:
      break;
  }
  if (mem.u8(L::kChapter) == 1 && (area == 13 || area == 14) && prop == 8)
    mem.set32(obj, kBookshelfTopple);
  else
    mem.set32(obj, mem.u32(L::kPropRoutines + 4 * static_cast<U>(prop)));
}

// Fills the record from the prop's row: the first model at +0, the word for +144 at +20 and the
// scale at +40. The words for later stages follow at +4 and +24, and prop_default reads them by
// stage.
template <class L>
void Game<L>::prop_init(U obj) {
  const U row = prop_row(obj);
  // Bits are added and not assigned, so the flags the record came with, such as kKeepHeight, the
  // drop bits and the group bit, survive.
  mem.set32(obj + 88, mem.u32(obj + 88) | 0x401);
  mem.set32(obj + 84, mem.u32(row));
  mem.set32(obj + 144, mem.u32(row + 20));
  mem.set8(obj + 742, 0);
  mem.set32(obj + 80, 0);
  mem.set32(obj + 148, mem.u32(row + 40));
  mem.set32(obj + 756, 0);
  mem.set32(obj + 760, 0);
  // Thirteen words, among them the stage at +812 and the count of lived events at +816.
  for (U at = 776; at <= 824; at += 4) mem.set32(obj + at, 0);
  mem.set16(obj + 106, 0);
  // A prop starts shown, so the first entry of its schedule hides it.
  mem.set32(obj + 752, 1);
  mem.set32(obj + 748, static_cast<U>(static_cast<I>(mem.s8(L::kEventIndex))));
}

// A step of the lifetime at each change of the event index: true once the
// object has lived through +112 changes and sees another.
template <class L>
bool Game<L>::prop_life_over(U obj) {
  const I event = mem.s8(L::kEventIndex);
  // Only a change counts, not its size: an index that jumps from 2 to 5 is one step of the
  // lifetime.
  if (event == mem.s32(obj + 748)) return false;
  mem.set32(obj + 748, static_cast<U>(event));
  const I lived = mem.s32(obj + 816);
  mem.set32(obj + 816, static_cast<U>(lived + 1));
  // Compares the count from before this change: with +112 at 2 the first two changes return false
  // and the third true, and with 0 the first change already ends the object.
  return lived >= mem.s16(obj + 112);
}

template <class L>
void Game<L>::prop_schedule_update(U obj) {
  if (prop_life_over(obj)) return task_exit();
  const I schedule = mem.s16(obj + 100);
  // A schedule number of 0 or less means the prop has none and stays shown until its lifetime is
  // over; number 25 is treated the same way in area 7.
  if (schedule <= 0 || (schedule == 25 && mem.u8(L::kArea) == 7)) return;
  const U row = L::kPropSchedules + 16 * static_cast<U>(schedule);
  const auto entry = [&] { return mem.s16(row + 2 * mem.u32(obj + 756)); };
  // The fraction is dropped, so 158.9 matches an entry of 158. The match is for equality, so an
  // entry the camera skips over is never taken and the schedule waits there.
  const auto frame = static_cast<std::int16_t>(util::truncToInt32(mem.f32(L::kCameraFrame)));
  if (frame == entry()) {
    mem.set32(obj + 756, mem.u32(obj + 756) + 1);
    mem.set32(obj + 752, static_cast<U>(1 - mem.s32(obj + 752)));
  }
  // The entry is read again after the step above. With the entries 120 and -1 the prop hides at
  // frame 120, finds -1 next and ends in the same frame; a shown prop whose next entry is -1
  // stays.
  if (mem.s32(obj + 752) == 0 && entry() == -1) task_exit();
}

template <class L>
void Game<L>::prop_default(U obj) {
  prop_schedule_update(obj);
  const I prop = mem.s16(obj + 204);
  if (mem.u8(L::kChapter) == 0 && mem.u8(L::kArea) == 7 && mem.s8(L::kEventIndex) == 2 && prop != 7 &&
      mem.f32(L::kCameraFrame) > 170.0f)
    return task_exit();
  // A hidden prop, or one with +742 set, takes no hit and isn't drawn. Its shot bits are left as
  // they are, since prop_shootable at the end isn't reached.
  if (mem.s32(obj + 752) == 0 || mem.u8(obj + 742) != 0) return;
  const U row = prop_row(obj);
  if ((mem.u32(obj + 88) & kIgnoreHits) == 0) {
    const U flags = mem.u32(obj + 88);
    const I stage = mem.s32(obj + 812);
    const U stageAt = 4 * static_cast<U>(stage);
    const I flagIndex = mem.s16(obj + 206);
    const bool shot = (flags & kHittable) != 0 && (flags & kShotBits) != 0 && mem.s32(row + 4 + stageAt) != kIgnores;
    // Prop 43 also takes a hit without a shot, once the item flag that +206 names is up; index 0
    // stands for no flag. That is why the mark and the impact, which need a shooter, are left out
    // for it below.
    const bool flagged = prop == 43 && flagIndex != 0 && mem.u8(L::kItemFlags + static_cast<U>(flagIndex)) != 0;
    if (shot || flagged) {
      sound_cue(mem.u32(row + 68));
      if (prop != 43) {
        prop_mark_point(obj);
        prop_bullet_impact(obj);
      }
      // The effect runs while the record still holds the old stage and model, so the pieces come
      // from the prop as it looked when hit.
      prop_hit_effect(obj);
      mem.set32(obj + 812, static_cast<U>(stage + 1));
      // Stage n reads the word at +4 + 4n. With the words 120 and 0 the first hit changes the
      // model to 120 and the second breaks the prop.
      const I next = mem.s32(row + 4 + stageAt);
      if (next == kBreaks) return prop_break(obj);
      // Prop 51 only moves on to the next model; its stage word serves just to tell whether the
      // hit breaks it or is refused.
      if (prop == 51)
        mem.set32(obj + 84, mem.u32(obj + 84) + 1);
      else
        mem.set32(obj + 84, static_cast<U>(next));
      mem.set32(obj + 144, mem.u32(row + 24 + stageAt));
    }
  }
  prop_light0();
  gx(5);
  prop_place_xyz(obj);
  prop_scale(mem.f32(obj + 148));
  geo_draw_model(mem.u32(obj + 84));
  if (prop == 11 || prop == 12) geo_draw_model(kSideModel);
  if (prop == 26) {
    gx(18, {fbits(0.0f), fbits(3.5f), fbits(2.0f)});
    geo_draw_model(kCandleModel);
  }
  if ((mem.u32(obj + 88) & kGlow) != 0) prop_glow(mem.u32(obj + 84));
  gx(6);
  // Comes last because it clears the shot bits: cleared before the test above they would lose the
  // hit, and left set they would count it again next frame.
  if ((mem.u32(obj + 88) & kIgnoreHits) == 0) prop_shootable(obj);
}

// What an accepted hit does besides the cue and the mark, by prop number.
template <class L>
void Game<L>::prop_hit_effect(U obj) {
  const I prop = mem.s16(obj + 204);
  // The flag stays on the record, so a prop that survives the hit is drawn with the glow in later
  // frames too.
  const auto glow = [&] { mem.set32(obj + 88, mem.u32(obj + 88) | kGlow); };
  if (among(prop, {3, 81, 82, 91, 116, 117})) return prop_break_pieces(obj);
  if (among(prop, {24, 46, 47, 48, 49, 50, 109, 110, 111, 112, 113, 114, 115, 118}))
    return prop_collapse_anim_spawn(obj);
  switch (prop) {
    case 8:
      glow();
      prop_bookshelf_collapse(obj);
      return;
    case 10:
      prop_spurt_spawn(obj);
      return;
    case 13:
    case 51:
      prop_hit_drop(obj);
      return;
    case 16:
      return prop_skull_burst(obj);
    case 18:
      return prop018_kkkdolam_break(obj);
    case 26:
    case 86:
      return;
    case 43:
      glow();
      prop_bookshelf_collapse(obj);
      prop_bookshelf_remains(obj);
      return;
    case 52:
    case 59:
      return prop_statue_break(obj);
    case 65:
    case 66:
    case 70:
    case 72:
      // Prop 70 always throws its lid, 66 only when its z angle is 0xC000, three quarters of a
      // turn, and 65 and 72 always tumble.
      if (prop == 70 || (prop == 66 && mem.u32(obj + 52) == 0xC000)) {
        prop_lid_fly(obj);
        return;
      }
      return prop_tumble_copy(obj);
    case 71:
      prop_tumble_copy(obj);
      // The second copy is made from the changed record: model 4447, 7.6 higher. prop_default sets
      // the model anew if the prop survives, but the added height stays.
      mem.set32(obj + 84, 4447);
      mem.setf32(obj + 36, mem.f32(obj + 36) + 7.6f);
      return prop_tumble_copy(obj);
    case 73:
      prop_tumble_copy(obj);
      return prop_plate_shards(obj);
    default:
      return prop_break_anim_spawn(obj);
  }
}

// The breaking stage: the horde mode is told, the drop left, the stage flags
// of the chapter-2 bookshelf raised, and the prop ends.
template <class L>
void Game<L>::prop_break(U obj) {
  prop_broken(obj);
  const U flags = mem.u32(obj + 88);
  bool drops = true;
  if ((flags & kGroupMember) != 0) {
    const std::uint8_t count = mem.u8(L::kItemGroupCount);
    // With a pick of 2, the members that break at counts 0 and 1 leave nothing and the one at
    // count 2 leaves its drop. Props outside a group skip this and keep drops true.
    drops = count == mem.u8(L::kItemGroupPick);
    // Counted before the drop: in chapter 3 the drop ends this task.
    mem.set8(L::kItemGroupCount, static_cast<std::uint8_t>(count + 1));
  }
  if (drops) {
    // At most one drop is left: bit 5 goes before bit 6, and bit 6 before bit 7.
    if ((flags & (1u << 5)) != 0)
      prop_drop_life_item(obj);
    else if ((flags & (1u << 6)) != 0)
      prop_drop_gold_coin(obj);
    else if ((flags & (1u << 7)) != 0)
      prop_drop_gold_frog(obj);
  }
  if (mem.s16(obj + 204) == 8 && mem.u8(L::kChapter) == 1 && mem.u8(L::kArea) == 4) {
    const I event = mem.s8(L::kEventIndex);
    // The shot bits are still set here, since a breaking prop doesn't get to prop_shootable. When
    // both shooters hit, the first one's flag, 0x10, is raised.
    if (event == 2) mem.set8(L::kItemFlags + ((flags & kShotByFirst) != 0 ? 0x10 : 0x11), 1);
    if (event == 6) mem.set8(L::kItemFlags + 0x12, 1);
  }
  task_exit();
}

template <class L>
void Game<L>::prop_shootable(U obj) {
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kShotBits);
  prop_mark_point(obj);
  depth_list_add(obj);
}

template <class L>
void Game<L>::prop_bullet_impact(U prop) {
  const I n = mem.s16(prop + 204);
  const U m = task_create(kImpactMark, 968);
  mem.set32(m + 84, among(n, kMark139) ? 139 : 117);
  mem.set32(m + 80, 0);
  mem.set32(m + 44, among(n, kFlatMark) ? 0 : 0x4000);
  mem.set32(m + 52, rand());
  mem.setf32(m + 148, n == 90 ? 20.0f : 1.0f);
  // When both shot bits are set the mark goes to the first shooter, whereas prop_shooter draws one
  // of the two at random.
  const bool first = (mem.u32(prop + 88) & kShotByFirst) != 0;
  mem.set32(m + 776, first ? 0 : 1);
  // The shot's screen point at the prop's depth, back into the world.
  const F d = mem.f32(prop + 64);
  const U seat = seat_record(first ? 0 : 1);
  const F sx = static_cast<F>(mem.s16(seat + 48)), sy = static_cast<F>(mem.s16(seat + 50));
  const F projection = static_cast<F>(kProjection);
  gx(116, {1});
  // Undoes the perspective division: at depth 992 a screen x of 100 becomes 992 * 100 / 496 = 200.
  const Gxu::Out p = gx(26, {fbits(d * sx / projection), fbits(d * sy / projection), fbits(d)});
  gx(6);
  for (U k = 0; k < 3; ++k) mem.set32(m + 32 + 4 * k, p.words[k]);
  // Only x and y are kept from the shot's point; z is the prop's own.
  mem.set32(m + 40, mem.u32(prop + 40));
}

template <class L>
void Game<L>::prop_bullet_impact_mark(U m) {
  const I c = mem.s32(m + 80);
  mem.set32(m + 80, static_cast<U>(c + 1));
  // The mark is drawn for 21 frames, with c from 0 to 20. The count has already been raised when
  // the model is chosen, so a base of 117 shows 118 to 138 and 139 shows 140 to 160.
  if (c > 20) return task_exit();
  gx(5);
  prop_translate(m);
  prop_billboard();
  gx(22, {mem.u32(m + 52)});
  gx(20, {mem.u32(m + 44)});
  prop_scale(mem.f32(m + 148));
  geo_draw_model(mem.u32(m + 84) + mem.u32(m + 80));
  gx(6);
}

template <class L>
void Game<L>::prop_light(I set) {
  const U at = L::kLightSets + 12 * static_cast<U>(set);
  hw_write32(kLightPort, kLightSelect);
  // The three words of the 12-byte set go one after another to the same address, after the select
  // word.
  for (U k = 0; k < 3; ++k) hw_write32(kLightWords, mem.u32(at + 4 * k));
}

// Applies the position first and then the angles at +44, +48 and +52. Turns about different axes
// don't commute, so another order would give another pose.
template <class L>
void Game<L>::prop_place_xyz(U obj) {
  prop_translate(obj);
  gx(20, {mem.u32(obj + 44)});
  gx(21, {mem.u32(obj + 48)});
  gx(22, {mem.u32(obj + 52)});
}

template <class L>
void Game<L>::prop_glow(U model) {
  gx(119, {3});
  draw_fade_begin(0);
  geo_draw_model(model);
  geo_send_words(0, 31, 1952);
}

template <class L>
void Game<L>::prop_billboard() {
  U words[9];
  for (U k = 0; k < 9; ++k) words[k] = mem.u32(L::kBillboardWords + 4 * k);
  Gxu::Out out;
  copro(135, words, 9, out);
}

template <class L>
void Game<L>::prop_draw(U obj) {
  prop_light0();
  gx(5);
  prop_place_xyz(obj);
  prop_scale(mem.f32(obj + 148));
  geo_draw_model(mem.u32(obj + 84));
  if ((mem.u32(obj + 88) & kGlow) != 0) prop_glow(mem.u32(obj + 84));
  gx(6);
}

template <class L>
void Game<L>::obj_model_draw_colour(U obj) {
  prop_light(mem.s16(obj + 106));
  gx(5);
  prop_place_xyz(obj);
  prop_scale(mem.f32(obj + 148));
  geo_draw_model(mem.u32(obj + 84));
  gx(6);
  // Puts the common light back, so what is drawn next doesn't take on this object's set.
  prop_light0();
}

template <class L>
bool Game<L>::prop_face_camera(U obj) {
  // Takes the angles of the line from the object to the camera's eye. The first becomes the y
  // angle, and when the second counts as flipped half a turn, 0x8000, is added and the caller is
  // told.
  const Gxu::Out a = gx(15, {fbits(mem.f32(L::kCameraEye) - mem.f32(obj + 32)),
                             fbits(mem.f32(L::kCameraEye + 4) - mem.f32(obj + 36)),
                             fbits(mem.f32(L::kCameraEye + 8) - mem.f32(obj + 40))});
  mem.set32(obj + 48, a.words[0]);
  const bool half = prop_pitch_flipped(a.words[1]);
  if (half) mem.set32(obj + 48, a.words[0] + 0x8000);
  return half;
}

template <class L>
void Game<L>::prop_view_pos(U obj, F x, F y, F z) {
  const Gxu::Out p = gx(26, {fbits(x), fbits(y), fbits(z)});
  for (U k = 0; k < 3; ++k) mem.set32(obj + 56 + 4 * k, p.words[k]);
}

template <class L>
typename Game<L>::F Game<L>::prop_mark_height(U obj) {
  // The height belongs to the current stage, so a call after prop_default has raised +812 gives
  // the next stage's height.
  return mem.f32(prop_row(obj) + 48 + 4 * mem.u32(obj + 812));
}

template <class L>
typename Game<L>::I Game<L>::prop_shooter(U obj) {
  const U flags = mem.u32(obj + 88);
  // Both bits set means both players hit in the same frame, and chance decides. With neither bit
  // set the answer is 1, so the result means something only after a hit.
  if ((flags & kShotBits) == kShotBits) return static_cast<I>(rand() % 2);
  return (flags & kShotByFirst) != 0 ? 0 : 1;
}

template <class L>
typename Game<L>::I Game<L>::prop_glow_phase() {
  const I g = mem.s32(L::kFrameCounter) % 32;
  // A triangle wave over 32 frames: 0, 2 and so on to 30 at g = 15, then 30 again at 16 and back
  // down to 0 at 31.
  return g < 16 ? 2 * g : 2 * (31 - g);
}

template <class L>
void Game<L>::obj_copy_pose(U dst, U src) {
  // Six words from +32: the three of the position and the three angles, copied as raw bits.
  for (U k = 0; k < 6; ++k) mem.set32(dst + 32 + 4 * k, mem.u32(src + 32 + 4 * k));
}

template <class L>
void Game<L>::obj_move_velocity(U obj) {
  for (U k = 0; k < 3; ++k) {
    // The acceleration at +132 is added before the move, so an object at rest already moves in its
    // first frame.
    const F v = mem.f32(obj + 120 + 4 * k) + mem.f32(obj + 132 + 4 * k);
    mem.setf32(obj + 120 + 4 * k, v);
    mem.setf32(obj + 32 + 4 * k, mem.f32(obj + 32 + 4 * k) + v);
  }
}

template <class L>
void Game<L>::prop069_powa(U obj) {
  if (mem.f32(L::kCameraFrame) > mem.f32(obj + 780)) return task_exit();
  prop_loop_model(obj, kLoopFirst, kLoopLast);
  prop_draw(obj);
}

// The toppling bookshelf stands drawn until the event scripts reach their
// fifth event, then falls apart 129 frames later.
template <class L>
void Game<L>::prop008_bookshelf_topple(U shelf) {
  I t = mem.s32(shelf + 80);
  // The event index is looked at only while the count is 0, so once begun the count runs on even
  // if the index changes.
  if (t == 0 && mem.s8(L::kEventIndex) == kShelfFallEvent) t = 1;
  mem.set32(shelf + 80, static_cast<U>(t));
  if (t <= 0) return prop_draw(shelf);
  mem.set32(shelf + 80, static_cast<U>(t + 1));
  if (t < kShelfFallFrame) return prop_draw(shelf);
  sound_cue(mem.u32(prop_row(shelf) + 68));
  prop_bookshelf_collapse(shelf);
  // The pieces and the remains are made from the shelf's record, so both calls come before the
  // task ends.
  prop_bookshelf_remains(shelf);
  task_exit();
}

// The method bodies are in this source file, so each one that other sources use has to be
// instantiated here; a new method without its line would fail at link time.
template typename Game<A>::F Game<A>::prop_scaled(I, I) const;
template void Game<A>::prop_object(U);
template void Game<A>::prop_init(U);
template bool Game<A>::prop_life_over(U);
template void Game<A>::prop_schedule_update(U);
template void Game<A>::prop_default(U);
template void Game<A>::prop_hit_effect(U);
template void Game<A>::prop_break(U);
template void Game<A>::prop_shootable(U);
template void Game<A>::prop_bullet_impact(U);
template void Game<A>::prop_bullet_impact_mark(U);
template void Game<A>::prop_light(I);
template void Game<A>::prop_place_xyz(U);
template void Game<A>::prop_glow(U);
template void Game<A>::prop_billboard();
template void Game<A>::prop_draw(U);
template void Game<A>::obj_model_draw_colour(U);
template bool Game<A>::prop_face_camera(U);
template void Game<A>::prop_view_pos(U, F, F, F);
template typename Game<A>::F Game<A>::prop_mark_height(U);
template typename Game<A>::I Game<A>::prop_shooter(U);
template typename Game<A>::I Game<A>::prop_glow_phase();
template void Game<A>::obj_copy_pose(U, U);
template void Game<A>::obj_move_velocity(U);
template void Game<A>::prop069_powa(U);
template void Game<A>::prop008_bookshelf_topple(U);

}  // namespace vesk::port
