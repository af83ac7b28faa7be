/*
 * Decodes a PNG, from a file or from memory, into 8-bit RGBA. readPngRgbaMem walks the chunks and
 * notes where the image data lies, checks the header's values, inflates the data into filtered
 * rows, has unfilter restore them in place, and then expands each pixel through sampleAt and
 * scaled. That order matters, as the row sizes come from the header and the samples can be read
 * only once the filters are undone.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "assets/inflate.h"
#include "render/image_file.h"
#include "render/png.h"

namespace vesk {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Bounds the memory a header can ask for: at this limit the picture takes 64 MiB, and its filtered
// rows up to about 128 MiB at 16-bit RGBA.
constexpr int kMaxSide = 4096;

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Picks the neighbour (a left, b above, c above left) closest to a + b - c. For 100, 120 and 110
// the estimate is 110, so c wins. Ties go to a, then b; the encoder predicted with the same order,
// so changing it would garble rows.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes the row filters in place: each row keeps its filter byte in front.
void unfilter(std::uint8_t* data, std::size_t rowBytes, int height, std::size_t step) {
  const std::uint8_t* prev = nullptr;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = data + static_cast<std::size_t>(y) * (rowBytes + 1);
    const std::uint8_t filter = row[0];
    std::uint8_t* px = row + 1;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      // a, b and c must be restored bytes already, which is why rows run top down and bytes left
      // to right. Neighbours outside the picture count as 0.
      const int a = i >= step ? px[i - step] : 0;
      const int b = prev ? prev[i] : 0;
      const int c = prev && i >= step ? prev[i - step] : 0;
      int add = 0;
      switch (filter) {
        case 1: add = a; break;
        case 2: add = b; break;
        case 3: add = (a + b) / 2; break;
        case 4: add = paeth(a, b, c); break;
        default: break;  // 0 and unknown types are taken as unfiltered
      }
      // The sum wraps at 256: 250 + 10 gives 4.
      px[i] = static_cast<std::uint8_t>(px[i] + add);
    }
    prev = px;
  }
}

// The raw sample of `depth` bits at bit offset `bit` of a row.
unsigned sampleAt(const std::uint8_t* row, std::size_t bit, int depth) {
  if (depth == 16) return (unsigned{row[bit / 8]} << 8) | row[bit / 8 + 1];
  if (depth == 8) return row[bit / 8];
  const unsigned byte = row[bit / 8];
  // The leftmost sample sits in the high bits. At depth 2 and bit 4 the shift is 2, so byte 0xE4
  // yields 1.
  const unsigned shift = 8 - depth - static_cast<unsigned>(bit % 8);
  return (byte >> shift) & ((1u << depth) - 1);
}

// A raw sample scaled to 8 bits: the high byte at 16 bits, stretched below 8.
std::uint8_t scaled(unsigned raw, int depth) {
  if (depth == 16) return static_cast<std::uint8_t>(raw >> 8);
  if (depth == 8) return static_cast<std::uint8_t>(raw);
  // The largest sample maps to exactly 255; at depth 4, 5 becomes 85.
  return static_cast<std::uint8_t>(raw * 255 / ((1u << depth) - 1));
}

}  // namespace

bool readPngRgbaMem(const std::uint8_t* data, std::size_t size, const std::string& name, int& width,
                    int& height, std::vector<std::uint8_t>& rgba, std::string& error) {
  // 33 bytes hold the signature (8) and a whole IHDR chunk (12 + 13).
  if (size < 33 || std::memcmp(data, kSignature, 8) != 0) {
    error = name + ": not a PNG";
    return false;
  }
  std::uint32_t w = 0, h = 0;
  int depth = 0, type = -1, interlace = 0;
  std::vector<std::uint8_t> palette, trns;
  // The image data's chunks, joined only after the walk so that the joined
  // copy is made once at its final size (and not at all for a single chunk).
  std::vector<std::pair<const std::uint8_t*, std::size_t>> idat;
  std::size_t zLength = 0;
  std::uint64_t at = 8;
  // 12 bytes are a chunk's length, type and CRC. The check below keeps `at` within size, so the
  // subtraction can't wrap.
  while (size - at >= 12) {
    const std::uint64_t length = be32(data + at);
    if (at + 12 + length > size) {
      error = name + ": truncated";
      return false;
    }
    const std::uint8_t* type4 = data + at + 4;
    const std::uint8_t* body = data + at + 8;
    // A shorter IHDR is passed over, leaving w at 0, which the size check after the walk rejects.
    if (std::memcmp(type4, "IHDR", 4) == 0 && length >= 13) {
      w = be32(body);
      h = be32(body + 4);
      depth = body[8];
      type = body[9];
      interlace = body[12];
    } else if (std::memcmp(type4, "PLTE", 4) == 0) {
      palette.assign(body, body + length);
    } else if (std::memcmp(type4, "tRNS", 4) == 0) {
      trns.assign(body, body + length);
    } else if (std::memcmp(type4, "IDAT", 4) == 0) {
      // Only pointers into `data` are kept, so it must outlive the inflating.
      idat.emplace_back(body, length);
      zLength += length;
    } else if (std::memcmp(type4, "IEND", 4) == 0) {
      break;
    }
    at += 12 + length;
  }
  if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide) {
    error = name + ": empty or larger than 4096 x 4096";
    return false;
  }
  if (interlace != 0) {
    error = name + ": interlaced PNGs are not supported (save it without interlacing)";
    return false;
  }
  int channels = 0;
  switch (type) {
    case 0: case 3: channels = 1; break;
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: break;
  }
  if (!channels || !(depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) {
    error = name + ": unsupported PNG type";
    return false;
  }
  const std::size_t bpp = static_cast<std::size_t>(depth) * static_cast<std::size_t>(channels);
  const std::size_t rowBytes = (bpp * w + 7) / 8;
  // Filters work on whole bytes, so the left neighbour is at least one byte back: 1-bit grey gives
  // 1, 16-bit RGBA gives 8.
  const std::size_t step = std::max<std::size_t>(1, bpp / 8);
  std::vector<std::uint8_t> z;
  const std::uint8_t* zData = idat.size() == 1 ? idat[0].first : nullptr;
  if (idat.size() > 1) {
    z.reserve(zLength);
    for (const auto& [chunk, length] : idat) z.insert(z.end(), chunk, chunk + length);
    zData = z.data();
  }
  std::vector<std::uint8_t> rows((rowBytes + 1) * h);
  // The minimum of 6 is the zlib header (2) and its checksum (4). It is tested first because zData
  // is null when there was no IDAT.
  if (zLength < 6 || !inflateRaw(zData + 2, zLength - 2, rows.data(), rows.size())) {
    error = name + ": broken image data";
    return false;
  }
  z = std::vector<std::uint8_t>();  // freed before the picture is made (= {} keeps the capacity)
  unfilter(rows.data(), rowBytes, static_cast<int>(h), step);

  // Starting at 255 makes pixels opaque unless a case below sets alpha, and leaves a palette index
  // past the table white.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4, 255);
  for (std::uint32_t y = 0; y < h; ++y) {
    const std::uint8_t* row = rows.data() + y * (rowBytes + 1) + 1;
    for (std::uint32_t x = 0; x < w; ++x) {
      unsigned raw[4] = {};
      for (int i = 0; i < channels; ++i)
        raw[i] = sampleAt(row, x * bpp + static_cast<std::size_t>(i * depth), depth);
      std::uint8_t* px = out.data() + (static_cast<std::size_t>(y) * w + x) * 4;
      switch (type) {
        case 0:
          px[0] = px[1] = px[2] = scaled(raw[0], depth);
          // The transparent grey is matched before scaling: 0x1234 and 0x1235 both scale to 0x12,
          // so a later test would clear both.
          if (trns.size() >= 2 && raw[0] == ((unsigned{trns[0]} << 8) | trns[1])) px[3] = 0;
          break;
        case 4:
          px[0] = px[1] = px[2] = scaled(raw[0], depth);
          px[3] = scaled(raw[1], depth);
          break;
        case 3: {
          const std::size_t i = raw[0];
          if (3 * i + 2 < palette.size()) std::memcpy(px, &palette[3 * i], 3);
          // tRNS may be shorter than the palette; the remaining entries stay opaque.
          if (i < trns.size()) px[3] = trns[i];
          break;
        }
        case 2: {
          for (int c = 0; c < 3; ++c) px[c] = scaled(raw[c], depth);
          bool key = trns.size() >= 6;
          for (int c = 0; c < 3 && key; ++c)
            key = raw[c] == ((unsigned{trns[2 * c]} << 8) | trns[2 * c + 1]);
          if (key) px[3] = 0;
          break;
        }
        default:
          for (int c = 0; c < 4; ++c) px[c] = scaled(raw[c], depth);
          break;
      }
    }
  }
  // The outputs are set only here, so a failed read leaves the caller's picture and size as they
  // were.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  rgba = std::move(out);
  return true;
}

// The path also serves as the name in the decoder's error messages.
bool readPngRgba(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                 std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!readPictureFile(path, bytes, error)) return false;
  return readPngRgbaMem(bytes.data(), bytes.size(), path, width, height, rgba, error);
}

}  // namespace vesk
