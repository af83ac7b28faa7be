// A late joiner's catch-up on synthetic region files with an online game
// double that hands out a log of the test's own: when nothing is replayed,
// the restarts it boots, the silence of the replay and its closing line.
#include "src/online/catch_up.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/start/game_boot.h"
#include "tests/src/entry_fixture.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::test::TempDir;

// Replays a host's input log into a booted game and checks what the joiner sees and hears of it.
// joinerCatchUp asks the double whether it is a late joiner, takes the frames and restarts from
// joinLog, and hands each frame to applyInputs before closing with joinedAt. The double writes
// those calls down in order, so a test compares one list to know what was replayed and whether
// sound was on. Boots are counted in the captured log, and the closing line or the error goes to
// the fixture's lines.
struct JoinerDouble : vesk::OnlineGame {
  bool isJoiner = true;
  std::uint64_t late = 3;
  std::vector<vesk::net::Frame> frames = std::vector<vesk::net::Frame>(3);
  // Frame indexes of the log before which the game is booted again; an index listed twice means
  // two boots.
  std::vector<std::uint64_t> restarts;
  bool logOk = true;
  std::vector<std::string> calls;
  // Before the replayed frame of this index the game asks for a chapter
  // (-1 never), as a frame of the host's game may.
  int requestAt = -1, requested = -1;
  int applied = 0;

  bool connect(const vesk::net::NetArgs&, vesk::net::Settings&, std::string&, int) override { return true; }
  Session session() const override { return {}; }
  bool ready(vesk::game::Runtime&, std::string&, int) override { return true; }
  std::string finish(vesk::game::Runtime&, int) override { return ""; }
  void leave(int) override {}
  bool joiner() const override { return isJoiner; }
  std::uint64_t lateJoinFrames() const override { return late; }
  // The frames and restarts are filled in even when the log is reported as bad, so the caller must
  // go by the result and not by what it was given.
  bool joinLog(std::vector<vesk::net::Frame>& f, std::vector<std::uint64_t>& r, std::string& error) override {
    f = frames;
    r = restarts;
    if (!logOk) error = "the input log is cut short";
    return logOk;
  }
  void applyInputs(vesk::game::Runtime& rt, const vesk::net::Frame&) override {
    // The counter is compared before it is raised, so 0 stands for the first replayed frame.
    if (applied++ == requestAt) rt.requestedChapter = requested;
    // Notes the runtime's own frame number and whether it has a sound device at that moment, which
    // is how a replay that was not silenced would show.
    calls.push_back(std::string("frame ") + std::to_string(rt.frameNumber) + (rt.audio ? " with sound" : ""));
  }
  void joinedAt(std::uint64_t frames) override { calls.push_back(std::string("joined at ") + std::to_string(frames)); }
};

// Boots a real game from made-up region files and then puts the double in as its online game. Its
// raw pointer to the double is valid as long as the session keeps it.
struct CatchUpTest : vesk::test::EntryFixture {
  TempDir root, regions;
  JoinerDouble* online = nullptr;
  vesk::test::LogCapture log;  // each boot says "Whizzo Mode: Overkill"
  vesk::game::Audio audio;
  std::vector<std::string> lines;

  void SetUp() override {
    vesk::test::ArcadeRegions().write(regions.path().string());
    regions.write("copro_data.bin", std::string(0x400, '\0'));
    // A result of -1 means that the start goes on; anything else would be an exit code. The mode
    // chosen here gives every boot a log line that can be counted.
    ASSERT_EQ(parse({"--root", root.path().string(), "--regions", regions.path().string(), "--no-title",
                     "--whizzo-mode", "overkill"}),
              -1);
    ASSERT_EQ(vesk::prepareFolders(*s), -1);
    ASSERT_EQ(vesk::settle(*s), -1);
    ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
    // Drops the line of the boot just done, so the tests count the boots of the catch-up alone.
    log.clear();
    auto o = std::make_unique<JoinerDouble>();
    // The address is kept before ownership moves to the session.
    online = o.get();
    online->log = [this](const std::string& line) { lines.push_back(line); };
    s->online = std::move(o);
    rt().audio = &audio;
  }
  // Looked up at every call, so it follows whatever runtime a restart leaves in the session.
  vesk::game::Runtime& rt() { return *s->boot.host.runtime; }
  bool catchUp() {
    std::string error;
    const bool ok = vesk::joinerCatchUp(*s, error);
    if (!error.empty()) lines.push_back(std::string("error: ") + error);
    return ok;
  }
};

TEST_F(CatchUpTest, NothingIsReplayedOnTheHostOfflineOrForAJoinerAtFrameZero) {
  online->isJoiner = false;
  EXPECT_TRUE(catchUp());
  online->isJoiner = true;
  // Frame zero means the joiner was there from the start and has nothing to catch up with.
  online->late = 0;
  EXPECT_TRUE(catchUp());
  s->online.reset();
  EXPECT_TRUE(catchUp());
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(log.count("Whizzo Mode: "), 0) << "no boot";
}

TEST_F(CatchUpTest, TheLogIsReplayedSilentlyAndTheJoinerEntersAtItsEnd) {
  // The boot may have advanced the counter already, so the expected numbers are relative to it.
  const std::uint64_t before = rt().frameNumber;
  std::string logged;
  rt().logLine = [&logged](const std::string& line) { logged += line; };
  ASSERT_TRUE(catchUp());
  EXPECT_EQ(rt().frameNumber, before + 3);
  const std::vector<std::string> calls = {std::string("frame ") + std::to_string(before), std::string("frame ") + std::to_string(before + 1),
                                          "frame " + std::to_string(before + 2), "joined at 3"};
  EXPECT_EQ(online->calls, calls) << "no sound while it replays";
  EXPECT_EQ(rt().audio, &audio) << "the sound is back";
  EXPECT_TRUE(logged.empty()) << "the runtime logged nothing while it replayed";
  rt().logLine("after");
  EXPECT_EQ(logged, "after") << "and its log is back";
  ASSERT_EQ(lines.size(), 1u);
  // Just the beginning is compared, because the milliseconds after it vary from run to run.
  EXPECT_EQ(lines[0].rfind("caught up with the host's game: 3 frames in ", 0), 0u) << lines[0];
}

TEST_F(CatchUpTest, RestartsBootTheGameBeforeTheirFrame) {
  online->restarts = {0, 2, 2};
  ASSERT_TRUE(catchUp());
  EXPECT_EQ(log.count("Whizzo Mode: "), 3) << "once before frame 0, twice before frame 2";
  // Three replayed frames and the closing call; the restarts add no entries of their own.
  EXPECT_EQ(online->calls.size(), 4u);
}

// A chapter the replayed game asks for becomes the session's pending
// chapter: the host's restart after it boots that chapter on the joiner too.
TEST_F(CatchUpTest, AChapterTheReplayedGameRequestsIsTheOneTheNextRestartBoots) {
  // Five frames, with the request made at index 1 and the restart before index 3: chapter 2 has to
  // be kept across a frame until the restart boots it.
  online->frames.resize(5);
  online->requestAt = 1;
  online->requested = 2;
  online->restarts = {3};
  ASSERT_TRUE(catchUp());
  EXPECT_EQ(s->run.start.retryChapter, 2);
  EXPECT_EQ(rt().requestedChapter, -1) << "the runtime's request is taken";
  EXPECT_EQ(rt().mem.u8(vesk::port::A::kChapter), 2) << "the restart booted the requested chapter";
}

TEST_F(CatchUpTest, ALogThatDoesNotDecodeOrARestartThatFailsEndsTheStart) {
  online->logOk = false;
  EXPECT_FALSE(catchUp());
  EXPECT_EQ(lines, std::vector<std::string>{"error: the input log is cut short"});
  lines.clear();
  online->logOk = true;
  // The restart comes before index 1, so one frame is replayed before the boot fails.
  online->restarts = {1};
  TempDir empty;
  // An empty folder has no region files, which makes the restart's boot fail.
  s->run.regions = empty.path().string();
  EXPECT_FALSE(catchUp());
  EXPECT_EQ(lines, std::vector<std::string>{"error: the replay's restart failed"});
  ASSERT_NE(s->boot.host.runtime, nullptr) << "the failed boot left the replayed game";
  EXPECT_EQ(rt().audio, nullptr) << "its sound is not put back: the caller abandons the start";
  EXPECT_TRUE(online->calls.size() == 1 && online->calls[0].find("with sound") == std::string::npos);
}

TEST(CaughtUpLine, WholeMillisecondsTruncated) {
  // 850,900,000 nanoseconds are 850.9 ms, and the fraction is cut off, not rounded up to 851.
  EXPECT_EQ(vesk::caughtUpLine(34500, 850'900'000), "caught up with the host's game: 34500 frames in 850 ms");
}

}  // namespace
