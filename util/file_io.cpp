#include "util/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

namespace vesk {

namespace {

struct FdCloser {
  int fd;
  ~FdCloser() { ::close(fd); }
};

// Reads count bytes at the file's position; false on an error or an early end.
bool readAll(int fd, std::uint8_t* data, std::size_t count) {
  while (count > 0) {
    const ssize_t n = ::read(fd, data, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

template <typename Bytes>
ReadResult readInto(const std::string& path, Bytes& out, std::uint64_t limit) {
  // Opened without blocking: a FIFO in a file's place would wait for a
  // writer for ever. Only a regular file is read: a folder has no byte count
  // and a device (/dev/zero) no end.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ReadResult::CannotOpen;
  const FdCloser closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > limit)
    return ReadResult::CannotRead;
  try {
    out.resize(static_cast<std::size_t>(st.st_size));
  } catch (const std::bad_alloc&) {
    return ReadResult::CannotRead;
  } catch (const std::length_error&) {
    return ReadResult::CannotRead;
  }
  if (!readAll(fd, reinterpret_cast<std::uint8_t*>(out.data()), out.size())) return ReadResult::CannotRead;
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

ReadResult readWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::uint64_t limit) {
  return readInto(path, out, limit);
}

ReadResult readWholeFile(const std::string& path, std::string& out, std::uint64_t limit) {
  return readInto(path, out, limit);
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
  struct stat st;
  const bool special = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
  error = "can't read " + path + (special ? ": is not a regular file" : "");
  return false;
}

std::FILE* openRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  std::FILE* f = nullptr;
  // Reads of a regular file never wait: the open's flag goes again.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fcntl(fd, F_SETFL, 0) == 0) f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

namespace {

// The temporary file of a save, made afresh with mode: a leftover of an
// interrupted save goes first, and a link planted at the name is removed,
// never followed. -1 with the error when it cannot be made.
int openFresh(const std::string& temp, mode_t mode, std::string& error) {
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
    error = std::strerror(errno);
    return -1;
  }
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) error = std::strerror(errno);
  return fd;
}

// Writes bytes to the open temporary file fd and renames it over path; on
// failure the temporary is removed and path is left as it was.
bool writeAndRename(int fd, const std::string& temp, const std::string& path, std::string_view bytes,
                    bool durable, std::string& error) {
  const std::string folder = folderOf(path);
  int failed = 0;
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

}  // namespace

bool replaceFile(const std::string& path, std::string_view bytes, std::string& error, Flush flush) {
  const std::string temp = path + ".new";
  const int fd = openFresh(temp, 0644, error);
  return fd >= 0 && writeAndRename(fd, temp, path, bytes, flush == Flush::Durable, error);
}

bool replaceFileWith(const std::string& path, const std::function<bool(const FileSink& write)>& fill,
                     std::string& error, Flush flush) {
  const std::string temp = path + ".new";
  const int fd = openFresh(temp, 0644, error);
  if (fd < 0) return false;
  int failed = 0;
  const FileSink write = [fd, &failed](std::string_view bytes) {
    if (!failed && !writeAll(fd, bytes)) failed = errno;
    return failed == 0;
  };
  if (!fill(write) || failed) {
    ::close(fd);
    ::unlink(temp.c_str());
    if (failed) error = std::strerror(failed);
    return false;
  }
  return writeAndRename(fd, temp, path, {}, flush == Flush::Durable, error);
}

bool replacePrivateFile(const std::string& path, std::string_view bytes, std::string& error) {
  const std::string temp = path + ".new";
  const int fd = openFresh(temp, 0600, error);
  return fd >= 0 && writeAndRename(fd, temp, path, bytes, false, error);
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
