// One game frame of the slug room: the swarm of 27 spitters on the walls
// and ceiling, 11 spits in flight and 10 slugs crawling their paths, on the
// coprocessor and with host math, against an empty frame over the same 48
// objects (the frame's own set-up and walk), within the arcade's frame (one
// tick of 57.5 a second).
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
constexpr U kSwarm = 0x62090, kMember = 0x62A20, kSpit = 0x63200, kSlug = 0x61FD0, kSlugFrame = 0x62290;
constexpr U kPlaces = 0xC5620, kPaths = 0xC5590;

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
  std::optional<vesk::bench::FrameRewind> words;

  explicit Room(bool hostMath) {
    auto& m = board.mem;
    game.pcMode = hostMath ? 1 : 0;
    head = game.freshTaskGroup();
    const std::array<float, 12> camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    vesk::test::loadMatrix(game, camera, 1);
    game.pmStored[0] = vesk::port::pm::from_copro(camera);
    m.set16(A::kPlayersPresent, 2);
    m.setf32(A::kCameraEye + 4, 20.0f);
    m.setf32(A::kCameraEye + 8, 0.0f);
    // The members across the room's far end, the slugs' paths toward the
    // camera along x from 200 units before it.
    for (U j = 0; j < 27; ++j) {
      m.setf32(kPlaces + 12 * j, -300.0f + 4.0f * static_cast<F>(j % 9));
      m.setf32(kPlaces + 12 * j + 4, 40.0f + 6.0f * static_cast<F>(j / 9));
      m.setf32(kPlaces + 12 * j + 8, 150.0f + static_cast<F>(j));
    }
    for (U s = 0; s < 3; ++s)
      for (U k = 0; k < 9; ++k) {
        m.setf32(kPaths + 72 * s + 8 * k, -200.0f + 20.0f * static_cast<F>(k));
        m.setf32(kPaths + 72 * s + 8 * k + 4, 10.0f * static_cast<F>(s) + static_cast<F>(k));
      }
    const U spawner = game.task_create(kSwarm, 968);
    m.set32(A::kCurrentTask, spawner);
    try {
      game.kind142_slug_spitter(spawner);
    } catch (const TestHost::Unwind&) {
    }
    // No member winds up: the last wind-up is now and the play frames stand.
    m.set32(0x54344C, m.u32(A::kPlayFrames));
    for (U t = m.u32(head + 16); t != head; t = m.u32(t + 16))
      if (m.u32(t) == kMember) objects.push_back(t);
    for (U i = 0; i < 11; ++i) game.kind142_spit_spawn(objects[2 * i]);
    for (U i = 0; i < 10; ++i) {
      const U t = game.task_create(kSlug, 968);
      game.task_clear_work(t);
      m.set16(t + 100, static_cast<std::uint16_t>(i % 2 == 0 ? 0 : 2));
      game.kind141_slug(t);
      m.set32(t + 748, 2 * (i % 4));
      m.setf32(t + 780, 0.1f * static_cast<F>(i));
    }
    objects.clear();
    for (U t = m.u32(head + 16); t != head; t = m.u32(t + 16))
      if (m.u32(t) == kMember || m.u32(t) == kSpit || m.u32(t) == kSlugFrame) objects.push_back(t);
    // The words a few frames change are put back before each frame.
    words.emplace(m, objects, [&] {
      m.set32(A::kDepthCount, 0);
      for (U t : objects) run(t);
    });
    rewind();
  }
  void run(U t) {
    board.mem.set32(A::kCurrentTask, t);
    try {
      switch (board.mem.u32(t)) {
        case kMember: return game.kind142_slug_spitter_frame(t);
        case kSpit: return game.kind142_spit(t);
        case kSlugFrame: return game.kind141_slug_frame(t);
      }
    } catch (const TestHost::Unwind&) {
    }
  }
  void rewind() {
    (*words)();
    board.mem.set32(A::kDepthCount, 0);
  }
};

void BM_SlugRoomFrame(benchmark::State& state) {
  Room room(state.range(0) != 0);
  for (auto _ : state) {
    room.rewind();
    for (U t : room.objects) room.run(t);
  }
  state.SetLabel(state.range(0) != 0 ? "host math" : "coprocessor");
  state.counters["objects"] = static_cast<double>(room.objects.size());
  state.counters["frames_per_tick"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTickSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SlugRoomFrame)->Arg(0)->Arg(1);

// The empty frame: the same set-up and walk over the 48 objects, no routine.
void BM_SlugRoomEmptyFrame(benchmark::State& state) {
  Room room(state.range(0) != 0);
  for (auto _ : state) {
    room.rewind();
    for (U t : room.objects) {
      room.board.mem.set32(A::kCurrentTask, t);
      benchmark::DoNotOptimize(room.board.mem.u32(t));
    }
  }
}
BENCHMARK(BM_SlugRoomEmptyFrame)->Arg(0)->Arg(1);

}  // namespace
