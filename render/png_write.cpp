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

// A chunk whose data the caller has put after its 8-byte head at `start`;
// `end` is where the data stops. Returns the end of the chunk.
char* closeChunk(char* start, char* end, const char type[4]) {
  be32(start, static_cast<std::uint32_t>(end - start - 8));
  std::copy(type, type + 4, start + 4);
  return be32(end, vesk::crc32(start + 4, static_cast<std::size_t>(end - start - 4), 0));
}

// The file is laid out in one buffer of its final size: the rows go, each
// behind its filter byte, straight into the stored blocks of the zlib
// stream, and the checksums are taken as they pass.
bool writeImpl(const std::string& path, int width, int height,
               const std::vector<std::uint8_t>& pixels, int channels) {
  if (width < 0 || height < 0) return false;
  const std::uint64_t rowBytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(channels);
  if (pixels.size() < rowBytes * static_cast<std::uint64_t>(height)) return false;

  const std::size_t raw = static_cast<std::size_t>((rowBytes + 1) * static_cast<std::uint64_t>(height));
  const std::size_t blocks = raw == 0 ? 1 : (raw + kStoredBlock - 1) / kStoredBlock;
  const std::size_t zlib = 2 + 5 * blocks + raw + 4;
  std::string out(sizeof kSignature + (8 + 13 + 4) + (8 + zlib + 4) + (8 + 4), '\0');
  char* p = std::copy(kSignature, kSignature + sizeof kSignature, out.data());

  char* head = p;
  p = be32(p + 8, static_cast<std::uint32_t>(width));
  p = be32(p, static_cast<std::uint32_t>(height));
  const char ihdr[5] = {8, static_cast<char>(channels == 4 ? 6 : 2), 0, 0, 0};
  p = closeChunk(head, std::copy(ihdr, ihdr + 5, p), "IHDR");

  head = p;
  p += 8;
  *p++ = 0x78;
  *p++ = 0x01;
  Adler adler;
  std::size_t left = raw, inBlock = 0;
  auto put = [&](const std::uint8_t* src, std::size_t n) {
    while (n) {
      if (inBlock == 0) {
        inBlock = std::min(kStoredBlock, left);
        *p++ = static_cast<char>(inBlock == left ? 1 : 0);
        *p++ = static_cast<char>(inBlock);
        *p++ = static_cast<char>(inBlock >> 8);
        *p++ = static_cast<char>(~inBlock);
        *p++ = static_cast<char>(~inBlock >> 8);
      }
      const std::size_t k = std::min(n, inBlock);
      std::memcpy(p, src, k);
      adler.add(src, k);
      p += k, src += k, n -= k, inBlock -= k, left -= k;
    }
  };
  if (raw == 0) {
    const char empty[5] = {1, 0, 0, static_cast<char>(0xFF), static_cast<char>(0xFF)};
    p = std::copy(empty, empty + 5, p);
  }
  const std::uint8_t filter = 0;
  for (int y = 0; y < height; ++y) {
    put(&filter, 1);
    put(pixels.data() + rowBytes * static_cast<std::uint64_t>(y), static_cast<std::size_t>(rowBytes));
  }
  p = be32(p, adler.b << 16 | adler.a);
  p = closeChunk(head, p, "IDAT");
  closeChunk(p, p + 8, "IEND");
  std::string error;
  return replaceFile(path, out, error);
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
