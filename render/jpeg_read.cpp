#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <utility>

#include "render/image_file.h"
#include "render/jpeg.h"

namespace vesk {

namespace {

constexpr int kMaxSide = 8192;

// Zig-zag order to the natural (row-major) position of a coefficient.
constexpr std::uint8_t kZigzag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// A block's coefficients are held transposed, the one of row v, column u at
// u x 8 + v, so that one pass four lanes wide runs along four rows at once.
// kTransposed.at[k] is where the k-th in zig-zag order goes.
struct Transposed {
  std::uint8_t at[64];
  constexpr Transposed() : at() {
    for (int k = 0; k < 64; ++k)
      at[k] = static_cast<std::uint8_t>((kZigzag[k] & 7) * 8 + (kZigzag[k] >> 3));
  }
};
constexpr Transposed kTransposed;

constexpr char kProgressive[] =
    "progressive JPEGs are not supported (save it as a baseline JPEG or a PNG)";
constexpr char kOtherProcess[] =
    "lossless / hierarchical / arithmetic-coded JPEGs are not supported (save it as a baseline "
    "JPEG or a PNG)";

// The inverse DCT is the Arai-Agui-Nakajima factorisation: five multiplies
// a pass of eight, on coefficients dequantized with their scale folded in,
// so that every output is the sum the direct formula gives, rounded
// differently. kAanScale[k] is cos(k pi / 16) x sqrt(2), 1 for k = 0; a
// coefficient at row v, column u is scaled by kAanScale[v] x kAanScale[u] / 8.
struct AanScale {
  float s[8];
  AanScale() {
    s[0] = 1.0f;
    for (int k = 1; k < 8; ++k) s[k] = static_cast<float>(std::cos(k * std::numbers::pi / 16.0) * std::sqrt(2.0));
  }
};
const AanScale kAan;

// One pass over eight values `stride` apart, in place; T is a float or
// four side by side. Inlined: a block's four passes then share their
// constants and keep values in registers.
template <typename T>
[[gnu::always_inline]] inline void idct8(T* p, int stride) {
  const T in0 = p[0], in1 = p[stride], in2 = p[2 * stride], in3 = p[3 * stride];
  const T in4 = p[4 * stride], in5 = p[5 * stride], in6 = p[6 * stride], in7 = p[7 * stride];
  // Even part.
  const T e10 = in0 + in4, e11 = in0 - in4;
  const T e13 = in2 + in6, e12 = (in2 - in6) * 1.414213562f - e13;
  const T e0 = e10 + e13, e3 = e10 - e13, e1 = e11 + e12, e2 = e11 - e12;
  // Odd part.
  const T z13 = in5 + in3, z10 = in5 - in3, z11 = in1 + in7, z12 = in1 - in7;
  const T o7 = z11 + z13, o11 = (z11 - z13) * 1.414213562f;
  const T z5 = (z10 + z12) * 1.847759065f;
  const T o10 = z5 - z12 * 1.082392200f, o12 = z5 - z10 * 2.613125930f;
  const T o6 = o12 - o7, o5 = o11 - o6, o4 = o10 - o5;
  p[0] = e0 + o7;
  p[7 * stride] = e0 - o7;
  p[stride] = e1 + o6;
  p[6 * stride] = e1 - o6;
  p[2 * stride] = e2 + o5;
  p[5 * stride] = e2 - o5;
  p[3 * stride] = e3 + o4;
  p[4 * stride] = e3 - o4;
}

// Four floats side by side; each lane's arithmetic is the scalar one.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));

// Four values rounded to the nearest integer, halves up, where they are
// from 0 up to 2^31; those below end at 0 or less, which toBytes then holds
// to 0 as it holds the rest to 255. Adding the float just under one half
// rather than a half truncates every such float to its rounded value: at a
// half the sum still rounds up to the whole number above, and the largest
// float under one half stays under 1, where adding 0.5 would round it to 1.
Int4 rounded(Float4 v) {
  return Int4(_mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0x1.fffffep-2f))));
}

// Four samples of the inverse DCT's sums x: x + 128 rounded, those above 255
// held to it first (a damaged file's can be too large to convert). It is
// x + 128.5 truncated: for each whole number k up to 255, x + 128 rounds to
// at least k - 0.5 exactly when x + 128.5 rounds to at least k, as the two
// sums are the same number moved by a half and the floats just under
// k - 0.5 and just under k lie equally far apart (but for k = 1, where no x
// has a sum between the two).
Int4 toSamples(Float4 x) {
  return Int4(_mm_cvttps_epi32(_mm_min_ps(x + 128.5f, _mm_set1_ps(255.0f))));
}

// Eight samples as the low eight bytes, each held to 0..255.
__m128i toBytes(Int4 first, Int4 last) {
  const __m128i words = _mm_packs_epi32(__m128i(first), __m128i(last));
  return _mm_packus_epi16(words, words);
}

// The `size` bits v as the signed value they code.
int extend(int v, int size) { return size > 0 && v < 1 << (size - 1) ? v - (1 << size) + 1 : v; }

// The chroma's share of four pixels' colour: the products of Cb - 128 and
// Cr - 128 with their factors, in single precision. They depend on the
// chroma alone, so pixels that share their chroma share them.
struct Chroma4 {
  Float4 r, gCb, gCr, b;
};

Chroma4 chromaProducts(Float4 cb, Float4 cr) {
  cb -= 128.0f;
  cr -= 128.0f;
  return {1.402f * cr, 0.344136f * cb, 0.714136f * cr, 1.772f * cb};
}

// Four pixels' R, G and B: R = Y + 1.402 (Cr - 128),
// G = Y - 0.344136 (Cb - 128) - 0.714136 (Cr - 128), B = Y + 1.772 (Cb - 128),
// each rounded and held to 0..255 on its own.
struct Rgb4 {
  Int4 r, g, b;
};

// Every sum lies between -256 and 512, in reach of the conversion.
Rgb4 toRgb(Float4 luma, const Chroma4& c) {
  return {rounded(luma + c.r), rounded(luma - c.gCb - c.gCr), rounded(luma + c.b)};
}

// Eight samples as floats, the first four and the last four.
struct Float8 {
  Float4 low, high;
};

Float8 load8(const std::uint8_t* p) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  return {Float4(_mm_cvtepi32_ps(_mm_unpacklo_epi16(v, zero))),
          Float4(_mm_cvtepi32_ps(_mm_unpackhi_epi16(v, zero)))};
}

// Eight RGBA pixels from their luma and their chroma's products, the first
// four's and the last four's; inlined, so that the products stay in
// registers.
[[gnu::always_inline]] inline void storeRgba(std::uint8_t* out, const std::uint8_t* luma,
                                             const Chroma4& low, const Chroma4& high) {
  const Float8 y = load8(luma);
  const Rgb4 a = toRgb(y.low, low), b = toRgb(y.high, high);
  const __m128i rg = _mm_unpacklo_epi8(toBytes(a.r, b.r), toBytes(a.g, b.g));
  const __m128i ba = _mm_unpacklo_epi8(toBytes(a.b, b.b), _mm_set1_epi8(-1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(rg, ba));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(rg, ba));
}

// A row of pixels whose chroma comes at the luma's resolution or at half of
// it across (each chroma sample then serves two pixels side by side).
void rowToRgba(std::uint8_t* out, const std::uint8_t* luma, const std::uint8_t* cb,
               const std::uint8_t* cr, int width, bool halfAcross) {
  int x = 0;
  if (!halfAcross) {
    for (; x + 8 <= width; x += 8, out += 32) {
      const Float8 b = load8(cb + x), r = load8(cr + x);
      storeRgba(out, luma + x, chromaProducts(b.low, r.low), chromaProducts(b.high, r.high));
    }
  } else {
    // The products of four chroma samples, each twice: those of the first
    // two or of the last two.
    const auto twice = [](const Chroma4& c, auto unpack) {
      const auto two = [&](Float4 v) { return Float4(unpack(__m128(v), __m128(v))); };
      return Chroma4{two(c.r), two(c.gCb), two(c.gCr), two(c.b)};
    };
    const auto first = [](__m128 a, __m128 b) { return _mm_unpacklo_ps(a, b); };
    const auto last = [](__m128 a, __m128 b) { return _mm_unpackhi_ps(a, b); };
    for (; x + 16 <= width; x += 16, out += 64) {
      const Float8 b = load8(cb + x / 2), r = load8(cr + x / 2);
      const Chroma4 low = chromaProducts(b.low, r.low), high = chromaProducts(b.high, r.high);
      storeRgba(out, luma + x, twice(low, first), twice(low, last));
      storeRgba(out + 32, luma + x + 8, twice(high, first), twice(high, last));
    }
  }
  if (x == width) return;
  // The pixels short of a whole step take the same one, from and into
  // copies as long as it.
  const int left = width - x, shift = halfAcross ? 1 : 0, chroma = (left + shift) >> shift;
  std::uint8_t y[16] = {}, b[8] = {}, r[8] = {}, pixels[64];
  std::memcpy(y, luma + x, left);
  std::memcpy(b, cb + (x >> shift), chroma);
  std::memcpy(r, cr + (x >> shift), chroma);
  rowToRgba(pixels, y, b, r, 8 << shift, halfAcross);
  std::memcpy(out, pixels, static_cast<std::size_t>(left) * 4);
}

// Eight grey samples as RGBA.
void greyToRgba(std::uint8_t* out, const std::uint8_t* luma) {
  const __m128i y = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(luma));
  const __m128i yy = _mm_unpacklo_epi8(y, y), ya = _mm_unpacklo_epi8(y, _mm_set1_epi8(-1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(yy, ya));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(yy, ya));
}

std::uint16_t be16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

constexpr int kFastBits = 10;

// An AC step whose code lies in the first kFastBits bits: the zeros it
// skips, the coefficient's value and the bits the code and the value take
// together; where the value does not fit, the code's bits alone and the
// value's size, `later`, whose bits are read after them. A symbol that ends
// the block is a step of the code's bits whose run, kEnd, leaves the block.
// 0 bits where the code is longer, or the symbol is the run of sixteen
// zeros. Eight bytes, so that the look-up's index is a plain shift.
struct alignas(8) FastAc {
  std::int16_t value;
  std::uint8_t run, bits, later;
};
constexpr std::uint8_t kEnd = 0x80;

// The entropy-coded bits not yet used, the next one the highest of acc. A
// block decodes on a copy of them, which stays in registers.
struct Bits {
  std::uint64_t acc = 0;
  int count = 0;
};

struct Huff {
  std::uint8_t symbols[256] = {};
  // For each first kFastBits bits of the data: the length of the code they
  // start with (high byte) and its symbol, or 0 for a longer code.
  std::uint16_t fast[1 << kFastBits] = {};
  FastAc fastAc[1 << kFastBits] = {};
  int minCode[17] = {};
  int maxCode[17] = {};  // -1 where a length has no codes
  int firstIndex[17] = {};
  bool defined = false;
};

struct Comp {
  int id = 0, h = 1, v = 1, quant = 0;
  int dc = 0, ac = 0;
  // The running DC value: wide, so that a damaged file cannot overflow it.
  long long prediction = 0;
  // Left as it was: every sample the picture shows is written by a scan,
  // and a component no scan names is filled before the output.
  std::uint8_t* plane = nullptr;
  int stride = 0, rows = 0;
  bool scanned = false;
};

// The memory of a picture's planes. What the last picture on this thread
// used is kept for the next: memory as large as a picture, given back and
// asked for again, comes back as fresh pages that the system clears on
// first touch, which costs a large picture up to a tenth of its decoding.
// Kept up to the planes of a 4096-pixel square at full chroma.
class PlaneMemory {
 public:
  ~PlaneMemory() {
    if (mine_.size <= kKeptBytes && mine_.size >= kept_.size) kept_ = std::move(mine_);
  }

  // Room for `size` bytes, its contents left as they were.
  std::uint8_t* get(std::size_t size) {
    if (mine_.size < size) {
      if (kept_.size >= size) {
        mine_ = std::exchange(kept_, Block{});
      } else {
        mine_ = {std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size]), size};
      }
    }
    return mine_.bytes.get();
  }

 private:
  struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
  };
  static constexpr std::size_t kKeptBytes = std::size_t(4096) * 4096 * 3;
  static thread_local Block kept_;
  Block mine_;
};
thread_local PlaneMemory::Block PlaneMemory::kept_;

class Decoder {
 public:
  Decoder(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // True with the picture; false with a message.
  bool decode(int& width, int& height, std::vector<std::uint8_t>& rgba);
  const char* message() const { return message_; }

 private:
  bool fail(const char* message) {
    message_ = message;
    return false;
  }

  bool frameHeader(const std::uint8_t* seg, std::size_t len);
  bool huffmanTables(const std::uint8_t* seg, std::size_t len);
  bool quantTables(const std::uint8_t* seg, std::size_t len);
  bool scan(const std::uint8_t* seg, std::size_t len);
  bool block(Comp& c, int column, int row);
  void restart();
  void output(std::vector<std::uint8_t>& rgba);

  // The reader keeps at least 33 bits ahead. Where none of the next eight
  // bytes is FF it takes as many whole bytes as fit from them at once (the
  // bits below the count are then the next ones of the data, which a later
  // refill puts there again).
  void fill(Bits& b) {
    if (b.count > 32) return;
    if (pos_ + 8 > clean_) {
      b = refill(b);
      return;
    }
    std::uint64_t w;
    std::memcpy(&w, data_ + pos_, 8);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    b.acc |= w >> b.count;
    pos_ += (63 - b.count) >> 3;
    b.count |= 56;
  }
  Bits refill(Bits b);
  void resetBits();
  int take(Bits& b, int count);
  int receive(Bits& b, int size);
  int symbol(Bits& b, const Huff& table);

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  const char* message_ = "";

  Bits bits_;  // between blocks
  bool atMarker_ = false;
  std::size_t clean_ = 0;  // no FF from pos_ up to here

  Huff dcTables_[4], acTables_[4];
  // Each table's steps in zig-zag order, with the inverse DCT's scales.
  float quant_[4][64] = {};
  // A block's coefficients, transposed; zero between blocks.
  Float4 coef_[16] = {};
  Comp comps_[4];
  PlaneMemory planes_;
  int compCount_ = 0;
  int width_ = 0, height_ = 0, hMax_ = 1, vMax_ = 1, mcuX_ = 0, mcuY_ = 0;
  int restartInterval_ = 0;
  bool frameRead_ = false, adobe_ = false, adobeNoTransform_ = false;
};

// Bits come most significant first; FF 00 is the byte FF. Any other marker
// stops the reader, which then, like past the end, supplies zero bits. Near
// an FF the reader goes byte by byte, then finds the next FF; it never reads
// past a marker, so the bytes it has taken early are entropy-coded data that
// every search for a marker passes over anyway.
Bits Decoder::refill(Bits b) {
  while (b.count <= 56) {
    std::uint64_t byte = 0;
    if (!atMarker_ && pos_ < size_) {
      byte = data_[pos_];
      if (byte != 0xFF) {
        ++pos_;
      } else if (pos_ + 1 < size_ && data_[pos_ + 1] == 0x00) {
        pos_ += 2;
      } else {
        atMarker_ = true;
        byte = 0;
      }
    }
    // The bits below the count are zeros or the byte's own.
    b.acc |= byte << (56 - b.count);
    b.count += 8;
  }
  if (atMarker_) {
    clean_ = 0;
  } else {
    const void* ff = std::memchr(data_ + pos_, 0xFF, size_ - pos_);
    clean_ = ff ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - data_) : size_;
  }
  return b;
}

void Decoder::resetBits() {
  bits_ = {};
  atMarker_ = false;
  clean_ = 0;
}

// The next `count` bits (at most 16) as a number.
inline int Decoder::take(Bits& b, int count) {
  if (count == 0) return 0;
  fill(b);
  const int v = static_cast<int>(b.acc >> (64 - count));
  b.acc <<= count;
  b.count -= count;
  return v;
}

// `size` bits, extended to a signed value.
inline int Decoder::receive(Bits& b, int size) { return extend(take(b, size), size); }

// A code longer than kFastBits bits (no shorter one fits, or the look-up
// would have had it), found length by length among the 16 bits: its length
// (high byte) and symbol, or -1 when none fits.
[[gnu::noinline]] int longSymbol(const Huff& t, std::uint32_t bits) {
  for (int len = kFastBits + 1; len <= 16; ++len) {
    const int code = static_cast<int>(bits >> (16 - len));
    if (t.maxCode[len] >= 0 && code <= t.maxCode[len] && code >= t.minCode[len])
      return len << 8 | t.symbols[t.firstIndex[len] + code - t.minCode[len]];
  }
  return -1;
}

// The next symbol of a table, or -1 (16 bits taken) when no code of 16
// bits or fewer fits. Codes of up to kFastBits bits come from the table's
// look-up of them.
inline int Decoder::symbol(Bits& b, const Huff& t) {
  fill(b);
  int found = t.fast[b.acc >> (64 - kFastBits)];
  if (!found) found = longSymbol(t, static_cast<std::uint32_t>(b.acc >> 48));  // fill() keeps 16 ahead
  const int length = found < 0 ? 16 : found >> 8;
  b.acc <<= length;
  b.count -= length;
  return found < 0 ? -1 : found & 0xFF;
}

bool Decoder::frameHeader(const std::uint8_t* seg, std::size_t len) {
  if (len + 2 < 8 || seg[0] != 8) return fail("only 8-bit JPEGs are supported");
  const int y = be16(seg + 1), x = be16(seg + 3);
  if (x == 0 || y == 0 || x > kMaxSide || y > kMaxSide)
    return fail("empty or larger than 8192 x 8192");
  const int count = seg[5];
  if ((count != 1 && count != 3) || len + 2 < 8 + 3 * static_cast<std::size_t>(count))
    return fail("only grey or colour (3 components) JPEGs are supported");
  int hMax = 1, vMax = 1;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* p = seg + 6 + 3 * i;
    const int h = p[1] >> 4, v = p[1] & 15;
    if (h < 1 || h > 4 || v < 1 || v > 4) return fail("a broken sampling factor");
    hMax = std::max(hMax, h);
    vMax = std::max(vMax, v);
  }
  width_ = x;
  height_ = y;
  compCount_ = count;
  hMax_ = hMax;
  vMax_ = vMax;
  mcuX_ = (x + 8 * hMax - 1) / (8 * hMax);
  mcuY_ = (y + 8 * vMax - 1) / (8 * vMax);
  // Each plane is as large as its whole units, so that block writes need no
  // bounds checks.
  std::size_t planeBytes = 0;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* p = seg + 6 + 3 * i;
    Comp& c = comps_[i];
    c = Comp{};
    c.id = p[0];
    c.h = p[1] >> 4;
    c.v = p[1] & 15;
    c.quant = p[2] & 3;
    c.stride = mcuX_ * 8 * c.h;
    c.rows = mcuY_ * 8 * c.v;
    planeBytes += static_cast<std::size_t>(c.stride) * c.rows;
  }
  std::uint8_t* plane = planes_.get(planeBytes);
  for (int i = 0; i < count; ++i) {
    comps_[i].plane = plane;
    plane += static_cast<std::size_t>(comps_[i].stride) * comps_[i].rows;
  }
  frameRead_ = true;
  return true;
}

bool Decoder::huffmanTables(const std::uint8_t* seg, std::size_t len) {
  std::size_t i = 0;
  while (len - i >= 17) {
    const int tableClass = seg[i] >> 4, number = seg[i] & 15;
    std::size_t n = 0;
    for (int l = 1; l <= 16; ++l) n += seg[i + l];
    if (tableClass > 1 || number > 3 || n > 256 || i + 17 + n > len)
      return fail("a broken Huffman table");
    Huff& t = (tableClass == 0 ? dcTables_ : acTables_)[number];
    t = Huff{};
    std::copy(seg + i + 17, seg + i + 17 + n, t.symbols);
    // Canonical codes by increasing length.
    int code = 0, k = 0;
    for (int l = 1; l <= 16; ++l) {
      const int count = seg[i + l];
      t.firstIndex[l] = k;
      t.minCode[l] = code;
      code += count;
      k += count;
      t.maxCode[l] = count ? code - 1 : -1;
      code <<= 1;
    }
    // The shortest length whose range holds the leading bits, as the code is
    // read bit by bit: each code of a length fills the entries it leads,
    // the longest lengths first, so that shorter ones win where a broken
    // table's ranges overlap.
    for (int l = kFastBits; l >= 1; --l) {
      if (t.maxCode[l] < 0) continue;
      const int spread = kFastBits - l;
      for (int code = t.minCode[l]; code <= std::min(t.maxCode[l], (1 << l) - 1); ++code)
        std::fill_n(
            t.fast + (code << spread), 1 << spread,
            static_cast<std::uint16_t>(l << 8 | t.symbols[t.firstIndex[l] + code - t.minCode[l]]));
    }
    for (int bits = 0; bits < 1 << kFastBits; ++bits) {
      const int length = t.fast[bits] >> 8, s = t.fast[bits] & 0xFF, size = s & 15;
      if (!length || s == 0xF0) continue;
      const auto run = static_cast<std::uint8_t>(s >> 4);
      if (!size) {  // the end of the block, whatever the run
        t.fastAc[bits] = {0, kEnd, static_cast<std::uint8_t>(length), 0};
      } else if (length + size > kFastBits) {
        t.fastAc[bits] = {0, run, static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(size)};
      } else {
        const int v = (bits >> (kFastBits - length - size)) & ((1 << size) - 1);
        t.fastAc[bits] = {static_cast<std::int16_t>(extend(v, size)), run,
                          static_cast<std::uint8_t>(length + size), 0};
      }
    }
    t.defined = true;
    i += 17 + n;
  }
  return true;
}

bool Decoder::quantTables(const std::uint8_t* seg, std::size_t len) {
  std::size_t i = 0;
  while (i < len) {
    const int precision = seg[i] >> 4, number = seg[i] & 15;
    const std::size_t bytes = precision ? 128 : 64;
    if (number > 3 || i + 1 + bytes > len) return fail("a broken quantization table");
    for (int k = 0; k < 64; ++k) {
      const int step = precision ? be16(seg + i + 1 + 2 * k) : seg[i + 1 + k];
      quant_[number][k] = static_cast<float>(step) * kAan.s[kZigzag[k] >> 3] * kAan.s[kZigzag[k] & 7] / 8.0f;
    }
    i += 1 + bytes;
  }
  return true;
}

void Decoder::restart() {
  resetBits();
  while (pos_ + 1 < size_ && !(data_[pos_] == 0xFF && (data_[pos_ + 1] & 0xF8) == 0xD0)) ++pos_;
  pos_ = std::min(pos_ + 2, size_);
  for (int i = 0; i < compCount_; ++i) comps_[i].prediction = 0;
}

bool Decoder::block(Comp& c, int column, int row) {
  float* const coef = reinterpret_cast<float*>(coef_);  // GCC's vectors alias their element type
  const float* q = quant_[c.quant];
  Bits bits = bits_;
  const int dcSize = symbol(bits, dcTables_[c.dc]);
  if (dcSize < 0 || dcSize >= 12) return fail("broken image data (DC)");
  c.prediction += receive(bits, dcSize);
  coef[0] = static_cast<float>(c.prediction) * q[0];
  const Huff& ac = acTables_[c.ac];
  const FastAc* const fastAc = ac.fastAc;
  for (int k = 1; k <= 63;) {
    fill(bits);
    const FastAc step = fastAc[bits.acc >> (64 - kFastBits)];
    if (step.bits) {
      bits.acc <<= step.bits;
      bits.count -= step.bits;
      k += step.run;
      if (k > 63) {
        if (step.run == kEnd) break;
        return fail("broken image data (AC run)");
      }
      const int value = step.later ? receive(bits, step.later) : step.value;
      coef[kTransposed.at[k]] = static_cast<float>(value) * q[k];
      ++k;
      continue;
    }
    const int s = symbol(bits, ac);
    if (s < 0) return fail("broken image data (AC)");
    const int run = s >> 4, size = s & 15;
    if (size == 0) {
      if (s != 0xF0) break;
      k += 16;
      continue;
    }
    k += run;
    if (k > 63) return fail("broken image data (AC run)");
    coef[kTransposed.at[k]] = static_cast<float>(receive(bits, size)) * q[k];
    ++k;
  }
  bits_ = bits;

  // The rows in use: those with a coefficient other than zero, the lanes of
  // the OR of every column. Both passes turn zeros (of either sign) into
  // zeros, and no sample tells the signs apart, so rows of zeros are skipped.
  __m128 low = coef_[0], high = coef_[1];
  for (int u = 1; u < 8; ++u) {
    low = _mm_or_ps(low, coef_[2 * u]);
    high = _mm_or_ps(high, coef_[2 * u + 1]);
  }
  const int lowRows = _mm_movemask_ps(_mm_cmpneq_ps(low, _mm_setzero_ps()));
  const bool highRows = _mm_movemask_ps(_mm_cmpneq_ps(high, _mm_setzero_ps()));
  const bool firstRowOnly = !highRows && lowRows <= 1;

  // Rows first, four at a time, turned back to rows in `half` (the
  // coefficients left zero for the next block), then the columns four at a
  // time; with only the first row in use every column is that row's value.
  if (lowRows) idct8(coef_, 2);
  if (highRows) idct8(coef_ + 1, 2);
  Float4 half[16];
  for (int g = 0; g < 2; ++g)
    for (int j = 0; j < 2; ++j) {
      // The rows 4g.. of columns 4j.., from lanes that are rows.
      if (g && !highRows) {
        for (int m = 0; m < 4; ++m) half[2 * (4 * g + m) + j] = Float4{};
        continue;
      }
      Float4* from = coef_ + 8 * j + g;
      __m128 r0 = from[0], r1 = from[2], r2 = from[4], r3 = from[6];
      from[0] = from[2] = from[4] = from[6] = Float4{};
      _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
      half[8 * g + j] = r0;
      half[8 * g + 2 + j] = r1;
      half[8 * g + 4 + j] = r2;
      half[8 * g + 6 + j] = r3;
    }
  std::uint8_t* out = c.plane + static_cast<std::size_t>(row) * 8 * c.stride + column * 8;
  if (!firstRowOnly) {
    idct8(half, 2);
    idct8(half + 1, 2);
  }
  for (int y = 0; y < 8; ++y, out += c.stride) {
    const int from = firstRowOnly ? 0 : 2 * y;
    const Int4 a = toSamples(half[from]), b = toSamples(half[from + 1]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), toBytes(a, b));
  }
  return true;
}

bool Decoder::scan(const std::uint8_t* seg, std::size_t len) {
  if (!frameRead_) return fail("a scan before the frame header");
  const int count = len > 0 ? seg[0] : 0;
  if (count < 1 || count > 4 || len < 2 * static_cast<std::size_t>(count) + 4)
    return fail("a broken scan header");
  Comp* members[4];
  for (int i = 0; i < count; ++i) {
    Comp* found = nullptr;
    for (int j = 0; j < compCount_; ++j)
      if (comps_[j].id == seg[1 + 2 * i]) found = &comps_[j];
    if (!found) return fail("a scan names a component the frame does not have");
    found->dc = (seg[2 + 2 * i] >> 4) % 4;
    found->ac = (seg[2 + 2 * i] & 15) % 4;
    found->prediction = 0;
    found->scanned = true;
    members[i] = found;
  }
  for (int i = 0; i < count; ++i)
    if (!dcTables_[members[i]->dc].defined || !acTables_[members[i]->ac].defined)
      return fail("a scan uses a Huffman table that is not defined");

  resetBits();
  // A unit is a block in a scan of one component, else a whole MCU.
  int unitsX = mcuX_, unitsY = mcuY_;
  if (count == 1) {
    const Comp& c = *members[0];
    const int cw = (width_ * c.h + hMax_ - 1) / hMax_;
    const int ch = (height_ * c.v + vMax_ - 1) / vMax_;
    unitsX = std::max(1, (cw + 7) / 8);
    unitsY = std::max(1, (ch + 7) / 8);
  }
  long long unit = 0;
  for (int uy = 0; uy < unitsY; ++uy)
    for (int ux = 0; ux < unitsX; ++ux, ++unit) {
      if (restartInterval_ && unit > 0 && unit % restartInterval_ == 0) restart();
      if (count == 1) {
        if (!block(*members[0], ux, uy)) return false;
        continue;
      }
      for (int i = 0; i < count; ++i) {
        Comp& c = *members[i];
        for (int r = 0; r < c.v; ++r)
          for (int col = 0; col < c.h; ++col)
            if (!block(c, ux * c.h + col, uy * c.v + r)) return false;
      }
    }
  // Marker reading goes on at the next marker that is no restart.
  while (pos_ + 1 < size_ &&
         !(data_[pos_] == 0xFF && data_[pos_ + 1] != 0x00 && (data_[pos_ + 1] & 0xF8) != 0xD0))
    ++pos_;
  if (pos_ + 1 >= size_) pos_ = size_;
  return true;
}

void Decoder::output(std::vector<std::uint8_t>& rgba) {
  // A component that no scan named shows its middle value.
  for (int i = 0; i < compCount_; ++i) {
    const Comp& c = comps_[i];
    if (!c.scanned) std::memset(c.plane, 128, static_cast<std::size_t>(c.stride) * c.rows);
  }
  rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);  // every byte is written below
  const int width = width_;
  const bool colour = compCount_ == 3 && !(adobe_ && adobeNoTransform_);
  // Nearest-neighbour upsampling. Colour whose luma is at the full
  // resolution and whose two chroma components share theirs, at it or at
  // half of it across, converts straight from the planes; any other
  // subsampled component's row is widened to the picture's once for each of
  // its plane rows.
  const bool sameChroma = colour && comps_[1].h == comps_[2].h && comps_[1].v == comps_[2].v;
  const bool halfAcross = sameChroma && comps_[0].h == hMax_ && 2 * comps_[1].h == hMax_;
  std::vector<int> columnOf[3];
  std::vector<std::uint8_t> wide[3];
  for (int i = 0; i < compCount_; ++i) {
    if (comps_[i].h == hMax_ || (halfAcross && i > 0)) continue;
    wide[i].resize(width);
    if (2 * comps_[i].h == hMax_) continue;  // every column the half of its own
    columnOf[i].resize(width);
    for (int x = 0; x < width; ++x) columnOf[i][x] = x * comps_[i].h / hMax_;
  }
  const std::uint8_t* rows[3] = {};
  int widened[3] = {-1, -1, -1};  // the plane row each wide row holds
  for (int y = 0; y < height_; ++y) {
    for (int i = 0; i < compCount_; ++i) {
      const Comp& c = comps_[i];
      const int planeRow = y * c.v / vMax_;
      const std::uint8_t* from = c.plane + static_cast<std::size_t>(planeRow) * c.stride;
      if (wide[i].empty()) {
        rows[i] = from;
        continue;
      }
      rows[i] = wide[i].data();
      if (planeRow == widened[i]) continue;  // a vertically subsampled row again
      widened[i] = planeRow;
      std::uint8_t* to = wide[i].data();
      if (columnOf[i].empty()) {
        int x = 0;
        for (; x + 16 <= width; x += 16) {
          const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + x / 2));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_unpacklo_epi8(v, v));
        }
        for (; x < width; ++x) to[x] = from[x >> 1];
      } else {
        for (int x = 0; x < width; ++x) to[x] = from[columnOf[i][x]];
      }
    }
    std::uint8_t* out = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    const std::uint8_t* s0 = rows[0];
    if (compCount_ == 1) {
      int x = 0;
      for (; x + 8 <= width; x += 8, out += 32) greyToRgba(out, s0 + x);
      for (; x < width; ++x, out += 4) out[0] = out[1] = out[2] = s0[x], out[3] = 255;
      continue;
    }
    const std::uint8_t* s1 = rows[1];
    const std::uint8_t* s2 = rows[2];
    if (!colour) {
      for (int x = 0; x < width; ++x, out += 4) {
        out[0] = s0[x];
        out[1] = s1[x];
        out[2] = s2[x];
        out[3] = 255;
      }
      continue;
    }
    rowToRgba(out, s0, s1, s2, width, halfAcross);
  }
}

bool Decoder::decode(int& width, int& height, std::vector<std::uint8_t>& rgba) {
  if (size_ < 4 || data_[0] != 0xFF || data_[1] != 0xD8) return fail("not a JPEG");
  if (size_ < 6) return fail("no image data");
  bool scanned = false;
  pos_ = 2;
  while (size_ - pos_ >= 4) {
    while (pos_ < size_ && data_[pos_] != 0xFF) ++pos_;
    if (size_ - pos_ < 5) break;
    const std::uint8_t code = data_[pos_ + 1];
    if (code == 0xFF) {  // a fill byte before the marker
      ++pos_;
      continue;
    }
    pos_ += 2;
    if (code == 0xD9) break;
    if (code == 0xD8 || code == 0x01 || (code & 0xF8) == 0xD0) continue;
    const std::size_t length = be16(data_ + pos_);
    if (length < 2 || pos_ + length > size_) return fail("truncated");
    const std::uint8_t* seg = data_ + pos_ + 2;
    const std::size_t len = length - 2;
    pos_ += length;
    switch (code) {
      case 0xC0:
      case 0xC1:
        if (!frameHeader(seg, len)) return false;
        break;
      case 0xC2:
      case 0xC6:
      case 0xCA:
      case 0xCE:
        return fail(kProgressive);
      case 0xC3:
      case 0xC5:
      case 0xC7:
      case 0xC9:
      case 0xCB:
      case 0xCD:
      case 0xCF:
        return fail(kOtherProcess);
      case 0xC4:
        if (!huffmanTables(seg, len)) return false;
        break;
      case 0xDB:
        if (!quantTables(seg, len)) return false;
        break;
      case 0xDD:
        if (length >= 4) restartInterval_ = be16(seg);
        break;
      case 0xDA:
        if (!scan(seg, len)) return false;
        scanned = true;
        break;
      case 0xEE:
        if (length >= 14 && std::equal(seg, seg + 5, "Adobe")) {
          adobe_ = true;
          adobeNoTransform_ = seg[11] == 0;
        }
        break;
      default:
        break;  // application segments, comments and the rest
    }
  }
  if (!scanned) return fail("no image data");
  output(rgba);
  width = width_;
  height = height_;
  return true;
}

}  // namespace

bool readJpegRgbaMem(const std::uint8_t* data, std::size_t size, const std::string& name,
                     int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error) {
  // The picture goes straight into rgba, whose buffer a reader of many
  // pictures keeps: the decoder writes it only once every check passed.
  Decoder decoder(data, size);
  int w = 0, h = 0;
  if (!decoder.decode(w, h, rgba)) {
    error = name + ": " + decoder.message();
    return false;
  }
  width = w;
  height = h;
  return true;
}

bool readJpegRgba(const std::string& path, int& width, int& height,
                  std::vector<std::uint8_t>& rgba, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!readPictureFile(path, bytes, error)) return false;
  return readJpegRgbaMem(bytes.data(), bytes.size(), path, width, height, rgba, error);
}

}  // namespace vesk
