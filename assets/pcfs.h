// Access to the PC edition's files wherever they lie: a plain path on disk
// (names matched without regard to case), or a path that runs through a zip
// archive ("/data/pc.zip/ART/STAGE1/WORLD/WORLD1.RBH"). Archives are opened
// once and kept for the process; one that changes on disk is opened anew.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace vesk::pcfs {

struct ZipItem {
  std::string name;  // folded, without the archive's root folder
  std::string path;  // the archive path, "/", the name as stored
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
};

// The path ends in ".zip" (any case) and is a regular file.
bool isZip(const std::string& path);
// The path names a member inside an existing archive.
bool inZip(const std::string& path);
// For ".rar" and ".7z" paths, the advice shown for them; else empty.
std::string unsupportedArchive(const std::string& path);
// A file or member is there (folders are not).
bool exists(const std::string& path);
// The size of the file or member, -1 when it is not there.
std::int64_t size(const std::string& path);
// The size and modification time (in nanoseconds) of the file, or of the
// archive that holds the member; false when it is not a regular file.
bool stamp(const std::string& path, std::uint64_t& size, std::int64_t& time);
// The whole file or member. error may be null.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* error);
// A stream positioned at the start, or null. Stored members are read
// straight out of the archive; compressed ones are inflated once and shared.
std::unique_ptr<std::istream> openStream(const std::string& path);
// Every member of the archive, in directory order.
bool listZip(const std::string& path, std::vector<ZipItem>& items, std::string& error);

}  // namespace vesk::pcfs
