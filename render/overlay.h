// Small GL-drawn layers over the frame: one texture on one screen quad
// (`Overlay`: a picture, or lines of text), the developer's text-fit notes
// of boxes that leave the window, and the cut-scene skip ring. Main thread
// only, GL context current; GL objects go with shutdown or the context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

namespace render {
class TtfText;
}

class Overlay {
 public:
  // Makes the layer's GL objects; false with the shader's error. With
  // `sharing`, an overlay of this context that has its program, that
  // program is used rather than a new one: every linked program costs the
  // driver its own compiled code, and an owner of many layers needs one.
  bool init(std::string& error, const Overlay* sharing = nullptr);
  void shutdown();
  // The two text members are made with the languages (lang/overlay_text.cpp,
  // in vesk_lang), which translate the lines and choose their fonts.
  //
  // Renders the lines, one row each (no wrapping), into the texture: pure
  // ASCII with the built-in 8 x 8 debug font magnified by scale (at least 1),
  // anything else with the language's TrueType fonts on the same grid.
  // Unchanged lines, scale and language make it return at once.
  void setText(const std::vector<std::string>& lines, int scale);
  // The lines with this font chain on the debug font's grid, at `scale`.
  void setTextTtf(const std::vector<std::string>& lines, const render::TtfText& font);
  // Shows an RGBA picture (rows top first); a bad size or a short buffer
  // hides the layer.
  void setImage(const std::vector<std::uint8_t>& rgba, int w, int h);
  // Top-left corner at (x, y) in normalised device coordinates, y up.
  void drawRect(int winW, int winH, float x, float y);
  // Top-left corner 8 pixels from the window's left and top edges.
  void draw(int winW, int winH);
  // Centred on window pixel (px, py), y down.
  void drawAt(int winW, int winH, float px, float py);
  // The box's point (ax, ay) (fractions, 0,0 top-left) on window pixel (px, py).
  void drawAnchored(int winW, int winH, float px, float py, float ax, float ay);

  // The text grid at scale 1: glyphs of kGlyph x kGlyph pixels on lines
  // kLineH apart, from kMargin inside the box's top and left; the box spans
  // the margins at both sides and the last line's lead below it.
  static constexpr int kGlyph = 8, kLineH = 11, kMargin = 6;
  static constexpr double boxWidth(double columns) { return kGlyph * columns + 2 * kMargin; }
  static constexpr double boxHeight(double lines) { return kLineH * lines + kMargin + kLineH - kGlyph; }

  bool translate = true;
  unsigned shaderProgram = 0, vao = 0, texture = 0;
  int rectLoc = -1;
  int width = 0, height = 0;  // width 0: nothing to draw
  int scale = 1;
  std::uint8_t backAlpha = 170;
  bool unscaled = false;
  std::uint64_t langGen = 0;
  std::uint8_t color[3] = {235, 235, 220};
  std::vector<std::string> lines;

 private:
  // Uploads the texture (RGBA8, rows unpadded) and takes its size.
  void upload(const std::vector<std::uint8_t>& rgba, int w, int h, int filter);
  float drawnW() const { return static_cast<float>(unscaled ? width : width * scale); }
  float drawnH() const { return static_cast<float>(unscaled ? height : height * scale); }
};

// A text or picture that did not fit the window.
struct TextFitMiss {
  std::string text;
  int overflow = 0;
  int screenW = 0, screenH = 0;
};
extern bool gTextFit;
extern std::uint64_t gTextFitChecked;
void textFitNote(const std::string& text, float x, float y, float w, float h, int screenW, int screenH);
std::vector<TextFitMiss>& textFitMisses();

// The red ring that fills clockwise from twelve o'clock while the player
// holds the trigger to skip a cut-scene.
class SkipRing {
 public:
  bool init(std::string& error);
  void shutdown();
  void draw(int winW, int winH, float cx, float cy, float size, float fill);

  unsigned shaderProgram = 0, vao = 0;
  int rectLoc = -1, fillLoc = -1;
};

// Compiles the quad program of the overlay and the ring; 0 with the error.
unsigned overlayProgram(const char* fragment, const char* linkFailure, std::string& error);
// A program of two stages logged under the label; 0 with "<label> shader: "
// and the compile log, or with linkFailure.
unsigned quadProgram(const char* vertex, const char* fragment, const char* label,
                     const char* linkFailure, std::string& error);

// The programs' stages (GLSL 330): the quad placed by uRect, the overlay's
// texture, the skip ring.
extern const char* const kOverlayQuadVertex;
extern const char* const kOverlayFragment;
extern const char* const kSkipRingFragment;

}  // namespace vesk
