#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "port/game.h"

namespace vesk::test {

// An emulated board for tests of the game logic: the two megabytes of the
// program region (for the tables a test fills), work memory, the scratch
// area of local_alloc and a coprocessor over a small data ROM.
struct Board {
  port::Mem mem;
  std::vector<std::uint32_t> rom = std::vector<std::uint32_t>(1024);
  port::Gxu gxu{rom.data(), rom.size()};

  Board();
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;
};

// A host of the game logic that does for the tests what the runtime does: it
// walks task groups, ends and unlinks tasks, runs the task system's own
// routines, dispatches routine addresses to the functions a test defines,
// reports halts and the hooks that only the PC edition needed, and seeds the
// random numbers.
class TestHost : public port::Game<port::A> {
 public:
  // Thrown by task_exit (unlinked false) and task_unlink (true): the routine
  // does not go on.
  struct Unwind {
    bool unlinked;
  };
  // Thrown by debug_halt: the running routine ends and its task is removed.
  struct Halt {};

  using Routine = std::function<void(U arg)>;

  explicit TestHost(Board& board);

  // Makes address run fn; name is what reports call it.
  void define(U address, std::string name, Routine fn);
  // Resets the heap and makes a task group that task_create links into, as
  // the group being walked; returns its head.
  U freshTaskGroup();
  // Runs the routine at address with arg, as the runtime's runner does.
  void run(U address, U arg);
  std::string nameOf(U address) const;

  void task_group_run(U head) override;
  void task_exit() override;
  void call_routine(U routine, U arg) override;
  void call_routine_f(U routine, U arg, F value) override;
  void debug_halt() override;
  void text_cursor(I x, I y) override;
  void text_printf(U text, I value) override;
  void rand_seed(U seed) override;
  void task_unlink(U task);
  // Drawing, palettes and textures are only recorded.
  void sprite_draw_anim(U list, I a, I b, I x, I y, U sprite) override;
  void sprite_place(U list, I a, I b, I c, I d, I set) override;
  void sprite_draw(U list, I x, I y, I sprite) override;
  void hw_write32(U address, U value) override;
  void palette_queue_add(I first, I count) override;
  void texture_area_load(U area, I flags) override;
  // Coprocessor calls are recorded and then served by the model.
  bool copro(I fn, const U* args, I n, port::Gxu::Out& out) override;

  virtual void missing(const char* name, U value);

#define VESK_HOOK_HOST_HOST(R, name, params, cv)
#define VESK_HOOK_HOST_HOST_EMPTY(R, name, params, cv)
#define VESK_HOOK_HOST_BASE(R, name, params, cv)
#define VESK_HOOK_HOST_MISSING(R, name, params, cv) \
  R name params cv override {                       \
    missing(#name, 0);                              \
    return R();                                     \
  }
#define VESK_HOOK(slot, R, name, params, cv, base, host) \
  VESK_HOOK_HOST_##host(R, name, params, cv)
#include "port/hooks.inc"
#undef VESK_HOOK
#undef VESK_HOOK_HOST_HOST
#undef VESK_HOOK_HOST_HOST_EMPTY
#undef VESK_HOOK_HOST_BASE
#undef VESK_HOOK_HOST_MISSING

  std::vector<std::string> reports;         // "task NAME halted: removed", halts
  std::vector<std::string> missingCalls;    // names given to missing
  std::vector<U> notPorted;                 // addresses without a routine
  std::vector<std::pair<I, I>> cursors;     // text_cursor calls
  std::vector<std::pair<U, I>> printed;     // text_printf calls
  std::vector<std::pair<U, F>> floatCalls;  // call_routine_f's routine and value
  // A drawing hook's call: its name, then the list and the other arguments.
  struct Draw {
    std::string hook;
    std::vector<std::int64_t> args;
    bool operator==(const Draw&) const = default;
  };
  std::vector<Draw> draws;
  std::vector<std::pair<U, U>> hwWrites;
  std::vector<std::pair<I, I>> paletteQueue;
  std::vector<std::pair<U, I>> textureAreas;
  // A coprocessor call: its function number and argument words.
  struct Copro {
    I fn;
    std::vector<U> args;
    bool operator==(const Copro&) const = default;
  };
  std::vector<Copro> coproCalls;

 private:
  std::map<U, std::pair<std::string, Routine>> routines_;
};

// Loads 12 coprocessor words (the images of the local axes, then the
// translation) as the current matrix through function 7 and, when slot is
// not negative, keeps them as that stored matrix too (function 117).
void loadMatrix(port::Game<port::A>& game, const std::array<float, 12>& words, int slot = -1);

}  // namespace vesk::test
