#include "util/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace vesk {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

template <typename Bytes>
ReadResult readInto(const std::string& path, Bytes& out) {
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rbe"));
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
  } catch (const std::length_error&) {
    return ReadResult::CannotRead;
  }
  if (size > 0 && std::fread(out.data(), 1, out.size(), f.get()) != out.size()) return ReadResult::CannotRead;
  return ReadResult::Ok;
}

// The folder that holds path, for its flush: "." for a bare name.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Some file systems cannot flush a folder: the save does not fail for it.
void flushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

ReadResult readWholeFile(const std::string& path, std::vector<std::uint8_t>& out) { return readInto(path, out); }

ReadResult readWholeFile(const std::string& path, std::string& out) { return readInto(path, out); }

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
  return ::stat(path.c_str(), &st) == 0;
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string& error, Flush flush) {
  const std::string temp = path + ".new";
  const bool durable = flush == Flush::Durable;
  const std::string folder = folderOf(path);
  int failed = 0;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  if (!writeAll(fd, bytes) || (durable && ::fsync(fd) != 0)) failed = errno;
  if (::close(fd) != 0 && !failed) failed = errno;
  if (!failed && durable) flushFolder(folder);
  if (!failed && std::rename(temp.c_str(), path.c_str()) != 0) failed = errno;
  if (failed) {
    ::unlink(temp.c_str());
    error = std::strerror(failed);
    return false;
  }
  if (durable) flushFolder(folder);
  return true;
}

bool isPlainFileName(std::string_view name) {
  constexpr std::string_view kSeparators("/\\\0", 3);
  return !name.empty() && name != "." && name != ".." && name.find_first_of(kSeparators) == std::string_view::npos;
}

std::string claimFreeName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  const std::size_t cut = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
  for (int n = 1; n <= 999; ++n) {
    const std::string name = n == 1 ? path : path.substr(0, cut) + "_" + std::to_string(n) + path.substr(cut);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace vesk
