/*
 * Makes the pictures of the game's Steam entry out of the player's PC files and lists the pictures
 * the player can choose instead. composeArt loads the sprites and program icons, shapes them with
 * the picture operations and sets Art::ok last, so callers test that flag before using the images.
 * writeDefaultPictures writes the result as Default files into the same subfolders that artChoices
 * lists, which is why artChoices passes over names starting with "default". Files that cannot be
 * read or decoded lead to a fallback picture, or to a line of text and no artwork.
 */
#include "steam/artwork.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "assets/pc_sprites.h"
#include "assets/pcfs.h"
#include "peicon/peicon.h"
#include "render/png.h"
#include "steam/vdf.h"
#include "util/ascii.h"
#include "util/file_io.h"

namespace vesk::steam {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The menu sprites the artwork is made of.
constexpr int kTitleSprite = 170, kMansionSprite = 209, kLogoSprite = 212;
// Logo specks of this many pixels or fewer are cleared.
constexpr int kLargestSpeck = 149;
// Pixels kept free around the cropped logo, fewer where the sprite's own edge is nearer.
constexpr int kLogoMargin = 4;

// Which pictures of a "grids" folder suit the kind.
enum class Shape { Any, Tall, Wide };

// A subfolder of the art folder and the shape its pictures need for the kind that lists it.
struct Folder {
  const char* name;
  Shape shape;
};

// The order of the folders does not affect the list shown, because artChoices sorts the whole
// result.
struct Kind {
  const char* name;
  std::vector<Folder> folders;
};

// Built once and returned by reference, so that begin() and end() taken from separate calls belong
// to the same vector. The "grids" folder serves covers and banners alike and is divided between
// them by shape.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> table = {
      {"cover", {{"covers", Shape::Any}, {"grids", Shape::Tall}}},
      {"banner", {{"wide covers", Shape::Any}, {"banners", Shape::Any}, {"grids", Shape::Wide}}},
      {"hero", {{"heros", Shape::Any}, {"heroes", Shape::Any}}},
      {"logo", {{"logos", Shape::Any}}},
      {"icon", {{"icons", Shape::Any}}},
  };
  return table;
}

// The caller must have checked that `width` bytes are there from `at`. The bytes 01 02 give 258.
std::uint32_t bigEndian(const Bytes& b, std::size_t at, int width) {
  std::uint32_t v = 0;
  for (int i = 0; i < width; ++i) v = v << 8 | b[at + std::size_t(i)];
  return v;
}

// The pixel size of a PNG or JPEG file's bytes.
bool pictureSize(const Bytes& b, std::uint32_t& width, std::uint32_t& height) {
  // 24 bytes are enough: the PNG header chunk has the width at bytes 16 to 19 and the height at 20
  // to 23.
  if (b.size() >= 24 && b[0] == 0x89 && b[1] == 'P') {
    width = bigEndian(b, 16, 4);
    height = bigEndian(b, 20, 4);
    return true;
  }
  // A JPEG starts with FF D8; its segments are then walked until a frame header gives the size.
  if (b.size() < 12 || b[0] != 0xFF || b[1] != 0xD8) return false;
  // The bound keeps the bytes up to at + 8 inside the file, which is as far as the size fields of
  // a frame header reach.
  for (std::size_t at = 2; at + 9 < b.size();) {
    const std::uint8_t m = b[at + 1];
    // A marker may have extra FF bytes before it, so the walk moves on one byte until it stands on
    // FF and a code.
    if (b[at] != 0xFF || m == 0xFF) {
      ++at;
      continue;
    }
    // These are the frame headers. C4, C8 and CC lie in the same range but are other segments
    // without a picture size. The height is stored before the width.
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
      height = bigEndian(b, at + 5, 2);
      width = bigEndian(b, at + 7, 2);
      return true;
    }
    // The length counts its own two bytes but not the marker's two. A segment at 2 with length 16
    // leads to 20; even a length of 0 moves on by 2, so the loop ends.
    at += 2 + bigEndian(b, at + 2, 2);
  }
  return false;
}

// Any is answered without opening the file. A square picture counts as wide, and one whose size
// cannot be read fits neither Tall nor Wide.
bool shapeFits(const fs::path& file, Shape shape) {
  if (shape == Shape::Any) return true;
  Bytes bytes;
  if (!readPicture(file.string(), bytes)) return false;
  std::uint32_t w = 0, h = 0;
  if (!pictureSize(bytes, w, h)) return false;
  return shape == Shape::Tall ? h > w : h <= w;
}

// A sprite as a picture; flattened onto black when asked.
Img spritePicture(const assets::PcSprites& sprites, int n, bool flatten) {
  Img p{sprites.width(n), sprites.height(n), sprites.image(n)};
  // An empty Img stands for a sprite that is absent or whose bytes do not match its size;
  // composeArt looks for that.
  if (p.width <= 0 || p.height <= 0 || p.pixels.size() != std::size_t(p.width) * std::size_t(p.height) * 4)
    return {};
  if (flatten)
    for (std::size_t i = 0; i < p.pixels.size(); i += 4) {
      // The colour is scaled by the alpha before the alpha is overwritten on the next line. A
      // value of 200 at alpha 128 becomes 100.
      for (int c = 0; c < 3; ++c) p.pixels[i + std::size_t(c)] = std::uint8_t(p.pixels[i + std::size_t(c)] * p.pixels[i + 3] / 255);
      p.pixels[i + 3] = 255;
    }
  return p;
}

int rounded(double v) { return int(std::lround(v)); }

// The logo without its specks, cropped to what is left plus a margin.
Img cleanLogo(Img logo) {
  const int w = logo.width, h = logo.height;
  // Returns a reference, so the same helper reads the alpha and clears it.
  const auto alpha = [&](int x, int y) -> std::uint8_t& { return logo.pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3]; };
  std::vector<char> seen(std::size_t(w) * std::size_t(h), 0);
  std::vector<std::pair<int, int>> region, stack;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!alpha(x, y) || seen[std::size_t(y) * std::size_t(w) + std::size_t(x)]) continue;
      region.clear();
      stack = {{x, y}};
      // A pixel is marked when it is pushed, not when it is popped, so it enters the stack once
      // however many neighbours find it.
      seen[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 1;
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        region.emplace_back(px, py);
        // All eight neighbours count, so pixels that touch only at a corner belong to one region.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !alpha(nx, ny)) continue;
            char& s = seen[std::size_t(ny) * std::size_t(w) + std::size_t(nx)];
            if (!s) s = 1, stack.emplace_back(nx, ny);
          }
      }
      // A region of 149 pixels goes and one of 150 stays. The region is complete by now, so
      // clearing its alpha cannot split one still to be found.
      if (region.size() <= std::size_t(kLargestSpeck))
        for (const auto& [rx, ry] : region) alpha(rx, ry) = 0;
    }
  // The box starts inside out, so the first visible pixel sets all four sides, and right stays -1
  // when none is left. The logo is then returned uncropped, since there is no box to cut.
  int left = w, top = h, right = -1, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (alpha(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  if (right < 0) return logo;
  left = std::max(0, left - kLogoMargin);
  top = std::max(0, top - kLogoMargin);
  right = std::min(w - 1, right + kLogoMargin);
  bottom = std::min(h - 1, bottom + kLogoMargin);
  // Both ends are included: left 10 and right 19 make 10 columns. The negative offsets of the
  // paste move the box's corner to the new picture's origin.
  Img out{right - left + 1, bottom - top + 1, std::vector<std::uint8_t>(std::size_t(right - left + 1) * std::size_t(bottom - top + 1) * 4)};
  paste(out, logo, -left, -top);
  return out;
}

// The picture at 256 x 256 by nearest pixel.
Img nearest256(const peicon::Rgba& icon) {
  // The source position is x * width / 256, rounded down, so it stays below the width. From a
  // 32-pixel icon, columns 0 to 7 all take source column 0 and column 255 takes 31, which keeps
  // small icons sharp.
  Img out{256, 256, std::vector<std::uint8_t>(256 * 256 * 4)};
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      std::copy_n(icon.pixels.begin() + (std::ptrdiff_t(y * icon.height / 256) * icon.width + x * icon.width / 256) * 4, 4,
                  out.pixels.begin() + (std::ptrdiff_t(y) * 256 + x) * 4);
  return out;
}

}  // namespace

std::string artDir(const std::string& exe) {
  std::error_code ec;
  // Made absolute first, because a bare program name has no parent folders to look in.
  const fs::path program = fs::absolute(exe, ec);
  const fs::path folder = program.parent_path(), root = folder.parent_path();
  if (fs::exists(root / "vesk_package.txt", ec)) return (root / "data" / "steam").string();
  return (folder / "steam art").string();
}

std::vector<std::string> artChoices(const std::string& artFolder, const std::string& kind) {
  std::vector<std::string> out;
  const auto k = std::find_if(kinds().begin(), kinds().end(), [&](const Kind& e) { return kind == e.name; });
  // An unknown kind gives an empty list, not an error.
  if (k == kinds().end()) return out;
  for (const Folder& f : k->folders) {
    std::error_code ec;
    // With an error code a folder that is not there just ends the loop, and the kind's other
    // folders are still listed.
    for (fs::directory_iterator it(fs::path(artFolder) / f.name, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code fileEc;
      if (!it->is_regular_file(fileEc)) continue;
      const std::string name = it->path().filename().string();
      const std::string ext = lowerExt(name);
      if (ext != ".png" && ext != ".jpg" && ext != ".jpeg" && !(k->name == std::string("icon") && ext == ".ico")) continue;
      // This may read the whole file, so it comes after the cheap test of the extension.
      if (!shapeFits(it->path(), f.shape)) continue;
      // The case does not matter and only the start is compared, so "Default.png" and
      // "default2.jpg" are both left out.
      if (util::asciiLower(name).rfind("default", 0) == 0) continue;
      out.push_back(std::string(f.name) + "/" + name);
    }
  }
  // A directory is listed in no fixed order; sorting gives the same list each time.
  std::sort(out.begin(), out.end());
  return out;
}

Art composeArt(const std::string& pcFolder, std::vector<std::string>& lines) {
  Art art;
  if (pcFolder.empty()) {
    lines.push_back("no artwork: the PC files are not set");
    return art;
  }
  assets::PcSprites menu, title;
  std::string error;
  if (!menu.load(pcFolder, error, 1, 0, "MENU")) {
    lines.push_back("no artwork: " + error);
    return art;
  }
  std::string titleError;
  // The TITLE sprites may be absent: the title is then taken from the menu's sprites under the
  // same number, and titleError is not reported.
  const bool titleLoaded = title.load(pcFolder, titleError, 1, 0, "TITLE");
  const Img titlePic = spritePicture(titleLoaded ? title : menu, kTitleSprite, true);
  const Img mansion = spritePicture(menu, kMansionSprite, true);
  const Img logo = spritePicture(menu, kLogoSprite, false);
  // All three must be there before going on, because the scaling below divides by their sizes.
  if (titlePic.pixels.empty() || mansion.pixels.empty() || logo.pixels.empty()) {
    lines.push_back("no artwork: the PC files have no title / mansion / logo pictures");
    return art;
  }

  // The cover: the title as a band across a blurred, darkened copy of it.
  art.coverImg = blurDark(cover(titlePic, 600, 900), 10, 0.45);
  // A 640 x 480 title becomes 600 x 450 and is pasted at row 225. Were the band taller than 900,
  // the row would be negative and paste would cut it evenly at both ends.
  const int th = rounded(double(titlePic.height) * 600 / titlePic.width);
  paste(art.coverImg, resize(titlePic, 600, th), 0, (900 - th) / 2);

  // The banner: the launcher's picture over a blurred copy of itself, else
  // the title fitted.
  art.bannerImg = fit(titlePic, 920, 430);
  Bytes launcher;
  peicon::Rgba bitmap;
  // The banner made from the title just before stays when any of these steps fails.
  if (pcfs::readFile(pcFolder + "/QARNERUN.EXE", launcher, nullptr) && peicon::firstBitmap(std::move(launcher), bitmap) &&
      bitmap.width > 0 && bitmap.height > 0) {
    const Img picture{bitmap.width, bitmap.height, std::move(bitmap.pixels)};
    art.bannerImg = blurDark(cover(picture, 920, 430), 12, 0.4);
    // The launcher's picture takes 78 percent of the height: 335 rows, so a 400 x 300 one is drawn
    // 447 wide at (236, 47).
    const int bh = rounded(430 * 0.78), bw = rounded(double(bh) * picture.width / picture.height);
    paste(art.bannerImg, resize(picture, bw, bh), (920 - bw) / 2, (430 - bh) / 2);
  }

  art.heroImg = cover(mansion, 1920, 620);
  art.logoImg = cleanLogo(logo);

  // The icon: the program's own when it has one that decodes.
  art.iconImg = fit(titlePic, 256, 256);
  Bytes program;
  if (pcfs::readFile(pcFolder + "/QARNE.EXE", program, nullptr)) {
    Bytes ico;
    // Must come before largestImage, which is given the program's bytes by move. The two results
    // are independent: either the .ico or the decoded picture can be there without the other.
    if (peicon::extractIco(program, ico)) art.ico = std::move(ico);
    peicon::Rgba icon;
    if (!program.empty() && peicon::largestImage(std::move(program), icon) && icon.width > 0 && icon.height > 0) {
      art.iconImg = nearest256(icon);
      art.iconFromProgram = true;
    }
  }
  art.ok = true;
  return art;
}

// The alpha is dropped without blending, so pixels that were transparent show whatever colour they
// hold. It suits the pictures that are already opaque.
bool writeRgb(const std::string& path, const Img& img) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(std::size_t(img.width) * std::size_t(img.height) * 3);
  for (std::size_t i = 0; i + 3 < img.pixels.size(); i += 4) rgb.insert(rgb.end(), img.pixels.begin() + std::ptrdiff_t(i), img.pixels.begin() + std::ptrdiff_t(i + 3));
  return writePng(path, img.width, img.height, rgb);
}

bool writeArtFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::string error;
  return replaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

bool readPicture(const std::string& path, std::vector<std::uint8_t>& bytes) {
  return readWholeFile(path, bytes, kMostPictureBytes) == ReadResult::Ok;
}

bool writeDefaultPictures(const Options& options, std::vector<std::string>& lines) {
  const Art art = composeArt(options.pcFolder, lines);
  if (!art.ok) return false;
  const fs::path target = options.artFolder.empty() ? fs::path(artDir(options.exe)) : fs::path(options.artFolder);
  // Refers to the images inside `art` without copying them, so the table must not outlive it.
  struct Picture {
    const char* folder;
    const Img& img;
    bool alpha;
  };
  const Picture pictures[] = {{"covers", art.coverImg, false},
                              {"wide covers", art.bannerImg, false},
                              {"heros", art.heroImg, false},
                              {"logos", art.logoImg, true},
                              {"icons", art.iconImg, art.iconFromProgram}};
  bool all = true;
  for (const Picture& p : pictures) {
    std::error_code ec;
    fs::create_directories(target / p.folder, ec);
    const std::string file = (target / p.folder / "Default.png").string();
    const bool written = p.alpha ? writePngRgba(file, p.img.width, p.img.height, p.img.pixels) : writeRgb(file, p.img);
    // The write has already run when the flags are joined, so one failure does not stop the
    // remaining pictures.
    all = all && written;
  }
  // The write stands to the left of && so that it is tried even after an earlier failure.
  if (!art.ico.empty()) all = writeArtFile((target / "icons" / "Default.ico").string(), art.ico) && all;
  lines.push_back("the default pictures (from your PC files): " + target.string() + "\\*\\Default.png");
  return all;
}

}  // namespace vesk::steam
