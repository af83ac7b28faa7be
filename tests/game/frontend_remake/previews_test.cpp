// The settings previews: sight pictures centred on their hotspot and
// shrunk to a size, the strip of choice pictures with the current one framed
// in red, the detail arrangement with its cycling picture and the zoom window
// on the spot where the choices differ, and the picture cache (PNG files
// written by libpng, in-memory pictures, the cap on the latter).
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/hud/sight_art.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "tests/game/frontend/menu_font.h"
#include "tests/game/frontend_remake/drawing.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using test::Rgba;

// A w x h picture in one opaque colour, with an optional block of another.
struct Picture {
  int w, h;
  std::vector<std::uint8_t> rgba;
  Picture(int width, int height, unsigned colour) : w(width), h(height), rgba(std::size_t(w) * h * 4, 255) {
    block(0, 0, w, h, colour);
  }
  Picture& block(int x0, int y0, int bw, int bh, unsigned colour) {
    for (int y = y0; y < y0 + bh; ++y)
      for (int x = x0; x < x0 + bw; ++x) {
        std::uint8_t* p = rgba.data() + (std::size_t(y) * w + x) * 4;
        p[0] = std::uint8_t(colour >> 16), p[1] = std::uint8_t(colour >> 8), p[2] = std::uint8_t(colour);
      }
    return *this;
  }
  void write(const std::string& path) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) << image.message;
  }
};

Rgba opaque(unsigned c) { return {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255}; }

SightArt art(int w, int h, int dw, int dh, int hx, int hy, std::vector<std::uint8_t> pixels) {
  SightArt a;
  a.width = w, a.height = h, a.drawWidth = dw, a.drawHeight = dh, a.hotX = hx, a.hotY = hy;
  a.pixels = std::move(pixels);
  return a;
}

// A preview widget 412 x 84 units at (0, 100) on a 2x canvas: the pictures
// are 54 units high, 96 wide at most.
class RemakePreviews : public ::testing::Test {
 protected:
  static constexpr unsigned kLit = 0xC01810, kDark = 0x0C0808, kEmpty = 0x181212;
  RemakePreviews() : d(1100, 500) {
    rows.resize(1);
    widget.x = 0, widget.y = 100, widget.w = 412, widget.h = 84;
    d.fe.previewRows = &rows;
  }
  // A row of `n` choices, the current one `current` (by index), whose
  // pictures are the files choice<m>.png of the test's folder.
  Frontend::Extra& choices(int n, int* current) {
    Frontend::Extra& e = rows[0];
    e.items.clear();
    for (int i = 0; i < n; ++i) e.items.push_back("Choice " + std::to_string(i));
    e.index = [current] { return *current; };
    e.preview = [this](int m) {
      if (m < 0) return std::string();
      asked.push_back(m);
      return dir.file("choice" + std::to_string(m) + ".png");
    };
    return e;
  }
  void draw() {
    asked.clear();
    d.fe.drawRPreview(widget);
  }
  // The strip's picture box i of n in canvas pixels: its left edge.
  static int stripLeft(int n, int i) {
    const float pw = std::min(96.0f, (412.0f - 12 - (n - 1) * 6.0f) / n);
    const float x0 = (412 - (n * pw + 12 + (n - 1) * 6)) / 2;
    return int((x0 + 6 + i * (pw + 6)) * 2);
  }
  // The colour of box i's frame, just left of it, and of the box itself.
  unsigned frameOf(int n, int i) const { return rgb(stripLeft(n, i) - 2, 260); }
  unsigned boxOf(int n, int i) const { return rgb(stripLeft(n, i) + 4, 216); }
  unsigned rgb(int x, int y) const {
    const Rgba p = d.at(x, y);
    return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
  }

  // Two choices with a text each: the detail arrangement. The widget gives
  // a 96 x 54 large picture at (68, 106) and 81-unit boxes from x 176 and
  // 263.
  static constexpr unsigned kBase = 0x2030A0, kSpot = 0xF0F020;
  void twoPictures(Picture second) {
    Picture(64, 36, kBase).write(dir.file("choice0.png"));
    second.write(dir.file("choice1.png"));
    Frontend::Extra& e = choices(2, &current);
    e.previewCaptions = {"Plain", "Spotted"};
  }
  int current = 0;

  test::Drawing d;
  test::MenuFont font{d.fe};
  test::TempDir dir;
  std::vector<Frontend::Extra> rows;
  Widget widget;
  std::vector<int> asked;
};

TEST_F(RemakePreviews, ASightAtItsOwnSizeLandsPixelForPixelAroundItsHotspot) {
  test::Drawing sight(64, 64);
  std::vector<std::uint8_t> px;
  for (int i = 0; i < 12; ++i) px.insert(px.end(), {std::uint8_t(10 * i), std::uint8_t(200 - i), 7, 255});
  const SightArt a = art(4, 3, 4, 3, 1, 2, px);
  sight.fe.rSightArt(a, 10.25f, 8.75f, 0);  // floor: canvas (20, 17)
  for (int r = 0; r < 3; ++r)
    for (int q = 0; q < 4; ++q) {
      const int i = r * 4 + q;
      EXPECT_EQ(sight.at(20 + q - 1, 17 + r - 2), (Rgba{std::uint8_t(10 * i), std::uint8_t(200 - i), 7, 255}));
    }
  EXPECT_EQ(sight.drawn(), 12);
}

TEST_F(RemakePreviews, ASightLargerThanItsRoomShrinksAroundItsHotspot) {
  struct Case {
    const char* what;
    float scale, maxSize;
    int x0, y0, x1, y1;  // the drawn box, x1 and y1 exclusive
  };
  // A white 40 x 20 picture, hotspot (20, 10), at (50, 50) units.
  for (const Case c : {
           Case{"capped at 10 units of 2 pixels", 2, 10, 90, 95, 110, 105},
           Case{"capped at 10 units of 3 pixels", 3, 10, 135, 142, 165, 157},
           Case{"a cap above its size changes nothing", 2, 30, 80, 90, 120, 110},
           Case{"no cap", 2, 0, 80, 90, 120, 110},
       }) {
    SCOPED_TRACE(c.what);
    test::Drawing sight(200, 200, c.scale);
    sight.fe.rSightArt(art(40, 20, 40, 20, 20, 10, std::vector<std::uint8_t>(40 * 20 * 4, 255)), 50, 50, c.maxSize);
    int minX = 999, minY = 999, maxX = -1, maxY = -1;
    for (int y = 0; y < sight.h; ++y)
      for (int x = 0; x < sight.w; ++x)
        if (sight.at(x, y)[3]) {
          EXPECT_EQ(sight.at(x, y), opaque(0xFFFFFF));
          minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
        }
    EXPECT_EQ(minX, c.x0);
    EXPECT_EQ(minY, c.y0);
    EXPECT_EQ(maxX + 1, c.x1);
    EXPECT_EQ(maxY + 1, c.y1);
  }
}

TEST_F(RemakePreviews, ASightDrawnLargerThanItsGridIsSampledSmoothlyAndBrokenOnesAreSkipped) {
  test::Drawing sight(16, 4, 1);
  // Black and white, drawn 4 pixels wide: the taps fall at 0, 1/4, 3/4, 1.
  sight.fe.rSightArt(art(2, 1, 4, 1, 0, 0, {0, 0, 0, 255, 255, 255, 255, 255}), 2, 1, 0);
  EXPECT_EQ(sight.at(2, 1), opaque(0x000000));
  EXPECT_EQ(sight.at(3, 1), opaque(0x404040));
  EXPECT_EQ(sight.at(4, 1), opaque(0xBFBFBF));
  EXPECT_EQ(sight.at(5, 1), opaque(0xFFFFFF));
  // The smoothing flag at the picture's own size samples the same taps.
  test::Drawing flagged(16, 4, 1);
  SightArt smooth = art(2, 1, 2, 1, 0, 0, {0, 0, 0, 255, 255, 255, 255, 255});
  smooth.smooth = true;
  flagged.fe.rSightArt(smooth, 2, 1, 0);
  EXPECT_EQ(flagged.at(2, 1), opaque(0x000000));
  EXPECT_EQ(flagged.at(3, 1), opaque(0xFFFFFF));

  test::Drawing none(16, 4, 1);
  none.fe.rSightArt(art(2, 1, 2, 1, 0, 0, {1, 2, 3, 255}), 2, 1, 0);  // short
  none.fe.rSightArt(art(0, 1, 2, 1, 0, 0, {}), 2, 1, 0);              // empty
  none.fe.rSightArt(art(2, 1, 2, 1, 0, 0, {9, 9, 9, 0, 9, 9, 9, 0}), 2, 1, 0);  // clear
  EXPECT_EQ(none.drawn(), 0);
}

TEST_F(RemakePreviews, TheStripShowsEachChoicesPictureWithTheCurrentOneFramedInRed) {
  const unsigned colours[3] = {0x2040E0, 0x20C040, 0xE0E020};
  for (int m = 0; m < 3; ++m) Picture(32, 18, colours[m]).write(dir.file("choice" + std::to_string(m) + ".png"));
  int current = 1;
  choices(3, &current);
  draw();
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frameOf(3, i), i == 1 ? kLit : kDark);
    // The picture stretched over its 96 x 54 box, from (56 + 102 i, 106).
    EXPECT_EQ(stripLeft(3, i), 112 + 204 * i);
    EXPECT_EQ(rgb(112 + 204 * i + 96, 212 + 54), colours[i]);
    EXPECT_EQ(rgb(112 + 204 * i + 191, 319), colours[i]);
    EXPECT_EQ(rgb(112 + 204 * i + 192, 260), i == 1 ? kLit : kDark) << "the frame's right border";
  }
  // Captions under the pictures, from 5 units under them.
  int ink = 0;
  for (int y = 330; y < 360; ++y)
    for (int x = 112; x < 304; ++x) ink += d.at(x, y)[3] != 0;
  EXPECT_GT(ink, 0);
}

TEST_F(RemakePreviews, WhichChoicesTheStripShows) {
  for (int m = 0; m < 4; ++m) Picture(16, 9, 0x808080).write(dir.file("choice" + std::to_string(m) + ".png"));
  struct Case {
    const char* what;
    int count, current;
    std::vector<std::int32_t> listed;
    std::vector<int> shown;
    int framed;  // the shown entry framed in red, -1 none
  };
  for (const Case& c : {
           Case{"three choices show all", 3, 2, {}, {0, 1, 2}, 2},
           Case{"four show the current one", 4, 2, {}, {2}, 0},
           Case{"four with an unknown current one show the first, unframed", 4, -1, {}, {0}, -1},
           Case{"a listed set in its order", 4, 3, {3, 1}, {3, 1}, 0},
           Case{"a listed set frames its first entry for an unknown choice", 4, -1, {1, 2}, {1, 2}, 0},
           Case{"a listed entry the row does not have shows without a caption", 4, 1, {1, 9}, {1, 9}, 0},
       }) {
    SCOPED_TRACE(c.what);
    int current = c.current;
    Frontend::Extra& e = choices(c.count, &current);
    e.previewItems = c.listed;
    // Texts for all but one choice keep the strip.
    e.previewCaptions.assign(std::size_t(c.count - 1), "Detail");
    e.value = [] { return std::string("None of them"); };
    std::fill(d.px.begin(), d.px.end(), 0);
    draw();
    EXPECT_EQ(asked, c.shown);
    const int n = int(c.shown.size());
    for (int i = 0; i < n; ++i) EXPECT_EQ(frameOf(n, i), i == c.framed ? kLit : kDark) << i;
  }
}

TEST_F(RemakePreviews, WithoutIndexTheCurrentChoiceIsFoundByItsValue) {
  for (int m = 0; m < 3; ++m) Picture(16, 9, 0x808080).write(dir.file("choice" + std::to_string(m) + ".png"));
  int unused = 0;
  Frontend::Extra& e = choices(3, &unused);
  e.index = nullptr;
  e.value = [] { return std::string("Choice 2"); };
  draw();
  EXPECT_EQ(frameOf(3, 2), kLit);
  EXPECT_EQ(frameOf(3, 0), kDark);
}

TEST_F(RemakePreviews, NothingIsDrawnForARowWithoutPictures) {
  int current = 0;
  for (int which = 0; which < 3; ++which) {
    choices(3, &current);
    if (which == 0) rows[0].preview = nullptr;
    if (which == 1) rows[0].items.resize(1);
    if (which == 2) widget.row = 1;
    draw();
    EXPECT_EQ(d.drawn(), 0) << which;
    widget.row = 0;
  }
}

TEST_F(RemakePreviews, AFileIsReadOnceAndAMissingOneIsNotTriedAgainUntilTheCacheEmpties) {
  int current = 0;
  choices(2, &current);
  Picture(8, 8, 0x3060C0).write(dir.file("choice0.png"));
  draw();
  EXPECT_EQ(boxOf(2, 0), 0x3060C0u);
  EXPECT_EQ(boxOf(2, 1), kEmpty) << "a missing picture: the placeholder";
  ASSERT_EQ(d.fe.previewPictures.count(dir.file("choice1.png")), 1u);
  EXPECT_EQ(d.fe.previewPictures[dir.file("choice1.png")].width, 0);

  std::filesystem::remove(dir.file("choice0.png"));
  Picture(8, 8, 0x70A010).write(dir.file("choice1.png"));
  draw();
  EXPECT_EQ(boxOf(2, 0), 0x3060C0u) << "kept";
  EXPECT_EQ(boxOf(2, 1), kEmpty) << "not read again";

  d.fe.previewPictures.clear();
  draw();
  EXPECT_EQ(boxOf(2, 0), kEmpty);
  EXPECT_EQ(boxOf(2, 1), 0x70A010u);
}

TEST_F(RemakePreviews, InMemoryPicturesAreAskedForUntilTheyComeAndCapTheCache) {
  int current = 0;
  Frontend::Extra& e = choices(2, &current);
  e.preview = [](int m) { return m < 0 ? std::string() : "mem:pic" + std::to_string(m); };
  std::vector<std::string> requests;
  bool ready = false;
  d.fe.previewRender = [&](const std::string& name, std::vector<std::uint8_t>& rgba, int& w, int& h) {
    requests.push_back(name);
    if (!ready) return false;
    const Picture p(4, 4, name == "pic0" ? 0xA02020 : 0x20A020);
    rgba = p.rgba, w = p.w, h = p.h;
    return true;
  };
  draw();
  EXPECT_EQ(requests, (std::vector<std::string>{"pic0", "pic1"}));
  EXPECT_TRUE(d.fe.previewPictures.empty()) << "a picture not there yet is not kept";
  ready = true;
  draw();
  draw();
  EXPECT_EQ(requests.size(), 4u) << "asked again once, then kept";
  EXPECT_EQ(boxOf(2, 0), 0xA02020u);
  EXPECT_EQ(boxOf(2, 1), 0x20A020u);

  // With 24 kept pictures (the second choice's among them) a miss is
  // stored beside them; with 25 it empties them first.
  const Frontend::PreviewPic second = d.fe.previewPictures["mem:pic1"];
  for (const auto& [kept, afterwards] : {std::pair{24u, 25u}, std::pair{25u, 2u}}) {
    SCOPED_TRACE(kept);
    d.fe.previewPictures.clear();
    d.fe.previewPictures["mem:pic1"] = second;
    for (unsigned i = 1; i < kept; ++i) d.fe.previewPictures["file" + std::to_string(i) + ".png"];
    draw();
    EXPECT_EQ(d.fe.previewPictures.size(), afterwards);
    EXPECT_EQ(boxOf(2, 0), 0xA02020u);
    EXPECT_EQ(boxOf(2, 1), 0x20A020u);
  }

  // A picture with fewer bytes than its size says is none.
  d.fe.previewRender = [&](const std::string&, std::vector<std::uint8_t>& rgba, int& w, int& h) {
    rgba.assign(8, 255), w = 4, h = 4;
    return true;
  };
  d.fe.previewPictures.clear();
  draw();
  EXPECT_EQ(boxOf(2, 0), kEmpty);

  // Without a maker there are no in-memory pictures: the placeholders.
  d.fe.previewRender = nullptr;
  d.fe.previewPictures.clear();
  draw();
  EXPECT_EQ(boxOf(2, 0), kEmpty);
}

TEST_F(RemakePreviews, TheZoomWindowLandsWhereThePicturesDifferAndIsKeptWithTheFirstPicture) {
  // A 6 x 6 spot at (40, 20) of the second picture; the window is 40 x 27
  // picture pixels at 4 canvas pixels each, stepped by 2: (6, 0) is the
  // first that holds the whole spot.
  twoPictures(Picture(64, 36, kBase).block(40, 20, 6, 6, kSpot));
  draw();
  const std::string key = "40x27|" + dir.file("choice0.png") + "|" + dir.file("choice1.png");
  const auto& crops = d.fe.previewPictures[dir.file("choice0.png")].crops;
  ASSERT_EQ(crops.count(key), 1u);
  EXPECT_EQ(crops.at(key), (std::pair{6, 0}));
  // The second box enlarges the spot: picture x 40 is canvas 526 + 34 * 4.
  EXPECT_EQ(rgb(526 + 136, 212 + 80), kSpot);
  EXPECT_EQ(rgb(526 + 135, 212 + 80), kBase);
  EXPECT_EQ(rgb(526 + 136 + 23, 212 + 80 + 23), kSpot);
  EXPECT_EQ(rgb(526 + 136 + 24, 212 + 80), kBase);
  EXPECT_EQ(rgb(352 + 136, 212 + 80), kBase) << "the first choice has no spot";
  // The window outlined on the large picture, from (77, 106) to (137, 146.5).
  for (const auto& [x, y] : {std::pair{154, 212}, std::pair{274, 293}, std::pair{200, 293}, std::pair{154, 250}}) {
    const Rgba p = d.at(x, y);
    EXPECT_GT(p[0], 200) << x << "," << y;
  }
  EXPECT_EQ(rgb(200, 214), kBase);
  // Red frame on the current choice's box, dark on the other's.
  EXPECT_EQ(rgb(351, 260), kLit);
  EXPECT_EQ(rgb(525, 260), kDark);

  // The window is looked up, not searched again: a planted one is used.
  d.fe.previewPictures[dir.file("choice0.png")].crops[key] = {0, 0};
  draw();
  EXPECT_EQ(rgb(526 + 160, 212 + 80), kSpot) << "picture x 40 at window x 0";
}

TEST_F(RemakePreviews, TheEnlargementFollowsThePixelScale) {
  for (const auto& [scale, k] : {std::pair{1.5f, 3}, std::pair{2.0f, 4}, std::pair{2.5f, 4}}) {
    SCOPED_TRACE(scale);
    d.fe.scale = scale;
    d.fe.previewPictures.clear();
    std::fill(d.px.begin(), d.px.end(), 0);
    twoPictures(Picture(64, 36, kBase).block(40, 20, 6, 6, kSpot));
    draw();
    const auto& first = d.fe.previewPictures[dir.file("choice0.png")];
    ASSERT_EQ(first.crops.size(), 1u);
    const auto [wx, wy] = first.crops.begin()->second;
    const int left = int(263 * scale), top = int(106 * scale);
    const int q = (40 - wx) * k, r = (20 - wy) * k;
    EXPECT_EQ(rgb(left + q, top + r), kSpot);
    EXPECT_EQ(rgb(left + q - 1, top + r), kBase);
    EXPECT_EQ(rgb(left + q + 6 * k - 1, top + r), kSpot);
    EXPECT_EQ(rgb(left + q + 6 * k, top + r), kBase);
  }
}

TEST_F(RemakePreviews, TheLargePictureShowsTheChoicesInTurnASecondEach) {
  twoPictures(Picture(64, 36, kBase).block(40, 20, 6, 6, kSpot));
  // Picture pixel (42, 22) of the large picture: canvas (262, 278).
  for (const auto& [ms, spot] : {std::pair{0u, false}, std::pair{999u, false}, std::pair{1000u, true},
                                 std::pair{1999u, true}, std::pair{2000u, false}}) {
    SCOPED_TRACE(ms);
    d.fe.clockMs = ms;
    draw();
    EXPECT_EQ(rgb(262, 278), spot ? kSpot : kBase);
    EXPECT_EQ(rgb(134, 260), spot ? kDark : kLit) << "framed in red while the current choice shows";
  }
}

TEST_F(RemakePreviews, IdenticalPicturesPutTheWindowAtTheCornerAndOtherSizesShowPlaceholders) {
  twoPictures(Picture(64, 36, kBase));
  draw();
  const auto& crops = d.fe.previewPictures[dir.file("choice0.png")].crops;
  ASSERT_EQ(crops.size(), 1u);
  EXPECT_EQ(crops.begin()->second, (std::pair{0, 0}));

  d.fe.previewPictures.clear();
  twoPictures(Picture(32, 18, kSpot));
  draw();
  EXPECT_TRUE(d.fe.previewPictures[dir.file("choice0.png")].crops.empty());
  EXPECT_EQ(rgb(354, 214), kEmpty);
  EXPECT_EQ(rgb(528, 214), kEmpty);
  EXPECT_EQ(rgb(262, 278), kBase) << "the large picture still shows";
}

// The texts drawn since the tiles were emptied, by their tiles' keys.
bool drawnText(const Frontend& fe, const std::string& text) {
  return std::any_of(fe.textTiles.begin(), fe.textTiles.end(),
                     [&text](const auto& tile) { return tile.first.starts_with(text + "|"); });
}

TEST_F(RemakePreviews, TheTransparencyRowComparesItsThreeLooksInTheDetailArrangement) {
  LaunchConfig config;
  config.transparency = 0;  // Smooth, Dark Edges: the current choice is shown
  MenuHooks hooks;
  hooks.previewSource = [this](const std::string& name) {
    return name.empty() ? std::string("x") : dir.file(name + ".png");
  };
  rows.clear();
  videoRows(rows, config, hooks);
  const auto at = std::find_if(rows.begin(), rows.end(), [](const Frontend::Extra& r) { return r.label == "Transparency"; });
  ASSERT_NE(at, rows.end());
  widget.row = static_cast<int>(at - rows.begin());
  for (int m = 1; m <= 3; ++m)
    Picture(64, 36, kBase).block(10 * m, 10, 6, 6, kSpot).write(dir.file("transp_" + std::to_string(m) + ".png"));
  d.fe.textTiles.clear();
  draw();
  EXPECT_FALSE(d.fe.previewPictures[dir.file("transp_1.png")].crops.empty())
      << "the detail arrangement's zoom window, which the strip has not";
  // The large picture shows Arcade Dots first, with its own caption.
  EXPECT_TRUE(drawnText(d.fe, "Dotted Edge"));
  EXPECT_TRUE(drawnText(d.fe, "Smooth Edge"));
  EXPECT_TRUE(drawnText(d.fe, "Dark Edge"));
}

TEST_F(RemakePreviews, AFetchThatEmptiesTheCacheFetchesTheDetailsSetAgain) {
  // Two in-memory pictures over 24 kept ones: the second's miss empties the
  // cache the first was just stored in.
  Frontend::Extra& e = choices(2, &current);
  e.previewCaptions = {"Plain", "Spotted"};
  e.preview = [](int m) { return m < 0 ? std::string() : "mem:pic" + std::to_string(m); };
  int made = 0;
  d.fe.previewRender = [&](const std::string& name, std::vector<std::uint8_t>& rgba, int& w, int& h) {
    ++made;
    const Picture p = name == "pic0" ? Picture(64, 36, kBase) : Picture(64, 36, kBase).block(40, 20, 6, 6, kSpot);
    rgba = p.rgba, w = p.w, h = p.h;
    return true;
  };
  for (int i = 0; i < 24; ++i) d.fe.previewPictures["file" + std::to_string(i) + ".png"];
  draw();
  EXPECT_EQ(made, 3) << "the first picture made again after the cache emptied";
  EXPECT_EQ(d.fe.previewPictures.size(), 2u);
  EXPECT_EQ(rgb(526 + 136, 212 + 80), kSpot) << "both pictures in the enlarged details";
  EXPECT_EQ(rgb(352 + 136, 212 + 80), kBase);
}

}  // namespace
}  // namespace vesk::game
