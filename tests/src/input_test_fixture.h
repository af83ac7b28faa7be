// The input test over the loop of a test: its report in a folder of the
// test's own, the loop's objects lent to it, a clock that stands still (no
// time-out, no progress lines), and the events it pushes read back from
// SDL's queue.
#pragma once

#include <SDL3/SDL.h>

#include <fstream>
#include <string>
#include <vector>

#include "src/input_test/input_test.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

struct InputTestFixture : LoopFixture {
  TempDir dir;
  InputTest test;

  // The loop in the game screen, the test in a stage at a frame: the next
  // call at point 0 plays frame + 1.
  void begin(int stage, int frame, InputTestLinks links = {}) {
    start({"--no-launcher"});
    links.loop = loop.get();
    if (!links.live) links.live = &s->settings;
    if (!links.settings) links.settings = &w->setupSettings;
    links.reportName = dir.file("report.txt");
    ASSERT_TRUE(test.open(links));
    test.clock = [] { return std::uint64_t{1}; };
    test.t.stage = stage;
    test.t.frame = frame;
    events();
  }
  // The report's lines so far.
  std::vector<std::string> lines() const {
    std::ifstream in(dir.file("report.txt"));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // The lines that contain a text.
  std::vector<std::string> linesWith(const std::string& text) const {
    std::vector<std::string> out;
    for (const std::string& line : lines())
      if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
  }
  // The events queued since the last call, taken off the queue.
  static std::vector<SDL_Event> events() {
    std::vector<SDL_Event> out;
    for (SDL_Event e; SDL_PollEvent(&e);) out.push_back(e);
    return out;
  }
  // One game frame: its events, then (after `between`) its checks.
  template <class F>
  std::vector<SDL_Event> frame(int width, int height, F&& between) {
    test.step(kPointGameInput, board.rt, width, height);
    std::vector<SDL_Event> sent = events();
    between();
    test.step(kPointGameChecks, board.rt, width, height);
    return sent;
  }
  std::vector<SDL_Event> frame(int width, int height) {
    return frame(width, height, [] {});
  }
};

}  // namespace vesk::test
