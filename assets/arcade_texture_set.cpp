// One arcade texture set: texture RAM and colours from the ROM or from MAME
// dumps, named "rom:<block>", "<stem>" or "<texture part>/<colour part>".
#include <cstdlib>
#include <fstream>

#include "assets/arcade_source.h"
#include "util/file_io.h"
#include "assets/region_reader.h"

namespace vesk {

namespace {

constexpr std::size_t kQuarter = 1024 * 1024;
// Pages are made from quarters 0 and 2, so a dump may lack the last quarter.
constexpr std::size_t kMinTexram = 3 * kQuarter;
// 5120 words, just enough to reach the last base palette word, 5119.
constexpr std::size_t kMinPalette = 10240;
// Two bytes for each of the 24576 table entries.
constexpr std::size_t kMinXlat = 49152;
constexpr std::size_t kRomColourWords = 8192;
constexpr std::uint64_t kLuma = 0xE9AAC0;
constexpr std::size_t kLumaBytes = 16384;

bool isRomName(const std::string& name) { return name.rfind("rom:", 0) == 0; }
// Needs a name that passed isRomName. Without digits after the prefix the result is 0, which
// buildTextureRam rejects.
int romBlock(const std::string& name) { return std::atoi(name.c_str() + 4); }

// A quarter of 1024 x 1024 bytes of 16-bit words as a 2048 x 1024 page of
// 4-bit texels: each source row gives two page rows (the high byte of each
// word the upper), rows from 512 on fill the right half.
void convertQuarter(const std::uint8_t* q, std::vector<std::uint8_t>& page) {
  page.assign(2048 * 1024, 0);
  for (std::size_t j = 0; j < 1024; ++j) {
    // Row 511 fills page rows 1022 and 1023 on the left; row 600 fills 176 and 177 on the right.
    const std::size_t top = j < 512 ? 2 * j : 2 * j - 1024;
    const std::size_t base = j < 512 ? 0 : 1024;
    std::uint8_t* upper = &page[top * 2048 + base];
    std::uint8_t* lower = upper + 2048;
    const std::uint8_t* src = q + j * 1024;
    for (std::size_t x = 0; x < 1024; x += 2) {
      const std::uint8_t lo = src[x], hi = src[x + 1];
      // The word 0xABCD, stored low byte first, puts A, B in the upper row and C, D in the lower.
      upper[x] = hi >> 4;
      upper[x + 1] = hi & 15;
      lower[x] = lo >> 4;
      lower[x + 1] = lo & 15;
    }
  }
}

std::vector<std::uint16_t> wordsOf(const std::vector<std::uint8_t>& bytes) {
  // Words are little-endian; an odd last byte is dropped.
  std::vector<std::uint16_t> words(bytes.size() / 2);
  for (std::size_t i = 0; i < words.size(); ++i)
    words[i] = static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return words;
}

}  // namespace

// Works in local objects and moves them out at the end, so a failure leaves set and colourWords
// untouched.
bool ArcadeSource::loadTextureSet(std::int32_t stage, std::int32_t setIndex, const std::string& name,
                                  TextureSet& set, std::vector<std::uint16_t>& colourWords,
                                  std::string& error) const {
  const std::size_t slash = name.find('/');
  const std::string texPart = slash == std::string::npos ? name : name.substr(0, slash);
  const std::string colPart = slash == std::string::npos ? name : name.substr(slash + 1);
  const std::string texPath = config.dumpDir + "/" + texPart;
  const std::string colPath = config.dumpDir + "/" + colPart;

  std::vector<std::uint8_t> image;
  // Stays 0 for a dump; a ROM block that gets past buildTextureRam is 1-12, so block > 0 later
  // means ROM textures.
  int block = 0;
  if (isRomName(texPart)) {
    block = romBlock(texPart);
    if (!buildTextureRam(block, image, error)) return false;
  } else if (!readFile(texPath + "_texram.bin", image, error)) {
    return false;
  }

  if (const char* dump = std::getenv("VESK_DUMP_TEXSETS")) {
    // The variable is a bare prefix: "out/" with stage 1 and set 3 writes out/1_3_texram.bin.
    std::ofstream out(std::string(dump) + std::to_string(stage) + "_" + std::to_string(setIndex) +
                          "_texram.bin",
                      std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  }

  const bool romColours = block > 0 && config.romColors;
  std::vector<std::uint8_t> palette, xlatBytes;
  if (romColours) {
    // Zeroed buffers of full size pass the size check below and are filled from the ROM further
    // on.
    palette.assign(2 * kRomColourWords, 0);
    xlatBytes.assign(kMinXlat, 0);
  } else if (!readFile(colPath + "_palette.bin", palette, error) ||
             !readFile(colPath + "_colorxlat.bin", xlatBytes, error)) {
    return false;
  }
  // Must precede the conversions, which read the buffers through raw pointers and fixed indices.
  if (image.size() < kMinTexram || palette.size() < kMinPalette || xlatBytes.size() < kMinXlat) {
    error = "MAME dump " + texPath + " is too small";
    return false;
  }

  TextureSet s;
  s.arcade = true;
  s.tag = static_cast<std::uint32_t>(block);
  s.name = "arcade, texture RAM " + texPart +
           (romColours ? ", colors from the ROM" : ", colors from MAME dump " + colPart);
  s.width = 2048;
  s.height = 1024;
  s.pages.resize(2);
  convertQuarter(image.data(), s.pages[0]);
  convertQuarter(image.data() + 2 * kQuarter, s.pages[1]);
  image = std::vector<std::uint8_t>();  // frees it; assigning {} would keep the capacity
  const RegionReader data(mainData);
  if (const std::uint8_t* luma = data.at(kLuma, kLumaBytes))
    s.luma.assign(luma, luma + kLumaBytes);
  else
    s.luma.assign(kLumaBytes, 0);
  s.xlat.resize(24576);
  // Keeps the first byte of each pair: entry 8193 comes from byte 16386.
  for (std::size_t p = 0; p < 3; ++p)
    for (std::size_t i = 0; i < 8192; ++i) s.xlat[p * 8192 + i] = xlatBytes[(p * 8192 + i) * 2];

  std::vector<std::uint16_t> words = wordsOf(palette);
  if (romColours) {
    // The set's colour rows from the texture-set file; none for a stage
    // outside 0-3.
    RowPairs rows;
    if (stage >= 0 && stage < kStages) {
      const auto& ofStage = colorRows[static_cast<std::size_t>(stage)];
      if (const auto it = ofStage.find(setIndex); it != ofStage.end()) rows = it->second;
    }
    buildColorXlat(block, rows, s.xlat);

    // Pairs of a colour list number and its offset from word 4096. Lists are written in order and
    // later ones win, but a shorter list leaves the tail of a longer one: 300 words, then 200,
    // both at 500, keep the first list's words 4796-4895.
    std::vector<std::pair<int, int>> lists = {{0, 0}, {2, 500}};
    for (std::int32_t st = 0; st <= stage && st < kStages; ++st) {
      const auto& names = texSets[static_cast<std::size_t>(st)];
      for (std::size_t i = 0; i < names.size(); ++i) {
        // Stops before the set itself, whose own list is added after the loop so that it wins over
        // the earlier sets.
        if (st == stage && static_cast<std::int32_t>(i) >= setIndex) break;
        if (isRomName(names[i])) lists.emplace_back(romBlock(names[i]), 500);
      }
    }
    lists.emplace_back(block, 500);
    const RegionReader program(maincpu);
    for (const auto& [n, base] : lists) {
      std::uint32_t p = 0;
      if (n < 0 || !program.read(0xA9960 + 4 * static_cast<std::uint64_t>(n), p)) continue;
      // A list is a 16-bit count followed by that many words; one that runs past the palette or
      // the program is cut short.
      const std::uint16_t count = program.u16(p);
      for (std::size_t k = 0; k < count; ++k) {
        const std::size_t at = 4096 + static_cast<std::size_t>(base) + k;
        std::uint16_t w = 0;
        if (at >= words.size() || !program.read(p + 2 + 2 * k, w)) break;
        words[at] = w;
      }
    }
    // The cap keeps the backward fill within words 4096-5119; the first word goes to 5119. It runs
    // after the lists and overwrites them where they meet.
    const std::size_t reversed = std::min<std::size_t>(program.u16(0xA35C8), 1024);
    for (std::size_t k = 0; k < reversed; ++k) {
      std::uint16_t w = 0;
      if (!program.read(0xA35CA + 2 * k, w)) break;
      words[5119 - k] = w;
    }
    // Base palette entry 211, set after the lists so that they cannot replace it.
    words[4307] = program.u16(0x24F1C);
    if (slash != std::string::npos) {
      std::vector<std::uint8_t> extra;
      std::string ignored;
      // This dump is optional: a missing or short one leaves the ROM colours and does not touch
      // error. The size test guarantees the 5120 words the copy reaches, and only the last 100 are
      // taken.
      if (readFile(colPath + "_palette.bin", extra, ignored) && extra.size() >= kMinPalette) {
        const auto more = wordsOf(extra);
        std::copy(more.begin() + 5020, more.begin() + 5120, words.begin() + 5020);
      }
    }
  }
  s.basePalette.resize(1024);
  // At least 5120 words are present here, so the index runs straight from 4096 to 5119.
  for (std::size_t i = 0; i < 1024; ++i) s.basePalette[i] = words[(4096 + i) % words.size()];

  set = std::move(s);
  colourWords = std::move(words);
  return true;
}

}  // namespace vesk
