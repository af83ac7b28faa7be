/*
 * Builds ISO 9660 images with genisoimage, rewraps them as raw CD sectors and edits directory
 * records in place. The edits find a record by its name in the image bytes and report false when
 * there is none. They keep the length of the image and of the record, so nothing else has to move.
 */
#include "tests/support/disc_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/support/run_tool.h"

namespace vesk::test::disc {

namespace {

constexpr std::size_t kSector = 2048;

void putLe32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + std::size_t(i)] = char(v >> (8 * i));
}

void putBe32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + std::size_t(i)] = char(v >> (8 * (3 - i)));
}

std::uint8_t bcd(unsigned v) { return std::uint8_t((v / 10) << 4 | (v % 10)); }

// Where the record holding `name` starts, or npos.
std::size_t recordOf(const std::string& iso, const std::string& name) {
  // The search skips the 16 sectors of the system area. In a directory record the name starts at
  // byte 33 and its length is byte 32, so a match counts only when the byte before it equals the
  // name's size; this rejects longer names that merely begin alike.
  for (std::size_t at = iso.find(name, 16 * kSector); at != std::string::npos; at = iso.find(name, at + 1))
    if (at >= 33 && std::uint8_t(iso[at - 1]) == name.size()) return at - 33;
  return std::string::npos;
}

}  // namespace

std::string makeIso(const TempDir& dir, const std::string& folder, const std::string& name,
                    const std::vector<std::string>& options) {
  const std::string out = dir.file(name);
  std::vector<std::string> argv = {"genisoimage", "-quiet", "-o", out};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(dir.file(folder));
  EXPECT_EQ(runTool(argv), 0) << "genisoimage " << name;
  return out;
}

std::string rawImage(const std::string& iso, int mode, bool sync) {
  std::string raw;
  raw.reserve(iso.size() / kSector * 2352);
  for (std::size_t s = 0; s * kSector < iso.size(); ++s) {
    std::string sector(2352, '\0');
    // The sync pattern is 00, ten times FF, 00; the zero fill supplies both ends.
    if (sync) std::memset(&sector[1], 0xFF, 10);
    // Disc addresses start two seconds in, at 75 sectors a second: sector 0 is stamped 00:02:00
    // and sector 4350 is 01:00:00.
    const unsigned lba = unsigned(s) + 150;
    sector[12] = char(bcd(lba / 75 / 60));
    sector[13] = char(bcd(lba / 75 % 60));
    sector[14] = char(bcd(lba % 75));
    sector[15] = char(mode);
    // In mode 2 an 8-byte subheader, left zero here, precedes the data.
    const std::size_t at = mode == 2 ? 24 : 16;
    sector.replace(at, kSector, iso, s * kSector, kSector);
    raw += sector;
  }
  return raw;
}

std::string pcmBytes(const std::vector<short>& samples) {
  std::string bytes(samples.size() * 2, '\0');
  for (std::size_t i = 0; i < samples.size(); ++i) {
    bytes[2 * i] = char(std::uint16_t(samples[i]) & 0xFF);
    bytes[2 * i + 1] = char(std::uint16_t(samples[i]) >> 8);
  }
  return bytes;
}

bool renameRecord(std::string& iso, const std::string& from, const std::string& to) {
  const std::size_t rec = recordOf(iso, from);
  if (rec == std::string::npos || from.size() != to.size()) return false;
  iso.replace(rec + 33, to.size(), to);
  return true;
}

bool pointRecordAtRoot(std::string& iso, const std::string& name) {
  const std::size_t rec = recordOf(iso, name);
  if (rec == std::string::npos) return false;
  // The root's own directory record sits at byte 156 of the primary volume descriptor, in sector
  // 16.
  const std::size_t root = 16 * kSector + 156;
  std::uint32_t lba = 0, size = 0;
  for (int i = 3; i >= 0; --i) {
    lba = lba << 8 | std::uint8_t(iso[root + 2 + std::size_t(i)]);
    size = size << 8 | std::uint8_t(iso[root + 10 + std::size_t(i)]);
  }
  // ISO 9660 keeps both numbers in either byte order, so both copies must change together.
  putLe32(iso, rec + 2, lba);
  putBe32(iso, rec + 6, lba);
  putLe32(iso, rec + 10, size);
  putBe32(iso, rec + 14, size);
  // Flag bit 1 marks a directory, so the entry now leads back to the root and the tree loops.
  iso[rec + 25] = char(iso[rec + 25] | 2);
  return true;
}

}  // namespace vesk::test::disc
