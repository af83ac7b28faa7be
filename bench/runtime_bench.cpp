// The runtime's hot paths against plain references in the same run: the
// dispatch lookup against a hash map of the same addresses, a task walk
// against dispatching the same routines from a host vector, and loading a host
// against reading its files.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <unordered_map>
#include <vector>

#include "game/runtime/dispatch_table.h"
#include "game/runtime/host.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::Runtime;
using U = std::uint32_t;

std::vector<U> lookups() {
  std::vector<U> addresses;
  for (const auto& row : vesk::game::kDispatchTable<Runtime>) addresses.push_back(row.address);
  std::shuffle(addresses.begin(), addresses.end(), std::mt19937(7));
  return addresses;
}

void BM_DispatchLookup(benchmark::State& state) {
  const std::vector<U> addresses = lookups();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vesk::game::findRoutine<Runtime>(addresses[i]));
    i = (i + 1) % addresses.size();
  }
}
BENCHMARK(BM_DispatchLookup);

void BM_DispatchLookupHashMapReference(benchmark::State& state) {
  const std::vector<U> addresses = lookups();
  std::unordered_map<U, const void*> map;
  for (const auto& row : vesk::game::kDispatchTable<Runtime>) map[row.address] = &row;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.find(addresses[i]));
    i = (i + 1) % addresses.size();
  }
}
BENCHMARK(BM_DispatchLookupHashMapReference);

// A board with one idle group of 500 tasks whose routine does nothing.
struct Board : vesk::test::RuntimeBoard {
  U head = 0;

  Board() {
    head = rt.mem_alloc(36);
    mem.set32(head, 0x14E70);
    mem.set32(head + 16, head);
    mem.set32(head + 20, head);
    mem.set32(0x512330, head);
    for (int i = 0; i < 500; ++i) rt.task_create(0x14E90, 64);
  }
};

void BM_RuntimeTaskWalk500(benchmark::State& state) {
  Board board;
  for (auto _ : state) board.rt.task_group_run(board.head);
}
BENCHMARK(BM_RuntimeTaskWalk500);

void BM_RuntimeTaskWalk500DispatchReference(benchmark::State& state) {
  Board board;
  std::vector<U> tasks;
  for (U t = board.mem.u32(board.head + 20); t != board.head; t = board.mem.u32(t + 20)) tasks.push_back(t);
  for (auto _ : state)
    for (U t : tasks) board.rt.dispatch(board.mem.u32(t), &t);
}
BENCHMARK(BM_RuntimeTaskWalk500DispatchReference);

// Region files of the real sizes: 2 MB program, 32 MB data, 8 MB coprocessor.
struct Regions {
  vesk::test::TempDir dir;
  Regions() {
    dir.write("maincpu.bin", std::string(0x200000, '\1'));
    dir.write("main_data.bin", std::string(0x2000000, '\2'));
    dir.write("copro_data.bin", std::string(0x800000, '\3'));
  }
};

void BM_HostLoad42Mb(benchmark::State& state) {
  static Regions regions;
  const std::string snapshot = regions.dir.write("work.ram", std::string(0x100000, '\0'));
  for (auto _ : state) {
    vesk::game::Host host;
    std::string error;
    benchmark::DoNotOptimize(host.load(regions.dir.path().string(), snapshot, "", error));
  }
}
BENCHMARK(BM_HostLoad42Mb)->Unit(benchmark::kMillisecond);

void BM_HostLoad42MbReadReference(benchmark::State& state) {
  static Regions regions;
  for (auto _ : state) {
    for (const char* name : {"maincpu.bin", "main_data.bin", "copro_data.bin"}) {
      std::ifstream in(regions.dir.file(name), std::ios::binary);
      std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      benchmark::DoNotOptimize(bytes.data());
    }
  }
}
BENCHMARK(BM_HostLoad42MbReadReference)->Unit(benchmark::kMillisecond);

}  // namespace
