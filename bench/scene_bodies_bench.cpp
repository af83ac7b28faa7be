// The four-player cut scenes' passes after the game logic: players 1 and 2
// dressed as their cast, bodies 3 and 4 added and dressed beside them, the
// swap of the first two, against copying the frame's draw lists; and a
// variant scene of ten minutes (36,000 frames) with delayed and held seats,
// whose kept records are counted with their bytes.
#include <benchmark/benchmark.h>

#include "bench/alloc_count.h"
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
using I = std::int32_t;

constexpr U kParts = 40;
constexpr U kP1 = 0x510000, kP2 = 0x511000, kFirstPart = 0x530000;
constexpr U kSceneZero = 0x4BAB0;

// Body types 2, 13, 14, 15 and 34 of one shape: 40 parts, eight in a chain
// under each of five limbs. Four seats in play in scene 0; players 1 and 2
// drawn with 40 parts each; every seat plays another character.
struct Stage {
  RuntimeBoard b;
  BodyRom rom{b.mem};
  std::vector<DrawModel> gameModels;

  Stage() {
    for (U type : {2u, 13u, 14u, 15u, 34u}) {
      std::vector<PartDef> limbs;
      for (U limb = 0; limb < 5; ++limb) {
        PartDef chain{.model = 100 * type + 8 * limb + 7, .joint = 8 * limb + 7};
        for (U k = 7; k-- > 0;)
          chain = PartDef{.model = 100 * type + 8 * limb + k, .joint = 8 * limb + k, .children = {chain}};
        limbs.push_back(chain);
      }
      rom.body(static_cast<int>(type), 0, limbs, 20);
    }
    b.rt.coop4 = 1;
    for (I seat = 0; seat < 4; ++seat) b.mem.set32(b.rt.seat_record(seat), 5);
    b.mem.set32(b.rt.seat_record(0) + 176, kSceneZero);
    b.mem.set32(b.rt.seat_record(0) + 188, kP1);
    b.mem.set32(b.rt.seat_record(1) + 188, kP2);
    b.mem.set16(kP1 + 204, 2);
    b.mem.set16(kP2 + 204, 13);
    b.mem.setf32(kP2 + 520, 4);
    b.rt.castFlag = 1;
    b.rt.castTypes = {34, 34, 34, 34};
    for (U s = 0; s < 2; ++s)
      for (U k = 0; k < kParts; ++k) {
        const U model = (s == 0 ? 200 : 1300) + k;
        DrawModel d;
        d.model = model;
        d.body = s == 0 ? kP1 : kP2;
        d.part = kFirstPart + 256 * (k + kParts * s);
        b.mem.set32(d.part, model);
        d.partId = static_cast<std::int16_t>(k % 31);
        d.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 4.0f * static_cast<float>(s), static_cast<float>(k), 0};
        gameModels.push_back(d);
      }
    b.rt.drawModels.reserve(8 * kParts);
  }
};

// The passes that follow the game logic in a frame.
void BM_SceneBodiesAfterPasses(benchmark::State& state) {
  Stage stage;
  Runtime& rt = stage.b.rt;
  std::uint64_t before = 0;
  for (auto _ : state) {
    rt.frameNumber += 1;
    rt.drawModels.assign(stage.gameModels.begin(), stage.gameModels.end());
    rt.skinDraws.clear();
    if (rt.frameNumber == 2) before = vesk::bench::allocations();
    rt.actor_pm_sync();
    rt.car_seats_dress();
    const std::size_t models = rt.drawModels.size(), skins = rt.skinDraws.size();
    rt.coop4_scene_bodies();
    rt.actor_swap(models, skins);
    rt.part_owner_check();
    benchmark::DoNotOptimize(rt.drawModels.data());
  }
  state.counters["models"] = static_cast<double>(rt.drawModels.size());
  state.counters["allocations_per_frame"] =
      static_cast<double>(vesk::bench::allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneBodiesAfterPasses);

// The reference: the frame's game models copied into the list.
void BM_SceneBodiesListsCopied(benchmark::State& state) {
  Stage stage;
  for (auto _ : state) {
    stage.b.rt.drawModels.assign(stage.gameModels.begin(), stage.gameModels.end());
    benchmark::DoNotOptimize(stage.b.rt.drawModels.data());
  }
}
BENCHMARK(BM_SceneBodiesListsCopied);

// Ten minutes of a variant scene, body 3 delayed by 40 frames and body 4
// held at record 300; the records kept at the end and their bytes.
void BM_VariantSceneTenMinutes(benchmark::State& state) {
  constexpr int kFrames = 36000;
  const std::array<vesk::game::SeatPlan, 2> plans{vesk::game::parseSeat("delay:40,out:5"),
                                                  vesk::game::parseSeat("hold:300,out:6")};
  std::size_t kept = 0, bytes = 0;
  for (auto _ : state) {
    Stage stage;
    Runtime& rt = stage.b.rt;
    rt.castFlag = 0;
    rt.castTypes = {-1, -1, -1, -1};
    for (int f = 0; f < kFrames; ++f) {
      rt.frameNumber += 1;
      rt.drawModels.assign(stage.gameModels.begin(), stage.gameModels.end());
      rt.scene4p_place(2, plans);
    }
    kept = rt.scene4pRecords.size();
    bytes = 0;
    for (const auto& [index, rec] : rt.scene4pRecords) {
      bytes += sizeof rec;
      for (std::size_t s = 0; s < 2; ++s)
        bytes += rec.models[s].capacity() * sizeof(DrawModel) + rec.skins[s].capacity() * sizeof(Runtime::SkinDraw);
    }
  }
  state.counters["records_kept"] = static_cast<double>(kept);
  state.counters["bytes_per_record"] = static_cast<double>(bytes) / static_cast<double>(kept);
  state.counters["frames"] = kFrames;
}
BENCHMARK(BM_VariantSceneTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

// Its reference: the same frames' draw lists copied, with no records.
void BM_VariantSceneListsCopied(benchmark::State& state) {
  for (auto _ : state) {
    Stage stage;
    for (int f = 0; f < 36000; ++f) {
      stage.b.rt.drawModels.assign(stage.gameModels.begin(), stage.gameModels.end());
      benchmark::DoNotOptimize(stage.b.rt.drawModels.data());
    }
  }
}
BENCHMARK(BM_VariantSceneListsCopied)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
