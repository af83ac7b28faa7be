#include "assets/zip.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <span>
#include <string>

#include "assets/inflate.h"

namespace vesk {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054B50u;
constexpr std::uint32_t kCentralSignature = 0x02014B50u;
constexpr std::uint32_t kLocalSignature = 0x04034B50u;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
// The largest comment, the end record and one byte more.
constexpr std::size_t kTailSize = 65535 + kEndSize + 1;
// DEFLATE cannot expand data by more than this factor (258 bytes from a
// length code of one bit and a distance code of no bits, rounded up).
constexpr std::uint64_t kMaxInflateRatio = 1032;

std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool readAt(std::FILE* f, std::uint64_t offset, void* to, std::size_t n) {
  if (fseeko(f, off_t(offset), SEEK_SET) != 0) return false;
  return n == 0 || std::fread(to, 1, n, f) == n;
}

std::uint64_t fileSize(std::FILE* f) {
  struct stat st;
  return ::fstat(::fileno(f), &st) == 0 ? std::uint64_t(st.st_size) : 0;
}

// Reads and checks the local header; the offset of the member's data.
bool localData(std::FILE* f, const ZipFile::Entry& entry, std::uint64_t& offset) {
  std::uint8_t h[kLocalSize];
  if (!readAt(f, entry.offset, h, sizeof h) || le32(h) != kLocalSignature) return false;
  offset = entry.offset + kLocalSize + le16(h + 26) + le16(h + 28);
  return true;
}

std::string memberError(const ZipFile& zip, const ZipFile::Entry& entry, const std::string& what) {
  return zip.path + ": " + entry.name + ": " + what;
}

// The archive opened at the member's data, after its local header. Sizes
// come from the archive: data that cannot be in the file is refused before
// any memory is asked for.
File memberData(const ZipFile& zip, const ZipFile::Entry& entry, std::uint64_t& data, std::string& error) {
  File f(std::fopen(zip.path.c_str(), "rb"));
  if (!f) {
    error = zip.path + ": cannot open";
    return f;
  }
  const std::uint64_t total = fileSize(f.get());
  if (!localData(f.get(), entry, data) || data > total || entry.compressedSize > total - data) {
    error = memberError(zip, entry, "cannot read");
    f.reset();
  }
  return f;
}

std::string brokenDeflate(const ZipFile& zip, const ZipFile::Entry& entry) {
  return memberError(zip, entry, "broken deflate data");
}

std::string unsupported(const ZipFile& zip, const ZipFile::Entry& entry) {
  return memberError(zip, entry, "unsupported compression " + std::to_string(entry.method));
}

// A member's compressed data in blocks, as the decoding asks for them,
// never past its compressed size; the file stands at the data.
class MemberBlocks final : public InflateInput {
 public:
  MemberBlocks(std::FILE* f, std::uint64_t size) : f_(f), left_(size) {}
  std::span<const std::uint8_t> next() override {
    const std::size_t n = std::fread(block_, 1, std::size_t(std::min<std::uint64_t>(left_, sizeof block_)), f_);
    left_ -= n;
    return {block_, n};
  }

 private:
  std::FILE* f_;
  std::uint64_t left_;
  std::uint8_t block_[16384];
};

}  // namespace

bool ZipFile::open(const std::string& archive, std::string& error) {
  path = archive;
  entries.clear();
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    error = path + ": cannot open";
    return false;
  }
  struct stat st;
  if (::fstat(::fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode) || std::uint64_t(st.st_size) < kEndSize) {
    error = path + ": not a zip file";
    return false;
  }
  const std::uint64_t size = std::uint64_t(st.st_size);
  const std::size_t tailSize = std::size_t(std::min<std::uint64_t>(size, kTailSize));
  std::vector<std::uint8_t> tail(tailSize);
  if (!readAt(f.get(), size - tailSize, tail.data(), tailSize)) {
    error = path + ": not a zip file";
    return false;
  }
  // The end record nearest the file's end wins, even when a comment holds
  // its signature further back.
  std::size_t at = tailSize - kEndSize;
  for (;;) {
    if (le32(tail.data() + at) == kEndSignature) break;
    if (at == 0) {
      error = path + ": not a zip file (no central directory)";
      return false;
    }
    --at;
  }
  const std::uint64_t dirSize = le32(tail.data() + at + 12);
  const std::uint64_t dirOffset = le32(tail.data() + at + 16);
  if (dirSize == 0) return true;
  // The directory must lie inside the file: a damaged size then fails here
  // rather than asking for up to 4 GiB of memory.
  if (dirOffset > size || dirSize > size - dirOffset) {
    error = path + ": broken central directory";
    return false;
  }
  std::vector<std::uint8_t> dir(dirSize);
  if (!readAt(f.get(), dirOffset, dir.data(), dir.size())) {
    error = path + ": broken central directory";
    return false;
  }
  std::size_t p = 0;
  while (p <= dir.size() && dir.size() - p >= kCentralSize) {
    const std::uint8_t* h = dir.data() + p;
    if (le32(h) != kCentralSignature) break;
    const std::size_t nameLength = le16(h + 28);
    if (nameLength > dir.size() - p - kCentralSize) break;
    Entry e;
    e.name.assign(reinterpret_cast<const char*>(h + kCentralSize), nameLength);
    e.method = le16(h + 10);
    e.crc = le32(h + 16);
    e.compressedSize = le32(h + 20);
    e.size = le32(h + 24);
    e.offset = le32(h + 42);
    if (!e.name.empty() && e.name.back() != '/') entries.push_back(std::move(e));
    p += kCentralSize + nameLength + le16(h + 30) + le16(h + 32);
  }
  return true;
}

bool ZipFile::read(const Entry& entry, std::vector<std::uint8_t>& out, std::string& error) const {
  std::uint64_t data = 0;
  const File f = memberData(*this, entry, data, error);
  if (!f) return false;
  const std::string cannotRead = memberError(*this, entry, "cannot read");
  // An output no deflate stream of that size can make is refused before
  // any memory is asked for; a refused allocation is a read failure too.
  try {
    std::vector<std::uint8_t> packed(entry.compressedSize);
    if (!readAt(f.get(), data, packed.data(), packed.size())) {
      error = cannotRead;
      return false;
    }
    if (entry.method == 8) {
      if (entry.size > entry.compressedSize * kMaxInflateRatio + 16) {
        error = brokenDeflate(*this, entry);
        return false;
      }
      out.assign(entry.size, 0);
      if (!inflateRaw(packed.data(), packed.size(), out.data(), out.size())) {
        error = brokenDeflate(*this, entry);
        return false;
      }
      return true;
    }
    if (entry.method == 0 && entry.compressedSize == entry.size) {
      out = std::move(packed);
      return true;
    }
  } catch (const std::bad_alloc&) {
    error = cannotRead;
    return false;
  }
  error = unsupported(*this, entry);
  return false;
}

bool ZipFile::readHead(const Entry& entry, std::size_t limit, std::vector<std::uint8_t>& out,
                       std::string& error) const {
  std::uint64_t data = 0;
  const File f = memberData(*this, entry, data, error);
  if (!f) return false;
  const std::size_t n = std::size_t(std::min<std::uint64_t>(entry.size, limit));
  if (entry.method == 8) {
    out.assign(n, 0);
    MemberBlocks blocks(f.get(), entry.compressedSize);
    if (fseeko(f.get(), off_t(data), SEEK_SET) != 0 || !inflateRawHead(blocks, out.data(), n)) {
      error = brokenDeflate(*this, entry);
      return false;
    }
    return true;
  }
  if (entry.method == 0 && entry.compressedSize == entry.size) {
    out.assign(n, 0);
    if (!readAt(f.get(), data, out.data(), n)) {
      error = memberError(*this, entry, "cannot read");
      return false;
    }
    return true;
  }
  error = unsupported(*this, entry);
  return false;
}

bool ZipFile::dataOffset(const Entry& entry, std::uint64_t& offset, std::string& error) const {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    error = path + ": cannot open";
    return false;
  }
  if (!localData(f.get(), entry, offset)) {
    error = path + ": " + entry.name + ": cannot read";
    return false;
  }
  return true;
}

}  // namespace vesk
