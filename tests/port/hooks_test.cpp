// The hook table: slot order, the base bodies and a host's overrides.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "port/game.h"
#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::port::Game;
using vesk::test::Board;
using vesk::test::TestHost;
using G = Game<A>;

// The vtable slot that a pointer to a virtual member names (Itanium C++ ABI:
// one plus the byte offset of its entry).
template <class P>
long slotOf(P p) {
  static_assert(sizeof(P) == 2 * sizeof(std::uintptr_t));
  std::uintptr_t w[2];
  std::memcpy(w, &p, sizeof w);
  return w[0] & 1 ? static_cast<long>((w[0] - 1) / sizeof(void*)) : -1;
}

struct Row {
  int slot;
  long actual;
  const char* name;
  const char* host;
};

const Row kRows[] = {
#define VESK_HOOK(slot, R, name, params, cv, base, host) {slot, slotOf(&G::name), #name, #host},
#include "port/hooks.inc"
#undef VESK_HOOK
};

TEST(HookTable, HooksStandInSlotOrder) {
  ASSERT_EQ(std::size(kRows), 287u);
  std::set<std::string> names;
  for (std::size_t k = 0; k < std::size(kRows); ++k) {
    const Row& r = kRows[k];
    EXPECT_EQ(r.slot, static_cast<int>(k) + 2) << r.name;  // slots 0 and 1: the destructor
    EXPECT_EQ(r.actual, r.slot) << r.name;
    EXPECT_TRUE(names.insert(r.name).second) << r.name;
  }
  // The runtime's overrides: 90 hooks (83 with bodies, 7 empty).
  int host = 0;
  for (const Row& r : kRows) host += std::string(r.host).starts_with("HOST");
  EXPECT_EQ(host, 90);
}

// A host that overrides nothing: the routines reach no drawing, no sound and
// no dispatch, and a group walk does nothing.
struct Bare : G {
  using G::G;
};

TEST(HookTable, BaseBodies) {
  Board board;
  Bare g(board.mem, board.gxu);
  EXPECT_EQ(g.pm_model_drawable(0x500000), 0);
  EXPECT_FALSE(g.models_pc());
  EXPECT_FALSE(g.models_pc_humans());
  EXPECT_EQ(g.iron_ball_in_reach(0), 1);
  EXPECT_EQ(g.pc_time_ms(), 0u);
  EXPECT_EQ(g.pc_crand(), 0);
  EXPECT_EQ(g.orig_fp(), 0u);
  float hit = 7;
  EXPECT_EQ(g.weapon_world_ray(nullptr, nullptr, 1.0f, hit), 0);
  EXPECT_EQ(hit, 7.0f);
  g.heap_reset();
  const auto head = g.task_group_create(0x510000);  // the base walk does not run the list
  EXPECT_EQ(board.mem.u32(head), A::kGroupStart);
  g.task_group_run(head);
  g.call_routine(0x20000, 0);
  g.sound_cue(0xA01207);
  // copro forwards to the coprocessor.
  vesk::port::Gxu::Out out;
  EXPECT_TRUE(g.copro(16, nullptr, 0, out));
  EXPECT_FALSE(g.copro(11, nullptr, 0, out));
  EXPECT_EQ(board.gxu.m[0], 1.0f);
  // The halt of the arcade program ends the run with a message.
  EXPECT_THROW(g.debug_halt(), vesk::port::GameHalt);

  // A chapter and its frames run without a host: nothing is drawn or dispatched.
  board.mem.set16(0x51F494, 4);
  board.mem.set16(0x51F4C8, 1);
  g.game_chapter_start();
  EXPECT_EQ(board.mem.u16(0x51F4C8), 2);
  const auto group = board.mem.u32(0x53E080);
  EXPECT_EQ(board.mem.u32(group + 20), group);  // the start list never ran
  for (int frame = 0; frame < 3; ++frame) g.mode4_game();
  EXPECT_EQ(board.mem.u32(0x51F9D4), 3u);
}

struct PcModels : G {
  using G::G;
  bool models_pc() const override { return true; }
};

TEST(HookTable, BaseBodiesCallThroughTheTable) {
  Board board;
  PcModels g(board.mem, board.gxu);
  G& base = g;
  EXPECT_TRUE(base.models_pc_humans());
}

TEST(HookTable, BoundaryHooksReportTheirOwnName) {
  using Call = void (*)(G&);
  const struct {
    const char* name;
    Call call;
  } cases[] = {
      {"pc_matrix_mul_stored10", [](G& h) { h.pc_matrix_mul_stored10(1); }},
      {"pc_chapter_files_load", [](G& h) { h.pc_chapter_files_load(1, 2); }},
      {"pc_music_fade_ending", [](G& h) { h.pc_music_fade_ending(); }},
      {"pc_music_fade_chapter", [](G& h) { h.pc_music_fade_chapter(); }},
      {"palette_animation_step", [](G& h) { h.palette_animation_step(1, 2); }},
      {"player_continue_nop", [](G& h) { h.player_continue_nop(1); }},
      {"pc_gun_input", [](G& h) { h.pc_gun_input(1, 2); }},
      {"pc_time_ms", [](G& h) { EXPECT_EQ(h.pc_time_ms(), 0u); }},
      {"pc_debug_print", [](G& h) { h.pc_debug_print(); }},
      {"pc_crand", [](G& h) { EXPECT_EQ(h.pc_crand(), 0); }},
      {"pc_draw_state", [](G& h) { h.pc_draw_state(3); }},
      {"pc_matrix_position_draw", [](G& h) { h.pc_matrix_position_draw(1, 2); }},
      {"pc_matrix_mul_stored", [](G& h) { h.pc_matrix_mul_stored(1); }},
  };
  std::set<std::string> table;
  for (const Row& r : kRows)
    if (std::string(r.host) == "MISSING") table.insert(r.name);
  std::set<std::string> covered;
  for (const auto& c : cases) covered.insert(c.name);
  EXPECT_EQ(covered, table);
  std::set<int> slots;
  for (const Row& r : kRows)
    if (table.count(r.name)) slots.insert(r.slot);
  EXPECT_EQ(slots, (std::set<int>{31, 52, 53, 54, 153, 198, 238, 239, 242, 257, 281, 282, 287}));

  Board board;
  TestHost host(board);
  G& game = host;  // reached through the base, as the routines reach it
  for (const auto& c : cases) {
    host.missingCalls.clear();
    c.call(game);
    c.call(game);
    EXPECT_EQ(host.missingCalls, (std::vector<std::string>{c.name, c.name})) << c.name;
  }
}

}  // namespace
