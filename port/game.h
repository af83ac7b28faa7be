// The game-logic class: the arcade program's routines as member functions
// over the emulated memory, and the 287 virtual hooks through which they reach
// the host (drawing, sound, palettes, sprites, the task walk and dispatch).
//
// Game<L> is one class template whose members are defined over many files of
// port/, one subject each. This header declares the whole class and
// `extern template class Game<A>`, so no file instantiates it implicitly. Each
// member file defines its members and ends by explicitly instantiating them
// for A; only game.cpp instantiates the class as a whole (its vtable and the
// bodies this header holds). The files compile on their own and in parallel.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "port/gxu.h"
#include "port/layout.h"
#include "port/mem.h"
#include "port/pm.h"

namespace vesk::port {

// What the base debug_halt throws: the arcade program halts for good after an
// error text; here the run ends with this message unless the host catches it.
class GameHalt : public std::runtime_error {
 public:
  GameHalt() : std::runtime_error("the game logic halted after an error (debug_halt)") {}
};

// The setting for gore in the attract demo: the menu writes it while a second
// instance of the game logic (the live menu background) may read it.
extern std::atomic<std::uint8_t> gAttractGore;
// The typing mode's hold of attacks: while set and true for an object, the
// enemy does not attack.
extern std::atomic<bool (*)(std::uint32_t)> gAttackHold;
// The typing mode's hold of a guard's attack on its prey: while set and true
// for a guard, it does not start its bite, saw stroke or spot motion.
extern std::atomic<bool (*)(std::uint32_t)> gPreyHold;
// The typing mode's hold of strikes: while set and true for a seat, strikes
// at that seat are held.
extern std::atomic<bool (*)(std::int32_t)> gHitHold;
// The typing mode's hold of bosses: while set and true for a boss object,
// the boss holds its next attack back and asks again later.
extern std::atomic<bool (*)(std::uint32_t)> gBossHold;

// A PC Mode character beyond the seven of the rules table.
struct PmExtra {
  const char* name;
  std::int32_t bodyType;
  std::int32_t rulesChar;  // the character 0..6 whose rules row it copies
  const char* key;
  std::int32_t flag;
};

// The signatures of the host geometry's families of copies
// (port/pc_copies.inc), for a member name given qualified or not.
#define VESK_PC_SIG_ROTATE_X(name) void name(U angle)
#define VESK_PC_SIG_ROTATE_Y(name) void name(U angle)
#define VESK_PC_SIG_ROTATE_Z(name) void name(U angle)
#define VESK_PC_SIG_TRANSLATE(name) void name(F x, F y, F z)
#define VESK_PC_SIG_IDENTITY(name) void name()
#define VESK_PC_SIG_MUL(name) void name(U addr)
#define VESK_PC_SIG_MATRIX_ANGLES(name) void name(U rollAddr, U pitchAddr, U headingAddr)
#define VESK_PC_SIG_SQRT(name) auto name(F x)->F
#define VESK_PC_SIG_VEC_ANGLES(name) void name(F x, F y, F z, U& heading, U& pitch)
#define VESK_PC_SIG_VEC_ANGLES_AT(name) void name(F x, F y, F z, U headingAddr, U pitchAddr)
#define VESK_PC_SIG_VIEW_TEST(name) auto name(F x, F y, F z, F r)->F

// A row of PC Mode's character table: a name and ten words, 48 bytes as the
// PC edition's program lays it out.
struct PmRow {
  const char* name;
  std::int32_t body;       // body type, for the players' body drawing
  std::int32_t model;      // model number of the character's body
  std::int32_t portrait;   // PC sprite number of the portrait
  std::int32_t portrait2;  // PC sprite number of the second, smaller portrait
  std::int32_t lives;
  std::int32_t magazine;  // only its low byte is read
  float power;            // factor on the damage of the character's shots
  std::int32_t rating;    // the character panel shows it in three grades
  float reach;            // factor on the radius of the character's shot ray
  std::int32_t last;
};
static_assert(sizeof(void*) != 8 || sizeof(PmRow) == 48);

template <class L>
class Game {
 public:
  using U = std::uint32_t;
  using I = std::int32_t;
  using F = float;
  using Layout = L;

  // The weapons feature's records (weapons.cpp). A seat's weapon, written
  // by the host's weapons mode before each shot.
  struct WeaponSeat {
    I pellets = 0;                               // extra pellets, 0 to 16
    std::array<std::array<F, 2>, 16> offsets{};  // their screen offsets from the aim point
    std::uint8_t pelletEffects = 0;              // every pellet shows the shot effect
    F range = 0;                                 // a pellet hits only nearer than this; 0 or less: unlimited
    F blastRadius = 0;                           // 0 or less: no blast
    std::uint8_t bolt = 0;                       // the blast flies to its target as a bolt
    I damagePercent = 100;
  };
  // A blast, live for striking in the frame it was made and the next.
  struct WeaponBlast {
    std::array<F, 3> point{};  // view space
    F radius = 0;
    I seat = -1;  // negative: free
    I percent = 100;
    std::uint64_t made = 0;  // frame number
    std::array<U, 32> struck{};
    I struckCount = 0;
  };
  // A bolt in flight, or landed and counting down to its release.
  struct WeaponShot {
    I seat = -1;  // -1: free
    std::array<F, 3> start{}, target{};  // world space
    I flown = 0, flight = 0;
    I after = 0;  // 14 at landing, counting down
    F radius = 0;
    I percent = 100;
    std::uint8_t item = 0;  // at landing, also strike the recorded item
    std::array<U, 9> itemHit{};  // the item's hit record
    U itemIdentity = 0;          // word +8 of the item object at firing
    I kind = 0;                  // the aim kind at firing
  };
  // A second shot of a seat aimed elsewhere (the second VR hand).
  struct WeaponPending {
    std::uint8_t pending = 0;
    F x = 0, y = 0;
    I made = 0, hit = 0;
  };
  // Where a bolt weapon's shot is aimed this frame.
  struct WeaponAim {
    std::uint8_t computed = 0;
    std::array<F, 3> point{};  // view space
    I kind = 0;                // 0 nothing in range, 1 the nearest hit, 2 the stage before it
    std::uint8_t item = 0;     // the aim hit scenery or a bodiless object
    std::array<U, 9> hit{};    // a copy of that hit record
  };
  // The blasts' statistics.
  struct WeaponCounts {
    I blasts = 0, struckOne = 0, struckTwo = 0, objectsStruck = 0, doubles = 0;
    I stageBolts = 0, items = 0, kills = 0;
  };
  static_assert(sizeof(WeaponBlast) == 168 && sizeof(WeaponShot) == 96);
  // The researcher nearest to an object among the waiting places' holders,
  // and its distance.
  struct NearestObject {
    U object = 0;
    F distance = 0;
  };

  Game(Mem& mem, Gxu& gxu);
  virtual ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The hooks, in slot order, from the one table.
#define VESK_HOOK_BASE_EMPTY(R) {}
#define VESK_HOOK_BASE_ZERO(R) { return R(0); }
#define VESK_HOOK_BASE_ONE(R) { return R(1); }
#define VESK_HOOK_BASE_OWN(R) ;
#define VESK_HOOK_BASE_PENDING(R) { return R(); }
#define VESK_HOOK(slot, R, name, params, cv, base, host) \
  virtual R name params cv VESK_HOOK_BASE_##base(R)
#include "port/hooks.inc"
#undef VESK_HOOK
#undef VESK_HOOK_BASE_EMPTY
#undef VESK_HOOK_BASE_ZERO
#undef VESK_HOOK_BASE_ONE
#undef VESK_HOOK_BASE_OWN
#undef VESK_HOOK_BASE_PENDING

  // Accessors.
  U ob(U addr) const { return addr; }
  I text_region() const;
  bool boss_on() const { return bossMode != 0; }
  I boss_next_on() const { return bossMode != 0 ? bossNextOn : 0; }
  void boss_event(I e);
  bool coop4_on() const { return coop4 != 0; }
  I seat_count() const { return coop4 != 0 ? 4 : 2; }
  bool pm_on() const { return pcMode != 0; }
  bool chars_on() const { return pcMode != 0 || charsOn != 0; }
  static const PmExtra* pm_extra(I n);
  static I pm_rules_char(I n);

  // The game heap.
  void skin_buffers_alloc();

  // Small services.
  U rand();
  void add_score(I seat, I points);
  I difficulty_get();
  static U part_tally_at(I i) { return seat_at(0x543520, 0x50C390, 2, i); }
  U body_slot_addr(I i) const;
  static U seat_at(U first, U second, U stride, I seat) {
    return seat < 2 ? first + static_cast<U>(seat) * stride
                    : second + static_cast<U>(seat - 2) * stride;
  }
  U local_alloc(U n);

  // Play flow (mode 4).
  void mode4_game();
  void game_frame(U group);
  void game_play();
  void game_chapter_end();
  void game_continue_begin();
  void game_continue_countdown();
  void coop4_boss_frame();
  bool flow_player_out(I seat);
  U seat_record(I seat) const;  // a seat's 204-byte player record
  I seat_state(I seat);

  // Chapter set-up and the core's standing tasks. game_chapter_start and
  // InitSetPlayerTask are plain members: the host replaces them through its
  // dispatch of routine addresses.
  void game_chapter_start();
  void InitSetPlayerTask();
  void shot_lists_clear();
  void chapter_reset_53e1b0();
  void chapter_counters_reset();
  void world_init();
  void input_task_start();
  void shake_task_start();
  void attack_slots_task_start();
  void attack_slots_task(U task);
  void letterbox_task_start();
  void depth_lists_task_start();
  void depth_lists_task(U task);
  void demo_timer_start();

  // Palettes and fades. Durations are floats passed by their bits.
  void palette_fade_in_start(U duration);
  void palette_fade_in_task(U task);
  void palette_fade_out_start(U duration);
  void palette_fade_out_task(U task);
  // Two channel values of a word blended towards white: level 32 keeps them,
  // 0 gives 255.
  static U palette_blend(U word, I level);
  void palette_blend_white(U level, U source, U destination);
  void palette_bank2_from(U source);
  void palette_bank2_upload();
  void palette_animation();
  void palette_anim_copy();
  void palette_text_white();

  // Sprite banks and the boss life bar.
  void sprite_banks_init();
  I sprite_bank_size(I set);
  I sprite_slots_free(I first, I count);
  void sprite_bank_alloc(U record, I set);
  void sprite_bank_palette_load(U record, I set);
  void sprite_slots_mark();
  void life_bar_draw(I value);

  // Host geometry of PC Mode and boss mode (pc_geometry.cpp): there the
  // routines keep a matrix stack of their own instead of asking the
  // coprocessor. The current matrix is pcmStack[pcmIndex & 31].
  bool pc_path() const { return pm_on() || boss_on(); }
  bool pm_body() const { return pc_path(); }
  bool pm_boss() const { return pc_path(); }
  pm::Matrix& pm_cur() { return pcmStack[static_cast<U>(pcmIndex) & 31]; }
  F pcm(I i) { return pm_cur().m.at(static_cast<std::size_t>(i)); }
  void pcm_set(I i, F value) { pm_cur().m.at(static_cast<std::size_t>(i)) = value; }
  void pc_matrix_push();
  void pcm_pop();
  // The host copies of the coprocessor's stored matrices: slot 1 (the
  // camera), slot 0 (the view), slots 5 and 6.
  pm::Matrix pm_m1() const { return pmStored[0]; }
  pm::Matrix pm_m0() const { return pmStored[1]; }
  pm::Matrix pm_m5() const { return pmStored[2]; }
  pm::Matrix pm_m6() const { return pmStored[3]; }
  void pcm_load_camera() { pm_cur() = pm_m1(); }
  void pcm_load_stored5() { pm_cur() = pm_m5(); }
  void pcm_load_stored6() { pm_cur() = pm_m6(); }
  void pc_matrix_transform(F x, F y, F z, F& ox, F& oy, F& oz);
  // The current matrix applied to (x, y, z), stored as three floats at the
  // three addresses, or into three host floats.
  void pc_matrix_transform8(F x, F y, F z, U xAddr, U yAddr, U zAddr);
  void pc_matrix_transform3(F x, F y, F z, F& ox, F& oy, F& oz) { pc_matrix_transform(x, y, z, ox, oy, oz); }
  // The cosine of the angle between a and b.
  F pc_vec_cos(F ax, F ay, F az, F bx, F by, F bz) const;
  // pm::atan2 as a 16-bit angle (not reduced).
  I pc_atan2_8(F y, F x) const { return 16 * pm::atan2(y, x); }
  // The angle a moved toward g by the share w / (w + r) of the shorter way;
  // not reduced to 16 bits, INT32_MIN when out of range.
  I pc_angle_turn(I a, I g, F w, F r) const;
  I pc_atan2(F y, F x) const { return pm::atan2(y, x); }
  F pc_trig(U angle, I which) const;
  F pdiv(F a, F b) const;
  void pm_tumble_corners(U boxAddr);
  pm::Matrix pm_copro_current();
  pm::Matrix pm_copro_words_at(U addr);
  F molb_height_offset() const { return molbHeightOffset; }
  void molb_height_offset_set(U bits) { molbHeightOffset = std::bit_cast<F>(bits); }
  // The families' own operations on the current matrix.
  VESK_PC_SIG_ROTATE_X(pmx_rotate_x);
  VESK_PC_SIG_ROTATE_Y(pmx_rotate_y);
  VESK_PC_SIG_ROTATE_Z(pmx_rotate_z);
  // Translate in the local frame: t += R * (x, y, z).
  VESK_PC_SIG_TRANSLATE(pmx_translate);
  VESK_PC_SIG_IDENTITY(pmx_identity);
  // Reads 12 floats at addr as a pm::Matrix B and applies it first: M = M o B.
  VESK_PC_SIG_MUL(pmx_mul);
  // Roll, pitch and heading of the current matrix, written in that order.
  VESK_PC_SIG_MATRIX_ANGLES(pmx_matrix_angles8);
  VESK_PC_SIG_SQRT(pm_fast_sqrt);
  // pm::vec_angles, the heading then the pitch written to memory.
  VESK_PC_SIG_VEC_ANGLES_AT(pmx_vec_angles);
  // 1.0 when a sphere may be seen in the PC edition's 640 x 480 view, else -1.0.
  VESK_PC_SIG_VIEW_TEST(pm_view_test);
  // Whether a sphere of radius 20 whose centre lies at the view point
  // (x, y, depth) shows on the PC edition's 640 x 480 screen.
  static bool pm_sphere20_seen(F x, F y, F depth);
#define VESK_PC_DECLARE_HOOK(family, name)
#define VESK_PC_DECLARE_PLAIN(family, name) VESK_PC_SIG_##family(name);
#define VESK_PC_COPY(family, name, kind) VESK_PC_DECLARE_##kind(family, name)
#include "port/pc_copies.inc"
#undef VESK_PC_COPY
#undef VESK_PC_DECLARE_PLAIN
#undef VESK_PC_DECLARE_HOOK

  // PC Mode's characters and rules (pc_mode.cpp).
  static const PmRow& pm_table(I n);
  I pm_seat_char(I seat) const { return seatCharacters[seat & 3]; }
  I pm_body_type(I seat) const { return pm_table(pm_seat_char(seat)).body; }
  // The rounds a reload gives.
  I pm_full_rounds(I seat) const;
  // Raises the most lives a seat starts with to n (at most 9), in PC Mode.
  void pm_lives_most(I n);
  bool pm_can_continue() const { return freePlay || credits > 0; }
  void pm_credit_take();
  // A blood effect may start; pm_blood_end when it is over.
  bool pm_blood_take();
  void pm_blood_end();
  void pm_join_char(I seat);
  // The player side whose sounds a seat's character uses: 0 for Vardell, 1
  // for G, the seat's own for the others.
  static I look_seat_of(I seat, I character) {
    return character == 1 ? 0 : character == 2 ? 1 : seat;
  }
  I look_seat(I seat) const {
    return chars_on() ? look_seat_of(seat, seatCharacters[seat & 3]) : seat;
  }
  static U shot_cue_of(I seat);
  U shot_cue(I seat) const { return shot_cue_of(look_seat(seat)); }
  U voice_cue(I seat, U cue) const;

  // The bosses' transforms (boss_xform.cpp): the coprocessor's results, or
  // in PC Mode and boss mode the same computed on the host. Floats travel as
  // their bit patterns; position is three of them.
  Gxu::Out boss_unit(U x, U y, U z);
  Gxu::Out boss_xform(const U* position, U useZ, U angleZ, U angleY, U x, U y, U z);
  Gxu::Out boss_stored_xform(U slot, U x, U y, U z);
  U boss_path_frame(U frame) const;

  // Bodies (body.cpp): an object's tree of 216-byte part nodes, built from
  // its body type's definition in the data ROM. A node's children are the
  // words of its child list (+36), +52 of them.
  static constexpr U kNodeBytes = 216;
  U node_children(U node) { return mem.u32(node + 52); }
  U node_child(U node, U k) { return mem.u32(mem.u32(node + 36) + 4 * k); }
  // A child count the walks follow: a word past 2^31 counts as none, as the
  // program's signed compares take it.
  U node_count(U node) { return std::max(0, static_cast<I>(node_children(node))); }
  // Visits the parts below root, each before its children, children in list
  // order. Child lists of damaged or modded data may loop or fan out without
  // end: the walk enters no more than kScriptNesting levels and visits no more
  // nodes than the heap can hold; past either it ends and counts a bound stop.
  template <class Visit>
  void part_tree_walk(U root, Visit&& visit) {
    constexpr U kMostNodes = (L::kHeapEnd - L::kHeapBase) / kNodeBytes;
    std::array<std::array<U, 2>, kScriptNesting> open;  // a parent and its next child
    open[0] = {root, 0};
    U visited = 0;
    for (I level = 0;;) {
      auto& [parent, next] = open[static_cast<std::size_t>(level)];
      if (next >= node_count(parent)) {
        if (level-- == 0) return;
        continue;
      }
      const U node = node_child(parent, next++);
      if (++visited > kMostNodes) break;
      visit(node);
      if (node_count(node) == 0) continue;
      if (level + 1 == kScriptNesting) break;
      open[static_cast<std::size_t>(++level)] = {node, 0};
    }
    ++boundStops;
  }
  // The part table's row of a joint; the index is a creature type or a body type.
  static U part_row(U index, U joint) { return L::kPartTable + 248 * index + 8 * joint; }
  void part_init(U node, U parent, U def);
  void body_part_alloc(U parent, U def, U k);
  // Lists obj in the first free body slot; false when none is free.
  bool body_register(U obj);
  void skin_template_copy(U obj);
  void tamsel_skin_template_copy(U obj);
  void creature_part_types_set(U node);
  void part_type_set(U node);

  // Severed parts and teardown (body_cut.cpp).
  void part_tree_detach_severed(U node);
  // One step of the detach under parent p at index i; the index the
  // caller's loop goes on from (lowered when c was cut out).
  U part_tree_detach_severed_rec(U c, U p, U i);
  void severed_part_init(U task, U node);
  void severed_part_fall(U task);
  void severed_part_draw(U task);
  void part_node_draw_rec(U node);
  void severed_part_free(U task);
  void part_subtree_free(U node);
  void part_tree_free_children(U node);

  // Part model switches (body_models.cpp).
  void body_role_model_set_rec(U node, I role, U model);
  void body_node_model_rec(U node, I joint);
  void body_part_set_model_rec(U node);

  // Part damage by creature type (part_damage.cpp).
  void part_child_sever(U node, U k, bool bleed);
  void part_child_sever_first(U node, U joint);
  void part_children_sever(U node, std::initializer_list<U> joints, bool bleed);
  void part_lost_bits(U bits);
  void part_damage_head_off(U node);
  void part_damage_type00_dkiller(U node);
  void part_damage_type01_mon(U node);
  void part_damage_type18_semu(U node);
  void part_damage_type53_tetuman(U node);
  void part_damage_type11_zom(U node);
  void part_damage_type16_zonbiman(U node);
  void part_damage_type12_debu(U node);
  void part_damage_type32_gilmoa(U node);
  void part_damage_type31_haris(U node);
  void part_damage_type24_mummy(U node);
  void part_damage_type57_mummy2(U node);

  // Blood (blood.cpp).
  std::array<U, 3> view_to_world(F x, F y, F z);
  void blood_drop_make(const std::array<U, 3>& world);
  void blood_drip(U task);
  void blood_burst(U task);
  void part_bleed_make(U part, U owner);
  void part_bleed(U task);
  void floor_blood_splat(F x, F y, F z);
  void floor_blood_splat_task(U task);
  void eyeball_pop(U task);

  // Motions and poses (motion.cpp).
  U motion_frames(I motion);
  U body_joints(U obj);
  U motion_frame_record(U obj, I motion, I frame);
  U motion_type_frame_record(I type, I motion, I frame);
  U motion_layer_length(U obj, int layer);
  U motion_layer_frame(U obj, int layer);
  U body_motion2_frame_flags(U obj);
  void body_motion_advance(U obj);
  void pose_blend_root(U src, U dst, U out, I i, I r);
  void pose_blend_joints(U obj, U src, U dst, U out, I w);
  void motion_blend_layer1(U obj, U src, U dst, I n, I i);
  void body_pose(U obj);
  void body_motion2_advance(U obj);
  void body_pose_copy(U obj, U src, U dst);
  void motion_joint_rotate(U pose, U joint);
  void body_pose_set_rec(U node, U pose);
  void motion_mirror(U obj, I oldMotion, I newMotion, U src, U dst);
  void motion_blend_start(U obj, U motion, I frame, I n, bool plays);
  void set_motion_at_frame(U obj, U motion, I frame, I n);

  // Object and body drawing (body_draw.cpp); object_draw and body_draw are
  // hooks. In PC Mode and boss mode the matrix steps are also made on the
  // host stack, and what the routines read back comes from there.
  void object_draw_model(U obj);
  void part_draw(U node);
  void part_hit_mark(U node);
  void object_draw_body(U obj);
  // The object's model (+84) at its place and angles, scaled, with its
  // shadow on the ground below it; its camera-space position goes to +56.
  void model_draw_shadowed(U obj, F scale);
  void body_part_draw_mat(U node);
  // Writes n polygons (10n + 7 words) from src to polygon RAM at dst; the
  // address after them.
  U geo_polygon_ram_write(U src, U dst, U n);
  // The object's position, angles and scale applied to the current matrix
  // (and to the host stack's top when host is set).
  void object_place(U obj, bool host);
  // A joint's angles in a pose applied to the current matrix (and the host's).
  void pose_rotate(U pose, U joint, bool host);
  // The world position of the current matrix's origin, through stored matrix 1.
  std::array<F, 3> origin_in_world();
  // The shadow of a part: its model or the type's shadow model, through the
  // shadow matrix.
  void part_shadow_draw(U obj, U node);

  // Shadows (shadows.cpp): stored matrix 3 projects along the light onto
  // the plane of a record {nx, ny, nz, d}.
  void shadow_projection(U plane);
  std::array<F, 3> shadow_light();
  bool shadow_cached(const std::array<F, 4>& plane);
  void shadow_store(const std::array<F, 12>& p, const std::array<F, 4>& plane);

  // Floors, jump arcs and room bounds (floors.cpp).
  std::array<F, 3> floor_under(U obj);
  // The height the crawling creature rides at over a floor at floorY.
  F molb_ride_height(U obj, F floorY);
  void molb_floor_stick(U obj);
  void molb_floor_above(U obj);
  void molb_floor_bounce(U obj);
  I jump_arc_frame(U obj);
  F jump_arc_along(U obj, U axis, I k);
  I jump_arc_velocity_at(U obj, bool zeroAtEnd);
  I bounce_tail(U obj, U heading);

  // Walking, turning and splines (walking.cpp).
  // The unit vector of (dx, 0, dz) stored as the velocity; the heading of it.
  U heading_toward(U obj, F dx, F dz);
  // The heading of a vector (not reduced to 16 bits): the coprocessor's
  // first angle, half a turn on when its pitch lies in the second or third
  // quarter, or the host's pc_vec_angles.
  U vec_heading(F dx, F dy, F dz);
  // A point of the camera's space in the world: through the camera matrix
  // (stored matrix 1) on the coprocessor, or the host's copy of it.
  std::array<F, 3> camera_point_world(F x, F y, F z);
  void velocity_set(U obj, const F (&v)[3]);
  void obj_move_heading(U obj);
  void spline_eval(U rec, F t, U out);

  // Sparks, splashes, dust and impacts (sparks.cpp): spawns and task routines.
  void wall_dust_spawn(U obj, U yaw);
  void hit_spark_spawn(U obj, F depth);
  void part_spark_anim(U task);
  void part_class17_anim(U task);
  void hit_splash(U task);
  void floor_splat_frame(U task, bool dust);
  void floor_splat(U task);
  void floor_dust(U task);
  void wall_dust(U task);
  void hop_dust(U task);
  void prop_spurt(U task);
  void hit_spark(U task);
  void frog_splash(U task);
  void impact_effect(U task);
  void effect_scale(F s);
  void effect_translate(U task, U at);
  void part_spark_make(U part, U routine, U model);
  void spark_draw(U task, U model, F scale);
  U effect_count(U task, I first, I last);
  U effect_step(U task, I last);

  // Shot, muzzle and reload effects (shot_effects.cpp).
  void shot_effect_debris(U task);
  void shot_effect_flash(U task);
  void shot_flash(U task);
  void muzzle_flash(U task);
  void caaat_piece_spawn(U actor, U x, U y, U z);
  void caaat_piece(U task);
  void magazine_drop(U task);
  void effect_ring_add(U ring, U next, U task, I seat);
  std::array<U, 2> effect_angles(U x, U y, U z);
  F effect_share(U k, F d);

  // Tumbling (tumble.cpp): the arcade start and landing test, the host form
  // of the update; the coprocessor's unit vector, zeros for a zero vector.
  void tumble_start(U obj, U box);
  bool tumble_landed(bool host);
  void pm_tumble_update(U obj, U box);
  std::array<F, 3> gx_unit(F x, F y, F z);

  // Look-at (look_at.cpp): the part hooks of a body's head.
  void body_hook_angle_ease(U obj);
  void body_hook_eye_beam(U obj);
  void body_hook_target_beam(U obj);
  void body_look_at(U obj, F x, F y, F z);

  // A coprocessor function on the 12 words of a matrix at an emulated address.
  Gxu::Out gx_matrix(I fn, U at);
  // The heroine's skin patches (tamsel_skin.cpp): the seam vertices into their slots.
  void tamsel_skin_build(U obj);
  // A coprocessor function on argument words; floats go as their bits.
  Gxu::Out gx(I fn, std::initializer_list<U> words = {}) {
    Gxu::Out out;
    copro(fn, words.begin(), static_cast<I>(words.size()), out);
    return out;
  }
  static U fbits(F f) { return std::bit_cast<U>(f); }

  // Event scripts (event_script.cpp): the chapter's first script, the event
  // task and its interpreter loop, the switch from an operation's routine
  // address to the operation; the spawn operations (event_spawn.cpp).
  // Operations read their operands at the script pointer.
  static constexpr I kScriptOpsPerFrame = 4096;  // a frame's loop ends after so many operations
  static constexpr I kScriptNesting = 32;        // re-dispatches and child lists followed at most
  void evt_chapter_start();
  void evt_task(U task);
  void evt_run(U task);
  void evt_call(U routine);
  void evt_attract_restore(U pointer);
  static U evt_event_lists() { return 0xE0000; }
  void evt_skip_block();
  void evt_skip1();
  void pc_point_transform(F x, F y, F z, F& ox, F& oy, F& oz);
  void evt_ET1P();
  void evt_ET2P();
  void evt_WAIT();
  void evt_ENTB();
  void evt_ENTB2();
  void evt_ENTB3();
  void evt_ENTBE();
  void evt_entb_record(U record);
  // Scene and look operations (event_scene.cpp), on the operand words k of
  // the operation at the script pointer.
  U evt_operand(U k);
  void evt_advance(U bytes);
  void evt_byte_op(U address);
  void evt_BGTB();
  void evt_WLTB();
  void evt_BSFT();
  void evt_CHGSM();
  void evt_NCHGCF();
  void evt_ATCMD();
  void evt_CLRGFST();
  void evt_SKYKD();
  void evt_SKYTB();
  void evt_FKRTB();
  void evt_SNDON();
  void evt_GGSET();
  void evt_GGCOL();
  void evt_TEXCHG();
  void evt_SHDWLT();
  // Flow, wait and camera operations (event_flow.cpp). A wait sets the wait
  // flag on its first visit and tests on the next ones.
  void evt_skip_past_end(U from);
  void evt_finish(U bytes);
  void evt_WAIT_ENNUM();
  void evt_WAIT_ENALV();
  void evt_wait_enemies(U count);
  void evt_WAIT_FRM();
  void evt_WAIT_ITEM();
  void evt_WAIT_CAMJOB();
  void evt_WAIT_CAMFRM();
  void evt_SKIP();
  void evt_SKPETO();
  void evt_SKPETU();
  void evt_GMTMF();
  void evt_GMTAD();
  void evt_EV3JP1();
  void evt_ITEMON();
  void evt_CLTB();
  void evt_KGTB();
  void evt_NEXTEV();
  void evt_SCNINIT();
  void evt_CCTB();
  void evt_RNWCJ();
  void evt_camdr_set(U p);
  void evt_CAMDR();
  void evt_CAMDR2();
  void evt_REMFRM();
  void evt_CGMFNSH();
  void evt_PYPMD();
  void scnin_reset_543530();
  void scnin_clear_sprites_start();

  // The camera (camera.cpp): six slots of 340 bytes, slot i's base at
  // cam_rec(i) with its view and camera matrices in the 96 bytes before it;
  // the camera task, the job ring and its runner, the numbered jobs, and the
  // switch from a camera routine address to its member.
  static U cam_rec(I slot) { return L::kCameraSlots + 96 + L::kCameraSlotBytes * static_cast<U>(slot); }
  void camera_task(U task);
  void camera_task_start();
  void camera_chapter_reset();
  void camera_globals_reset();
  void camera_records_clear();
  void camera_run_jobs();
  void cam_next_job() { camera_run_jobs(); }
  void camera_run_jobs_follow();
  void camera_call(U routine, I slot);
  void cam_job_end(I slot);
  void cam_slot_overhead(I slot);
  void cam_job16_player_flag(I slot);
  void cam_job17_resetup(I slot);
  void cam_job18_player_scene(I slot);
  void cam_job19_preset(I slot);
  void cam_job20(I slot);
  void cam_job20_wait(I slot);
  void cam_job20_nop(I) {}
  void cam_job21_set(I slot);
  void cam_job32_offset(I slot);
  void cam_job33_mode(I slot);
  // Camera paths (camera_paths.cpp): a path's eye, look point, roll and
  // zoom at a time, with the frame's focal length; the path jobs.
  void camera_path_eval(U path, F time, U eye, U look, U roll, U zoom);
  void cam_job64_path(I slot);
  void cam_job64_jump(I slot);
  void cam_job64_defer(I slot);
  void cam_job64_play_start(I slot);
  void cam_job64_play(I slot);
  // The camera's matrices and view (camera_view.cpp): the update at the end
  // of each camera frame, a view-space direction of two angles, the look-at
  // of a slot and the (heading, pitch) pair of a vector.
  void camera_matrices_update();
  void matrix_identity_set(U ax, U ay, U dest);
  void camera_look_at(U eye, U look, U roll);
  Gxu::Out cam_angles(F x, F y, F z);
  // The scripted camera modes (camera_modes.cpp): the set-ups of the seat
  // camera-drive and scripted sub-modes (camera_setup: false for a routine
  // that is none), the camera-mode routine that the input task runs and the
  // view base it keeps, its reset, and slot 2 following slot 0.
  bool camera_setup(U routine);
  void camdr_mode1() { camera_setup(0x2D690); }
  void camdr_mode2() { camera_setup(0x2D6F0); }
  void camdr_mode3() { camera_setup(0x2D770); }
  void cctb33_mode4() { camera_setup(0x2D7E0); }
  void cctb33_mode5() { camera_setup(0x2D860); }
  void cctb33_mode6() { camera_setup(0x2D8E0); }
  void cctb33_mode7() { camera_setup(0x2D960); }
  void camdr_mode1_frame();
  void camdr_mode3_frame();
  void camdr_mode3_view_pos(I slot);
  void cctb33_mode4_start();
  void cctb33_mode5_start();
  void cctb33_mode5_frame();
  void cctb33_mode5_impulse();
  void cctb33_mode6_start();
  void cctb33_mode6_walk();
  void cctb33_mode7_start();
  void cctb33_mode7_walk();
  // One step of the path walk: the frame advanced, the path pose evaluated
  // and aimed, roll and zoom in the scratch block given.
  void cam_walk_step(U scratch);
  void camera_mode_run();
  void camera_mode_routine_clear();
  // The in-game camera (ingame_camera.cpp): the routines of camera modes 4,
  // 6 and 7, the choice of the behaviour, its reset and the behaviours that
  // follow the path. cam_stop_frame is modes 4 and 6 (the view base is placed
  // only in mode 4); cam_places_held tells whether any of the first four
  // attack places is held.
  void camera_frame_mode4();
  void camera_frame_mode6();
  void cam_stop_frame(bool placeBase);
  void camera_frame_mode7();
  void camera_frame_mode7_look();
  bool cam_places_held();
  void game_cam_stop_update();
  void game_cam_stop_reset();
  void game_cam_nop();
  void game_cam_clear();
  void game_cam_path_eye();
  void game_cam_path_look();
  void game_cam_position_hold();
  void game_cam_clear_now();
  void game_cam_clear_turn_back();
  // Its aiming (camera_aim.cpp): the look at the attackers with its target
  // and weight, the turn to a point (cam_turn_step: the eye's step toward the
  // point at an address) and its two requests.
  void game_cam_attackers_midpoint();
  void game_cam_look_at_attackers();
  void game_cam_look_at_attackers_sub();
  void cam_turn_step(U point);
  void game_cam_turn_to_point();
  void unused_2d5d0(U a);
  void unused_2d600();
  void camera_slot2_follow();
  void ChgCamMode_undefined();

  // The seats' records (seats.cpp): seats 0 and 1 where the arcade program
  // keeps them, seats 2 and 3 in the four-seat region.
  U player_rec(I seat) const { return seat_record(seat); }
  static U gun_input_rec(I seat) { return seat_at(0x51F574, 0x50C300, 28, seat); }
  static U gun_shot_at(I seat) { return seat_at(0x5430A0, 0x50C340, 1, seat); }
  static U buttons_at(I seat) { return seat_at(0x51F99C, 0x50C354, 2, seat); }
  static U shot_ray_rec(I seat) { return seat_at(0x53E2B0, 0x50C400, 104, seat); }
  static U shot_result_rec(I seat) { return seat_at(0x520950, 0x50C3A0, 40, seat); }
  static U invuln_at(I seat) { return seat_at(L::kInvuln, L::kInvulnExtra, 4, seat); }
  I player_in_play(I seat);
  I any_player_in_play();
  void player_state_set(I state, I run, U task);
  void player_camdr_run(U task);

  // The seats' bodies in the world (player_bodies.cpp): made as the seats'
  // characters, placed at the view base or a scene position, drawn by the
  // seats' camera-drive routines; the start of a player cut scene (cam: eye
  // x, y, z, look point x, y, z) returns the seat's body.
  void player_char_models_set();
  // Seats 2 and 3 play alone in a four-seat game: seats 0 and 1's bodies are theirs.
  bool coop4_bodies_swapped() const;
  // Moves a seat's new body into its people slot (14 + seat), with its skin.
  void player_body_adopt(I seat, U body);
  void player_body_at(U task, F offset);
  void player_body_at_camera(U task);
  void player_body_place(U task);
  void player_body_draw_camdr(U task);
  void player_body_camdr(U task);
  void player_body_hold(U task);
  U player_scene_start(U task, const std::array<F, 6>& cam, U table);
  void player_body_at_scene_pos(U task);
  void player_body_at_scene_pos_wait(U task);
  void player_scene_nop(U) {}
  // Camera slot 1 set to an eye and a look point, looked at, made the active slot.
  void player_scene_camera(const std::array<F, 6>& cam);

  // The seats' cut scenes (player_scenes.cpp): each scene's start and steps,
  // named after the scene; scenes 05 and 13 share a start, as do 07, 10, 11.
  void player_scene00_kousya_run(U task);
  void player_scene00_kousya_run_p(U task);
  void player_scene00_kousya_run_p_p1(U task);
  void player_scene00_kousya_run_p_p1_p(U task);
  void player_scene00_turn(U task);
  void player_scene00_turn_end(U task);
  void player_scene00_hold(U task);
  void player_scene02_shoot_three(U task);
  void player_scene02_shoot_three_p(U task);
  void player_scene02_shoot_three_p_sub(U task);
  void player_scene02_shoot_three_p_sub_p(U task);
  void player_scene02_shoot_three_p_sub_p_p(U task);
  void player_scene02_shoot_three_p_sub_p_p_p(U task);
  void player_scene03_ladder(U task);
  void player_scene03_ladder_p1(U task);
  void player_scene04_fall_backside(U task);
  void player_scene04_fall_backside_p2(U task);
  void player_scene_knocked(U task, const std::array<F, 6>& cam, U table, F y);
  void player_scene05_knocked_flying(U task);
  void player_scene13_knocked_flying_b(U task);
  void player_scene05_knocked_flying_p(U task);
  void player_scene05_knocked_flying_p_p(U task);
  void player_scene05_knocked_flying_p_p_p(U task);
  void player_scene06_reload_shoot(U task);
  void player_scene06_reload_shoot_p1(U task);
  void player_scene06_reload_shoot_p2(U task);
  void player_scene06_reload_shoot_p2_p(U task);
  void player_scene_jump_down(U task, const std::array<F, 6>& cam, U table, F y, U heading);
  void player_scene07_jump_down_a(U task);
  void player_scene10_jump_down_b(U task);
  void player_scene11_jump_down_c(U task);
  void player_scene07_jump_down_a_p1(U task);
  void player_scene07_jump_down_a_p1_p(U task);
  void player_scene07_jump_down_a_p1_p_p(U task);
  void player_scene07_jump_down_a_p1_p_p_p(U task);
  void player_scene08_finish_pose(U task);
  void player_scene08_finish_pose_p(U task);
  void player_scene08_finish_pose_p_p(U task);
  void player_scene08_finish_pose_p_p_p(U task);
  void player_scene08_finish_pose_p_p_p_p(U task);
  void player_scene09_stance_shoot(U task);
  void player_scene09_stance_shoot_p1(U task);
  void player_scene09_stance_shoot_p1_p(U task);
  void player_scene09_stance_shoot_p1_p_p(U task);
  void player_scene09_stance_shoot_p1_p_p_p(U task);
  void player_scene12_reload_kick(U task);
  void player_scene14_rattle_door(U task);
  void player_scene14_rattle_door_p(U task);
  void player_scene14_rattle_door_p_p(U task);
  void player_scene15_jump_down_kb(U task);
  void player_scene15_jump_down_kb_p1(U task);
  void player_scene15_jump_down_kb_p1_p(U task);
  void player_scene15_jump_down_kb_p2(U task);
  void player_scene15_jump_down_kb_p2_p(U task);
  void player_scene15_jump_down_kb_p2_p_p(U task);
  void player_scene16_run_jump(U task);
  void player_scene16_run_jump_p(U task);
  void player_scene16_run_jump_p_p(U task);
  void player_scene16_run_jump_p2(U task);
  void player_scene16_run_jump_p_p_p(U task);
  void player_scene16_run_jump_p2_p(U task);
  void player_scene17_dash(U task);
  void player_scene17_dash_p1(U task);
  void player_scene17_dash_p2(U task);
  void player_scene17_dash_p2_p(U task);

  // The results screens (chapter_results.cpp); the chapter clear's routines
  // and the grade are hooks.
  I kind176_bonus_lives();
  void kind176_backdrop_draw();
  void kind176_score_draw(I seat, I column, I row, I oddOffset);
  void kind176_bonus_add();
  void kind179_chapter_results(U obj);
  void kind179_chapter_results_frame(U obj);
  void kind182_grey_scene(U obj);
  void kind182_wait(U obj);
  void kind182_grey_hold(U obj);

  // The sky tasks (sky.cpp): a chapter's turning sky and the ending's.
  void sky_task_start();
  void sky_task_ending_start();
  void sky_task(U task) { sky_frame(task, false); }
  void sky_task_ending(U task) { sky_frame(task, true); }
  void sky_frame(U task, bool ending);

  // The ending (game_ending.cpp): its start and frames in mode 4, the
  // picture panel that narrows the view, the scene props, captions and end
  // picture, the result that picks the last scene, the window reset with
  // the palette curve's fade-in, and player state 7.
  void game_ending_start();
  void game_ending();
  void kind120_letterbox_open(U obj);
  void kind120_letterbox_open_frame(U obj);
  void kind121_ending_scene(U obj);
  void kind121_ending_scene_draw(U obj);
  void kind105_ending_caption(U obj);
  void kind116_end_sprite(U obj);
  void kind122_ending_score(U obj);
  void kind122_letterbox_close_frame(U obj);
  void kind110_letterbox(U obj);
  void kind110_wait(U obj);
  void kind111_texture_area(U obj);
  void palette_curve_fade_step(U task);
  void palette_curve_fade_in_task(U task) { palette_curve_fade_step(task); }
  void player_st7_idle(U task);

  // A seat's game over (seat_game_over.cpp): state 6 and its wait; the
  // game-over picture and the route map's hold are hooks.
  void player_st6_game_over(U task);
  void player_game_over_wait(U task);
  // The game-over mode (game_over.cpp): its sub-modes, the scene with its
  // camera, the title and the wait that ends the game.
  void game_over_start();
  void game_over_scene();
  void game_over_text();
  void game_over_wait();
  void game_over_state0_camera();
  void game_over_camera(U task);
  std::array<F, 3> game_over_cam_point(F x, F y, F z);
  // The route map (game_over_map.cpp): its sub-modes, camera, walking
  // figures and the route drawn cell by cell as the map scrolls.
  void game_over_map_start();
  void game_over_map();
  void game_over_camera_start();
  void game_over_camera_task(U) { camera_matrices_update(); }
  void game_over_walkers_start();
  void game_over_walker_make(I seat, I offset, I bodyType);
  void game_over_walker_task(U task);
  void game_over_route_start();
  void game_over_route_task(U task);
  void game_over_route_begin(U task);
  void game_over_route_step(U task);
  void map_scroll_set(U v);
  // The continue display's pictures (continue.cpp).
  void hud_continue_sprite(I seat);
  void hud_continue_digit(I seat, I digit);
  void hud_continue_label(I seat) { continue_erase(seat); }
  void continue_screen_draw();

  // Shooting (shooting.cpp): a seat's pull into a shot or a reload, and the
  // shot ray, by the coprocessor or, in PC Mode and boss mode, by the host.
  void player_shoot(U task);
  void player_shoot_pc(U) {}
  void shot_ray_setup(I seat, F x, F y, F z);
  // 1 when the view-space point lies within radius of the seat's ray, else -1.
  I ray_sign_test(I seat, F x, F y, F z, F radius);

  // Shot resolution (shot_resolve.cpp): each seat's ray against the depth
  // list's objects and parts and the scenery; the nearest hit applied.
  void shot_test_object(I index, I seat);
  void shot_test_part(U part, I seat);
  void shot_test_body(U object, I seat);
  void shot_test_pairs(I seat);
  void shot_test_list_a(I seat);
  void shot_test_list_b(I seat);
  void shot_test_list(I seat, U list, U countIndex);
  void shot_targets_sort();
  void shot_hit_nearest(I seat);
  // The four-seat hit table: which seats shot a target this frame.
  void coop4_hit_add(U target, I seat);
  U coop4_hit_seats(U target);

  // The weapons feature (weapons.cpp): pellets, instant blasts, bolts that
  // fly to their target and burst, and damage scaled per seat.
  // A view-space point in the world, through stored matrix 1.
  std::array<F, 3> fx_to_world(const std::array<F, 3>& at);
  void weapon_aim_target(I seat, bool hasHits);
  // One pellet's ray at a screen point; true when it hit within range.
  bool weapon_pellet(I seat, F x, F y, bool effects, F range);
  void weapon_extra_shots(I seat, bool hit);
  void weapon_bolts_update();
  void weapon_blast_at(I seat, const std::array<F, 3>& point, F radius, I percent);
  void weapon_blast_items(I seat, const std::array<F, 3>& point, U except, F radius);
  void weapon_blast_hit(U object);
  // One blast against one object; classes null: any class but the spark and
  // overlay kinds, else the listed classes (all of them when count is 0).
  bool weapon_blast_hit_one(WeaponBlast& blast, U object, const U* classes, I count);
  // The live blasts against a boss's parts of the given classes (any without
  // a list); the boss then takes plain hits.
  void weapon_blast_boss(U object, const U* classes, I count);
  void weapon_damage();
  // A kill in a weapons-feature game: counted when a blast struck it, then
  // reported to the host.
  void weapon_kill_report(U object);

  // The players' characters in the ending (ending_bodies.cpp): the starts
  // of player 1 and 2 in variants a and b, their frames and common steps.
  void ending_p1_a(U obj);
  void ending_p1_b(U obj);
  void ending_p2_a(U obj);
  void ending_p2_b(U obj);
  void ending_p1_a_frame(U obj);
  void ending_p1_b_frame(U obj);
  void ending_p2_a_frame(U obj);
  void ending_p2_b_frame(U obj);
  void ending_body_setup(U obj, U table, U frame, F stageX, bool drop, I special);
  void ending_body_head(U obj);
  void ending_body_hand(U obj, U rest, U base);
  void ending_body_props();
  void ending_body_shift(U obj, bool fold);
  void ending_body_end(U obj);
  // One frame of variant 0 to 3 (p1 a, p1 b, p2 a, p2 b).
  void ending_body_frame(U obj, I variant);

  // The heroine's cut-scene actor (tamsel.cpp): the start and one routine a
  // state; tamsel_draw is the states' frame end.
  void tamsel(U obj);
  void tamsel_draw(U obj, bool count);
  void tamsel_wait_scene(U obj);
  void tamsel_stand_up(U obj);
  void tamsel_writhe(U obj);
  void tamsel_wait_struck(U obj);
  void tamsel_fall(U obj);
  void tamsel_wait_lying(U obj);
  void tamsel_lying_b(U obj);
  void tamsel_wait_lying_b(U obj);
  void tamsel_lying_c(U obj);
  void tamsel_lying_d(U obj);
  void tamsel_wait_frame37(U obj);
  void tamsel_wait_end(U obj);

  // The villain scientist's actors and two script objects (morthane.cpp).
  void kind24_vostrel_morthane(U obj);
  void vostrel_draw(U obj);
  void kind24_vostrel_wait(U obj);
  void kind24_vostrel_rise(U obj);
  void kind24_vostrel_float(U obj);
  void kind25_vostrelb_morthane(U obj);
  void vostrelb_draw(U obj, bool count);
  void vostrelb_wait_scene(U obj);
  void vostrelb_wait_point(U obj);
  void vostrelb_pointing(U obj);
  void vostrelb_wait_struck(U obj);
  void vostrelb_struck(U obj);
  void vostrelb_collapse_a(U obj);
  void vostrelb_collapse_b(U obj);
  void vostrelb_collapse_c(U obj);
  void vostrelb_wait_end(U obj);
  void kind191_route_by_rescues(U obj);
  void event_model_fade(U obj);

  // The kit-carrying zombie, kind 32 (kit_zombie.cpp): the switch of its act
  // routines, the entry, act 2's entrances and throw loop, the frame tail
  // every state ends with, the end of a hit reaction and the endings, with
  // the small tests they share (the spawn record, bits of a byte or a word,
  // the stance motion, the near-the-end test, the throw pose of a side).
  void kind32_call(U routine, U obj);
  U kind32_spawn(U obj);
  void kind32_flag(U at, std::uint8_t bit, bool on);
  void kind32_word_bit(U at, U bit, bool on);
  U kind32_stance_motion();
  bool kind32_motion_near_end(U obj);
  U kind32_pose(U obj, U side);
  void kind32_uncount(U obj);
  void kind32_end_as_spawn_says(U obj);
  void kind32_view_position(U obj);
  void kind32_rise_begin(U obj);
  bool kind32_rise_step(U obj);
  void kind32_zombie_kit(U obj);
  void kind32_act2_stance(U obj);
  void kind32_act2_walk_in(U obj);
  void kind32_act2_walk_in_frame(U obj);
  void kind32_act2_hidden(U obj);
  void kind32_act2_hidden_frame(U obj);
  void kind32_act2_rise(U obj);
  void kind32_act2_rise_frame(U obj);
  void kind32_to_throw_wait(U obj);
  void kind32_act2_ready(U obj);
  void kind32_act2_rise_start(U obj);
  // Bit 0: node 5 holds its axe; bit 1: node 8 holds its axe.
  U kind32_bare_hands(U obj);
  void kind32_throw_wait(U obj);
  void kind32_throw_begin(U obj);
  void kind32_throw_ready_start(U obj);
  void kind32_throw_ready(U obj);
  void kind32_axe_throw(U obj);
  void kind32_axe_throw_frame(U obj);
  void kind32_hide_pose(U obj, U blend);
  void kind32_after_throw(U obj);
  // 1 when the reaction has ended (and the next routine or the stance ran).
  I kind32_hit_reaction_done(U obj, U next);
  void kind32_act2_after_hit(U obj);
  void kind32_act2_hit_wait(U obj);
  void kind32_hits(U obj);
  void kind32_stand_down(U obj);
  void kind32_after_throw_stance(U obj);
  void kind32_after_throw_stance_frame(U obj);
  void kind32_leave(U obj);
  void kind32_walk_off_call(U obj);
  void kind32_walk_off_angles(U obj);
  void kind32_walk_off(U obj);
  void kind32_walk_off_frame(U obj);
  void kind32_after_throw_walk(U obj);
  void kind32_after_throw_walk_n(U obj);
  void obj_velocity_zero(U obj);
  void kind32_deactivate(U obj);
  // Its throws and drum (kit_zombie_throws.cpp): the release frame of a
  // throw row, the row of the throw motion written at dst, act 3's states.
  I kind32_release_frame(U row);
  void kind32_axe_throw_row(U obj, U dst);
  U kind32_kit_row(U obj);
  void kind32_act3_drum(U obj);
  void kind32_carry_wait_start(U obj);
  void kind32_carry_wait(U obj);
  void kind32_throw_start(U obj);
  void kind32_throw(U obj);
  void kind32_throw_end(U obj);
  void kind32_throw_end_wait(U obj);
  void kind32_throw_done(U obj);
  void kind32_hit_react(U obj);
  void kind32_act3_after_hit(U obj);
  void kind32_act3_hit_wait(U obj);
  void kind32_act3_recover(U obj);
  void kind32_carry_resume(U obj);
  // Its iron ball, act 4 (iron_ball.cpp). A mode 0 leaves the motions, 1
  // sets them at once, any other blends.
  U iron_ball_param(I n);
  void iron_ball_swing_sound(U obj, I frame);
  void kind32_stance_wait(U obj, U mode, U motion, I timer);
  void kind32_stance_wait_count(U obj);
  void kind32_stance_wait_swing(U obj);
  void iron_ball_swing_motion(U obj, U mode, U frame);
  void kind32_act4_swing_set(U obj, U mode, U frame, I timer);
  void iron_ball_swing_wait(U obj);
  void iron_ball_attack(U obj);
  void iron_ball_pull_back(U obj);
  void kind32_walk_start(U obj, U mode, U motion, I timer);
  void kind32_walk(U obj);
  void kind32_walk_turn(U obj);
  void kind32_act4_swing_again(U obj, U mode);
  void kind32_act4_swing_start_frame(U obj);
  void iron_ball_swing_start(U obj, U mode, U frame, I timer);
  void iron_ball_swing(U obj);
  void iron_ball_hit_start(U obj);
  void iron_ball_hit_wait(U obj);
  void iron_ball_hit_wait_end(U obj);
  void kind32_act4_after_hit(U obj);
  void kind32_act4_after_hit_frame(U obj);
  void iron_ball_task(U ball);
  // The ball's own routines (iron_ball_follow.cpp): the motion's rule each
  // frame, entering a state with its phase counter, held, back to the hand,
  // the draw with hit boxes and shadow, the spark and clank of a shot, a hit
  // box's frame, the unit vector of a heading (host math), the drop after
  // the carrier died and its sight test.
  void iron_ball_follow(U ball);
  void iron_ball_pos_idle(U ball, U state, U phase);
  void iron_ball_pos_7(U ball);
  void iron_ball_pos_6(U ball);
  void iron_ball_draw(U ball);
  void iron_ball_clank(U obj);
  void iron_ball_hitbox(U box);
  void pm_ball_ahead(U angle, Gxu::Out& out);
  void iron_ball_drop(U ball);
  bool iron_ball_seen(U ball);
  // Node positions at a motion frame (node_position.cpp): the world point
  // that a joint path (pairs of child number and joint index, ended by a
  // child number of -1) leads to in a body type's skeleton posed at a frame,
  // placed by obj's position, angles and scale; three floats at out.
  I body_node_pos_at_frame(U obj, I type, U motion, I frame, U path, U out);
  // One joint of such a chain: the part's offset at `offset`, the turn of
  // joint `joint` of the pose, on the coprocessor and, when given, on a
  // host matrix too.
  void node_joint_step(U offset, U pose, U joint, pm::Matrix* host);
  I iron_ball_node_pos(U obj, U motion, I frame, U out);
  // Its swing and throws (iron_ball_throws.cpp): (0, 0, length) turned by a
  // heading; the ball's move by its velocity, the end of a throw, a throw's
  // start along a heading and its distance from there; the position rules
  // of the swing (hung from the hand by a frame of a ball-and-chain motion),
  // the attack at the screen, the straight throw and the window throw, and
  // the window's group taken out of the shot-blocking list.
  std::array<F, 3> heading_ahead(U heading, F length);
  void iron_ball_move(U ball);
  void iron_ball_throw_over(U ball);
  void iron_ball_throw_start(U ball, U heading);
  F iron_ball_thrown_dist(U ball);
  F pm_ball_dist(U ball);
  void iron_ball_pos_swing(U ball, U motion);
  void iron_ball_pos_attack(U ball);
  void iron_ball_pos_hit(U ball);
  void iron_ball_pos_pull(U ball);
  void iron_ball_pos_pull_sub();
  // Its chain (iron_chain.cpp): node k's record, the last node (the link
  // count, at most 15), node 0 on the hand point through a stored matrix,
  // node n on the ball, the pull of node to a link's length from node from.
  U chain_node(U chain, I k);
  I chain_last(U chain);
  void chain_hand_node(U chain, U carrier, U stored);
  void chain_ball_node(U chain);
  void iron_chain_init(U chain, F hx, F hy, F hz, F bx, F by, F bz, F total, F link);
  void iron_chain_task(U chain);
  void iron_chain_slack(U chain);
  void iron_chain_simulate(U chain);
  void iron_chain_constrain_fwd(U chain, I first, I last);
  void iron_chain_constrain_back(U chain, I first, I last);
  void chain_link_pull(U chain, I from, I to);

  // Held objects (held_objects.cpp): the kind's behaviour and shape rows,
  // the spawn record's throw flags, the move step, the blink test, the shot
  // bits cleared; the dispatch of the rows' routines, shots, turning, the
  // counts and the near test; the carried routines and the release.
  U held_behaviour(U obj);
  U held_shape(U obj);
  U held_flags(U obj);
  void held_move(U obj);
  bool held_visible(U obj);
  void held_unshot(U obj);
  void held_call(U routine, U obj);
  void held_call_f(U routine, U obj, U word);
  // -1 destroyed, 1 struck, 0 nothing; held_hit also runs the reaction.
  I held_object_shot_check(U obj);
  I held_hit(U obj, U behaviour, U shape);
  void held_turn(U obj, bool aboutY, U step);
  void held_uncount();
  bool held_near(U obj, U offset);
  void held_object_start(U obj);
  void held_object_frame(U obj);
  void held_object_carried(U obj);
  void held_object_draw(U obj);
  void held_keep_points(U obj, const Gxu::Out& stored5);
  void held_object_release(U obj);
  // Their flights and falls (held_flights.cpp), with the steps the free
  // fall shares: a ROM vector turned by the camera heading, the box's
  // corners, the box's step.
  void held_object_flight(U obj);
  void held_camera_turned(U from, U to);
  void held_corner_step(U obj);
  void held_tumble_step(U obj);
  void held_object_throw_at_camera(U obj);
  void held_object_throw_flight(U obj);
  void held_reach_camera(U obj, U behaviour, U point);
  void held_object_knocked_away(U obj);
  void held_object_knocked_away_fall(U obj);
  void held_object_flight_spin(U obj);
  void held_vec_angles(U obj, U first, U second);
  // Flying axes and the launches (flying_axes.cpp), with the view-space
  // target at depth 10 and a point by stored matrix 5 or 6.
  void flying_axe_start(U obj);
  void flying_axe_launch(U obj);
  void held_launch_target(F x, F y, U to);
  void held_object_launch_arc(U obj);
  void held_object_launch_random(U obj);
  void held_object_launch_drop(U obj);
  void flying_axe_frame(U obj);
  void held_transform_stored(U slot, U from, U to);
  void flying_axe_spin(U obj);
  void flying_axe_shot(U obj);
  void flying_axe_shot_fall(U obj);
  // Kit drops and the barrel's break-up (kit_drops.cpp).
  void held_kit_drop1(U obj);
  void held_kit_drop2(U obj);
  void held_kit_drop(U kit);
  void held_kit_piece_bounce(U p);
  void held_kit_barrel_drop(U barrel);
  void held_kit_barrel_breakup(U b);

  // The chopping zombie, kind 65 (chopping_zombie.cpp): its switch, spawn
  // entry, frame, hits and states, its scenes and what they share.
  void kind65_call(U routine, U obj);
  void kind65_zombie_scene(U obj);
  void kind65_frame(U obj);
  void kind65_hit_check(U obj);
  // The reaction motion of a hit code for the creature type being run.
  U kind65_hit_motion(I code);
  void kind65_react(U obj, U motion);
  void kind65_st2_damage(U obj);
  void kind65_place_free(U obj);
  void kind65_st3_die(U obj);
  void kind65_face(U obj, F x, F y, F z);
  F kind65_distance(U obj, F x, F z);
  F kind65_camera_distance(U obj);
  void kind65_walk_start(U obj);
  void kind65_to_state(U obj, I state);
  void kind65_st4_walk(U obj);
  void kind65_st5_approach(U obj);
  void kind65_st6_pick_target(U obj);
  void kind65_st7_attack(U obj);
  void kind65_body(U obj, bool counted);
  // True when the chop at the object in +860 starts.
  bool kind65_chase(U obj, F reach);
  void kind65_to_enemy(U obj, I setup);
  // mark: a stage flag byte to raise, or 0 to mark the chopped object.
  void kind65_chop_sound(U obj, U mark);
  bool kind65_stage_flag(I n);
  void kind65_hittable_on_flag21(U obj);
  void kind65_scene_start(U obj, bool counted, I state);
  void kind65_scene0_walk_chop(U obj);
  void kind65_scene1_stance_chop(U obj);
  void kind65_scene2_pull_out(U obj);
  void kind65_scene3_dash_chop(U obj);
  void kind65_scene4_pull_out(U obj);

  // Enemy voices (enemy_voice.cpp) and part hits (part_hits.cpp): the parts
  // that shots marked turn into damage, a killer and a scoring seat.
  void enemy_voice(U obj, I kind);
  I enemy_part_hits(U obj);
  void part_hit(U part);
  void coop4_enemy_damage();

  // The common enemies' frame (enemy.cpp) and the steps the kinds share.
  void enemy_main(U obj);
  void enemy_leave(U obj);
  void enemy_footsteps(U obj);
  void enemy_hit_reaction(U obj);
  void enemy_check_death(U obj);
  void kind10_remove(U obj);
  void enemy_counts_add(I n);
  void enemy_take_ai_at_once(U obj);
  I kind_hits(U obj);
  void kind_draw(U obj);
  // The brackets of an enemy frame hit through body parts, and the pack coin
  // (enemy_frame.cpp).
  I enemy_frame_begin(U obj);
  void enemy_frame_end(U obj);
  I crand();
  // The typing mode holds back this object's attack.
  static bool attack_held(U obj) {
    const auto hold = gAttackHold.load();
    return hold != nullptr && hold(obj);
  }
  // What the bosses share (boss.cpp): the aggression level, the four-seat
  // scaling of a boss's hit points, the life bar tasks, the direct camera
  // set-up and the camera-facing model.
  I boss_lives_sum();
  void boss_aggression_init(U obj);
  void boss_aggression_update(U obj);
  void coop4_boss_scale(U hp, U full);
  void boss_life_bar_task(U task);
  bool life_bar_follow(U task, bool ready, U hp, U full);
  void camera_set_direct(U ex, U ey, U ez, U ax, U ay, U az);
  void billboard_model(U task);
  // The act scripts of the Chariot and the Hermit: steps the script to its
  // next entry (the position byte rises; an act of -1 goes back to entry 1)
  // in script number `number` of the script table at `table`, loads the
  // entry's act and its three parameters (sign-extended) into the object
  // with step 0, and gives the act. A script whose control entries lead back
  // to themselves would read for ever: a frame reads at most so many.
  I boss_script_next(U obj, U position, U number, U table);
  static constexpr I kScriptReadsMost = 256;
  // The typing mode holds back this boss's attack (not held while it does
  // not run).
  static bool boss_held(U obj) {
    const auto hold = gBossHold.load();
    return hold != nullptr && hold(obj);
  }
  // Ror Azavedu, the Chariot. The entry with its companion tasks, the
  // Chapter 1 entrance, the fight start and the frame that reads the act
  // script and runs the act (chariot.cpp); a motion has ended two frames
  // before its frame count.
  U chariot_rec(U obj) { return mem.u32(obj + 892); }
  bool chariot_motion_end(U obj) {
    return mem.s16(obj + 244) >= static_cast<I>(motion_frames(mem.s16(obj + 208))) - 2;
  }
  void boss_chariot(U obj);
  void chariot_entrance(U obj);
  void chariot_start_direct(U obj);
  void chariot_combat_start(U obj);
  void chariot_frame(U obj);
  void chariot_next_act(U obj);
  void chariot_run_act(U obj);
  void chariot_part_index_build(U obj);
  void chariot_part_index_rec(U node);
  // The acts (chariot_acts.cpp): landing, walking, the once-only act 5,
  // retreating, the three attacks and their hit, turning, facing the
  // players, waiting and the hit reactions with their push-back.
  void chariot_act2_land(U obj);
  void chariot_act_walk(U obj);
  void chariot_act5_armour(U obj);
  void chariot_act7_retreat(U obj);
  void chariot_act_attack(U obj);
  void chariot_attack_a(U obj);
  void chariot_attack_b(U obj);
  void chariot_attack_r(U obj);
  void chariot_attack_hit(U obj);
  void chariot_act12_turn(U obj);
  void chariot_act14_face_players(U obj);
  void chariot_act17_wait_combat(U obj);
  void chariot_act_hit_reaction(U obj);
  void chariot_push_back(U obj);
  void chariot_hit_reaction_end(U obj);
  // Sets the heading toward the point; 1 when half a turn must be added.
  I chariot_heading(U obj, U x, U y, U z);
  std::array<F, 3> chariot_heading_step(U obj, U dist);
  void chariot_footstep(U obj, U frames, U code);
  // Armour, part damage and death (chariot_damage.cpp).
  I chariot_role_class(U node);
  void chariot_armour_hit_test(U obj);
  void chariot_armour_hit_find(U node);
  void chariot_armoured_hits(U obj);
  void chariot_chest_hit(U obj);
  void chariot_armour_break(U obj);
  void chariot_armour_off(U obj, U motion, U frame);
  void chariot_plates_off(U obj);
  void chariot_plate_state_set(U node);
  void chariot_part_damage(U obj);
  void chariot_part_damage_walk(U node);
  void chariot_share_counters(U counter, U node);
  void chariot_even_pair(U entry, U counter);
  void chariot_unarmoured_hits(U obj);
  void chariot_death(U obj);
  void chariot_death_draw(U obj);
  bool chariot_in_view(U obj);
  // Drawing and the part draw hooks of the armoured body and of the body
  // with the armour off (chariot_draw.cpp).
  void chariot_draw(U obj);
  void chariot_skin_flag(U obj);
  void chariot_part_draw_hook(U node);
  void chariot_part_draw_dispatch(U node);
  void chariot_part_draw_plate(U node);
  void chariot_part_draw_chest(U node);
  void chariot_part_draw_waist(U node);
  void chariot_part_draw_pair(U node);
  void chariot_part_draw(U node);
  void chariot_plate_model(U node, I column);
  void chariot_hand_matrix(I role);
  void chariot_home_point(I role);
  // The companion and effect tasks (chariot_tasks.cpp): hit box, title
  // card, life bar, spark, hit glow, armour pieces and landing dust.
  void chariot_hitbox_task(U task);
  void chariot_title_card(U task);
  void chariot_life_bar_task(U task);
  void chariot_spark(U position);
  void chariot_spark_anim(U task);
  void chariot_hit_glow(U task);
  void chariot_hit_glow_spawn(U hitbox);
  void chariot_armour_break_parts(U obj);
  void chariot_armour_pieces_spawn(U node);
  void chariot_armour_piece_reset(U task);
  void chariot_armour_piece_fade(U task);
  void chariot_landing_dust(U obj);
  void chariot_landing_dust_anim(U task);
  // The Hangedman: the entry and the Chapter 1 fly-by (hangedman_flyby.cpp);
  // its angles rule is vec_heading.
  void boss_hangedman(U obj);
  void hangedman_flyby_init(U obj);
  void hangedman_flyby_frame(U obj);
  void hangedman_idle(U) {}
  void hangedman_flyby_start(U obj);
  void hangedman_flyby(U obj);
  void hangedman_flyby_move(U obj, const std::array<F, 3>& offset, F speed);
  // The fight's set-up, frame, hits and reactions (hangedman.cpp).
  void hangedman_fight_init(U obj);
  void hangedman_rematch_init(U obj);
  void hangedman_fight_setup(U obj, I state);
  void hangedman_fight_frame(U obj);
  void hangedman_state(U obj);
  void hangedman_hit(U obj);
  void hangedman_hit_reaction(U obj);
  void hangedman_vuln_clear(U obj);
  void hangedman_late_check(U obj);
  void hangedman_face_camera(U obj);
  I hangedman_share(U obj, U k);
  F hangedman_ground(U obj);
  // The flight moves (hangedman_moves.cpp).
  void hangedman_flap(U obj);
  void hangedman_rejoin(U obj);
  void hangedman_hover(U obj);
  void hangedman_return(U obj);
  bool hangedman_flight_open(U obj);
  void hangedman_flee(U obj);
  void hangedman_wait_reappear(U obj);
  void hangedman_hover_point(U obj, U path, U time, U out);
  void hangedman_angles(F x, F y, F z, U& heading, U& pitch);
  void hangedman_turn_toward(U obj, U target, U step);
  // The claw and the dive (hangedman_attacks.cpp).
  void hangedman_claw_attack(U obj);
  void hangedman_dive_approach(U obj);
  void hangedman_dive_attack(U obj);
  void hangedman_dive_strike(U obj);
  // The intros, the death, the explosion and the captives (hangedman_intro.cpp).
  void hangedman_intro(U obj);
  void hangedman_rematch_intro(U obj);
  void hangedman_fight_begin(U obj);
  void hangedman_death_fall(U obj);
  void hangedman_death_effect(U obj);
  void hangedman_explosion(U task);
  void hangedman_captives();
  void hangedman_captive_frame(U task);
  void hangedman_intro_effect(U task);
  void hangedman_intro_effect_spawn(U n);
  // The Hermit. The entry, the entrance, the fight start and the frame that
  // reads the act script, keeps the holds and runs the act (hermit.cpp); the
  // motion-end test (`less` frames before the motion's frame count), the
  // position pins and the view point of an object.
  U hermit_rec(U obj) { return mem.u32(obj + 892); }
  bool hermit_motion_end(U obj, I less = 2) {
    return mem.s16(obj + 244) >= static_cast<I>(motion_frames(mem.s16(obj + 208))) - less;
  }
  void boss_hermit(U obj);
  void hermit_entrance(U obj);
  void hermit_frame_outer(U obj);
  void hermit_frame(U obj);
  void hermit_next_act(U obj);
  void hermit_run_act(U obj);
  void hermit_action_done(U obj);
  F hermit_view_point(U obj);
  // The acts (hermit_acts.cpp).
  void hermit_act1_pose(U obj);
  void hermit_act_walk(U obj);
  void hermit_act_step(U obj);
  void hermit_act_attack(U obj);
  void hermit_act_turn(U obj);
  void hermit_act20_spit(U obj);
  void hermit_act21_lunge(U obj);
  void hermit_act22_guard(U obj);
  void hermit_act23_guard_hold(U obj);
  void hermit_act24_guard_end(U obj);
  void hermit_act31_drop(U obj);
  void hermit_act32_hit_reaction(U obj);
  void hermit_act_wait_combat(U obj);
  F hermit_hit_reaction_pick(U obj);
  void hermit_attack_hit(U seat);
  void hermit_drop_sound_start();
  void hermit_drop_dust_spawn();
  void hermit_footstep();
  // Ends an act's frame: the motion advances when `runs`, then the hits and
  // the drawing.
  void hermit_act_end(U obj, bool runs);
  // Hits, drawing, the death and the companion tasks (hermit_hits.cpp).
  void hermit_hits_and_draw(U obj);
  void hermit_part_draw_hook(U node);
  void hermit_flash_draw(U model);
  void hermit_title_task(U task);
  void hermit_life_bar_task(U task);
  void hermit_death_sink(U obj);
  void hermit_hit_sounds(U task);
  void hermit_drop_sound(U task);
  void hermit_drop_dust(U task);
  // The spit ball (hermit_spit.cpp): its launch from the spitting part, its
  // flight, its time on the screen and after a shot, its drawing.
  void hermit_spit_launch(U obj);
  void hermit_spit_ball(U ball);
  void hermit_spit_ball_shot(U ball);
  void hermit_spit_ball_draw(U ball);
  // The Magician. The entry, the intro figure, the fight set-up and the
  // fight frame over the state table (magician.cpp): the body set-up of both
  // (type from the spawn parameters, the parts' words +172 cleared), the
  // heading toward the camera, the motion counters' step.
  void boss_magician(U obj);
  void magician_body_setup(U obj, I motion);
  void magician_intro(U obj);
  void magician_fight_init(U obj);
  void magician_idle(U obj);
  void magician_face_camera(U obj);
  void magician_motion_step(U obj);
  void magician_frame(U obj);
  // The hits, the spark, the hit reaction and the patterns' checks
  // (magician_hits.cpp); a pattern is spent once the hit points fall below
  // its row's share of a tenth of the full hit points.
  void magician_hit(U obj);
  void magician_hit_spark(U obj);
  void magician_hit_reaction(U obj);
  void magician_vuln_clear(U obj);
  bool magician_pattern_spent(U obj);
  void magician_pattern_end(U obj);
  void magician_hit_check_a(U obj);
  void magician_hit_check_b(U obj);
  void magician_hit_check_c(U obj);
  // The state routines of the fight (magician_patterns.cpp): the descent,
  // the flight home that picks the next pattern, the fireballs, the swoops
  // with the lunge, the barrage. A flight sets the velocity toward a target
  // and is there once within one step; flights leave afterimages; a hover
  // step goes to a neighbouring one of four positions about the camera. The
  // tracker holds the attack places while a pattern runs.
  void magician_descend(U obj);
  void magician_next_pattern(U obj);
  void magician_fireballs(U obj);
  void magician_attack(U obj);
  void magician_lunge_setup(U obj);
  void magician_lunge(U obj);
  void magician_barrage(U obj);
  bool magician_fly_to(U obj, U target, F speed);
  void magician_flight_trail(U obj);
  void magician_hover_next(U obj, U table);
  bool magician_players_in_play();
  void magician_afterimage_spawn(U obj);
  void magician_afterimage(U task);
  void magician_tracker_spawn(U obj);
  void magician_tracker(U task);
  // The death (magician_death.cpp): the dying state with its bursts of part
  // effects at random odd parts, the bow while the closing scene waits, the
  // end; the death flash and the part effects.
  void magician_dying(U obj);
  void magician_random_part_effect(U obj, bool cue);
  void magician_bow(U obj);
  void magician_dying_end(U obj);
  void magician_death_flash_spawn(U obj);
  void magician_death_flash(U task);
  void magician_part_effect(U part);
  void magician_part_effect_task(U task);
  // The projectiles (magician_projectiles.cpp): the fireballs, the barrage's
  // holder and shots, the intro object, the trail pieces and the closing; an
  // effect task's model matrix. A screen offset in pixels becomes a point at
  // a depth in front of the camera; from the camera: the camera position
  // plus the owner's offset from the task, through the camera's axes. A step
  // moves a task toward its target and tells whether it is within one step
  // (of the height only, for a rise).
  void magician_effect_matrix(U task);
  void magician_fireball_spawn(U obj, U kind);
  void magician_barrage_spawn(U obj);
  void magician_barrage_shot(U obj, U part);
  void magician_intro_object_spawn(U obj);
  Gxu::Out magician_screen_point(F x, F y, F depth);
  Gxu::Out magician_from_camera(U owner, U task);
  bool magician_step_to(U task, F speed, bool heightOnly);
  void magician_close(U task);
  void magician_trail_count(U task);
  void magician_fire_growth(U task);
  void magician_fire_draw(U task);
  void magician_fade_draw(U task);
  void magician_fireball(U task);
  void magician_fireball_flight(U task);
  void magician_fireball_aim(U task);
  void magician_fireball_hit(U task);
  void magician_fireball_frame(U task);
  void fireball_trail_copy(U task);
  void fireball_trail(U task);
  void magician_barrage_projectile(U task);
  void magician_aim_over_camera(U boss, U task);
  void magician_barrage_shot_frame(U task);
  void magician_ring_step(U task);
  void magician_intro_object(U task);
  // A body's part of a role (0 when none), the role of its first part shot
  // this frame (-1 when none); the searches below one node (body_find.cpp).
  U body_find_part(U obj, U role);
  U body_find_part_rec(U node, U role);
  I body_hit_part_find(U obj);
  I body_hit_part_find_rec(U node);
  // The crawling creatures of kinds 33 to 36 and 39 (crawlers.cpp): the group and
  // its members, the crawl, lunge, leap, drop and regroup, the death and the
  // single crawlers. A routine that ends its frame runs the per-frame routine
  // and raises the frame counter +248 (molb_frame_end).
  F molb_lift(U obj);
  F molb_floor_level(U obj, U point);
  void molb_frame_end(U obj);
  // Lowers the 32-bit word at `at` by 1 and gives its old value.
  I count_down(U at);
  void molb_area_set(U from);
  bool molb_group_ends_early() const;
  void kind34_molb_group(U obj);
  void kind34_molb_group_idle(U obj);
  void kind033_murrer_reset(U obj);
  void kind34_molb_member(U obj);
  void kind34_molb_member_wait(U obj);
  void kind34_molb_member_wake(U obj);
  void kind34_molb_member_delay(U obj);
  void kind35_molb_frame(U obj);
  void kind35_molb_crawl_start(U obj);
  void kind35_molb_follow_path(U obj);
  void kind35_molb_lunge_start(U obj);
  void molb_lunge_setup(U obj);
  void kind35_molb_lunge_wait(U obj);
  void kind35_molb_leap_decide(U obj);
  void molb_leap_target_pick(U obj, U target);
  void kind35_molb_leap(U obj);
  void kind35_molb_leap_hit(U obj);
  void kind35_molb_leap_hold(U obj);
  void kind35_molb_drop_start(U obj);
  void kind35_molb_drop(U obj);
  void molb_leap_spot_free(U obj);
  void kind35_molb_landed(U obj);
  void kind35_molb_menace(U obj);
  void kind35_molb_regroup(U obj);
  void kind35_molb_turn_start(U obj);
  void kind35_molb_regroup_turn(U obj);
  void kind35_molb_regroup_crawl(U obj);
  void kind35_molb_regroup_crawl_wait(U obj);
  void kind35_molb_face_camera(U obj);
  void kind35_molb_face_turn(U obj);
  void kind35_molb_killed(U obj);
  void kind35_molb_fall(U obj);
  void kind35_molb_dead_wait(U obj);
  void kind35_molb_remove(U obj);
  void molb_single_setup(U obj, bool waits);
  void kind35_molb_murrer(U obj);
  void kind35_molb_wait_stop(U obj);
  void kind35_molb_delay(U obj);
  void kind36_molb_murrer_attack(U obj);
  void kind39_frame_end(U obj);
  void kind39_molb_murrer_jump(U obj);
  void kind39_jump_wait(U obj);
  void kind39_jump_start(U obj);
  void kind39_crawl_floor(U obj);
  void kind39_molb_frame(U obj);
  void kind39_jump(U obj);
  void kind39_molb_dying(U obj);
  // The frogs of kind 69 (frogs.cpp): the spawn's set-ups, the frog frame
  // over the state table, the hit and the death; the hops and the leap at a
  // seat; the swimmers. kind69_call sends the family's routine addresses to
  // their members and any other to call_routine.
  void kind69_call(U routine, U obj);
  U frog_task(U routine, U point, I index);
  void kind69_frog_body_init(U obj);
  void frog_body(U obj);
  void kind69_frog_bouere(U task);
  void kind69_frog_frame(U obj);
  void kind69_frog_st0_none(U obj);
  void kind69_frog_st1_hit(U obj);
  void kind69_frog_st2_die(U obj);
  void frog_hop_target(U obj, F dx, F dy, F dz);
  void frog_hop(U obj, bool inPlace);
  void kind69_frog_st3_hop(U obj);
  void kind69_frog_st4_hop_in_place(U obj);
  void kind69_frog_st5_leap_attack(U obj);
  void frog_swim_step(U obj, U speedAt, U positionAt);
  void frog_swim_draw(U obj);
  void kind69_frog_setup0_swimmers(U obj);
  void kind69_frog_setup1_pose(U obj);
  void kind69_frog_setup2_leap_in(U obj);
  void kind69_frog_setup3_swim_out(U obj);
  void kind69_frog_setup4_swim_out_far(U obj);
  void frog_swim_out(U obj, bool far);

  // The agile creatures of kind 70 (agile.cpp): the entry and the spawn's
  // initialisation, the family's switch (unknown addresses to call_routine),
  // the frame with the route check of chapter 1, the hits and the hit
  // reactions on the ground and in the air; the distance to the camera,
  // facing and the aim point before the camera; the ground under a creature,
  // a shot creature's fall with its bounces, and the arcs out of the room.
  void kind70_saru_saruzou(U obj);
  void kind70_spawn_init(U obj);
  void kind70_status_set(U obj, I state);
  I kind70_status(U obj);
  void kind70_spawn12(U obj);
  void kind70_call(U routine, U obj);
  void kind70_frame(U obj);
  void kind70_ch1_route_check(U obj);
  void kind70_seat_release(U obj);
  // Frees the creature's attack place; one without a place (255) frees none.
  void kind70_place_free(U obj);
  void kind70_hits(U obj);
  void kind70_hit_reaction(U obj);
  void kind70_hit_reaction_air(U obj);
  void kind70_after_hit_state(U obj);
  void kind70_st00_none(U) {}
  void kind70_st26_none(U) {}
  void obj_stop(U obj);
  F kind70_camera_distance(U obj);
  void kind70_face(U obj, F dx, F dy, F dz);
  void kind70_face_camera(U obj);
  void kind70_st02_sub(U obj);
  void kind70_aim_point(U obj, F sx, F sy, F depth, U players);
  void kind70_wall_attack_target(U obj);
  F kind70_ground(U obj);
  F kind70_fall_start(U obj, F depth, bool flat);
  void kind70_fall_wall(U obj);
  bool kind70_fall_arc(U obj);
  I kind70_fall_floor(U obj, F& height);
  void kind70_spawn1_jump_across(U obj);
  void kind70_leave(U obj, F x);
  // The cycle between attacks and the bites (agile_attacks.cpp): the
  // approach, thinking with each variant's choices, the turn and the stance;
  // the choice of a seat and an aim point, the leap and bite, the way home,
  // the clinging bite of set-up 7.
  void kind70_state_set(U obj, I state);
  void kind70_walk_flags_clear(U obj);
  void kind70_face_camera_flat(U obj);
  void kind70_st02_approach(U obj);
  void kind70_st03_think(U obj);
  void kind70_choice_set(U obj, I state, bool decided);
  void kind70_bite_when_close(U obj, F d);
  void kind70_think_monkey(U obj);
  void kind70_think_knife(U obj, bool quiet);
  void kind70_st09_turn(U obj);
  void kind70_st10_stance(U obj);
  void kind70_arc_to(U obj, F x, F y, F z, I frames);
  void kind70_st04_wall(U obj);
  void kind70_st05_bite(U obj);
  std::array<F, 3> kind70_unit(F x, F y, F z);
  void kind70_st17_bite_b(U obj);
  // Wall leaps and moody's throws from the wall and the ceiling
  // (agile_walls.cpp).
  void kind70_wall_move(U obj, bool other, U motion);
  void kind70_st06_wall_x(U obj);
  void kind70_st07_wall_z(U obj);
  void kind70_leap(U obj, bool cue, I next);
  void kind70_st08_leap(U obj);
  void kind70_st27_wait(U obj);
  bool moody_projectile_flying(U obj);
  void kind70_st28_moody_wall(U obj);
  void kind70_st29_moody_ceiling(U obj);
  // The knife throw, the roll, state 11 and death (agile_death.cpp).
  void kind70_st23_knife_throw(U obj);
  void kind70_st24_roll(U obj);
  void kind70_st11_last(U obj);
  void kind70_st01_death(U obj);
  // Knives and moody's projectile (agile_missiles.cpp).
  void agile_missile_aim(U obj);
  void kind70_knife_fly_sub(U obj);
  void moody_projectile_target(U obj);
  void agile_missile_place(U missile, U thrower, U at);
  bool agile_missile_fly(U obj);
  bool agile_missile_stay(U obj);
  void agile_missile_drop(U obj);
  bool agile_missile_fall(U obj);
  void agile_missile_draw(U obj);
  void kind70_knife_spawn(U thrower);
  void kind70_knife_end();
  void kind70_knife_fly(U knife);
  U moody_held_model(U obj);
  void moody_throw(U thrower);
  void moody_projectile(U projectile);
  // Entrances (agile_setups.cpp): set-ups 3 (and number 4), 7, 5, 2, 11,
  // 8 and 10.
  void kind70_spawn3(U obj);
  void kind70_spawn7(U obj);
  void kind70_home_here(U obj);
  // Set-ups 0, 6 and 9 (agile_jump_in.cpp).
  void kind70_spawn6_splash(U obj, bool alsoSecond);
  // The dropping creature of kind 135 (dropping.cpp): the spawn, the frame
  // while alive, the dead fall and glide, the decoy's stay and its splash;
  // the drips and vomit stream drawn over a body's parts.
  bool kind135_glider_chapter(I subList) const;
  void kind135_ebitb_drop(U obj);
  void ebitb_uncount(U obj);
  void kind135_hits(U obj);
  void kind135_draw(U obj);
  void kind135_ebitb_frame(U obj);
  void kind135_ebitb_dead_fall(U obj);
  void kind135_ebitb_dead_glide(U obj);
  void kind135_ebitb_decoy_land(U obj);
  void kind135_splash_spawn(U obj);
  void kind135_splash(U splash);
  void body_drips_draw_node(U node);
  // The drips and vomit stream over every part of a body, inside a saved
  // matrix (dropping.cpp; the dropping and vomiting creatures draw them).
  void kind132_drips_draw(U obj);
  // The vomiting creature of kind 132 (vomiting.cpp): the spawn, the pick of
  // the seat it attacks, the frame while alive with its bites and vomits,
  // the death.
  void kind132_ebitb_vomit(U obj);
  void kind132_pick_target(U obj);
  void kind132_ebitb_vomit_frame(U obj);
  void kind132_strike(U obj, bool vomit);
  void kind132_ebitb_dead(U obj);
  // The slug of kind 141 (slug.cpp): the spawn, the frame with its leap and
  // path step, the burst; the path spline's weights (segment s at t into
  // four words) and the end of a single-model creature's frame, which the
  // spitters and the taran creature share.
  void bspline_basis(I s, F t, U w0, U w1, U w2, U w3);
  void kind141_slug(U obj);
  void slug_uncount(U obj);
  void kind141_slug_frame(U obj);
  void kind141_slug_leap(U obj, F cx, F cz);
  void kind141_slug_path_step(U obj);
  void kind141_slug_burst(U obj);
  void kind141_slug_burst_draw(U obj);
  void slug_frame_end(U obj);
  // The slug spitters of kind 142 (spitters.cpp): the swarm's spawn, a
  // member's frame, the speed a dead one drops off with, its fall; the
  // spit's spawn and flight.
  void kind142_slug_spitter(U obj);
  void kind142_slug_spitter_frame(U obj);
  void kind142_fall_speed(U obj);
  void kind142_slug_fall(U obj);
  void kind142_spit_spawn(U member);
  void kind142_spit(U spit);
  // The taran creature of kind 153 (taran.cpp): the spawn by set-up, the
  // frame with its states and path step, leaving, the hit, the fall off.
  void kind153_taran(U obj);
  I kind153_taran_target(U obj);
  void kind153_taran_out(U obj);
  void kind153_taran_leave(U obj);
  void kind153_taran_hit_player(U obj);
  void kind153_taran_frame(U obj);
  void kind153_taran_move(U obj);
  void kind153_taran_path_step(U obj);
  void kind153_taran_fall_off(U obj);
  // The ebitan of kind 150 (ebitan.cpp): the spawn, the frame with the
  // slider's and the counted creature's moves and its strike, the uncount,
  // the slope shadow, the dying.
  void kind150_ebitan_slide(U obj);
  void kind150_uncount(U obj);
  void kind150_slope_shadow(U obj, U model);
  void kind150_strike(U obj, I seat);
  void kind150_ebitan_slide_frame(U obj);
  void kind150_slider_move(U obj);
  bool kind150_ebitan_move(U obj);
  void kind150_ebitan_slide_dying(U obj);
  // The fall death of dropping enemies (fall_death.cpp): the hand-over to
  // the dying routine and the fall to the ground after a death in the air.
  void enemy_fall_death_hand_over(U obj);
  void enemy_fall_death_land(U obj);
  // The bats of kinds 66 to 68 and the flying boss's swarm (bats.cpp): the
  // set-ups, the frame over the state table, the states 1 to 6 and the
  // swarm's 9 and 10, the flight geometry. bat_call sends the family's
  // routine addresses to their members and any other to call_routine.
  void bat_call(U routine, U obj);
  void bat_attackers_add(I n);
  void bat_seat_release(U obj);
  void bat_place_free(U obj);
  void bat_previous_set(U obj);
  void bat_wing(U obj);
  void bat_bob(U obj);
  void bat_hit_check(U obj);
  void kind66_bat(U obj);
  void kind67_bat_swarm(U obj);
  void kind68_bat(U obj);
  void bat_setup_fly(U obj, F zRadius);
  void bat_setup_flying(U obj);
  void bat_setup_flying_low(U obj);
  void bat_setup_group5();
  void bat_frame(U obj);
  void bat_st1_hanging(U obj);
  void bat_st2_take_off(U obj);
  void bat_st3_circle(U obj);
  void bat_st4_dive(U obj);
  void bat_st5_shot(U obj);
  void bat_wake(U obj);
  void bat_st6_fall(U obj);
  void bat_setup_hangedman_swarm();
  void bat_swarm_frame(U obj);
  void bat_st9_swarm_circle(U obj);
  void bat_st10_swarm_dive(U obj);
  void bat_circle_step(U obj);
  void bat_dive_point(U obj);
  // One steering step toward (x, y, z), at the float at speedAt or (0) one
  // unit a frame; the offset from the position before the step.
  std::array<F, 3> bat_fly_at(U obj, F x, F y, F z, U speedAt);
  F bat_distance(U obj, F x, F y, F z);
  // The dogs of kind 97 (dogs.cpp): the entry and its pack record, the pack
  // list, the motions by state, the frame with its hits and dust, the four
  // states, the entrances. dog_call sends the family's routine addresses to
  // their members and any other to call_routine. Steering, knockback and the
  // leap's speed are hooks.
  void dog_call(U routine, U obj);
  // A word of the dog's pack record (a record a body slot).
  U dog_word(U obj, U offset);
  void dog_word_set(U obj, U offset, U value);
  U dog_motion_of(I state, I index);
  void dog_motion_set(U obj, I state, I index, I blend);
  void dog_set_motion_step(U obj, I state, I index, I start, I blend);
  void dog_motion_by_state(U obj);
  I dog_pack_list_build();
  // The pack list built again with its count stored; the count.
  I dog_pack_rebuild();
  F dog_trig(U angle, bool cosine);
  void kind97_ddog_kenfis(U obj);
  void dog_frame(U obj);
  void dog_hits(U obj);
  void dog_dust(U task);
  void dog_place_move(U obj, I from, I to);
  void dog_take_front_slot(U obj);
  void dog_back_slot(U obj);
  void dog_after_attack(U obj, bool retarget);
  bool dog_pack_ready();
  void dog_turn_walk(U obj, I step, F stride);
  void dog_st1_turn(U obj, I step);
  void dog_st3_turn(U obj, I step);
  F dog_camera_distance(U obj);
  void dog_st0_bite(U obj);
  void dog_st1(U obj);
  void dog_st2_leap(U obj);
  void dog_st3_circle(U obj);
  // (ln x)^2, in the precision of each path.
  F dog_log_sq(F x);
  void dog_direction_set(U obj, F dx, F dy, F dz);
  void dog_set_in(U obj, I index, U routine, bool reset);
  void dog_set0_pack(U obj);
  void dog_set1_run_in(U obj);
  void dog_set2_jump_in(U obj);
  void dog_set3(U obj);
  void dog_set4_look_around(U obj);
  void dog_entrance_draw(U obj);
  void dog_set1_frame(U obj);
  void dog_set2_frame(U obj);
  void dog_set3_frame(U obj);
  void dog_set4_frame(U obj);
  void dog_set4_done(U obj);
  static I return_false() { return 0; }

  // Props (props.cpp): the entry of every prop, its set-up from its ROM row,
  // schedule and lifetime, hits by stage, impact marks and the drawing steps
  // that every prop-like object shares.
  U prop_row(U obj) { return L::kPropRows + L::kPropRowBytes * static_cast<U>(static_cast<I>(mem.s16(obj + 204))); }
  static U prop_row_of(I prop) { return L::kPropRows + L::kPropRowBytes * static_cast<U>(prop); }
  void prop_object(U obj);
  void prop_init(U obj);
  bool prop_life_over(U obj);
  void prop_schedule_update(U obj);
  void prop_default(U obj);
  void prop_hit_effect(U obj);
  void prop_break(U obj);
  void prop_shootable(U obj);
  void prop_bullet_impact(U obj);
  void prop_bullet_impact_mark(U obj);
  void prop_draw(U obj);
  void obj_model_draw_colour(U obj);
  void obj_copy_pose(U dst, U src);
  void obj_move_velocity(U obj);
  void prop069_powa(U obj);
  void prop008_bookshelf_topple(U shelf);
  void prop_light(I set);
  void prop_light0() { prop_light(0); }
  void prop_place_xyz(U obj);
  void prop_translate(U obj) { gx(18, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40)}); }
  void prop_scale(F s) { gx(19, {fbits(s), fbits(s), fbits(s)}); }
  void prop_glow(U model);
  void prop_billboard();
  bool prop_face_camera(U obj);
  void prop_view_pos(U obj, F x, F y, F z);
  F prop_mark_height(U obj);
  // The view-space point of the prop at its hit-centre height, for the shot test and impact marks.
  void prop_mark_point(U obj) {
    prop_view_pos(obj, mem.f32(obj + 32), mem.f32(obj + 36) + prop_mark_height(obj), mem.f32(obj + 40));
  }
  I prop_shooter(U obj);
  I prop_glow_phase();
  // k / d in arcade play, k times the constant 1 / d in PC Mode and boss mode.
  F prop_scaled(I k, I d) const;
  // Whole degrees in 16-bit angle units, truncated.
  static I prop_degrees(I degrees);
  // A pitch from the coprocessor's heading function that has turned over
  // (bits 15 and 14 differ).
  static bool prop_pitch_flipped(U pitch) { return ((pitch >> 15) & 1) != ((pitch >> 14) & 1); }
  // Steps the model one a frame from first to last, then back to first.
  void prop_loop_model(U obj, U first, U last) {
    const U m = mem.u32(obj + 84);
    mem.set32(obj + 84, m < last ? m + 1 : first);
  }

  // Prop break-up (prop_debris.cpp): the spawners of a hit's pieces and the
  // piece tasks.
  void prop_piece_random(U piece, U prop);
  void prop_piece_spin(U piece, I bound);
  void prop_piece_throw(U piece, I heading, F divisor);
  U prop_piece_new(U routine, U prop);
  void prop_break_pieces(U prop);
  void prop_skull_burst(U prop);
  void prop018_kkkdolam_break(U prop);
  void prop_statue_break(U prop);
  void prop_tumble_copy(U prop);
  void prop_plate_shards(U prop);
  void prop_collapse_anim_spawn(U prop);
  void prop_break_anim_spawn(U prop);
  void prop_piece_fall(U piece);
  void prop_break_piece(U piece);
  void prop_piece_bounce(U piece);
  void prop_break_anim(U anim);
  void prop_collapse_anim(U anim);
  void prop_anim_draw(U anim, F lower, U model);
  void prop_book_fly(U piece);
  void prop_blink_remains(U r);

  // Item drops (item_drops.cpp): the life item, the gold coin and frog, their
  // sparkles and splashes.
  void prop_drop_life_item(U prop);
  void item_life_frame(U item);
  void item_gift_spawn(U item);
  void prop_drop_gold_coin(U prop);
  void prop_coin_run(U coin);
  void prop_drop_gold_frog(U prop);
  void prop_gold_frog_init(U frog);
  void prop_gold_frog_run(U frog);
  void prop_gold_frog_leap(U frog);
  void prop_reward_score(U obj, I points);
  void prop_splash_spawn(U obj);
  void prop_splash(U s);
  void item_sparkle_spawn(F x, F y, F z);
  void item_sparkle(U s);

  // Prop groups (prop_groups.cpp): objects that lay out their child props
  // in their first frame and end; and the burst-piece group (burst_chunks.cpp).
  U prop_group_child(U routine, I prop, bool clear = true);
  void prop_group_copy(U child, U group);
  F prop_group_base(U group);
  void kind137_prop_group(U group);
  void kind139_prop_group(U group);
  void kind147_prop_group(U group);
  void kind148_prop_group(U group);
  void kind144_prop_group(U group);
  void kind143_prop_group(U group);
  void kind146_prop_group(U group);
  void kind131_prop_group(U group);
  void kind133_prop_grid(U group);
  void kind136_prop_group(U group);
  void kind151_prop_group(U group);
  void kind152_prop_group(U group);
  void kind154_prop_group(U group);
  void kind138_prop_group(U group);
  void kind134_burst_pieces(U group);
  void kind134_piece(U chunk);
  void kind134_dust_spawn(F x, F y, F z);
  void kind134_dust(U d);

  // The turning wheel's room (prop_wheel.cpp): the turning and animated
  // pieces, the frogs that ride the wheel and the leaping creature.
  void prop025_haguuu(U obj);
  void kind149_prop_creature(U obj);
  void prop063_frog(U frog);
  void prop063_frog_fall(U frog);
  void prop119_creature(U obj);
  void prop119_creature_fall(U obj);

  // Rolling balls (prop_balls.cpp) and drips with their splash (prop_drips.cpp).
  void kind146_ball(U obj);
  void kind144_drip(U drip);
  void splash_9f1(U s);
  // The old lock (prop_old_lock.cpp).
  void prop068_furukagi(U lock);

  // Hit drops, falling lids and flying doors (prop_hit_drops.cpp).
  void prop_hit_drop_piece(U d);
  void prop064_hit_drop(U prop);
  void prop094_r3_window(U w);
  void prop_fall_spin(U c);
  void prop067_r2_lid(U lid);
  void prop078_r2_door(U door);
  void prop_door_fly(U door);

  // Shot props that fall or spurt (prop_shot_falls.cpp).
  void prop080_statue_piece(U piece);
  void prop090_drop(U obj);
  void prop083_kyochuu(U insect);
  void prop083_kyochuu_fall(U insect);
  void prop084_niku(U meat);

  // The breaking clock and the crumbling wall (prop_clock_wall.cpp).
  void prop005_tokei_clock(U part);
  void prop005_clock_pieces(U clock);
  void prop077_r2_wall(U wall);
  void prop077_wall_pieces(U wall);
  void prop077_wall_piece(U piece);

  // Animated and event-switched props (prop_animated.cpp).
  void prop015_fuuu(U target);
  void prop_flag_swap(U obj);
  void prop_glass_shatter(U prop);
  void prop_anim_once(U a);
  void prop096_koba(U spinner);
  void prop104_kakaaa(U obj);
  void prop108_pushukeke(U obj);
  void prop120_kami_region(U obj);

  // Drifting leaves and the swimming fish (prop_leaves_fish.cpp).
  void prop023_kokonoha_leaves(U leaves);
  void prop014_jinmengyo_fish(U fish);

  // The later chapters' machines (prop_machines.cpp).
  void prop_ch3_machine(U obj);
  void prop121_kikai_item(U obj);
  void prop121_kikai_item_run(U obj);
  void prop_r4_mechanism(U obj);
  void prop_r4_mechanism_run(U obj);

  // The scheduled table and fruit (prop_scheduled.cpp).
  void prop041_tabul_scheduled(U table);
  void prop085_fruit_scheduled(U fruit);
  bool prop_scheduled_frame(U obj, F from, F to, bool plate);

  // Small scene objects (scene_effects.cpp): the drip list, the room object,
  // the dropped weapon, the glass, the countdown and the sound repeat, and
  // the sine of an angle they take (the coprocessor's, or the host table's
  // in PC Mode and boss mode).
  void pm_sin_1b(U angle, Gxu::Out& out);
  F scene_sin(U angle);
  void kind173_list(U list);
  void kind173_list_frame(U list);
  void kind180_room_object(U obj);
  void obj_kind180_draw(U obj);
  void kind180_room_object_frame(U obj);
  void kind140_dropped_weapon(U obj);
  void kind140_dropped_weapon_frame(U obj);
  void kind170_glass_break(U obj);
  void scene_countdown(U obj, I start, I every, U cue);
  void kind78_delay(U obj);
  void kind075_sound_repeat(U obj);

  // The rat (rat.cpp).
  void kind175_rat(U rat);
  void rat_check_shot(U rat);
  void rat_draw_offer(U rat);
  void kind175_rat_run(U rat);
  void kind175_rat_sniff(U rat);
  void kind175_rat_shot(U rat);
  void kind175_rat_draw(U rat);

  // The thrown barrel (barrel.cpp).
  U barrel_row(U barrel);
  void kind38_barrel(U barrel);
  void barrel_spin(U barrel);
  void barrel_tumble_step(U barrel);
  void kind38_barrel_fall(U barrel);
  void kind38_barrel_rise_start(U barrel);
  void kind38_barrel_rise(U barrel);
  void kind38_barrel_tumble_start(U barrel);
  void kind38_barrel_tumble(U barrel);
  void kind38_barrel_settle_start(U barrel);
  void kind38_barrel_settle(U barrel);
  void kind38_barrel_rest_start(U barrel);
  void kind38_barrel_rest(U barrel);
  void kind38_barrel_draw(U barrel);
  void kind38_barrel_break(U barrel);

  // The stage cards and the scene skip (stage_cards.cpp).
  void kind172_opening_title(U title);
  bool card_timer_done(U card, I skipFrom);
  void kind172_title_wait(U title);
  U chapter_card_sprite();
  void kind177_chapter_card(U card);
  void kind177_chapter_card_frame(U card);
  void kind178_scene_skip(U watch);
  void kind178_scene_skip_frame(U watch);
  void kind178_scene_skip_end(U watch);

  // The doors (doors.cpp).
  void door_rotate_yxz(U door);
  void door_place(U door, F x, F y, F z);
  void kind162_door(U door);
  void kind162_idle(U door);
  void kind162_end(U door);
  void kind162_door_frame(U door);
  void obj_kind162_turn(U door);
  void kind163_door(U door);
  void kind163_door_wait(U door);
  void kind163_door_open_now(U door);
  void kind163_door_open(U door);
  void kind163_door_open_wait(U door);
  void kind163_door_draw(U door);
  void kind164_door_burst(U door);
  void kind164_wing(U wing);
  void kind164_wing_wait(U wing);
  void kind164_wing_fly(U wing);
  void kind164_door_model_draw(U wing);
  void kind164_debris(U piece);
  void kind166_door(U door);
  void kind167_door(U door);
  void kind168_double_door(U door);
  void kind168_double_door_tail(U door);
  void kind187_fridge_door(U door);

  // Locks, padlocks and route signs (locks.cpp); a stage flag byte at 1.
  bool stage_flag(U n);
  void stage_flag_set(U n);
  void lock_draw(U lock, F s);
  void lock_spark_spawn(U lock, U routine);
  void lock_spark_frame(U spark);
  void target_offer(U target);
  void kind77_lock(U lock);
  void kind77_lock_spark_spawn(U lock);
  void kind77_lock_spark(U spark);
  void kind076_slider(U bar);
  void kind106_padlock(U lock);
  void kind106_lock_spark(U spark);
  void kind189_locked_door(U door);
  void kind189_lock_task(U lock);
  void kind183_shootable_sign(U sign);

  // The moving object and the route spot with its sparks (route_spot.cpp).
  U moving_object_row(U obj);
  void kind186_moving_object(U obj);
  void kind186_moving_object_frame(U obj);
  void kind188_route_spot(U spot);
  void route_spot_spark(U spot);
  void route_spark_draw(U spark, F scale);
  void kind188_spark(U spark);
  void kind188_spark_anim(U spark);

  // Lifts, the elevator and the scene models (scene_models.cpp).
  void kind184_lift(U lift);
  void kind184_lift_frame(U lift);
  void kind185_elevator(U lift);
  void kind185_elevator_frame(U lift);
  void kind21_scene_mover(U obj);
  void kind169_camera_window(U obj);

  // Crate stacks (crates.cpp).
  U crate_mark(U stack, U level);
  void crate_drift(U crate);
  void prop062_kibako_stack(U crate);
  void crate_fall(U crate, U stack, U level);

  // The breakable wall and its route hold (breakable_wall.cpp).
  void kind145_breakable_wall(U wall);
  void kind145_wall_piece(U piece);
  void wall_piece_fall(U piece);
  void kind145_wall_chips_spawn(U piece);
  void kind145_route_hold_start();
  void kind145_route_hold(U hold);

  // The car (car.cpp).
  void car_turn(U car, I divisor);
  void car_draw(U car, I steer, I roll);
  void car_parked_draw(U car, I door);
  void car_seat_draw(I seat, F x, F y, F z);
  void player_char_props_draw();
  void car_skip_check(U car);
  void car_close_x(U car);
  void kind181_car(U car);
  void kind181_car_wait(U car);
  void kind181_car_drive_in(U car);
  void kind181_car_brake(U car);
  void kind181_car_stop(U car);
  void kind181_car_parked(U car);
  void kind181_car_skipped(U car);

  // The rules that hostages and researchers share (rescue_rules.cpp): the
  // rescue counters and scores, the scream, the seat a shot is blamed on,
  // gifts and blood marks with their pictures, the humans list.
  void hostage_count_rescue();
  void hostage_rescuer_score(U obj, I points);
  bool hostage_is_female(U obj);
  I hostage_list_humans();
  I coop4_shooter(U obj, I seat);
  void hostage_settle_shooter(U obj);
  void pm_shot_bit_drop_always(U obj);
  void pm_shot_bit_drop(U obj);
  U people_effect_task(U obj, U routine, U size);
  bool hostage_camera_near(U obj);
  void hostage_lips32(U obj, U alt, U base);
  void hostage_gift_task(U task);
  void hostage_gift_fly(U task);
  void gift_effect(U task);
  void people_picture_draw(U task, F lower, F nearest, F farthest, F size, I turnFn, U turn, U model);
  void gift_fly_step(U task, U model);
  void blood_mark_effect(U task, bool researcher);
  void hostage_shot_effect(U task);
  void researcher_blood_effect(U task);
  void hostage_shot_penalty(U obj, bool pmDrop);
  U voice_message_entry(U task);
  U voice_caption_layer(U entry);
  void voice_message_task(U task);
  void voice_message_frame(U task);

  // The hostage object (hostage.cpp): entries, the routine switch, the end
  // routines, the captor test, the reactions to strikes and shots. The draw
  // step offers the person to the depth list, the attackers' list, both or
  // neither.
  static constexpr I kHostagePlainDraw = 0, kHostageHitList = 1, kHostageAttackList = 2;
  void hostage(U obj);
  void hostage_b(U obj);
  void hostage_enter(U obj);
  void hostage_call(U routine, U obj);
  void hostage_end_wait(U obj);
  void hostage_end_countdown(U obj);
  void hostage_end_remove(U obj);
  void hostage_remove(U obj);
  void hostage_end(U obj);
  void hostage_rider_height(U obj);
  void hostage_draw(U obj, I lists);
  void hostage_floor_draw(U obj);
  void hostage_scene_end_frame(U obj);
  bool hostage_captor_gone(U obj);
  void hostage_struck(U obj);
  void hostage_fall_start(U obj);
  bool hostage_fall_over(U obj);
  void hostage_struck_wait(U obj);
  void hostage_struck_fall(U obj);
  void hostage_struck_mark(U task);
  bool hostage_shot_now(U obj);
  void hostage_shot(U obj);
  void hostage_shot_motion(U obj, I a, I backFrom, I backTo, I sideFrom, I sideTo);
  void researcher_shot_by_player(U obj);
  void hostage_s01_run_task(U obj);
  void hostage_shot_fall(U obj);
  void hostage_shot_slide(U obj);
  void attack_slot_free(U obj);
  void hostage_slot_free_inline(U obj);
  void hostage_step(U obj, I step);
  void hostage_scene_over(U obj);
  bool hostage_motion_done(U obj);
  void hostage_fall_step(U obj);

  // Hostage scenes 0 to 6 and the thanks (hostage_scenes.cpp, and scene 3 in
  // hostage_carried.cpp).
  void hostage_body(U obj, U motion, I pose, U routine);
  void hostage_call_cue(U obj);
  void hostage_score_in_play(I points);
  F hostage_floor_distance(U obj, F x, F z);
  F hostage_camera_distance(U obj);
  U voice_message_start(I id);  // the message task
  bool hostage_wait_freed(U obj);
  void hostage_freed(U obj, U motion, U routine);
  void hostage_enemy_count(I n);
  void hostage_s00_bystander(U obj);
  void hostage_s00_frame(U obj);
  void hostage_s01_hands_up(U obj);
  void hostage_s01_wait(U obj);
  void hostage_s01_run(U obj);
  void hostage_s01_run_steps(U obj);
  void hostage_s02_flee(U obj);
  void hostage_s02_wait(U obj);
  void hostage_s02_thank(U obj);
  void hostage_thank_and_leave(U obj);
  void hostage_leave_with(U obj, U motion, I blend);
  void hostage_s12_leave(U obj);
  void hostage_thank_leave_step(U obj);
  void hostage_s04_message(U obj);
  void hostage_s04_wait(U obj);
  void hostage_s04_rescue(U obj);
  void hostage_s05_held_walk(U obj);
  void hostage_s05_frame(U obj);
  void hostage_s06_hanging(U obj);
  void hostage_s06_wait(U obj);
  void hostage_s06_thank(U obj);
  void hostage_s03_carried(U obj);
  void hostage_s03_start(U obj);
  bool hostage_s03_shot_down(U obj);
  F hostage_ground(U obj);
  void hostage_s03_held(U obj);
  void hostage_s03_thrown(U obj);
  void hostage_s03_dropped(U obj);
  void hostage_s03_dead(U obj);
  void hostage_s03_rescue(U obj);
  void hostage_s03_thank_motion(U obj);

  // Hostage scenes 7 to 15 (hostage_rescues.cpp): starts, waits, rescues.
  void hostage_scene_start(U obj, I scene);
  void hostage_s07_crawl(U obj);
  void hostage_s08_curled(U obj);
  void hostage_s09_flee_thank(U obj);
  void hostage_s10_walk_off(U obj);
  void hostage_s11_reluctant_gift(U obj);
  void hostage_s12_cell(U obj);
  void hostage_s13_platform_gift(U obj);
  void hostage_s14_message_route(U obj);
  void hostage_s15_gift(U obj);
  void hostage_s07_wait(U obj);
  void hostage_s08_wait(U obj);
  void hostage_s09_wait(U obj);
  void hostage_s10_wait(U obj);
  void hostage_s11_wait(U obj);
  void hostage_s12_wait(U obj);
  void hostage_s13_wait(U obj);
  void hostage_s14_wait(U obj);
  void hostage_s15_wait(U obj);
  void hostage_s09_thank(U obj);
  void hostage_s10_rescue(U obj);
  void hostage_s12_rescue(U obj);
  void hostage_ch3_gift(U obj);
  U hostage_gift_make(U obj);
  void hostage_ch3_count(U obj);
  void hostage_rest_face(U obj);
  void hostage_approach(U obj, I next);
  void hostage_reach_cue(U obj, I next);
  bool hostage_thanked(U obj);
  bool hostage_spoke(U obj, U closed, U base);
  void hostage_leave_steps(U obj);
  void hostage_s08_rescue(U obj);
  void hostage_s11_rescue(U obj);
  void hostage_s13_rescue(U obj);
  void hostage_s14_rescue(U obj);
  void hostage_s15_rescue(U obj);

  // The kind-64 researchers (researchers.cpp): the entry, the routine switch
  // of their state table, the frame, the common start, the fall from a
  // hanging pose, the gift hand-over, the scene end and the struck state
  // that every scene set shares.
  void kind64_kenkyu_researchers(U obj);
  void kind64_frame(U obj);
  void kind64_call(U routine, U obj);
  void kind64_researcher_init(U obj);
  void kind64_st03_hang(U obj);
  void kind64_st17_hang(U obj);
  void kind64_fall(U obj, U turn, I next);
  // True once the gift is given and the walk-off motion has begun.
  bool kind64_gift(U obj, I base, U cue, U mouth, U closed);
  void kind64_scene_end(U obj, U flag);
  void kind64_st29_struck(U obj);
  void kind64_struck_effect(U obj);
  void kind64_face(U obj, F dx, F dy, F dz);
  void kind64_slot_free(U obj);
  void kind64_to(U obj, I state);
  void kind64_sub_next(U obj);
  void kind64_hurt(U obj, U flags);
  // The motion and report of a seated researcher shot (or made to react).
  void kind64_react(U obj);
  F pc_floor_distance2(F x1, F z1, F x2, F z2);
  // The hanging researchers, sets 0 and 2 (researchers_hanging.cpp).
  void kind64_set0_hanging(U obj);
  void kind64_st04_climb_up(U obj);
  void kind64_st05_remove(U obj);
  void kind64_set2_hanging_ladder(U obj);
  void kind64_st18_ladder(U obj);
  void kind64_st19_remove(U obj);
  // The waiting, crawling and caged researchers, sets 3, 4, 7 and 8
  // (researchers_waiting.cpp).
  void kind64_set3(U obj);
  void kind64_hit_check(U obj);
  void kind64_st07_rescue(U obj);
  void kind64_st08_remove(U obj);
  void kind64_set4_crawl(U obj);
  void kind64_set4_next(U obj);
  void kind64_st10_run(U obj);
  void kind64_st11_remove(U obj);
  void kind64_set7_cell(U obj);
  void kind64_set8_crawl(U obj);
  // The seated researchers, sets 1 and 6, and the held-up one, set 5
  // (researchers_seated.cpp).
  void kind64_set1_sno(U obj);
  void kind64_st13_shot(U obj);
  void kind64_st14_rescue(U obj);
  void kind64_st15_remove(U obj);
  void kind64_set6_sno(U obj);
  void kind64_st24_shot(U obj);
  void kind64_st25_rescue(U obj);
  void kind64_st26_remove(U obj);
  void kind64_set5_hold_up(U obj);
  void kind64_st21_talk(U obj);
  void kind64_st22_message(U obj);

  // The collapsing researcher whom the flying boss carries off, kind 17
  // (researcher_collapse.cpp).
  void kind17_kenkyu_researcher_collapse(U obj);
  void kind17_researcher_frame(U obj);
  void kind17_call(U routine, U obj);
  void kind17_scene_skip(U obj);
  void kind17_researcher_st0_none(U obj) { (void)obj; }
  void kind17_researcher_st1_appear(U obj);
  void kind17_researcher_st2_run(U obj);
  void kind17_researcher_st3_collapse(U obj);
  void kind17_carry(U obj);
  void kind17_researcher_model_draw(U obj);
  // Whether the researcher is drawn as one model until its body is made.
  bool kind17_one_model() const { return !pc_path() && !models_pc_humans(); }

  // The players' hits (player_hits.cpp): strikes, projectiles, the shake
  // after a notice and the frame of a seat in play. player_hit_check gives
  // 0 when the seat may be hit, -3 when not, -1 for no such seat.
  I coop4_victim(I seat);
  I player_hit_check(I seat);
  void player_hit_take(I seat, I notice, I kind);
  void player_hit_keep_life(I seat);
  void player_hit_lose_life(I seat, I notice, I kind, I force, I invuln);
  I player_life_add(I seat);
  void player_hit_notice(U task);
  void hit_screen_shake();
  void player_in_game_frame(U task);
  // The arcade HUD (hud.cpp) beside its hooks: the pop-up taken away.
  void hud_popup_clear(U task);

  // Starts and joins of seats 0 and 1 (start_join.cpp): what a seat's start
  // costs and gives, the waiting seat, the states of a continuing, rejoining
  // and joining seat, and the camera-drive setters of the event scripts.
  I player_can_start(I seat);
  I player_start_pressed(I seat);
  void credit_lockout_reset(I seat, I cost);
  void player_st9_waiting(U task);
  void player_waiting(U task);
  void PlStartInit(U task, I kind);
  void player_st1_continue(U task);
  void player_st2_rejoin(U task);
  void player_st3_join(U task);
  void player_camdr_set(U task, U routine);
  void player_camdr_mode1(U task);
  void player_camdr_mode4(U task);
  void player_camdr_mode3(U task);
  void player_camdr2_mode4(U task);

  // A seat's continue (continue.cpp): the count-down after the last life.
  void player_st4_out_of_lives(U task);
  void player_continue_begin(I seat);
  void player_continue_start(U task);
  void player_continue_frame(U task);

  // Seats 2 and 3 of four-seat co-op (coop4_seats.cpp).
  void coop4_reset(I seats, I lives);
  void coop4_seat_frame(U task);
  void coop4_seat_start(I seat);
  I coop4_players_real();
  void coop4_body_set();

  // A continue count-down's step: a trigger pull while the digit (the
  // timer / 4096) is 7 or lower ends the digit; then 45 less a frame, so
  // that a full count-down lasts 911 frames.
  static constexpr U kCountdownFull = 0x9FFF;
  static constexpr I kCountdownStep = 45;
  static I countdown_skip(I t, bool pulled) { return pulled && t < 0x8000 ? (t & ~0xFFF) + 1 : t; }
  static I countdown_step(I t, bool pulled) { return countdown_skip(t, pulled) - kCountdownStep; }

  // The attack place table's queue (attack_queue.cpp): nothing is written
  // outside its 13 places.
  void attack_queue_shift(I depth);
  void attack_queue_push_front(U obj);

  // The common enemy AI (enemy_ai.cpp) and its steps.
  void enemy_ai(U obj);
  void enemy_ai_motion(U obj);
  void kind11_leap_move(U obj);
  F enemy_distance(F x1, F z1, F x2, F z2);
  F floor_distance(F x1, F z1, F x2, F z2);
  void enemy_turn_a(U obj, bool backwards, bool steady);
  void enemy_turn_pc(U, bool, bool) {}
  // One turning step toward the target point: the host's (with the steady
  // flag hostSteady) in PC Mode and boss mode, else the coprocessor's.
  void enemy_turn_toward(U obj, bool backwards, bool hostSteady);
  U enemy_ai_stand_motion(U obj);
  void enemy_ai_walk_start(U obj);
  void enemy_ai_stand_at_place(U obj);
  // The seat to attack, 255 with ok false when none may be.
  I enemy_ai_pick_target(U obj, bool& ok);
  void enemy_ai_pick_attack(U obj);
  U enemy_ai_attack_record(U obj);
  void enemy_ai_strike(U obj, bool mark);
  void enemy_ai_mark_target(U obj, I seat);
  void enemy_ai_motion_set(U obj, U motion);
  // The motion of row row of the enemy's motion rows (by type and set-up).
  U enemy_motion_row(U obj, I row);

  // The common zombie kinds 0 to 12 (zombie_kinds.cpp): entries, entrances
  // and the frames until the common AI takes over.
  void kind000_enemy_spawn(U obj);
  void kind1_zombie_wake(U obj);
  void kind1_zombie_wake_wait(U obj);
  void kind1_zombie_fight(U obj);
  void kind2_zombie_kick(U obj);
  void kind2_zombie_kick_wait(U obj);
  void kind2_zombie_fight(U obj);
  void kind003_zombie_jump_down(U obj);
  void kind003_zombie_jump_down_frame(U obj);
  void kind004_zombie_turn_walk(U obj);
  void kind004_zombie_turn_walk_frame(U obj);
  void kind5_zombie_hidden(U obj);
  void kind5_zombie_hidden_wait(U obj);
  void kind5_zombie_fight(U obj);
  void kind6_zombie_stab(U obj);
  void kind6_zombie_stab_frame(U obj);
  void kind6_attack(U obj);
  void kind6_death_check(U obj);
  void kind7_zombie_drop(U obj);
  void kind7_zombie_drop_frame(U obj);
  void kind7_falling_object(U obj);
  void kind7_falling_piece(U piece);
  void kind008_enemy_rise(U obj);
  void kind008_enemy_rise_frame(U obj);
  void kind009_enemy_spawn_b(U obj);
  void kind10_zombie_scene(U obj);
  void kind10_zombie_scene_wait(U obj);
  void kind11_ebita_leap(U obj);
  void kind11_ebita_leap_frame(U obj);
  void kind11_leap(U obj);
  void kind012_zombie_above(U obj);
  void kind012_zombie_above_frame(U obj);
  void kind012_zombie_above_attack(U obj);
  // Builds the body of a walking kind by spawn word B (6, 7 or 8: a walk
  // level at random or fixed); false for other words.
  bool kind_spawn_walk(U obj, U two, U six, U further);

  // Routines of the player, camera and enemy logic that the core calls.
  void hud_sprites_load();
  void camera_reset();
  void shot_resolve();
  // 1 when the object lies on the right half of the current view, else 0
  // (enemy_targets.cpp).
  I screen_side(U obj);
  // Dying, corpses and scripted deaths (enemy_death.cpp).
  void enemy_scripted_dead(U obj);
  void enemy_scripted_dead_fall(U obj);
  void Zombie_Dead(U obj);
  void Zombie_Dead_frame(U obj);
  void enemy_dying(U obj);
  void enemy_corpse(U obj);
  void enemy_corpse_sink(U obj);
  void kind101_corpse(U obj);
  void kind118_corpse(U obj);
  void kind118_corpse_frame(U obj);
  // Guard zombies (guards.cpp): the entries, the run after the prey, the
  // bite, the scripted frame, the opening's guard; the steps the acts share.
  void enemy_guard_b(U obj);
  void enemy_guard(U obj);
  void ENGuardZombieRunAfterResearcher(U obj);
  void ENGuardZombieRunAfterResearcher2(U obj);
  void ENGuardZombieRunAfterResearcher_St3_00(U obj);
  void ENGuardZombieBiteAgent(U obj);
  void enguard_scripted_frame(U obj);
  void ENGuardOpeningDummy(U obj);
  void opening_dummy_walk(U obj);
  void guard_link_prey(U obj);
  void guard_leave(U obj);
  void guard_bite_slot(U obj, U routine);
  void guard_prey_lost(U obj, U prey, U routine);
  bool guard_ch2_release(U obj);
  void guard_depth_add(U obj);
  // The hit context and the parts' hits of this frame; the scripted hit step
  // (false once the guard is no longer active) and draw step, whether the prey is gone (no link, its task ended or not
  // active), the attack place freed, the walk motion of a guard that becomes
  // a common enemy, the bite's start, and the undoing of an entry without
  // prey.
  void guard_part_hits(U obj);
  bool guard_hit_step(U obj);
  void guard_draw_step(U obj);
  bool guard_prey_gone(U prey);
  void guard_place_free(U obj);
  void guard_walk_motion(U obj);
  void guard_bite_start(U obj, U next);
  void guard_no_prey(U obj);
  void guard_run_after(U obj, I variant);
  void guard_run_unlinked(U obj);
  // Whether the running chapter and its event list are these.
  bool guard_stage(I chapter, I list);
  // Scripted enemy acts (scripted_acts.cpp); whether the scene of the guard's
  // set-up still runs.
  void enemy_act1_scenery(U obj);
  void enemy_act2_approach_target(U obj);
  void enemy_act3_start_variant1(U obj);
  void enemy_act4_inert(U obj);
  void enemy_act5_wait_stop(U obj);
  void enemy_act12_walk_to_spot(U obj);
  void enemy_act12_frame(U obj);
  void ZombieWalk2Hesk(U obj);
  void enemy_act16_frame(U obj);
  void enemy_act16_frame_b(U obj);
  void enemy_frame_end_ch3_ev0(U obj);
  bool guard_scene_kept(U obj);
  // Researcher attacks (researcher_attacks.cpp): act 6 runs to its prey,
  // bites once, turns away and collapses; acts 14, 15 (on the lift) and 17/18
  // wait for their set-up, run to the prey and hand over to the bite; act 7's
  // chainsaw strokes, then its walk off to the spawn record's point.
  void enemy_act6_attack_researcher(U obj);
  void enemy_act6_frame(U obj);
  void enemy_act6_bite(U obj);
  void enemy_act14_attack_researcher(U obj);
  void enemy_act15_attack_researcher(U obj);
  void enemy_act17_attack_researcher(U obj);
  void elevator_ride(U lift);
  void enemy_act7_chainsaw_attack(U obj);
  void enemy_act7_frame(U obj);
  void enemy_act7_frame_b(U obj);
  // Their steps: whether the typing mode holds the guard; whether the bite
  // lands this frame and its mark on the prey; whether the motion is at its
  // last frame; the walk to the prey that arrives unheld; act 6's turn away;
  // the attack of acts 14 (variant 0) and 17/18 (1); the bite by arm.
  bool guard_held(U obj);
  bool guard_bite_lands(U obj, U prey);
  void guard_bite_mark(U obj, U prey);
  bool guard_motion_ended(U obj);
  bool guard_walk_to_prey(U obj, U prey, F reach);
  void act6_turn_away(U obj, I frames);
  void guard_attack_researcher(U obj, I variant);
  U guard_arm_bite(U obj);
  // Walkers, splashes and waiting enemies (walkers.cpp).
  void kind096_zombie_walker(U obj);
  void kind096_walk_frame(U obj);
  void kind096_fall_frame(U obj);
  void kind160_splash(U obj);
  void kind160_splash_anim(U obj);
  void kind102_enemy_wait_camera(U obj);
  void kind102_enemy_walk_in(U obj);
  // The bite frame of the object's motion, -1 when it has none.
  I pc_bite_frame_lookup(U obj);
  // Kill scoring and the difficulty (kill_score.cpp): points to seat 0 or 1,
  // or to one of two players at random (who 2).
  void kill_score_award(I who, I points);
  // The attack places' per-frame renumbering (attack_slots.cpp).
  void attack_slots_sort();
  void attack_slots_update();
  void difficulty_level();

  // Restores the scratch pointer of local_alloc when it ends.
  class LocalScope {
   public:
    explicit LocalScope(Game& game) : game_(game), saved_(game.localScratch) {}
    ~LocalScope() { game_.localScratch = saved_; }
    LocalScope(const LocalScope&) = delete;
    LocalScope& operator=(const LocalScope&) = delete;

   private:
    Game& game_;
    U saved_;
  };

  // State, in the arcade program's order of use; the game state proper lives
  // in `mem`.
  Mem& mem;
  Gxu& gxu;
  I coop4 = 0;
  bool fixedTextRegion = false;
  // The cut scene that camera job 18 set: in a four-seat game, then in any
  // game; and the number of such jobs run.
  std::array<I, 2> playerScenes{-1, -1};
  I sceneCount = 0;
  I teamFlash = 0;
  std::uint8_t survivalRunning = 0;
  std::uint8_t seatPromptOff = 0;  // the out-of-play seat bits of survival mode
  I bossMode = 0;
  std::uint8_t bossNextOn = 0;
  I bossEvents = 0;
  I bossEvent4Count = 0;
  I magicianDeaths = 0;
  // 1 while the cut-scene viewer replays the Hangedman's defeat: the death
  // then starts beside the camera's aim. The byte after it is the viewer's too.
  std::uint8_t stagedDefeat = 0;
  std::uint8_t bossDeathFlag = 0;
  I pcMode = 0;
  std::array<I, 4> seatCharacters{1, 0, 1, 2};
  I charsOn = 0;
  std::array<pm::Matrix, 32> pcmStack{};
  I pcmIndex = 0;
  std::vector<float> cameraPathScratch;
  // The PC edition's camera paths as the words of its camera file after the
  // header (byte offsets in its tables); empty without the PC files.
  std::vector<U> pcCameraPaths;
  std::vector<float> bodyPoseCopies;
  pm::Matrix bodyDrawMatrix{};
  F molbHeightOffset = 0;
  std::array<pm::Matrix, 4> pmStored{};
  I crandSeed = 1;
  // The dogs' pack records of the extra body slots (14 and up), which work
  // memory has no room for: 11 words each.
  std::array<std::array<U, 11>, 242> dogPacksExtra{};
  std::uint8_t chariotLanded = 0;  // ror Azavedu stands on the ground
  // An act script read on without end in one frame: 1 once seen, 2 once the
  // runtime has logged it.
  std::uint8_t actScriptLoop = 0;
  // A projectile's closing with no fade steps in its spawn parameters: 1
  // once seen, 2 once the runtime has logged it.
  std::uint8_t magicianFadeSteps = 0;
  std::array<I, 4> fullRoundsOverride{};
  std::uint8_t noScoring = 0;  // add_score adds nothing while set
  std::array<WeaponSeat, 4> weaponSeats{};
  std::array<WeaponBlast, 8> weaponBlasts{};
  std::array<WeaponShot, 8> weaponShots{};  // the bolts
  std::array<WeaponPending, 4> weaponPending{};
  std::array<WeaponAim, 4> weaponAims{};
  WeaponCounts weaponCounts{};
  U blastTarget = 0;                  // the object whose damage this frame's blasts scale
  std::array<I, 4> blastPercents{};   // each seat's blast percent on it
  std::array<std::uint8_t, 292> netState{};
  std::uint64_t frameNumber = 0;  // game frames run; the blasts' ages count in it
  I extraBodySlots = 0;
  U extraBodySlotTable = 0;
  std::array<I, 4> seatWords{};  // the seats' PC Mode counters, cleared when a seat starts
  std::array<U, 12> reserved{};
  I continues = 5;
  I credits = 0;
  I creditsSeen = 0;
  bool freePlay = false;
  I shotFrame = 0;
  bool pcOption = false;
  I bloodCount = 0;
  I giftCount = 0;
  std::array<I, 4> peopleShot{};  // people each seat has shot (the team statistics print them)
  U localScratch = 0;  // the bump pointer of local_alloc; the host sets it to 0x700000
  I frogHop = 0;
  F coopBossScale = 0.5f;
  F coopEnemyDamage = 0.5f;
  I msClock = 0;  // milliseconds of play, written by the host each frame
  // PC Mode's motion image: the PC edition program's 8192 bytes of motion
  // data that stand in for the arcade data from its motion table on; the
  // session's boot fills it, empty without the PC edition's program.
  std::vector<std::uint8_t> pmMotionImage;
  std::uint8_t entryZeroRequest = 0;  // the next chapter starts at event index 0
  std::uint8_t autoReload = 0;        // the player's automatic reload setting (PC Mode)
  std::uint8_t infiniteAmmo = 0;      // a cheat: shots take no rounds
  std::uint8_t invincible = 0;        // a cheat: hits taken change nothing
  std::uint8_t weaponsOn = 0;         // the extra modes' weapons feature is on
  std::uint8_t seat0BlankRow = 0;     // the host draws seat 0's round row all plain
  std::array<U, 4> pcReloadStart{};   // PC Mode: the frame a seat's reload began, 0 none
  std::array<I, 4> seatHits{};        // objects and parts each seat's shots hit
  std::array<U, 4> lastHitObject{};   // the object each seat's shot hit last
  U seatsThatHit = 0;                 // bit s: seat s struck a part of the enemy of the frame
  I lastKiller = 0;                   // PC Mode and boss mode: the seat that killed last
  // Loops cut short: a script frame at its bound of operations, a chain of
  // re-dispatches or child lists at its depth; the runtime reports them.
  I boundStops = 0;
  I cameraNesting = 0;  // camera routines running inside one another

 private:
  // Heap helpers: words of a block by its address or its list index.
  static constexpr U kRingFlag = 0x40000000;
  U block(U index) const { return L::kHeapBase + 4 * index; }
  void shot_hit_add(const std::array<F, 3>& at, const std::array<F, 3>& normal, U target, U flags, U attribute);
  void shot_test_one_part(U part, I seat);
  void part_hit_one(U part);
  void enemy_group_leave(U obj);
  void enemy_seat_release(U obj);
  void continue_credits(std::array<U, 4>& words);
  void continue_snapshot(U record);
  bool continue_allowed() const;
  void continue_sprite_place(I seat, I sprite, I column);
  void continue_erase(I seat);
  void continue_over(U task);
  void coop4_seat_fill(I seat, I lives);
  bool start_free_play();
  I start_price(I seat);
  U credit_word(I seat);
  bool player_hit_state_ok(I seat);
  void player_hit_points_lose(I seat);
  bool camera_fight();
  void hud_phase_draw(U task);
  bool attack_queue_make_room(I depth);
  // Draws with the shadow at a height; draws a dying enemy (at the camera
  // eye's height when it keeps to it); removes a dead enemy's object; keeps a
  // riding scripted enemy at its ride's height; draws a corpse prop.
  void death_draw(U obj, F shadow);
  void enemy_dying_draw(U obj);
  void corpse_remove(U obj);
  void scripted_ride(U obj);
  void corpse_prop_draw(U obj);
  void kind_enter(U obj, U motion, I frames, bool atOnce, bool counted, U routine);
  void kind_fight_frame(U obj, bool stab, void (Game::*step)(U));
  void kind_hand_over(U obj, I index, I delay, I blend);
  I kind_delay(U obj);
  I kind_word_a_times(U obj, U n);
  bool motion_ended(U obj);
  bool kind_attack_chance();
  U kind_params_read(U obj);
  void kind_model_draw(U obj);
  void kind_add_velocity(U obj);
  void kind1_fight_step(U obj);
  void kind2_fight_step(U obj);
  void kind4_step(U obj);
  void enemy_ai_tail(U obj);
  U index(U block) const { return (block - L::kHeapBase) / 4; }
  I sword(U a) { return static_cast<I>(mem.u32(a)); }
  void setword(U a, I v) { mem.set32(a, static_cast<U>(v)); }
  void unlinkFree(U b);
  U linkTask(U routine, U size, U parent);
  bool all_seats_out();
  void game_end();
  bool colour_memory_mapped() const;
  U palette_fade_begin(U routine, U duration, bool child);
  void palette_fade_step(U task, I towards, bool start);
};

extern template class Game<A>;

// The walk motion of an enemy by its walk level and motion index.
template <class L>
std::uint32_t walkMotion(Mem& mem, std::uint32_t enemy);
extern template std::uint32_t walkMotion<A>(Mem&, std::uint32_t);

}  // namespace vesk::port
