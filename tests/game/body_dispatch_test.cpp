// The runtime reaches the bodies' routines through their addresses.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "tests/support/runtime_board.h"

namespace {

using U = std::uint32_t;
using Words = std::array<U, 8>;
using vesk::test::RuntimeBoard;

constexpr U kObj = 0x510000;
constexpr U kTopDef = 0x90100;  // the top part's definition
constexpr U kPiece = 0x511000;  // a piece's record, of kObj's part
constexpr U kPoints = 0x518000; // points, out words and a path record
constexpr U kOne = 0x3F800000, kHalf = 0x3F000000, kTwo = 0x40000000;

U root(RuntimeBoard& b) { return b.mem.u32(kObj + 200); }
U top(RuntimeBoard& b) { return b.rt.node_child(root(b), 0); }
// A node without children, or a piece's record.
U node(RuntimeBoard& b) {
  const U n = b.rt.mem_alloc(216);
  b.mem.set32(n + 36, 0);
  b.mem.set32(n + 52, 0);
  return n;
}

// A cleared effect or object record.
U record(RuntimeBoard& b) {
  const U r = b.rt.mem_alloc(968);
  for (U k = 0; k < 968; k += 4) b.mem.set32(r + k, 0);
  return r;
}

// In order on one body: built, typed, its parts set up again, its motions
// set and posed, their models switched (on a joint it does not have), drawn
// and damaged, a piece made, drawn and freed, the body torn down; then the
// blood effects, floors, jump arcs, launch velocities, bounces and wall dust,
// turns, walks and paths, shadows, look-at, sparks, dust, impacts and the
// shot, muzzle and reload effects, the heroine's skin patches, tumbling. A
// routine that ends its task unwinds, which also shows that it ran.
TEST(BodyDispatch, EveryRoutineAddressIsPorted) {
  RuntimeBoard b;
  // Body type 0: one top part with one child.
  b.mem.set32(0xC7240, 0x90000);
  b.mem.set32(0x90018, 1);
  b.mem.set32(0x9001C, kTopDef);
  b.mem.set32(kTopDef + 24, 1);
  b.mem.set32(kTopDef + 28, kTopDef + 0x100);
  b.mem.set32(kPiece + 24, kObj);
  const std::pair<U, std::function<Words(RuntimeBoard&)>> rows[] = {
      {0x38BD0, [](RuntimeBoard&) { return Words{kObj, 0, 0}; }},                    // body_init
      {0x67CF0, [](RuntimeBoard&) { return Words{kObj}; }},                          // creature_type_setup
      {0x67C90, [](RuntimeBoard& b) { return Words{top(b)}; }},                      // creature_part_types_set
      {0x211F0, [](RuntimeBoard&) { return Words{kObj}; }},                          // skin_template_copy
      {0x21800, [](RuntimeBoard&) { return Words{kObj}; }},                          // tamsel_skin_template_copy
      {0x32C70, [](RuntimeBoard&) { return Words{kObj}; }},                          // obj_clear_37c
      {0x36750, [](RuntimeBoard& b) { return Words{top(b), root(b), kTopDef}; }},    // part_init
      {0x36880, [](RuntimeBoard& b) { return Words{top(b), kTopDef + 0x100, 0}; }},  // body_part_alloc
      {0x39180, [](RuntimeBoard&) { return Words{kObj, 0}; }},  // set_motion
      {0x391C0, [](RuntimeBoard&) { return Words{kObj, 0}; }},  // set_motion2
      {0x381D0, [](RuntimeBoard&) { return Words{kObj, 0, 0, 2}; }},  // set_motion_blend
      {0x38490, [](RuntimeBoard&) { return Words{kObj, 0, 0, 2}; }},  // set_motion_at_frame
      {0x38750, [](RuntimeBoard&) { return Words{kObj, 0, 0, 2, 0x100}; }},  // turn_motion_set_speed
      {0x388A0, [](RuntimeBoard&) { return Words{kObj, 0, 0, 2}; }},  // set_motion2_at_frame
      {0x38A20, [](RuntimeBoard&) { return Words{kObj, 0, 0, 2, 2}; }},  // set_motion_blend_hold
      {0x39220, [](RuntimeBoard&) { return Words{kObj, 2}; }},  // body_second_motion
      {0x39330, [](RuntimeBoard&) { return Words{kObj, 2}; }},  // set_motion2_blend
      {0x368F0, [](RuntimeBoard&) { return Words{kObj}; }},  // body_motion2_frame_flags
      {0x369E0, [](RuntimeBoard&) { return Words{kObj}; }},  // body_motion_advance
      {0x36CA0, [](RuntimeBoard&) { return Words{kObj}; }},  // body_pose
      {0x36B80, [](RuntimeBoard&) { return Words{kObj}; }},  // body_motion2_advance
      {0x37FF0, [](RuntimeBoard& b) { return Words{kObj, b.mem.u32(kObj + 216), b.mem.u32(kObj + 220)}; }},  // body_pose_copy
      {0x38060, [](RuntimeBoard& b) { return Words{top(b), b.mem.u32(kObj + 220)}; }},  // body_pose_set_rec
      {0x1D910, [](RuntimeBoard&) { return Words{kObj, 1, 5}; }},  // body_role_model_set
      {0x1D8A0, [](RuntimeBoard& b) { return Words{top(b), 1, 5}; }},  // body_role_model_set_rec
      {0x6A410, [](RuntimeBoard&) { return Words{kObj, 1}; }},  // body_node_model
      {0x6A3C0, [](RuntimeBoard& b) { return Words{root(b), 1}; }},  // body_node_model_rec
      {0x6A640, [](RuntimeBoard&) { return Words{kObj, 99, 5}; }},  // axe_hand_model_hide
      {0x6A470, [](RuntimeBoard& b) { return Words{root(b)}; }},  // body_part_set_model_rec
      {0x6A4F0, [](RuntimeBoard&) { return Words{kObj, 99, 5}; }},  // body_part_set_model
      {0x689E0, [](RuntimeBoard& b) { return Words{top(b)}; }},  // part damage
      {0x68B50, [](RuntimeBoard& b) { return Words{top(b)}; }},  // part damage
      {0x68E20, [](RuntimeBoard& b) { return Words{top(b)}; }},  // part damage
      {0x68EC0, [](RuntimeBoard& b) { return Words{top(b)}; }},  // part damage
      {0x68F20, [](RuntimeBoard& b) { return Words{top(b)}; }},  // part damage
      {0x69010, [](RuntimeBoard& b) { return Words{top(b)}; }},  // part damage
      {0x690C0, [](RuntimeBoard& b) { return Words{top(b)}; }},  // part damage
      {0x691E0, [](RuntimeBoard& b) { return Words{top(b)}; }},  // part damage
      {0x692C0, [](RuntimeBoard& b) { return Words{top(b)}; }},  // part damage
      {0x693A0, [](RuntimeBoard& b) { return Words{top(b)}; }},  // part damage
      {0x69470, [](RuntimeBoard& b) { return Words{top(b)}; }},  // part damage
      {0x67DF0, [](RuntimeBoard&) { return Words{kObj}; }},                          // object_draw
      {0x67F60, [](RuntimeBoard&) { return Words{kObj}; }},                          // object_draw_model
      {0x37720, [](RuntimeBoard&) { return Words{kObj}; }},                          // body_draw
      {0x37D80, [](RuntimeBoard&) { return Words{kObj}; }},                          // object_draw_body
      {0x36240, [](RuntimeBoard& b) { return Words{top(b)}; }},                      // part_draw
      {0x37B80, [](RuntimeBoard& b) { return Words{top(b)}; }},                      // body_part_draw_mat
      {0x9CBD0, [](RuntimeBoard& b) { return Words{top(b)}; }},                      // part_hit_mark
      {0x39440, [](RuntimeBoard& b) { return Words{top(b), root(b), 0}; }},          // part_tree_detach_severed_rec
      {0x39550, [](RuntimeBoard& b) { return Words{root(b)}; }},                     // part_tree_detach_severed
      {0x396C0, [](RuntimeBoard& b) { return Words{root(b)}; }},                     // body_free_cut_parts
      {0x38F50, [](RuntimeBoard& b) { return Words{node(b)}; }},                     // part_tree_free_children
      {0x390F0, [](RuntimeBoard& b) { return Words{node(b)}; }},                     // part_subtree_free
      {0x39830, [](RuntimeBoard& b) { return Words{kPiece, top(b)}; }},            // severed_part_init
      {0x38B10, [](RuntimeBoard&) { return Words{kPiece}; }},                    // severed_part_draw
      {0x38A50, [](RuntimeBoard& b) { return Words{top(b)}; }},                      // part_node_draw_rec
      {0x38FA0, [](RuntimeBoard&) { return Words{kPiece}; }},                    // severed_part_free
      {0x39830, [](RuntimeBoard& b) { return Words{kPiece, node(b)}; }},           // severed_part_init
      {0x69730, [](RuntimeBoard&) { return Words{kPiece}; }},                    // severed_part_fall
      {0x69550, [](RuntimeBoard& b) { return Words{0, top(b)}; }},  // part_blow_off
      {0x32C90, [](RuntimeBoard&) { return Words{kObj}; }},                          // enemy_free_extras
      {0x39030, [](RuntimeBoard&) { return Words{kObj}; }},                          // body_free_parts
      {0x43920, [](RuntimeBoard&) { return Words{0, 0, 0}; }},                       // floor_blood_splat
      {0x45230, [](RuntimeBoard& b) { return Words{node(b)}; }},                     // floor_blood_splat_task
      {0x43510, [](RuntimeBoard&) { return Words{0, 0, 0}; }},  // blood_drip_at
      {0x44E70, [](RuntimeBoard& b) { return Words{node(b)}; }},  // blood_drip
      {0x437A0, [](RuntimeBoard& b) { return Words{node(b)}; }},  // blood_burst_spawn
      {0x44EF0, [](RuntimeBoard& b) { return Words{node(b)}; }},  // blood_burst
      {0x43740, [](RuntimeBoard& b) { return Words{node(b)}; }},  // part_bleed_spawn
      {0x43770, [](RuntimeBoard& b) { return Words{node(b)}; }},  // part_bleed_start
      {0x435A0, [](RuntimeBoard& b) { return Words{node(b)}; }},  // part_bleed
      {0x43B90, [](RuntimeBoard&) { return Words{0, 0, 0, 0}; }},  // eyeball_pop_spawn
      {0x43970, [](RuntimeBoard& b) { return Words{node(b)}; }},  // eyeball_pop
      {0x45FE0, [](RuntimeBoard&) { return Words{kPoints, kPoints + 16, kPoints + 32, kPoints + 48}; }},  // floor_probe
      {0x461D0, [](RuntimeBoard&) { return Words{kPoints}; }},  // ground_height
      {0x2E120, [](RuntimeBoard&) { return Words{kObj}; }},  // molb_floor_stick
      {0x2E180, [](RuntimeBoard&) { return Words{kObj}; }},  // molb_floor_above
      {0x2E200, [](RuntimeBoard&) { return Words{kObj}; }},  // molb_floor_bounce
      {0x2F2F0, [](RuntimeBoard&) { return Words{kObj, 0, 0, 0, kOne, kOne, kOne, 4}; }},  // jump_arc_set
      {0x2F330, [](RuntimeBoard&) { return Words{kObj}; }},  // jump_arc_step_b
      {0x2F400, [](RuntimeBoard&) { return Words{kObj}; }},  // jump_arc_step
      {0x2F560, [](RuntimeBoard&) { return Words{kObj}; }},  // jump_arc_velocity
      {0x2F610, [](RuntimeBoard&) { return Words{kObj}; }},  // jump_arc_velocity_b
      {0x6A6F0, [](RuntimeBoard&) { return Words{kObj, kPoints, kPoints + 16, kHalf, kTwo}; }},  // velocity_for_arc
      {0x6A760, [](RuntimeBoard&) { return Words{kObj, kPoints, kPoints + 16, kHalf, kTwo, kPoints + 32}; }},  // velocity_for_arc_speed
      {0x2F990, [](RuntimeBoard&) { return Words{kObj}; }},  // room_bounds_bounce
      {0x2FD30, [](RuntimeBoard&) { return Words{kObj}; }},  // room_ceiling_bounce
      {0x34920, [](RuntimeBoard&) { return Words{kPoints, kPoints + 16, kTwo}; }},  // point_clip_to_depth
      {0x44080, [](RuntimeBoard&) { return Words{kObj, 0x4000}; }},  // wall_dust_spawn
      {0x1CF10, [](RuntimeBoard&) { return Words{kObj, 0x1000, 0x100}; }},  // angle_turn_toward
      {0x1D2D0, [](RuntimeBoard&) { return Words{kObj, kTwo, kTwo, 0x100, kOne}; }},  // walk_to
      {0x1CF90, [](RuntimeBoard&) { return Words{kObj, 0x100}; }},  // turn_toward_camera
      {0x69DD0, [](RuntimeBoard&) { return Words{kObj, kOne}; }},  // move_along_heading
      {0x1CA50, [](RuntimeBoard&) { return Words{kObj, kOne}; }},  // walk_to_attack_position
      {0x6A8A0, [](RuntimeBoard&) { return Words{kObj}; }},  // obj_move_heading
      {0x347B0, [](RuntimeBoard&) { return Words{kPoints + 100, kPoints}; }},  // spline_segment_init
      {0x34880, [](RuntimeBoard&) { return Words{kPoints + 100, kHalf, kPoints}; }},  // spline_eval
      {0x2DB70, [](RuntimeBoard&) { return Words{kObj, kPoints + 100, kOne, kHalf, kPoints + 200, kPoints + 204}; }},  // spline_advance
      {0x2E870, [](RuntimeBoard&) { return Words{kObj}; }},  // obj_velocity_clear
      {0x2E550, [](RuntimeBoard&) { return Words{kPoints, kPoints + 16, kHalf, kPoints + 32}; }},  // area_heading_pick
      {0x6C760, [](RuntimeBoard&) { return Words{kTwo}; }},  // shadow_setup
      {0x6C9E0, [](RuntimeBoard&) { return Words{kObj}; }},  // shadow_update
      {0x6C490, [](RuntimeBoard&) { return Words{kPoints}; }},  // shadow_projection
      {0x9EE20, [](RuntimeBoard&) { return Words{kObj}; }},  // body_hook_angle_ease
      {0x9E820, [](RuntimeBoard&) { return Words{kObj}; }},  // body_hook_eye_beam
      {0x9EB30, [](RuntimeBoard&) { return Words{kObj}; }},  // body_hook_target_beam
      {0x437D0, [](RuntimeBoard& b) { return Words{node(b)}; }},  // part_hit_spark
      {0x43860, [](RuntimeBoard& b) { return Words{node(b)}; }},  // part_hit_class17
      {0x43DF0, [](RuntimeBoard&) { return Words{kOne, kOne, kTwo}; }},  // hit_effect_at
      {0x43EC0, [](RuntimeBoard&) { return Words{kObj}; }},  // floor_splat_spawn
      {0x43F80, [](RuntimeBoard&) { return Words{kObj}; }},  // floor_splat_spawn_b
      {0x44B50, [](RuntimeBoard&) { return Words{kOne, kOne, kTwo}; }},  // hop_dust_spawn
      {0x438F0, [](RuntimeBoard&) { return Words{kObj}; }},  // prop_spurt_spawn
      {0x82FE0, [](RuntimeBoard&) { return Words{kObj, kOne}; }},  // hit_spark_spawn
      {0x308B0, [](RuntimeBoard&) { return Words{kObj}; }},  // frog_splash_spawn
      {0x30C90, [](RuntimeBoard&) { return Words{kOne, kOne, kTwo, 3}; }},  // impact_effect_spawn
      {0x44FC0, [](RuntimeBoard& b) { return Words{record(b)}; }},  // part_spark_anim
      {0x450B0, [](RuntimeBoard& b) { return Words{record(b)}; }},  // part_class17_anim
      {0x43D50, [](RuntimeBoard& b) { return Words{record(b)}; }},  // hit_splash
      {0x43E50, [](RuntimeBoard& b) { return Words{record(b)}; }},  // floor_splat
      {0x43F00, [](RuntimeBoard& b) { return Words{record(b)}; }},  // floor_dust
      {0x43FB0, [](RuntimeBoard& b) { return Words{record(b)}; }},  // wall_dust
      {0x45340, [](RuntimeBoard& b) { return Words{record(b)}; }},  // hop_dust
      {0x451A0, [](RuntimeBoard& b) { return Words{record(b)}; }},  // prop_spurt
      {0x83030, [](RuntimeBoard& b) { return Words{record(b)}; }},  // hit_spark
      {0x30820, [](RuntimeBoard& b) { return Words{record(b)}; }},  // frog_splash
      {0x30C00, [](RuntimeBoard& b) { return Words{record(b)}; }},  // impact_effect
      {0x95270, [](RuntimeBoard& b) { return Words{record(b)}; }},  // shot_effect
      {0x30EF0, [](RuntimeBoard&) { return Words{0, 0, kTwo, 0, 3}; }},  // shot_flash_spawn
      {0x43200, [](RuntimeBoard&) { return Words{0}; }},  // muzzle_flash_spawn
      {0x43330, [](RuntimeBoard&) { return Words{kObj, kOne, kOne, kOne}; }},  // caaat_piece_spawn
      {0x30E50, [](RuntimeBoard& b) { return Words{record(b)}; }},  // shot_flash
      {0x95630, [](RuntimeBoard& b) { return Words{record(b)}; }},  // shot_effect_debris
      {0x95140, [](RuntimeBoard& b) { return Words{record(b)}; }},  // shot_effect_flash
      {0x44CF0, [](RuntimeBoard& b) { return Words{record(b)}; }},  // muzzle_flash
      {0x44D80, [](RuntimeBoard& b) { return Words{record(b)}; }},  // caaat_piece
      {0x9CCD0, [](RuntimeBoard& b) { return Words{record(b)}; }},  // magazine_drop
      {0x21920, [](RuntimeBoard&) { return Words{kObj}; }},  // tamsel_skin_build
      {0x21C30, [](RuntimeBoard&) { return Words{kObj}; }},  // tamsel_skin_draw
      {0x6A970, [](RuntimeBoard&) { return Words{kPoints}; }},  // tumble_corners
      {0x6AF70, [](RuntimeBoard&) { return Words{kObj, kPoints}; }},  // tumble_start
      {0x6ADD0, [](RuntimeBoard&) { return Words{kObj, kPoints}; }},  // tumble_update
      {0x33EC0, [](RuntimeBoard&) { return Words{kPoints, kPoints + 100}; }},  // spin_axis_from_velocity
  };
  for (const auto& [address, words] : rows) {
    const Words w = words(b);
    bool reached = false;
    try {
      reached = b.rt.dispatch(address, w.data());
    } catch (const vesk::game::Runtime::Unwind&) {
      reached = true;
    }
    EXPECT_TRUE(reached) << std::hex << address;
  }
}

}  // namespace
