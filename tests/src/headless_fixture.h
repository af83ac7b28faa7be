// A headless run's start-up over synthetic arcade regions: a data root and
// the regions folder of the test's own, the arguments parsed and settled
// with a silent audio, ready for the run; and the run itself by the real
// runner with doubles of the CPU player and its watchdog.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "src/start/boot_hooks.h"
#include "src/headless/headless_run.h"
#include "src/headless/headless_runner.h"
#include "src/loop/loop_hooks.h"
#include "src/start/session.h"
#include "src/start/startup.h"
#include "tests/src/entry_fixture.h"
#include "tests/src/silent_audio.h"
#include "tests/support/arcade_regions.h"

namespace vesk::test {

struct HeadlessFixture : EntryFixture {
  TempDir root, regions;

  HeadlessFixture() {
    ArcadeRegions().write(regions.path().string());
    regions.write("copro_data.bin", std::string(0x400, '\0'));
  }
  // The whole command line: the root, no title, the regions and args.
  std::vector<std::string> settleRun(const std::vector<std::string>& args) {
    std::vector<std::string> full = {"--root", root.path().string(), "--no-title", "--regions",
                                     regions.path().string()};
    full.insert(full.end(), args.begin(), args.end());
    EXPECT_EQ(parse(full), -1);
    EXPECT_EQ(prepareFolders(*s), -1);
    EXPECT_EQ(settle(*s), -1);
    s->audio = std::make_unique<SilentAudio>();
    return full;
  }
};


// A CPU player that plays nothing: its step acts on the game as a test
// wants, at the run's frame count it is given.
struct ScriptedBot final : CpuPlayer {
  std::function<void(game::Runtime&, std::uint64_t total)> act;
  int restarts = 0;
  Skills skills() const override { return {}; }
  void frame(game::Runtime& rt, std::uint64_t total) override {
    if (act) act(rt, total);
  }
  void restarted() override { ++restarts; }
  Counters counters() const override { return {1, 2, 3, 4, 5, 6}; }
};

// CPU teammates of the test's own: the seats of their mask, an aim point of
// each, tallies of distinct values and an audit written to a stream; each
// tick moves their seats' guns one unit to the right.
struct ScriptedTeam final : CpuTeam {
  std::uint32_t mask = 0b10;
  float aimX = 40, aimY = -30;
  std::FILE* auditOut = nullptr;
  std::vector<std::uint64_t> frames;
  bool seatInput(game::Runtime&, int, std::uint64_t, game::Runtime::GunInput&) override { return false; }
  void frame(game::Runtime& rt, std::uint64_t f) override {
    frames.push_back(f);
    for (int seat = 0; seat < 4; ++seat)
      if ((mask >> seat) & 1u) rt.gunInput[static_cast<std::size_t>(seat)].x += 1;
  }
  std::uint32_t seatMask() const override { return mask; }
  bool aimPoint(int seat, float& x, float& y) const override {
    if (((mask >> seat) & 1u) == 0) return false;
    x = aimX;
    y = aimY;
    return true;
  }
  Tallies tallies() const override { return {1, 2, 3, 4, 5, 6, 7, 8, {9, 10, 11, 12}, {13, 14, 15, 16}, 17, -18}; }
  void printAudit(game::Runtime&) const override {
    if (auditOut) std::fputs("AUDIT 0x70000 type 3 kind enemy seen 1 cand 1 target 1 cpu_shots 1\n", auditOut);
  }
};

// A watchdog that finds its problem at a given check.
struct FakeWatchdog final : RunWatchdog {
  int checks = 0, resets = 0, problemAt = -1;
  std::string found;
  std::uint64_t at = 0;
  void check(game::Runtime& rt) override {
    if (++checks == problemAt) {
      found = "runaway tasks: 2001";
      at = rt.frameNumber;
    }
  }
  void reset() override {
    ++resets;
    checks = 0;
  }
  std::string problem() const override { return found; }
  std::uint64_t problemFrame() const override { return at; }
  Maxima maxima() const override { return {2001, 7, 40}; }
};

// The lines of a text that begin with a prefix.
inline std::vector<std::string> linesWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(prefix)) found.push_back(line);
  return found;
}

// A headless run of the real runner, with a CPU player and a watchdog of
// the test's own when it asks for them and a step after each tick.
struct RunnerFixture : HeadlessFixture {
  SessionHooks sessionHooks;
  LoopHooks loop;
  HeadlessHooks headless;

  ScriptedBot* bot = nullptr;
  FakeWatchdog* watchdog = nullptr;
  // After each frame's tick, with the run's frame index.
  std::function<void(game::Runtime&, int frame)> afterTick;
  int ticks = 0;
  std::unique_ptr<Session> session;  // kept: it holds the CPU player and its watchdog

  RunnerFixture() {
    resetHeadlessRun();
    sessionHooks.bot = [this](long long, int, const std::vector<double>&) {
      auto b = std::make_unique<ScriptedBot>();
      bot = b.get();
      return b;
    };
    sessionHooks.watchdog = [this] {
      auto w = std::make_unique<FakeWatchdog>();
      watchdog = w.get();
      return w;
    };
    headless.runHeadless = [](const HeadlessRun& r) { return runHeadless(r); };
    headless.prepareView = offscreenView;  // as the program's wiring binds it
  }
  ~RunnerFixture() override {
    resetHeadlessRun();
    for (const char* name : {"VESK_RETRY_AT", "VESK_STATE_TRACE", "VESK_STATE_DIGITS", "VESK_GUN_REPLAY",
                             "VESK_LIVES_MIN", "VESK_AUTOFIRE_UNTIL", "VESK_PAUSE_AT", "VESK_PAUSE_KEYS",
                             "VESK_KEEP_LIVES", "VESK_EDGE_TEST", "VESK_AUDIO_RESTART_AT", "VESK_TRACE_WHIZZO",
                             "VESK_PROGRESS_EVERY", "VESK_STUCK_FRAMES", "VESK_EVENT_FLAGS", "VESK_BOT_AUDIT"})
      unsetenv(name);
  }
  // The run's "frame" lines but the event and draw-zone lines that every
  // run prints as it starts.
  std::vector<std::string> frameLines() {
    std::vector<std::string> lines;
    for (std::string& line : linesWith(text(out), "frame "))
      if (line.find(": event ") == std::string::npos && line.find(": draw zone ") == std::string::npos)
        lines.push_back(std::move(line));
    return lines;
  }
  int run(const std::vector<std::string>& args) {
    const std::vector<std::string> full = settleRun(args);
    session.reset();
    session = std::make_unique<Session>(sessionHooks);
    Session& w = *session;
    ticks = 0;
    if (afterTick)
      gRenderFrame = [this](game::Runtime& rt) { afterTick(rt, ticks++); };
    return headlessRun(*s, w, loop, headless, full);
  }
};

}  // namespace vesk::test
