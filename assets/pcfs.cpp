/*
 * Finds, measures and reads plain files and zip members through one kind of path. The queries
 * first ask split(): a path through an archive goes to openZip() for the cached index and then to
 * find(), another one to onDisk(), which matches the case of its names. The archive cache is
 * shared by the process under lock(); openZip() takes that lock itself, so it must be called
 * without it. Archives are handed out as shared const objects and stay valid for their holders
 * after the cache has replaced them.
 */
#include "assets/pcfs.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "util/file_io.h"
#include "assets/pcfs_internal.h"

namespace vesk::pcfs {

namespace detail {

// Changes single bytes and keeps the length, so a position found in the folded text holds in the
// original too; split() relies on this. Bytes outside ASCII stay as they are.
std::string fold(std::string_view name) {
  std::string s(name);
  for (char& c : s) {
    if (c == '\\')
      c = '/';
    else if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  }
  return s;
}

bool endsWithNoCase(std::string_view path, std::string_view foldedSuffix) {
  if (path.size() < foldedSuffix.size()) return false;
  return fold(path.substr(path.size() - foldedSuffix.size())) == foldedSuffix;
}

bool regularFile(const std::string& path, std::uint64_t* size, std::int64_t* time) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (size) *size = std::uint64_t(st.st_size);
  if (time) *time = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

// For /data/pc.zip/ART/X the archive is /data/pc.zip and the member ART/X. With a zip inside a zip
// the outer one wins and the rest is its member name.
bool split(const std::string& path, std::string& archive, std::string& member) {
  const std::string folded = fold(path);
  for (std::size_t at = folded.find(".zip/"); at != std::string::npos; at = folded.find(".zip/", at + 1)) {
    const std::string candidate = path.substr(0, at + 4);
    if (!regularFile(candidate, nullptr, nullptr)) continue;  // a folder named *.zip
    archive = candidate;
    member = path.substr(at + 5);
    const std::size_t start = member.find_first_not_of("/\\");
    member.erase(0, start == std::string::npos ? member.size() : start);
    return !member.empty();
  }
  return false;
}

// A component that exists as spelled is taken as it is; else its folder is scanned for the first
// name that folds the same. If /data holds ART but no art, /data/art gives /data/ART.
std::string onDisk(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty() || fs::exists(path, ec)) return path;
  std::string result = path[0] == '/' ? "/" : "";
  auto join = [](const std::string& a, const std::string& b) {
    return a.empty() ? b : (a.back() == '/' ? a + b : a + "/" + b);
  };
  std::size_t i = 0;
  while (i <= path.size()) {
    std::size_t j = path.find_first_of("/\\", i);
    if (j == std::string::npos) j = path.size();
    const std::string part = path.substr(i, j - i);
    i = j + 1;
    if (part.empty() || part == ".") continue;
    std::string candidate = join(result, part);
    if (part != ".." && !fs::exists(candidate, ec)) {
      const std::string want = fold(part);
      bool found = false;
      // A folder that cannot be read ends the scan through ec, and the component then counts as
      // not found.
      for (fs::directory_iterator it(result.empty() ? "." : result, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (fold(name) == want) {
          candidate = join(result, name);
          found = true;
          break;
        }
      }
      if (!found) return path;
    }
    result = candidate;
  }
  return result;
}

std::mutex& lock() {
  static std::mutex m;
  return m;
}

namespace {

std::map<std::string, std::shared_ptr<const Zip>>& zips() {
  static std::map<std::string, std::shared_ptr<const Zip>> m;
  return m;
}

// The archive holds the game under one folder when no game file lies at
// its root and a name below a first folder looks like the game's.
void index(Zip& zip) {
  bool atRoot = false;
  bool prefixFound = false;
  for (std::size_t i = 0; i < zip.file.entries.size(); ++i) {
    const std::string name = fold(zip.file.entries[i].name);
    if (name == "qarne.exe" || name.starts_with("art/") || name.starts_with("sound/")) atRoot = true;
    if (!prefixFound) {
      const std::size_t slash = name.find('/');
      if (slash != std::string::npos) {
        const std::string_view rest = std::string_view(name).substr(slash + 1);
        if (rest == "qarne.exe" || rest.starts_with("art/stage1/")) {
          // For PC/ART/STAGE1/X the prefix is pc/. The first such folder is taken.
          zip.rootPrefix = name.substr(0, slash + 1);
          prefixFound = true;
        }
      }
    }
    // emplace keeps the first entry when two names fold alike. The number stored is a position in
    // file.entries, whose order must not change afterwards.
    zip.names.emplace(name, i);
  }
  // Cleared after the loop, as a root file may come later in the directory than the folder.
  if (atRoot) zip.rootPrefix.clear();
}

}  // namespace

std::shared_ptr<const Zip> openZip(const std::string& path, std::string* error) {
  std::uint64_t size = 0;
  std::int64_t time = 0;
  if (!regularFile(path, &size, &time)) {
    if (error) *error = path + ": not found";
    return nullptr;
  }
  std::lock_guard<std::mutex> hold(lock());
  auto& cache = zips();
  const auto it = cache.find(path);
  // A changed size or time makes the kept index stale, and the archive is opened again. A failed
  // open is not kept.
  if (it != cache.end() && it->second->fileSize == size && it->second->fileTime == time) return it->second;
  auto zip = std::make_shared<Zip>();
  std::string text;
  if (!zip->file.open(path, text)) {
    if (error) *error = text;
    return nullptr;
  }
  zip->fileSize = size;
  zip->fileTime = time;
  // Indexed before it is shared, because find() reads the object without the lock.
  index(*zip);
  cache[path] = zip;
  return zip;
}

// Tries the full name first, then the name below the root folder: with the prefix pc/, ART/X is
// sought as art/x and then as pc/art/x. The pointer lies inside zip and is valid only as long as
// that.
const ZipFile::Entry* find(const Zip& zip, const std::string& member) {
  const std::string name = fold(member);
  auto it = zip.names.find(name);
  if (it == zip.names.end() && !zip.rootPrefix.empty()) it = zip.names.find(zip.rootPrefix + name);
  return it == zip.names.end() ? nullptr : &zip.file.entries[it->second];
}

}  // namespace detail

using namespace detail;

bool isZip(const std::string& path) { return endsWithNoCase(path, ".zip") && regularFile(path, nullptr, nullptr); }

bool inZip(const std::string& path) {
  std::string archive, member;
  return split(path, archive, member);
}

std::string unsupportedArchive(const std::string& path) {
  const char* kind = endsWithNoCase(path, ".rar") ? "rar" : endsWithNoCase(path, ".7z") ? "7z" : nullptr;
  if (!kind) return "";
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name + " is a " + kind + " archive that could not be opened: unpack it (or repack it as a .zip) and choose that.";
}

std::int64_t size(const std::string& path) {
  std::string archive, member;
  if (split(path, archive, member)) {
    const auto zip = openZip(archive, nullptr);
    const ZipFile::Entry* entry = zip ? find(*zip, member) : nullptr;
    return entry ? std::int64_t(entry->size) : -1;
  }
  std::uint64_t bytes = 0;
  return regularFile(onDisk(path), &bytes, nullptr) ? std::int64_t(bytes) : -1;
}

bool exists(const std::string& path) { return size(path) >= 0; }

// For a member the archive alone is looked at, so true does not prove that the member is there.
bool stamp(const std::string& path, std::uint64_t& size, std::int64_t& time) {
  std::string archive, member;
  return regularFile(split(path, archive, member) ? archive : onDisk(path), &size, &time);
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* error) {
  std::string archive, member;
  if (split(path, archive, member)) {
    const auto zip = openZip(archive, error);
    if (!zip) return false;
    const ZipFile::Entry* entry = find(*zip, member);
    if (!entry) {
      if (error) *error = path + ": not in the zip";
      return false;
    }
    std::string text;
    if (!zip->file.read(*entry, out, text)) {
      if (error) *error = text;
      return false;
    }
    return true;
  }
  switch (readWholeFile(onDisk(path), out)) {
    case ReadResult::Ok:
      return true;
    case ReadResult::CannotOpen:
      if (error) *error = "cannot open " + path;
      return false;
    case ReadResult::CannotRead:
      break;
  }
  if (error) *error = "cannot read " + path;
  return false;
}

bool listZip(const std::string& path, std::vector<ZipItem>& items, std::string& error) {
  items.clear();
  const auto zip = openZip(path, &error);
  if (!zip) return false;
  items.reserve(zip->file.entries.size());
  for (const ZipFile::Entry& e : zip->file.entries) {
    ZipItem item;
    item.name = fold(e.name);
    if (!zip->rootPrefix.empty() && item.name.starts_with(zip->rootPrefix)) item.name.erase(0, zip->rootPrefix.size());
    // The stored name keeps its root folder, so the path can be given back to readFile(): with the
    // prefix pc/, PC/ART/X is named art/x but its path ends in PC/ART/X.
    item.path = path + "/" + e.name;
    item.size = e.size;
    item.crc = e.crc;
    items.push_back(std::move(item));
  }
  return true;
}

}  // namespace vesk::pcfs
