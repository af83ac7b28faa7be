// The colour step of a gallery frame on an arcade stage: the entry's look
// applied to its texture set's colour translation with the blood rows in the
// chosen blood variant (tinted for the yellow and custom colours), and the
// blood colour, rainbow and palette animation handed to the renderer.
#include <algorithm>
#include <cmath>

#include "assets/part_draw.h"
#include "game/gallery/gallery.h"

namespace vesk::game {
namespace {

// This and the two colour addresses below are byte offsets into animations.maincpu.
constexpr std::uint32_t kVariantTable = 0xC5A40;
constexpr std::uint32_t kBloodColours = 0xAB110;
constexpr std::uint32_t kRainbowColours = 0xAB120;
constexpr int kRainbowCount = 90;
constexpr std::uint32_t kYellow = 0xF0D000;
// Three planes of 8192 bytes, one per channel, each with 32 rows of 256 entries.
constexpr std::size_t kXlatBytes = 24576;

// The sum is made in 64 bits, so a 32-bit pointer read from the image cannot wrap round and pass.
bool fits(const std::vector<std::uint8_t>& image, std::uint64_t at, std::uint64_t n) { return at + n <= image.size(); }

// Little-endian and unchecked: callers test the range with fits first. u16 checks for itself and
// gives 0 past the end.
std::uint32_t u32(const std::vector<std::uint8_t>& image, std::uint64_t at) {
  return image[at] | image[at + 1] << 8 | image[at + 2] << 16 | static_cast<std::uint32_t>(image[at + 3]) << 24;
}

std::uint16_t u16(const std::vector<std::uint8_t>& image, std::uint64_t at) {
  return fits(image, at, 2) ? static_cast<std::uint16_t>(image[at] | image[at + 1] << 8) : 0;
}

// Each blood row's entries keep their darkest channel and take the spread
// between the channels from rgb.
void tintRows(std::vector<std::uint8_t>& table, const std::set<int>& slots, int rgb) {
  if (table.size() < kXlatBytes || slots.empty()) return;
  const float c[3] = {static_cast<float>((rgb >> 16) & 255) / 255, static_cast<float>((rgb >> 8) & 255) / 255,
                      static_cast<float>(rgb & 255) / 255};
  // The floor keeps the division below defined for black.
  const float m = std::max({0.001f, c[0], c[1], c[2]});
  for (int r : slots) {
    if (r < 0 || r >= 32) continue;
    for (int e = 0; e < 256; ++e) {
      std::uint8_t* px[3];
      for (int plane = 0; plane < 3; ++plane) px[plane] = &table[plane * 8192 + r * 256 + e];
      // Both extremes are taken before any plane is overwritten. With yellow F0D000, an entry 200,
      // 40, 40 has lo 40 and s 160 and becomes 188, 168, 38; a grey entry has no spread and is
      // only dimmed.
      const float lo = std::min({*px[0], *px[1], *px[2]}), hi = std::max({*px[0], *px[1], *px[2]});
      const float s = hi - lo;
      for (int plane = 0; plane < 3; ++plane)
        *px[plane] = static_cast<std::uint8_t>(std::clamp((s * c[plane] / m + lo) * m + 0.5f, 0.0f, 255.0f));
    }
  }
}

}  // namespace

std::string Gallery::lookRows(const char* rows, std::set<int>& slots) const {
  slots.clear();
  if (!rows || !*rows) return "";
  const auto& image = animations.maincpu;
  // Built on the first call with rows. Each group points to four arrays, one per blood colour, and
  // the same position in all four is one set in its variants.
  if (bloodVariants.empty()) {
    for (int g = 0; g < 64; ++g) {
      const std::uint64_t slot = kVariantTable + 4ull * g;
      if (!fits(image, slot, 4)) break;
      const std::uint32_t group = u32(image, slot);
      if (group == 0 || !fits(image, group, 16)) break;
      std::uint32_t arrays[4];
      for (int a = 0; a < 4; ++a) arrays[a] = u32(image, group + 4ull * a);
      bool valid = true;
      for (int a = 0; a < 4; ++a) valid = valid && fits(image, arrays[a], 8);
      for (int j = 0; j < 4 && valid; ++j) {
        std::int32_t v[4];
        for (int a = 0; a < 4; ++a) v[a] = static_cast<std::int16_t>(u16(image, arrays[a] + 2ull * j));
        // Sets that look the same in all variants are not blood and stay out of the map.
        if (v[0] < 0 || (v[1] == v[0] && v[2] == v[0] && v[3] == v[0])) continue;
        bloodVariants[v[0]] = {v[0], v[1], v[2], v[3]};
      }
    }
    // The -1 key is never looked up; it only keeps an empty result from being scanned for again.
    if (bloodVariants.empty()) bloodVariants[-1] = {0, 0, 0, 0};
  }
  // Rainbow, yellow and custom blood all start from variant 0.
  const int n = !blood.rainbow && blood.color < 4 ? std::max(0, blood.color) : 0;
  std::string out;
  for (auto [slot, value] : parseColorRows(rows)) {
    if (value >= 0) {
      if (const auto found = bloodVariants.find(value); found != bloodVariants.end()) {
        value = found->second[n];
        // Recorded even when the set number stays the same, because tinting and the row mask need
        // to know the blood rows.
        slots.insert(slot);
      }
    }
    out.append(std::to_string(slot)).append(":").append(std::to_string(value)).append(" ");
  }
  return out;
}

void Gallery::colourStep(const GalleryLook& look) {
  std::set<int> slots;
  const std::string rows = bloodSet ? lookRows(look.rows, slots) : std::string(look.rows ? look.rows : "");
  bloodRows = 0;
  // Rows 9 and 11 give 0xA00. The mask is set before the early return below, so bloodOptions finds
  // it current when the table is reused.
  for (int s : slots)
    if (s >= 0 && s < 32) bloodRows |= 1u << s;
  int tint = -1;
  if (bloodSet && !blood.rainbow) {
    if (blood.color == 4) tint = static_cast<int>(kYellow);
    else if (blood.color == 5 && static_cast<std::int32_t>(blood.rgb) >= 0) tint = static_cast<int>(blood.rgb);
  }
  std::string key = rows;
  // Yellow and custom blood resolve to the same rows, so the tint must be part of the key or
  // switching between them would keep the old table.
  if (tint >= 0) key.append("#").append(std::to_string(tint));
  const auto cacheKey = std::make_pair(frameChapter, lookSet);
  if (const auto cached = colourKeys.find(cacheKey); cached != colourKeys.end() && cached->second == key) return;
  std::vector<std::uint8_t> table;
  arcade->buildColorXlat(look.area, parseColorRows(rows.c_str()), table);
  if (tint >= 0) tintRows(table, slots, tint);
  renderer.updateXlat(*frameStage, lookSet, table);
  colourKeys[cacheKey] = key;
}

void Gallery::bloodOptions(bool arcadeStage) {
  const auto& image = animations.maincpu;
  int w = -1;
  if (blood.rainbow) {
    options.rainbow = 1 + (blood.together ? 1 : 0);
    double whole = 0;
    // Only the fraction of a turn is kept: speed 0.2 at clock 450 is 1.5 turns, phase 0.5.
    options.rainbowPhase = static_cast<float>(std::modf(static_cast<double>(blood.speed) * clock / 60.0, &whole));
    options.bloodRowMask = arcadeStage ? static_cast<int>(bloodRows) : 0;
    options.rainbowGame = 0;
    if (image.size() >= kRainbowColours + 2u * kRainbowCount) {
      options.rainbowGame = 1;
      for (int i = 0; i < kRainbowCount; ++i) {
        const std::uint16_t c = u16(image, kRainbowColours + 2ull * i);
        const int r = c & 31, g = (c >> 5) & 31, b = (c >> 10) & 31;
        // Each colour must have a channel at full 31; one that has none rejects the image's table
        // and clears rainbowGame.
        if (r != 31 && g != 31 && b != 31) {
          options.rainbowGame = 0;
          break;
        }
        options.rainbowTable[i][0] = r / 31.0f;
        options.rainbowTable[i][1] = g / 31.0f;
        options.rainbowTable[i][2] = b / 31.0f;
      }
    }
  } else {
    if (blood.color == 4) w = static_cast<int>(kYellow);
    else if (blood.color == 5) w = static_cast<int>(blood.rgb & 0xFFFFFF);
    // Mode 3 is the fixed tint, after 1 and 2 for the rainbow, and is used on arcade stages only.
    options.rainbow = arcadeStage && w >= 0 ? 3 : 0;
    options.rainbowPhase = 0;
    options.rainbowGame = 0;
    options.bloodRowMask = 0;
    if (w >= 0)
      for (int k = 0; k < 3; ++k) options.bloodRgb[k] = static_cast<float>((w >> (16 - 8 * k)) & 255) / 255;
  }
  std::uint16_t word = 0;
  if (w >= 0) {
    // Keeps the top five bits of each channel, red lowest: yellow F0D000 gives 30, 26, 0, or
    // 0x835E once bit 15 is set.
    word = static_cast<std::uint16_t>(((w >> 19) & 31) | ((w >> 11) & 31) << 5 | ((w >> 3) & 31) << 10);
  } else {
    const int c = !blood.rainbow && blood.color <= 3 ? std::max(0, blood.color) : 0;
    word = u16(image, kBloodColours + 2ull * c);
  }
  word |= 0x8000;
  // The palette goes to the renderer only when its one used colour, the last of 1024, has changed.
  if (word == lastPaletteColour) return;
  lastPaletteColour = word;
  std::vector<std::uint16_t> table(1024, 0);
  table[1023] = word;
  renderer.setPaletteAnimation(table.data());
}

}  // namespace vesk::game
