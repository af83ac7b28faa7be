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
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "game/frontend/gallery_text.h"
#include "game/gallery/pc_portraits.h"
#include "game/input/pad_style.h"
#include "game/modes/boss_mode.h"
#include "game/mods/builtin_packs.h"
#include "game/mods/mod_pack.h"
#include "game/sceneview/scene_table.h"
#include "game/sceneview/scene_view.h"
#include "game/settings/pad_settings.h"
#include "tests/support/menu_pc_files.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Sets an environment variable for the scope.
struct Env {
  // A copy of the name, because the destructor needs it after the caller's pointer may be gone.
  std::string name;
  Env(const char* n, const char* value) : name(n) { setenv(n, value, 1); }
  // The variable is removed, not put back to an earlier value. Two of these for one name must
  // therefore not be nested: the end of the inner one would also unset the outer one's.
  ~Env() { unsetenv(name.c_str()); }
};

// An RGBA canvas whose pixel (x, y) is (x, y, x + y) with a half alpha.
Bytes canvasOf(int w, int h) {
  // Widened before multiplying, so that the size is not computed in int.
  Bytes c(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &c[(static_cast<std::size_t>(y) * w + x) * 4];
      // The bytes wrap at 256, so column 300 holds 44. Expected values in the tests go through the
      // same cast.
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>(x + y);
      p[3] = 128;
    }
  return c;
}

// Points at the three RGB bytes of a pixel in a packed picture. There is no bounds check, and the
// pointer lasts only as long as the vector's storage.
const std::uint8_t* at(const Bytes& rgb, int width, int x, int y) {
  return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
}

TEST(ShotCompose, AClassicCanvasFillsTheMiddleOfAWidePictureAndDoublesIntoATallOne) {
  const Bytes canvas = canvasOf(640, 480);
  const Bytes wide = shotCompose(canvas, 640, 480, 1280, 720, 1, nullptr);
  ASSERT_EQ(wide.size(), std::size_t{1280} * 720 * 3);
  // The scale is the smaller of 1280 / 640 and 720 / 480, so 1.5, and the page is 960 wide. Column
  // 159 is the last black one on the left and 1120 (160 + 960) the first on the right.
  for (int y : {0, 359, 719}) {
    EXPECT_EQ(at(wide, 1280, 159, y)[0] + at(wide, 1280, 159, y)[1] + at(wide, 1280, 159, y)[2], 0);
    EXPECT_EQ(at(wide, 1280, 1120, y)[0] + at(wide, 1280, 1120, y)[2], 0) << "160 black columns a side";
  }
  // 960 x 720 from x 160: output (x, y) takes canvas (x * 640 / 960, y * 480 / 720).
  EXPECT_EQ(at(wide, 1280, 160, 0)[2], 0);
  // The last page pixel takes canvas column 639 and row 479, which the canvas stores as 127 and
  // 223.
  EXPECT_EQ(at(wide, 1280, 160 + 959, 719)[0], static_cast<std::uint8_t>(959 * 640 / 960));
  EXPECT_EQ(at(wide, 1280, 160 + 959, 719)[1], static_cast<std::uint8_t>(719 * 480 / 720));
  // Canvas pixel (200, 133): its blue is 333, stored as 77.
  EXPECT_EQ(at(wide, 1280, 160 + 300, 200)[2], static_cast<std::uint8_t>(300 * 640 / 960 + 200 * 480 / 720))
      << "the RGB copied, its alpha of 128 ignored";

  const Bytes tall = shotCompose(canvas, 640, 480, 1280, 960, 1, nullptr);
  // Odd and even positions both appear, so a shift by one output pixel would show: (1, 1) must
  // still be canvas pixel (0, 0), and (641, 300) is (320, 150).
  for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {2, 3}, {1279, 959}, {641, 300}}) {
    const std::uint8_t* p = at(tall, 1280, x, y);
    EXPECT_EQ(p[0], static_cast<std::uint8_t>(x / 2)) << x << "," << y;
    EXPECT_EQ(p[1], static_cast<std::uint8_t>(y / 2)) << "each canvas pixel 2 x 2";
  }
  EXPECT_TRUE(shotCompose(canvas, 640, 480, 0, 720, 1, nullptr).empty()) << "a zero width: an empty picture";
  // Seven bytes cannot hold 640 x 480 RGBA pixels; the result keeps the requested size, 4 x 2 x 3
  // = 24 zero bytes.
  EXPECT_EQ(shotCompose(Bytes(7), 640, 480, 4, 2, 1, nullptr), Bytes(24, 0)) << "a short canvas: all black";
}

TEST(ShotCompose, AClassicPageOverTheBackdropIsBlendedByItsAlpha) {
  // The same half alpha that is ignored over black counts here, because a backdrop is given.
  const Bytes canvas = canvasOf(2, 2);  // alpha 128
  Bytes backdrop(2 * 2 * 3);
  for (std::size_t i = 0; i < backdrop.size(); i += 3) {
    backdrop[i] = 10;
    backdrop[i + 1] = 20;
    backdrop[i + 2] = 30;
  }
  // Canvas and picture have the same size, so only the blending can change a value.
  const Bytes picture = shotCompose(canvas, 2, 2, 2, 2, 1, &backdrop);
  ASSERT_EQ(picture.size(), backdrop.size());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      const std::uint8_t c[3] = {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x + y)};
      const int p[3] = {10, 20, 30};
      // The weights 128 and 127 add up to 255, and the 127 added before the division rounds. Red
      // at x = 1 over 10 is (128 + 1270 + 127) / 255 = 5.
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(at(picture, 2, x, y)[k], (c[k] * 128 + p[k] * 127 + 127) / 255) << x << "," << y << "," << k;
    }
  // Outside the fitted page the backdrop stays as it is.
  const Bytes grey(4 * 2 * 3, 77);
  // A 2 x 2 page in a 4 x 2 picture covers columns 1 and 2, so columns 0 and 3 must keep the
  // backdrop's 77.
  const Bytes wide = shotCompose(canvas, 2, 2, 4, 2, 1, &grey);
  EXPECT_EQ(at(wide, 4, 0, 0)[0], 77);
  EXPECT_EQ(at(wide, 4, 3, 1)[2], 77);
  // Black at half alpha over 77 gives 9906 / 255 = 38, which tells a blended pixel from an
  // untouched one.
  EXPECT_EQ(at(wide, 4, 1, 0)[0], (0 * 128 + 77 * 127 + 127) / 255);
}

TEST(ShotCompose, ARemakeCanvasIsScaledBilinearly) {
  // A canvas of varied values, so that every tap's weight shows.
  Bytes canvas(4 * 4 * 4);
  for (std::size_t i = 0; i < canvas.size(); ++i) canvas[i] = static_cast<std::uint8_t>(i * 37 % 251);
  // The 99 appears nowhere in the expected values below: with page look 2 the canvas covers the
  // picture, and neither the backdrop nor the canvas alpha enters the result.
  const Bytes backdrop(8 * 8 * 3, 99);
  const Bytes picture = shotCompose(canvas, 4, 4, 8, 8, 2, &backdrop);
  ASSERT_EQ(picture.size(), std::size_t{8} * 8 * 3);
  const auto c = [&canvas](int x, int y, int k) { return double(canvas[(std::size_t(y) * 4 + x) * 4 + k]); };
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Pixel centres are mapped, not corners: output 1 falls at 1.5 / 2 - 0.5 = 0.25 of the
      // canvas. Output 0 would fall at -0.25 and output 7 at 3.25, so both are clamped to the edge
      // pixels.
      const double fy = std::clamp((y + 0.5) * 4 / 8 - 0.5, 0.0, 3.0);
      const double fx = std::clamp((x + 0.5) * 4 / 8 - 0.5, 0.0, 3.0);
      // At the last column or row the second tap is the same pixel as the first, so nothing is
      // read past the canvas.
      const int xa = int(fx), ya = int(fy), xb = std::min(xa + 1, 3), yb = std::min(ya + 1, 3);
      const double dx = fx - xa, dy = fy - ya;
      for (int k = 0; k < 3; ++k) {
        // Blends along x in the two rows and then along y; the 0.5 makes the later cut to int
        // round to the nearest value.
        const double v = (c(xa, ya, k) * (1 - dx) + c(xb, ya, k) * dx) * (1 - dy) +
                         (c(xa, yb, k) * (1 - dx) + c(xb, yb, k) * dx) * dy + 0.5;
        EXPECT_EQ(at(picture, 8, x, y)[k], static_cast<int>(std::clamp(v, 0.0, 255.0))) << x << "," << y << "," << k;
      }
    }
  EXPECT_NE(at(picture, 8, 1, 0)[0], at(picture, 8, 2, 0)[0]) << "not nearest: neighbours differ";
}

TEST(ShotSamples, RankRowsWhizzoNamesAndTheRangeText) {
  const std::vector<Frontend::RankRow> rows = shot::rankRows(3);
  ASSERT_EQ(rows.size(), 10u);
  // The argument sets the first row's initial, 3 giving D, and nine rows further down it is M.
  EXPECT_EQ(rows[0].name, "DAA");
  EXPECT_EQ(rows[9].name, "MAA");
  EXPECT_EQ(rows[9].value, 22700);
  EXPECT_EQ(rows[9].detail, "-");
  EXPECT_EQ(rows[9].character, -1);
  EXPECT_EQ(shot::whizzoText(2), "Overkill");
  // Numbers outside the known ones, above or below, read as Off.
  EXPECT_EQ(shot::whizzoText(7), "Off");
  EXPECT_EQ(shot::whizzoText(-1), "Off");
  LaunchConfig c;
  c.sights[1].style = 4;
  c.sights[1].colour = 2;
  c.sights[3].size = 5;
  // The leading 2 is the first argument, then comes one group for each seat in the order style,
  // colour, size. Seat 1 therefore reads 4,2,2 with its default size, and seat 3 changes only its
  // last number.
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
  // One more than the table, because the row right after it is read at the end. Further rows may
  // follow without failing the test.
  ASSERT_GE(rows.size(), want.size() + 1);
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(rows[i].label, want[i].first) << i;
    // The value is a std::function; calling an empty one would throw, so it is tested first.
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

  // The harness loads its data from pc.dir, so the files must exist before a test's first run.
  void SetUp() override { pc.write(); }
  // The callback is a global that outlives the test, and it usually captures the test's locals by
  // reference. Clearing it keeps a later run from calling into a dead frame.
  void TearDown() override { gShotAfter = nullptr; }
  // Runs the harness on a screen and hands `look` the front end after its
  // final frame.
  int shoot(int screen, std::function<void(Frontend&)> look = nullptr, const std::string& png = "",
            std::function<bool(Frontend&)> hook = nullptr) {
    // Assigned on every run, also when null, so a callback from an earlier run in the same test is
    // not called again.
    gShotAfter = std::move(look);
    // The cursor is at (321, 222) and the picture is 1280 x 720. A test that needs another size or
    // folder calls frontendShot itself.
    return frontendShot(pc.dir, png, 321, 222, 1280, 720, screen, hook);
  }
};

TEST_F(FrontendShot, ThePictureIsTheFinalFrameFittedAsLibpngReadsIt) {
  Bytes canvas;
  int w = 0, h = 0;
  const std::string path = (out.path() / "quit.png").string();
  // Captured before the run, as the line about the written file is printed during it.
  testing::internal::CaptureStdout();
  ASSERT_EQ(shoot(21, [&](Frontend& f) {
              EXPECT_EQ(f.pageId, Frontend::kQuit);
              EXPECT_EQ(f.pointerX, 321) << "the hand at the cursor";
              // Rendering again gives the pixels of the final frame, which are composed below and
              // compared with the file.
              f.render(canvas);
              w = f.canvasPixelsW();
              h = f.canvasPixelsH();
            }, path),
            0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "front end: main menu -> " + path + "\n");
  png_image image{};
  // The simplified libpng interface wants a zeroed structure with its version set before the first
  // call.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
  // Set between the two read calls: it asks libpng to convert to packed RGB, and PNG_IMAGE_SIZE
  // below depends on it.
  image.format = PNG_FORMAT_RGB;
  Bytes read(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, the layout shotCompose returns, so the buffers
  // can be compared whole.
  ASSERT_NE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr), 0) << image.message;
  EXPECT_EQ(image.width, 1280u);
  EXPECT_EQ(image.height, 720u);
  EXPECT_EQ(read, shotCompose(canvas, w, h, 1280, 720, 1, nullptr));
}

TEST_F(FrontendShot, FailuresSayWhyAndWriteNothing) {
  const std::string path = (out.path() / "x.png").string();
  testing::internal::CaptureStderr();
  // Screen 120 has no page of its own here: without a hook to build one, the run fails.
  EXPECT_EQ(shoot(120, nullptr, path), 1);
  // (The loader's own log lines come first.)
  EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with("front end: nothing to shoot for screen 120\n"));
  // A hook that returns false counts as having built nothing, and the run fails in the same way.
  EXPECT_EQ(shoot(120, nullptr, path, [](Frontend&) { return false; }), 1);
  EXPECT_FALSE(std::filesystem::exists(path));

  int built = 0;
  // With a hook that builds a page and returns true, the same screen succeeds, and the hook has
  // run exactly once.
  EXPECT_EQ(shoot(120, nullptr, "", [&](Frontend& f) {
              ++built;
              f.screenQuit();
              return true;
            }),
            0);
  EXPECT_EQ(built, 1);

  testing::internal::CaptureStderr();
  // A data folder that does not exist. Only the message's prefix is checked, since the rest comes
  // from the load.
  EXPECT_EQ(frontendShot((out.path() / "none").string(), path, 0, 0, 64, 48, 1, nullptr), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("front end: "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path)) << "a failed load writes nothing";

  // A directory in the picture's place makes the writing fail after everything before it has
  // worked.
  const std::string folder = (out.path() / "folder").string();
  std::filesystem::create_directory(folder);
  testing::internal::CaptureStderr();
  EXPECT_EQ(shoot(21, nullptr, folder), 1);
  // The newline in front shows that the message is a line of its own after the loader's log.
  EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with("\nfront end: cannot write " + folder + "\n"));

  // One dimension is zero at a time, so each must be refused on its own.
  for (auto [width, height] : {std::pair{0, 720}, {1280, 0}}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(frontendShot(pc.dir, path, 0, 0, width, height, 21, nullptr), 1);
    EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with("\nfront end: cannot write " + path + "\n"));
    EXPECT_FALSE(std::filesystem::exists(path)) << "no PNG without pixels";
  }
}

TEST_F(FrontendShot, TheBloodAndLookVariablesReadAsTheirRulesSay) {
  struct Case {
    const char* blood;
    std::uint32_t custom;
    int colour;
  };
  // Six hex digits are a custom colour, and 0xFFFFFFFF stands for none. Other text is read as a
  // colour number held to 0 to 4: 9 becomes 4 and -2 becomes 0. Seven hex digits are not a custom
  // colour, and as a number they give 0.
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
  // The block above has unset the variable, so this run must not keep the folder from the one
  // before.
  shoot(1, [](Frontend& f) { EXPECT_EQ(f.arcadeRegions, ""); });
  // The match is case sensitive: Remake with a capital leaves the classic style.
  for (auto [value, style] : {std::pair{"Remake", 0}, {"remake", 1}}) {
    Env look("VESK_FE_STYLE", value);
    // The init-capture turns the structured binding into an ordinary variable, because not every
    // compiler lets a lambda capture the binding directly.
    shoot(1, [style = style](Frontend& f) { EXPECT_EQ(f.style, style); });
  }
}

TEST_F(FrontendShot, TheCrosshairVariableKeepsTheFieldsItsTextDoesNotReach) {
  // The first player's sight as the Firing Range page shows it.
  const auto shown = [this] {
    std::vector<std::string> values;
    shoot(119, [&values](Frontend& f) {
      // The labels are in the order of the variable's fields: style, size, thickness, colour. This
      // is not the order of the range text, where colour comes second.
      for (const char* label : {"Crosshair", "Size", "Thickness", "Color"}) {
        const auto row = std::find_if(f.rows.begin(), f.rows.end(),
                                      [label](const Frontend::Extra& r) { return r.label == label; });
        values.push_back(row == f.rows.end() ? "no row" : row->value());
      }
    });
    return values;
  };
  using Values = std::vector<std::string>;
  {
    // Sets all four fields first. The two blocks below rely on these values staying in the
    // process's settings, so the three must run in this order.
    Env all("VESK_FE_CROSSHAIR", "4,3,2,5");
    EXPECT_EQ(shown(), (Values{"Ring + Dot", "Large", "Thick", "Yellow"}));
  }
  {
    Env one("VESK_FE_CROSSHAIR", "3");
    EXPECT_EQ(shown(), (Values{"Cross", "Large", "Thick", "Yellow"})) << "only the style changes";
  }
  {
    // The 1 before the malformed field is taken, so the size goes from Large to Small, while
    // thickness and colour stay.
    Env two("VESK_FE_CROSSHAIR", "3,1,x");
    EXPECT_EQ(shown(), (Values{"Cross", "Small", "Thick", "Yellow"})) << "the numbers up to the malformed one";
  }
  // The harness's settings are the process's: the sights go back to a fresh
  // record's for the tests after this one.
  const SeatSight fresh = LaunchConfig{}.sights[0];
  // All four fields are written out, since a shorter text would leave the later ones as the test
  // set them.
  const std::string back = std::to_string(fresh.style) + "," + std::to_string(fresh.size) + "," +
                           std::to_string(fresh.thickness) + "," + std::to_string(fresh.colour);
  Env restore("VESK_FE_CROSSHAIR", back.c_str());
  // Run only so that the harness reads the variable; there is nothing to look at.
  shoot(119);
}

TEST_F(FrontendShot, ThePageParameterChoosesSeatsPlayersAndTheNameEntryTakesItsKeys) {
  // Seats count from 0 and are clamped: 9 becomes 3 and -1 becomes 0.
  for (auto [page, seat] : {std::pair{"9", 3}, {"-1", 0}, {"2", 2}}) {
    Env p("VESK_FE_PAGE", page);
    shoot(119, [seat = seat](Frontend& f) {
      EXPECT_EQ(f.rangeSeat, seat);
      EXPECT_EQ(f.rowsTitle, "Firing Range");
    });
  }
  // Player counts are not clamped like the seats: both 5 and 0 fall back to 2.
  for (auto [page, players] : {std::pair{"5", 2}, {"0", 2}, {"4", 4}}) {
    Env p("VESK_FE_PAGE", page);
    shoot(22, [players = players](Frontend& f) {
      EXPECT_EQ(f.pageId, Frontend::kPlayers);
      int n = 0, seats[4] = {};
      f.getSeats(n, seats);
      EXPECT_EQ(n, players);
      // Index 2 is the third seat, and the value 2 is the third choice after Human and CPU Easy.
      EXPECT_EQ(seats[2], 2) << "seat 3 a CPU Normal player";
    });
  }
  {
    // The < takes back the B typed before it, so A and C remain; the # adds no character to the
    // name.
    Env keys("VESK_FE_NAME_KEYS", "AB<C#");
    testing::internal::CaptureStdout();
    shoot(15);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NAME ENTRY: name=AC\n");
  }
  // No data root holds mods: the built-in packs stand in.
  shoot(118, [](Frontend& f) {
    // The expected rows come from a fresh record and the built-in pack, and only labels are
    // compared, so other settings in the harness do not matter.
    LaunchConfig c;
    const Rows want = menuModSettingRows(c, builtinRagdoll(), {});
    ASSERT_EQ(f.rows.size(), want.size()) << "the built-in ragdoll's settings";
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(f.rows[i].label, want[i].label);
    EXPECT_EQ(f.rowsTitle, "Ragdoll");
    EXPECT_EQ(f.rowsCategory, -1);
  });
  shoot(14, [](Frontend& f) {
    LaunchConfig c;
    const Rows builtin = menuModRows(c, findMods({}), {}, {});
    ASSERT_EQ(f.rows.size(), builtin.size()) << "the Mods page from the sample over the built-in packs";
    for (std::size_t i = 0; i < builtin.size(); ++i) EXPECT_EQ(f.rows[i].label, builtin[i].label);
  });
  // Declared this late so that it applies only to the category page and not to the runs above.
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
  // Copied out of the front end inside the callback, because the printed line can be compared only
  // after the run.
  int hits[4] = {}, shots[4] = {};
  shoot(119, [&](Frontend& f) {
    EXPECT_TRUE(f.rangeOn);
    EXPECT_EQ(f.rangeFlash, 3);
    std::copy(std::begin(f.rangeHits), std::end(f.rangeHits), hits);
    std::copy(std::begin(f.rangeShots), std::end(f.rangeShots), shots);
  });
  char line[96];
  // Built from the counters themselves, so the test checks that the print agrees with them without
  // fixing the first and third players' results.
  std::snprintf(line, sizeof line, "range: hits %d %d %d %d, shots %d %d %d %d\n", hits[0], hits[1], hits[2],
                hits[3], shots[0], shots[1], shots[2], shots[3]);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
  // The second player fires 9.8 units from the second target's centre; the
  // fourth does not fire.
  EXPECT_EQ(hits[1], 1);
  EXPECT_EQ(shots[1], 1);
  EXPECT_EQ(shots[3], 0);
}

TEST_F(FrontendShot, TheStillVariableIsTheRemakeFiringRangesBackground) {
  const std::string still = (out.path() / "still.png").string();
  std::vector<std::uint8_t> rgba(48 * 27 * 4, 255);
  // Only the colour is overwritten; the alpha stays at 255 from the vector's fill.
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 30, rgba[i + 1] = 140, rgba[i + 2] = 60;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 48;
  image.height = 27;
  image.format = PNG_FORMAT_RGBA;
  // The zeros are libpng's switches for no 8-bit conversion and for packed rows. The file has to
  // exist before the harness runs, as its path goes in through the variable.
  ASSERT_NE(png_image_write_to_file(&image, still.c_str(), 0, rgba.data(), 0, nullptr), 0) << image.message;
  Env look("VESK_FE_STYLE", "remake"), picture("VESK_FE_STILL", still.c_str());
  EXPECT_EQ(shoot(119, [&still](Frontend& f) {
              EXPECT_EQ(f.previewBgFiles, std::vector<std::string>{still});
              EXPECT_TRUE(f.previewBgTried) << "the page drew its background";
              EXPECT_EQ(f.previewBgW, 48);
              EXPECT_EQ(f.previewBgH, 27);
              // Guards the reads below. In a lambda an ASSERT leaves only the lambda, and it needs
              // one that returns void.
              ASSERT_GE(f.previewBg.size(), 4u);
              EXPECT_EQ((std::array<int, 3>{f.previewBg[0], f.previewBg[1], f.previewBg[2]}),
                        (std::array<int, 3>{30, 140, 60}));
            }),
            0);
}

// The lines a run printed, each cut before its first time.
std::vector<std::string> untimed(const std::string& printed) {
  std::istringstream out(printed);
  std::vector<std::string> lines;
  // A line without " ms" is kept whole, because substr accepts npos as its length. The digits
  // before the cut stay, so \"x 1.2 ms\" becomes \"x 1.2\", and callers compare only the
  // beginnings of lines.
  for (std::string line; std::getline(out, line);) lines.push_back(line.substr(0, line.find(" ms")));
  return lines;
}

TEST_F(FrontendShot, TheBenchmarksRunTheirFramesAndTheListOfDdIsOpenInThePicture) {
  for (const char* look : {"classic", "remake"}) {
    SCOPED_TRACE(look);
    Env style("VESK_FE_STYLE", look);
    {
      // In a block of its own, so that the variable is gone before the benchmark variables are
      // set. It is set again below, since leaving the block unsets it.
      Env dd("VESK_FE_DD", "0");
      shoot(10, [](Frontend& f) { EXPECT_TRUE(f.dropdownOpen()) << "the first row's list, open once"; });
    }
    Env act("VESK_FE_BENCH_ACT", "1"), log("VESK_FE_BENCH_LOG", ""), frames("VESK_FE_BENCH", "0");
    Env dd("VESK_FE_DD", "0");
    testing::internal::CaptureStdout();
    // Kept outside the callback: the size is computed there from the front end's state and
    // compared afterwards with the printed byte count.
    std::size_t splatter = 0;
    shoot(10, [&splatter](Frontend& f) {
      EXPECT_TRUE(f.dropdownOpen()) << "opened again after the benchmark";
      // The benchmark has phases with GPU layers, so the flag must be off again when the picture
      // is made.
      EXPECT_FALSE(f.gpuLayers);
      // The seed plus one gives the splatter after the page's current one, drawn at the page's own
      // width and at the canvas height over 480.
      splatter = Frontend::splatterLayer(f.logicalWidth, static_cast<float>(f.canvasPixelsH()) / 480,
                                         f.splatterSeed + 1, Frontend::kAccentRed)
                     .size();
    });
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::vector<std::string> lines = untimed(printed);
    // Two frames a pass, each logged, then one frame a phase and the
    // splatter; the times vary and are cut off.
    ASSERT_EQ(lines.size(), 2u + 1 + 2 + 1 + 4 + 1) << testing::PrintToString(lines);
    EXPECT_TRUE(lines[0].starts_with("  0: list 0 focus "));
    EXPECT_TRUE(lines[2].starts_with("front end: rows scrolled "));
    EXPECT_TRUE(lines[3].starts_with("  0: list 1 focus ")) << "the list opened";
    EXPECT_TRUE(lines[4].starts_with("  1: list 0 focus ")) << "and closed by Back";
    EXPECT_TRUE(lines[5].starts_with("front end: dropdown open / close "));
    EXPECT_TRUE(lines[6].starts_with("front end: still "));
    EXPECT_TRUE(lines[7].starts_with("front end: focus moving "));
    EXPECT_TRUE(lines[8].starts_with("front end: still (GPU layers, CPU part) "));
    EXPECT_TRUE(lines[9].starts_with("front end: focus moving (GPU layers, CPU part) "));
    EXPECT_TRUE(lines[10].starts_with("front end: a new splatter "));
    // Checked on the uncut text, because untimed drops everything from the first \" ms\" of a
    // line.
    EXPECT_TRUE(printed.ends_with(" ms (on a worker; " + std::to_string(splatter) + " bytes)\n"))
        << "the size of the page's next splatter";
  }
}

TEST_F(FrontendShot, TheJukeboxPageShowsTheSampleAndTurnsFromTheChosenRow) {
  // One variable names the chosen track and the other the row to turn to. They differ, so the
  // playing row (1) and the cursor (4) can be told apart.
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
  // Turning has changed this global, which outlives the test, so it is put back to 1 for the runs
  // that follow.
  gShotJbSel = 1;
}

TEST_F(FrontendShot, TheBossTimesAndPcModeScoresComeFromTheirTablesAndTheScoresFile) {
  shoot(33, [](Frontend& f) {
    const std::vector<Frontend::RankRow> rows = f.bossTimeRows(3);
    ASSERT_EQ(rows.size(), 10u);
    // The detail is the value formatted as a time, so the two columns cannot disagree.
    EXPECT_EQ(rows[0].detail, BossMode::timeText(rows[0].value));
    EXPECT_EQ(rows[0].character, -1);
  });
  EXPECT_TRUE(shot::bossTimeRows(7).empty()) << "no table for another boss";

  const std::string file = (out.path() / "pcmode_scores.txt").string();
  std::FILE* scores = std::fopen(file.c_str(), "w");
  // The fields are score, character, stage and name. The stage counts from 0, so 2 is shown as
  // Stage 3.
  std::fputs("5000 7 2 ZED\n", scores);
  // Closing flushes the buffered line to the file before the harness reads it.
  std::fclose(scores);
  Env path("VESK_FE_PMSCORES", file.c_str());
  shoot(109, [](Frontend& f) {
    EXPECT_EQ(f.rankingTables.back(), "PC Mode");
    // The PC Mode table is the last one, and the page opens on it.
    EXPECT_EQ(f.rankingTable, static_cast<int>(f.rankingTables.size()) - 1);
    const std::vector<Frontend::RankRow> rows = f.rankRowsFor(f.rankingTable);
    // One line in the file still gives a full table of ten, with the 5000 on top.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].name, "ZED");
    EXPECT_EQ(rows[0].detail, "Stage 3");
    EXPECT_EQ(rows[0].value, 5000);
    EXPECT_EQ(rows[0].character, 7);
  });
}

TEST_F(FrontendShot, ThePcModePageTakesItsSeatsFromTheEnvironment) {
  {
    // One character for each seat. The 0 leaves seat 2 empty, and it gets 2 as its default.
    Env chars("VESK_FE_PCCHARS", "2,0,7,3");
    // The panel count, then two bit masks: 3 is bits 0 and 1, so seats 1 and 2 are ready, and 8 is
    // bit 3, so seat 4 is the computer's. Seat 4 shows ready although it is not in the first mask.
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
  // Both variables are unset again by now: two panels, and seat 1 on its default of 1.
  EXPECT_EQ(shoot(116, [](Frontend& f) {
              EXPECT_EQ(f.pcPanels, 2);
              EXPECT_EQ(f.pcPick[0], 1);
            }),
            0);
}

TEST(ShotSamples, TheScenesSampleCastsFourRolesWithSampleActors) {
  const Frontend::ScenesText t = shot::scenes(7);
  EXPECT_EQ(t.rows, sceneRowLabels());
  EXPECT_EQ(t.line, "Chapter 2, scene 12: four bodies with 3 or 4 players");
  EXPECT_EQ(t.message, "Scene 12 was not reached: an example status line.");
  EXPECT_EQ(t.scene, 7);
  EXPECT_EQ(t.players, 4);
  EXPECT_FALSE(t.pcModels);
  EXPECT_TRUE(t.pcReady && t.cleanView && t.subtitles) << "the record's defaults";
  const std::vector<SceneView::Actor>& actors = SceneView::actors();
  // The loop below takes a remainder by this size, which must not be zero.
  ASSERT_FALSE(actors.empty());
  std::vector<std::string> roles, cast;
  for (std::size_t r = 0; r < 4; ++r) {
    roles.emplace_back(SceneView::roleName(static_cast<int>(r)));
    // The cast starts at the fifth actor and wraps at the end of the list: with six actors it
    // would be 4, 5, 0, 1.
    cast.emplace_back(actors[(4 + r) % actors.size()].label);
  }
  EXPECT_EQ(t.roles, roles);
  EXPECT_EQ(t.cast, cast);
}

TEST_F(FrontendShot, TheGalleryAndScenesScreensBuildTheirPagesWithOrWithoutAHook) {
  for (const char* look : {"classic", "remake"}) {
    SCOPED_TRACE(look);
    Env style("VESK_FE_STYLE", look);
    Env page("VESK_FE_PAGE", "3");
    EXPECT_EQ(shoot(19, [](Frontend& f) {
                EXPECT_EQ(f.pageId, Frontend::kScenes);
                // Both are std::functions, and scenesText is called in the next check, so an empty
                // one has to stop here.
                ASSERT_TRUE(f.scenesText && f.scenesCommand);
                EXPECT_EQ(f.scenesText().scene, 3) << "the page parameter's row";
                EXPECT_EQ(f.pageLook, f.style == 1 ? 2 : 1) << "the remake look's own page, beside the Gallery's column";
                EXPECT_FALSE(f.classicBackdrop());
              }),
              0);
    // Declared inside the loop over the looks, so the count expected at the end is for one look.
    int hooked = 0;
    // The page must be the same both ways. Unlike screen 120, this screen has its own page, so a
    // hook that returns false does not make the run fail.
    for (bool withHook : {false, true}) {
      EXPECT_EQ(shoot(17, [](Frontend& f) {
                  EXPECT_EQ(f.pageId, Frontend::kGallery);
                  EXPECT_TRUE(f.scenesCommand);
                },
                      "",
                      withHook ? std::function<bool(Frontend&)>([&hooked](Frontend&) {
                        ++hooked;
                        return false;  // ignored
                      })
                               : nullptr),
                0);
    }
    EXPECT_EQ(hooked, 1);
  }
}

TEST_F(FrontendShot, AClassicBackdropPageIsBlendedOverTheBackdropPicture) {
  Env style("VESK_FE_STYLE", "remake");
  Bytes canvas, backdrop;
  int w = 0, h = 0, look = 0;
  const std::string path = (out.path() / "gallery.png").string();
  // Captured only to keep the harness's line out of the test log; the text is dropped below.
  testing::internal::CaptureStdout();
  // The Gallery without its record: the classic page, in the remake look
  // over the backdrop the 3D view would show through.
  ASSERT_EQ(shoot(17, [&](Frontend& f) {
              ASSERT_TRUE(f.classicBackdrop());
              f.render(canvas);
              w = f.canvasPixelsW();
              h = f.canvasPixelsH();
              look = f.pageLook;
              // Asked for in the size of the final picture, because shotCompose lays the page over
              // it pixel by pixel.
              backdrop = f.backdropPicture(1280, 720);
            }, path),
            0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(look, 1) << "page look 1: blended, not bilinear";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
  image.format = PNG_FORMAT_RGB;
  Bytes read(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr), 0) << image.message;
  EXPECT_EQ(read, shotCompose(canvas, w, h, 1280, 720, 1, &backdrop));
  // Without this check the one above could pass on a page that lets nothing of the backdrop
  // through.
  EXPECT_NE(read, shotCompose(canvas, w, h, 1280, 720, 1, nullptr)) << "not over black";
}

TEST_F(FrontendShot, TheButtonAndOutlineVariablesSetTheRemakeIconLook) {
  // The names are matched with their case, so Tolva with a capital gives style 0 like any unknown
  // text would not be refused.
  for (auto [value, want] : {std::pair{"tolva", 1}, {"simple", 2}, {"Tolva", 0}}) {
    Env buttons("VESK_FE_BUTTONS", value);
    shoot(1, [want = want, value = value](Frontend& f) { EXPECT_EQ(f.buttonStyle, want) << value; });
  }
  // The variable is a switch and not a width: 3 reads as 1.
  for (auto [value, want] : {std::pair{"0", 0}, {"3", 1}}) {
    Env outline("VESK_FE_OUTLINE", value);
    shoot(1, [want = want, value = value](Frontend& f) { EXPECT_EQ(f.iconOutline, want) << value; });
  }
}

TEST_F(FrontendShot, APadLocksItsPromptsShownInItsStyle) {
  Env style("VESK_FE_STYLE", "remake");
  // Keeps each pad's canvas after its run, so that the two can be compared below.
  std::map<std::string, Bytes> legend;
  for (const char* pad : {"ps5", "xbox"}) {
    Env key("VESK_FE_PAD", pad);
    shoot(10, [&legend, pad](Frontend& f) {
      EXPECT_TRUE(f.promptsLocked);
      EXPECT_EQ(f.promptMode, 1);
      EXPECT_EQ(f.promptStyle, padStyleByKey(pad));
      // Rendered before the keyboard frame is fed, so the canvas shows the prompts as the harness
      // left them.
      f.render(legend[pad]);
      FrontendInput keys;
      keys.fromKeyboard = true;
      f.update(keys, 100);
      EXPECT_EQ(f.promptMode, 1) << "a later keyboard frame keeps them";
      EXPECT_EQ(f.promptStyle, padStyleByKey(pad));
    });
  }
  // Equal sizes first: the difference below then has to be in the pixels.
  ASSERT_EQ(legend["ps5"].size(), legend["xbox"].size());
  EXPECT_NE(legend["ps5"], legend["xbox"]) << "each pad's own buttons in the legend";
  {
    // The keyboard is the one choice here that locks nothing and leaves the prompt mode at 0.
    Env key("VESK_FE_PAD", "keyboard");
    shoot(10, [](Frontend& f) {
      EXPECT_FALSE(f.promptsLocked);
      EXPECT_EQ(f.promptMode, 0);
    });
  }
  Env key("VESK_FE_PAD", "joypad9");
  // An unknown name is reported, but the run goes on with the prompts locked to style 3.
  testing::internal::CaptureStderr();
  shoot(10, [](Frontend& f) {
    EXPECT_TRUE(f.promptsLocked);
    EXPECT_EQ(f.promptMode, 1);
    EXPECT_EQ(f.promptStyle, 3);
  });
  EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with("VESK_FE_PAD: unknown pad 'joypad9' (Xbox)\n"));
}

TEST_F(FrontendShot, ThePcModePortraitsOfAStampedFolderReachTheFrontEnd) {
  test::TempDir cache;
  // Both sizes are RGBA, four bytes a pixel, with a flat fill; only their sizes matter to this
  // test.
  const Bytes big(std::size_t{kPmPortraitBig} * kPmPortraitBig * 4, 200),
      small(std::size_t{kPmPortraitSmall} * kPmPortraitSmall * 4, 90);
  for (int c = 7; c <= 19; ++c) ASSERT_TRUE(pmPortraitSave(cache.path().string(), c, big, small));
  Env folder("VESK_FE_PMPORTRAITS", cache.path().c_str());
  shoot(1, [](Frontend& f) {
    // The id is 0 when there is no portrait; both variants of each character are asked for.
    for (int c = 7; c <= 19; ++c) {
      EXPECT_NE(f.pcPortraitId(c, false), 0) << c;
      EXPECT_NE(f.pcPortraitId(c, true), 0) << c;
    }
  });
  // The images stay in the folder and only the stamp goes, so the second run shows that the stamp
  // alone decides.
  std::filesystem::remove(cache.path() / "version.txt");
  shoot(1, [](Frontend& f) {
    for (int c = 7; c <= 19; ++c) EXPECT_EQ(f.pcPortraitId(c, false), 0) << "no stamp, no portraits: " << c;
  });
}

TEST_F(FrontendShot, TheRemakeScaleFollowsThePictureHeight) {
  Env style("VESK_FE_STYLE", "remake");
  // The scale is the height over 480, but at least 2 here: 1080 gives 2.25 and 1440 gives 3, while
  // 720 would give 1.5 and is raised.
  for (auto [height, scale] : {std::pair{720, 2.0f}, {1080, 2.25f}, {1440, 3.0f}}) {
    // Set directly because shoot has a fixed picture size; TearDown clears it all the same.
    gShotAfter = [scale = scale](Frontend& f) { EXPECT_EQ(f.scale, scale); };
    EXPECT_EQ(frontendShot(pc.dir, "", 0, 0, height * 16 / 9, height, 1, nullptr), 0) << height;
  }
}

// The number of frames the harness fed the front end, its focus after
// them and what it printed.
struct Fed {
  // The -1 stays if the callback never runs, so that cannot pass for a run with zero frames.
  int frames = -1;
  std::string focus, printed;
  int pointerX = -1;
  std::vector<std::string> entries;  // the page's focusable entries in reading order
  // The place of the focused entry among them.
  long place() const { return std::find(entries.begin(), entries.end(), focus) - entries.begin(); }
};

TEST_F(FrontendShot, FocusStepsAndPressesOnRemakePagesOnly) {
  const auto feed = [this](const char* look, const char* focus, const char* press) {
    Env style("VESK_FE_STYLE", look);
    // Optional, so that a variable can stay unset. emplace builds the Env in place; a temporary
    // copied in would unset the variable when it is destroyed.
    std::optional<Env> f, p;
    if (focus) f.emplace("VESK_FE_FOCUS", focus);
    if (press) p.emplace("VESK_FE_PRESS", press);
    Fed fed;
    testing::internal::CaptureStdout();
    shoot(10, [&fed](Frontend& fe) {
      fed.frames = fe.updateCount;
      fed.focus = fe.focusText();
      fed.pointerX = fe.pointerX;
      // Sorted by y, then x, then text, which gives reading order whatever the order of the widget
      // list.
      std::vector<std::tuple<int, int, std::string>> placed;
      for (const Widget* w = fe.root->firstChild; w; w = w->next)
        if (w->focusable) placed.emplace_back(w->y, w->x, w->text);
      std::sort(placed.begin(), placed.end());
      for (const auto& entry : placed) fed.entries.push_back(std::get<2>(entry));
    });
    fed.printed = testing::internal::GetCapturedStdout();
    return fed;
  };
  const Fed start = feed("remake", "0", nullptr);
  EXPECT_EQ(start.frames, 1) << "the keyboard frame alone";
  EXPECT_EQ(start.printed, "");
  ASSERT_FALSE(start.focus.empty());

  const Fed pressed = feed("remake", "2", "1");
  // One keyboard frame, then two for each of the two steps and two for the press: 7 in all.
  EXPECT_EQ(pressed.frames, 1 + 2 * 2 + 2 * 1);
  EXPECT_EQ(pressed.printed, "front end: pressed, focus " + pressed.focus + "\n");
  // place() returns the number of entries when the focus is not among them, so this makes sure the
  // starting entry was found.
  ASSERT_LT(start.place(), static_cast<long>(start.entries.size())) << start.focus;
  EXPECT_EQ(pressed.place(), start.place() + 2) << "two rows down: " << pressed.focus;
  const Fed moved = feed("remake", "2", nullptr);
  EXPECT_EQ(moved.focus, pressed.focus) << "the press leaves the focus where the steps took it";
  EXPECT_EQ(moved.printed, "");

  // A press without a focus variable is not carried out, and nothing is printed.
  const Fed pressOnly = feed("remake", nullptr, "1");
  EXPECT_EQ(pressOnly.frames, 1) << "the pointer moved to the cursor";
  EXPECT_EQ(pressOnly.printed, "");
  const Fed classic = feed("classic", "2", "1");
  // The classic look is fed no frames at all, even with both variables set.
  EXPECT_EQ(classic.frames, 0);
  EXPECT_EQ(classic.printed, "");
  EXPECT_EQ(classic.pointerX, 321) << "the hand at the cursor";
}

}  // namespace
}  // namespace vesk::game
