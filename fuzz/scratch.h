// The fuzz targets' files on disk: one scratch folder per process under the
// temporary folder (TMPDIR), removed with everything in it when the target
// ends. fuzz/run also gives each target a TMPDIR of its own and removes it,
// so nothing is left behind after a crash either.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace vesk::fuzz {

class Scratch {
 public:
  Scratch() {
    std::error_code ec;
    dir_ = std::filesystem::temp_directory_path(ec) / ("vesk-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_, ec);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Writes the bytes to the named file (replacing it) and returns its path.
  std::string write(const std::string& name, std::string_view bytes) const {
    const std::string p = path(name);
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  std::string write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    return write(name, std::string_view(reinterpret_cast<const char*>(data), size));
  }

  // Empties the folder for the next input.
  void clear() const {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec))
      std::filesystem::remove_all(e.path(), ec);
  }

 private:
  std::filesystem::path dir_;
};

// The process's scratch folder, made at the first call.
inline const Scratch& scratch() {
  static const Scratch s;
  return s;
}

}  // namespace vesk::fuzz
