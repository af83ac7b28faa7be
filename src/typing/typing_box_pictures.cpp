/*
 * Draws the typing HUD's word boxes into pictures in memory and writes them as PNG files. For each
 * picture size and shadow setting a graded backdrop is made, each sample word is rendered to an
 * RGBA image by the HUD, and that image is blended in at a running position. The HUD's font must
 * be loaded before the first box, and its shadow switch is shared state that qwelBoxTest sets
 * before drawing and turns off at the end.
 */
#include "src/typing/typing_box_pictures.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "game/typing/typing_hud.h"
#include "render/png.h"

namespace vesk {
namespace {

// The sample boxes, row by row: plain word boxes with nothing typed.
const std::vector<std::vector<const char*>> kRows = {
    {"lantern"}, {"crow", "candle", "nest"}, {"g", "h"}, {"the lamp is out"}};

struct Picture {
  int scale, width, height;
};
// The scale sizes the margins and gaps as well as the boxes, so the layout is the same in both
// while the picture's own size is set apart.
constexpr Picture kPictures[] = {{2, 640, 400}, {4, 1920, 800}};

// RGB rows graded from dark blue-grey at the top left to lighter at the
// bottom right, so that a box's edges and shadow show against it.
std::vector<std::uint8_t> backdrop(const Picture& p) {
  // Three bytes a pixel without padding. The sums stay within a byte: red runs from 38 to 67,
  // green from 36 to 55 and blue from 44 to 59.
  std::vector<std::uint8_t> rgb(std::size_t(p.width) * std::size_t(p.height) * 3);
  std::uint8_t* at = rgb.data();
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      *at++ = std::uint8_t(30 * x / p.width + 38);
      *at++ = std::uint8_t(20 * y / p.height + 36);
      *at++ = std::uint8_t(16 * (x + y) / (p.width + p.height) + 44);
    }
  return rgb;
}

// The RGBA box blended over the picture at (left, top), clipped at its edges.
void blend(std::vector<std::uint8_t>& rgb, const Picture& p, const std::vector<std::uint8_t>& box, int w, int h,
           int left, int top) {
  // A negative top or left starts inside the box, so its hidden part is skipped: left = -3 begins
  // at x = 3. The other bounds stop at the picture's right and lower edges.
  for (int y = std::max(0, -top); y < h && top + y < p.height; ++y)
    for (int x = std::max(0, -left); x < w && left + x < p.width; ++x) {
      const std::uint8_t* from = &box[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
      std::uint8_t* to = &rgb[(std::size_t(top + y) * std::size_t(p.width) + std::size_t(left + x)) * 3];
      const int alpha = from[3];
      // Alpha 255 copies the box and 0 leaves the picture. A value of 200 with alpha 128 over 50
      // gives (25600 + 6350) / 255 = 125.
      for (int c = 0; c < 3; ++c) to[c] = std::uint8_t((from[c] * alpha + (255 - alpha) * to[c]) / 255);
    }
}

// Places the boxes from left to right and drops to the next row by the tallest box of the row. At
// scale 2 the margin is 20 pixels, boxes stand 12 apart and rows 14 apart.
std::vector<std::uint8_t> boxes(const Picture& p) {
  std::vector<std::uint8_t> rgb = backdrop(p);
  const int s = p.scale;
  int top = 10 * s;
  for (const auto& row : kRows) {
    int left = 10 * s, tallest = 0;
    for (const char* word : row) {
      game::Typing::Label label;
      label.text = word;
      label.windowLeft = label.attackLeft = -1;
      int w = 0, h = 0;
      const std::vector<std::uint8_t> box = game::TypingHud::labelImage(label, s, w, h);
      blend(rgb, p, box, w, h, left, top);
      left += w + 6 * s;
      tallest = std::max(tallest, h);
    }
    top += tallest + 7 * s;
  }
  return rgb;
}

}  // namespace

void qwelBoxTest(const game::Runtime& runtime, const std::string& folder, std::FILE* out) {
  game::TypingHud::loadFont(runtime);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The folder is tested instead of the call's result, because create_directories also returns
  // false for a folder that already exists.
  if (!std::filesystem::is_directory(folder, error)) {
    std::fprintf(out, "QWEL boxes: FAILED %s\n", folder.c_str());
    return;
  }
  for (const Picture& p : kPictures)
    for (const bool shadow : {false, true}) {
      // Must be set before boxes(p) runs, since the HUD reads this shared switch when it renders a
      // label.
      game::TypingHud::shadow = shadow;
      const std::string path = folder + "/boxes_" + std::to_string(p.scale) + (shadow ? "_shadow" : "_plain") + ".png";
      const bool written = writePng(path, p.width, p.height, boxes(p));
      std::fprintf(out, written ? "QWEL boxes: %s\n" : "QWEL boxes: FAILED %s\n", path.c_str());
    }
  game::TypingHud::shadow = false;
  std::fflush(out);
}

}  // namespace vesk
