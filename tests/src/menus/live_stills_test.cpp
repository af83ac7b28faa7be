// The live background's stills and slides: their file names, the
// slideshow's order and cross-fades, the pictures read off the main thread
// one at a time and uploaded bottom row first, and what the writers and the
// read-only settings leave on disk.
#include "src/menus/live_stills.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <new>
#include <thread>

#include "game/settings/launch_config.h"
#include "render/png.h"
#include "tests/support/gl_context.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

// The models' last path part names the set, and empty models give arcade. Picture 0, the still,
// has no suffix while slide n adds _sn, so blood 1 with slide 3 ends in _1_s3.png. The mix suffix
// goes between models and blood. 16777216 must come out digit by digit, since a rounded or
// shortened number would name another file.
TEST(StillNames, ModelsMixAndBloodNameTheFiles) {
  const StillNames arcade{"/home/a/.vesk/", ""};
  EXPECT_EQ(arcade.slide("", 1, 0), "/home/a/.vesk/menu_backdrop_arcade_1.png");
  EXPECT_EQ(arcade.slide("", 1, 3), "/home/a/.vesk/menu_backdrop_arcade_1_s3.png");
  EXPECT_EQ(arcade.slidesDone("", 1), "/home/a/.vesk/menu_backdrop_arcade_1_slides.done");
  const StillNames mixed{"/s/", "_mix5x"};
  EXPECT_EQ(mixed.slide("/games/pc", 2, 0), "/s/menu_backdrop_pc_mix5x_2.png");
  EXPECT_EQ(mixed.slide("/games/pc", 16777216, 11), "/s/menu_backdrop_pc_mix5x_16777216_s11.png");
}

// Pictures by number, as the test makes them come and go.
struct Shown {
  // Texture 0 stands for a picture that is not there, which is how a test makes one come or go
  // between two calls.
  std::array<GLuint, 12> textures{};
  Slideshow show;
  BackgroundRecord out;
  // Seconds become the nanoseconds that show() takes. Picture k is given the width 8 + k, so the
  // width in out tells which picture was chosen: 9 is slide 1.
  void at(double seconds) {
    show.show(static_cast<std::uint64_t>(seconds * 1e9),
              [this](int k) { return Slideshow::Picture{textures[static_cast<std::size_t>(k)], 8 + k, 6}; }, out);
  }
};

TEST(Slideshow, EightSecondsAPictureInOrderPastTheMissingOnesWithASmoothstepFade) {
  Shown s;
  s.textures[1] = 101;
  s.textures[3] = 103;
  s.at(1);
  EXPECT_EQ(s.out.texture, 101u) << "the still is not ready yet: slide 1 first";
  EXPECT_EQ(s.out.width, 9);
  EXPECT_FALSE(s.out.hold);
  // The still turning up does not cut slide 1 short. It has to wait for its turn, which comes at
  // 17 s once the later slides are passed over.
  s.textures[0] = 100;  // the still is read
  s.at(8.99);
  EXPECT_EQ(s.out.texture, 101u) << "not yet 8 s";
  s.at(9.0);
  EXPECT_EQ(s.out.texture, 103u) << "slide 2 is missing";
  EXPECT_EQ(s.out.previous, 101u);
  // At the moment of the change the fade starts from 0 with the old picture kept as previous, so
  // the picture does not jump.
  EXPECT_FLOAT_EQ(s.out.blend, 0);
  s.at(9.6);
  EXPECT_FLOAT_EQ(s.out.blend, 0.5f) << "halfway through 1.2 s of smoothstep";
  // Time steps back from 9.6 to 9.3 here, so the blend has to follow from the time passed in and
  // not from a running sum. 0.3 s of 1.2 s is 0.25, and smoothstep makes that 0.15625.
  s.at(9.3);
  EXPECT_NEAR(s.out.blend, (3 - 2 * 0.25) * 0.25 * 0.25, 1e-6);
  s.at(10.2);
  EXPECT_FLOAT_EQ(s.out.blend, 1);
  EXPECT_EQ(s.out.previous, 0u) << "the fade is over";
  // Slide 3 began at 9 s and its eight seconds end at 17 s. Slides 4 to 11 have no texture, so the
  // search wraps round to picture 0.
  s.at(17.0);
  EXPECT_EQ(s.out.texture, 100u) << "round to the still";
  s.at(25.0);
  EXPECT_EQ(s.out.texture, 101u);
  EXPECT_EQ(s.out.previous, 100u);
}

TEST(Slideshow, ALoneStillNeverFadesAndNothingShowsNothing) {
  Shown s;
  s.at(0);
  EXPECT_EQ(s.out.texture, 0u);
  EXPECT_EQ(s.show.shown, -1);
  s.textures[0] = 100;
  // At 9.5 s the eight seconds are over, but the search for the next picture comes back to the
  // same one. That must not count as a change: previous stays 0 and blend stays 1, or the still
  // would fade into itself.
  for (double t : {1.0, 9.5, 18.0, 27.0}) {
    s.at(t);
    EXPECT_EQ(s.out.texture, 100u);
    EXPECT_EQ(s.out.previous, 0u) << t;
    EXPECT_FLOAT_EQ(s.out.blend, 1) << t;
  }
  s.textures[0] = 0;
  s.at(40);
  EXPECT_EQ(s.out.texture, 0u) << "a picture that went: none is shown";
}

TEST(ReadStill, TheRowsComeBottomFirstAndAMissingOrBrokenFileIsEmpty) {
  test::TempDir dir;
  const std::string name = dir.file("still.png");
  // Two rows: red above blue.
  ASSERT_TRUE(writePng(name, 1, 2, {255, 0, 0, 0, 0, 255}));
  // The file holds RGB from the top row down. The read adds an alpha of 255 and turns the rows
  // round, because GL takes the first row of an upload as the bottom one. Blue therefore comes
  // first.
  const StillImg img = readStill(name);
  ASSERT_EQ(img.width, 1);
  ASSERT_EQ(img.height, 2);
  EXPECT_EQ(img.pixels, (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));
  EXPECT_EQ(readStill(dir.file("none.png")).width, 0);
  // Twenty bytes are the eight of the PNG signature and the first twelve of the header chunk, so
  // the file looks like a PNG at its start but cannot be decoded. Width 0 is the sign of a failed
  // read.
  EXPECT_EQ(readStill(dir.write("half.png", test::readAll(name).substr(0, 20))).width, 0);
}

class LiveStillsTest : public test::GlTest {
 protected:
  // Members are built in the order they are declared and destroyed in reverse. names needs the
  // folder's path and stills needs names, so the folder comes first and is removed last.
  test::TempDir dir;
  StillNames names{dir.path().string() + "/", ""};
  // Made before the stills, so that it outlives their writer threads, whose
  // last lines may come after the test's end.
  test::LogCapture log;
  LiveStills stills{names};
  const std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(4 * 3 * 3, 200);
  std::atomic<bool> readOnMain{false};
  // reading counts the reads running now and most keeps the highest count seen. A most of 1 at the
  // end means that no two reads overlapped.
  std::atomic<int> reading{0}, most{0};
  std::thread::id main = std::this_thread::get_id();
  std::mutex mutex;
  std::vector<std::string> reads;
  // The lock is needed because the reader adds names from another thread. Matching the end keeps
  // the files apart: "_1.png" fits the still of blood 1 but not its slide 1, which ends in
  // "_s1.png".
  int readsOf(const std::string& end) {
    const std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(reads.begin(), reads.end(), [&](const std::string& r) { return r.ends_with(end); }));
  }

  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    // The setting is shared by the whole process, so its old value is kept for TearDown to put
    // back, and one test's read-only run does not reach the next.
    wasReadOnly = game::LaunchConfig::readOnly;
    game::LaunchConfig::readOnly = false;
    // Each read notes its thread and how many run at once.
    stills.reader = [this](const std::string& name) {
      if (std::this_thread::get_id() == main) readOnMain = true;
      {
        const std::lock_guard lock(mutex);
        reads.push_back(name);
      }
      most = std::max(most.load(), ++reading);
      // The pause stretches each read, so that a second one started too early would overlap it and
      // show up in most.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      StillImg img = readStill(name);
      --reading;
      return img;
    };
  }
  void TearDown() override { game::LaunchConfig::readOnly = wasReadOnly; }
  bool wasReadOnly = false;
  void slide(int n) { ASSERT_TRUE(writePng(names.slide("", 1, n), 4, 3, rgb)); }
  // Calls until cond holds (at most 10 s).
  template <typename F>
  bool until(F cond) {
    // cond runs on the test's own thread. The calls that upload textures need this, because the GL
    // context belongs to that thread.
    for (int i = 0; i < 10000; ++i) {
      if (cond()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
};

TEST_F(LiveStillsTest, SlidesAreReadOneAtATimeOffTheMainThreadWhileTheLiveAttractIsOff) {
  for (int n : {1, 3, 4}) slide(n);
  // The last argument says whether the live attract runs. With true, the call only notes which
  // files exist; with false, it also reads them, a step further on each call.
  stills.slides("k", "", 1, true);
  EXPECT_TRUE(stills.slot(1).present && !stills.slot(2).present && stills.slot(3).present);
  EXPECT_EQ(stills.slot(1).texture, 0u) << "the live attract runs: nothing is read";
  // Slide 4 is the last file, and the checks on 1 and 3 after this wait count on the slides being
  // read in order.
  ASSERT_TRUE(until([&] {
    stills.slides("k", "", 1, false);
    return stills.slot(4).texture != 0;
  }));
  EXPECT_FALSE(readOnMain);
  EXPECT_EQ(most, 1);
  EXPECT_EQ(stills.slot(1).width, 4);
  EXPECT_EQ(stills.slot(2).texture, 0u);
  EXPECT_NE(stills.slot(3).texture, 0u);
  EXPECT_EQ(stills.slot(3).height, 3);
  BackgroundRecord out;
  stills.showSlides(1'000'000'000, "k", out);
  EXPECT_EQ(out.texture, stills.slot(1).texture);
  stills.slides("other", "", 2, false);
  EXPECT_EQ(stills.slot(1).texture, 0u) << "a new key resets the slides";
  EXPECT_FALSE(stills.slot(1).present) << "blood 2 has no files";
}

TEST_F(LiveStillsTest, ABrokenSlideIsTriedOnceAndTheStillReadOncePerKey) {
  // The broken file comes before a good one, so slide 2 arriving shows that a failure does not
  // hold up the rest. Width -1 marks a slide as failed for the key, which keeps later calls from
  // reading it again.
  dir.write("menu_backdrop_arcade_1_s1.png", "not a picture");
  slide(2);
  ASSERT_TRUE(until([&] {
    stills.slides("k", "", 1, false);
    return stills.slot(2).texture != 0;
  }));
  for (int i = 0; i < 20; ++i) stills.slides("k", "", 1, false);
  EXPECT_EQ(stills.slot(1).width, -1);
  EXPECT_EQ(stills.slot(1).texture, 0u);
  EXPECT_EQ(readsOf("_s1.png"), 1);
  // No still file for k: its read ends empty and is not started again.
  EXPECT_FALSE(stills.loadStill("k", "", "", 1));
  ASSERT_TRUE(until([&] { return readsOf("_1.png") == 1 && reading == 0; }));
  // reading is 0 just after the name is noted as well as after the read, so the wait above can end
  // while the read still runs. The pause lets it finish, so that the next call finds its result.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(stills.loadStill("k", "", "", 1)) << "the empty read is taken";
  // The good file is written only after the empty result was taken. The calls that follow still
  // return false, because the failure is remembered for k; only another key starts a new read.
  ASSERT_TRUE(writePng(names.slide("", 1, 0), 4, 3, rgb));
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(stills.loadStill("k", "", "", 1));
  EXPECT_FALSE(stills.stillReady("k"));
  EXPECT_EQ(readsOf("_1.png"), 1);
  ASSERT_TRUE(until([&] { return stills.loadStill("k2", "", "", 1); }));
  EXPECT_TRUE(stills.stillReady("k2"));
  EXPECT_FALSE(stills.stillReady("k"));
  // The second argument names a key that has already failed. When it equals the key asked for, no
  // read starts, so the count stays at 2: one for k and one for k2.
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(stills.loadStill("k3", "k3", "", 1)) << "a failed key";
  EXPECT_FALSE(stills.stillReady("k3"));
  EXPECT_EQ(readsOf("_1.png"), 2);
}

TEST_F(LiveStillsTest, TheStillAndTheSlidesCarryTheirLabelsForDebuggersAndTraces) {
  if (!gl::ObjectLabel) GTEST_SKIP() << "this driver has no object labels";
  PFNGLGETOBJECTLABELPROC getLabel = nullptr;
  ASSERT_TRUE(gl::lookUp("glGetObjectLabel", getLabel));
  slide(2);
  ASSERT_TRUE(writePng(names.slide("", 1, 0), 4, 3, rgb));
  ASSERT_TRUE(until([&] { return stills.loadStill("k", "", "", 1); }));
  ASSERT_TRUE(until([&] {
    stills.slides("k", "", 1, false);
    return stills.slot(2).texture != 0;
  }));
  const auto label = [&](GLuint texture) {
    char text[64] = {};
    GLsizei length = 0;
    // The length GL returns leaves out the closing null, so the string is built from exactly the
    // label's characters.
    getLabel(GL_TEXTURE, texture, sizeof text, &length, text);
    return std::string(text, static_cast<std::size_t>(length));
  };
  EXPECT_EQ(label(stills.stillTexture()), "live still");
  EXPECT_EQ(label(stills.slot(2).texture), "live slide");
}

// A read whose body throws (memory gone while a picture decodes) ends as
// a failed read: the slide is failed for the key, the still not ready, and
// nothing reaches the main thread's get.
TEST_F(LiveStillsTest, AReadThatThrowsIsAFailedReadNotAnEndOfTheGame) {
  slide(1);
  ASSERT_TRUE(writePng(names.slide("", 1, 0), 4, 3, rgb));
  // This replaces the fixture's reader, so reads and most are not kept in this test. The failures
  // are counted in the log instead.
  stills.reader = [](const std::string&) -> StillImg { throw std::bad_alloc(); };
  ASSERT_TRUE(until([&] {
    stills.slides("k", "", 1, false);
    return stills.slot(1).width == -1;
  }));
  EXPECT_EQ(stills.slot(1).texture, 0u);
  ASSERT_TRUE(until([&] {
    EXPECT_FALSE(stills.loadStill("k", "", "", 1));
    // Two lines are due: one from slide 1's read above and one from the still's.
    return log.count("live background: a still's task failed: std::bad_alloc") == 2;
  }));
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(stills.loadStill("k", "", "", 1));
  EXPECT_FALSE(stills.stillReady("k"));
}

TEST_F(LiveStillsTest, CaptureTakesTwoSlidesAModeAndMarksThemPresentOnceWhole) {
  stills.slides("k", "", 1, true);
  EXPECT_TRUE(stills.captureWanted("k", "", 1));
  int readBacks = 0;
  // The callback stands in for reading the frame's pixels. Its count shows whether a call really
  // took a picture, since calls that take none must not ask for the pixels.
  const auto readBack = [&] {
    ++readBacks;
    return rgb;
  };
  stills.captureSlides("k", "", 1, 500, 0, 4, 3, readBack);
  EXPECT_EQ(readBacks, 0) << "mode 0's first window would be slide 0: the still's";
  // A mode has two windows, giving slides 2 * mode and 2 * mode + 1. In mode 0, frame 1199 still
  // belongs to slide 0, which is skipped, and frame 1200 opens slide 1. In mode 2, frame 400 gives
  // slide 4.
  stills.captureSlides("k", "", 1, 1199, 0, 4, 3, readBack);
  stills.captureSlides("k", "", 1, 1200, 0, 4, 3, readBack);
  EXPECT_EQ(readBacks, 1) << "slide 1 from frame 1200 of the first mode";
  EXPECT_FALSE(stills.slot(1).present) << "not before its file is whole";
  stills.captureSlides("k", "", 1, 399, 2, 4, 3, readBack);
  EXPECT_EQ(readBacks, 1) << "one writer at a time";
  ASSERT_TRUE(until([&] {
    stills.slides("k", "", 1, true);
    return stills.slot(1).present;
  }));
  EXPECT_TRUE(log.has(std::string("live background: a still saved (") + names.slide("", 1, 1) + ")"));
  stills.captureSlides("k", "", 1, 1500, 0, 4, 3, readBack);
  EXPECT_EQ(readBacks, 1) << "slide 1 is there";
  stills.captureSlides("k", "", 1, 400, 2, 4, 3, readBack);
  EXPECT_EQ(readBacks, 2) << "slide 4 in the third mode's first window";
  // A run ends when six parts are done or when the last number passes 14000. Five parts at exactly
  // 14000 are therefore not enough, while 6 at 100 and 0 at 14001 both end it.
  EXPECT_FALSE(stills.endCaptureRun("", 1, 5, 14000));
  EXPECT_TRUE(stills.endCaptureRun("", 1, 6, 100));
  EXPECT_EQ(test::readAll(names.slidesDone("", 1)), "the menu's background stills were taken\n");
  EXPECT_TRUE(log.has("live background: the attract's stills taken (parts 6)"));
  EXPECT_TRUE(stills.endCaptureRun("", 2, 0, 14001));
  EXPECT_FALSE(stills.captureWanted("k", "", 1)) << "the run is over for the key";
  // The marker is named after models and blood, not the key, so a new key with the same two finds
  // it as well.
  EXPECT_FALSE(stills.captureWanted("k2", "", 1)) << "the marker is there";
}

// Models or Blood Color edited during a capture run: the write taken for
// the old key ends after the change. It counts for the old key alone; the
// new key's slide stays absent until its own write is whole.
TEST_F(LiveStillsTest, AWriteCountsOnlyForTheKeyItWasTakenFor) {
  stills.slides("k", "", 1, true);
  int readBacks = 0;
  const auto readBack = [&] {
    ++readBacks;
    return rgb;
  };
  stills.captureSlides("k", "", 1, 1200, 0, 4, 3, readBack);
  ASSERT_EQ(readBacks, 1);
  stills.slides("k2", "", 2, true);
  // The old write may still be running, and a capture is refused until it ends, so both calls are
  // repeated until the second picture is taken.
  ASSERT_TRUE(until([&] {
    stills.slides("k2", "", 2, true);
    stills.captureSlides("k2", "", 2, 1200, 0, 4, 3, readBack);
    return readBacks == 2;
  })) << "the new key's slide 1 is taken once the old write is over";
  EXPECT_TRUE(std::filesystem::exists(names.slide("", 1, 1)));
  EXPECT_FALSE(stills.slot(1).present) << "not before its own file is whole";
  ASSERT_TRUE(until([&] {
    stills.slides("k2", "", 2, true);
    return stills.slot(1).present;
  }));
  EXPECT_TRUE(std::filesystem::exists(names.slide("", 2, 1)));
  // Back to the first key: its slide is there, written before the change.
  stills.slides("k", "", 1, true);
  EXPECT_TRUE(stills.slot(1).present);
}

TEST_F(LiveStillsTest, AFailedWriteLeavesTheSlideToBeTakenAgain) {
  LiveStills lost{StillNames{dir.path().string() + "/gone/", ""}};
  lost.slides("k", "", 1, true);
  lost.captureSlides("k", "", 1, 1300, 0, 4, 3, [&] { return rgb; });
  // The folder is missing, so the write cannot succeed. These 200 ms give the writer time to fail
  // and slides() many chances to mark the slide present by mistake.
  for (int i = 0; i < 100; ++i) {
    lost.slides("k", "", 1, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(lost.slot(1).present);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
}

TEST_F(LiveStillsTest, ReadOnlySettingsWriteNothingAndCaptureNothingButShowTheFiles) {
  slide(1);
  game::LaunchConfig::readOnly = true;
  EXPECT_FALSE(stills.captureWanted("k", "", 1));
  stills.captureStill("", 1, 4, 3, rgb);
  stills.slides("k", "", 1, true);
  int readBacks = 0;
  // Frame 1300 of mode 1 would be slide 3, which is why the _s3 file is looked for at the end.
  stills.captureSlides("k", "", 1, 1300, 1, 4, 3, [&] {
    ++readBacks;
    return rgb;
  });
  EXPECT_EQ(readBacks, 0);
  // Reading is still allowed, so slide 1 gets its texture. The wait also gives a stray writer time
  // to leave a file before the disk is checked.
  ASSERT_TRUE(until([&] {
    stills.slides("k", "", 1, false);
    return stills.slot(1).texture != 0;
  }));
  EXPECT_FALSE(std::filesystem::exists(names.slide("", 1, 0)));
  EXPECT_FALSE(std::filesystem::exists(names.slide("", 1, 2)));
  EXPECT_FALSE(std::filesystem::exists(names.slide("", 1, 3)));
}

TEST_F(LiveStillsTest, TheStartStillIsWrittenWholeOffTheMainThread) {
  stills.captureStill("", 1, 4, 3, rgb);
  const std::string name = names.slide("", 1, 0);
  // The log line is the sign that the writer is done, so the disk is looked at only after it. By
  // then no .new file may be left beside the still.
  ASSERT_TRUE(until([&] { return log.has(std::string("live attract: the start's still saved (") + name + ")"); }));
  EXPECT_FALSE(std::filesystem::exists(name + ".new"));
  EXPECT_EQ(readStill(name).width, 4);
}

}  // namespace
}  // namespace vesk
