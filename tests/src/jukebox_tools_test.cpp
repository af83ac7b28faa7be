// The jukebox's command-line runs: the lengths child's hooks over the
// jukebox's cache files, and the self-test run without an arcade sound
// board over PC files that give it nothing to play.
#include "src/jukebox_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/audio/jukebox.h"
#include "tests/src/entry_fixture.h"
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

}  // namespace
}  // namespace vesk
