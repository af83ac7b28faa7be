// The common part draw hook over 16 bodies of 20 parts each (heads, hands,
// skins and plain parts, the heroine among them), against as many plain
// model draws; no allocation per frame once the draw list has grown.
#include <benchmark/benchmark.h>

#include "bench/alloc_count.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;
using vesk::test::RuntimeBoard;
using U = std::uint32_t;

constexpr U kBodies = 16, kParts = 20;
constexpr U kFirstBody = 0x510000, kFirstPart = 0x530000;
constexpr int kTypes[2] = {5, 34};

struct Crowd {
  RuntimeBoard b;
  Crowd() {
    for (int type : kTypes)
      for (U role = 0; role < kParts; ++role)
        b.mem.set8(A::kPartTable + 3 + 248 * static_cast<U>(type) + 8 * role, static_cast<std::uint8_t>(role % 12));
    for (U n = 0; n < kBodies; ++n) {
      const U body = kFirstBody + 968 * n;
      b.mem.set16(body + 204, static_cast<std::uint16_t>(kTypes[n % 2]));
      b.mem.set8(body + 964, 0x10);
      for (U k = 0; k < kParts; ++k) {
        const U part = kFirstPart + 256 * (kParts * n + k);
        b.mem.set32(part, 900 + k);
        b.mem.set32(part + 56, k);
        b.mem.set32(part + 64, body);
      }
    }
  }
  void frame() {
    b.rt.drawModels.clear();
    for (U n = 0; n < kBodies; ++n) {
      b.mem.set32(A::kBodyOwner, kFirstBody + 968 * n);
      for (U k = 0; k < kParts; ++k) b.rt.body_part_draw_hook(kFirstPart + 256 * (kParts * n + k));
    }
  }
};

void BM_BodyPartDrawHook(benchmark::State& state) {
  Crowd crowd;
  crowd.frame();
  const std::uint64_t before = vesk::bench::allocations();
  for (auto _ : state) crowd.frame();
  state.counters["allocations_per_frame"] =
      static_cast<double>(vesk::bench::allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BodyPartDrawHook);

// The reference: the same number of plain model draws.
void BM_PlainModelDraws(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) {
    crowd.b.rt.drawModels.clear();
    for (U k = 0; k < kBodies * kParts; ++k) crowd.b.rt.geo_draw_model(900 + k % kParts);
  }
}
BENCHMARK(BM_PlainModelDraws);

}  // namespace
