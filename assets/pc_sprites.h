// The 1998 PC edition's 2D art: the sprites of SPRITE/SPR.RBH, each a set
// of rectangles cut out of the 256 x 256 texture pages of
// ART/STAGE1/CREATURE/BIGGER.VMC, decoded with the stage's colour palette
// (and a second time with the brown one), drawn into RGBA pictures with
// clipping and tints, and pictures that users add in place of sprites.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vesk::assets {

class PcSprites {
 public:
  struct Piece {
    std::int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // on the sprite, right and bottom exclusive
    std::uint8_t u = 0, v = 0;                    // the top-left texel on the page
    std::int16_t page = 0;
  };
  struct Sprite {
    std::uint16_t header[4] = {};
    std::uint16_t width = 0, height = 0;
    std::vector<Piece> parts;
    std::uint8_t shade = 0;  // 0: texels as they are, else times shade / 255
  };
  struct Image {
    std::int32_t width = 0, height = 0, ox = 0, oy = 0;
    std::vector<std::uint8_t> rgba;
  };
  // 65,536 texels of four bytes each: red, green, blue, alpha.
  using Page = std::vector<std::uint32_t>;

  static constexpr int kJapaneseCount = 1479;
  static constexpr int kUsCount = 1640;
  static constexpr int kJapaneseOffset = 161;

  // Reads the sprites and decodes the pages they use; a later load replaces
  // sprites, pages, palettes and masks but keeps images and tints.
  bool load(const std::string& pcDir, std::string& error, int stage, int bloodColour,
            const std::string& paletteName = "");
  // The number of threads that decode pages, the caller's included; 0 (the
  // default) lets the machine decide. Lets tests run every path anywhere.
  static void setDecodeThreads(int threads);

  bool drawable(int n) const;
  int width(int n) const;
  int height(int n) const;
  void origin(int n, int& x, int& y) const;
  bool onPage(int n, const std::function<bool(int)>& test) const;
  std::vector<std::uint8_t> image(int n) const;
  void addImage(int n, int width, int height, std::vector<std::uint8_t>&& rgba, int ox = 0, int oy = 0);
  // Into a 640 x 480 picture.
  void draw(std::vector<std::uint8_t>& picture, int n, int x, int y) const;
  void draw(std::vector<std::uint8_t>& picture, int n, int x, int y, int left, int top, int right, int bottom,
            int stride) const;
  void setTint(int mode, const float* rgb);
  void setBloodTexelTint(const float* rgb);
  static void tintTexel(std::uint8_t* px, int mode, const float* rgb);

  std::int32_t tintMode = 0;
  float tint[3] = {};
  float bloodTint[3] = {};
  bool bloodTintOn = false;
  bool masksBuilt = false;
  std::map<int, std::vector<std::uint8_t>> bloodMasks;
  std::string pcDir;
  std::vector<std::uint8_t> tbl, pal;
  std::vector<Sprite> sprites;
  std::map<int, Page> pages;
  std::map<int, Page> brownPages;
  bool useBrown = false;
  std::map<int, Image> images;

 private:
  bool drawableFromPages(int n) const;
  const std::map<int, Page>& drawPages() const { return useBrown ? brownPages : pages; }
};

}  // namespace vesk::assets
