// The test hooks of the game pass on the main loop's virtual clock: shots at
// game frames, checkpoints, the pause at a frame and the recording of every
// few passes; the writer of the recorded pictures on its own thread.
#include "src/loop/game_test_hooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <sys/stat.h>

#include "port/layout.h"
#include "render/gl.h"
#include "render/png.h"
#include "src/loop/main_loop.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/runtime_board.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::Checkpoint;
using vesk::PauseAt;
using vesk::test::TempDir;

// One refresh at 60 Hz in nanoseconds, the unit of the virtual clock: 1,000,000,000 / 60 rounded
// up.
constexpr std::uint64_t kRefresh = 16'666'667;

// Bare names without the folder, in sorted order, which lets callers use begin() and rbegin() as
// first and last. Each call lists the folder afresh, so pictures still queued in the writer are
// not in it; tests of the recording call writer.finish() before they look.
std::set<std::string> filesIn(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  return names;
}

// Returns the pixels as four bytes each and sets w and h through the reader. The check is an
// EXPECT because the ASSERT macros return without a value and so do not compile in a function that
// returns one; a failed read is reported and the test goes on.
std::vector<std::uint8_t> readPicture(const std::string& path, int& w, int& h) {
  std::vector<std::uint8_t> rgba;
  std::string error;
  EXPECT_TRUE(vesk::readPngRgba(path, w, h, rgba, error)) << path << ": " << error;
  return rgba;
}

// Each test sets its environment variables first and then calls sixty(), since the switches are
// taken up while the loop is set up. The environment belongs to the whole process, so the
// destructor clears the variables; one left behind would switch on a recording or a pause in a
// later test.
struct GamePassHooks : vesk::test::LoopFixture {
  TempDir shots, rec;
  ~GamePassHooks() override {
    for (const char* name : {"VESK_PAUSE_AT", "VESK_REC", "VESK_REC_EVERY", "VESK_REC_QUIT", "VESK_SHOT_LATE",
                             "VESK_QWEL_REC", "VESK_QWEL_REC_EVERY"})
      unsetenv(name);
  }
  // A 60 Hz game on a 60 Hz display: one tick a pass.
  void sixty(std::vector<std::string> args) {
    // The common switches go in front, so the switches of a test follow them on the command line.
    args.insert(args.begin(), {"--no-launcher", "--shot-dir", shots.path().string()});
    start(args);
    s->settings.gamespeed = 1;
    s->settings.smooth = false;  // a pass without a tick draws nothing
    // The loop's own idea of the refresh and the period of the fake clock must agree; with two
    // different values a pass would no longer come to exactly one tick. Both are set before the
    // schedule starts.
    w->pacing.vsyncPeriod = kRefresh;
    clock.refresh = kRefresh;
    loop->startSchedule();
  }
  // Passes until the game reaches a frame. The recording drops a picture
  // when its writer falls behind the disk; here the writer catches up after
  // each pass, so every picture due is written.
  void toFrame(std::uint64_t frame) {
    // The limit on passes keeps a game that no longer advances from hanging the test.
    for (int i = 0; i < 100000 && loop->running && board.rt.frameNumber < frame; ++i) {
      loop->pass();
      loop->tests.writer.finish();
    }
    // Fails if the run ended early, if the limit was hit, or if a pass of several ticks jumped
    // over the frame. An ASSERT in a helper leaves only the helper, so the calling test still runs
    // on after a failure.
    ASSERT_EQ(board.rt.frameNumber, frame);
  }
};

TEST_F(GamePassHooks, ShotFramesGiveTheirScreenshotsAndTheRunEndsAfterTheLast) {
  sixty({"--shot-at", "100", "--shot-at", "200"});
  board.rt.frameNumber = 90;
  // From frame 90 the last shot is 110 ticks away; the other passes give the run room to go past
  // frame 200 if it did not end there.
  passes(400);
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(board.rt.frameNumber, 200u) << "the run ends right after the last shot";
  const std::set<std::string> names = filesIn(shots);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names.begin()->ends_with("_f100.png")) << *names.begin();
  EXPECT_TRUE(names.rbegin()->ends_with("_f200.png")) << *names.rbegin();
}

TEST_F(GamePassHooks, TwoScreenshotsOfOneSecondAndFrameBothStay) {
  // Photo mode holds the frame; the clock's second is the same.
  vesk::test::LogCapture log;
  sixty({});
  // One real pass from 1233 to 1234 puts a drawn frame in place for the screenshots to read.
  board.rt.frameNumber = 1233;
  toFrame(1234);
  // The line names the event the chapter is in, not the chapter-ended byte.
  board.rt.mem.set8(vesk::port::A::kArea, 7);
  // A decoy: a log line that took this byte for the event would say 1 instead of 7.
  board.rt.mem.set8(vesk::port::A::kChapterEnded, 1);
  loop->writeScreenshot();
  loop->writeScreenshot();
  const std::string stamp = vesk::timestamp(clock.when);
  // The name is made of the second and the frame, which are equal for both calls, so the second
  // file is told apart by the suffix _2 and the first is not overwritten.
  EXPECT_EQ(filesIn(shots), (std::set<std::string>{"vesk_" + stamp + "_f1234.png", "vesk_" + stamp + "_f1234_2.png"}));
  EXPECT_TRUE(log.has("screenshot: " + shots.file("vesk_" + stamp + "_f1234_2.png") + " (frame 1234, event 7)"));
  int w = 0, h = 0;
  EXPECT_FALSE(readPicture(shots.file("vesk_" + stamp + "_f1234.png"), w, h).empty()) << "the first is kept whole";
}

// The index goes up with each call, so with every at 1 none is refused as already taken, and a
// nullopt can only come from the size. Each side is tested alone at 3 pixels, and 4 by 4 is the
// smallest size that passes.
TEST(RecorderNames, ByFrameOnTheGameScreenByPassElsewhereAndNoneUnderFourByFour) {
  vesk::Recorder r;
  r.folder = "/rec";
  r.every = 1;
  EXPECT_EQ(r.take(1234, true, 640, 480), "/rec/f00001234.png");
  EXPECT_EQ(r.take(1235, false, 640, 480), "/rec/m00001235.png");
  EXPECT_EQ(r.take(1236, true, 3, 480), std::nullopt);
  EXPECT_EQ(r.take(1237, true, 640, 3), std::nullopt);
  EXPECT_EQ(r.take(1238, true, 4, 4), "/rec/f00001238.png");
}

// A picture is due when the frame enters a new slot of frame / every, not only on multiples. For
// every 3, frames 10, 12, 15 and 18 open the slots 3, 4, 5 and 6, which makes 4 pictures;
// multiples alone would give 3. Unset counts as 2, hence 5.
TEST(RecorderEvery, ZeroAndOneTakeEveryFrameAndUnsetEverySecond) {
  vesk::test::TempDir rec;
  const struct {
    const char* every;
    int taken;  // of frames 10 to 19
  } kCases[] = {{"0", 10}, {"1", 10}, {nullptr, 5}, {"3", 4}};
  for (const auto& c : kCases) {
    setenv("VESK_REC", rec.path().c_str(), 1);
    if (c.every) setenv("VESK_REC_EVERY", c.every, 1);
    else unsetenv("VESK_REC_EVERY");
    // A new object for each case: configure() reads the variables set just above, and the recorder
    // must not remember the slot of the case before.
    vesk::GameTestHooks hooks;
    hooks.configure();
    int taken = 0;
    for (std::uint64_t f = 10; f < 20; ++f) taken += hooks.recorder.take(f, true, 64, 64).has_value();
    EXPECT_EQ(taken, c.taken) << (c.every ? c.every : "unset");
  }
  unsetenv("VESK_REC");
  unsetenv("VESK_REC_EVERY");
}

// The typing mode's test play over the game's mode words, its report and
// chapter end as recorders.
struct TypingPlayTest : ::testing::Test {
  vesk::test::RuntimeBoard board;
  vesk::GameHooks hooks;
  vesk::TypingTestPlay play;
  // Takes the lines the play prints, so a test can compare the whole text. A file from tmpfile()
  // disappears when the destructor closes it.
  std::FILE* out = std::tmpfile();
  // The hooks read these through this at the moment they are called, so a test can change the
  // answer between two ticks.
  bool chapterOver = false, unsaved = true;
  std::vector<std::string> calls;
  TypingPlayTest() {
    hooks.qwelChapterOver = [this](const vesk::game::Runtime&) { return chapterOver; };
    hooks.qwelReport = [this](vesk::game::Runtime& rt) { calls.push_back("report " + std::to_string(rt.frameNumber)); };
    hooks.typingUnsaved = [this] { return unsaved; };
    hooks.typingChapterEnd = [this](vesk::game::Runtime&) { calls.emplace_back("chapter end"); };
  }
  ~TypingPlayTest() override { std::fclose(out); }
  // One tick at a frame in a mode and sub-mode: whether the run ends.
  bool at(std::uint64_t frame, int mode, int subMode) {
    board.rt.frameNumber = frame;
    board.mem.set16(vesk::port::A::kMode, static_cast<std::uint16_t>(mode));
    board.mem.set16(vesk::port::A::kSubMode, static_cast<std::uint16_t>(subMode));
    return play.tick(board.rt, hooks, out);
  }
};

// The flag ends the run in mode 4, and mode 5 ends it without the flag. The text holds only the
// game over line, so the end by the chapter prints nothing here.
TEST_F(TypingPlayTest, WithoutTheFullSwitchTheChapterEndOrTheGameOverReportsAndEndsTheRun) {
  EXPECT_FALSE(at(10, 4, 2));
  chapterOver = true;
  EXPECT_TRUE(at(11, 4, 2));
  chapterOver = false;
  EXPECT_TRUE(at(77, 5, 0));
  EXPECT_EQ(calls, (std::vector<std::string>{"report 11", "report 77"}));
  EXPECT_EQ(vesk::test::EntryFixture::text(out), "QWEL TEST: GAME OVER at frame 77\n");
}

TEST_F(TypingPlayTest, TheFullPlayFollowsTheNameEntryTheEndingAndTheModesAndReports300FramesLater) {
  play.full = true;
  // The chapter byte counts from 0 while the printed lines count from 1, so 3 reads as chapter 4
  // below.
  board.mem.set8(vesk::port::A::kChapter, 3);
  EXPECT_FALSE(at(10, 4, 2));
  EXPECT_FALSE(at(11, 4, 8));   // the ending
  EXPECT_FALSE(at(12, 4, 8));
  EXPECT_FALSE(at(13, 4, 10));  // the name entry
  EXPECT_FALSE(at(20, 4, 11));
  // The name entry closed at frame 20, so the report is due at 20 + 300 = 320; frame 319 is the
  // last one that must still go on.
  EXPECT_FALSE(at(319, 1, 0));
  EXPECT_TRUE(at(320, 1, 0));
  // The ending lasts two ticks, at frames 11 and 12, yet the chapter end is called once.
  EXPECT_EQ(calls, (std::vector<std::string>{"chapter end", "report 320"}));
  // A mode line appears at the first tick and when the mode changes from 4 to 1. The sub-mode
  // changes within mode 4 give no such line, and the second tick in mode 1 adds none.
  EXPECT_EQ(vesk::test::EntryFixture::text(out),
            "QWEL FULL: game mode 4 sub 2 at frame 10 (chapter 4)\n"
            "QWEL FULL: the ending at frame 11\n"
            "QWEL FULL: name entry open at frame 13 (game mode 4, chapter 4)\n"
            "QWEL FULL: name entry closed at frame 20 (game mode 4, chapter 4)\n"
            "QWEL FULL: game mode 1 sub 0 at frame 319 (chapter 4)\n");

  // A fresh play is needed, as the first one has already passed the ending. This one meets
  // sub-mode 8 on its first tick, with nothing unsaved, and must leave the chapter end alone.
  vesk::TypingTestPlay saved;
  saved.full = true;
  unsaved = false;
  calls.clear();
  board.mem.set16(vesk::port::A::kMode, 4);
  board.mem.set16(vesk::port::A::kSubMode, 8);
  saved.tick(board.rt, hooks, out);
  EXPECT_TRUE(calls.empty()) << "nothing to save at the ending";
}

TEST(RecorderSwitches, TheTypingRecordingHasItsOwnFolderEveryAndFirstIndex) {
  vesk::test::TempDir typing, rec;
  setenv("VESK_QWEL_REC", typing.path().c_str(), 1);
  setenv("VESK_QWEL_REC_EVERY", "3", 1);
  setenv("VESK_QWEL_REC_FROM", "12", 1);
  const auto taken = [](const vesk::GameTestHooks& h) {
    // take() changes the recorder, so the frames are tried on a copy and the configured hooks stay
    // as they were.
    vesk::Recorder r = h.recorder;
    std::vector<std::string> names;
    for (std::uint64_t f = 10; f < 20; ++f)
      if (const auto path = r.take(f, true, 64, 64)) names.push_back(path->substr(path->rfind('/') + 1));
    return names;
  };
  vesk::GameTestHooks play;
  play.configure();
  ASSERT_TRUE(play.recording);
  EXPECT_FALSE(play.everyScreen);
  EXPECT_EQ(play.recorder.folder, typing.path().string());
  // Frames 10 and 11 lie before the first index of 12; from there every third frame is due.
  EXPECT_EQ(taken(play), (std::vector<std::string>{"f00000012.png", "f00000015.png", "f00000018.png"}));

  setenv("VESK_REC", rec.path().c_str(), 1);  // VESK_REC first, with its own every
  vesk::GameTestHooks both;
  both.configure();
  EXPECT_EQ(both.recorder.folder, rec.path().string());
  // The every of 3 belongs to the typing recording, so VESK_REC falls back to its default of 2.
  // The first index of 12 still applies, otherwise frame 10 would be in the list.
  EXPECT_EQ(taken(both), (std::vector<std::string>{"f00000012.png", "f00000014.png", "f00000016.png", "f00000018.png"}));
  for (const char* name : {"VESK_REC", "VESK_QWEL_REC", "VESK_QWEL_REC_EVERY", "VESK_QWEL_REC_FROM"}) unsetenv(name);
}

TEST_F(GamePassHooks, ALateShotIsTakenOneDrawnPassLater) {
  setenv("VESK_SHOT_LATE", "", 1);  // set, though empty
  sixty({"--shot-at", "50"});
  board.rt.frameNumber = 40;
  passes(200);
  // The shot is due at frame 50 but waits for the next drawn pass, which is frame 51 at one tick a
  // pass. The end of the run waits with it, and the file is named after the frame it shows.
  EXPECT_EQ(board.rt.frameNumber, 51u);
  ASSERT_EQ(filesIn(shots).size(), 1u);
  EXPECT_TRUE(filesIn(shots).begin()->ends_with("_f51.png"));
}

TEST_F(GamePassHooks, CheckpointsAreMarkedReachedAsTheLoopRunsThem) {
  sixty({});
  Checkpoint event;
  event.name = "door";
  // A kind that is a plain number is matched against the event in kArea, which is set to 7 below.
  event.kind = 7;
  event.frames = 10;
  Checkpoint mode;
  mode.name = "over";
  mode.kind = Checkpoint::kMode;
  mode.mode = 5;
  mode.subMode = 1;  // the game over's scene, which its start (sub-mode 0) opens at once
  mode.frames = 3;
  w->checkpoints = {event, mode};
  board.rt.frameNumber = 500;
  board.rt.mem.set8(vesk::port::A::kArea, 7);
  // Event 7 is first seen by the tick of frame 501, so its 10 frames are full at 501 + 10 = 511,
  // and frame 510 is one too early.
  toFrame(510);
  EXPECT_FALSE(w->checkpoints[0].reached) << "nine frames into event 7, seen first at frame 501";
  toFrame(511);
  EXPECT_TRUE(w->checkpoints[0].reached);
  EXPECT_TRUE(loop->running) << "a checkpoint is left";
  EXPECT_TRUE(filesIn(shots).count("door.png")) << "the screenshot takes the checkpoint's name";
  board.rt.mem.set16(vesk::port::A::kMode, 5);
  // Only the start of the game over is set here; the game itself moves on to sub-mode 1, from
  // which the checkpoint's 3 frames count. The 20 passes leave room for both.
  board.rt.mem.set16(vesk::port::A::kSubMode, 0);
  passes(20);
  EXPECT_TRUE(w->checkpoints[1].reached);
  EXPECT_FALSE(loop->running) << "every checkpoint reached";
  EXPECT_TRUE(filesIn(shots).count("over.png"));
}

TEST_F(GamePassHooks, TheRuntimesStopEndsThePassesTicksAndGivesUpTheCheckpoints) {
  vesk::test::LogCapture log;
  sixty({});
  board.rt.frameNumber = 500;
  passes(1);
  board.rt.stopTicking = true;
  clock.t += 3 * kRefresh;  // a late pass, which would catch up with several ticks
  // passes() returns the number of ticks run. Without the stop, the three refreshes added to the
  // clock would give this pass more than one.
  EXPECT_EQ(passes(1), 1u) << "the stop comes after the pass's first tick";
  EXPECT_TRUE(loop->running) << "without checkpoints the run goes on";

  Checkpoint door;
  door.name = "door";
  door.kind = 7;
  // With a checkpoint waiting, a stopped runtime could never reach it, so the loop logs its name
  // and ends the run without a picture.
  w->checkpoints = {door};
  passes(1);
  EXPECT_FALSE(loop->running);
  EXPECT_TRUE(log.has("checkpoint not reached: door"));
  EXPECT_TRUE(filesIn(shots).empty());
}

// The value is a frame and a count joined by a colon, and both must be there. A count of 0 is
// refused because there is no paused pass before the first, and null stands for a variable that is
// not set.
TEST(PauseAtSwitch, OpensAtTheFramePicturesTheNthPausedPassAndClosesOnTheNext) {
  const struct {
    const char* value;
    bool armed;
  } parsed[] = {{"3000:120", true}, {"3000:0", false}, {"3000", false}, {"x:5", false}, {nullptr, false}};
  for (const auto& c : parsed) EXPECT_EQ(PauseAt::parse(c.value).armed, c.armed) << (c.value ? c.value : "unset");
}

TEST_F(GamePassHooks, PauseAtPausesTakesThePausedPictureAndResumes) {
  setenv("VESK_PAUSE_AT", "3000:120", 1);
  sixty({});
  board.rt.mem.set16(vesk::port::A::kMode, 4);  // in play: the pause may open
  board.rt.frameNumber = 2990;
  toFrame(3000);
  EXPECT_FALSE(loop->paused);
  // The pass that opens the pause is not counted among the 120 paused ones, so the picture comes
  // 119 + 1 passes after it.
  passes(1);
  EXPECT_TRUE(loop->paused) << "frame 3000 reached: the pause opens";
  // Taken from the loop rather than assumed to be 3000, so the check below holds whether or not
  // the opening pass ran a tick.
  const std::uint64_t frame = board.rt.frameNumber;
  passes(119);
  EXPECT_TRUE(filesIn(shots).empty()) << "119 paused passes";
  passes(1);
  EXPECT_EQ(filesIn(shots).size(), 1u) << "the 120th paused pass takes the picture";
  EXPECT_TRUE(loop->paused);
  EXPECT_EQ(board.rt.frameNumber, frame) << "no tick while paused";
  passes(1);
  EXPECT_FALSE(loop->paused) << "and the next one resumes";
  // The frame number is now past 3000, so a switch that stayed armed would open the pause again
  // during these passes.
  passes(400);
  EXPECT_FALSE(loop->paused) << "once";
  EXPECT_EQ(filesIn(shots).size(), 1u);
}

// The HUD draws a pattern that differs from pixel to pixel and from frame to
// frame in its corner.
void pattern(const vesk::game::Runtime& rt) {
  // A clear fills only the scissor box while the test is enabled, so a box of 1 by 1 sets a single
  // pixel without a shader.
  gl::Enable(GL_SCISSOR_TEST);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      // The product is unsigned and wraps at 32 bits, which spreads small differences between
      // neighbours and frames into the high bits. The top three bytes become red, green and blue.
      const auto v = static_cast<std::uint32_t>((x * 73 + y * 151 + static_cast<int>(rt.frameNumber) * 37) * 2654435761u);
      gl::Scissor(x, y, 1, 1);
      gl::ClearColor(static_cast<float>(v >> 24) / 255.0f, static_cast<float>((v >> 16) & 255) / 255.0f,
                     static_cast<float>((v >> 8) & 255) / 255.0f, 1);
      gl::Clear(GL_COLOR_BUFFER_BIT);
    }
  // Left on, the scissor test would confine later clears and draws to the last pixel's box.
  gl::Disable(GL_SCISSOR_TEST);
}

TEST_F(GamePassHooks, RecordingEveryTwoWritesThirtyHalfPicturesASecondByFrame) {
  setenv("VESK_REC", rec.path().c_str(), 1);
  setenv("VESK_REC_EVERY", "2", 1);
  // The detailed pattern gives the comparison at the end something to find: on a flat picture, a
  // wrong offset or a wrong average would go unseen.
  hooks.hudDraw = [this](vesk::MainLoop&, int, int) { pattern(board.rt); };
  sixty({"--shot-at", "1062"});
  board.rt.frameNumber = 990;
  toFrame(1000);
  loop->tests.writer.finish();
  // Counted after frame 1000, whose slot is 500. Frame 1001 falls in the same slot and writes
  // nothing, so frames 1001 to 1060 add the slots 501 to 530, which is 30 pictures.
  const std::size_t first = filesIn(rec).size();
  const std::uint64_t from = clock.t;
  toFrame(1060);
  EXPECT_NEAR(static_cast<double>(clock.t - from) / 1e9, 1.0, 0.02) << "one second";
  loop->tests.writer.finish();
  EXPECT_EQ(filesIn(rec).size() - first, 30u);
  EXPECT_TRUE(filesIn(rec).count("f00001060.png"));
  EXPECT_FALSE(filesIn(rec).count("f00001059.png")) << "its slot was written at frame 1058";

  // Frame 1062 recorded and also taken as a full-size screenshot.
  toFrame(1062);
  loop->tests.writer.finish();
  int fw = 0, fh = 0, hw = 0, hh = 0;
  const std::vector<std::uint8_t> full = readPicture((shots.path() / *filesIn(shots).begin()).string(), fw, fh);
  const std::vector<std::uint8_t> half = readPicture(rec.file("f00001062.png"), hw, hh);
  // The sizes must be right before the loops index the full picture with 2x + 1 and 2y + 1.
  ASSERT_EQ(fw, kWidth);
  ASSERT_EQ(hw, kWidth / 2);
  ASSERT_EQ(hh, kHeight / 2);
  int differing = 0;
  for (int y = 0; y < hh; ++y)
    for (int x = 0; x < hw; ++x)
      for (int c = 0; c < 3; ++c) {
        // Starting at 2 makes the division by 4 round to nearest. Four values of 1, 2, 2 and 2 add
        // up to 7, and (7 + 2) / 4 gives 2, where 7 / 4 would give 1. Only the three colour
        // channels are compared.
        int sum = 2;
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
          sum += full[(static_cast<std::size_t>(2 * y + dy) * static_cast<std::size_t>(fw) +
                       static_cast<std::size_t>(2 * x + dx)) * 4 + static_cast<std::size_t>(c)];
        differing += half[(static_cast<std::size_t>(y) * static_cast<std::size_t>(hw) + static_cast<std::size_t>(x)) * 4 +
                          static_cast<std::size_t>(c)] != sum / 4;
      }
  EXPECT_EQ(differing, 0);
}

// VESK_QWEL_REC records any typing game on the game screen, not only the
// typing test play, and nothing of an ordinary game.
TEST_F(GamePassHooks, TheTypingRecordingTakesEveryTypingGameAndNoOtherPlay) {
  setenv("VESK_QWEL_REC", rec.path().c_str(), 1);
  setenv("VESK_QWEL_REC_EVERY", "1", 1);
  sixty({});
  // Makes sure the pictures below come from the typing mode itself and not from the typing test
  // play.
  ASSERT_FALSE(s->run.qwelPlay);
  board.rt.frameNumber = 20;
  toFrame(24);
  loop->tests.writer.finish();
  EXPECT_TRUE(filesIn(rec).empty()) << "an ordinary game";

  // Switched on in the middle of a run, so the recording must ask again on each pass; the first
  // picture is that of frame 25.
  board.rt.typingMode = true;  // as the boot of a typing game leaves it
  toFrame(27);
  loop->tests.writer.finish();
  EXPECT_EQ(filesIn(rec), (std::set<std::string>{"f00000025.png", "f00000026.png", "f00000027.png"}));
}

TEST_F(GamePassHooks, APassOfTwoTicksSkipsAFrameIndexAndTheQuitCountEndsTheRun) {
  setenv("VESK_REC", rec.path().c_str(), 1);
  setenv("VESK_REC_EVERY", "1", 1);
  setenv("VESK_REC_QUIT", "5", 1);
  sixty({});
  board.rt.frameNumber = 20;
  // Frames 21 and 22 already use two of the five drawn passes. The late pass is the third, so the
  // run ends two passes after it.
  toFrame(22);
  loop->tests.writer.finish();
  const std::set<std::string> before = filesIn(rec);
  clock.t += 2 * kRefresh;  // a late pass: more than one tick
  passes(1);
  const std::uint64_t late = board.rt.frameNumber;
  // At least two ticks, from 22 to 24 or later; how many the late pass catches up is left open,
  // and the name checked below is built from the frame it reached.
  ASSERT_GE(late, 24u);
  passes(10);
  EXPECT_FALSE(loop->running) << "five drawn passes";
  loop->tests.writer.finish();
  std::set<std::string> after = filesIn(rec);
  // Leaves only the pictures written since the late pass.
  for (const std::string& name : before) after.erase(name);
  char name[32];
  std::snprintf(name, sizeof name, "f%08llu.png", static_cast<unsigned long long>(late));
  EXPECT_TRUE(after.count(name)) << "the late pass drew its last frame";
  EXPECT_EQ(after.count("f00000023.png"), 0u) << "and left out the one before";
  EXPECT_EQ(filesIn(rec).size(), 5u) << "one picture a drawn pass, five passes";
}

TEST_F(GamePassHooks, TheRunsEndWritesEveryQueuedPictureWholeAndLeavesNoPartFile) {
  setenv("VESK_REC", rec.path().c_str(), 1);
  setenv("VESK_REC_EVERY", "1", 1);
  sixty({});
  board.rt.frameNumber = 20;
  toFrame(21);
  const auto file = [](std::uint64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "f%08llu.png", static_cast<unsigned long long>(frame));
    return std::string(name);
  };
  // A pipe planted at the next picture's part file is removed, never written
  // through, so the writer does not stall on it; the end of the run returns
  // once every queued picture is written whole.
  constexpr std::uint64_t kQueued = 7;
  const std::uint64_t next = board.rt.frameNumber + 1;
  const std::string pipe = rec.file(file(next).append(".new"));
  // Opening a pipe for writing waits until someone opens it for reading, and nobody does here, so
  // a writer that opened the planted file would never return.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Calls pass() directly because toFrame() waits for the writer after each pass, and here the
  // pictures must pile up. From next to next + kQueued that makes eight, frames 22 to 29; a larger
  // count could run into the dropping of pictures when the writer falls behind.
  for (int i = 0; i < 100 && board.rt.frameNumber < next + kQueued; ++i) loop->pass();
  ASSERT_EQ(board.rt.frameNumber, next + kQueued);
  loop->shutDown();
  for (std::uint64_t f = next; f <= next + kQueued; ++f) {
    int w = 0, h = 0;
    // The full number of bytes at half width and half height shows that the picture is complete.
    EXPECT_EQ(readPicture(rec.file(file(f)), w, h).size(), std::size_t{kWidth / 2} * (kHeight / 2) * 4) << f;
  }
  for (const std::string& name : filesIn(rec)) EXPECT_FALSE(name.ends_with(".new")) << name;
}

TEST_F(GamePassHooks, TheInterpolationDumpWritesTheDrawnPassesOfThreeFrames) {
  vesk::test::LogCapture log;
  // No dump while the screenshot of frame 501 is taken.
  sixty({"--interp-dump", rec.path().string(), "500", "--shot-at", "501", "--shot-at", "900"});
  board.rt.frameNumber = 490;
  // Frame 505 lies past the three dumped frames 500 to 502, so a dump that went on too long would
  // show up as extra files.
  toFrame(505);
  loop->tests.writer.finish();
  // The number after r counts the pictures written, so frame 502 has 0001 although 501 was left
  // out. With smoothing off, each drawn pass shows the newest tick, hence an alpha of 1.000.
  EXPECT_EQ(filesIn(rec), (std::set<std::string>{"f500_r0000_a1.000.png", "f502_r0001_a1.000.png"}));
  EXPECT_TRUE(log.has("interp dump: frame 500 alpha 1.000 camera newest, items 0 blended, 0 unmatched, 0 jumped -> " +
                      rec.path().string() + "/f500_r0000_a1.000.png"));
  int w = 0, h = 0;
  readPicture(rec.file("f502_r0001_a1.000.png"), w, h);
  // The dump keeps the full size, unlike the halved pictures of the recording.
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
}

}  // namespace
