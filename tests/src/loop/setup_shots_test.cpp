// The setup window's screenshot run over a scripted setup window on a real
// GL context: the steps in order, the skipped ones, each picture on its
// fourth ready frame, the two drops on the file boxes, the options page
// only once the PC box is checked, the lines and pictures pngcheck passes.
#include "src/loop/setup_shots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>

#include "render/gl.h"
#include "tests/support/files.h"
#include "tests/support/gl_context.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

// The setup window's side: what the run did to it.
struct Window {
  // The hooks append to this list as they are called, so the tests can compare the order of steps
  // as well as their presence. Drops go into the two lists below instead.
  std::vector<std::string> calls;
  std::map<int, int> checkingFor;  // box -> frames it still checks
  std::map<int, bool> checked;     // box -> its last check was seen to end
  std::vector<std::array<float, 2>> drops;
  std::vector<std::string> dropped;
  int page = -1;
  bool update = false;
  // The recording hooks capture this, so the Window has to outlive the run and keep its address. A
  // test that wants a fresh one assigns window = {} in place before it asks for the hooks.
  SetupShotHooks hooks() {
    SetupShotHooks h;
    h.open = [this](int mode) { calls.push_back("open " + std::to_string(mode)); };
    h.page = [this](int p) {
      page = p;
      calls.push_back("page " + std::to_string(p));
    };
    h.handle = [this](const SDL_Event& e, SDL_Window*) {
      if (e.type != SDL_EVENT_DROP_FILE) return false;
      drops.push_back({e.drop.x, e.drop.y});
      dropped.emplace_back(e.drop.data);
      // The drop is already in the list here, so a size of 1 means the first one: it starts a
      // two-frame check on box 0, a later one on box 1. Unlike checkZone, a drop leaves the
      // checked flag alone, so its end is logged only while that flag is still false.
      checkingFor[drops.size() == 1 ? 0 : 1] = 2;
      return true;
    };
    h.checkZone = [this](int box, const std::string& path) {
      calls.push_back("check " + std::to_string(box) + " " + path);
      checkingFor[box] = 3;
      checked[box] = false;
    };
    h.checking = [this](int box) {
      // Each call uses up one frame of the count: after checkZone sets 3, three calls return true
      // and the fourth returns false. The first comparison keeps the count from sinking below
      // zero.
      const bool still = checkingFor[box] > 0 && checkingFor[box]-- > 0;
      // The end of a check is logged once, on the first call that finds the box idle. A box that
      // was never checked is logged too, because a new key starts as 0 in one map and false in the
      // other.
      if (!still && !checked[box]) {
        checked[box] = true;
        calls.push_back("checked " + std::to_string(box));
      }
      return still;
    };
    h.choose = [this](const std::string& a, const std::string& p) { calls.push_back("choose " + a + " " + p); };
    h.installProgress = [this](float f, const std::string& t) {
      // The cast cuts the fraction off, so 0.469 is logged as 46.
      calls.push_back("progress " + std::to_string(static_cast<int>(f * 100)) + " " + t);
    };
    h.installDone = [this](const std::string& dir) { calls.push_back("done " + dir); };
    h.defaultInstallDir = [] { return std::string("/home/p/vesk"); };
    h.updateAvailable = [this] { return update; };
    h.whatsNew = [this](const std::string& t) { calls.push_back("whatsnew " + t); };
    return h;
  }
};

class SetupShotsTest : public test::GlTest {
 protected:
  test::TempDir dir;
  // Members are initialised in the order of their declaration, so this has to stay below dir.
  std::string folder = dir.path().string() + "/shots";
  std::FILE* out = std::tmpfile();
  Window window;
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
  }
  void TearDown() override { std::fclose(out); }
  SetupShotPaths paths(bool all) {
    SetupShotPaths p;
    p.arcade = "/d/arcade";
    p.pc = "/d/pc";
    p.pcNote = "/d/pc-note";
    p.pcBad = "/d/pc-bad";
    // With all false these three are empty or off, and the run then leaves out
    // 05b_files_vantor.png and 09_update.png.
    p.spanish = all ? "/d/es" : "";
    p.pcVantor = all ? "/d/vantor" : "";
    p.updateUrl = all;
    return p;
  }
  // Runs to the end; the frames it took.
  int runAll(SetupShots& shots, int limit = 1000) {
    int frames = 0;
    // The limit ends a run that would otherwise wait forever. The frame that returns false is not
    // counted.
    while (frames < limit && shots.frame(nullptr, kWidth, kHeight, out)) {
      ++frames;
      // Set after the frame that opened page 4 has returned, so updateAvailable() still answers
      // false within that frame and true from the next one on.
      if (window.page == 4) window.update = true;  // the update check answers later
    }
    return frames;
  }
};

TEST_F(SetupShotsTest, TwelveOrFourteenPicturesEachOnItsFourthReadyFrame) {
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all);
    // Both passes share this folder, so the first pass's pictures have to go before the second
    // counts its own. Reopening out does the same for the printed lines.
    std::filesystem::remove_all(folder);
    std::fclose(out);
    out = std::tmpfile();
    window = {};
    SetupShots shots(folder, dir.path().string(), paths(all), window.hooks());
    ASSERT_TRUE(shots.on());
    runAll(shots);
    // A finished run stays finished when it is asked again. A run that only stopped at the limit
    // of runAll would show up here.
    EXPECT_FALSE(shots.frame(nullptr, kWidth, kHeight, out)) << "over";
    std::vector<std::string> taken;
    for (const auto& e : std::filesystem::directory_iterator(folder)) taken.push_back(e.path().filename().string());
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken.size(), all ? 14u : 12u);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), "05b_files_vantor.png"), all ? 1 : 0);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), "09_update.png"), all ? 1 : 0);
    const std::string lines = test::textOf(out);
    EXPECT_NE(lines.find("SETUP SHOT: " + folder + "/01_welcome.png (64 x 48)\n"), std::string::npos);
    EXPECT_NE(lines.find("SETUP SHOT: " + folder + "/10_whatsnew.png (64 x 48)\n"), std::string::npos);
    for (const std::string& name : taken)
      EXPECT_EQ(test::runTool({"pngcheck", "-q", folder + "/" + name}), 0) << name;
  }
}

TEST_F(SetupShotsTest, AStepWithoutAWaitIsTakenOnItsFourthFrame) {
  SetupShots shots(folder, dir.path().string(), paths(false), window.hooks());
  for (int f = 1; f <= 3; ++f) {
    ASSERT_TRUE(shots.frame(nullptr, kWidth, kHeight, out));
    EXPECT_FALSE(std::filesystem::exists(folder + "/01_welcome.png")) << f;
  }
  ASSERT_TRUE(shots.frame(nullptr, kWidth, kHeight, out));
  EXPECT_TRUE(std::filesystem::exists(folder + "/01_welcome.png"));
  EXPECT_EQ(window.calls, (std::vector<std::string>{"open 0", "page 0"}))
      << "the next step is entered on the next frame";
}

TEST_F(SetupShotsTest, TheDropsLandOnTheFileBoxesAndTheOptionsWaitForThePcBox) {
  SetupShots shots(folder, dir.path().string(), paths(false), window.hooks());
  runAll(shots);
  ASSERT_EQ(window.drops.size(), 2u);
  // No window: the design size of 960 x 600.
  EXPECT_FLOAT_EQ(window.drops[0][0], 258.0f);
  EXPECT_FLOAT_EQ(window.drops[0][1], 307.0f);
  EXPECT_FLOAT_EQ(window.drops[1][0], 702.0f);
  EXPECT_FLOAT_EQ(window.drops[1][1], 307.0f);
  EXPECT_EQ(window.dropped, (std::vector<std::string>{"/d/arcade", "/d/pc"}));
  // Gives the index of the first call with exactly this text, or the size of the list when there
  // is none. A result below the size therefore means the call was made.
  const auto at = [&](const std::string& call) {
    return std::find(window.calls.begin(), window.calls.end(), call) - window.calls.begin();
  };
  // The whole text has to match, so the checks of /d/pc-note and /d/pc-bad are not taken for this
  // one.
  const auto options = at("page 3"), lastCheck = at("check 1 /d/pc");
  ASSERT_LT(lastCheck, static_cast<long>(window.calls.size()));
  // The search starts at the check of /d/pc, since an earlier check of the same box may have
  // logged its own end before it.
  const auto checkEnded = std::find(window.calls.begin() + lastCheck, window.calls.end(), "checked 1") - window.calls.begin();
  ASSERT_LT(checkEnded, static_cast<long>(window.calls.size()));
  EXPECT_GT(options, checkEnded) << "the options page once the PC box's check has ended";
  EXPECT_LT(at("choose /d/arcade /d/pc"), static_cast<long>(window.calls.size()));
  EXPECT_LT(at("progress 46 Importing mpr-19715.17"), static_cast<long>(window.calls.size()));
  EXPECT_LT(at("done /home/p/vesk"), static_cast<long>(window.calls.size()));
  EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "check 1 /d/vantor"), 0) << "skipped";
  EXPECT_EQ(window.calls.back(), "open 2") << "the what's-new page last";
}

TEST_F(SetupShotsTest, DropsScaleWithTheWindow) {
  SDL_Window* w = gl()->window();
  int width = 0, height = 0;
  SDL_GetWindowSize(w, &width, &height);
  SetupShots shots(folder, dir.path().string(), paths(false), window.hooks());
  // The loop stops after the first frame that brought a drop, so the count of 2 below also shows
  // that both drops arrive in the same frame.
  for (int i = 0; i < 20 && window.drops.empty(); ++i) shots.frame(w, kWidth, kHeight, out);
  ASSERT_EQ(window.drops.size(), 2u);
  // The design position is scaled by each side's own ratio: in a window 480 wide, 258 would become
  // 129.
  EXPECT_FLOAT_EQ(window.drops[0][0], 258.0f * static_cast<float>(width) / 960.0f);
  EXPECT_FLOAT_EQ(window.drops[1][0], 702.0f * static_cast<float>(width) / 960.0f);
  EXPECT_FLOAT_EQ(window.drops[1][1], 307.0f * static_cast<float>(height) / 600.0f);
}

TEST(SetupShotsOff, WithoutAFolderTheRunIsOff) {
  EXPECT_FALSE(SetupShots("", "/r", {}, {}).on());
}

}  // namespace
}  // namespace vesk
