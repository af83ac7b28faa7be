/*
 * Sets up props in emulated memory, runs their routines frame by frame and notes what they draw,
 * list and call. PropRow and PropRom fill the tables; PropStage binds routine addresses to
 * PropHost methods, and spawn makes tasks that frame runs through the task group. During the run
 * the overridden host calls append to models, calls, created and listed, which a test then reads.
 * Table rows have to be in memory before the frame that uses them. frame empties listed but lets
 * the other three grow.
 */
#include "tests/support/prop_stage.h"

#include <algorithm>
#include <bit>

#include "util/fconv.h"

namespace vesk::test {

using L = port::A;

// The floats within a row all differ, so a value taken from the wrong column stands out. Prop 3
// gets models 20030 to 20034, radii 4.25 to 4.5, centres 3.5 to 4, scale 4.75, height 3.375 and
// cue 0xA10003. The fractions are sums of powers of two, which a float holds exactly.
PropRow PropRow::of(int prop) {
  PropRow r;
  const auto base = static_cast<float>(prop);
  for (int k = 0; k < 5; ++k) {
    r.models[k] = 20000 + 10 * prop + k;
    r.radii[k] = 1.25f + base + 0.0625f * static_cast<float>(k);
    r.centres[k] = 0.5f + base + 0.125f * static_cast<float>(k);
  }
  r.scale = 1.75f + base;
  r.height = 0.375f + base;
  r.cue = 0xA10000u + static_cast<std::uint32_t>(prop);
  r.flags = 0x80;
  return r;
}

// Byte offsets in a row: models 0, radii 20, scale 40, height 44, centres 48, cue 68, flags 72.
// Scale and height lie between the two float arrays.
void PropRom::row(int prop, const PropRow& r) {
  const U at = L::kPropRows + L::kPropRowBytes * static_cast<U>(prop);
  for (U k = 0; k < 5; ++k) {
    mem_.set32(at + 4 * k, static_cast<U>(r.models[k]));
    mem_.setf32(at + 20 + 4 * k, r.radii[k]);
    mem_.setf32(at + 48 + 4 * k, r.centres[k]);
  }
  mem_.setf32(at + 40, r.scale);
  mem_.setf32(at + 44, r.height);
  mem_.set32(at + 68, r.cue);
  mem_.set32(at + 72, r.flags);
}

void PropRom::routine(int prop, U address) { mem_.set32(L::kPropRoutines + 4 * static_cast<U>(prop), address); }

// A schedule has eight 16-bit slots. {30, 60} is stored as 30, 60 and six times -1; frames past
// the eighth are ignored, and a list of eight leaves no -1 at the end.
void PropRom::schedule(int number, const std::vector<std::int16_t>& frames) {
  const U at = L::kPropSchedules + 16 * static_cast<U>(number);
  for (U k = 0; k < 8; ++k)
    mem_.set16(at + 2 * k, static_cast<std::uint16_t>(k < frames.size() ? frames[k] : std::int16_t{-1}));
}

void PropRom::billboard(const std::array<float, 9>& words) { floats(L::kBillboardWords, {words.begin(), words.end()}); }

// One word, three floats from offset 4 and three words from 16 fill the 28 bytes; index 2 starts
// at table + 56.
void PropRom::row28(U table, int index, std::int32_t first, std::array<float, 3> at, std::array<std::int32_t, 3> angles) {
  const U r = table + 28 * static_cast<U>(index);
  mem_.set32(r, static_cast<U>(first));
  for (U k = 0; k < 3; ++k) {
    mem_.setf32(r + 4 + 4 * k, at[k]);
    mem_.set32(r + 16 + 4 * k, static_cast<U>(angles[k]));
  }
}

void PropRom::floats(U at, const std::vector<float>& values) {
  for (std::size_t k = 0; k < values.size(); ++k) mem_.setf32(at + 4 * static_cast<U>(k), values[k]);
}

void PropRom::bytes(U at, const std::vector<std::uint8_t>& values) {
  for (std::size_t k = 0; k < values.size(); ++k) mem_.set8(at + static_cast<U>(k), values[k]);
}

// Nothing is drawn: the model number is noted with the matrix, light words and fade that the host
// holds at the call.
void PropHost::geo_draw_model(U model) { models.push_back({model, gxu.m, light, fade}); }

// Counts as a draw too, so the model appears in drawnModels. The position is the matrix's
// translation, elements 9 to 11.
void PropHost::geo_matrix_position(U model, U out) {
  geo_draw_model(model);
  for (U k = 0; k < 3; ++k) mem.setf32(out + 4 * k, gxu.m[9 + k]);
}

// A write to 0x8000A0 selects: 0xA0A opens the three light words and starts again at the first,
// while another value closes them. Words sent to 0x804000 while open fill light[0] to light[2]; a
// fourth is ignored until the next select.
void PropHost::hw_write32(U address, U value) {
  TestHost::hw_write32(address, value);
  if (address == 0x8000A0) {
    lightSelected_ = value == 0xA0A;
    lightWord_ = 0;
  } else if (address == 0x804000 && lightSelected_ && lightWord_ < 3) {
    light[static_cast<std::size_t>(lightWord_++)] = value;
  }
}

// The numbers are noted in decimal. The triple 0, 31, 1952 also sets fade to 255, which models
// noted afterwards carry.
void PropHost::geo_send_words(U a, U b, U c) {
  calls.push_back("geo_send_words " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  if (a == 0 && b == 31 && c == 1952) fade = 255;
}

// Writes a 12-byte entry of depth, object and flags. An object with flag bit 0 clear, with a
// negative depth, or arriving when 256 entries are there enters neither the table nor listed, and
// so frame lets no shot land on it. The result is 0 either way.
PropHost::I PropHost::depth_list_add(U obj) {
  const U flags = mem.u32(obj + 88);
  const F depth = mem.f32(obj + 64);
  if ((flags & 1) == 0 || depth < 0) return 0;
  const U n = mem.u32(L::kDepthCount);
  if (n >= 256) return 0;
  const U entry = L::kDepthList + 12 * n;
  // Depth is kept in tenths, cut toward zero: 12.37 is stored as 123.
  mem.set32(entry, static_cast<U>(util::truncToInt32(depth * 10.0f)));
  mem.set32(entry + 4, obj);
  mem.set32(entry + 8, flags);
  mem.set32(L::kDepthCount, n + 1);
  listed.push_back(obj);
  return 0;
}

// Fills the task from byte 32 with a word that differs at each offset, such as 0xA5A5A5FD at 88,
// so a field read before it is set gives an odd value instead of 0. The first 32 bytes stay as the
// base class left them; alive reads the words at 0 and 20 there.
PropHost::U PropHost::task_create(U routine, U size) {
  const U t = TestHost::task_create(routine, size);
  for (U k = 32; k + 4 <= size; k += 4) mem.set32(t + k, 0xA5A5A5A5u ^ k);
  created.emplace_back(routine, t);
  return t;
}

// Motions are noted, not played: these three overrides change nothing in the object's memory.
void PropHost::body_init(U obj, I type, U motion) {
  call("body_init " + std::to_string(type) + " " + std::to_string(motion), obj);
}

void PropHost::set_motion(U obj, U motion) { call("set_motion " + std::to_string(motion), obj); }

void PropHost::set_motion_blend(U obj, U motion, I frame, I n) {
  call("set_motion_blend " + std::to_string(motion) + " " + std::to_string(frame) + " " + std::to_string(n), obj);
}

// The text leaves obj out, so equal calls for different objects look alike.
void PropHost::call(const std::string& name, U obj) {
  (void)obj;
  calls.push_back(name);
}

// Tasks come in the order they were made, and one that has ended stays in the list.
std::vector<PropHost::U> PropHost::made(U routine) const {
  std::vector<U> out;
  for (const auto& [r, t] : created)
    if (r == routine) out.push_back(t);
  return out;
}

std::vector<PropHost::U> PropHost::drawnModels() const {
  std::vector<U> out;
  for (const Model& m : models) out.push_back(m.model);
  return out;
}

// The whole text has to match, numbers included: "set_motion" alone does not count "set_motion 5".
int PropHost::callsOf(const std::string& name) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

namespace {

// The routines of props, their pieces and drops, and the prop groups, run
// by address.
struct PropRoutine {
  std::uint32_t address;
  const char* name;
  void (PropHost::*member)(std::uint32_t);
};
// The constructor defines each row with the host, which lets a task made with a bare address reach
// its C++ method. States that a routine switches to by address have rows of their own for the same
// reason.
constexpr PropRoutine kPropRoutines[] = {
    {0x39930, "prop_object", &PropHost::prop_object},
    {0x3B160, "prop_default", &PropHost::prop_default},
    {0x42F20, "prop_bullet_impact_mark", &PropHost::prop_bullet_impact_mark},
    {0x3E7B0, "prop069_powa", &PropHost::prop069_powa},
    {0x403F0, "prop_break_piece", &PropHost::prop_break_piece},
    {0x40520, "prop_piece_bounce", &PropHost::prop_piece_bounce},
    {0x42D90, "prop_piece_fall", &PropHost::prop_piece_fall},
    {0x3FD80, "prop_break_anim", &PropHost::prop_break_anim},
    {0x3FF70, "prop_collapse_anim", &PropHost::prop_collapse_anim},
    {0x3D260, "item_life_frame", &PropHost::item_life_frame},
    {0x3D680, "prop_coin_run", &PropHost::prop_coin_run},
    {0x429B0, "prop_gold_frog_init", &PropHost::prop_gold_frog_init},
    {0x3DA10, "prop_gold_frog_run", &PropHost::prop_gold_frog_run},
    {0x3DBE0, "prop_gold_frog_leap", &PropHost::prop_gold_frog_leap},
    {0x42AB0, "prop_splash", &PropHost::prop_splash},
    {0x42C20, "item_sparkle", &PropHost::item_sparkle},
    {0x39AC0, "kind137_prop_group", &PropHost::kind137_prop_group},
    {0x3A980, "kind139_prop_group", &PropHost::kind139_prop_group},
    {0x3A400, "kind147_prop_group", &PropHost::kind147_prop_group},
    {0x39EA0, "kind148_prop_group", &PropHost::kind148_prop_group},
    {0x3A0F0, "kind144_prop_group", &PropHost::kind144_prop_group},
    {0x3A5D0, "kind143_prop_group", &PropHost::kind143_prop_group},
    {0x39D80, "kind146_prop_group", &PropHost::kind146_prop_group},
    {0x3AAA0, "kind131_prop_group", &PropHost::kind131_prop_group},
    {0x39BC0, "kind133_prop_grid", &PropHost::kind133_prop_grid},
    {0x39F60, "kind136_prop_group", &PropHost::kind136_prop_group},
    {0x3AEF0, "kind151_prop_group", &PropHost::kind151_prop_group},
    {0x3A500, "kind152_prop_group", &PropHost::kind152_prop_group},
    {0x3B020, "kind154_prop_group", &PropHost::kind154_prop_group},
    {0x3A780, "kind138_prop_group", &PropHost::kind138_prop_group},
    {0x3A1B0, "kind134_burst_pieces", &PropHost::kind134_burst_pieces},
    {0x3DFC0, "kind134_piece", &PropHost::kind134_piece},
    {0x42BA0, "kind134_dust", &PropHost::kind134_dust},
    {0x3D190, "prop025_haguuu", &PropHost::prop025_haguuu},
    {0x3AC90, "kind149_prop_creature", &PropHost::kind149_prop_creature},
    {0x3E2B0, "prop063_frog", &PropHost::prop063_frog},
    {0x3E4E0, "prop063_frog_fall", &PropHost::prop063_frog_fall},
    {0x3F8B0, "prop119_creature", &PropHost::prop119_creature},
    {0x3FA20, "prop119_creature_fall", &PropHost::prop119_creature_fall},
    {0x3CC90, "kind146_ball", &PropHost::kind146_ball},
    {0x3CB50, "kind144_drip", &PropHost::kind144_drip},
    {0x452C0, "splash_9f1", &PropHost::splash_9f1},
    {0x3E630, "prop068_furukagi", &PropHost::prop068_furukagi},
    {0x35E0, "kind173_list", &PropHost::kind173_list},
    {0x3650, "kind173_list_frame", &PropHost::kind173_list_frame},
    {0x2F50, "kind180_room_object", &PropHost::kind180_room_object},
    {0x2FC0, "kind180_room_object_frame", &PropHost::kind180_room_object_frame},
    {0x61DD0, "kind140_dropped_weapon", &PropHost::kind140_dropped_weapon},
    {0x61E30, "kind140_dropped_weapon_frame", &PropHost::kind140_dropped_weapon_frame},
    {0x3520, "kind170_glass_break", &PropHost::kind170_glass_break},
    {0x310B0, "kind78_delay", &PropHost::kind78_delay},
    {0x92BE0, "kind075_sound_repeat", &PropHost::kind075_sound_repeat},
    {0x4960, "kind175_rat", &PropHost::kind175_rat},
    {0x49B0, "kind175_rat_run", &PropHost::kind175_rat_run},
    {0x4AF0, "kind175_rat_sniff", &PropHost::kind175_rat_sniff},
    {0x4BF0, "kind175_rat_shot", &PropHost::kind175_rat_shot},
    {0x3E800, "prop008_bookshelf_topple", &PropHost::prop008_bookshelf_topple},
    {0x40980, "prop_book_fly", &PropHost::prop_book_fly},
    {0x42E70, "prop_blink_remains", &PropHost::prop_blink_remains},
    {0x41FF0, "prop_hit_drop_piece", &PropHost::prop_hit_drop_piece},
    {0x3E5F0, "prop064_hit_drop", &PropHost::prop064_hit_drop},
    {0x3F3A0, "prop094_r3_window", &PropHost::prop094_r3_window},
    {0x42EC0, "prop_fall_spin", &PropHost::prop_fall_spin},
    {0x3EF60, "prop067_r2_lid", &PropHost::prop067_r2_lid},
    {0x3E9B0, "prop078_r2_door", &PropHost::prop078_r2_door},
    {0x3EB90, "prop_door_fly", &PropHost::prop_door_fly},
    {0x3EC90, "prop080_statue_piece", &PropHost::prop080_statue_piece},
    {0x3F600, "prop090_drop", &PropHost::prop090_drop},
    {0x3EE00, "prop083_kyochuu", &PropHost::prop083_kyochuu},
    {0x3EEE0, "prop083_kyochuu_fall", &PropHost::prop083_kyochuu_fall},
    {0x3ED70, "prop084_niku", &PropHost::prop084_niku},
    {0x3B910, "prop041_tabul_scheduled", &PropHost::prop041_tabul_scheduled},
    {0x3BC40, "prop085_fruit_scheduled", &PropHost::prop085_fruit_scheduled},
    {0x3C0F0, "prop005_tokei_clock", &PropHost::prop005_tokei_clock},
    {0x3E880, "prop077_r2_wall", &PropHost::prop077_r2_wall},
    {0x3E8F0, "prop077_wall_piece", &PropHost::prop077_wall_piece},
    {0x3C6B0, "prop015_fuuu", &PropHost::prop015_fuuu},
    {0x3BFA0, "prop_flag_swap", &PropHost::prop_flag_swap},
    {0x42CF0, "prop_anim_once", &PropHost::prop_anim_once},
    {0x3F3F0, "prop096_koba", &PropHost::prop096_koba},
    {0x3F800, "prop104_kakaaa", &PropHost::prop104_kakaaa},
    {0x3F840, "prop108_pushukeke", &PropHost::prop108_pushukeke},
    {0x3F880, "prop120_kami_region", &PropHost::prop120_kami_region},
    {0x3C4A0, "prop014_jinmengyo_fish", &PropHost::prop014_jinmengyo_fish},
    {0x3F0D0, "prop_ch3_machine", &PropHost::prop_ch3_machine},
    {0x3FA80, "prop121_kikai_item", &PropHost::prop121_kikai_item},
    {0x3FAE0, "prop121_kikai_item_run", &PropHost::prop121_kikai_item_run},
    {0x3F460, "prop_r4_mechanism", &PropHost::prop_r4_mechanism},
    {0x3F480, "prop_r4_mechanism_run", &PropHost::prop_r4_mechanism_run},
    {0x4360, "kind38_barrel", &PropHost::kind38_barrel},
    {0x4430, "kind38_barrel_fall", &PropHost::kind38_barrel_fall},
    {0x44D0, "kind38_barrel_rise_start", &PropHost::kind38_barrel_rise_start},
    {0x44F0, "kind38_barrel_rise", &PropHost::kind38_barrel_rise},
    {0x4540, "kind38_barrel_tumble_start", &PropHost::kind38_barrel_tumble_start},
    {0x4560, "kind38_barrel_tumble", &PropHost::kind38_barrel_tumble},
    {0x4620, "kind38_barrel_settle_start", &PropHost::kind38_barrel_settle_start},
    {0x4650, "kind38_barrel_settle", &PropHost::kind38_barrel_settle},
    {0x46E0, "kind38_barrel_rest_start", &PropHost::kind38_barrel_rest_start},
    {0x4700, "kind38_barrel_rest", &PropHost::kind38_barrel_rest},
    {0x4770, "kind38_barrel_draw", &PropHost::kind38_barrel_draw},
    {0x4810, "kind38_barrel_break", &PropHost::kind38_barrel_break},
    {0x9AFB0, "kind172_opening_title", &PropHost::kind172_opening_title},
    {0x9B040, "kind172_title_wait", &PropHost::kind172_title_wait},
    {0x9B0E0, "kind177_chapter_card", &PropHost::kind177_chapter_card},
    {0x9B1C0, "kind177_chapter_card_frame", &PropHost::kind177_chapter_card_frame},
    {0x9C230, "kind178_scene_skip", &PropHost::kind178_scene_skip},
    {0x9C250, "kind178_scene_skip_frame", &PropHost::kind178_scene_skip_frame},
    {0x9C2C0, "kind178_scene_skip_end", &PropHost::kind178_scene_skip_end},
    {0x52E50, "kind162_door", &PropHost::kind162_door},
    {0x52EA0, "kind162_door_frame", &PropHost::kind162_door_frame},
    {0x52E40, "kind162_idle", &PropHost::kind162_idle},
    {0x530A0, "obj_kind162_turn", &PropHost::obj_kind162_turn},
    {0x53360, "kind162_end", &PropHost::kind162_end},
    {0x963F0, "kind163_door", &PropHost::kind163_door},
    {0x96440, "kind163_door_wait", &PropHost::kind163_door_wait},
    {0x96490, "kind163_door_open", &PropHost::kind163_door_open},
    {0x964D0, "kind163_door_open_wait", &PropHost::kind163_door_open_wait},
    {0x96510, "kind163_door_open_now", &PropHost::kind163_door_open_now},
    {0x96540, "kind163_door_draw", &PropHost::kind163_door_draw},
    {0x96660, "kind164_door_burst", &PropHost::kind164_door_burst},
    {0x96760, "kind164_wing", &PropHost::kind164_wing},
    {0x967B0, "kind164_wing_wait", &PropHost::kind164_wing_wait},
    {0x969D0, "kind164_wing_fly", &PropHost::kind164_wing_fly},
    {0x96A80, "kind164_door_model_draw", &PropHost::kind164_door_model_draw},
    {0x96B40, "kind164_debris", &PropHost::kind164_debris},
    {0x96C80, "kind166_door", &PropHost::kind166_door},
    {0x96DC0, "kind167_door", &PropHost::kind167_door},
    {0x96EC0, "kind168_double_door", &PropHost::kind168_double_door},
    {0x970B0, "kind187_fridge_door", &PropHost::kind187_fridge_door},
    {0x70490, "kind77_lock", &PropHost::kind77_lock},
    {0x707A0, "kind77_lock_spark_spawn", &PropHost::kind77_lock_spark_spawn},
    {0x70A30, "kind77_lock_spark", &PropHost::kind77_lock_spark},
    {0x70630, "kind076_slider", &PropHost::kind076_slider},
    {0x5C0C0, "kind106_padlock", &PropHost::kind106_padlock},
    {0x5C8B0, "kind106_lock_spark", &PropHost::kind106_lock_spark},
    {0x4240, "kind189_locked_door", &PropHost::kind189_locked_door},
    {0x40B0, "kind189_lock_task", &PropHost::kind189_lock_task},
    {0x3A40, "kind183_shootable_sign", &PropHost::kind183_shootable_sign},
    {0x3D80, "kind186_moving_object", &PropHost::kind186_moving_object},
    {0x3DD0, "kind186_moving_object_frame", &PropHost::kind186_moving_object_frame},
    {0x3E90, "kind188_route_spot", &PropHost::kind188_route_spot},
    {0x4E30, "kind188_spark", &PropHost::kind188_spark},
    {0x4D90, "kind188_spark_anim", &PropHost::kind188_spark_anim},
    {0x3B90, "kind184_lift", &PropHost::kind184_lift},
    {0x3BE0, "kind184_lift_frame", &PropHost::kind184_lift_frame},
    {0x3CA0, "kind185_elevator", &PropHost::kind185_elevator},
    {0x3CF0, "kind185_elevator_frame", &PropHost::kind185_elevator_frame},
    {0x311F0, "kind21_scene_mover", &PropHost::kind21_scene_mover},
    {0x3390, "kind169_camera_window", &PropHost::kind169_camera_window},
    {0x3AB50, "kind145_breakable_wall", &PropHost::kind145_breakable_wall},
    {0x3E030, "kind145_wall_piece", &PropHost::kind145_wall_piece},
    {0x414D0, "kind145_wall_chips_spawn", &PropHost::kind145_wall_chips_spawn},
    {0x42A90, "kind145_route_hold", &PropHost::kind145_route_hold},
    {0x4E280, "kind181_car", &PropHost::kind181_car},
    {0x4E2A0, "kind181_car_wait", &PropHost::kind181_car_wait},
    {0x4E2F0, "kind181_car_drive_in", &PropHost::kind181_car_drive_in},
    {0x4E600, "kind181_car_brake", &PropHost::kind181_car_brake},
    {0x4E960, "kind181_car_stop", &PropHost::kind181_car_stop},
    {0x4EAF0, "kind181_car_parked", &PropHost::kind181_car_parked},
    {0x4EC10, "kind181_car_skipped", &PropHost::kind181_car_skipped},
};

}  // namespace

// The lambdas hold this, so a stage must stay where it was built; a copy would run its tasks on
// the first one's game. The group is taken here, before any spawn, because frame and alive work
// through it.
PropStage::PropStage() {
  group = game.freshTaskGroup();
  for (const PropRoutine& r : kPropRoutines)
    game.define(r.address, r.name, [this, member = r.member](U task) { (game.*member)(task); });
  // The view: the identity, so that view space is the world.
  storeMatrix(0, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  // The current matrix starts as the identity too, so a model drawn before a matrix is loaded is
  // noted with known numbers.
  board.gxu.m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
}

// Makes the task without running it; the routine first runs in the next frame. The fields go in
// after task_clear_work, so that clearing cannot undo them.
PropStage::U PropStage::spawn(const Spawn& s) {
  port::Mem& m = board.mem;
  const U t = game.task_create(s.routine, 968);
  game.task_clear_work(t);
  // Bit 0 is forced on because depth_list_add leaves out objects without it.
  m.set32(t + 88, s.flags | 1);
  m.set16(t + 204, static_cast<std::uint16_t>(s.prop));
  m.set16(t + 100, static_cast<std::uint16_t>(s.setup));
  m.set16(t + 112, static_cast<std::uint16_t>(s.life));
  m.set16(t + 114, static_cast<std::uint16_t>(s.life));
  for (U k = 0; k < 3; ++k) {
    m.setf32(t + 32 + 4 * k, s.at[k]);
    m.set32(t + 44 + 4 * k, s.angles[k]);
  }
  m.set32(t + 860, s.record);
  return t;
}

// Runs the generator one step backwards. A draw turns state s into s * 1103515245 + 12345 modulo 2
// to the 32nd; here 12345 is taken off and the rest multiplied by 0xEEB9EB65, the inverse of that
// factor. With value 7 the next draw leaves the state 0x00072A5C. Bits of value above the
// sixteenth are shifted out, and the arithmetic must stay unsigned because it relies on wrapping.
void PropStage::seedNext(U value) {
  board.mem.set32(L::kRandState, ((value << 16 | 0x2A5Cu) - 12345u) * 0xEEB9EB65u);
}

PropStage::U PropStage::randState() { return board.mem.u32(L::kRandState); }

// Replays the generator from before until it meets the present state: 0 when nothing was drawn, 3
// after three draws. Its states repeat after 2 to the 32nd steps, so the first match is the count.
// More than 9,999 draws give -1.
int PropStage::drawsSince(U before) {
  U state = before;
  for (int n = 0; n < 10000; ++n) {
    if (state == randState()) return n;
    state = state * 1103515245u + 12345u;
  }
  return -1;
}

// Matrix n takes twelve bank words from 248 + 12n, so matrix 1 starts at 260. The last three
// values are the translation.
void PropStage::storeMatrix(int n, const std::array<float, 12>& m) {
  for (std::size_t k = 0; k < 12; ++k) board.gxu.bank[static_cast<std::size_t>(248 + 12 * n) + k] = m[k];
}

// Tasks run first and shots are marked after, so a routine finds its hit in the next call. The
// depth count is cleared before the run, or the table would fill to 256 entries over the frames
// and take no more.
void PropStage::frame(const std::vector<std::pair<U, int>>& shots) {
  port::Mem& m = board.mem;
  m.set32(L::kDepthCount, 0);
  game.listed.clear();
  game.task_group_run(group);
  // Cleared after the run, so this frame's routines still find the count that the last call left.
  m.set32(0x50C008, 0);  // the co-op shooter table holds this frame's hits
  for (const auto& [obj, seat] : shots) {
    // An object that did not enter the depth list this frame cannot be hit.
    if (std::find(game.listed.begin(), game.listed.end(), obj) == game.listed.end()) continue;
    // Seats 0 and 2 add 0x102, seats 1 and 3 add 0x104. Bits already set stay, so two seats can
    // hit one object in a frame; the full seat number goes to coop4_hit_add.
    m.set32(obj + 88, m.u32(obj + 88) | (2u << (seat & 1)) | 0x100u);
    if (game.coop4_on()) game.coop4_hit_add(obj, seat);
  }
}

// The group is a ring linked through offset 20, and the walk ends on coming back to the group
// itself. A task can still be linked while its first word is kTaskUnlink; it then counts as gone,
// like one no longer in the ring.
bool PropStage::alive(U task) {
  port::Mem& m = board.mem;
  for (U t = m.u32(group + 20); t != group; t = m.u32(t + 20))
    if (t == task) return m.u32(t) != L::kTaskUnlink;
  return false;
}

}  // namespace vesk::test
