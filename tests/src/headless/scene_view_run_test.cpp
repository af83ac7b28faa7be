// The scene viewer's play-through check on a runtime over a synthetic board:
// the state hash (FNV-1a, checked on the published vectors first), the play
// to the scene's end or the frame limit, and the difference lines of
// VESK_SCENE_DIFF.
#include "src/headless/scene_view_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "src/loop/headless_hooks.h"
#include "tests/support/runtime_board.h"
#include "util/fnv1a.h"

namespace {

using vesk::SceneViewer;

// A scene that plays until a frame (never at 0) and may change memory as
// it plays.
struct ScriptViewer : SceneViewer {
  State now = kPlaying;
  // Zero means that the scene does not end by itself, which leaves the frame limit to stop the
  // run.
  std::uint64_t overAt = 0;
  std::function<void(vesk::game::Runtime&)> poke;
  void begin(vesk::game::Runtime&, int) override {}
  void seek(vesk::game::Runtime&, double, const std::function<void(vesk::game::Runtime&)>&) override {}
  void afterFrame(vesk::game::Runtime& rt) override {
    // The poke comes before the end test, so a change scheduled for the last frame is still made.
    // Once over, the state stays so until a test sets it back.
    if (poke) poke(rt);
    if (overAt != 0 && rt.frameNumber >= overAt) now = kOver;
  }
  void replay(vesk::game::Runtime&) override {}
  bool endingScene() const override { return false; }
  State state() const override { return now; }
  std::string message() const override { return {}; }
  Scene scene() const override { return {}; }
  bool started(const vesk::game::Runtime&) const override { return true; }
};

// What a play-through printed.
struct Played {
  std::uint64_t hash = 0;
  std::string text;
};

Played play(vesk::game::Runtime& rt, ScriptViewer& viewer, const char* label, vesk::SceneDiff& diff) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  Played p;
  p.hash = vesk::sceneViewRun(rt, viewer, label, diff, out);
  // The stream has to be closed before the buffer and size are read, because open_memstream brings
  // them up to date on a flush or close. The buffer is then the caller's to free, after the text
  // has been copied out.
  std::fclose(out);
  p.text.assign(buffer, size);
  std::free(buffer);
  return p;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  // The search moves on by one character after a hit, so overlapping occurrences would be counted
  // as well.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SceneStateHash, FnvOnThePublishedVectorsThenTheStateMemoriesFromItsOwnStart) {
  const auto of = [](const std::string& s) {
    return vesk::fnv1a(vesk::kFnv1aBasis, reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  // With no bytes the hash is its start value, so this line checks the basis itself and the next
  // two the mixing.
  EXPECT_EQ(of(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(of("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(of("foobar"), 0x85944171f73967e8ull);

  vesk::port::Mem mem;
  mem.map(0, 0x1000);          // program ROM
  mem.map(0x500000, 0x1000);   // work memory
  mem.map(0x1000000, 0x1000);  // 2D memory
  mem.map(0x2000000, 0x1000);  // data ROM
  const auto bytes = [&](std::uint32_t base) { return mem.host(base); };
  // The result for the work memory is the start value for the 2D memory, so the two form one chain
  // and swapping them would change the hash.
  EXPECT_EQ(vesk::sceneStateHash(mem),
            vesk::fnv1a(vesk::fnv1a(vesk::kSceneHashStart, bytes(0x500000), 0x1000), bytes(0x1000000), 0x1000));
  const std::uint64_t before = vesk::sceneStateHash(mem);
  mem.set8(0x10, 1);
  mem.set8(0x2000010, 1);
  EXPECT_EQ(vesk::sceneStateHash(mem), before) << "the ROMs are not state";
  // This is the last byte of the 2D memory, 0x1000000 + 0x1000 - 1, so a hash that stopped short
  // of the end would miss it.
  mem.set8(0x1000FFF, 1);
  EXPECT_NE(vesk::sceneStateHash(mem), before);
}

TEST(SceneViewRunPlay, ToTheScenesEndOrTheFrameLimitWithOnlyTheSummaryLine) {
  const struct {
    std::uint64_t overAt;
    std::uint64_t last;
    const char* word;
  } kCases[] = {{510, 510, "over"}, {0, 500 + vesk::kScenePlayFrames, "NOT OVER"}};
  for (const auto& c : kCases) {
    // Each case gets a new board, so neither memory nor frame number carries over from the run
    // before.
    vesk::test::RuntimeBoard board;
    board.rt.frameNumber = 500;
    ScriptViewer viewer;
    viewer.overAt = c.overAt;
    vesk::SceneDiff diff;
    const Played p = play(board.rt, viewer, "first", diff);
    // With an end at 510 the play covers ten frames from 500. With 0 it runs the whole limit and
    // the word changes to NOT OVER.
    EXPECT_EQ(board.rt.frameNumber, c.last);
    char want[128];
    std::snprintf(want, sizeof want, "scene view: first: frames 500..%llu, %s, state %016llx\n",
                  static_cast<unsigned long long>(c.last), c.word, static_cast<unsigned long long>(p.hash));
    EXPECT_EQ(p.text, want) << "without VESK_SCENE_DIFF only the summary";
    // The returned hash is that of the memory as the run leaves it, so it can be recomputed from
    // the board afterwards.
    EXPECT_EQ(p.hash, vesk::sceneStateHash(board.mem));
    EXPECT_TRUE(diff.hashes.empty() && diff.copies.empty());
  }
}

TEST(SceneViewRunPlay, TheDifferenceRunNamesTheFirstFrameOnceAndFortyBytesACall) {
  vesk::test::RuntimeBoard board;
  // The first frames map the 2D memory: the snapshot that each play-through
  // starts from is taken after them.
  for (int i = 0; i < 3; ++i) board.rt.frame();
  // A copy of the whole memory, assigned back before every play-through so that they all start
  // from the same bytes.
  const vesk::port::Mem start(board.mem);
  // One record serves all four runs: the first fills it and the later ones are compared with it,
  // so it must not be made anew in between.
  vesk::SceneDiff diff;
  diff.on = true;
  int run = 0;
  ScriptViewer viewer;
  viewer.overAt = 520;
  // From the third play-through on, 50 bytes differ after frame 503.
  viewer.poke = [&run](vesk::game::Runtime& rt) {
    // The frame number matches once in a play-through. The bytes written are 1 to 50, none of them
    // zero, and lie inside the region at 0x500000.
    if (run >= 3 && rt.frameNumber == 503)
      for (std::uint32_t k = 0; k < 50; ++k) rt.mem.set8(0x5F0000 + k, static_cast<std::uint8_t>(k + 1));
  };
  const auto again = [&](const char* label) {
    // Counted up before the play, so the poke sees 3 during the third call and leaves the first
    // two alone.
    ++run;
    board.mem = start;
    board.rt.frameNumber = 500;
    // The run before left the viewer over and the frame number at its end, so both are reset;
    // otherwise the next play would not cover the same frames.
    viewer.now = SceneViewer::kPlaying;
    return play(board.rt, viewer, label, diff);
  };

  const Played first = again("first");
  EXPECT_GE(count(first.text, "  region 0x500000 size 0x100000\n"), 1) << first.text;
  EXPECT_EQ(count(first.text, "differs"), 0);
  const Played same = again("replay");
  EXPECT_EQ(same.hash, first.hash);
  EXPECT_EQ(count(same.text, "differs"), 0) << "a play-through that matches the first";
  EXPECT_EQ(count(same.text, "  region "), count(first.text, "  region "));

  const Played changed = again("new start, seek again");
  EXPECT_NE(changed.hash, first.hash);
  EXPECT_EQ(count(changed.text, "  first frame that differs: 503\n"), 1) << changed.text;
  // The two leading spaces keep the line about the first differing frame out of this count, since
  // there the word follows a single space.
  EXPECT_EQ(count(changed.text, "  differs: "), 40) << "forty of the fifty";
  EXPECT_NE(changed.text.find("  differs: 0x5F0000 00 -> 01\n"), std::string::npos) << changed.text;
  const Played later = again("again");
  // The fourth run makes the same change and lists its forty bytes again, but the shared record
  // remembers that the first frame has already been named.
  EXPECT_EQ(count(later.text, "first frame that differs"), 0) << "named once a run";
  EXPECT_EQ(count(later.text, "  differs: "), 40);
}

}  // namespace
