// The next chapter's world prepared on a worker: the key of a request, which
// requests start a worker, what take hands out, and the waits for a worker
// that still runs. The prepare double is held at a gate so that a test
// decides when the worker ends.
#include "game/session/view_prefetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "assets/vmc.h"
#include "game/mods/builtin_mods.h"
#include "game/settings/launch_config.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::game::GameView;
using vesk::game::ModelMix;
using vesk::game::ViewPrefetch;

ModelMix mixOf(bool mixed, int categories, bool extras) {
  ModelMix mix;
  mix.mixed = mixed;
  mix.pcCategories = static_cast<std::uint8_t>(categories);
  mix.mixExtras = extras;
  return mix;
}

// The mix part appears only when mixing is on and a folder is given, and a trailing x says that
// the extras are off. Blood is written in decimal: 16777216 + 0xFF0000 = 33488896.
TEST(ViewPrefetchKey, ChapterFolderBloodAndTheMixOfAPcFolder) {
  struct Case {
    int chapter;
    const char* pcDir;
    int blood;
    ModelMix mix;
    const char* key;
  };
  const Case cases[] = {
      {1, "", 1, ModelMix{}, "1||1"},
      {0, "/g/pc", 2, mixOf(true, 5, false), "0|/g/pc|2|mix5x"},
      {3, "/g/pc", 16777216 + 0xFF0000, mixOf(true, 63, true), "3|/g/pc|33488896|mix63"},
      {2, "/g/pc", 0, mixOf(false, 5, false), "2|/g/pc|0"},
      // Mixing with no PC folder is the key of mixing off.
      {1, "", 1, mixOf(true, 5, false), "1||1"},
  };
  for (const Case& c : cases) EXPECT_EQ(ViewPrefetch::keyOf(c.chapter, c.pcDir, c.blood, c.mix), c.key) << c.key;
}

TEST(ViewPrefetchKey, TheMixOfTheSettings) {
  vesk::game::LaunchConfig settings;
  settings.models = 2;
  // 0x45 is 0x40 + 5, and the bit 0x40 does not reach the categories, so 5 is expected.
  settings.mixedmodels = 0x45;
  settings.mixextras = 0;
  const ModelMix mix = vesk::game::modelMixOf(settings, false);
  EXPECT_TRUE(mix.mixed);
  EXPECT_EQ(mix.pcCategories, 5);
  EXPECT_FALSE(mix.mixExtras);
  EXPECT_FALSE(vesk::game::modelMixOf(settings, true).mixed) << "the quest menus never mix";
  settings.models = 1;
  EXPECT_FALSE(vesk::game::modelMixOf(settings, false).mixed);
}

// A prepare that counts its calls and, while the gate is shut, waits.
struct GatedPrepare {
  // Guards the gate and is held by the worker while it records what it saw. Tests read the
  // recorded values without it, which is sound only after take or finish has waited for the
  // worker.
  std::mutex mutex;
  std::condition_variable cv;
  bool open = true;
  bool fail = false;
  // Atomic because tests poll them while the worker runs. A running count of 1 with the gate shut
  // means that the worker is inside prepare and held there.
  std::atomic<int> calls{0}, running{0};
  std::string lastArgs, lastSpanish;
  bool lastRainbow = false;

  void shut() {
    std::lock_guard lock(mutex);
    open = false;
  }
  // The flag changes under the mutex, so a worker about to wait cannot miss it; the wake-up comes
  // after the unlock.
  void release() {
    {
      std::lock_guard lock(mutex);
      open = true;
    }
    cv.notify_all();
  }
  // The returned function keeps a pointer to this object, so the gate has to outlive the prefetch
  // and its worker. Tests therefore have the gate in place before they make the prefetch.
  ViewPrefetch::Prepare fn() {
    return [this](const std::string& regions, const std::string& texsets, const std::string& dumps, int chapter,
                  const std::string& pcDir, int blood, ModelMix, bool rainbow) {
      // Both counts rise before the wait, otherwise a test could not see a worker held at the
      // gate.
      ++calls;
      ++running;
      std::unique_lock lock(mutex);
      cv.wait(lock, [this] { return open; });
      lastArgs = regions + "," + texsets + "," + dumps + "," + std::to_string(chapter) + "," + pcDir;
      lastRainbow = rainbow;
      lastSpanish = vesk::pcSpanishTextures();
      // Lowered before the failure is thrown, so a failed call does not leave the count at 1. It
      // also means that 0 can be seen shortly before the result is handed back.
      --running;
      if (fail) throw std::runtime_error("no such stage");
      auto prepared = std::make_unique<GameView::Prepared>();
      prepared->stage = chapter;
      prepared->blood = blood;
      prepared->ok = true;
      return prepared;
    };
  }
};

struct ViewPrefetchThreads : ::testing::Test {
  GatedPrepare gate;
  vesk::test::LogCapture log;
  void start(ViewPrefetch& p, int chapter, int blood = 1) { p.start("r", "t", "d", chapter, "", blood, ModelMix{}); }
};

// Valid chapters are 0 to 3, so 4 and -1 lie just outside on either side. Such a request leaves no
// key, worker or log line.
TEST_F(ViewPrefetchThreads, OnlyChaptersOneToFourArePrepared) {
  ViewPrefetch prefetch(gate.fn());
  start(prefetch, 4);
  start(prefetch, -1);
  EXPECT_FALSE(prefetch.pending());
  EXPECT_EQ(prefetch.key(), "");
  EXPECT_EQ(gate.calls, 0);
  EXPECT_TRUE(log.lines().empty());
}

// The second request may find the worker running or already done, as the gate is open; in both
// cases the equal key must keep it from starting another.
TEST_F(ViewPrefetchThreads, AnEqualRequestStartsOneWorkerAndLogsOnce) {
  ViewPrefetch prefetch(gate.fn());
  start(prefetch, 1);
  start(prefetch, 1);
  auto prepared = prefetch.take(1, "", 1, ModelMix{});
  ASSERT_NE(prepared, nullptr);
  EXPECT_EQ(prepared->stage, 1);
  EXPECT_EQ(gate.lastArgs, "r,t,d,1,") << "the paths reach prepare unchanged";
  EXPECT_EQ(gate.calls, 1);
  EXPECT_EQ(log.count("view: chapter 2's world: preparing ahead"), 1);
  EXPECT_EQ(prefetch.key(), "") << "take clears the key";
  EXPECT_FALSE(prefetch.pending());
}

TEST_F(ViewPrefetchThreads, ARequestWhileTheWorkerRunsIsDroppedAndTheOldWorkIsThrownAway) {
  ViewPrefetch prefetch(gate.fn());
  // The shut gate guarantees that the first worker still runs when the second request comes.
  gate.shut();
  start(prefetch, 1);
  start(prefetch, 2);
  EXPECT_EQ(prefetch.key(), "1||1") << "the running preparation keeps its key";
  EXPECT_EQ(log.count("view: chapter 3"), 0);
  std::unique_ptr<GameView::Prepared> result;
  // take blocks until the worker ends, so the gate has to be opened from another thread. That
  // thread waits until the worker has entered prepare.
  std::thread releaser([&] {
    while (gate.running == 0) std::this_thread::yield();
    gate.release();
  });
  result = prefetch.take(2, "", 1, ModelMix{});
  releaser.join();
  EXPECT_EQ(result, nullptr) << "the chapter 2 work does not answer chapter 3";
  EXPECT_EQ(gate.calls, 1);
  EXPECT_EQ(gate.running, 0) << "take waited for the worker";
  EXPECT_FALSE(prefetch.pending());
}

// The rainbow blood mod and the Spanish texture pages change a PC folder's
// textures: a world made before either changed is thrown away, and the next
// request makes one with the new textures.
TEST_F(ViewPrefetchThreads, AWorldMadeBeforeTheRainbowSwitchOrTheSpanishPagesChangedIsNotHandedOut) {
  const struct {
    const char* name;
    void (*set)(bool on);
    const char* key;
    bool rainbow;
  } changes[] = {
      {"rainbow blood", [](bool on) { vesk::game::rainbowBloodConfigure(on, {}); }, "0|/g/pc|1|rainbow", true},
      {"Spanish pages", [](bool on) { vesk::setPcSpanishTextures(on ? "/g/es/TEXTURES.VMC" : ""); },
       "0|/g/pc|1|es=/g/es/TEXTURES.VMC", false},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    ViewPrefetch prefetch(gate.fn());
    // Started before the switch changes, so its key lacks the new part and no longer matches in
    // take.
    prefetch.start("r", "t", "d", 0, "/g/pc", 1, ModelMix{});
    c.set(true);
    EXPECT_EQ(ViewPrefetch::keyOf(0, "/g/pc", 1, ModelMix{}), c.key);
    EXPECT_EQ(ViewPrefetch::keyOf(0, "", 1, ModelMix{}), "0||1") << "the arcade's textures do not change";
    EXPECT_EQ(prefetch.take(0, "/g/pc", 1, ModelMix{}), nullptr) << "the world of before is thrown away";
    prefetch.start("r", "t", "d", 0, "/g/pc", 1, ModelMix{});
    EXPECT_EQ(prefetch.key(), c.key);
    EXPECT_NE(prefetch.take(0, "/g/pc", 1, ModelMix{}), nullptr);
    EXPECT_EQ(gate.lastRainbow, c.rainbow);
    EXPECT_EQ(gate.calls, 2);
    // The setting is switched off again for the next case and later tests, and the key check
    // confirms that it is gone.
    c.set(false);
    EXPECT_EQ(ViewPrefetch::keyOf(0, "/g/pc", 1, ModelMix{}), "0|/g/pc|1");
    // Both cases share the fixture's gate, and each expects 2 calls of its own.
    gate.calls = 0;
  }
}

// The HUD sets the Spanish file aside for a moment while it compares its
// sprites; a worker that reads it then still sees the file of its key.
TEST_F(ViewPrefetchThreads, TheWorkerReadsTheSpanishFileOfItsKey) {
  const std::string es = "/g/es/TEXTURES.VMC";
  vesk::setPcSpanishTextures(es);
  ViewPrefetch prefetch(gate.fn());
  gate.shut();
  prefetch.start("r", "t", "d", 0, "/g/pc", 1, ModelMix{});
  while (gate.running == 0) std::this_thread::yield();
  // The worker is held before it reads the file name, so it reads after this change and must still
  // see the name its key was made with.
  vesk::setPcSpanishTextures("");  // set aside until the worker has read it
  gate.release();
  prefetch.finish();
  EXPECT_EQ(gate.lastSpanish, es);
  EXPECT_EQ(vesk::pcSpanishTextures(), "") << "the worker's copy was its own";
}

TEST_F(ViewPrefetchThreads, AFinishedWorkerMakesRoomForTheNextRequest) {
  ViewPrefetch prefetch(gate.fn());
  start(prefetch, 0);
  while (gate.calls == 0 || gate.running != 0) std::this_thread::yield();
  // The first result may not be handed back yet; poll until the second starts.
  for (int i = 0; i < 100000 && gate.calls < 2; ++i) {
    // A request is dropped while the first worker is still handing back, and one equal to the
    // running second is ignored, so repeating it does no harm. The limit on the loop turns a
    // prefetch that never frees its place into a failed check and not a hang.
    start(prefetch, 1);
    std::this_thread::yield();
  }
  EXPECT_EQ(gate.calls, 2);
  EXPECT_EQ(prefetch.key(), "1||1");
  EXPECT_NE(prefetch.take(1, "", 1, ModelMix{}), nullptr);
}

TEST_F(ViewPrefetchThreads, TakeWithNothingPendingHandsOutNothing) {
  ViewPrefetch prefetch(gate.fn());
  EXPECT_EQ(prefetch.take(0, "", 1, ModelMix{}), nullptr);
  start(prefetch, 0);
  EXPECT_NE(prefetch.take(0, "", 1, ModelMix{}), nullptr);
  EXPECT_EQ(prefetch.take(0, "", 1, ModelMix{}), nullptr) << "a world is handed out once";
}

// If the key stayed after finish, the equal request below would be taken for one already made and
// no second worker would start.
TEST_F(ViewPrefetchThreads, FinishDropsTheWorkAndForgetsTheKey) {
  ViewPrefetch prefetch(gate.fn());
  start(prefetch, 0);
  prefetch.finish();
  EXPECT_EQ(gate.calls, 1) << "finish waited for the worker";
  EXPECT_EQ(prefetch.key(), "");
  EXPECT_FALSE(prefetch.pending());
  start(prefetch, 0);
  EXPECT_EQ(prefetch.key(), "0||1") << "the same request starts again";
  prefetch.finish();
  EXPECT_EQ(gate.calls, 2);
}

// An exception leaving a thread's function would end the program, so it has to be caught on the
// worker. It becomes a log line with its text, and take returns null.
TEST_F(ViewPrefetchThreads, AFailedPreparationYieldsNothing) {
  ViewPrefetch prefetch(gate.fn());
  gate.fail = true;
  start(prefetch, 2);
  EXPECT_EQ(prefetch.take(2, "", 1, ModelMix{}), nullptr);
  EXPECT_EQ(log.count("view: chapter 3's world could not be prepared ahead: no such stage"), 1);
}

TEST_F(ViewPrefetchThreads, DestroyingThePrefetchWaitsForTheWorker) {
  gate.shut();
  // Declared outside the block because the destructor at its end waits for this thread to open the
  // gate. It can be joined only after that.
  std::thread releaser;
  {
    ViewPrefetch prefetch(gate.fn());
    start(prefetch, 1);
    while (gate.running == 0) std::this_thread::yield();
    releaser = std::thread([&] {
      // The pause gives the destructor time to begin while the worker is still held. One that did
      // not wait would leave the running count at 1 for the check below.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      gate.release();
    });
  }
  EXPECT_EQ(gate.running, 0) << "the worker had ended when the prefetch was gone";
  releaser.join();
  EXPECT_EQ(gate.calls, 1);
}

// The switch is read once per process: the checks run in a fresh copy of the
// test program.
TEST(ViewPrefetchSwitchThreads, NoViewPrefetchPreparesNothing) {
  // This style starts the test program anew for the child, so the variable is set before the
  // switch is first read there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [] {
    setenv("VESK_NO_VIEW_PREFETCH", "", 1);
    GatedPrepare gate;
    ViewPrefetch prefetch(gate.fn());
    prefetch.start("r", "t", "d", 0, "", 1, ModelMix{});
    // Leaves at once without running destructors, with the result as the exit code.
    std::_Exit(gate.calls == 0 && !prefetch.pending() ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
