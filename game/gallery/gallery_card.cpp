// The texts the gallery page shows about the current entry, and the bosses'
// title cards composed from the PC edition's sprites as the game draws them.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstring>

#include "assets/creature_categories.h"
#include "assets/pc_sprites.h"
#include "game/gallery/gallery.h"

namespace vesk::game {
namespace {

constexpr int kCanvasW = 640, kCanvasH = 480;

// One boss card: its entry, the PC stage whose palettes draw it, two arcade
// sprites and their places in tens of pixels.
struct CardRow {
  const char* key;
  int stage;
  std::uint16_t spriteA, spriteB;
  // card passes these on times ten, so 33, 5 becomes 330, 50. The crop then discards the position,
  // which leaves it to matter only for what falls on the canvas.
  std::uint8_t ax, ay, bx, by;
};
// Stages count from 1 here while the catalogue's chapters count from 0: t50 has stage 2 but
// chapter 1. t35 and t36 show the same card.
constexpr CardRow kCards[] = {
    {"t35", 1, 220, 223, 33, 5, 7, 5},   {"t36", 1, 220, 223, 33, 5, 7, 5},   {"t50", 2, 221, 224, 27, 17, 7, 5},
    {"t64", 3, 222, 225, 1, 6, 33, 34}, {"t76", 4, 457, 226, 34, 6, 7, 30},
};

// The PC edition's numbers of the arcade sprites the cards use (0: none).
int pcSpriteOf(int arcade) {
  constexpr std::pair<int, int> kArcadeToPcSprite[] = {{220, 1286}, {221, 1287}, {222, 1288}, {223, 1290},
                                                       {224, 1291}, {225, 1292}, {226, 1293}, {457, 1289}};
  for (const auto& [a, pc] : kArcadeToPcSprite)
    if (a == arcade) return pc;
  // Zero makes spritePicture return an empty picture, so an unlisted sprite drops out of the card
  // without failing it.
  return 0;
}

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
};

// A sprite drawn on an empty canvas, cropped to its visible pixels.
Picture spritePicture(const assets::PcSprites& sprites, int pcSprite, int x, int y) {
  Picture out;
  if (pcSprite == 0) return out;
  // Every pixel starts with alpha 0, so after the draw a nonzero alpha marks one the sprite
  // covered.
  std::vector<std::uint8_t> canvas(kCanvasW * kCanvasH * 4, 0);
  sprites.draw(canvas, pcSprite, x, y);
  // The box starts inside out: the first visible pixel sets all four edges, and x1 stays -1 when
  // there is none.
  int x0 = kCanvasW, y0 = kCanvasH, x1 = -1, y1 = -1;
  for (int py = 0; py < kCanvasH; ++py)
    for (int px = 0; px < kCanvasW; ++px)
      if (canvas[(py * kCanvasW + px) * 4 + 3] != 0) {
        x0 = std::min(x0, px);
        y0 = std::min(y0, py);
        x1 = std::max(x1, px);
        y1 = std::max(y1, py);
      }
  if (x1 < 0) return out;
  // Both edges are inclusive, hence the + 1: columns 330 to 529 give a width of 200.
  out.w = x1 - x0 + 1;
  out.h = y1 - y0 + 1;
  out.rgba.resize(static_cast<std::size_t>(out.w) * out.h * 4);
  for (int row = 0; row < out.h; ++row)
    std::memcpy(&out.rgba[static_cast<std::size_t>(row) * out.w * 4], &canvas[((y0 + row) * kCanvasW + x0) * 4],
                static_cast<std::size_t>(out.w) * 4);
  return out;
}

}  // namespace

// These getters index the table unchecked, so current must stay within 0..69.
std::string Gallery::key() const { return galleryEntries()[current].key; }
std::string Gallery::name() const { return galleryEntries()[current].name; }
std::string Gallery::text() const { return galleryEntries()[current].text; }
std::string Gallery::where() const { return galleryEntries()[current].where; }
std::string Gallery::group() const { return galleryCategoryName(galleryEntries()[current].category); }

std::string Gallery::facts() const {
  const GalleryEntry& e = galleryEntries()[current];
  // A cut body's note replaces the entry's own facts. Still models (type -1) skip the lookup, and
  // t75, a cut entry without a cut look, keeps its facts.
  if (e.type >= 0)
    if (const CutLook* cut = galleryCutLook(e.type)) return cut->note;
  return e.facts;
}

std::string Gallery::sourceLabel() const { return source == Source::Pc ? "PC" : "Arcade"; }

std::string Gallery::motionLabel() const {
  const GalleryEntry& e = galleryEntries()[current];
  std::string counter = std::to_string(motion + 1);
  counter.append(" / ").append(std::to_string(motions.size()));
  // Still models use motion as a damage step: the first of four reads "Step 1 / 4  (whole)". A
  // single model has no steps and gets no label.
  if (e.type < 0) {
    if (motions.size() < 2) return "";
    return std::string("Step ").append(counter).append(motion == 0 ? "  (whole)" : "  (damaged)");
  }
  if (motions.empty()) return "-";
  std::string name = animations.motionName(motions[motion]);
  if (name.compare(0, 3, "MO_") == 0) name.erase(0, 3);
  const MotionKind kind = motionKind(name);
  if (kind == MotionKind::Other) return counter.append(":  ").append(name);
  return counter.append(":  ").append(motionKindName(kind)).append("  (").append(name).append(")");
}

// Returns the cached bytes with their header: width and height as two little-endian bytes each,
// then RGBA pixels from byte 4. w and h are written only on success.
const std::uint8_t* Gallery::card(int& w, int& h) {
  const std::string entry = key();
  const CardRow* row = nullptr;
  for (const CardRow& r : kCards)
    if (entry == r.key) row = &r;
  if (!row || paths.pc.empty()) return nullptr;
  auto result = [&](const std::vector<std::uint8_t>& kept) -> const std::uint8_t* {
    if (kept.size() <= 3) return nullptr;
    w = kept[0] | kept[1] << 8;
    h = kept[2] | kept[3] << 8;
    return kept.data();
  };
  if (const auto cached = cards.find(entry); cached != cards.end()) return result(cached->second);
  // The empty entry is made before loading, so a failure is remembered and later calls return null
  // without loading or logging again.
  std::vector<std::uint8_t>& kept = cards[entry];
  assets::PcSprites sprites;
  std::string error;
  if (!sprites.load(paths.pc, error, row->stage, paths.pcBlood, "")) {
    SDL_Log("gallery: card sprites: %s", error.c_str());
    return nullptr;
  }
  const Picture a = spritePicture(sprites, pcSpriteOf(row->spriteA), row->ax * 10, row->ay * 10);
  const Picture b = spritePicture(sprites, pcSpriteOf(row->spriteB), row->bx * 10, row->by * 10);
  const bool both = a.w > 0 && b.w > 0;
  // Picture b goes on top and a below it, 4 rows apart when both exist. With a 200x60 and b
  // 300x100 the card is 300x164 and a starts at row 104.
  const int width = std::max(a.w, b.w), height = a.h + b.h + (both ? 4 : 0);
  if (width == 0 || height == 0) return nullptr;
  kept.assign(4 + static_cast<std::size_t>(width) * height * 4, 0);
  kept[0] = static_cast<std::uint8_t>(width);
  kept[1] = static_cast<std::uint8_t>(width >> 8);
  kept[2] = static_cast<std::uint8_t>(height);
  kept[3] = static_cast<std::uint8_t>(height >> 8);
  auto copyRows = [&](const Picture& p, int top) {
    // Rows are copied one by one because the card may be wider than the picture; the narrower one
    // sits at the left with transparent pixels beside it.
    for (int r = 0; r < p.h; ++r)
      std::memcpy(&kept[4 + (static_cast<std::size_t>(top + r) * width) * 4], &p.rgba[static_cast<std::size_t>(r) * p.w * 4],
                  static_cast<std::size_t>(p.w) * 4);
  };
  copyRows(b, 0);
  copyRows(a, b.h + (both ? 4 : 0));
  return result(kept);
}

}  // namespace vesk::game
