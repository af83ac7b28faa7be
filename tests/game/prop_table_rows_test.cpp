// The props' rows of the routine table against the runtime: each row of the
// props and scenery group whose member is built names a member that the
// runtime has with the argument words the row gives it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"

namespace {

using U = std::uint32_t;

constexpr U kPropsGroup = 16;

struct Row {
  bool group;  // a group's opening row: address holds the group's number
  U address;
  const char* member;
  bool built;
};

// The table's rows with, for each, whether R has its member with its
// arguments (a template, so that a missing member is an answer, not an error).
template <class R>
std::vector<Row> rowsOf() {
#define W(i) words[i]
#define F(i) std::bit_cast<float>(words[i])
#define S(i) static_cast<std::int16_t>(words[i] & 0xFFFF)
#define VESK_GROUP(n) Row{true, n, "", true},
#define VESK_ROUTINE(address, member, ...) \
  Row{false, address, #member, requires(R & host, const U* words) { host.member(__VA_ARGS__); }},
#define VESK_ROUTINE_UNNAMED VESK_ROUTINE
#define VESK_ROUTINE_AS(address, name, member, ...) VESK_ROUTINE(address, member, __VA_ARGS__)
#define VESK_ROUTINE_NOP(address, name)
  return {
#include "game/runtime/routine_table.inc"
  };
#undef W
#undef F
#undef S
#undef VESK_GROUP
#undef VESK_ROUTINE
#undef VESK_ROUTINE_UNNAMED
#undef VESK_ROUTINE_AS
#undef VESK_ROUTINE_NOP
}

// Members of the group still to be built: the doors, locks, padlocks and
// signs, the moving object and route spot, the car, the breakable wall and
// its route hold, the crate stacks, the lifts, elevator and scene models,
// and the stage cards with the scene skip.
const std::set<std::string> kStillToBuild = {
    "kind169_camera_window", "kind183_shootable_sign", "kind184_lift", "kind184_lift_frame",
    "kind185_elevator", "kind185_elevator_frame", "kind186_moving_object", "kind186_moving_object_frame",
    "kind188_route_spot", "kind189_lock_task", "kind189_locked_door", "kind188_spark_anim", "kind188_spark",
    "kind21_scene_mover", "kind145_breakable_wall", "prop062_kibako_stack", "kind145_wall_piece",
    "kind145_route_hold_start", "kind145_wall_chips_spawn", "kind145_route_hold", "kind181_car",
    "kind181_car_wait", "kind181_car_drive_in", "kind181_car_brake", "kind181_car_stop", "kind181_car_parked",
    "kind181_car_skipped", "player_char_props_draw", "kind162_idle", "kind162_door", "kind162_door_frame",
    "obj_kind162_turn", "kind162_end", "kind106_padlock", "kind106_lock_spark", "kind77_lock", "kind076_slider",
    "kind77_lock_spark_spawn", "kind77_lock_spark", "kind163_door", "kind163_door_wait", "kind163_door_open",
    "kind163_door_open_wait", "kind163_door_open_now", "kind163_door_draw", "kind164_door_burst", "kind164_wing",
    "kind164_wing_wait", "kind164_wing_fly", "kind164_door_model_draw", "kind164_debris", "kind166_door",
    "kind167_door", "kind168_double_door", "kind187_fridge_door", "kind172_opening_title", "kind172_title_wait",
    "kind177_chapter_card", "kind177_chapter_card_frame", "kind178_scene_skip", "kind178_scene_skip_frame",
    "kind178_scene_skip_end",
};

TEST(PropTableRows, EveryBuiltRowOfTheGroupReachesARuntimeMember) {
  U group = 0;
  int rows = 0;
  std::vector<std::string> missing, builtButListed;
  for (const Row& row : rowsOf<vesk::game::Runtime>()) {
    if (row.group) {
      group = row.address;
      continue;
    }
    if (group != kPropsGroup) continue;
    ++rows;
    const bool pending = kStillToBuild.contains(row.member);
    if (!row.built && !pending) missing.push_back(row.member);
    if (row.built && pending) builtButListed.push_back(row.member);
  }
  EXPECT_EQ(rows, 199);
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
  // A member once built leaves the list, so the check covers it.
  EXPECT_TRUE(builtButListed.empty()) << testing::PrintToString(builtButListed);
}

}  // namespace
