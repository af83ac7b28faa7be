// A headless run's start-up over synthetic arcade regions: a data root and
// the regions folder of the test's own, the arguments parsed and settled
// with a silent audio, ready for the run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/startup.h"
#include "tests/src/entry_fixture.h"
#include "tests/src/silent_audio.h"
#include "tests/support/arcade_regions.h"

namespace vesk::test {

struct HeadlessFixture : EntryFixture {
  TempDir root, regions;

  HeadlessFixture() {
    ArcadeRegions().write(regions.path().string());
    regions.write("copro_data.bin", std::string(0x400, '\0'));
  }
  // The whole command line: the root, no title, the regions and args.
  std::vector<std::string> settleRun(const std::vector<std::string>& args) {
    std::vector<std::string> full = {"--root", root.path().string(), "--no-title", "--regions",
                                     regions.path().string()};
    full.insert(full.end(), args.begin(), args.end());
    EXPECT_EQ(parse(full), -1);
    EXPECT_EQ(prepareFolders(*s), -1);
    EXPECT_EQ(settle(*s), -1);
    s->audio = std::make_unique<SilentAudio>();
    return full;
  }
};

}  // namespace vesk::test
