#include <algorithm>
#include <cstring>
#include <string>

#include "assets/crc32.h"
#include "render/png.h"
#include "util/file_io.h"

namespace vesk {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kStoredBlock = 65535;

char* be32(char* p, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) *p++ = static_cast<char>(v >> shift);
  return p;
}

// Adler-32 carried across pieces of the stream.
struct Adler {
  std::uint32_t a = 1, b = 0;
  void add(const std::uint8_t* p, std::size_t n) {
    while (n) {
      // 5552 bytes is the longest run whose sums cannot overflow 32 bits.
      std::size_t run = std::min<std::size_t>(n, 5552);
      n -= run;
      for (; run >= 8; run -= 8, p += 8) {
        for (int k = 0; k < 8; ++k) b += a += p[k];
      }
      for (; run; --run) b += a += *p++;
      a %= 65521;
      b %= 65521;
    }
  }
};

// The file is written in pieces of a buffer that stays in the cache: the
// rows go, each behind its filter byte, into the stored blocks of the zlib
// stream there, and the checksums (the stream's Adler-32, the chunk's CRC)
// are taken while the piece is still in the cache, before it is written.
class Writer {
 public:
  explicit Writer(const FileSink& sink) : sink_(sink) { buffer_.resize(kPiece); }

  void put(const void* bytes, std::size_t n) {
    const auto* src = static_cast<const char*>(bytes);
    while (n && !failed_) {
      if (used_ == buffer_.size() && !flush()) failed_ = true;
      const std::size_t k = std::min(n, buffer_.size() - used_);
      std::memcpy(buffer_.data() + used_, src, k);
      used_ += k, src += k, n -= k;
    }
  }
  // The CRC is taken of what is put from here on.
  void startCrc() {
    crcFrom_ = used_;
    crc_ = 0;
  }
  std::uint32_t crc() {
    takeCrc();
    return crc_;
  }
  bool flush() {
    takeCrc();
    crcFrom_ = 0;
    const bool ok = sink_(std::string_view(buffer_.data(), used_));
    used_ = 0;
    return ok;
  }
  bool failed() const { return failed_; }

 private:
  static constexpr std::size_t kPiece = 128 * 1024;
  void takeCrc() {
    if (crcFrom_ == kNoCrc) return;
    crc_ = vesk::crc32(buffer_.data() + crcFrom_, used_ - crcFrom_, crc_);
    crcFrom_ = used_;
  }
  static constexpr std::size_t kNoCrc = ~std::size_t(0);

  const FileSink& sink_;
  std::string buffer_;
  std::size_t used_ = 0, crcFrom_ = kNoCrc;
  std::uint32_t crc_ = 0;
  bool failed_ = false;
};

// A chunk's length and type; its CRC starts with the type.
void chunkHead(Writer& w, std::uint32_t length, const char type[4]) {
  char head[4];
  be32(head, length);
  w.put(head, 4);
  w.startCrc();
  w.put(type, 4);
}
void chunkEnd(Writer& w) {
  char crc[4];
  be32(crc, w.crc());
  w.put(crc, 4);
}

bool writeImpl(const std::string& path, int width, int height,
               const std::vector<std::uint8_t>& pixels, int channels) {
  if (width < 0 || height < 0) return false;
  const std::uint64_t rowBytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(channels);
  if (pixels.size() < rowBytes * static_cast<std::uint64_t>(height)) return false;

  const std::size_t raw = static_cast<std::size_t>((rowBytes + 1) * static_cast<std::uint64_t>(height));
  const std::size_t blocks = raw == 0 ? 1 : (raw + kStoredBlock - 1) / kStoredBlock;
  const std::size_t zlib = 2 + 5 * blocks + raw + 4;
  if (zlib > 0x7FFFFFFF) return false;  // longer than a chunk may be

  const auto fill = [&](const FileSink& sink) {
    Writer w(sink);
    w.put(kSignature, sizeof kSignature);
    char ihdr[13];
    be32(be32(ihdr, static_cast<std::uint32_t>(width)), static_cast<std::uint32_t>(height));
    const char form[5] = {8, static_cast<char>(channels == 4 ? 6 : 2), 0, 0, 0};
    std::copy(form, form + 5, ihdr + 8);
    chunkHead(w, 13, "IHDR");
    w.put(ihdr, 13);
    chunkEnd(w);

    chunkHead(w, static_cast<std::uint32_t>(zlib), "IDAT");
    const char zlibHead[2] = {0x78, 0x01};
    w.put(zlibHead, 2);
    Adler adler;
    std::size_t left = raw, inBlock = 0;
    const auto put = [&](const std::uint8_t* src, std::size_t n) {
      while (n) {
        if (inBlock == 0) {
          inBlock = std::min(kStoredBlock, left);
          const char head[5] = {static_cast<char>(inBlock == left ? 1 : 0), static_cast<char>(inBlock),
                                static_cast<char>(inBlock >> 8), static_cast<char>(~inBlock),
                                static_cast<char>(~inBlock >> 8)};
          w.put(head, 5);
        }
        const std::size_t k = std::min(n, inBlock);
        w.put(src, k);
        adler.add(src, k);
        src += k, n -= k, inBlock -= k, left -= k;
      }
    };
    if (raw == 0) {
      const char empty[5] = {1, 0, 0, static_cast<char>(0xFF), static_cast<char>(0xFF)};
      w.put(empty, 5);
    }
    const std::uint8_t filter = 0;
    for (int y = 0; y < height && !w.failed(); ++y) {
      put(&filter, 1);
      put(pixels.data() + rowBytes * static_cast<std::uint64_t>(y), static_cast<std::size_t>(rowBytes));
    }
    char sum[4];
    be32(sum, adler.b << 16 | adler.a);
    w.put(sum, 4);
    chunkEnd(w);
    chunkHead(w, 0, "IEND");
    chunkEnd(w);
    return !w.failed() && w.flush();
  };
  std::string error;
  return replaceFileWith(path, fill, error);
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  return writeImpl(path, width, height, rgb, 3);
}

bool writePngRgba(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgba) {
  return writeImpl(path, width, height, rgba, 4);
}

}  // namespace vesk
