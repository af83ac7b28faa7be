// One game frame of a crowded stage of creatures: 14 crawlers on their
// paths, 10 frogs hopping in place, 30 swarm bats circling the flying boss
// and 6 dogs turning at home, against the same 60 objects' enemy frame
// brackets alone (the hit context and the draw), within the arcade's frame
// (one tick of 57.5 a second).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/unrecorded_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;

constexpr double kTickSeconds = 17.384e-3;
constexpr U kIdle = 0x500;  // a routine of the state tables that does nothing
constexpr U kBoss = 0x562000;

struct Host : vesk::bench::Unrecorded<> {
  using Unrecorded::Unrecorded;
  void hw_write32(U, U) override {}
};

struct Stage {
  Board board;
  Host game{board};
  std::vector<U> crawlers, frogs, bats, dogs;
  U head = 0;

  Stage() {
    auto& m = board.mem;
    head = game.freshTaskGroup();
    game.define(kIdle, "idle", [](U) {});
    for (U k = 0; k < 8; ++k) {
      m.set32(0xC6818 + 4 * k, kIdle);  // the crawlers' motion and floor routines
      m.set32(0xAC1B0 + 4 * k, kIdle);
    }
    for (U k = 0; k < 11; ++k) m.set32(0xCA150 + 4 * k, 0x88A50);  // the frogs' states: the hop in place
    for (U k = 0; k < 11; ++k) m.set32(0xC9D80 + 4 * k, 0x84A80);  // the bats' states: the swarm's circling
    for (U k = 0; k < 4; ++k) m.set32(0xC9750 + 4 * k, 0x7E270);   // the dogs' states: the wait
    m.set16(A::kPlayersInPlay, 2);
    for (U i = 0; i < 14; ++i) {
      const U t = object(0x65230, static_cast<float>(i), 20.0f);
      const U path = game.mem_alloc(72), points = game.mem_alloc(36);
      for (U k = 0; k < 3; ++k) {
        m.setf32(points + 12 * k, static_cast<float>(i));
        m.setf32(points + 12 * k + 8, 20.0f - 8.0f * static_cast<float>(k));
      }
      game.spline_segment_init(path, points);
      m.set32(t + 892, path);
      m.setf32(t + 116, 0.35f);
      crawlers.push_back(t);
    }
    for (U i = 0; i < 10; ++i) frogs.push_back(object(0x88280, static_cast<float>(i) - 5.0f, 15.0f));
    m.set8(A::kArea, 15);
    m.set32(0x5433A0, kBoss);  // the flying boss, which holds its swarm back
    game.bat_setup_hangedman_swarm();
    for (U t = m.u32(head + 16); t != head; t = m.u32(t + 16))
      if (m.u32(t) == 0x84940) bats.push_back(t);
    for (U i = 0; i < 6; ++i) {
      const U t = object(0x7EA80, 3.0f * static_cast<float>(i), 25.0f);
      m.set32(A::kBodySlots + 4 * i, t);
      m.set8(t + 742, static_cast<std::uint8_t>(i));
      dogs.push_back(t);
    }
  }
  U object(U routine, float x, float z) {
    const U t = game.task_create(routine, 968);
    game.task_clear_work(t);
    board.mem.set32(t + 88, 1);
    board.mem.setf32(t + 32, x);
    board.mem.setf32(t + 40, z);
    board.mem.set8(t + 743, 0xFF);
    board.mem.set8(t + 744, 0xFF);
    return t;
  }
  // Each creature back in its steady state, as at the frame's start.
  void rewind() {
    auto& m = board.mem;
    for (U t : crawlers) m.setf32(t + 828, 0.0f);
    for (U t : frogs) {
      m.set16(t + 92, 4);
      m.set16(t + 96, 0);
    }
    for (U t : dogs) {
      m.set16(t + 92, 1);
      m.set32(0x51FB40 + 44 * m.u8(t + 742) + 16, 2);
    }
  }
  template <class F>
  void each(F&& run) {
    for (const auto* group : {&crawlers, &frogs, &bats, &dogs})
      for (U t : *group) {
        board.mem.set32(A::kCurrentTask, t);
        try {
          run(t);
        } catch (const TestHost::Unwind&) {
        }
      }
  }
};

void BM_CreaturesFrame(benchmark::State& state) {
  Stage s;
  for (auto _ : state) {
    s.rewind();
    s.each([&](U t) {
      switch (s.board.mem.u32(t)) {
        case 0x65230: return s.game.kind35_molb_follow_path(t);
        case 0x88280: return s.game.kind69_frog_frame(t);
        case 0x84940: return s.game.bat_swarm_frame(t);
        default: return s.game.dog_frame(t);
      }
    });
  }
  state.counters["frames_per_tick"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTickSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CreaturesFrame);

void BM_CreaturesFrameBrackets(benchmark::State& state) {
  Stage s;
  for (auto _ : state)
    s.each([&](U t) {
      s.game.enemy_frame_begin(t);
      s.game.enemy_frame_end(t);
    });
}
BENCHMARK(BM_CreaturesFrameBrackets);

}  // namespace
