// The preview pictures' keys, the stills they are made from, and the
// finished pictures from stills that libpng wrote: read once, read again
// when the file changes, nothing for a missing still.
#include "game/menu_pages/previews.h"

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game/settings/launch_config.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

// A key is the picture's name, 1 or 0 for PC or arcade models, and what else shapes the picture,
// split by bars. An empty key means no picture. For marks and blood the 1 needs both models set to
// 1 and pcUsable; for models_0 and models_1 the choice itself gives the number.
TEST(PreviewKey, KeysOfEachNameAndChoice) {
  LaunchConfig arcade;
  LaunchConfig pc;
  pc.models = 1;
  const struct {
    const char* name;
    // A reference, so the two records must be declared before the table and outlive it.
    const LaunchConfig& settings;
    bool pcUsable;
    const char* key;
  } cases[] = {
      {"marks", arcade, true, ""},
      {"models_2", arcade, true, ""},
      {"models_-1", arcade, true, ""},
      {"fog_0", arcade, true, ""},
      {"models_0", arcade, true, "models|0|000000|0,2,1,0,"},
      {"models_1", pc, true, "models|1|000000|0,2,1,0,"},
      // Red blood, with the PC models in use or not.
      {"blood_0", arcade, true, "blood|0|A00C08|0,2,1,0,"},
      {"blood_x", pc, true, "blood|1|A00C08|0,2,1,0,"},
      {"blood_0", pc, false, "blood|0|A00C08|0,2,1,0,"},
      {"blood_6", arcade, true, ""},
      {"marks_1", pc, true, "marks|1|1"},
      {"marks_1", pc, false, "marks|0|1"},
      {"marks_0", arcade, true, "marks|0|0"},
      {"marks_2", arcade, true, ""},
      {"transp_1", pc, true, ""},
      {"transp_0", arcade, true, "transp|0|2"},
      {"transp_1", arcade, true, "transp|0|2"},
      {"transp_2", arcade, true, "transp|0|1"},
      {"transp_3", arcade, true, "transp|0|0"},
      {"transp_3", pc, false, "transp|0|0"},
      {"transp_4", arcade, true, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(previewKey(c.name, c.settings, c.pcUsable), c.key) << c.name;
}

TEST(PreviewKey, SightAndCustomBloodChangeTheKey) {
  LaunchConfig settings;
  // The key puts the custom set's name last, after the four numbers. The default sight has no
  // name, which is why its keys end in a comma.
  settings.sights[0] = {3, "Rings", 4, 2, 7};
  settings.sights[1].size = 0;  // player 2's sight plays no part
  EXPECT_EQ(previewKey("models_1", settings, true), "models|1|000000|3,4,2,7,Rings");
  settings.sights[0].size = 1;
  EXPECT_EQ(previewKey("models_1", settings, true), "models|1|000000|3,1,2,7,Rings");
  // The custom colour brought to the preview's brightness: green 255 to 176.
  settings.bloodrgb = 0x00FF00;
  EXPECT_EQ(previewKey("blood_5", settings, true), "blood|0|00B000|3,1,2,7,Rings");
}

// Only the name and the next one or two parts pick the still. Blood colour and sight do not, so
// one base still per model source serves all colours. A missing choice reads as 0, and a key
// without a bar has no file.
TEST(PreviewKeyFile, TheStillOfEachKey) {
  const std::string f = "/prefs/previews6";
  const struct {
    const char* key;
    std::string file;
  } cases[] = {
      {"marks|1|0", f + "/marks_pc_0.png"},
      {"marks|0|1", f + "/marks_arcade_1.png"},
      {"transp|0|2", f + "/transp_arcade_2.png"},
      {"blood|1|A00C08|0,2,1,0,", f + "/base_pc.png"},
      {"blood|0|A00C08|0,2,1,0,", f + "/base_arcade.png"},
      {"models|0|000000|0,2,1,0,", f + "/bridge_arcade.png"},
      {"models|1|000000|0,2,1,0,", f + "/bridge_pc.png"},
      // A source number other than 1 is the arcade's.
      {"marks|7|1", f + "/marks_arcade_1.png"},
      {"marks|1", f + "/marks_pc_0.png"},
      {"models", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(previewKeyFile(f, c.key), c.file) << c.key;
}

// A still as libpng writes it: w x h, every pixel of one colour.
void writeStill(const std::string& path, int w, int h, std::uint8_t r, std::uint8_t g,
                std::uint8_t b) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  // libpng wants the structure zeroed and the version set before any call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  // The zero stride tells libpng that the rows are packed without padding. A failed ASSERT leaves
  // only this helper; the calling test goes on.
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
      << image.message;
}

class PreviewRender : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Initialised from dir, so dir has to be declared first.
  std::string folder = dir.path().string();
  LaunchConfig settings;
  MenuHooks hooks;
  // Marker values no real picture would give: untouched() finds them unchanged only if a failed
  // render wrote to none of its outputs.
  std::vector<std::uint8_t> pixels{1, 2, 3};
  int width = -1, height = -1;

  bool render(const std::string& key) {
    return previewRender(key, folder, settings, hooks, pixels, width, height);
  }
  void untouched() {
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
  }
};

TEST_F(PreviewRender, AMarksPictureIsItsStillReadAgainWhenTheFileChanges) {
  const std::string file = folder + "/marks_arcade_1.png";
  writeStill(file, 4, 3, 10, 20, 30);
  ASSERT_TRUE(render("marks|0|1"));
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 3);
  // 4 by 3 pixels at 4 bytes each.
  ASSERT_EQ(pixels.size(), 48u);
  EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 4),
            (std::vector<std::uint8_t>{10, 20, 30, 255}));

  // The settings-pictures job writes the still anew.
  const auto written = std::filesystem::last_write_time(file);
  writeStill(file, 2, 2, 200, 100, 50);
  // Two writes in quick succession can carry the same file time. Moving the second one 2 seconds
  // on makes the change visible whatever the file system's time resolution.
  std::filesystem::last_write_time(file, written + std::chrono::seconds(2));
  ASSERT_TRUE(render("marks|0|1"));
  EXPECT_EQ(width, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 4),
            (std::vector<std::uint8_t>{200, 100, 50, 255}));

  std::filesystem::remove(file);
  // The earlier renders filled these, so the marker values go back in before the failing call. The
  // picture read before must not be handed out once its file is gone.
  pixels = {1, 2, 3};
  width = height = -1;
  EXPECT_FALSE(render("marks|0|1"));
  untouched();
}

TEST_F(PreviewRender, PanesOnTwoThreadsShareTheStills) {
  for (int n : {0, 1})
    writeStill(folder + "/marks_pc_" + std::to_string(n) + ".png", 8, 8, 9, 9,
               static_cast<std::uint8_t>(n));
  settings.models = 1;
  // Each pane keeps its own output buffer and counter; only the stills behind previewRender are
  // common to both threads.
  const auto pane = [&](int n, int& made) {
    for (int i = 0; i < 20; ++i) {
      std::vector<std::uint8_t> out;
      int w = 0, h = 0;
      // Pane 0 asks for stills 0, 1, 0 and so on, pane 1 for 1, 0, 1, so both files are wanted by
      // both threads. Each picture is 8 by 8 by 4, or 256 bytes.
      const std::string key = "marks|1|" + std::to_string((n + i) % 2);
      made += previewRender(key, folder, settings, hooks, out, w, h) && w == 8 && out.size() == 256
                  ? 1
                  : 0;
    }
  };
  int first = 0, second = 0;
  // std::thread copies its arguments, so the counter needs std::ref to reach the pane as a
  // reference. It is read only after join.
  std::thread other(pane, 1, std::ref(second));
  pane(0, first);
  other.join();
  EXPECT_EQ(first, 20);
  EXPECT_EQ(second, 20);
}

TEST_F(PreviewRender, NothingForAMissingOrDamagedStillOrAKeyWithoutBar) {
  EXPECT_FALSE(render("transp|0|2"));
  // The same key is tried before and after the file exists, covering the missing still and then
  // one libpng cannot decode.
  dir.write("transp_arcade_2.png", "not a picture");
  EXPECT_FALSE(render("transp|0|2"));
  EXPECT_FALSE(render("transp"));
  untouched();
}

TEST_F(PreviewRender, ABloodPictureGetsTheSplashAndPlayerOnesSight) {
  // One flat grey, so a pixel with another value must have been drawn by the render.
  writeStill(folder + "/base_arcade.png", 480, 270, 40, 40, 40);
  const std::vector<std::uint8_t> plain = [] {
    std::vector<std::uint8_t> p;
    for (int i = 0; i < 480 * 270; ++i) p.insert(p.end(), {40, 40, 40, 255});
    return p;
  }();
  // Counts pixels whose red, green or blue differ and ignores alpha. Both buffers must have the
  // same size, hence the size assertions before its use.
  const auto changed = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
      n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
  };
  // Without a colour only the sight is drawn in.
  ASSERT_TRUE(render("blood|0|000000|0,2,1,0,"));
  ASSERT_EQ(width, 480);
  ASSERT_EQ(height, 270);
  ASSERT_EQ(pixels.size(), plain.size());
  // A copy, since the next render overwrites pixels.
  const std::vector<std::uint8_t> sighted = pixels;
  EXPECT_GT(changed(sighted, plain), 0);
  // The sight may touch fewer than 32400 of the 129600 pixels, so a repainted background would
  // fail.
  EXPECT_LT(changed(sighted, plain), 480 * 270 / 4);
  // The red splash around the aim, under the sight.
  ASSERT_TRUE(render("blood|0|A00C08|0,2,1,0,"));
  ASSERT_EQ(pixels.size(), plain.size());
  int reddened = 0;
  // Skips pixels whose red the sight had changed. Colour A00C08 has red 160 and green 12, so
  // blending it over grey 40 raises red and lowers green.
  for (std::size_t i = 0; i < pixels.size(); i += 4)
    reddened += sighted[i] == 40 && pixels[i] > 40 && pixels[i + 1] < 40 ? 1 : 0;
  EXPECT_GT(reddened, 100);
}

}  // namespace
}  // namespace vesk::game
