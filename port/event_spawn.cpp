// The event scripts' spawn operations: each walks an inline list of spawn
// record addresses (ended by -1) and makes one 968-byte object task a record,
// started by the routine the kind table gives for the record's kind.
#include <bit>

#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kKindTable = 0xAFDE0;
constexpr std::uint32_t kObjectBytes = 968;
constexpr std::uint32_t kEnd = 0xFFFFFFFF;

}  // namespace

namespace {

// The walk shared by the four operations: the script pointer steps over the
// list's words, spawning each record, and ends after the -1.
template <class G, class Spawn>
void walk(G& g, Spawn spawn) {
  for (;;) {
    const std::uint32_t at = g.mem.u32(G::Layout::kScriptOp) + 4;
    g.mem.set32(G::Layout::kScriptOp, at);
    const std::uint32_t record = g.mem.u32(at);
    if (record == kEnd) break;
    spawn(record);
  }
  g.mem.set32(G::Layout::kScriptOp, g.mem.u32(G::Layout::kScriptOp) + 4);
}

// A task for a record's kind, its work area cleared.
template <class G>
std::uint32_t spawnTask(G& g, std::uint32_t record) {
  const std::uint32_t task = g.task_create(g.mem.u32(kKindTable + 4 * g.mem.u32(record)), kObjectBytes);
  g.task_clear_work(task);
  return task;
}

// The flags (AI on), creature type, set-up number and life of a full record.
template <class G>
void fullFields(G& g, std::uint32_t task, std::uint32_t record) {
  Mem& m = g.mem;
  m.set32(task + 88, m.u32(record + 4) | 1);
  m.set16(task + 204, m.u8(record + 36));
  m.set16(task + 100, m.u8(record + 37));
  m.set16(task + 114, m.u16(record + 34));
  m.set16(task + 112, m.u16(record + 34));
}

template <class G>
void angles(G& g, std::uint32_t task, std::uint32_t record) {
  for (std::uint32_t k = 0; k < 3; ++k) g.mem.set32(task + 44 + 4 * k, g.mem.u32(record + 20 + 4 * k));
}

}  // namespace

template <class L>
void Game<L>::evt_ENTB() {
  Gxu::Out out;
  const U one = 1;
  copro(116, &one, 1, out);
  walk(*this, [&](U record) { evt_entb_record(record); });
  copro(6, nullptr, 0, out);
}

template <class L>
void Game<L>::evt_entb_record(U record) {
  const U task = spawnTask(*this, record);
  mem.set8(task + 964, mem.u8(task + 964) & ~2u);
  fullFields(*this, task, record);
  const F x = mem.f32(record + 8), y = mem.f32(record + 12), z = mem.f32(record + 16);
  // M, the coprocessor's current matrix, applied to a point.
  const auto apply = [&](F px, F py, F pz) {
    const U v[] = {std::bit_cast<U>(px), std::bit_cast<U>(py), std::bit_cast<U>(pz)};
    Gxu::Out out;
    copro(26, v, 3, out);
    return std::array<F, 3>{std::bit_cast<F>(out.words[0]), std::bit_cast<F>(out.words[1]),
                            std::bit_cast<F>(out.words[2])};
  };
  std::array<F, 3> at{x, y, z};
  switch (mem.u16(record + 32) & 3) {
    case 0: break;
    case 1: at = apply(x, y, z); break;
    default: {
      // Keep the stored height; slide the point under (x, z) along M's y axis.
      const auto b = apply(x, 0, z);
      Gxu::Out out;
      copro(5, nullptr, 0, out);
      const U origin[] = {0, 0, 0};
      copro(136, origin, 3, out);
      const auto u = apply(0, 1, 0);
      const F t = (y - b[1]) / u[1];
      at = {b[0] + u[0] * t, y, b[2] + u[2] * t};
      copro(6, nullptr, 0, out);
    }
  }
  for (U k = 0; k < 3; ++k) mem.setf32(task + 32 + 4 * k, at[k]);
  angles(*this, task, record);
  evt_spawned(task, record);
}

template <class L>
void Game<L>::evt_ENTB2() {
  walk(*this, [&](U record) {
    const U task = spawnTask(*this, record);
    mem.set16(task + 114, mem.u16(record + 4));
    mem.set16(task + 112, mem.u16(record + 4));
  });
}

template <class L>
void Game<L>::evt_ENTB3() {
  walk(*this, [&](U record) {
    if (boss_next_on()) return;
    const U task = spawnTask(*this, record);
    mem.set8(task + 964, mem.u8(task + 964) & ~2u);
    fullFields(*this, task, record);
    for (U k = 0; k < 3; ++k) mem.set32(task + 32 + 4 * k, mem.u32(record + 8 + 4 * k));
    angles(*this, task, record);
    mem.set32(task + 800, mem.u8(record + 38));
    mem.set32(task + 804, mem.u8(record + 39));
    evt_spawned(task, record);
  });
}

template <class L>
void Game<L>::evt_ENTBE() {
  walk(*this, [&](U record) {
    const U task = spawnTask(*this, record);
    mem.set32(task + 88, mem.u32(record + 4) | 1);
    for (U k = 0; k < 6; ++k) mem.set32(task + 32 + 4 * k, mem.u32(record + 8 + 4 * k));
    mem.set32(task + 860, record + 36);
    mem.set16(task + 114, mem.u16(record + 32));
    mem.set16(task + 112, mem.u16(record + 32));
    evt_spawned(task, record);
  });
}

template void Game<A>::evt_ENTB();
template void Game<A>::evt_entb_record(U);
template void Game<A>::evt_ENTB2();
template void Game<A>::evt_ENTB3();
template void Game<A>::evt_ENTBE();

}  // namespace vesk::port
