#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace vesk::test {
namespace {

// The folders of this process still in use. A test that ends its process
// with std::exit (a check run in a fresh copy of the test program) never
// destroys its fixture's folders: they go when the process's statics do.
// Only the process that made a folder removes it, so a forked child's exit
// leaves its parent's folders alone.
class LiveFolders {
 public:
  ~LiveFolders() {
    const std::lock_guard lock(mutex_);
    for (const auto& [pid, path] : folders_) {
      std::error_code ec;
      if (pid == getpid()) std::filesystem::remove_all(path, ec);
    }
  }
  void add(const std::filesystem::path& path) {
    const std::lock_guard lock(mutex_);
    folders_.emplace(getpid(), path);
  }
  void remove(const std::filesystem::path& path) {
    const std::lock_guard lock(mutex_);
    folders_.erase({getpid(), path});
  }

 private:
  std::mutex mutex_;
  std::set<std::pair<pid_t, std::filesystem::path>> folders_;
};

LiveFolders& liveFolders() {
  static LiveFolders folders;
  return folders;
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vesk-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  liveFolders().add(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  liveFolders().remove(path_);
}

std::string TempDir::file(std::string_view name) const { return (path_ / name).string(); }

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path p = path_ / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p.string();
}

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string dataPath(std::string_view name) {
  const char* root = std::getenv("VESK_TEST_DATA");
  return (std::filesystem::path(root ? root : VESK_TEST_DATA_DIR) / name).string();
}

}  // namespace vesk::test
