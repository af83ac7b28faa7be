#include <algorithm>
#include <string>

#include "assets/crc32.h"
#include "render/png.h"
#include "util/file_io.h"

namespace vesk {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kStoredBlock = 65535;

void be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
  std::uint32_t a = 1, b = 0;
  std::size_t i = 0;
  while (i < data.size()) {
    // 5552 bytes is the longest run whose sums cannot overflow 32 bits.
    const std::size_t end = std::min(data.size(), i + 5552);
    for (; i < end; ++i) {
      a += data[i];
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return (b << 16) | a;
}

void chunk(std::string& out, const char type[4], const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> head;
  be32(head, static_cast<std::uint32_t>(data.size()));
  head.insert(head.end(), type, type + 4);
  std::uint32_t crc = vesk::crc32(type, 4, 0);
  crc = vesk::crc32(data.data(), data.size(), crc);
  std::vector<std::uint8_t> tail;
  be32(tail, crc);
  out.append(head.begin(), head.end());
  out.append(data.begin(), data.end());
  out.append(tail.begin(), tail.end());
}

bool writeImpl(const std::string& path, int width, int height,
               const std::vector<std::uint8_t>& pixels, int channels) {
  if (width < 0 || height < 0) return false;
  const std::uint64_t rowBytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(channels);
  if (pixels.size() < rowBytes * static_cast<std::uint64_t>(height)) return false;

  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>((rowBytes + 1) * static_cast<std::uint64_t>(height)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::uint64_t>(y));
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }

  std::vector<std::uint8_t> z = {0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t n = std::min(kStoredBlock, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  be32(z, adler32(raw));

  std::vector<std::uint8_t> ihdr;
  be32(ihdr, static_cast<std::uint32_t>(width));
  be32(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, static_cast<std::uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});

  std::string out(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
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
