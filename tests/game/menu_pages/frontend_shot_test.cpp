// The front-end screenshot harness: the canvas fitted into the picture, the
// picture as libpng reads it back, the environment's settings, the screens'
// pages and parameters, the failures and their messages, and the samples.
#include "game/menu_pages/frontend_shot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "game/modes/boss_mode.h"
#include "game/mods/mod_pack.h"
#include "game/settings/pad_settings.h"
#include "tests/support/menu_pc_files.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Sets an environment variable for the scope.
struct Env {
  std::string name;
  Env(const char* n, const char* value) : name(n) { setenv(n, value, 1); }
  ~Env() { unsetenv(name.c_str()); }
};

// An RGBA canvas whose pixel (x, y) is (x, y, x + y) with a half alpha.
Bytes canvasOf(int w, int h) {
  Bytes c(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &c[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>(x + y);
      p[3] = 128;
    }
  return c;
}

const std::uint8_t* at(const Bytes& rgb, int width, int x, int y) {
  return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
}

TEST(ShotPicture, AClassicCanvasFillsTheMiddleOfAWidePictureAndDoublesIntoATallOne) {
  const Bytes canvas = canvasOf(640, 480);
  const Bytes wide = shotPicture(canvas, 640, 480, 1280, 720);
  ASSERT_EQ(wide.size(), std::size_t{1280} * 720 * 3);
  for (int y : {0, 359, 719}) {
    EXPECT_EQ(at(wide, 1280, 159, y)[0] + at(wide, 1280, 159, y)[1] + at(wide, 1280, 159, y)[2], 0);
    EXPECT_EQ(at(wide, 1280, 1120, y)[0] + at(wide, 1280, 1120, y)[2], 0) << "160 black columns a side";
  }
  // 960 x 720 from x 160: output (x, y) takes canvas (x * 640 / 960, y * 480 / 720).
  EXPECT_EQ(at(wide, 1280, 160, 0)[2], 0);
  EXPECT_EQ(at(wide, 1280, 160 + 959, 719)[0], static_cast<std::uint8_t>(959 * 640 / 960));
  EXPECT_EQ(at(wide, 1280, 160 + 959, 719)[1], static_cast<std::uint8_t>(719 * 480 / 720));

  const Bytes tall = shotPicture(canvas, 640, 480, 1280, 960);
  for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {2, 3}, {1279, 959}, {641, 300}}) {
    const std::uint8_t* p = at(tall, 1280, x, y);
    EXPECT_EQ(p[0], static_cast<std::uint8_t>(x / 2)) << x << "," << y;
    EXPECT_EQ(p[1], static_cast<std::uint8_t>(y / 2)) << "each canvas pixel 2 x 2";
  }
  EXPECT_TRUE(shotPicture(canvas, 640, 480, 0, 720).empty()) << "a zero width: an empty picture";
  EXPECT_EQ(shotPicture(Bytes(7), 640, 480, 4, 2), Bytes(24, 0)) << "a short canvas: all black";
}

TEST(ShotSamples, RankRowsWhizzoNamesAndTheRangeText) {
  const std::vector<Frontend::RankRow> rows = shot::rankRows(3);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0].name, "DAA");
  EXPECT_EQ(rows[9].name, "MAA");
  EXPECT_EQ(rows[9].value, 22700);
  EXPECT_EQ(rows[9].detail, "-");
  EXPECT_EQ(rows[9].character, -1);
  EXPECT_EQ(shot::whizzoText(2), "Overkill");
  EXPECT_EQ(shot::whizzoText(7), "Off");
  EXPECT_EQ(shot::whizzoText(-1), "Off");
  LaunchConfig c;
  c.sights[1].style = 4;
  c.sights[1].colour = 2;
  c.sights[3].size = 5;
  EXPECT_EQ(shot::rangeText(2, c), "2|0,0,2|4,2,2|0,0,2|0,0,5");
}

TEST(ShotSamples, TheControllerPageShowsTheMixedKindsFieldsOfASamplePad) {
  LaunchConfig c;
  const Rows rows = shot::controllerRows(c);
  const std::vector<std::pair<std::string, std::string>> want = {
      {"Pad", "DualSense Wireless Controller"},
      {"Style", "Auto"},
      {"Fine Stick Sensitivity", "100%"},
      {"Gyro Sensitivity", "100%"},
      {"Trackpad Sensitivity", "100%"},
      {"Vertical", "100%"},
      {"Invert", "Off"},
      {"Sticks", "Default"},
      {"Stick Dead Zone", "8%"},
      {"Stick Curve", "Medium"},
      {"Gyro Smoothing", "Low"},
      {"Gyro Tightening", "Off"},
      {"Gyro Acceleration", "Off"},
      {"Gyro Space", "Player"},
      {"Shake to Reload", "Medium"},
      {"Shoot Button", "Auto"},
      {"Touchpad", "Auto"},
      {"Touchpad Click", "Reload"},
      {"Trigger Point", "15%"},
      {"Adaptive Trigger", "Medium"},
      {"Vibration: Hit", "Medium"},
      {"Vibration: Enemy Hit", "Light"},
      {"Vibration: Reload", "Light"},
      {"Feel Preset", "Balanced"},
      {"Aim Test", "Open >"},
  };
  ASSERT_GE(rows.size(), want.size() + 1);
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(rows[i].label, want[i].first) << i;
    ASSERT_TRUE(rows[i].value) << want[i].first;
    EXPECT_EQ(rows[i].value(), want[i].second) << want[i].first;
  }
  EXPECT_FALSE(rows[0].activate) << "the pad row does nothing";
  EXPECT_EQ(rows[want.size()].label, "Light Gun Calibration");
}

// The harness over PC files the front end loads.
struct FrontendShot : ::testing::Test {
  test::MenuPcFiles pc;
  test::TempDir out;
  std::optional<std::function<void(Frontend&)>> seen;

  void SetUp() override { pc.write(); }
  void TearDown() override { gShotAfter = nullptr; }
  // Runs the harness on a screen and hands `look` the front end after its
  // final frame.
  int shoot(int screen, std::function<void(Frontend&)> look = nullptr, const std::string& png = "",
            std::function<bool(Frontend&)> hook = nullptr) {
    gShotAfter = std::move(look);
    return frontendShot(pc.dir, png, 321, 222, 1280, 720, screen, hook);
  }
};

TEST_F(FrontendShot, ThePictureIsTheFinalFrameFittedAsLibpngReadsIt) {
  Bytes canvas;
  int w = 0, h = 0;
  const std::string path = (out.path() / "quit.png").string();
  testing::internal::CaptureStdout();
  ASSERT_EQ(shoot(21, [&](Frontend& f) {
              EXPECT_EQ(f.pageId, Frontend::kQuit);
              EXPECT_EQ(f.pointerX, 321) << "the hand at the cursor";
              f.render(canvas);
              w = f.canvasPixelsW();
              h = f.canvasPixelsH();
            }, path),
            0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "front end: main menu -> " + path + "\n");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
  image.format = PNG_FORMAT_RGB;
  Bytes read(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr), 0) << image.message;
  EXPECT_EQ(image.width, 1280u);
  EXPECT_EQ(image.height, 720u);
  EXPECT_EQ(read, shotPicture(canvas, w, h, 1280, 720));
}

TEST_F(FrontendShot, FailuresSayWhyAndWriteNothing) {
  const std::string path = (out.path() / "x.png").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(shoot(120, nullptr, path), 1);
  // (The loader's own log lines come first.)
  EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with("front end: nothing to shoot for screen 120\n"));
  EXPECT_EQ(shoot(120, nullptr, path, [](Frontend&) { return false; }), 1);
  EXPECT_FALSE(std::filesystem::exists(path));

  int built = 0;
  EXPECT_EQ(shoot(120, nullptr, "", [&](Frontend& f) {
              ++built;
              f.screenQuit();
              return true;
            }),
            0);
  EXPECT_EQ(built, 1);

  testing::internal::CaptureStderr();
  EXPECT_EQ(frontendShot((out.path() / "none").string(), path, 0, 0, 64, 48, 1, nullptr), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("front end: "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path)) << "a failed load writes nothing";

  const std::string folder = (out.path() / "folder").string();
  std::filesystem::create_directory(folder);
  testing::internal::CaptureStderr();
  EXPECT_EQ(shoot(21, nullptr, folder), 1);
  EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with("\nfront end: cannot write " + folder + "\n"));

  testing::internal::CaptureStderr();
  EXPECT_EQ(shoot(19, nullptr, path), 1);
  EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with("\nfront end: screen 19's page is not in this build\n"));
}

TEST_F(FrontendShot, TheBloodAndLookVariablesReadAsTheirRulesSay) {
  struct Case {
    const char* blood;
    std::uint32_t custom;
    int colour;
  };
  for (const Case& c : {Case{"FF0000", 0xFF0000u, 0}, Case{"3", 0xFFFFFFFFu, 3}, Case{"9", 0xFFFFFFFFu, 4},
                        Case{"-2", 0xFFFFFFFFu, 0}, Case{"ABCDEF1", 0xFFFFFFFFu, 0}}) {
    Env blood("VESK_FE_BLOOD", c.blood);
    EXPECT_EQ(shoot(1, [&](Frontend& f) {
                EXPECT_EQ(f.customBlood, c.custom) << c.blood;
                EXPECT_EQ(f.bloodColour, c.colour) << c.blood;
              }),
              0);
  }
  {
    Env regions("VESK_FE_REGIONS", "/the/regions");
    shoot(1, [](Frontend& f) { EXPECT_EQ(f.arcadeRegions, "/the/regions"); });
  }
  shoot(1, [](Frontend& f) { EXPECT_EQ(f.arcadeRegions, ""); });
  for (auto [value, style] : {std::pair{"Remake", 0}, {"remake", 1}}) {
    Env look("VESK_FE_STYLE", value);
    shoot(1, [style = style](Frontend& f) { EXPECT_EQ(f.style, style); });
  }
}

TEST_F(FrontendShot, ThePageParameterChoosesSeatsPlayersAndTheNameEntryTakesItsKeys) {
  for (auto [page, seat] : {std::pair{"9", 3}, {"-1", 0}, {"2", 2}}) {
    Env p("VESK_FE_PAGE", page);
    shoot(119, [seat = seat](Frontend& f) {
      EXPECT_EQ(f.rangeSeat, seat);
      EXPECT_EQ(f.rowsTitle, "Firing Range");
    });
  }
  for (auto [page, players] : {std::pair{"5", 2}, {"0", 2}, {"4", 4}}) {
    Env p("VESK_FE_PAGE", page);
    shoot(22, [players = players](Frontend& f) {
      EXPECT_EQ(f.pageId, Frontend::kPlayers);
      int n = 0, seats[4] = {};
      f.getSeats(n, seats);
      EXPECT_EQ(n, players);
      EXPECT_EQ(seats[2], 2) << "seat 3 a CPU Normal player";
    });
  }
  {
    Env keys("VESK_FE_NAME_KEYS", "AB<C#");
    testing::internal::CaptureStdout();
    shoot(15);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NAME ENTRY: name=AC\n");
  }
  shoot(118, [](Frontend& f) {
    EXPECT_TRUE(f.rows.empty()) << "no ragdoll mod: an empty list";
    EXPECT_EQ(f.rowsTitle, "More Options");
  });
  shoot(14, [](Frontend& f) {
    LaunchConfig c;
    const Rows none = menuModRows(c, {}, {}, {});
    ASSERT_EQ(f.rows.size(), none.size()) << "the Mods page from the sample over no packs";
    for (std::size_t i = 0; i < none.size(); ++i) EXPECT_EQ(f.rows[i].label, none[i].label);
  });
  Env page("VESK_FE_PAGE", "2");
  shoot(12, [](Frontend& f) {
    EXPECT_EQ(f.rowsCategory, 2);
    EXPECT_EQ(f.rowsTitle, menuCategoryName(2));
    EXPECT_EQ(f.rowsPage, 2);
  });
}

TEST_F(FrontendShot, TheFiringRangeShotsAreCountedAndPrinted) {
  Env flash("VESK_FE_TEAMFLASH", "3"), range("VESK_FE_RANGE", "1");
  testing::internal::CaptureStdout();
  int hits[4] = {}, shots[4] = {};
  shoot(119, [&](Frontend& f) {
    EXPECT_TRUE(f.rangeOn);
    EXPECT_EQ(f.rangeFlash, 3);
    std::copy(std::begin(f.rangeHits), std::end(f.rangeHits), hits);
    std::copy(std::begin(f.rangeShots), std::end(f.rangeShots), shots);
  });
  char line[96];
  std::snprintf(line, sizeof line, "range: hits %d %d %d %d, shots %d %d %d %d\n", hits[0], hits[1], hits[2],
                hits[3], shots[0], shots[1], shots[2], shots[3]);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
  // The second player fires 9.8 units from the second target's centre; the
  // fourth does not fire.
  EXPECT_EQ(hits[1], 1);
  EXPECT_EQ(shots[1], 1);
  EXPECT_EQ(shots[3], 0);
}

TEST_F(FrontendShot, TheBenchmarksRunTheirFramesAndTheListOfDdIsOpenInThePicture) {
  {
    Env dd("VESK_FE_DD", "0");
    shoot(10, [](Frontend& f) { EXPECT_TRUE(f.cdOpen()) << "the first row's list, open once"; });
  }
  Env act("VESK_FE_BENCH_ACT", "1"), log("VESK_FE_BENCH_LOG", ""), frames("VESK_FE_BENCH", "0");
  testing::internal::CaptureStdout();
  shoot(10, [](Frontend& f) {
    EXPECT_FALSE(f.cdOpen()) << "closed by the benchmark's last frame";
    EXPECT_FALSE(f.gpuLayers);
  });
  std::istringstream out(testing::internal::GetCapturedStdout());
  std::vector<std::string> lines;
  for (std::string line; std::getline(out, line);) lines.push_back(line.substr(0, line.find(" ms")));
  // Two frames a pass, each logged, then one frame a phase; the times vary
  // and are cut off.
  ASSERT_EQ(lines.size(), 2u + 1 + 2 + 1 + 4) << testing::PrintToString(lines);
  EXPECT_TRUE(lines[0].starts_with("  0: list 0 focus "));
  EXPECT_TRUE(lines[2].starts_with("front end: rows scrolled "));
  EXPECT_TRUE(lines[3].starts_with("  0: list 1 focus ")) << "the list opened";
  EXPECT_TRUE(lines[4].starts_with("  1: list 0 focus ")) << "and closed by Back";
  EXPECT_TRUE(lines[5].starts_with("front end: dropdown open / close "));
  EXPECT_TRUE(lines[6].starts_with("front end: still "));
  EXPECT_TRUE(lines[7].starts_with("front end: focus moving "));
  EXPECT_TRUE(lines[8].starts_with("front end: still (GPU layers, CPU part) "));
  EXPECT_TRUE(lines[9].starts_with("front end: focus moving (GPU layers, CPU part) "));
}

TEST_F(FrontendShot, TheJukeboxPageShowsTheSampleAndTurnsFromTheChosenRow) {
  Env chosen("VESK_FE_JBSEL", "1"), turn("VESK_FE_JBTURN", "4");
  shoot(20, [&](Frontend& f) {
    EXPECT_EQ(f.pageId, Frontend::kJukebox);
    const JukeboxText t = f.jukeboxText();
    EXPECT_EQ(t.rows.size(), 11u);
    EXPECT_EQ(t.rows.front().first, "Track 2");
    EXPECT_EQ(t.playing, 1);
    EXPECT_EQ(t.cursor, 4) << "turned to row 4";
  });
  EXPECT_EQ(gShotJbSel, 4);
  gShotJbSel = 1;
}

TEST_F(FrontendShot, TheBossTimesAndPcModeScoresComeFromTheirTablesAndTheScoresFile) {
  shoot(33, [](Frontend& f) {
    const std::vector<Frontend::RankRow> rows = f.bossTimeRows(3);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].detail, BossMode::timeText(rows[0].value));
    EXPECT_EQ(rows[0].character, -1);
  });
  EXPECT_TRUE(shot::bossTimeRows(7).empty()) << "no table for another boss";

  const std::string file = (out.path() / "pcmode_scores.txt").string();
  std::FILE* scores = std::fopen(file.c_str(), "w");
  std::fputs("5000 7 2 ZED\n", scores);
  std::fclose(scores);
  Env path("VESK_FE_PMSCORES", file.c_str());
  shoot(109, [](Frontend& f) {
    EXPECT_EQ(f.rankingTables.back(), "PC Mode");
    EXPECT_EQ(f.rankingTable, static_cast<int>(f.rankingTables.size()) - 1);
    const std::vector<Frontend::RankRow> rows = f.rankRowsFor(f.rankingTable);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].name, "ZED");
    EXPECT_EQ(rows[0].detail, "Stage 3");
    EXPECT_EQ(rows[0].value, 5000);
    EXPECT_EQ(rows[0].character, 7);
  });
}

TEST_F(FrontendShot, ThePcModePageTakesItsSeatsFromTheEnvironment) {
  {
    Env chars("VESK_FE_PCCHARS", "2,0,7,3");
    Env seats("VESK_FE_PCSEATS", "4,3,8");
    EXPECT_EQ(shoot(116, [](Frontend& f) {
                EXPECT_EQ(f.pageId, Frontend::kPcMode);
                EXPECT_EQ(f.pcPanels, 4);
                EXPECT_EQ(f.pcPick[0], 2);
                EXPECT_EQ(f.pcPick[1], 2) << "an empty seat gets its default";
                EXPECT_EQ(f.pcPick[2], 7);
                EXPECT_EQ((std::array<int, 4>{f.pcReady[0], f.pcReady[1], f.pcReady[2], f.pcReady[3]}),
                          (std::array<int, 4>{1, 1, 0, 1}))
                    << "seats 1 and 2 shown ready, seat 4 the computer's";
                EXPECT_EQ(f.pcCpu[3], 1);
              }),
              0);
  }
  EXPECT_EQ(shoot(116, [](Frontend& f) {
              EXPECT_EQ(f.pcPanels, 2);
              EXPECT_EQ(f.pcPick[0], 1);
            }),
            0);
}

}  // namespace
}  // namespace vesk::game
