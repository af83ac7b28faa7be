// Other chapters' worlds and the PC alternative world, with stand-in sources
// that count their loads and can hold them on a gate, and the real renderer
// on Mesa. The suites run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <thread>

#include "game/view/game_view.h"
#include "port/layout.h"
#include "render/gl.h"
#include "tests/game/view/stage_builder.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/gl_context.h"
#include "tests/support/log_capture.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::ArcadeConfig;
using vesk::ArcadeSource;
using vesk::AssetSource;
using vesk::PcConfig;
using vesk::Source;
using vesk::StageData;
using vesk::game::GameView;
using vesk::game::ModelMix;

// Address of the chapter byte in the board's memory. The view gets its own chapter index from
// prepare, so the two are set apart: most tests build the view for index 3 and then write this
// byte with mem.set8.
constexpr std::uint32_t kChapter = vesk::port::A::kChapter;
using A = vesk::port::A;

// What every source the view makes shares, on whichever thread it loads: the
// gate that holds loads, the loads counted by source and chapter, and the
// order in which things happened.
struct Loads {
  // Guards the counters, the gate and the events. arcadeFailing and outOfMemory are read by
  // loadStage after it has let the mutex go, so a test sets them before it starts the load that
  // reads them.
  std::mutex mutex;
  // Serves two kinds of waiter, loads waiting for the gate and a test waiting for running, which
  // is why it is notified with notify_all.
  std::condition_variable changed;
  // The gate starts open, so a test that does not care about order never has a load held.
  bool open = true;
  // running counts the loads that have arrived and not yet passed the gate; mostRunning keeps its
  // highest value, so 1 at the end means that no two arcade loads overlapped there.
  int running = 0, mostRunning = 0, arcadeSourcesMade = 0;
  std::map<int, int> arcade, pc;
  // Arcade index 1 fails unless a test changes this, so tests that need a good world use index 0,
  // 2 or 3.
  std::set<int> arcadeFailing{1}, pcFailing;
  int outOfMemory = -1;  // a chapter whose arcade load runs out of memory
  std::vector<std::string> events;

  // Test threads and loads append to the one list under the one lock, so an event's index gives
  // its order across threads.
  void note(const std::string& event) {
    std::lock_guard lock(mutex);
    events.push_back(event);
  }
  // The flag changes under the mutex: a load that has just seen the gate closed is then already
  // waiting when the notification comes, and cannot miss it.
  void setOpen(bool value) {
    std::lock_guard lock(mutex);
    open = value;
    changed.notify_all();
  }
  // Call this with the gate closed. With the gate open a load raises and lowers running under one
  // hold of the mutex, so a count of 1 could never be seen here and the wait would not end.
  void waitRunning(int count) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return running == count; });
  }
  // Takes a reference so that the value is read under the lock; an int passed by value would be
  // read by the caller, before the lock is taken.
  int read(const int& field) {
    std::lock_guard lock(mutex);
    return field;
  }
  // A chapter that was never loaded has no entry and counts as 0.
  int count(const std::map<int, int>& loads, int chapter) {
    std::lock_guard lock(mutex);
    const auto found = loads.find(chapter);
    return found == loads.end() ? 0 : found->second;
  }
  // Gives the index of the first such event, or the number of events when there is none. A missing
  // event therefore comes after all the noted ones, and fails an EXPECT_LT that wants it first.
  std::size_t position(const std::string& event) {
    std::lock_guard lock(mutex);
    return static_cast<std::size_t>(std::find(events.begin(), events.end(), event) - events.begin());
  }
};

// Chapter c's arcade world: pieces 10 and 11 (the view's chapter, 3) or 10
// and 12 (the others), one texture set of area c + 4.
std::unique_ptr<StageData> arcadeWorld(int chapter) {
  auto s = std::make_unique<StageData>();
  s->source = Source::Arcade;
  const std::uint32_t other = chapter == 3 ? 11 : 12;
  s->models[10] = vesk::test::boxModel(10, {0, 0, 0}, {20, 20, 20}, "wall");
  s->models[other] = vesk::test::boxModel(other, {0, 0, 0}, {20, 20, 20}, "door_r");
  // Three placements make the "3 items" of the log line. The second piece stands twice, with 3 and
  // then 1, so that the test can tell which one extraFirstIndex keeps: {12, 3} is the first.
  s->placements = {vesk::test::placementOf(10, 0), vesk::test::placementOf(other, 3),
                   vesk::test::placementOf(other, 1)};
  s->textureSets.resize(1);
  s->textureSets[0].arcade = true;
  // Index 2 gives area 6, the "texture areas 6" expected in the log.
  s->textureSets[0].tag = static_cast<std::uint32_t>(chapter + 4);
  s->zoneRows = {{0, 1}};
  return s;
}

// Stops each load at the gate and then ends it in one of three ways by chapter: a world, an error
// with null, or std::bad_alloc.
struct GatedArcade : ArcadeSource {
  GatedArcade(const ArcadeConfig& c, std::shared_ptr<Loads> loads) : ArcadeSource(c), loads(std::move(loads)) {
    // Set by hand, since no region files stand behind this source.
    ready = true;
  }
  std::unique_ptr<StageData> loadStage(std::int32_t chapter, std::string& error) override {
    {
      // The lock covers the counting and the gate only; the world is built after it, so a slow
      // build does not keep the test from reading the counters.
      std::unique_lock lock(loads->mutex);
      ++loads->arcade[chapter];
      loads->mostRunning = std::max(loads->mostRunning, ++loads->running);
      // Wakes waitRunning, which learns here that the load has reached the gate.
      loads->changed.notify_all();
      // Waiting releases the mutex, so the test can note events and open the gate while this load
      // is held.
      loads->changed.wait(lock, [&] { return loads->open; });
      --loads->running;
      // Noted after the gate, so "arcade 2" stands behind "gate opened" when the test notes that
      // before opening.
      loads->events.push_back("arcade " + std::to_string(chapter));
    }
    // Thrown with the lock released and running already lowered, so the counters stay right after
    // the exception.
    if (chapter == loads->outOfMemory) throw std::bad_alloc();
    if (loads->arcadeFailing.count(chapter) != 0) {
      error = "the arcade stage is broken";
      return nullptr;
    }
    return arcadeWorld(chapter);
  }
  std::shared_ptr<Loads> loads;
};

// Counts its loads but does not pass the gate: PC loads appear in neither events nor mostRunning.
struct CountedPc : AssetSource {
  explicit CountedPc(std::shared_ptr<Loads> loads) : loads(std::move(loads)) {}
  Source source() const override { return Source::Pc; }
  bool available() const override { return true; }
  std::string status() const override { return "PC files found"; }
  // Seven stages give the indices 0 to 6, so chapter byte 6 still has a PC world to load.
  std::int32_t stageCount() const override { return 7; }
  std::unique_ptr<StageData> loadStage(std::int32_t chapter, std::string& error) override {
    std::lock_guard lock(loads->mutex);
    // Counted before the failure check, so a failed load counts too and a second try would show as
    // 2.
    ++loads->pc[chapter];
    if (loads->pcFailing.count(chapter) != 0) {
      error = "WORLD" + std::to_string(chapter) + ".RBH is damaged";
      return nullptr;
    }
    // Its one piece is 10, so piece 12 of the arcade worlds has no PC model and shows up as a gap.
    return vesk::test::pcWorldOfOnePiece();
  }
  std::shared_ptr<Loads> loads;
};

class ExtraWorldThreads : public vesk::test::GlTest, public vesk::test::RuntimeBoard {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // gl::load gives null on success; the view cannot upload its stages without the GL functions,
    // so the test stops here otherwise.
    ASSERT_EQ(gl::load(), nullptr);
  }
  void TearDown() override {
    // The view may be gone already, as in the test that destroys it. The renderer is shut down
    // here, before the fixture and its GL context go.
    if (view) view->renderer.shutdown();
    // Cleared after every test, so the switch does not reach the next one even when an assertion
    // ended the test early.
    unsetenv("VESK_NO_EXTRA_STAGE");
  }
  GameView::SourceMakers makers() {
    // Each maker holds its own shared_ptr to the loads instead of the fixture, so the counters
    // live as long as any source or maker that uses them.
    return {[l = loads](const ArcadeConfig& c) {
              {
                // A load ahead calls this maker for a source of its own, possibly while the test
                // reads the count, hence the lock.
                std::lock_guard lock(l->mutex);
                ++l->arcadeSourcesMade;
              }
              return std::make_unique<GatedArcade>(c, l);
            },
            [l = loads](const PcConfig&) { return std::make_unique<CountedPc>(l); }};
  }
  // A view of chapter 4 (index 3), with the PC world when pcDir is given.
  void ready(const std::string& pcDir = "", ModelMix mix = {}) {
    view = std::make_unique<GameView>();
    std::string error;
    // The makers replace the real sources, so the "/nowhere" directory does not matter. The source
    // made here is the first of arcadeSourcesMade; each worker adds another. Index 3 is the view's
    // own chapter, and an empty pcDir leaves the PC world out.
    ASSERT_TRUE(view->finish(GameView::prepare("/nowhere", "", "", 3, pcDir, 2, false, mix, false, makers()), error))
        << error;
  }
  std::shared_ptr<Loads> loads = std::make_shared<Loads>();
  std::unique_ptr<GameView> view;
  vesk::test::LogCapture log;
};

TEST_F(ExtraWorldThreads, AWorldLoadedAheadIsTakenAndFinished) {
  ready();
  // Indices count from 0 and the log's chapters from 1, so index 2 appears as "chapter 3".
  view->prefetchExtra(2, rt);
  EXPECT_EQ(view->prefetchChapter, 2);
  EXPECT_TRUE(log.has("view: chapter 3's world: loading ahead"));
  view->prefetchExtra(2, rt);
  EXPECT_EQ(log.count("view: chapter 3's world: loading ahead"), 1) << "the chapter being loaded is not asked again";

  // Takes the worker's result, waiting for it if need be, and finishes the world on this thread,
  // which has the GL context: afterwards the stage has its gpuStage and its vertices are emptied.
  ASSERT_TRUE(view->ensureExtra(2, rt));
  EXPECT_EQ(view->prefetchChapter, -1);
  EXPECT_EQ(view->extraChapter, 2);
  EXPECT_EQ(loads->count(loads->arcade, 2), 1) << "the worker's load is used, not repeated";
  EXPECT_EQ(loads->read(loads->arcadeSourcesMade), 2) << "the worker makes a source of its own";
  EXPECT_EQ(log.count("view: chapter 3's world loaded ahead on a worker in "), 1);
  EXPECT_EQ(log.count("view: chapter 3's world for the attract loaded (3 items, texture areas 6; now -1) in "), 1);
  EXPECT_NE(view->renderer.gpuStage(*view->extraArcade), nullptr);
  EXPECT_TRUE(view->extraArcade->models.at(10).meshes[0].vertices.empty()) << "the CPU copy is given back";
  EXPECT_EQ(view->extraFirstIndex, (std::map<std::uint32_t, int>{{10, 0}, {12, 3}}));

  // A value set by hand; finding it unchanged shows that the call left the loaded world alone.
  view->extraVariant = 5;
  EXPECT_TRUE(view->ensureExtra(2, rt));
  EXPECT_EQ(view->extraVariant, 5) << "the loaded chapter returns at once";
  view->prefetchExtra(2, rt);
  EXPECT_FALSE(view->prefetch.valid()) << "the loaded chapter is not loaded ahead";
  EXPECT_EQ(loads->count(loads->arcade, 2), 1);
}

TEST_F(ExtraWorldThreads, ASecondLoadAheadWaitsForTheFirstAndDiscardsIt) {
  ready();
  loads->setOpen(false);
  view->prefetchExtra(2, rt);
  // Makes sure the first worker is really held at the gate. Without this the second call might
  // come before the first load had begun, and the order checked below would prove nothing.
  loads->waitRunning(1);
  // The second call must block, so it runs on a thread of its own; this thread stays free to open
  // the gate.
  std::thread gl([&] {
    view->prefetchExtra(0, rt);
    loads->note("second asked");
  });
  // Give the second call the time to return early, were it to.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Noted before the gate opens, so everything the open gate lets through comes later in the list.
  // A second call that did not wait would most likely have noted "second asked" during the sleep.
  loads->note("gate opened");
  loads->setOpen(true);
  gl.join();
  EXPECT_LT(loads->position("gate opened"), loads->position("second asked"));
  EXPECT_LT(loads->position("arcade 2"), loads->position("arcade 0"));
  EXPECT_EQ(loads->read(loads->mostRunning), 1) << "one worker at a time";
  EXPECT_EQ(view->prefetchChapter, 0);

  // The second call threw chapter 3's world away, hence the second load of index 2. Index 0 is
  // still being loaded ahead meanwhile, and its count of 1 below shows that this call left that
  // load for the next one.
  ASSERT_TRUE(view->ensureExtra(2, rt));
  EXPECT_EQ(loads->count(loads->arcade, 2), 2) << "the discarded world is loaded again";
  ASSERT_TRUE(view->ensureExtra(0, rt));
  EXPECT_EQ(loads->count(loads->arcade, 0), 1);
}

TEST_F(ExtraWorldThreads, DestroyingTheViewWaitsForItsWorker) {
  ready();
  loads->setOpen(false);
  view->prefetchExtra(2, rt);
  loads->waitRunning(1);
  // Done on this thread, which has the GL context, because the view is destroyed on the owner
  // thread, which has none.
  view->renderer.shutdown();
  // The destructor must wait for the held worker, so it blocks until this thread opens the gate;
  // both "gate opened" and "arcade 2" then come before "view destroyed".
  std::thread owner([&] {
    view.reset();
    loads->note("view destroyed");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  loads->note("gate opened");
  loads->setOpen(true);
  owner.join();
  EXPECT_LT(loads->position("gate opened"), loads->position("view destroyed"));
  EXPECT_LT(loads->position("arcade 2"), loads->position("view destroyed"));
}

TEST_F(ExtraWorldThreads, AFailedChapterIsNeverTriedAgain) {
  ready();
  EXPECT_FALSE(view->ensureExtra(1, rt));
  EXPECT_TRUE(log.has("view: chapter 2's world for the attract: the arcade stage is broken (drawn without it)"));
  // Set by hand to show that a refused chapter also resets the variant: the second call loads
  // nothing, yet must put it back to -1 so that no extra world is drawn.
  view->extraVariant = 3;
  EXPECT_FALSE(view->ensureExtra(1, rt));
  EXPECT_EQ(view->extraVariant, -1);
  // The load ahead respects the same memory of failures, so the arcade count stays at 1 and the
  // failure is logged once.
  view->prefetchExtra(1, rt);
  EXPECT_FALSE(view->prefetch.valid());
  EXPECT_EQ(loads->count(loads->arcade, 1), 1);
  EXPECT_EQ(log.count("view: chapter 2's world for the attract: "), 1);
  EXPECT_EQ(view->extraChapter, -1);
}

TEST_F(ExtraWorldThreads, RunningOutOfMemoryOnTheWorkerFailsTheChapter) {
  ready();
  // Set before the worker starts, since the worker reads it without the lock.
  loads->outOfMemory = 2;
  view->prefetchExtra(2, rt);
  // The exception must not end the process on the worker: it comes back as a failed chapter with
  // an error text of its own.
  EXPECT_FALSE(view->ensureExtra(2, rt));
  EXPECT_TRUE(log.has("view: chapter 3's world for the attract: out of memory while loading the world (drawn "
                      "without it)"));
}

TEST_F(ExtraWorldThreads, WithTheSwitchOffNoWorkerStarts) {
  ready();
  // Set after ready() on purpose: the switch is looked at when a load ahead is asked for, not when
  // the view is prepared.
  setenv("VESK_NO_EXTRA_STAGE", "1", 1);
  view->prefetchExtra(2, rt);
  EXPECT_FALSE(view->prefetch.valid());
  EXPECT_EQ(view->prefetchChapter, -1);
  EXPECT_EQ(loads->count(loads->arcade, 2), 0);
  EXPECT_TRUE(view->ensureExtra(2, rt)) << "loaded on this thread instead";
  // One source means that ensureExtra used the view's own instead of making another for a worker.
  EXPECT_EQ(loads->read(loads->arcadeSourcesMade), 1);
}

TEST_F(ExtraWorldThreads, TheLastChapterChainsTheOneBeforeIt) {
  ready();
  mem.set8(kChapter, 6);
  // With chapter byte 6, finishing index 2 starts the load of index 1 at once. That index fails in
  // these sources, but a failure comes to light only when the world is taken, so the start is
  // logged all the same.
  ASSERT_TRUE(view->ensureExtra(2, rt));
  EXPECT_EQ(view->prefetchChapter, 1);
  EXPECT_TRUE(log.has("view: chapter 2's world: loading ahead"));
  mem.set8(kChapter, 5);
  ASSERT_TRUE(view->ensureExtra(0, rt));
  // Byte 5 starts nothing, so the 1 left by the earlier chain still stands.
  EXPECT_EQ(view->prefetchChapter, 1) << "only while the chapter byte is 6";
}

TEST_F(ExtraWorldThreads, ThePcWorldDrawsThePcPiecesOrFailsTheChapter) {
  ready("/pc");
  ASSERT_TRUE(view->worldPc);
  view->prefetchExtra(2, rt);
  ASSERT_TRUE(view->ensureExtra(2, rt));
  ASSERT_NE(view->extraPc, nullptr);
  // Of pieces 10 and 12 the PC world has only 10, so one item is left of the three placements; 12
  // is the 0xc of the gap line.
  ASSERT_EQ(view->extraItems.size(), 1u);
  EXPECT_EQ(view->extraItems[0].stage, view->extraPc.get());
  EXPECT_EQ(view->renderer.gpuStage(*view->extraArcade), nullptr) << "the arcade world is not drawn";
  EXPECT_TRUE(log.has("PC model gap: 0xc (attract world placement, arcade name -) has no polygons in the PC "
                      "files: not drawn"));
  EXPECT_EQ(loads->count(loads->pc, 2), 1);

  // The arcade world of index 0 would load, but with the PC's pieces in use a failed PC load fails
  // the whole chapter.
  loads->pcFailing = {0};
  EXPECT_FALSE(view->ensureExtra(0, rt));
  EXPECT_TRUE(log.has("view: chapter 1's PC world for the attract: WORLD0.RBH is damaged (drawn without it)"));
  EXPECT_EQ(view->extraChapter, 2) << "the loaded world stays";
}

TEST_F(ExtraWorldThreads, ThePcAlternativeWorldFollowsTheChapterByte) {
  ready("/pc");
  // Writes the chapter byte and asks for the alternative world, as a frame with that byte would.
  auto at = [&](int byte) {
    mem.set8(kChapter, static_cast<std::uint8_t>(byte));
    return view->pcAltFor(rt);
  };
  EXPECT_EQ(at(3), nullptr);
  // Byte 4 loads stage index 4, which the view's log calls WORLD5.RBH; byte 5 returns the same
  // stage without a load, so index 5 stays at 0. Byte 6 loads index 6, WORLD6.RBH.
  const StageData* fifth = at(4);
  ASSERT_NE(fifth, nullptr);
  EXPECT_EQ(log.count("view: chapter byte 4 draws the PC's WORLD5.RBH (1 objects) in "), 1);
  EXPECT_EQ(at(5), fifth) << "bytes 4 and 5 share WORLD5.RBH";
  const StageData* sixth = at(6);
  ASSERT_NE(sixth, nullptr);
  EXPECT_EQ(log.count("view: chapter byte 6 draws the PC's WORLD6.RBH (1 objects) in "), 1);
  // Byte 6's world has taken the place of byte 4's, and byte 4 was tried before, so going back
  // gives null instead of a second load. A pointer from an earlier call should not be kept across
  // such a change.
  EXPECT_EQ(at(4), nullptr) << "a byte is tried once a view";
  EXPECT_EQ(at(5), nullptr);
  EXPECT_EQ(at(7), nullptr);
  EXPECT_EQ(loads->count(loads->pc, 4), 1);
  EXPECT_EQ(loads->count(loads->pc, 5), 0);
  EXPECT_EQ(loads->count(loads->pc, 6), 1);
  EXPECT_EQ(loads->count(loads->pc, 7), 0);
  EXPECT_EQ(view->pcWorldIds, (std::set<std::uint32_t>{10}));
}

TEST_F(ExtraWorldThreads, APcAlternativeWorldThatFailsIsNotTriedAgain) {
  ready("/pc");
  loads->pcFailing = {6};
  mem.set8(kChapter, 6);
  EXPECT_EQ(view->pcAltFor(rt), nullptr);
  // The second call answers from the remembered failure: still null, with no new load and no new
  // line.
  EXPECT_EQ(view->pcAltFor(rt), nullptr);
  EXPECT_EQ(log.count("view: chapter byte 6's PC world: WORLD6.RBH is damaged (the chapter's PC world is drawn)"), 1);
  EXPECT_EQ(loads->count(loads->pc, 6), 1);
}

TEST_F(ExtraWorldThreads, TheLikelyNextWorldsAreLoadedAhead) {
  ready();
  // Mode 9 on stage 1 asks for index 3, and on stage 3 for nothing, as that is the stage's own
  // world. Mode 4 asks only on stage 3 with byte 6, for index 2; -1 stands for no load.
  const struct {
    int stage;
    std::uint16_t mode;
    std::uint8_t chapterByte;
    int ahead;
  } cases[] = {
      {1, 9, 5, 3}, {3, 9, 5, -1}, {1, 4, 5, -1}, {3, 4, 6, 2}, {1, 4, 6, -1}, {1, 4, 0, -1},
  };
  for (const auto& c : cases) {
    view->stage = c.stage;
    mem.set16(vesk::port::A::kMode, c.mode);
    mem.set8(kChapter, c.chapterByte);
    view->prefetchLikelyWorlds(rt);
    EXPECT_EQ(view->prefetchChapter, c.ahead)
        << "stage " << c.stage << " mode " << c.mode << " byte " << int{c.chapterByte};
    // get() waits for the worker and empties the future; with the chapter set back to -1 as well,
    // the next case starts with nothing on its way.
    if (view->prefetch.valid()) view->prefetch.get();
    view->prefetchChapter = -1;
  }
  // Mode 4 is left from the last case, so with byte 6 and stage 3 these are the inputs that gave 2
  // above. The loaded extra chapter alone makes the answer -1.
  view->extraChapter = 0;
  mem.set8(kChapter, 6);
  view->stage = 3;
  view->prefetchLikelyWorlds(rt);
  EXPECT_EQ(view->prefetchChapter, -1) << "not while an extra world is loaded";
}

// A survival or horde game sets up the areas it borrows from other
// chapters as it starts; the view of its chapter then loads chapter 4's
// world ahead on a worker, unless the chapter is chapter 4.
TEST_F(ExtraWorldThreads, ASurvivalOrHordeGameLoadsChapter4sWorldAhead) {
  // An arena of -1 and a horde of 0 start neither game. The third case has stage 3, whose own
  // world is the one asked for, so nothing is loaded ahead.
  const struct {
    const char* what;
    int arena, horde, stage;
    bool ahead;
  } cases[] = {
      {"survival in chapter 1's courtyard", 0, 0, 0, true},
      {"survival on chapter 3's platform", 1, 0, 2, true},
      {"survival on chapter 4's roof", 2, 0, 3, false},
      {"a horde", -1, 2, 0, true},
      {"a plain game", -1, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new board for each case, as starting a game changes the runtime and would carry over into
    // the next one.
    vesk::test::RuntimeBoard game;
    if (c.arena >= 0) {
      game.rt.survival.arena = c.arena;
      game.rt.survival.startGame(game.rt, 1);
    }
    if (c.horde > 0) game.rt.horde.begin(game.rt, c.horde);
    // The last case's view is shut down before ready() replaces it, while its renderer still
    // exists.
    if (view) view->renderer.shutdown();
    ready();
    // ready() always prepares index 3; the case's stage is put in afterwards, since it decides
    // whether chapter 4's world is another chapter's.
    view->stage = c.stage;
    // Drops the lines of earlier cases, so the counts below are of this case alone.
    log.clear();
    view->prefetchLikelyWorlds(game.rt);
    EXPECT_EQ(view->prefetchChapter, c.ahead ? 3 : -1);
    EXPECT_EQ(log.count("view: chapter 4's world: loading ahead"), c.ahead ? 1 : 0);
    if (!c.ahead) continue;
    // Shows that the world loaded ahead is the one then used, and not loaded a second time.
    ASSERT_TRUE(view->ensureExtra(3, game.rt));
    EXPECT_EQ(log.count("view: chapter 4's world loaded ahead on a worker in "), 1);
    EXPECT_EQ(view->extraChapter, 3);
  }
}

// Real arcade sources over synthetic regions in which body 5 has skin 3, a
// triangle between its parts of kinds 8 and 9: a view of chapter 4 draws a
// body's skin in chapter 3's world, which the game's world table shows.
class SkinsInOtherWorlds : public vesk::test::GlTest, public vesk::test::RuntimeBoard {
 protected:
  static constexpr int kSkin = 3, kBody = 5;
  static constexpr std::uint32_t kTables = 0x580000;  // chapter c's world table at kTables + 0x100 c

  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    using vesk::test::ArcadeRegions;
    ArcadeRegions regions;
    // The regions are filled by hand at the places where the real source looks things up by skin
    // or body. Skin 3's entry, for example, is at 0x20E40 + 2 * 3 = 0x20E46 and holds body 5.
    ArcadeRegions::put16(regions.program, 0x20E40 + 2 * kSkin, kBody);
    ArcadeRegions::put32(regions.program, 0x20F00 + 8 * kSkin, 0x100);
    ArcadeRegions::put8(regions.program, 0x1184E0 + 248 * kSkin + 3, 8);
    ArcadeRegions::put8(regions.program, 0x1184E0 + 248 * kSkin + 8 + 3, 9);
    ArcadeRegions::put32(regions.data, 0xF8D220 + 4 * kBody, 1);
    ArcadeRegions::putBytes(regions.data, 0xF803A0 + 0x640 * kBody,
                            ArcadeRegions::stream({0, 0, 0}, {1, 0, 0}, {{2, {}, {0, 5, 0}}}));
    // Written out as files, because these tests use the real sources, which read them from a
    // directory.
    regions.write(dir.path().string());
    for (std::uint32_t c = 0; c < 4; ++c) mem.set32(A::kChapterWorldTables + 4 * c, kTables + 0x100 * c);
    // Points at index 2's table, 0x580200, so the game is in chapter 3's world while the view is
    // prepared for chapter 4.
    mem.set32(A::kWorldTable, kTables + 0x200);
    mem.set16(A::kMode, 4);
    rt.area = 8;  // chapter 3's texture area in these regions
    rt.camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    vesk::game::Runtime::SkinDraw skin;
    skin.type = kSkin;
    // No turn, and 10 along z from the camera, for both parts the skin joins.
    skin.matrixA = skin.matrixB = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 10};
    rt.skinDraws = {skin};
  }
  void TearDown() override {
    if (view) view->renderer.shutdown();
  }
  // The frame's skin items, each whether it is of chapter 3's world and its
  // triangles, with that world loaded ahead (the ending, chapter byte 6,
  // asks for it) or on this thread.
  std::vector<std::pair<bool, std::size_t>> skinItems(bool ahead) {
    // The earlier view gives up its GL objects before the new one replaces it.
    if (view) view->renderer.shutdown();
    view = std::make_unique<GameView>();
    std::string error;
    EXPECT_TRUE(view->finish(GameView::prepare(dir.path().string(), "", "", 3, "", 2, false, {}, false), error))
        << error;
    mem.set8(kChapter, ahead ? 6 : 0);
    view->draw(rt, kWidth, kHeight, nullptr, 1);
    // Checks that the world came the way this call asked for. The log is not cleared between
    // calls, so the run without a load ahead has to come first: 0 lines, then 1.
    EXPECT_EQ(log.count("view: chapter 3's world loaded ahead on a worker in "), ahead ? 1 : 0);
    std::vector<std::pair<bool, std::size_t>> items;
    // Items of originKind 4 are the skins; comparing their stage with extraArcade tells whether
    // the skin belongs to the extra world.
    for (const vesk::DrawItem& item : view->frameItems)
      if (item.originKind == 4) items.emplace_back(item.stage == view->extraArcade.get(), item.model->triangleCount());
    return items;
  }
  vesk::test::TempDir dir;
  vesk::test::LogCapture log;
  std::unique_ptr<GameView> view;
};

TEST_F(SkinsInOtherWorlds, ABodyKeepsItsSkinInAWorldLoadedAhead) {
  // The load on this thread gives the reference, one skin with one triangle in the extra world;
  // the worker's load must then give the same list.
  const std::vector<std::pair<bool, std::size_t>> here = skinItems(false);
  ASSERT_EQ(here, (std::vector<std::pair<bool, std::size_t>>{{true, 1}})) << "the skin's triangle in that world";
  EXPECT_EQ(skinItems(true), here);
}

}  // namespace
