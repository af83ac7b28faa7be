// What the game's main does before its start-up, for tests of the start-up's
// steps: a settings folder of the test's own, the arguments parsed by the
// option loop into a fresh start-up state, and its two streams caught in
// temporary files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "src/start/options.h"
#include "src/start/startup.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

struct EntryFixture : ::testing::Test {
  TempDir prefs;
  // Put back when the test ends: a later test of the process that names no
  // folder of its own does not write into this one, gone by then.
  ScopedEnvValue prefDir{"VESK_PREF_DIR", prefs.path().c_str()};
  RunOptions run;
  EntryHooks entry;
  StartHooks hooks;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::unique_ptr<Startup> s;

  ~EntryFixture() override {
    std::fclose(out);
    std::fclose(err);
  }

  // The option loop's exit code, or -1 when the run goes on.
  int parse(std::vector<std::string> args) {
    run = RunOptions{};
    args.insert(args.begin(), "vesk");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    s = std::make_unique<Startup>(run, entry, hooks, out, err);
    entry.netArgs = [this](const std::string& arg, const std::function<std::string()>& next,
                           std::string& error) { return s->net.parse(arg, next, error); };
    const int code = parseCommandLine(static_cast<int>(argv.size()), argv.data(), run, entry,
                                      s->netError, out, err);
    s->interactive = interactive(run);
    s->launcher = run.launcher;
    return code;
  }
  // Everything written to a stream so far.
  static std::string text(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string t;
    for (int c; (c = std::fgetc(f)) != EOF;) t += static_cast<char>(c);
    return t;
  }
  // Both streams emptied, for the next step's lines alone.
  void clearStreams() {
    for (std::FILE** f : {&out, &err}) {
      std::fclose(*f);
      *f = std::tmpfile();
    }
    if (s) {
      s->out = out;
      s->err = err;
    }
  }
};

}  // namespace vesk::test
