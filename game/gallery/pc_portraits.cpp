// PC Mode's portraits of the extra characters: the view and its per-type
// adjustments, the render through the gallery with the acceptance of a
// render that shows the upper body, the grading and edge fade of the big
// portrait, the reduced small one, the cache folder and the check sheet.
#include "game/gallery/pc_portraits.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "assets/pc_sprites.h"
#include "game/frontend/frontend.h"
#include "game/frontend_remake/pc_characters.h"
#include "game/gallery/gallery.h"
#include "render/png.h"

namespace vesk::game {
namespace {

constexpr int kRender = kPmPortraitBig;
constexpr char kVersion[] = "pmportraits 5";
// The PC sprite whose pixel (2, 2) is the big portrait's background.
constexpr int kBackgroundSprite = 242;

// One adjustment row: the body types it applies to share a key.
struct Adj {
  std::int32_t key = 0;
  float zoom = 1, panX = 0, panY = 0, headTurn = 0;
  std::int32_t cropX = 0, cropY = 0;
};

// The small portraits' backgrounds of characters 7 to 19.
constexpr std::uint8_t kGrounds[13][3] = {
    {24, 56, 150}, {160, 97, 0},  {20, 110, 60}, {96, 48, 150},  {0, 110, 120},  {130, 115, 10}, {150, 40, 90},
    {60, 60, 170}, {40, 96, 150}, {150, 60, 20}, {112, 112, 118}, {124, 16, 26}, {64, 100, 40},
};

// The adjustment rows: four defaults, then VESK_PM_PORTRAIT_ADJ's entries
// ("key,zoom,pan x,pan y,head turn,crop x,crop y" separated by ";"), each
// replacing the row of its key or added; an entry short of a value is
// ignored. Built once.
const std::vector<Adj>& adjustments() {
  static const std::vector<Adj> rows = [] {
    std::vector<Adj> t = {
        {0, 1.2f, 0, -0.05f, 25, 30, 2},
        {60, 1.15f, 0, 0, 0, 32, 12},
        {78, 1.15f, 0, 0, 0, 32, 12},
        {67, 1.2f, 0, 0.03f, 0, 40, 14},
    };
    const char* env = std::getenv("VESK_PM_PORTRAIT_ADJ");
    if (!env) return t;
    std::stringstream entries(env);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
      Adj a;
      if (std::sscanf(entry.c_str(), "%d,%f,%f,%f,%f,%d,%d", &a.key, &a.zoom, &a.panX, &a.panY, &a.headTurn,
                      &a.cropX, &a.cropY) != 7)
        continue;
      const auto same = std::find_if(t.begin(), t.end(), [&](const Adj& row) { return row.key == a.key; });
      if (same != t.end()) *same = a;
      else t.push_back(a);
    }
    return t;
  }();
  return rows;
}

// The researchers share one row; the others have their type's.
int adjustmentKey(int type) {
  switch (type) {
    case 17:
    case 19:
    case 20:
    case 21:
    case 22:
    case 49: return 0;
    default: return type;
  }
}

// The motion prefix of a body type: Morthane's and the zombie's own, else
// the researchers' standing motions (VESK_PM_PORTRAIT_MOTIONS, read once,
// replaces those).
std::string motionPrefix(int type) {
  if (type == 60 || type == 78) return "MO_vos";
  if (type == 67) return "MO_s_zonbi";
  static const std::string standing = [] {
    const char* env = std::getenv("VESK_PM_PORTRAIT_MOTIONS");
    return std::string(env ? env : "MO_p_l_tomari");
  }();
  return standing;
}

int clampByte(double v) { return static_cast<int>(std::clamp(v, 0.0, 255.0)); }

// The portraits' grading: colours a quarter towards grey, a little darker
// and lifted, blue a touch stronger.
std::array<int, 3> grade(int r, int g, int b) {
  const double l = 0.3 * r + 0.59 * g + 0.11 * b;
  auto one = [l](int c) { return ((c - l) * 0.75 + l) * 0.9 + 2; };
  return {clampByte(one(r)), clampByte(one(g)), clampByte(one(b) * 1.02)};
}

// The gallery's framing for portraits while one is made, put back after
// whatever the outcome.
class Framing {
 public:
  Framing(Gallery& g, const PmPortraitView& v) : g(g) {
    g.portraitFrame = true;
    g.fov = v.fov;
    std::copy(v.headTurn, v.headTurn + 3, g.portraitHeadTurn);
    g.portraitPoseFrame = v.poseFrame;
    g.lightYaw = v.lightYaw;
    g.lightRise = v.lightRise;
    std::copy(v.armTurn, v.armTurn + 2, g.portraitArmTurn);
  }
  ~Framing() {
    g.portraitFrame = false;
    g.fov = 30;
    std::fill(g.portraitHeadTurn, g.portraitHeadTurn + 3, 0.0f);
    g.portraitPoseFrame = 1;
    g.lightYaw = -1;
    g.lightRise = 0.574f;
    std::fill(g.portraitArmTurn, g.portraitArmTurn + 2, 0.0f);
  }
  Framing(const Framing&) = delete;
  Framing& operator=(const Framing&) = delete;

 private:
  Gallery& g;
};

// The big portrait's background: pixel (2, 2) of the PC sprite, when it is
// there and not transparent; else black.
std::array<std::uint8_t, 3> bigBackground(const assets::PcSprites& sprites) {
  const int w = sprites.width(kBackgroundSprite), h = sprites.height(kBackgroundSprite);
  if (w < 5 || h < 5) return {0, 0, 0};
  const std::vector<std::uint8_t> image = sprites.image(kBackgroundSprite);
  if (image.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return {0, 0, 0};
  const std::uint8_t* p = &image[(2 * static_cast<std::size_t>(w) + 2) * 4];
  if (p[3] == 0) return {0, 0, 0};
  return {p[0], p[1], p[2]};
}

// The catalogue entries a body is lent: its own type's, then the other
// people's, each once.
std::vector<int> candidateEntries(int type) {
  const std::vector<GalleryEntry>& entries = galleryEntries();
  std::vector<int> out;
  std::string own = "t";
  own.append(std::to_string(type));
  const std::string keys[] = {own, "t21", "t25", "t60", "t67"};
  for (const std::string& key : keys)
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
      if (entries[i].key && key == entries[i].key && std::find(out.begin(), out.end(), i) == out.end())
        out.push_back(i);
  return out;
}

// Draws a sprite into the 3-byte sheet with each pixel a k x k block; its
// transparent pixels and what falls outside are skipped.
void sheetBlit(const assets::PcSprites& sprites, std::vector<std::uint8_t>& sheet, int sheetW, int sheetH, int id,
               int x, int y, int k) {
  const int w = sprites.width(id), h = sprites.height(id);
  if (id <= 0 || w <= 0 || h <= 0) return;
  const std::vector<std::uint8_t> image = sprites.image(id);
  if (image.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return;
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      const std::uint8_t* s = &image[(static_cast<std::size_t>(py) * w + px) * 4];
      if (s[3] == 0) continue;
      for (int dy = 0; dy < k; ++dy)
        for (int dx = 0; dx < k; ++dx) {
          const int ox = x + k * px + dx, oy = y + k * py + dy;
          if (ox < 0 || oy < 0 || ox >= sheetW || oy >= sheetH) continue;
          std::copy(s, s + 3, &sheet[(static_cast<std::size_t>(oy) * sheetW + ox) * 3]);
        }
    }
}

}  // namespace

PmPortraitView camFor(int type) {
  PmPortraitView v;
  if (const char* env = std::getenv("VESK_PM_PORTRAIT_HEAD"))
    std::sscanf(env, "%f,%f,%f,%f,%f,%f,%f,%f,%f,%d,%f,%f,%f,%f", &v.fov, &v.zoom, &v.panX, &v.panY, &v.yaw,
                &v.pitch, &v.headTurn[0], &v.headTurn[1], &v.headTurn[2], &v.poseFrame, &v.lightYaw, &v.lightRise,
                &v.armTurn[0], &v.armTurn[1]);
  const int key = adjustmentKey(type);
  for (const Adj& a : adjustments()) {
    if (a.key != key) continue;
    v.zoom *= a.zoom;
    v.panX += a.panX;
    v.panY += a.panY;
    v.headTurn[0] = a.headTurn;
    v.cropX = a.cropX;
    v.cropY = a.cropY;
  }
  return v;
}

bool pmRenderAccepted(const std::vector<std::uint8_t>& render) {
  if (render.size() < static_cast<std::size_t>(kRender) * kRender * 4) return false;
  int opaque = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 40; x < 120; ++x) opaque += render[(static_cast<std::size_t>(y) * kRender + x) * 4 + 3] >= 129;
  return opaque > 426;
}

std::vector<std::uint8_t> pmBigPortrait(const std::vector<std::uint8_t>& render, const std::uint8_t background[3]) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(kRender) * kRender * 4);
  const double n = kRender;
  for (int y = 0; y < kRender; ++y)
    for (int x = 0; x < kRender; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * kRender + x) * 4;
      const std::uint8_t* p = &render[at];
      const std::array<int, 3> c = grade(p[0], p[1], p[2]);
      const double weight = p[3] / 255.0 * std::min(1.0, (x + 0.5) / 14) * std::min(1.0, (n - x - 0.5) / 14) *
                            std::min(1.0, (y + 0.5) / 6) * std::clamp((n - y - 0.5) / 16, 0.0, 1.0);
      for (int k = 0; k < 3; ++k)
        out[at + k] = static_cast<std::uint8_t>(clampByte(c[k] * weight + (1 - weight) * background[k]));
      out[at + 3] = 255;
    }
  return out;
}

std::vector<std::uint8_t> pmSmallPortrait(const std::vector<std::uint8_t>& render, int cropX, int cropY,
                                          const std::uint8_t background[3]) {
  constexpr int n = kPmPortraitSmall;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(n) * n * 4);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      double sum[3] = {0, 0, 0}, weight = 0;
      for (int y = cropY + 4 * j; y < cropY + 4 * j + 4; ++y)
        for (int x = cropX + 4 * i; x < cropX + 4 * i + 4; ++x) {
          if (x < 0 || y < 0 || x >= kRender || y >= kRender) continue;
          const std::uint8_t* p = &render[(static_cast<std::size_t>(y) * kRender + x) * 4];
          const double w = p[3] / 255.0;
          for (int k = 0; k < 3; ++k) sum[k] += p[k] * w;
          weight += w;
        }
      int colour[3] = {0, 0, 0};
      if (weight > 0)
        for (int k = 0; k < 3; ++k) colour[k] = clampByte(sum[k] / weight);
      const std::array<int, 3> c = grade(colour[0], colour[1], colour[2]);
      const double coverage = weight / 16;
      std::uint8_t* o = &out[(static_cast<std::size_t>(j) * n + i) * 4];
      for (int k = 0; k < 3; ++k)
        o[k] = static_cast<std::uint8_t>(clampByte(c[k] * coverage + (1 - coverage) * background[k]));
      o[3] = 255;
    }
  return out;
}

bool pmPortraitMake(Gallery& gallery, const assets::PcSprites& sprites, int c, bool pcModels,
                    std::vector<std::uint8_t>& big, std::vector<std::uint8_t>& small) {
  if (c < kFirstExtraCharacter || c > kLastCharacter || !gallery.isOpen) return false;
  const PcCharacter character = pcCharacter(c);
  const int type = character.bodyType;
  const std::string motions = motionPrefix(type);
  const PmPortraitView view = camFor(type);
  const std::array<std::uint8_t, 3> background = bigBackground(sprites);
  const Framing framing(gallery, view);

  // The PC edition's models serve only the characters it has a body for.
  const bool pcUsable = character.ownModel && gallery.pc;
  std::vector<Source> sources;
  if (pcModels && pcUsable) sources.push_back(Source::Pc);
  if (gallery.arcade) sources.push_back(Source::Arcade);
  if (!pcModels && pcUsable) sources.push_back(Source::Pc);

  std::vector<std::uint8_t> render;
  bool accepted = false;
  for (const Source source : sources) {
    for (const int entry : candidateEntries(type)) {
      gallery.setSource(source);
      if (gallery.makePortrait(type, entry, motions.c_str(), kRender, kRender, view.yaw, view.pitch, view.zoom,
                               view.panX, view.panY, render) &&
          pmRenderAccepted(render)) {
        accepted = true;
        break;
      }
    }
    if (accepted) break;
  }
  if (!accepted) return false;
  big = pmBigPortrait(render, background.data());
  small = pmSmallPortrait(render, view.cropX, view.cropY, kGrounds[c - kFirstExtraCharacter]);
  return true;
}

std::string bigPath(const std::string& folder, int c) {
  return (std::filesystem::path(folder) / ("ch" + std::to_string(c) + "_big.png")).string();
}

std::string smallPath(const std::string& folder, int c) {
  return (std::filesystem::path(folder) / ("ch" + std::to_string(c) + "_small.png")).string();
}

bool pmPortraitSave(const std::string& folder, int c, const std::vector<std::uint8_t>& big,
                    const std::vector<std::uint8_t>& small) {
  std::error_code ignored;  // a folder that cannot be made fails the writes
  std::filesystem::create_directories(folder, ignored);
  if (!writePngRgba(bigPath(folder, c), kPmPortraitBig, kPmPortraitBig, big)) return false;
  if (!writePngRgba(smallPath(folder, c), kPmPortraitSmall, kPmPortraitSmall, small)) return false;
  // The stamp goes last, so a folder left half made is made again; the
  // pictures are kept whether or not it could be written.
  if (c == kLastCharacter) {
    std::ofstream stamp(std::filesystem::path(folder) / "version.txt", std::ios::binary | std::ios::trunc);
    stamp << kVersion << '\n';
  }
  return true;
}

bool pmPortraitsLoad(Frontend& frontend, const std::string& folder) {
  std::ifstream stamp(std::filesystem::path(folder) / "version.txt", std::ios::binary);
  std::string line;
  if (!stamp || !std::getline(stamp, line) || line != kVersion) return false;
  for (int c = kFirstExtraCharacter; c <= kLastCharacter; ++c) {
    int bw = 0, bh = 0, sw = 0, sh = 0;
    std::vector<std::uint8_t> big, small;
    std::string error;
    if (!readPngRgba(bigPath(folder, c), bw, bh, big, error) || bw != kPmPortraitBig || bh != kPmPortraitBig ||
        !readPngRgba(smallPath(folder, c), sw, sh, small, error) || sw != kPmPortraitSmall ||
        sh != kPmPortraitSmall)
      return false;
    frontend.setPcPortrait(c, false, kPmPortraitBig, kPmPortraitBig, std::move(big));
    frontend.setPcPortrait(c, true, kPmPortraitSmall, kPmPortraitSmall, std::move(small));
  }
  return true;
}

bool pmPortraitSheet(const Frontend& frontend, const std::string& path) {
  constexpr int w = 1176, h = 744, column = 168;
  std::vector<std::uint8_t> sheet(static_cast<std::size_t>(w) * h * 3, 24);
  const assets::PcSprites& sprites = frontend.menuSprites;
  for (int i = 1; i < kFirstExtraCharacter; ++i) {
    const int x = 4 + column * (i - 1);
    sheetBlit(sprites, sheet, w, h, frontend.pcPortraitId(i, true), x, 4, 1);
    sheetBlit(sprites, sheet, w, h, frontend.pcPortraitId(i, false), x, 168, 3);
  }
  for (int b = 0; b <= kLastCharacter - kFirstExtraCharacter; ++b) {
    const int x = 4 + column * (b % 7), y = 248 * (b / 7);
    sheetBlit(sprites, sheet, w, h, frontend.pcPortraitId(kFirstExtraCharacter + b, false), x, y + 252, 1);
    sheetBlit(sprites, sheet, w, h, frontend.pcPortraitId(kFirstExtraCharacter + b, true), x, y + 416, 3);
  }
  return writePng(path, w, h, sheet);
}

}  // namespace vesk::game
