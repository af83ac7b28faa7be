// VMC texture pages of the PC edition: PIFF files of form "VVTP" whose BODY
// (raw) and PACK (packed) chunks each hold one 256 x 256 page of 16-bit
// texels, turned here into RGBA pages. Used by the PC stage source, the
// PC sprites and the texture export.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vesk {

inline constexpr int kVmcPageSide = 256;
inline constexpr std::size_t kVmcHeaderSize = 64;
inline constexpr std::size_t kVmcPageBytes = kVmcHeaderSize + 2 * kVmcPageSide * kVmcPageSide;  // 131,136
inline constexpr std::size_t kRgbaPageBytes = 4 * kVmcPageSide * kVmcPageSide;                   // 262,144

// Stems of the blood-colour files under ART/STAGE1/CREATURE/, by colour.
inline constexpr const char* kBloodFiles[5] = {"B_RED", "B_GREEN", "B_BLUE", "B_PURPL", "B_YELLO"};

// Decodes the blocks of a PACK chunk of `size` bytes starting at the
// stream's position into out, stopping after `limit` blocks.
bool unpackVmcChunk(std::istream& in, std::uint32_t size, std::vector<std::uint8_t>& out, std::uint32_t limit);

// The listed pages of a VMC file as RGBA pages, in the order asked. table
// (65,536 bytes) and palette (1,024 bytes), when both are given, reduce the
// texels to the palette. A page that is not in the file is drawn magenta and
// reported on stderr, or left empty when quiet.
bool readVmcPages(const std::string& path, const std::vector<std::uint16_t>& pages,
                  std::vector<std::vector<std::uint8_t>>& out, std::string& error,
                  const std::vector<std::uint8_t>* table = nullptr,
                  const std::vector<std::uint8_t>* palette = nullptr, bool quiet = false);

// One page's 65,536 16-bit texels as RGBA: red, green and blue widened
// from their 5 bits, or reduced through table (65,536 bytes) and palette
// (1,024 bytes) when both are given; transparent texels are all zero.
void vmcTexelsToRgba(const std::uint8_t* texels, std::uint8_t* rgba, const std::vector<std::uint8_t>* table,
                     const std::vector<std::uint8_t>* palette);

// The undecoded texels (131,072 bytes) of the wanted pages among the raw
// BODY chunks of a VMC file, in file order, their numbers shifted as
// pcVmcPageShift says; packed pages are not read. False when the file
// cannot be opened or is not a VVTP file; a wanted page that is not there
// is simply missing.
using VmcRawPage = std::pair<int, std::vector<std::uint8_t>>;
bool readVmcRawPages(const std::string& path, const std::set<int>& wanted, std::vector<VmcRawPage>& out);

// 7 for a file numbered as the Japanese release numbers its pages, else 0.
int pcVmcPageShift(const std::string& path);

// The Spanish release's texture file whose text pages replace the 1998
// ones; "" for none. Safe against readers on other threads; a thread that
// keeps a copy (below) reads its copy.
void setPcSpanishTextures(const std::string& path);
std::string pcSpanishTextures();
bool pcSpanishTextPage(std::uint32_t page);

// While one lives, pcSpanishTextures() answers `path` on the thread that
// made it, whatever the program's file becomes meanwhile: a worker keeps
// the file it was asked for, taken with its request, for the whole job.
class SpanishTexturesKept {
 public:
  explicit SpanishTexturesKept(std::string path);
  ~SpanishTexturesKept();
  SpanishTexturesKept(const SpanishTexturesKept&) = delete;
  SpanishTexturesKept& operator=(const SpanishTexturesKept&) = delete;

 private:
  std::optional<std::string> outer_;
};

// Blood-only RGBA pages: colour 1 to 4 (a stock colour) or 0x1000000 + a
// 0xRRGGBB tint. Texels that are not blood get alpha 0.
bool pcBloodPages(const std::string& pcDir, std::uint32_t colour, const std::vector<std::uint16_t>& pages,
                  std::vector<std::vector<std::uint8_t>>& out, std::string& error,
                  const std::vector<std::uint8_t>* table = nullptr,
                  const std::vector<std::uint8_t>* palette = nullptr);

}  // namespace vesk
