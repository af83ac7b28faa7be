// The task system: task records on the game heap, linked into the ring of a
// group behind its head. The walk, the end of a task and the dispatch of a
// routine address are the host's (the hooks task_group_run, task_exit,
// call_routine); the records and their linking are here.
//
// A record: +0 routine, +4 exit routine, +8 serial, +12 tag, +16 previous,
// +20 next, +24 creator, +28 creator serial, +32 the routines' work area.
#include "port/game.h"

namespace vesk::port {

// A task runs right after `parent` when one is given (its creator is then
// the parent), else at the end of the group being walked (its creator the
// running task).
template <class L>
typename Game<L>::U Game<L>::linkTask(U routine, U size, U parent) {
  const U t = mem_alloc(size);
  if (t == 0) return 0;  // the heap ran out and the host's halt returned
  if (parent != 0) {
    const U next = mem.u32(parent + 20);
    mem.set32(t + 16, parent);
    mem.set32(t + 20, next);
    mem.set32(next + 16, t);
    mem.set32(parent + 20, t);
  } else {
    const U at = mem.u32(L::kCurrentGroup);
    const U prev = mem.u32(at + 16);
    mem.set32(t + 20, at);
    mem.set32(t + 16, prev);
    mem.set32(prev + 20, t);
    mem.set32(at + 16, t);
  }
  const U creator = parent != 0 ? parent : mem.u32(L::kCurrentTask);
  mem.set32(t + 0, routine);
  mem.set32(t + 24, creator);
  mem.set32(t + 4, L::kNoExit);
  mem.set32(t + 28, mem.u32(creator + 8));
  const U serial = mem.u32(L::kTaskSerial);
  mem.set32(t + 8, serial);
  mem.set32(L::kTaskSerial, serial + 1);
  mem.set32(t + 12, L::kTaskTag);
  return t;
}

template <class L>
typename Game<L>::U Game<L>::task_create(U routine, U size) {
  return linkTask(routine, size, 0);
}

template <class L>
typename Game<L>::U Game<L>::task_create_child(U routine, U size) {
  return linkTask(routine, size, mem.u32(L::kCurrentTask));
}

// The work area is not cleared.
template <class L>
typename Game<L>::U Game<L>::task_create_child_alloc(U routine, U size, U parent) {
  return linkTask(routine, size, parent);
}

template <class L>
void Game<L>::task_clear_work(U task) {
  // The size word of the record's heap block, without the ring flag.
  const I words = static_cast<I>(mem.u32(task - 12) & ~kRingFlag);
  if (words <= 12) return;
  // A record that does not lie inside the heap is left alone.
  if (std::uint64_t{task} + 4 * static_cast<std::uint64_t>(words) - 16 > L::kHeapEnd) return;
  for (U k = 0; k < static_cast<U>(words - 12); ++k) mem.set32(task + 32 + 4 * k, 0);
}

template <class L>
typename Game<L>::U Game<L>::task_group_create(U list) {
  const U h = mem_alloc(36);
  if (h == 0) return 0;
  mem.set32(h + 16, h);
  mem.set32(h + 4, L::kNoExit);
  mem.set32(h + 0, L::kGroupStart);
  mem.set32(h + 20, h);
  mem.set32(h + 32, list);
  mem.set32(h + 8, 0xFFFFFFFF);
  task_group_run(h);
  return h;
}

template Game<A>::U Game<A>::linkTask(U, U, U);
template Game<A>::U Game<A>::task_create(U, U);
template Game<A>::U Game<A>::task_create_child(U, U);
template Game<A>::U Game<A>::task_create_child_alloc(U, U, U);
template void Game<A>::task_clear_work(U);
template Game<A>::U Game<A>::task_group_create(U);

}  // namespace vesk::port
