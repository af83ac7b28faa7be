// The setup window's software painter: opaque rectangles, outlines, bevels,
// thick lines and status marks, and text through the program's TrueType
// fonts (the built-in 8 x 8 font when none loads), painted into an RGBA
// picture. Positions are logical units of the 960 x 600 page, turned into
// pixels by one scale; every primitive clips to the picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::render {
class TtfText;
}

namespace vesk::game {

struct Painter {
  float scale = 1;
  std::int32_t width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width x height x 4, rows from the top
  const render::TtfText* font = nullptr;

  // A picture of w x h transparent black pixels.
  Painter(float s, int w, int h, const render::TtfText* f);

  // The stroke of outlines, edges and lines: max(1, lround(scale)) pixels.
  int thickness() const;

  // Colours are 0xRRGGBB.
  void fill(float x, float y, float w, float h, std::uint32_t colour);
  void frame(float x, float y, float w, float h, std::uint32_t colour);
  // A bevel on pixel bounds (ends exclusive): top and left light, bottom and
  // right dark.
  void edge(int x0, int y0, int x1, int y1, std::uint32_t light, std::uint32_t dark);
  // A stroke 2 units thick.
  void line(float x0, float y0, float x1, float y1, std::uint32_t colour);
  // A tick (2), an exclamation mark (3) or a cross (4) in a size x size square.
  void mark(int kind, float x, float y, float size, std::uint32_t colour);
  // Text on the baseline y; size is the cap height.
  void text(const std::string& text, float x, float y, float size, std::uint32_t colour);
  float textW(const std::string& text, float size) const;

  // A pixel rectangle filled opaque, clipped.
  void fillPixels(int x0, int y0, int x1, int y1, std::uint32_t colour);
  // One coverage value (0 to 255) of the colour blended over a pixel.
  void blend(int x, int y, float coverage, std::uint32_t colour);
  // The pixel of a logical value.
  int px(float v) const;

 private:
  void textTtf(const std::string& text, float x, float y, float size, std::uint32_t colour);
  void textDebug(const std::string& text, float x, float y, float size, std::uint32_t colour);
};

// "12 GB", "5.0 GB" or "450 MB".
std::string mb(std::uint64_t bytes);
// The path's last component, or the whole text when it has none.
std::string fileName(const std::string& path);

}  // namespace vesk::game
