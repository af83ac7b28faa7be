/*
 * Reduces game data to 64-bit digests that can be compared without sending the files, and cuts the
 * PC edition's two tables out of their containers. Both digests start from the same basis, fold in
 * each part's size and then its bytes, and keep 0 to mean that there is no data. The parsers take
 * whole files in memory and answer with an empty vector when the layout does not fit. Results are
 * kept per folder, failures included, so a file that changes under an unchanged folder name is not
 * noticed.
 */
#include "game/session/data_digest.h"

#include <algorithm>
#include <cstring>

#include "assets/pcfs.h"

namespace vesk::game {
namespace {

// These three constants shape every digest, so two computers agree only when they use the same
// values.
constexpr std::uint64_t kBasis = 0xCBF29CE484222325ull;
constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kPrime = 0x100000001B3ull;
// Both addresses are inclusive, hence the + 1: 0x5F1BCF - 0x5EFBD0 + 1 = 0x2000, or 8192 bytes.
constexpr std::size_t kTableBytes = kProgramTableLast - kProgramTableFirst + 1;

// Mixes the bytes in 8-byte little-endian pieces, the last one zero-padded.
std::uint64_t mix(std::uint64_t h, const std::uint8_t* bytes, std::size_t size) {
  // Ten bytes take two rounds: bytes 0 to 7, then bytes 8 and 9 with six zero bytes above them.
  // The padding makes a short tail equal to the same tail with zeros added, so callers fold the
  // size into h first.
  for (std::size_t at = 0; at < size; at += 8) {
    std::uint64_t x = 0;
    for (std::size_t i = 0; i < 8 && at + i < size; ++i)
      x |= std::uint64_t{bytes[at + i]} << (8 * i);
    h ^= x;
    h *= kPrime;
    h ^= h >> 29;
  }
  return h;
}

// Little-endian fields of a file; past its end they read as 0.
std::uint32_t field(const std::vector<std::uint8_t>& f, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i)
    if (at + i < f.size()) v |= std::uint32_t{f[at + i]} << (8 * i);
  return v;
}

}  // namespace

std::uint64_t DataDigests::romDigest(const std::string& folder) {
  if (folder.empty()) return 0;
  if (romKept_ && folder == romFolder_) return rom_;
  // Noted before any file is read, so a failed folder is remembered with its 0 and is not tried
  // again until another folder is asked for.
  romKept_ = true;
  romFolder_ = folder;
  std::uint64_t h = kBasis;
  // The order counts, because each file is mixed into the state that the one before it left.
  for (const char* name : {"maincpu.bin", "main_data.bin", "copro_data.bin"}) {
    std::vector<std::uint8_t> file;
    if (!pcfs::readFile(folder + "/" + name, file, nullptr) || file.empty()) return rom_ = 0;
    h ^= file.size() * kGolden;
    h = mix(h, file.data(), file.size());
  }
  // A real digest that happens to be 0 becomes 1, since 0 is the answer for missing data.
  return rom_ = h == 0 ? 1 : h;
}

std::vector<std::uint32_t> piffWords(const std::vector<std::uint8_t>& file) {
  if (file.size() < 40 || std::memcmp(file.data(), "PIFF", 4) != 0) return {};
  // The field at 36 counts bytes, not words. A 52-byte file whose field says 10 gives min(12, 10)
  // = 10 bytes, so two words; the odd two bytes are dropped.
  const std::size_t bytes = std::min<std::size_t>(file.size() - 40, field(file, 36, 4));
  std::vector<std::uint32_t> words(bytes / 4);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = field(file, 40 + 4 * i, 4);
  return words;
}

std::vector<std::uint8_t> programTableOf(const std::vector<std::uint8_t>& exe) {
  if (exe.size() <= 512) return {};
  // Offset 60 of a PE image holds the position of its "PE" signature. The section count, the
  // optional header's size and the image base are then read relative to that position.
  const std::size_t header = exe.size() < 64 ? 0 : field(exe, 60, 4);
  if (exe.size() < header + 24 || field(exe, header, 4) != 0x4550) return {};
  const std::uint32_t sections = field(exe, header + 6, 2);
  const std::uint32_t imageBase = field(exe, header + 52, 4);
  const std::size_t table = header + 24 + field(exe, header + 20, 2);
  for (std::uint32_t i = 0; i < sections; ++i) {
    const std::size_t at = table + 40 * std::size_t{i};
    if (at >= exe.size()) break;
    const std::uint64_t start = std::uint64_t{field(exe, at + 12, 4)} + imageBase;
    const std::uint64_t size = field(exe, at + 16, 4);
    // The section must cover the table from first to last byte. start + size is one past its end,
    // so equality with kProgramTableLast + 1 is still enough; the 64-bit sums cannot wrap.
    if (start > kProgramTableFirst || start + size <= kProgramTableLast) continue;
    // Turns the virtual address into a file offset: a section at 0x5EF000 with its raw data at
    // 0x1000 puts the table 0xBD0 bytes in, at 0x1BD0.
    const std::uint64_t from = std::uint64_t{field(exe, at + 20, 4)} + (kProgramTableFirst - start);
    if (from + kTableBytes > exe.size()) return {};
    return {exe.begin() + static_cast<std::ptrdiff_t>(from),
            exe.begin() + static_cast<std::ptrdiff_t>(from + kTableBytes)};
  }
  return {};
}

// The returned reference is to the kept member, so a later call with another folder changes what
// the caller sees through it.
const PcModeData& DataDigests::pmData(const std::string& pcFolder) {
  if (pcKept_ && pcFolder == pcFolder_) return pc_;
  pcKept_ = true;
  pcFolder_ = pcFolder;
  pc_ = {};
  std::vector<std::uint8_t> file;
  if (pcfs::readFile(pcFolder + "/CAM/ALLSTAGE/ROVIRA.RBH", file, nullptr))
    pc_.cameraWords = piffWords(file);
  if (pcfs::readFile(pcFolder + "/QARNE.EXE", file, nullptr)) pc_.programTable = programTableOf(file);
  if (pc_.cameraWords.empty() && pc_.programTable.empty()) return pc_;
  const std::size_t wordBytes = pc_.cameraWords.size() * 4;
  // The words are written back as little-endian bytes, so the digest does not depend on the
  // computer's own byte order.
  std::vector<std::uint8_t> words(wordBytes);
  for (std::size_t i = 0; i < pc_.cameraWords.size(); ++i)
    for (int b = 0; b < 4; ++b) words[4 * i + b] = static_cast<std::uint8_t>(pc_.cameraWords[i] >> (8 * b));
  std::uint64_t h = kBasis ^ (wordBytes * kGolden);
  h = mix(h, words.data(), words.size());
  // Folding in the second size marks where the words end and the table begins, and makes a missing
  // table count too.
  h ^= pc_.programTable.size() * kGolden;
  h = mix(h, pc_.programTable.data(), pc_.programTable.size());
  pc_.digest = h == 0 ? 1 : h;
  return pc_;
}

}  // namespace vesk::game
