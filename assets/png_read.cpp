#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>

#include "assets/inflate.h"
#include "assets/png_read.h"

namespace vesk {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kMaxSide = 4096;
constexpr std::size_t kFileBuffer = 64 * 1024;

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The file's bytes in order, from memory or read from an open file a buffer
// at a time, so that a file is never held whole.
class ByteStream {
 public:
  ByteStream(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size), left_(size) {}
  ByteStream(int fd, std::uint64_t size) : fd_(fd), buffer_(kFileBuffer), left_(size) {}
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;
  ~ByteStream() {
    if (fd_ >= 0) ::close(fd_);
  }

  // The bytes not yet taken.
  std::uint64_t left() const { return left_; }
  // A read of the file failed.
  bool failed() const { return failed_; }

  // Up to max of the next bytes, readable until the next call; empty at the
  // end or when a read fails.
  std::span<const std::uint8_t> take(std::size_t max) {
    if (p_ == end_ && left_ && fd_ >= 0) {
      ssize_t n;
      do n = ::read(fd_, buffer_.data(), std::min<std::uint64_t>(buffer_.size(), left_));
      while (n < 0 && errno == EINTR);
      if (n <= 0) {
        failed_ = true;
        left_ = 0;
        return {};
      }
      p_ = buffer_.data();
      end_ = p_ + n;
    }
    const std::size_t n = std::min(max, std::size_t(end_ - p_));
    const std::span<const std::uint8_t> piece(p_, n);
    p_ += n;
    left_ -= n;
    return piece;
  }

  bool read(std::uint8_t* out, std::size_t n) {
    while (n) {
      const auto piece = take(n);
      if (piece.empty()) return false;
      std::memcpy(out, piece.data(), piece.size());
      out += piece.size();
      n -= piece.size();
    }
    return true;
  }

  // Passes over n bytes (no more than are left); a file seeks past what its
  // buffer does not hold.
  bool skip(std::uint64_t n) {
    const std::size_t buffered = std::min<std::uint64_t>(n, std::size_t(end_ - p_));
    p_ += buffered;
    left_ -= buffered;
    n -= buffered;
    if (!n) return true;
    if (fd_ < 0 || ::lseek(fd_, off_t(n), SEEK_CUR) < 0) {
      failed_ = fd_ >= 0;
      left_ = 0;
      return false;
    }
    left_ -= n;
    return true;
  }

 private:
  int fd_ = -1;
  std::vector<std::uint8_t> buffer_;
  const std::uint8_t* p_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  std::uint64_t left_;
  bool failed_ = false;
};

struct Chunk {
  std::uint32_t length = 0;
  char type[4] = {};
  bool is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
};

enum class Walk { Chunk, End, Truncated };

// The next chunk's length and type; its body (and CRC) follow in `in`.
// End where fewer than 12 bytes are left, Truncated where the body and CRC
// run past the end.
Walk nextChunk(ByteStream& in, Chunk& chunk) {
  std::uint8_t head[8];
  if (in.left() < 12 || !in.read(head, 8)) return Walk::End;
  chunk.length = be32(head);
  std::memcpy(chunk.type, head + 4, 4);
  return std::uint64_t{chunk.length} + 4 > in.left() ? Walk::Truncated : Walk::Chunk;
}

// The zlib stream of the image data chunks, without its two-byte header,
// as pieces of the chunks' bodies; it ends at the first other chunk (which
// is kept for the walk after the image data).
class ImageData final : public InflateInput {
 public:
  ImageData(ByteStream& in, const Chunk& first) : in_(in), left_(first.length), total_(first.length) {}

  std::span<const std::uint8_t> next() override {
    for (;;) {
      while (!left_) {
        if (done_ || !in_.skip(4)) return end();
        const Walk walk = nextChunk(in_, after_);
        if (walk != Walk::Chunk || !after_.is("IDAT")) return end(walk);
        left_ = after_.length;
        total_ += after_.length;
      }
      const auto piece = in_.take(left_);
      if (piece.empty()) return end();
      left_ -= piece.size();
      if (header_ >= piece.size()) {
        header_ -= piece.size();
        continue;
      }
      const auto body = piece.subspan(header_);
      header_ = 0;
      return body;
    }
  }

  // After the decoding: the rest of the image data passed over. Chunk when
  // `after` holds the chunk that follows, whose body comes next.
  Walk finish(Chunk& after) {
    while (!done_) {
      if (!in_.skip(left_)) return Walk::End;
      left_ = 0;
      next();
    }
    after = after_;
    return walk_;
  }

  // The bytes of every image data chunk seen.
  std::uint64_t total() const { return total_; }

 private:
  std::span<const std::uint8_t> end(Walk walk = Walk::End) {
    done_ = true;
    if (walk_ == Walk::End) walk_ = walk;
    return {};
  }

  ByteStream& in_;
  Chunk after_;
  Walk walk_ = Walk::End;
  std::uint64_t left_;
  std::uint64_t total_;
  std::size_t header_ = 2;
  bool done_ = false;
};

int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes a row's filter into out, with the row above (zeros above the first
// row); bytes `step` apart are the neighbours left. Unknown types are taken
// as unfiltered.
void unfilter(std::uint8_t filter, const std::uint8_t* raw, const std::uint8_t* prev, std::uint8_t* out,
              std::size_t n, std::size_t step) {
  const std::size_t lead = std::min(step, n);
  switch (filter) {
    case 1:
      std::memcpy(out, raw, lead);
      for (std::size_t i = step; i < n; ++i) out[i] = std::uint8_t(raw[i] + out[i - step]);
      break;
    case 2:
      for (std::size_t i = 0; i < n; ++i) out[i] = std::uint8_t(raw[i] + prev[i]);
      break;
    case 3:
      for (std::size_t i = 0; i < lead; ++i) out[i] = std::uint8_t(raw[i] + prev[i] / 2);
      for (std::size_t i = step; i < n; ++i) out[i] = std::uint8_t(raw[i] + (out[i - step] + prev[i]) / 2);
      break;
    case 4:
      for (std::size_t i = 0; i < lead; ++i) out[i] = std::uint8_t(raw[i] + prev[i]);
      for (std::size_t i = step; i < n; ++i)
        out[i] = std::uint8_t(raw[i] + paeth(out[i - step], prev[i], prev[i - step]));
      break;
    default:
      std::memcpy(out, raw, n);
      break;
  }
}

// The raw sample of `depth` bits at bit offset `bit` of a row.
unsigned sampleAt(const std::uint8_t* row, std::size_t bit, int depth) {
  if (depth == 16) return (unsigned{row[bit / 8]} << 8) | row[bit / 8 + 1];
  if (depth == 8) return row[bit / 8];
  const unsigned byte = row[bit / 8];
  const unsigned shift = 8 - depth - static_cast<unsigned>(bit % 8);
  return (byte >> shift) & ((1u << depth) - 1);
}

// A raw sample scaled to 8 bits: the high byte at 16 bits, stretched below 8.
std::uint8_t scaled(unsigned raw, int depth) {
  if (depth == 16) return static_cast<std::uint8_t>(raw >> 8);
  if (depth == 8) return static_cast<std::uint8_t>(raw);
  return static_cast<std::uint8_t>(raw * 255 / ((1u << depth) - 1));
}

struct Header {
  std::uint32_t w = 0, h = 0;
  int depth = 0, type = -1, interlace = 0, channels = 0;
  std::vector<std::uint8_t> palette, trns;
};

// One unfiltered row into RGBA. The common 8-bit layouts without a colour
// key are copied straight; everything else goes sample by sample.
class RowConverter {
 public:
  explicit RowConverter(const Header& hd) : hd_(hd), bpp_(std::size_t(hd.depth) * std::size_t(hd.channels)) {
    if (hd.type == 3) {
      // Indices past the palette are opaque white; past the alpha list, opaque.
      for (std::size_t i = 0; i < 256; ++i) {
        std::uint8_t* px = palette_ + 4 * i;
        std::memset(px, 255, 4);
        if (3 * i + 2 < hd.palette.size()) std::memcpy(px, &hd.palette[3 * i], 3);
        if (i < hd.trns.size()) px[3] = hd.trns[i];
      }
    }
    const bool key = (hd.type == 0 && hd.trns.size() >= 2) || (hd.type == 2 && hd.trns.size() >= 6);
    fast_ = hd.depth == 8 && !key;
  }

  void convert(const std::uint8_t* row, std::uint8_t* out) const {
    const std::uint32_t w = hd_.w;
    if (fast_) {
      switch (hd_.type) {
        case 6:
          std::memcpy(out, row, std::size_t(w) * 4);
          return;
        case 2:
          for (std::uint32_t x = 0; x < w; ++x, row += 3, out += 4) {
            out[0] = row[0], out[1] = row[1], out[2] = row[2], out[3] = 255;
          }
          return;
        case 0:
          for (std::uint32_t x = 0; x < w; ++x, out += 4) out[0] = out[1] = out[2] = row[x], out[3] = 255;
          return;
        case 4:
          for (std::uint32_t x = 0; x < w; ++x, row += 2, out += 4) out[0] = out[1] = out[2] = row[0], out[3] = row[1];
          return;
        default:
          for (std::uint32_t x = 0; x < w; ++x, out += 4) std::memcpy(out, palette_ + 4 * row[x], 4);
          return;
      }
    }
    const int depth = hd_.depth;
    for (std::uint32_t x = 0; x < w; ++x, out += 4) {
      unsigned raw[4] = {};
      for (int i = 0; i < hd_.channels; ++i) raw[i] = sampleAt(row, x * bpp_ + std::size_t(i * depth), depth);
      out[3] = 255;
      switch (hd_.type) {
        case 0:
          out[0] = out[1] = out[2] = scaled(raw[0], depth);
          if (hd_.trns.size() >= 2 && raw[0] == ((unsigned{hd_.trns[0]} << 8) | hd_.trns[1])) out[3] = 0;
          break;
        case 4:
          out[0] = out[1] = out[2] = scaled(raw[0], depth);
          out[3] = scaled(raw[1], depth);
          break;
        case 3:
          if (raw[0] < 256) std::memcpy(out, palette_ + 4 * raw[0], 4);
          else std::memset(out, 255, 4);
          break;
        case 2: {
          bool key = hd_.trns.size() >= 6;
          for (int c = 0; c < 3; ++c) {
            out[c] = scaled(raw[c], depth);
            key = key && raw[c] == ((unsigned{hd_.trns[2 * c]} << 8) | hd_.trns[2 * c + 1]);
          }
          if (key) out[3] = 0;
          break;
        }
        default:
          for (int c = 0; c < 4; ++c) out[c] = scaled(raw[c], depth);
          break;
      }
    }
  }

 private:
  const Header& hd_;
  std::size_t bpp_;
  bool fast_ = false;
  std::uint8_t palette_[256 * 4] = {};
};

// The chunks before the image data: the header, palette and alpha list.
// Chunk when `chunk` is the first image data chunk, whose body comes next.
Walk readHeader(ByteStream& in, Header& hd, Chunk& chunk) {
  for (;;) {
    const Walk walk = nextChunk(in, chunk);
    if (walk != Walk::Chunk || chunk.is("IDAT")) return walk;
    if (chunk.is("IEND")) return Walk::End;
    std::vector<std::uint8_t>* keep = chunk.is("PLTE") ? &hd.palette : chunk.is("tRNS") ? &hd.trns : nullptr;
    if (chunk.is("IHDR") && chunk.length >= 13) {
      std::uint8_t body[13];
      if (!in.read(body, 13) || !in.skip(chunk.length - 13 + 4)) return Walk::End;
      hd.w = be32(body);
      hd.h = be32(body + 4);
      hd.depth = body[8];
      hd.type = body[9];
      hd.interlace = body[12];
    } else if (keep) {
      keep->resize(chunk.length);
      if (!in.read(keep->data(), chunk.length) || !in.skip(4)) return Walk::End;
    } else if (!in.skip(std::uint64_t{chunk.length} + 4)) {
      return Walk::End;
    }
  }
}

// The chunks after the image data, up to the end chunk, walked only to see
// that none runs past the end of the file.
bool wholeAfter(ByteStream& in, Walk walk, Chunk chunk) {
  for (; walk == Walk::Chunk && !chunk.is("IEND"); walk = nextChunk(in, chunk))
    if (!in.skip(std::uint64_t{chunk.length} + 4)) return false;
  return walk != Walk::Truncated;
}

bool readPng(ByteStream& in, const std::string& name, int& width, int& height, std::vector<std::uint8_t>& rgba,
             std::string& error) {
  std::uint8_t signature[8];
  if (in.left() < 33 || !in.read(signature, 8) || std::memcmp(signature, kSignature, 8) != 0) {
    error = name + ": not a PNG";
    return false;
  }
  Header hd;
  Chunk chunk;
  const Walk head = readHeader(in, hd, chunk);
  if (in.failed()) {
    error = "cannot open " + name;
    return false;
  }
  if (head == Walk::Truncated) {
    error = name + ": truncated";
    return false;
  }
  if (hd.w < 1 || hd.w > kMaxSide || hd.h < 1 || hd.h > kMaxSide) {
    error = name + ": empty or larger than 4096 x 4096";
    return false;
  }
  if (hd.interlace != 0) {
    error = name + ": interlaced PNGs are not supported (save it without interlacing)";
    return false;
  }
  switch (hd.type) {
    case 0: case 3: hd.channels = 1; break;
    case 2: hd.channels = 3; break;
    case 4: hd.channels = 2; break;
    case 6: hd.channels = 4; break;
    default: break;
  }
  const int depth = hd.depth;
  if (!hd.channels || !(depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) {
    error = name + ": unsupported PNG type";
    return false;
  }
  const std::size_t bpp = std::size_t(depth) * std::size_t(hd.channels);
  const std::size_t rowBytes = (bpp * hd.w + 7) / 8;
  const std::size_t step = std::max<std::size_t>(1, bpp / 8);
  const std::size_t outRow = std::size_t(hd.w) * 4;
  const std::size_t rawSize = (rowBytes + 1) * hd.h;
  const std::size_t outSize = outRow * hd.h;

  // The inflated rows and the picture share one buffer: the rows lie at its
  // end, and each picture row, written once its raw row is unfiltered, ends
  // at or before the start of the next raw row.
  std::vector<std::uint8_t> out(std::max(rawSize, outSize));
  std::uint8_t* const raw = out.data() + (out.size() - rawSize);
  bool inflated = false;
  Walk after = Walk::End;
  std::uint64_t zLength = 0;
  if (head == Walk::Chunk) {
    ImageData data(in, chunk);
    inflated = inflateRaw(data, raw, rawSize);
    after = data.finish(chunk);
    zLength = data.total();
  }
  if (in.failed()) {
    error = "cannot open " + name;
    return false;
  }
  if (!wholeAfter(in, after, chunk)) {
    error = name + ": truncated";
    return false;
  }
  if (zLength < 6 || !inflated) {
    error = name + ": broken image data";
    return false;
  }

  const RowConverter converter(hd);
  std::vector<std::uint8_t> prev(rowBytes), row(rowBytes);
  for (std::uint32_t y = 0; y < hd.h; ++y) {
    const std::uint8_t* line = raw + std::size_t(y) * (rowBytes + 1);
    unfilter(line[0], line + 1, prev.data(), row.data(), rowBytes, step);
    converter.convert(row.data(), out.data() + std::size_t(y) * outRow);
    prev.swap(row);
  }
  out.resize(outSize);
  width = static_cast<int>(hd.w);
  height = static_cast<int>(hd.h);
  rgba = std::move(out);
  return true;
}

}  // namespace

bool readPngRgbaMem(const std::uint8_t* data, std::size_t size, const std::string& name, int& width,
                    int& height, std::vector<std::uint8_t>& rgba, std::string& error) {
  ByteStream in(data, size);
  return readPng(in, name, width, height, rgba, error);
}

bool readPngRgba(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                 std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    ByteStream in(fd, std::uint64_t(st.st_size));
    return readPng(in, path, width, height, rgba, error);
  }
  if (fd >= 0) ::close(fd);
  error = "cannot open " + path;
  return false;
}

}  // namespace vesk
