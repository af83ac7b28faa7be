// The main loop's fixture with one folder of synthetic arcade region files
// for the whole suite, from which its games really boot and their views
// load.
#pragma once

#include <memory>
#include <string>

#include "tests/src/loop_fixture.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

struct RegionsLoopFixture : LoopFixture {
  static void SetUpTestSuite() {
    LoopFixture::SetUpTestSuite();
    regions() = std::make_unique<TempDir>();
    ArcadeRegions().write(regions()->path().string());
    regions()->write("copro_data.bin", std::string(0x400, '\0'));
  }
  static void TearDownTestSuite() {
    regions().reset();
    LoopFixture::TearDownTestSuite();
  }
  static std::unique_ptr<TempDir>& regions() {
    static std::unique_ptr<TempDir> r;
    return r;
  }
};

}  // namespace vesk::test
