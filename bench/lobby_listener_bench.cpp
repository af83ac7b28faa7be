// The LAN listener's poll over a full batch of 64 queued announcements, fed
// from memory, measured against decoding the same datagrams alone: what the
// sender check and the list upkeep add. A poll of games already listed
// allocates nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "net/lobby.h"

namespace {

using namespace vesk::net;

constexpr int kBatch = 64;

// 64 announcements of 16 games from private and on-network senders.
struct Batch {
  std::vector<std::vector<uint8_t>> datagrams;
  std::vector<Address> senders;
  Batch() {
    for (int i = 0; i < kBatch; ++i) {
      LobbyGame g;
      g.address.port = uint16_t(47800 + i % 4);
      g.name = "Game " + std::to_string(i % 16);
      g.build = buildId();
      datagrams.push_back(encodeAnnouncement(g));
      senders.push_back({i % 2 ? 0xC0A80100u + uint32_t(i % 8) : 0xC0000200u + uint32_t(i % 8), 40000});
    }
  }
};

const std::vector<LocalInterface> kOnDocNet = {{0xC0000202u, 0xC00002FFu, 0xFFFFFF00u}};

void BM_DecodeAnnouncements(benchmark::State& state) {
  const Batch b;
  for (auto _ : state) {
    for (const auto& d : b.datagrams) {
      LobbyGame g;
      benchmark::DoNotOptimize(decodeAnnouncement(d.data(), d.size(), g));
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
}
BENCHMARK(BM_DecodeAnnouncements);

void BM_ListenerPoll(benchmark::State& state) {
  const Batch b;
  LobbyListener listener;
  size_t next = 0;
  listener.clock = [] { return int64_t(1'000'000'000); };
  listener.listInterfaces = [] { return kOnDocNet; };
  listener.receive = [&](void* buffer, size_t size, Address& from, int) {
    if (next == b.datagrams.size()) return vesk::net::UdpSocket::kNothing;
    const auto& d = b.datagrams[next];
    from = b.senders[next++];
    std::memcpy(buffer, d.data(), std::min(size, d.size()));
    return int(d.size());
  };
  listener.poll(0);  // the games are listed once
  next = 0;
  const uint64_t start = vesk::bench::allocations();
  for (auto _ : state) {
    listener.poll(0);
    next = 0;
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
  state.counters["allocations/poll"] =
      benchmark::Counter(double(vesk::bench::allocations() - start) / double(state.iterations()));
}
BENCHMARK(BM_ListenerPoll);

}  // namespace
