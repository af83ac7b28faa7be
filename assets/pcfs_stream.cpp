/*
 * Opens a path as a seekable input stream. openStream() picks one of three sources: a range of the
 * archive file for a stored member, inflated bytes in memory for a compressed one, and
 * std::ifstream for a file outside an archive. Inflated bytes are shared between the streams and a
 * short list of recent members, which is touched only under lock().
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <list>
#include <streambuf>

#include "assets/pcfs.h"
#include "assets/pcfs_internal.h"

namespace vesk::pcfs {

namespace {

constexpr std::uint64_t kRecentLimit = 0xA000000;  // 160 MiB
constexpr std::size_t kRecentCount = 3;

struct RecentMember {
  std::string key;
  detail::Bytes bytes;
};

// Recently inflated members, most recent first; guarded by detail::lock().
std::list<RecentMember>& recent() {
  static std::list<RecentMember> r;
  return r;
}

}  // namespace

// An input stream that owns its stream buffer.
class OwnedStream : public std::istream {
 public:
  // The base is built before buf_, so it starts with no buffer and in a bad state; rdbuf() then
  // sets the buffer and clears that state.
  explicit OwnedStream(std::unique_ptr<std::streambuf> buf) : std::istream(nullptr), buf_(std::move(buf)) {
    rdbuf(buf_.get());
  }

 private:
  std::unique_ptr<std::streambuf> buf_;
};

// A byte range of a file, read through a window of 64 KiB.
class SegmentBuf : public std::streambuf {
 public:
  SegmentBuf(std::FILE* file, std::uint64_t base, std::uint64_t length) : file_(file), base_(base), length_(length) {
    setg(window_, window_, window_);
  }
  ~SegmentBuf() override { std::fclose(file_); }
  SegmentBuf(const SegmentBuf&) = delete;
  SegmentBuf& operator=(const SegmentBuf&) = delete;

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    windowStart_ += std::uint64_t(egptr() - eback());
    // Emptied before a seek or read can fail: a further call after the end then adds 0 to
    // windowStart_ and not the old window's length again.
    setg(window_, window_, window_);
    if (windowStart_ >= length_ || fseeko(file_, off_t(base_ + windowStart_), SEEK_SET) != 0)
      return traits_type::eof();
    // A member of 100000 bytes is read as 65536 and then 34464, so the bytes after it in the
    // archive are not delivered.
    const std::size_t n = std::size_t(std::min<std::uint64_t>(sizeof window_, length_ - windowStart_));
    if (std::fread(window_, 1, n, file_) != n) return traits_type::eof();
    setg(window_, window_, window_ + n);
    return traits_type::to_int_type(*gptr());
  }

  pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    std::int64_t target = offset;
    if (dir == std::ios_base::cur)
      target += std::int64_t(windowStart_) + (gptr() - eback());
    else if (dir == std::ios_base::end)
      target += std::int64_t(length_);
    if (target < 0 || std::uint64_t(target) > length_) return pos_type(off_type(-1));
    const std::uint64_t t = std::uint64_t(target);
    const std::uint64_t held = std::uint64_t(egptr() - eback());
    // Inside the window, its end included, only the pointer moves, so tellg(), which asks for
    // offset 0 from the current position, costs no read. Elsewhere the next read fills the window.
    if (t >= windowStart_ && t <= windowStart_ + held) {
      setg(eback(), eback() + (t - windowStart_), egptr());
    } else {
      windowStart_ = t;
      setg(window_, window_, window_);
    }
    return pos_type(off_type(target));
  }

  // seekg() with a position arrives here; the default in std::streambuf just fails.
  pos_type seekpos(pos_type pos, std::ios_base::openmode mode) override {
    return seekoff(off_type(pos), std::ios_base::beg, mode);
  }

 private:
  std::FILE* file_;
  std::uint64_t base_;
  std::uint64_t length_;
  // Offset of window_[0] from base_; the read position is this plus gptr() - eback().
  std::uint64_t windowStart_ = 0;
  char window_[65536];
};

// The whole of an inflated member, shared with the cache.
class MemoryBuf : public std::streambuf {
 public:
  explicit MemoryBuf(detail::Bytes bytes) : bytes_(std::move(bytes)) {
    char* p = const_cast<char*>(reinterpret_cast<const char*>(bytes_->data()));
    setg(p, p, p + bytes_->size());
  }

 protected:
  pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    std::int64_t target = offset;
    if (dir == std::ios_base::cur)
      target += gptr() - eback();
    else if (dir == std::ios_base::end)
      target += std::int64_t(bytes_->size());
    if (target < 0 || std::uint64_t(target) > bytes_->size()) return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(off_type(target));
  }

  pos_type seekpos(pos_type pos, std::ios_base::openmode mode) override {
    return seekoff(off_type(pos), std::ios_base::beg, mode);
  }

 private:
  detail::Bytes bytes_;
};

namespace detail {

// Sizes of 100, 50 and 20 MiB keep two, as the third would make 170. A newest member of 200 MiB is
// still kept.
std::size_t keptRecent(const std::uint64_t* sizes, std::size_t count) {
  if (count == 0) return 0;
  std::size_t kept = 1;
  std::uint64_t total = sizes[0];
  while (kept < count && kept < kRecentCount) {
    total += sizes[kept];
    if (total > kRecentLimit) break;
    ++kept;
  }
  return kept;
}

Bytes inflated(const Zip& zip, const ZipFile::Entry& entry, std::string* error) {
  // The archive's time is in the key, so a newer archive at the same path does not get the old
  // one's bytes.
  const std::string key = zip.file.path + "|" + std::to_string(zip.fileTime) + "|" + entry.name;
  {
    std::lock_guard<std::mutex> hold(lock());
    for (const RecentMember& r : recent())
      if (r.key == key) return r.bytes;
  }
  auto bytes = std::make_shared<std::vector<std::uint8_t>>();
  std::string text;
  // Inflated without the lock, so other callers are not held up. Two threads may inflate the same
  // member at once; each then returns its own bytes.
  if (!zip.file.read(entry, *bytes, text)) {
    if (error) *error = text;
    return nullptr;
  }
  std::lock_guard<std::mutex> hold(lock());
  auto& list = recent();
  list.push_front({key, bytes});
  std::uint64_t sizes[kRecentCount + 1];
  std::size_t n = 0;
  for (auto it = list.begin(); it != list.end() && n < std::size(sizes); ++it) sizes[n++] = it->bytes->size();
  // Drops the oldest entries from the tail; open streams keep their bytes through the shared
  // pointer.
  list.resize(keptRecent(sizes, n));
  return bytes;
}

}  // namespace detail

using namespace detail;

std::unique_ptr<std::istream> openStream(const std::string& path) {
  std::string archive, member;
  if (split(path, archive, member)) {
    const auto zip = openZip(archive, nullptr);
    const ZipFile::Entry* entry = zip ? find(*zip, member) : nullptr;
    if (!entry) return nullptr;
    // Stored bytes can be read in place. Each such stream opens its own file handle, so their
    // positions do not interfere.
    if (entry->method == 0 && entry->compressedSize == entry->size) {
      std::uint64_t offset = 0;
      std::string text;
      if (!zip->file.dataOffset(*entry, offset, text)) return nullptr;
      std::FILE* f = std::fopen(zip->file.path.c_str(), "rb");
      if (!f) return nullptr;
      return std::make_unique<OwnedStream>(std::make_unique<SegmentBuf>(f, offset, entry->size));
    }
    Bytes bytes = inflated(*zip, *entry, nullptr);
    if (!bytes) return nullptr;
    return std::make_unique<OwnedStream>(std::make_unique<MemoryBuf>(std::move(bytes)));
  }
  const std::string resolved = onDisk(path);
  std::error_code ec;
  // Opening a directory for reading can succeed on POSIX systems, so it is turned away here.
  if (std::filesystem::is_directory(resolved, ec)) return nullptr;
  auto file = std::make_unique<std::ifstream>(resolved, std::ios::binary);
  if (!file->is_open()) return nullptr;
  return file;
}

}  // namespace vesk::pcfs
