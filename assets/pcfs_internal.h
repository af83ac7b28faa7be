// The parts of the zip-transparent file access that its streams and tests
// share; not for other callers.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/zip.h"

namespace vesk::pcfs::detail {

// Comparison form of a name: '\' becomes '/', ASCII is lower-cased.
std::string fold(std::string_view name);
bool endsWithNoCase(std::string_view path, std::string_view foldedSuffix);
// True only for a regular file; its size and modification time (in
// nanoseconds) into the outputs given.
bool regularFile(const std::string& path, std::uint64_t* size, std::int64_t* time);
// Splits at the first ".zip/" (any case) whose prefix is a regular file;
// true when the member part is not empty.
bool split(const std::string& path, std::string& archive, std::string& member);
// The path with each component matched without regard to case on disk;
// the path unchanged when a component matches nothing.
std::string onDisk(const std::string& path);

// One opened archive; never changed once built.
struct Zip {
  ZipFile file;
  std::unordered_map<std::string, std::size_t> names;  // folded name -> entry
  std::string rootPrefix;                              // folded, "" or "folder/"
  std::uint64_t fileSize = 0;
  std::int64_t fileTime = 0;
};

// The one lock of the archive cache and the inflated-member cache.
std::mutex& lock();
std::shared_ptr<const Zip> openZip(const std::string& path, std::string* error);
const ZipFile::Entry* find(const Zip& zip, const std::string& member);

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
// The member's inflated bytes, shared with the streams that use them.
Bytes inflated(const Zip& zip, const ZipFile::Entry& entry, std::string* error);
// How many of the recently inflated members stay, given their sizes, most
// recent first: the newest always, and each further one while the sizes
// so far add up to at most 160 MiB, never more than three.
std::size_t keptRecent(const std::uint64_t* sizes, std::size_t count);

}  // namespace vesk::pcfs::detail
