// Dressing a 40-part actor as another body type each frame (the part map
// found, the models copied and fitted, a belly skin made), against copying
// its 40 draw records; allocations counted per dressing.
#include <benchmark/benchmark.h>

#include "bench/alloc_count.h"
#include "port/body_layout.h"
#include "tests/support/body_rom.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::DrawModel;
using vesk::game::Runtime;
using vesk::port::A;
using vesk::test::BodyRom;
using vesk::test::PartDef;
using vesk::test::RuntimeBoard;
using U = std::uint32_t;

constexpr U kParts = 40;
constexpr U kObj = 0x510000, kFirstPart = 0x530000;

// Types 2 and 60 of one shape: 40 parts in a chain of eight under five
// limbs, the second a little longer in the target (legs to fit); parts 3
// and 4 the belly skin's ends, which only the target has a skin for.
struct Stage {
  RuntimeBoard b;
  BodyRom rom{b.mem};
  std::vector<DrawModel> outModels;
  std::vector<Runtime::SkinDraw> outSkins;

  Stage() {
    for (U type : {2u, 60u}) {
      std::vector<PartDef> limbs;
      for (U limb = 0; limb < 5; ++limb) {
        PartDef chain{.model = 100 * type + 8 * limb + 7, .joint = 8 * limb + 7};
        for (U k = 7; k-- > 0;)
          chain = PartDef{.model = 100 * type + 8 * limb + k, .joint = 8 * limb + k, .children = {chain},
                          .y = type == 60 && limb == 1 && k == 1 ? 0.5f : 0};
        limbs.push_back(chain);
      }
      rom.body(static_cast<int>(type), 0, limbs, 20);
      rom.partRow(static_cast<int>(type), 3, 0, 8);
      rom.partRow(static_cast<int>(type), 4, 0, 9);
    }
    b.mem.set16(A::kSkinTemplateOf + 2 * 60, 1);
    b.mem.set16(kObj + 204, 2);
    for (U k = 0; k < kParts; ++k) {
      const U part = kFirstPart + 256 * k;
      b.mem.set32(part, 200 + k);
      DrawModel d;
      d.model = 200 + k;
      d.body = kObj;
      d.part = part;
      d.partId = static_cast<std::int16_t>(k);
      d.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, static_cast<float>(k), 0};
      b.rt.drawModels.push_back(d);
    }
    outModels.reserve(2 * kParts);
    outSkins.reserve(4);
  }
  void dress() {
    outModels.clear();
    outSkins.clear();
    b.rt.actor_dress(kObj, 2, 60, b.rt.coop4_part_map(2, 60), kParts, 0, outModels, outSkins);
  }
};

void BM_ActorDress40Parts(benchmark::State& state) {
  Stage stage;
  stage.dress();
  const std::uint64_t before = vesk::bench::allocations();
  for (auto _ : state) {
    stage.dress();
    benchmark::DoNotOptimize(stage.outModels.data());
  }
  state.counters["allocations_per_dressing"] =
      static_cast<double>(vesk::bench::allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ActorDress40Parts);

// The reference: the 40 records copied as they are.
void BM_ActorRecordsCopied(benchmark::State& state) {
  Stage stage;
  for (auto _ : state) {
    stage.outModels.assign(stage.b.rt.drawModels.begin(), stage.b.rt.drawModels.end());
    benchmark::DoNotOptimize(stage.outModels.data());
  }
}
BENCHMARK(BM_ActorRecordsCopied);

}  // namespace
