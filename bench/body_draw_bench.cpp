// A body draw of a 21-joint body blending on both motion layers, on the
// coprocessor and on the host stack of PC Mode, against the game's frame
// budget (one tick of the arcade's 57.5 a second).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "tests/support/body_rom.h"

namespace {

using vesk::port::A;
using vesk::test::BodyRom;
using vesk::test::Board;
using vesk::test::PartDef;
using vesk::test::TestHost;
using U = std::uint32_t;

constexpr U kObj = 0x510000;
constexpr int kType = 5;
constexpr U kJoints = 21;
constexpr double kTickSeconds = 17.384e-3;

// A chain of parts from joint `first` on, `n` long, each 0.5 below the last.
PartDef chain(U first, U n) {
  PartDef part{.model = 100 + first, .joint = first, .y = -0.5f};
  if (n > 1) part.children.push_back(chain(first + 1, n - 1));
  return part;
}

// A spine of four (joints 1-4) carrying two arms of three and a head of
// two; two legs of four from the root.
std::vector<PartDef> figure() {
  PartDef spine = chain(1, 4);
  PartDef* top = &spine.children[0].children[0].children[0];
  top->children = {chain(5, 3), chain(8, 3), chain(11, 2)};
  return {spine, chain(13, 4), chain(17, 4)};
}

std::vector<std::uint8_t> frame(int motion, int k) {
  std::vector<std::uint8_t> b(12 + 6 * kJoints);
  const float root[3] = {0.1f * static_cast<float>(k), 3.0f, -0.05f * static_cast<float>(k)};
  std::memcpy(b.data(), root, 12);
  for (U j = 0; j < kJoints; ++j) {
    const std::uint16_t a[3] = {static_cast<std::uint16_t>(0x123 * j + 0x40 * static_cast<U>(k)),
                                static_cast<std::uint16_t>(0x800 * static_cast<U>(motion) + 0x31 * j),
                                static_cast<std::uint16_t>(0x200 * static_cast<U>(k) - 0x77 * j)};
    std::memcpy(b.data() + 12 + 6 * j, a, 6);
  }
  return b;
}

void drawBody(benchmark::State& state, bool host) {
  Board board;
  TestHost game(board);
  BodyRom rom(board);
  game.heap_reset();
  rom.body(kType, 0, figure(), kJoints);
  for (int m = 1; m <= 3; ++m) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (int k = 0; k < 30; ++k) frames.push_back(frame(m, k));
    rom.motion(m, frames);
  }
  rom.scale(kType, 1.0f);
  for (U m = 100; m < 130; ++m) rom.hitSphere(m, 0, 0.2f, 0, 0.5f);
  game.define(A::kPartDrawHook, "body_part_draw_hook", [&](U node) { game.geo_draw_model(board.mem.u32(node)); });
  game.body_init(kObj, kType, 1);
  board.mem.set8(kObj + 108, 0x01);
  game.pcMode = host ? 1 : 0;
  game.pm_cur() = vesk::port::pm::Matrix::identity();
  const U identity[12] = {0x3F800000, 0, 0, 0, 0x3F800000, 0, 0, 0, 0x3F800000, 0, 0, 0};
  vesk::port::Gxu::Out out;
  game.copro(7, identity, 12, out);
  U tick = 0;
  for (auto _ : state) {
    // Every 16 ticks both layers start a blend of 8 into another motion.
    if (tick % 16 == 0) {
      game.set_motion_blend(kObj, 1 + tick / 16 % 2, 0, 8);
      game.set_motion2_at_frame(kObj, 3, 0, 8);
    }
    game.body_draw(kObj);
    board.mem.set32(kObj + 248, board.mem.u32(kObj + 248) + 1);
    board.mem.set32(kObj + 268, board.mem.u32(kObj + 268) + 1);
    ++tick;
  }
  // How many such body draws fit into one game tick.
  state.counters["draws_per_tick"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTickSeconds, benchmark::Counter::kIsRate);
}

void BM_BodyDrawArcade(benchmark::State& state) { drawBody(state, false); }
BENCHMARK(BM_BodyDrawArcade);

void BM_BodyDrawHost(benchmark::State& state) { drawBody(state, true); }
BENCHMARK(BM_BodyDrawHost);

}  // namespace
