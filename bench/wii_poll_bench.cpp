// The Wii Remote transport's Poll on the main thread with four remotes
// open and their readers running, against a plain copy of four remote
// records under one lock each.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <mutex>
#include <thread>

#include "game/input/wii_backend.h"

namespace {

using namespace vesk::game::wii;

// Four remotes, each a socket pair whose far end the benchmark keeps.
class FourRemotes final : public HidBus {
 public:
  explicit FourRemotes(std::array<int, 4>& ends) : ends_(ends) {}
  std::vector<HidInfo> list() override {
    std::vector<HidInfo> out;
    for (int i = 0; i < 4; ++i) out.push_back({std::to_string(i), 0x057E, 0x0306, "remote " + std::to_string(i)});
    return out;
  }
  std::unique_ptr<HidDevice> open(const HidInfo& info) override {
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) return nullptr;
    ends_[std::size_t(std::stoi(info.path))] = sv[1];
    return std::make_unique<FdHidDevice>(sv[0]);
  }

 private:
  std::array<int, 4>& ends_;
};

void BM_WiiPoll(benchmark::State& state) {
  std::array<int, 4> ends = {-1, -1, -1, -1};
  {
    auto backend = CreateBackend(std::make_unique<FourRemotes>(ends), steadyClock());
    backend->Enable(true, false);
    backend->Scan();
    for (int i = 0; i < 400; ++i) {
      const PollState s = backend->Poll();
      if (s.remotes[0].connected && s.remotes[1].connected && s.remotes[2].connected && s.remotes[3].connected)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (auto _ : state) benchmark::DoNotOptimize(backend->Poll());
  }
  for (int fd : ends)
    if (fd >= 0) ::close(fd);
}
BENCHMARK(BM_WiiPoll);

// The reference: four records copied, each under its own lock.
void BM_FourRecordsUnderLocks(benchmark::State& state) {
  std::array<std::mutex, 4> locks;
  std::array<Remote, 4> records{};
  for (auto _ : state) {
    std::array<Remote, 4> out;
    for (std::size_t k = 0; k < 4; ++k) {
      std::lock_guard<std::mutex> hold(locks[k]);
      out[k] = records[k];
      records[k].pressed = 0;
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_FourRecordsUnderLocks);

}  // namespace
