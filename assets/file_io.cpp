/*
 * Reads whole files into memory through C stdio, with the size taken by seeking to the end, and
 * turns each failure into a result code or a message with the path.
 */
#include "assets/file_io.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <new>

namespace vesk {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

ReadResult readWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) return ReadResult::CannotOpen;
  // A folder opens on Linux, and its end position is no byte count.
  struct stat st;
  if (::fstat(::fileno(f.get()), &st) != 0 || S_ISDIR(st.st_mode)) return ReadResult::CannotRead;
  if (fseeko(f.get(), 0, SEEK_END) != 0) return ReadResult::CannotRead;
  const off_t size = ftello(f.get());
  if (size < 0 || fseeko(f.get(), 0, SEEK_SET) != 0) return ReadResult::CannotRead;
  try {
    out.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return ReadResult::CannotRead;
  }
  // An empty file is a success without a read. A short read fails, so Ok means out holds the whole
  // measured size.
  if (size > 0 && std::fread(out.data(), 1, out.size(), f.get()) != out.size()) return ReadResult::CannotRead;
  return ReadResult::Ok;
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error) {
  switch (readWholeFile(path, out)) {
    case ReadResult::Ok:
      return true;
    case ReadResult::CannotOpen:
      error = "can't open " + path;
      return false;
    case ReadResult::CannotRead:
      break;
  }
  error = "can't read " + path;
  return false;
}

bool fileExists(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link whose target is gone counts as absent.
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace vesk
