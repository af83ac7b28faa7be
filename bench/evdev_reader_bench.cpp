// The evdev reader with 1,000 events a frame through a pipe (a mouse's
// motion packets with a button now and then) into the light guns, against a
// plain read of the same bytes from the same pipe.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

#include <vector>

#include "game/input/evdev_reader.h"
#include "game/input/light_guns.h"
#include "game/settings/launch_config.h"

namespace {

constexpr int kEvents = 1000;

std::vector<input_event> frameEvents() {
  std::vector<input_event> events;
  for (int i = 0; events.size() < kEvents; ++i) {
    const int kind = i % 4;
    input_event e{};
    e.type = kind < 2 ? EV_REL : kind == 2 && i % 40 == 2 ? EV_KEY : EV_SYN;
    e.code = static_cast<std::uint16_t>(e.type == EV_REL ? kind : e.type == EV_KEY ? BTN_LEFT : SYN_REPORT);
    e.value = e.type == EV_REL ? 1 + i % 5 : e.type == EV_KEY ? (i / 40) % 2 : 0;
    events.push_back(e);
  }
  return events;
}

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { (void)pipe2(fds, O_NONBLOCK | O_CLOEXEC); }
  ~Pipe() {
    for (const int fd : fds)
      if (fd >= 0) close(fd);
  }
  void fill(const std::vector<input_event>& events) const {
    (void)!write(fds[1], events.data(), events.size() * sizeof(input_event));
  }
};

void BM_EvdevReaderFrame(benchmark::State& state) {
  const auto events = frameEvents();
  vesk::game::LightGuns guns;
  vesk::game::LaunchConfig cfg;
  cfg.players = 3;
  cfg.p3input = 0;
  guns.configure(cfg);
  Pipe p;
  vesk::game::EvdevReader reader("/nonexistent-input-folder");
  reader.adopt(dup(p.fds[0]), 5, "bench pipe");
  reader.poll(guns);
  for (auto _ : state) {
    p.fill(events);
    reader.poll(guns);
    guns.dev(5).dx = 0;
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_EvdevReaderFrame);

// The reference: the same bytes read plainly.
void BM_PlainPipeRead(benchmark::State& state) {
  const auto events = frameEvents();
  Pipe p;
  std::vector<input_event> into(events.size());
  for (auto _ : state) {
    p.fill(events);
    benchmark::DoNotOptimize(read(p.fds[0], into.data(), into.size() * sizeof(input_event)));
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_PlainPipeRead);

}  // namespace
