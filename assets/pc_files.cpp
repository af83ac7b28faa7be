#include "assets/pc_files.h"

#include <mutex>

#include "assets/pcfs_internal.h"

namespace vesk {

namespace {

// The map is replaced on the main thread while workers may be reading PC
// files, so both sides take this lock.
struct FileMap {
  std::mutex mutex;
  std::map<std::string, std::string> m;
};

FileMap& pcMap() {
  static FileMap map;
  return map;
}

}  // namespace

void setPcFileMap(std::map<std::string, std::string> map) {
  std::map<std::string, std::string> folded;
  for (auto& [key, value] : map) folded[pcfs::detail::fold(key)] = std::move(value);
  FileMap& fm = pcMap();
  std::lock_guard<std::mutex> hold(fm.mutex);
  fm.m = std::move(folded);
}

std::string pcFileMapped(const std::string& name) {
  const std::string key = pcfs::detail::fold(name);
  FileMap& fm = pcMap();
  std::lock_guard<std::mutex> hold(fm.mutex);
  const auto it = fm.m.find(key);
  return it == fm.m.end() ? std::string() : it->second;
}

std::string pcPath(const std::string& root, const std::string& name) {
  std::string mapped = pcFileMapped(name);
  return mapped.empty() ? root + "/" + name : mapped;
}

}  // namespace vesk
