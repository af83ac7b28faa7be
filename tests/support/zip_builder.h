#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesk::test {

// Raw DEFLATE of data by zlib at the given level and strategy.
std::string zlibDeflateRaw(const std::string& data, int level = 6, int strategy = 0);

// One member of a hand-made zip archive (classic APPNOTE layout).
struct ZipMember {
  ZipMember(std::string n, std::string d, std::uint16_t m = 0)
      : name(std::move(n)), data(std::move(d)), method(m) {}

  std::string name;
  std::string data;            // uncompressed
  std::uint16_t method = 0;    // 8: deflated by zlib; any other: data stored as they are
  std::string localExtra;      // extra field of the local header
  std::string centralExtra;    // extra field of the central header
  std::string comment;         // member comment in the central header
  std::optional<std::uint32_t> centralCompressedSize;  // replaces the true value
  std::optional<std::uint32_t> centralSize;
};

// Local headers and data, the central directory, the end record with the
// archive comment.
std::string buildZip(const std::vector<ZipMember>& members, const std::string& comment = "");

}  // namespace vesk::test
