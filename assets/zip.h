// Reader of classic zip archives (32-bit sizes and offsets, no zip64): the
// central directory once at open, single members on demand, stored or
// deflated. The archive file is opened anew by every read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

class ZipFile {
 public:
  struct Entry {
    std::string name;  // as stored
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint16_t method = 0;
    std::uint64_t offset = 0;  // of the local header
  };

  // Reads the central directory. Folder entries (names ending in '/') and
  // empty names are left out. entries is emptied first in every case.
  bool open(const std::string& path, std::string& error);
  // The member's bytes, exactly entry.size of them. The CRC is not checked.
  bool read(const Entry& entry, std::vector<std::uint8_t>& out, std::string& error) const;
  // The member's first bytes, at most `limit` of them (all of a shorter
  // member): a deflated member is inflated only that far, its data read in
  // blocks as the decoding asks for them.
  bool readHead(const Entry& entry, std::size_t limit, std::vector<std::uint8_t>& out, std::string& error) const;
  // The archive offset of the member's data, after its local header.
  bool dataOffset(const Entry& entry, std::uint64_t& offset, std::string& error) const;

  std::string path;
  std::vector<Entry> entries;
};

}  // namespace vesk
