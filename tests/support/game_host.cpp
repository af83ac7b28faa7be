/*
 * Plays the runtime's part for game routines: run maps an address to a function given to define,
 * and task_group_run walks the linked task records held in emulated memory. Routines and the
 * walker share the current-group and current-task words there. task_exit and task_unlink leave a
 * routine by throwing Unwind, and debug_halt by throwing Halt; the walker catches both. The
 * drawing, text, palette and texture hooks only append their arguments to vectors for the test to
 * check.
 */
#include "tests/support/game_host.h"

#include <bit>
#include <cstdio>

namespace vesk::test {

using L = port::A;

Board::Board() {
  mem.map(0, 0x200000);  // the program region, for the tables and scripts the tests lay out
  mem.map(0x500000, 0x100000);
  mem.map(L::kLocalScratch, 0x10000);
}

TestHost::TestHost(Board& board) : Game(board.mem, board.gxu) { localScratch = L::kLocalScratch; }

void TestHost::define(U address, std::string name, Routine fn) {
  // A second definition of an address replaces the first. The task system's own addresses are
  // handled in run before this map is read, so defining them has no effect on dispatch.
  routines_[address] = {std::move(name), std::move(fn)};
}

std::string TestHost::nameOf(U address) const {
  const auto it = routines_.find(address);
  if (it != routines_.end()) return it->second.first;
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", address);
  return text;
}

TestHost::U TestHost::freshTaskGroup() {
  heap_reset();
  const U startList = mem_alloc(4);
  // A zero word ends a start list, so this one names no routines.
  mem.set32(startList, 0);
  const U head = task_group_create(startList);
  mem.set32(L::kCurrentGroup, head);
  mem.set32(L::kCurrentTask, head);
  return head;
}

void TestHost::run(U address, U arg) {
  switch (address) {
    case L::kGroupStart:
      // The group's start list, each with task 0; afterwards the head ends walks.
      for (U at = mem.u32(arg + 32); mem.u32(at) != 0; at += 4) run(mem.u32(at), 0);
      // Replaces the head's routine, so the start list runs on the first walk only.
      mem.set32(arg, L::kGroupEnd);
      return;
    case L::kGroupEnd:
    case L::kNoExit:
      return;
    case L::kTaskUnlink:
      task_unlink(arg);
      return;
  }
  const auto it = routines_.find(address);
  if (it == routines_.end()) {
    // An unknown address is noted and treated as a routine that returns at once.
    notPorted.push_back(address);
    return;
  }
  it->second.second(arg);
}

void TestHost::task_group_run(U head) {
  const U savedScratch = localScratch;
  mem.set32(L::kCurrentGroup, head);
  mem.set32(L::kCurrentTask, head);
  U cur = head;
  bool step = true;
  for (;;) {
    // The walk starts from the head's successor, so the head itself comes last and ends it.
    if (step) cur = mem.u32(cur + 20);
    step = true;
    mem.set32(L::kCurrentTask, cur);
    const U routine = mem.u32(cur);
    if (cur == head) {
      run(routine, head);  // the start list on the first walk, else the end
      break;
    }
    try {
      run(routine, cur);
    } catch (const Unwind& u) {
      // task_unlink has already made the follower current, and stepping again would skip it: in
      // head, A, B, when A unlinks itself, B runs next.
      step = !u.unlinked;  // after an unlink, the task that followed runs next
    } catch (const Halt&) {
      reports.push_back("task " + nameOf(routine) + " halted: removed");
      // The task stays linked for now; its new routine unlinks it on the next walk, and the rest
      // of the group still runs in this one.
      mem.set32(mem.u32(L::kCurrentTask), L::kTaskUnlink);
    }
    // A routine left by an exception never gets to release its scratch memory itself.
    localScratch = savedScratch;
    cur = mem.u32(L::kCurrentTask);
  }
  localScratch = savedScratch;
}

void TestHost::task_exit() {
  const U task = mem.u32(L::kCurrentTask);
  // The exit routine runs while the record is still intact. The task is only marked here, and a
  // later walk unlinks and frees it.
  run(mem.u32(task + 4), task);
  mem.set32(task + 8, 0);
  mem.set32(task + 12, 0);
  mem.set32(task, L::kTaskUnlink);
  throw Unwind{false};
}

void TestHost::task_unlink(U task) {
  // Both links are read before the record is freed.
  const U prev = mem.u32(task + 16), next = mem.u32(task + 20);
  mem.set32(prev + 20, next);
  mem.set32(next + 16, prev);
  mem_free(task);
  mem.set32(L::kCurrentTask, next);
  throw Unwind{true};
}

void TestHost::call_routine(U routine, U arg) { run(routine, arg); }

void TestHost::call_routine_f(U routine, U arg, F value) {
  floatCalls.emplace_back(routine, value);
  run(routine, arg);
}

void TestHost::debug_halt() {
  reports.push_back("halt");
  throw Halt{};
}

void TestHost::text_cursor(I x, I y) { cursors.emplace_back(x, y); }

void TestHost::text_printf(U text, I value) { printed.emplace_back(text, value); }

void TestHost::rand_seed(U seed) { mem.set32(0x53E380, seed); }

void TestHost::missing(const char* name, U) { missingCalls.emplace_back(name); }

void TestHost::sprite_draw_anim(U list, I a, I b, I x, I y, U sprite) {
  draws.push_back({"sprite_draw_anim", {list, a, b, x, y, sprite}});
}

void TestHost::sprite_place(U list, I a, I b, I c, I d, I set) {
  draws.push_back({"sprite_place", {list, a, b, c, d, set}});
}

void TestHost::sprite_draw(U list, I x, I y, I sprite) {
  draws.push_back({"sprite_draw", {list, x, y, sprite}});
}

void TestHost::hw_write32(U address, U value) { hwWrites.emplace_back(address, value); }

void TestHost::palette_queue_add(I first, I count) { paletteQueue.emplace_back(first, count); }

void TestHost::texture_area_load(U area, I flags) { textureAreas.emplace_back(area, flags); }

bool TestHost::copro(I fn, const U* args, I n, port::Gxu::Out& out) {
  // Recorded first, so a call the model turns down is listed too.
  coproCalls.push_back({fn, std::vector<U>(args, args + n)});
  return Game::copro(fn, args, n, out);
}

void loadMatrix(port::Game<port::A>& game, const std::array<float, 12>& words, int slot) {
  std::uint32_t raw[12];
  // The words carry the bit patterns of the floats, not converted integers: 1.0f is passed as
  // 0x3F800000.
  for (int k = 0; k < 12; ++k) raw[k] = std::bit_cast<std::uint32_t>(words[static_cast<std::size_t>(k)]);
  port::Gxu::Out out;
  game.copro(7, raw, 12, out);
  if (slot < 0) return;
  const auto s = static_cast<std::uint32_t>(slot);
  game.copro(117, &s, 1, out);
}

}  // namespace vesk::test
