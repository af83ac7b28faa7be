// The jukebox's command-line runs: the lengths child's hooks over the
// jukebox's cache files, the self-test run without an arcade sound board
// over PC files that give it nothing to play, and with the board when the
// lengths' children never end.
#include "src/tools/jukebox_tools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/audio/jukebox.h"
#include "src/menus/lengths_job.h"
#include "tests/src/entry_fixture.h"
#include "tests/src/fake_program.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

TEST(JukeboxTools, TheLengthsChildWritesTheJukeboxsOwnCacheFiles) {
  StartHooks hooks;
  bindJukeboxTools(hooks);
  ASSERT_TRUE(hooks.lengthsFile);
  ASSERT_TRUE(hooks.measureArcadeFile);
  EXPECT_EQ(hooks.lengthsFile("/cache", 2), game::Jukebox::lengthsFile("/cache", 2));
}

struct JukeboxTestRun : test::EntryFixture {};

TEST_F(JukeboxTestRun, WithoutTheArcadeBoardTheTestRunsOnThePcSoundsAndWritesItsReport) {
  test::TempDir dir;
  const std::string report = (dir.path() / "report").string();
  ASSERT_EQ(parse({"--jukebox-test", report, "--mute"}), -1);
  ASSERT_EQ(prepareFolders(*s), -1);
  s->settings.pc = dir.path().string();
  s->settings.arcade = (dir.path() / "no rom set").string();
  const int code = jukeboxTestRun(*s);
  EXPECT_NE(text(out).find("jukebox test: no arcade sound board ("), std::string::npos) << text(out);
  std::ifstream in(std::filesystem::path(report) / "jukebox_test.txt");
  std::string line, last;
  while (std::getline(in, line)) last = line;
  EXPECT_TRUE(last.starts_with("JUKEBOX TEST: ")) << last;
  EXPECT_EQ(code, last.ends_with(" 0 failed") ? 0 : 2) << last;
}

// The board runs the tone program; the lengths' children hang. At the
// wait's deadline (a virtual clock) the run says how many still run, ends
// them and exits 1 without testing anything.
TEST_F(JukeboxTestRun, LengthsThatNeverComeEndTheRunWithOne) {
  test::TempDir dir;
  const std::string report = (dir.path() / "report").string();
  ASSERT_EQ(parse({"--jukebox-test", report, "--mute"}), -1);
  ASSERT_EQ(prepareFolders(*s), -1);
  s->settings.pc = dir.path().string();
  s->run.regions = dir.path().string();  // chosen: the board's images are given below
  std::string program = test::readAll(std::filesystem::path(VESK_M68K_PROGRAMS) / "src_tone.bin");
  program.resize(512 * 1024, '\0');
  s->soundImages.program.assign(program.begin(), program.end());
  s->soundImages.samples.assign(8 * 1024 * 1024, 0);
  const test::FakeProgram hanging("exec sleep 60");
  test::VirtualClock clock;
  const std::uint64_t from = clock.now();
  EXPECT_EQ(jukeboxTestRun(*s, &clock, hanging.folder.c_str()), 1);
  EXPECT_EQ(clock.now() - from, LengthsJob::kWaitNs);
  EXPECT_NE(text(out).find("jukebox test: 4 length processes still run after 900 s: ended\n"), std::string::npos)
      << text(out);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(report) / "jukebox_test.txt")) << "nothing was tested";
}

}  // namespace
}  // namespace vesk
