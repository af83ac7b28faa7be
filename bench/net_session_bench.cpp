// The session's receive path and its lockstep frame. Datagrams per second
// through receiveAll and openSealed are measured against plain receives of
// the same datagrams; a lockstep frame counts its heap allocations (none are
// expected).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "net/session.h"


namespace {

using namespace vesk::net;

constexpr uint32_t kLoopback = 0x7F000001;

// A host and a joiner on 127.0.0.1 with the link ready.
struct Pair {
  Session host, joiner;
  // Stays false when either start fails, since the constructor then returns early; the benchmarks
  // test it before they touch the link.
  bool ok = false;
  Pair() {
    Options h;
    h.host = true;
    // Port 0 lets the system pick a free port, so the joiner can take its address from
    // host.socket.local() only after host.start has succeeded.
    h.address = {kLoopback, 0};
    h.password = "ZQXJWVKY";
    std::string error;
    if (!host.start(h, error)) return;
    Options j;
    j.address = host.socket.local();
    j.password = h.password;
    if (!joiner.start(j, error)) return;
    Settings out;
    host.release(Settings{});
    // Both ends run on this one thread, so their handshakes take turns; the bound of 2000 rounds
    // keeps a link that never forms from hanging the run.
    for (int i = 0; i < 2000 && !(host.connected && joiner.settingsKnown); ++i) {
      host.handshake(out, error, 1);
      joiner.handshake(out, error, 1);
    }
    // Tested again because the loop also ends when its rounds run out.
    ok = host.connected && joiner.settingsKnown;
  }
};

constexpr int kBatch = 256;

// 256 sealed inputs-sized datagrams from the joiner, as they left it.
std::vector<std::vector<uint8_t>> sealedBatch(Pair& p) {
  std::vector<std::vector<uint8_t>> batch;
  p.host.options.packetHook = [&](const Address&, const uint8_t* b, size_t n) {
    batch.emplace_back(b, b + n);
    return true;
  };
  const std::vector<uint8_t> payload(120, 0);
  for (int i = 0; i < kBatch; ++i) p.joiner.sendSealed(20, payload.data(), payload.size());
  while (batch.size() < size_t(kBatch)) p.host.receiveAll(1);
  // The hook holds a reference to the local batch, so it must be gone before this function
  // returns.
  p.host.options.packetHook = nullptr;
  return batch;
}

void BM_PlainReceive(benchmark::State& state) {
  Pair p;
  if (!p.ok) return state.SkipWithError("no link");
  const auto batch = sealedBatch(p);
  const Address to = p.host.socket.local();
  uint8_t buffer[2048];
  Address from;
  int64_t items = 0;
  for (auto _ : state) {
    // The whole batch is queued before the host reads, and the zero wait ends the drain once the
    // socket is empty. Items count what arrived, not what was sent.
    for (const auto& d : batch) p.joiner.socket.send(to, d.data(), d.size());
    while (p.host.socket.recv(buffer, sizeof buffer, from, 0) > 0) ++items;
  }
  state.SetItemsProcessed(items);
}
BENCHMARK(BM_PlainReceive);

void BM_ReceiveAllOpenSealed(benchmark::State& state) {
  Pair p;
  if (!p.ok) return state.SkipWithError("no link");
  const auto batch = sealedBatch(p);
  const Address to = p.host.socket.local();
  // Taken after the handshake and the captured batch, so that neither adds to the rate.
  const uint64_t before = p.host.counts.received;
  for (auto _ : state) {
    for (const auto& d : batch) p.joiner.socket.send(to, d.data(), d.size());
    p.host.recvHighest = p.host.recvWindow = 0;  // the same batch again, not replays
    p.host.receiveAll(0);
  }
  state.SetItemsProcessed(int64_t(p.host.counts.received - before));
}
BENCHMARK(BM_ReceiveAllOpenSealed);

void BM_LockstepFrame(benchmark::State& state) {
  Pair p;
  if (!p.ok) return state.SkipWithError("no link");
  p.host.setReady(1);
  p.joiner.setReady(1);
  // Starts at 3 because the loop reads the inputs of frame - 3, which is unsigned and would wrap
  // below that: the first pass reads frame 0, the pass for frame 10 reads frame 7.
  uint32_t frame = 3;
  Input in, both[2];
  // Read after the link is up, which leaves the set-up's allocations out.
  const uint64_t start = vesk::bench::allocations();
  for (auto _ : state) {
    in.seat[0].x = float(frame % 300);
    p.host.submit(frame, in);
    p.joiner.submit(frame, in);
    p.host.pump(0);
    p.joiner.pump(0);
    p.host.inputs(frame - 3, both);
    // Both ends report the frame number itself as the hash, so their values agree for each frame.
    p.host.frameHash(frame, frame);
    p.joiner.frameHash(frame, frame);
    ++frame;
  }
  state.counters["allocations/frame"] =
      benchmark::Counter(double(vesk::bench::allocations() - start) / double(state.iterations()));
}
BENCHMARK(BM_LockstepFrame);

}  // namespace
