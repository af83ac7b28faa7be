// VR at start: the scene's data folder among the data roots, the back ends
// this build does not have, a scene that cannot be built and one that is.
#include "src/start/vr_start.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "src/start/run_options.h"
#include "tests/src/entry_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::test::TempDir;

struct Scene : vesk::VrScene {
  std::string error;
  bool init(std::string& why) override {
    why = error;
    return error.empty();
  }
  bool pacesFrames() const override { return false; }
  bool arcadeSort() const override { return true; }
  bool menuPanel() const override { return false; }
};

std::string textOf(std::FILE* f) { return vesk::test::EntryFixture::text(f); }

TEST(VrStart, TheFirstRootWithTheScenesDataIsUsed) {
  TempDir first, second, third;
  second.write("data/vr/vr.ini", "");
  third.write("data/vr/vr.ini", "");
  const std::string a = first.path().string(), b = second.path().string(), c = third.path().string();
  EXPECT_EQ(vesk::vrDataDir({a, b, c}), b + "/data/vr");
  EXPECT_EQ(vesk::vrDataDir({a}), a + "/data/vr") << "the first root's, though it is not there";
  EXPECT_EQ(vesk::vrDataDir({}), "data/vr");
}

TEST(VrStart, BackEndsThatAreNotThereSayWhy) {
  const struct {
    const char* backend;
    const char* line;
  } cases[] = {
      {"openxr", "vr: backend \"openxr\" not available (built without VESK_OPENXR: docs/vr.md)"},
      {"oculus", "vr: backend \"oculus\" not available (use preview or openxr)"},
  };
  for (const auto& c : cases) {
    vesk::test::LogCapture log;
    vesk::RunOptions run;
    run.vrBackend = c.backend;
    std::unique_ptr<vesk::VrScene> scene;
    std::FILE* out = std::tmpfile();
    EXPECT_FALSE(vesk::vrStart({}, run, "data/vr", scene, out));
    EXPECT_TRUE(log.has(c.line)) << c.backend;
    EXPECT_EQ(run.vrBackend, "") << "the run goes on flat";
    EXPECT_EQ(scene, nullptr);
    EXPECT_EQ(textOf(out), "");
    std::fclose(out);
  }
}

TEST(VrStart, TheSceneIsMadeWithTheRunsChoicesOrSaysWhyNot) {
  vesk::RunOptions run;
  run.vrBackend = "preview";
  run.vrEye = 1;
  run.vrSet = {"menu_panel=on"};
  run.vrHeadSet = true;
  run.vrHead = {0.5f, 1.5f, -2};
  run.vrTest = true;
  vesk::SessionHooks hooks;
  vesk::VrStart seen;
  std::string error = "the scene's shaders do not build";
  hooks.vr = [&](const vesk::VrStart& start) {
    seen = start;
    auto scene = std::make_unique<Scene>();
    scene->error = error;
    return scene;
  };
  vesk::test::LogCapture log;
  std::unique_ptr<vesk::VrScene> scene;
  std::FILE* out = std::tmpfile();
  EXPECT_FALSE(vesk::vrStart(hooks, run, "/d/data/vr", scene, out));
  EXPECT_TRUE(log.has("vr: the scene's shaders do not build"));
  EXPECT_EQ(scene, nullptr);
  EXPECT_EQ(run.vrBackend, "") << "the run goes on flat";

  run.vrBackend = "preview";
  error.clear();
  ASSERT_TRUE(vesk::vrStart(hooks, run, "/d/data/vr", scene, out));
  EXPECT_NE(scene, nullptr);
  EXPECT_EQ(textOf(out), "vr: preview backend on (/d/data/vr)\n");
  EXPECT_EQ(seen.backend, "preview");
  EXPECT_EQ(seen.dataFolder, "/d/data/vr");
  EXPECT_EQ(seen.eye, 1);
  EXPECT_EQ(seen.settings, std::vector<std::string>{"menu_panel=on"});
  EXPECT_TRUE(seen.headSet);
  EXPECT_EQ(seen.head[1], 1.5f);
  EXPECT_TRUE(seen.test);
  std::fclose(out);
}

}  // namespace
