// --frontend-shot from the command line's options: the window size given or
// 1280 x 720, the look of --menu-style handed to the harness (else the
// caller's), its result; the
// Gallery, Scenes and mod-settings screens through the parsed options, a
// picture without pixels refused, and the main menu in the rainbow blood
// mod's colours through the wired program.
#include "src/tools/frontend_shot_tool.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/menu_pages/frontend_shot.h"
#include "lang/language.h"
#include "src/start/options.h"
#include "src/program.h"
#include "src/start/startup.h"
#include "src/typing/typing_session.h"
#include "tests/lang/language_fixture.h"
#include "tests/src/entry_fixture.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/menu_pc_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

// The width and height of a PNG file's header.
std::pair<int, int> pngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char b[24] = {};
  in.read(reinterpret_cast<char*>(b), sizeof b);
  const auto be = [&b](int at) { return b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]; };
  return {be(16), be(20)};
}

// The tool in a settings folder of the test's own: the PC check's cache it
// writes and the arcade regions it looks for there are the test's, never the
// player's.
struct FrontendShotTool : ::testing::Test {
  test::TempDir prefs;
  test::ScopedEnvValue prefDir{"VESK_PREF_DIR", prefs.path().c_str()};
};

TEST_F(FrontendShotTool, TheWindowSizeOrTheDefault) {
  test::MenuPcFiles pc;
  pc.write();
  test::TempDir out;
  game::LaunchConfig settings;
  settings.pc = pc.dir;
  RunOptions run;
  run.frontendShot = (out.path() / "menu.png").string();
  run.frontendScreen = 21;
  testing::internal::CaptureStdout();
  EXPECT_EQ(frontendShotTool(run, settings), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(pngSize(run.frontendShot), std::make_pair(1280, 720));
  EXPECT_TRUE(std::filesystem::is_regular_file(prefs.file("pc_files.tsv"))) << "the check's cache";

  run.sizeGiven = true;
  run.width = 320;
  run.height = 200;
  testing::internal::CaptureStdout();
  EXPECT_EQ(frontendShotTool(run, settings), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(pngSize(run.frontendShot), std::make_pair(320, 200));

  settings.pc = (out.path() / "no pc files").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(frontendShotTool(run, settings), 1);
  testing::internal::GetCapturedStderr();
  unsetenv("VESK_FE_STYLE");
}

TEST_F(FrontendShotTool, TheRunsArcadeRegionsUnlessTheCallerNamedSome) {
  test::MenuPcFiles pc;
  pc.write();
  test::TempDir out;
  game::LaunchConfig settings;
  settings.pc = pc.dir;
  RunOptions run;
  run.frontendShot = (out.path() / "menu.png").string();
  run.frontendScreen = 21;
  unsetenv("VESK_FE_REGIONS");
  for (const char* regions : {"", "/the/run's/regions"}) {
    run.regions = regions;
    testing::internal::CaptureStdout();
    EXPECT_EQ(frontendShotTool(run, settings), 0);
    testing::internal::GetCapturedStdout();
  }
  EXPECT_STREQ(std::getenv("VESK_FE_REGIONS"), "/the/run's/regions");
  setenv("VESK_FE_REGIONS", "/the/caller's", 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(frontendShotTool(run, settings), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_STREQ(std::getenv("VESK_FE_REGIONS"), "/the/caller's");
  unsetenv("VESK_FE_REGIONS");
  unsetenv("VESK_FE_STYLE");
}

// Screen 120 shot by the tool with the page's rows read back from the front
// end after its last frame; the tool's standard output.
struct CustomPageShot {
  test::MenuPcFiles pc;
  test::TempDir out;
  game::LaunchConfig settings;
  RunOptions run;
  std::string title, printed;
  std::vector<std::string> labels, values;
  int category = 0;

  CustomPageShot() {
    pc.write();
    settings.pc = pc.dir;
    run.frontendShot = (out.path() / "page.png").string();
    run.frontendScreen = 120;
    game::gShotAfter = [this](game::Frontend& f) {
      title = f.rowsTitle;
      category = f.rowsCategory;
      labels.clear();
      values.clear();
      for (const game::Frontend::Extra& row : f.rows) {
        labels.push_back(row.label);
        values.push_back(row.value ? row.value() : "");
      }
      if (f.rowsBack) f.rowsBack();  // leads nowhere
    };
  }
  ~CustomPageShot() {
    game::gShotAfter = nullptr;
    for (const char* name : {"VESK_FE_QWEL", "VESK_FE_ONLINE", "VESK_FE_STYLE"}) unsetenv(name);
  }
  int shoot() {
    title.clear();
    testing::internal::CaptureStdout();
    const int code = frontendShotTool(run, settings);
    printed = testing::internal::GetCapturedStdout();
    return code;
  }
};

TEST_F(FrontendShotTool, EachTypingPageOfScreen120WithItsTitleAndRows) {
  CustomPageShot shot;
  gQwelFolder = (shot.out.path() / "").string();  // no statistics of the player's
  gQwelSession = {};  // nor of a session an earlier test in this process typed
  const std::vector<std::string> options = {"Live WPM / Accuracy", "Practice Your Misses", "Word Packs",
                                            "Mutators",            "Speak the Words",      "Statistics"};
  struct Case {
    const char* value;
    std::string title;
    std::vector<std::string> first;  // the first rows
    const char* live;                // the live line's value on the options page
  } cases[] = {
      {"0", "Keyfright 0", options, "Off"},
      {"3", "Keyfright 0", options, "On"},
      {"1", "Keyfright 0", options, "Off"},
      {"2", "Typing Statistics", {"Session: WPM", "Session: Accuracy", "Session: Words"}, nullptr},
      {"4", "Word Packs", {"Built-in Words"}, nullptr},
      {"5", "Mutators", {"Long Words Only", "Short Words Only", "One Life", "No Backspace", "Double Speed",
                         "Reversed Words"}, nullptr},
      {"3", "Keyfright 0", options, "On"},
  };
  for (const Case& c : cases) {
    setenv("VESK_FE_QWEL", c.value, 1);
    ASSERT_EQ(shot.shoot(), 0) << c.value;
    EXPECT_EQ(shot.title, c.title) << c.value;
    EXPECT_EQ(shot.category, -1) << c.value;
    ASSERT_GE(shot.labels.size(), c.first.size()) << c.value;
    EXPECT_EQ(std::vector<std::string>(shot.labels.begin(), shot.labels.begin() + c.first.size()), c.first)
        << c.value;
    if (c.live) {
      EXPECT_EQ(shot.values[0], c.live) << c.value;
    }
    EXPECT_EQ(shot.printed.find("TEXT"), std::string::npos) << "the typing pages print no rows";
  }
  setenv("VESK_FE_QWEL", "2", 1);
  ASSERT_EQ(shot.shoot(), 0);
  EXPECT_EQ(shot.values[0], "0.0") << "a session without typing";
  EXPECT_EQ(shot.labels.back(), "Reset Statistics");
  gQwelFolder.clear();
}

TEST_F(FrontendShotTool, AnOnlineSampleScreenPrintsItsRowsAsTheTextFormShowsThem) {
  CustomPageShot shot;
  // Rows that act are shown as buttons; values start at column 24 of the row.
  const struct {
    const char* screen;
    std::string lines;
  } cases[] = {
      {"main",
       "TEXT  19|    [ Host a Game ]\n"
       "TEXT  19|    [ Join a Game ]\n"
       "TEXT  34|    [ Your Name ]           Player\n"
       "TEXT  40|    [ In-game Info ]        Small (Ping)\n"
       "TEXT  30|    [ Address Lookup ]      On\n"},
      {"fail-password",
       "TEXT  80|    Wrong code: the host refused it. Check the code with the host (or paste it).\n"
       "TEXT   5|     \n"
       "TEXT  12|    [ Back ]\n"},
  };
  for (const auto& c : cases) {
    setenv("VESK_FE_ONLINE", c.screen, 1);
    ASSERT_EQ(shot.shoot(), 0) << c.screen;
    // The rows, then the harness's own line of the picture.
    EXPECT_EQ(shot.printed, c.lines + "front end: main menu -> " + shot.run.frontendShot + "\n") << c.screen;
    EXPECT_EQ(shot.title, "Online Co-op") << c.screen;
  }
}

TEST_F(FrontendShotTool, Screen120WithoutAPageOrWithAnUnknownSampleShootsNothing) {
  CustomPageShot shot;
  for (const char* online : {static_cast<const char*>(nullptr), "no-such-screen"}) {
    if (online) setenv("VESK_FE_ONLINE", online, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(shot.shoot(), 1) << (online ? online : "unset");
    EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with("front end: nothing to shoot for screen 120\n"));
    EXPECT_EQ(shot.printed, "");
  }
}

// The tool run over the options of a command line, with the PC files of
// the settings and the line's overrides written over them, as the program
// merges them; the picture's folder is the fixture's own.
struct ShotFromTheCommandLine : test::EntryFixture {
  test::MenuPcFiles pc;
  test::TempDir pictures;
  std::string png = pictures.file("o.png");
  game::LaunchConfig settings;
  std::string title;

  ShotFromTheCommandLine() {
    pc.write();
    settings.pc = pc.dir;
    game::gShotAfter = [this](game::Frontend& f) { title = f.rowsTitle; };
  }
  ~ShotFromTheCommandLine() override {
    game::gShotAfter = nullptr;
    unsetenv("VESK_FE_STYLE");
  }
  int shoot(std::vector<std::string> args) {
    EXPECT_EQ(parse(std::move(args)), -1);
    game::LaunchConfig merged = settings;
    applyOverrides(run.settings, merged);
    testing::internal::CaptureStdout();
    const int code = frontendShotTool(run, merged);
    testing::internal::GetCapturedStdout();
    return code;
  }
  // The PNG's RGB pixels as libpng reads them; none when it does not.
  std::vector<png_byte> decodedRgb() const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    return pixels;
  }
  // The size of the PNG as libpng reads it; 0 x 0 when it does not.
  std::pair<int, int> decoded() const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) return {0, 0};
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {0, 0};
    return {static_cast<int>(image.width), static_cast<int>(image.height)};
  }
};

TEST_F(ShotFromTheCommandLine, TheGalleryAndScenesScreensInBothLooks) {
  for (const char* look : {"classic", "remake"}) {
    for (const char* screen : {"17", "19"}) {
      ASSERT_EQ(shoot({"--frontend-shot", png, "--frontend-screen", screen, "--menu-style", look}),
                0)
          << screen << " look " << look;
      EXPECT_EQ(decoded(), std::make_pair(1280, 720)) << screen << " look " << look;
      std::filesystem::remove(png);
    }
  }
}

// The remake Scenes page at 1280 x 720: 852 units at 1.5 pixels a unit, the
// list's column at 219 (318 wide), its first scene chosen, the detail at
// 567. The places below are those of the reviewed picture.
TEST_F(ShotFromTheCommandLine, TheRemakeScenesPageShowsTheChosenRowsShadeAndTheHeadingsRules) {
  ASSERT_EQ(shoot({"--frontend-shot", png, "--frontend-screen", "19", "--menu-style", "remake"}),
            0);
  const std::vector<png_byte> rgb = decodedRgb();
  ASSERT_EQ(rgb.size(), std::size_t{1280} * 720 * 3);
  const auto at = [&rgb](int x, int y) { return &rgb[(std::size_t(y) * 1280 + std::size_t(x)) * 3]; };
  // The chosen row (units 58 to 75): its bright edge from x - 4, its shade
  // fading out to the right over the page's dark.
  EXPECT_GT(at(324, 95)[0], 180) << "the edge";
  EXPECT_LT(at(324, 95)[1], 50);
  EXPECT_GT(at(400, 95)[0], at(740, 95)[0] + 20) << "the shade fades";
  EXPECT_GT(at(400, 95)[0], at(400, 130)[0] + 20) << "the row alone";
  // The first heading's rule under its top at 40 (unit 56), a tenth of
  // white over the dark: grey, where the rows above and below are not.
  EXPECT_GT(at(400, 84)[1], at(400, 80)[1] + 10);
  EXPECT_GT(at(400, 84)[1], at(400, 87)[1] + 10);
  // The detail's rule under its title (unit 68), red fading to the right.
  EXPECT_GT(at(860, 102)[0], 120);
  EXPECT_GT(at(860, 102)[0], at(1200, 102)[0] + 60);
  EXPECT_LT(at(860, 97)[0], 30) << "no paper behind the title";
}

// The look the front end draws: --menu-style's, else the caller's
// VESK_FE_STYLE (unset: classic); the stored look never overrides either.
TEST_F(ShotFromTheCommandLine, TheMenuStyleOptionOrTheCallersLook) {
  struct Case {
    std::vector<std::string> option;
    const char* caller;
    int stored, drawn;
  };
  const Case cases[] = {
      {{}, nullptr, 1, 0},
      {{}, "remake", 0, 1},
      {{"--menu-style", "remake"}, "classic", 0, 1},
      {{"--menu-style", "classic"}, "remake", 1, 0},
  };
  int drawn = -1;
  game::gShotAfter = [&drawn](game::Frontend& f) { drawn = f.style; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller ? c.caller : "unset");
    SCOPED_TRACE(c.option.empty() ? "no option" : c.option[1]);
    if (c.caller)
      setenv("VESK_FE_STYLE", c.caller, 1);
    else
      unsetenv("VESK_FE_STYLE");
    settings.menustyle = c.stored;
    std::vector<std::string> args = {"--frontend-shot", png, "--frontend-screen", "21"};
    args.insert(args.end(), c.option.begin(), c.option.end());
    drawn = -1;
    ASSERT_EQ(shoot(args), 0);
    EXPECT_EQ(drawn, c.drawn);
  }
}

TEST_F(ShotFromTheCommandLine, APictureWithoutPixelsIsNotWritten) {
  for (const char* size : {"0x720", "1280x0"}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(shoot({"--frontend-shot", png, "--frontend-screen", "21", "--size", size}), 1) << size;
    EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with("front end: cannot write " + png + "\n")) << size;
    EXPECT_FALSE(std::filesystem::exists(png)) << size;
  }
}

TEST_F(ShotFromTheCommandLine, ADataRootsRagdollPackTitlesTheModSettingsScreen) {
  test::LangRoot root;
  root.dir.write("data/mods/Floppy/mod.ini", "name = Floppy Friends\ntype = ragdoll\n");
  // The harness searches the mods once a process: a fresh one sees this root.
  test::inFreshProcess([&] {
    lang::setDataDirs({root.root()});
    EXPECT_EQ(shoot({"--frontend-shot", png, "--frontend-screen", "118"}), 0);
    EXPECT_EQ(title, "Floppy Friends");
  });
}

// `vesk --frontend-shot --menu-style remake` as main runs it, the program
// wired: the main menu over the run's settings in launcher.ini, which switch
// the rainbow blood mod and its menu option.
struct ShotThroughTheProgram : FrontendShotTool {
  test::MenuPcFiles pc;
  test::TempDir pictures;

  ShotThroughTheProgram() { pc.write(); }
  ~ShotThroughTheProgram() override { unsetenv("VESK_FE_STYLE"); }
  // The picture's bytes for launcher.ini's mod lines.
  std::string shoot(const std::string& modLines, const std::string& name) {
    prefs.write("launcher.ini", "pc=" + pc.dir + "\n" + modLines);
    const std::string png = pictures.file(name);
    Program p;
    wireProgram(p);
    std::vector<std::string> args = {"vesk",    "--frontend-shot", png,     "--size",
                                     "640x360", "--menu-style",    "remake"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(parseCommandLine(static_cast<int>(argv.size()), argv.data(), p.run, p.parts.entry, p.start.netError,
                               out, err),
              -1);
    p.start.out = out;
    p.start.err = err;
    EXPECT_EQ(prepareFolders(p.start), -1);
    EXPECT_EQ(settle(p.start), -1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(runSettingsTools(p.start), 0) << name;
    testing::internal::GetCapturedStdout();
    std::fclose(out);
    std::fclose(err);
    return test::readAll(png);
  }
};

// The regions a game start leaves in the settings folder are the shot's
// when the command line names none: the shot's front end draws the remake
// look's blood pictures from them.
TEST_F(ShotThroughTheProgram, TheSettingsFoldersArcadeRegionsAreTheShotsWithoutRegionsGiven) {
  unsetenv("VESK_FE_REGIONS");
  std::string taken = "unset";
  game::gShotAfter = [&taken](game::Frontend& f) { taken = f.arcadeRegions; };
  shoot("menustyle=1\n", "without.png");
  EXPECT_EQ(taken, "") << "no regions to guess";
  const std::string regions = prefs.file("arcade_regions");
  std::filesystem::create_directories(regions);
  test::ArcadeRegions().write(regions);
  shoot("menustyle=1\n", "with.png");
  game::gShotAfter = nullptr;
  unsetenv("VESK_FE_REGIONS");
  EXPECT_EQ(std::filesystem::path(taken), std::filesystem::path(regions));
}

TEST_F(ShotThroughTheProgram, TheRainbowBloodModsMenuOptionColoursTheMainMenu) {
  const std::string rainbow =
      shoot("mods=rainbow-blood\nmodset.rainbow-blood.menu=Rainbow\n", "rainbow.png");
  const std::string menuOff = shoot("mods=rainbow-blood\nmodset.rainbow-blood.menu=Off\n", "menu-off.png");
  const std::string off = shoot("", "off.png");
  ASSERT_FALSE(off.empty());
  EXPECT_NE(rainbow, off);
  EXPECT_EQ(menuOff, off);
}

}  // namespace
}  // namespace vesk
