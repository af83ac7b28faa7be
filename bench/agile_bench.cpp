// One game frame of a room full of agile creatures: 4 monkeys approaching,
// 8 rubin, drake, kageta and moody creatures thinking near the camera, 4
// knives and a projectile in flight, on the coprocessor and with host math,
// against the same 17 objects' enemy frame brackets alone (the hit context
// and the draw), within the arcade's frame (one tick of 57.5 a second).
#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <vector>

#include "bench/frame_rewind.h"
#include "bench/unrecorded_host.h"
#include "port/pm.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using F = float;

constexpr double kTickSeconds = 17.384e-3;
constexpr U kFrame = 0x8C090, kKnife = 0x90FF0, kProjectile = 0x92380;
constexpr U kStates = 0xCA540, kApproach = 0x8D190, kThink = 0x8D310;

struct Host : vesk::bench::Unrecorded<> {
  using Unrecorded::Unrecorded;
  void hw_write32(U, U) override {}
  void missing(const char*, U) override {}
};

struct Room {
  Board board;
  Host game{board};
  U head = 0;
  std::vector<U> objects;
  std::optional<vesk::bench::FrameRewind> rewind;

  explicit Room(bool hostMath) {
    auto& m = board.mem;
    game.pcMode = hostMath ? 1 : 0;
    head = game.freshTaskGroup();
    // The camera 40 units back from the room's middle, looking along z: the
    // missiles fly about 36 units (40 frames) to their place before the view.
    const std::array<float, 12> camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -40};
    vesk::test::loadMatrix(game, camera, 1);
    game.pmStored[0] = vesk::port::pm::from_copro(camera);
    m.setf32(A::kCameraPosition + 8, -40.0f);
    m.set32(0x51F628, 2);  // the in-game camera: shots count
    m.set16(A::kPlayersInPlay, 2);
    m.set16(A::kPlayersPresent, 2);
    for (U s = 0; s < 30; ++s) m.set32(kStates + 4 * s, s == 2 ? kApproach : kThink);
    const std::int16_t types[] = {1, 1, 1, 1, 18, 18, 37, 37, 68, 87, 59, 59};
    for (U i = 0; i < 12; ++i)
      objects.push_back(creature(types[i], i < 4 ? 2 : 3, static_cast<F>(i) - 6.0f, i < 4 ? 0.0f : -10.0f));
    for (U i = 0; i < 4; ++i) objects.push_back(missile(kKnife, [&] { game.kind70_knife_spawn(objects[6 + i % 4]); }));
    objects.push_back(missile(kProjectile, [&] { game.moody_throw(objects[10]); }));
    // Each missile takes its aim in its first frame; every frame starts from there.
    for (U i = 12; i < objects.size(); ++i) run(objects[i]);
    // The words a few frames change are put back before each frame.
    rewind.emplace(m, objects, [&] {
      for (U t : objects) run(t);
    });
  }
  U creature(std::int16_t type, std::int16_t state, F x, F z) {
    const U t = game.task_create(kFrame, 968);
    game.task_clear_work(t);
    auto& m = board.mem;
    m.set32(t + 88, 1);
    m.set16(t + 204, static_cast<std::uint16_t>(type));
    m.set16(t + 92, static_cast<std::uint16_t>(state));
    m.set16(t + 96, 1);
    m.set16(t + 112, 10);
    m.set8(t + 743, 0xFF);
    m.set8(t + 744, 0xFF);
    m.setf32(t + 32, x);
    m.setf32(t + 40, z);
    return t;
  }
  template <class Make>
  U missile(U routine, Make make) {
    make();
    U last = 0;
    for (U t = board.mem.u32(head + 16); t != head; t = board.mem.u32(t + 16))
      if (board.mem.u32(t) == routine) last = t;
    return last;
  }
  void run(U t) {
    board.mem.set32(A::kCurrentTask, t);
    try {
      switch (board.mem.u32(t)) {
        case kKnife: return game.kind70_knife_fly(t);
        case kProjectile: return game.moody_projectile(t);
        default: return game.kind70_frame(t);
      }
    } catch (const TestHost::Unwind&) {
    }
  }
};

void BM_AgileFrame(benchmark::State& state) {
  Room room(state.range(0) != 0);
  for (auto _ : state) {
    (*room.rewind)();
    for (U t : room.objects) room.run(t);
  }
  state.SetLabel(state.range(0) != 0 ? "host math" : "coprocessor");
  state.counters["frames_per_tick"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTickSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AgileFrame)->Arg(0)->Arg(1);

void BM_AgileFrameBrackets(benchmark::State& state) {
  Room room(state.range(0) != 0);
  for (auto _ : state) {
    (*room.rewind)();
    for (U t : room.objects) {
      room.board.mem.set32(A::kCurrentTask, t);
      room.game.enemy_frame_begin(t);
      room.game.enemy_frame_end(t);
    }
  }
}
BENCHMARK(BM_AgileFrameBrackets)->Arg(0)->Arg(1);

}  // namespace
