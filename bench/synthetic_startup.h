// A start-up over synthetic region files without hooks, its output going to
// a temporary file, for the benchmarks that boot the game.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "src/start/entry_hooks.h"
#include "src/start/game_boot.h"
#include "src/start/run_options.h"
#include "src/start/start_hooks.h"
#include "src/start/startup.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/temp_dir.h"

namespace vesk::bench {

struct SyntheticStartup {
  test::TempDir dir, root;
  RunOptions run;
  EntryHooks entry;
  StartHooks hooks;
  std::FILE* sink = std::tmpfile();
  std::unique_ptr<Startup> s;

  SyntheticStartup() {
    test::ArcadeRegions().write(dir.path().string());
    dir.write("copro_data.bin", std::string(0x400, '\0'));
    run.regions = dir.path().string();
    run.frames = 0;
    run.title = 0;
    s = std::make_unique<Startup>(run, entry, hooks, sink, sink);
    s->root = root.path().string();
  }
  ~SyntheticStartup() {
    s.reset();
    std::fclose(sink);
  }
  // Boots the game; where it cannot, the benchmark is skipped with the
  // boot's error.
  bool boot(benchmark::State& state) {
    if (bootGame(*s)) return true;
    state.SkipWithError(s->boot.error.c_str());
    return false;
  }
  SyntheticStartup(const SyntheticStartup&) = delete;
  SyntheticStartup& operator=(const SyntheticStartup&) = delete;
};

}  // namespace vesk::bench
