#include "assets/inflate.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vesk {

namespace {

constexpr std::uint16_t kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                         33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};

constexpr int kMaxBits = 15;

// What a decoded symbol means, packed so that one table look-up gives the
// whole step: bits 0-3 the code length (0: not in the table), bits 4-5 the
// kind, bits 8-12 the count of extra bits, bits 16-31 the value (literal
// byte, length base or distance base).
enum Kind : std::uint32_t { kLiteral = 0, kLength = 1, kEnd = 2, kBad = 3 };

constexpr std::uint32_t entry(std::uint32_t length, Kind kind, std::uint32_t extra, std::uint32_t value) {
  return length | std::uint32_t(kind) << 4 | extra << 8 | value << 16;
}

std::uint32_t literalEntry(std::uint32_t symbol, std::uint32_t length) {
  if (symbol < 256) return entry(length, kLiteral, 0, symbol);
  if (symbol == 256) return entry(length, kEnd, 0, 0);
  if (symbol < 286) return entry(length, kLength, kLenExtra[symbol - 257], kLenBase[symbol - 257]);
  return entry(length, kBad, 0, 0);
}

std::uint32_t distanceEntry(std::uint32_t symbol, std::uint32_t length) {
  if (symbol < 30) return entry(length, kLength, kDistExtra[symbol], kDistBase[symbol]);
  return entry(length, kBad, 0, 0);
}

std::uint32_t codeLengthEntry(std::uint32_t symbol, std::uint32_t length) {
  return entry(length, kLiteral, 0, symbol);
}

using EntryOf = std::uint32_t (*)(std::uint32_t symbol, std::uint32_t length);

// A canonical Huffman code: the count of codes of each length and the
// symbols ordered by length, then value. A look-up table of 2^bits entries
// holds every code of up to `bits` bits; longer codes, and bit patterns that
// match no code, take the slow walk over the counts. The counts are not
// checked for completeness: incomplete and over-subscribed codes decode
// exactly as the canonical walk reads them.
template <int Bits, int Symbols>
struct Huffman {
  std::uint16_t count[kMaxBits + 1];
  std::uint16_t symbol[Symbols];
  std::uint32_t table[1u << Bits];
  EntryOf entryOf;

  void build(const std::uint8_t* lengths, int n, EntryOf of) {
    entryOf = of;
    std::memset(count, 0, sizeof count);
    for (int s = 0; s < n; ++s) ++count[lengths[s]];
    std::uint16_t offset[kMaxBits + 2];
    offset[1] = 0;
    for (int len = 1; len <= kMaxBits; ++len) offset[len + 1] = std::uint16_t(offset[len] + count[len]);
    for (int s = 0; s < n; ++s)
      if (lengths[s]) symbol[offset[lengths[s]]++] = std::uint16_t(s);

    std::memset(table, 0, sizeof table);
    // Level `len` gives codes first .. first + count - 1 (most significant
    // bit first) to its symbols; a code is only reached when it still fits in
    // len bits. The bit reader delivers codes reversed, so the table is
    // indexed by the reversed code, repeated over every longer suffix.
    std::uint32_t first = 0;
    int index = 0;
    for (int len = 1; len <= Bits; ++len) {
      for (std::uint32_t k = 0; k < count[len]; ++k) {
        const std::uint32_t code = first + k;
        if (code >= (1u << len)) break;
        std::uint32_t reversed = 0;
        for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1u) << (len - 1 - b);
        const std::uint32_t e = entryOf(symbol[index + k], std::uint32_t(len));
        for (std::uint32_t fill = reversed; fill < (1u << Bits); fill += 1u << len) table[fill] = e;
      }
      index += count[len];
      first = (first + count[len]) << 1;
      if (first >= (2u << kMaxBits)) first = 2u << kMaxBits;  // nothing longer is reachable
    }
  }

  // The canonical walk over up to 15 bits (least significant first); 0 when
  // no code matches.
  std::uint32_t slow(std::uint32_t bits) const {
    std::uint32_t code = 0, first = 0;
    int index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
      code |= bits & 1u;
      bits >>= 1;
      const std::uint32_t n = count[len];
      if (code < first + n) return entryOf(symbol[index + int(code - first)], std::uint32_t(len));
      index += int(n);
      first = (first + n) << 1;
      code <<= 1;
    }
    return 0;
  }

  std::uint32_t decode(std::uint64_t bits) const {
    const std::uint32_t e = table[bits & ((1u << Bits) - 1)];
    return (e & 15u) ? e : slow(std::uint32_t(bits) & 0x7FFFu);
  }
};

using LiteralCode = Huffman<11, 288>;
using DistanceCode = Huffman<9, 32>;
using LengthCode = Huffman<7, 19>;

std::uint64_t load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// Least significant bit first. Past the input's end the reader delivers
// zero bits and counts them, so that a stream whose decoding used any of
// them is refused. A reader over pieces asks for the next one when the
// current piece runs out.
class BitReader {
 public:
  BitReader(const std::uint8_t* in, std::size_t length, InflateInput* more)
      : p_(in), end_(in + length), more_(more) {}

  // At least 57 bits in the buffer afterwards.
  void refill() {
    if (end_ - p_ >= 8) {
      buf_ |= load64(p_) << count_;
      p_ += (63 - count_) >> 3;
      count_ |= 56;
      return;
    }
    while (count_ <= 56) {
      if (p_ < end_ || nextPiece()) {
        buf_ |= std::uint64_t(*p_++) << count_;
      } else {
        padding_ += 8;
      }
      count_ += 8;
    }
  }

  std::uint64_t peek() const { return buf_; }
  void drop(unsigned n) {
    buf_ >>= n;
    count_ -= n;
  }
  std::uint32_t take(unsigned n) {
    const std::uint32_t v = std::uint32_t(buf_ & ((std::uint64_t(1) << n) - 1));
    drop(n);
    return v;
  }
  unsigned available() const { return count_; }
  // Some of the bits taken so far lay past the input's end.
  bool overrun() const { return padding_ > count_; }

  // Drops the bits up to the next byte boundary.
  void align() { drop(count_ & 7u); }

  // Copies the n bytes that follow (after align): first those still in the
  // buffer, then straight from the input. False when the input ends first.
  bool copy(std::uint8_t* out, std::size_t n) {
    for (; n && count_ >= 8; --n) {
      *out++ = std::uint8_t(buf_);
      drop(8);
      if (overrun()) return false;
    }
    if (!n) return true;
    // Every counted byte went out; bits a whole-word refill loaded past the
    // count are the input's next bytes, copied from the input itself.
    buf_ = 0;
    while (n) {
      if (p_ == end_ && !nextPiece()) return false;
      const std::size_t k = std::min(n, std::size_t(end_ - p_));
      std::memcpy(out, p_, k);
      out += k;
      p_ += k;
      n -= k;
    }
    return true;
  }

 private:
  bool nextPiece() {
    if (!more_) return false;
    const std::span<const std::uint8_t> piece = more_->next();
    if (piece.empty()) {
      more_ = nullptr;  // the stream has ended: no more asking
      return false;
    }
    p_ = piece.data();
    end_ = p_ + piece.size();
    return true;
  }

  const std::uint8_t* p_;
  const std::uint8_t* end_;
  InflateInput* more_;
  std::uint64_t buf_ = 0;
  unsigned count_ = 0;
  unsigned padding_ = 0;
};

// Copies length bytes from distance back; the same as a byte-by-byte copy
// for overlapping ranges. Blocks are copied when the distance lets each
// block read only bytes already written and the buffer has room past the
// copy for the last block's overshoot.
inline void copyMatch(std::uint8_t* op, std::size_t distance, std::size_t length, const std::uint8_t* outEnd) {
  const std::uint8_t* from = op - distance;
  if (std::size_t(outEnd - op) >= length + 32) {
    if (distance >= 32) {
      for (std::size_t i = 0; i < length; i += 32) std::memcpy(op + i, from + i, 32);
      return;
    }
    if (distance >= 8) {
      for (std::size_t i = 0; i < length; i += 8) std::memcpy(op + i, from + i, 8);
      return;
    }
  }
  if (distance == 1) {
    std::memset(op, *from, length);
    return;
  }
  for (std::size_t i = 0; i < length; ++i) op[i] = from[i];
}

bool readDynamic(BitReader& br, LiteralCode& lit, DistanceCode& dist) {
  br.refill();
  const unsigned hlit = 257 + br.take(5);
  const unsigned hdist = 1 + br.take(5);
  const unsigned hclen = 4 + br.take(4);
  std::uint8_t lengths[320] = {};
  for (unsigned i = 0; i < hclen; ++i) {
    if (br.available() < 3) br.refill();
    lengths[kCodeLengthOrder[i]] = std::uint8_t(br.take(3));
  }
  if (br.overrun()) return false;
  LengthCode lc;
  lc.build(lengths, 19, codeLengthEntry);
  std::memset(lengths, 0, 19);
  const unsigned total = hlit + hdist;
  unsigned n = 0;
  while (n < total) {
    if (br.available() < 22) br.refill();
    const std::uint32_t e = lc.decode(br.peek());
    if (!(e & 15u)) return false;
    br.drop(e & 15u);
    const unsigned sym = e >> 16;
    unsigned repeat;
    std::uint8_t value = 0;
    if (sym < 16) {
      lengths[n++] = std::uint8_t(sym);
      continue;
    }
    if (sym == 16) {
      if (n == 0) return false;
      value = lengths[n - 1];
      repeat = 3 + br.take(2);
    } else if (sym == 17) {
      repeat = 3 + br.take(3);
    } else {
      repeat = 11 + br.take(7);
    }
    if (n + repeat > total) return false;
    std::memset(lengths + n, value, repeat);
    n += repeat;
  }
  if (br.overrun()) return false;
  lit.build(lengths, int(hlit), literalEntry);
  dist.build(lengths + hlit, int(hdist), distanceEntry);
  return true;
}

void buildFixed(LiteralCode& lit, DistanceCode& dist) {
  std::uint8_t lengths[288];
  std::memset(lengths, 8, 144);
  std::memset(lengths + 144, 9, 112);
  std::memset(lengths + 256, 7, 24);
  std::memset(lengths + 280, 8, 8);
  lit.build(lengths, 288, literalEntry);
  std::memset(lengths, 5, 30);
  dist.build(lengths, 30, distanceEntry);
}

// One block of Huffman-coded data. 1: ended, 0: failed.
bool decodeBlock(BitReader& br, const LiteralCode& lit, const DistanceCode& dist, std::uint8_t* out,
                 std::uint8_t*& op, std::uint8_t* outEnd) {
  for (;;) {
    // 57 bits cover the longest step: a 15-bit length code with 5 extra
    // bits and a 15-bit distance code with 13 extra bits.
    br.refill();
    std::uint32_t e = lit.decode(br.peek());
    if (!(e & 15u)) return false;
    br.drop(e & 15u);
    const std::uint32_t kind = (e >> 4) & 3u;
    if (kind == kLiteral) {
      if (op == outEnd) return false;
      *op++ = std::uint8_t(e >> 16);
      // A second literal from the same refill when it is short enough.
      if (br.available() >= 15) {
        e = lit.decode(br.peek());
        if ((e & 15u) && ((e >> 4) & 3u) == kLiteral) {
          if (op == outEnd) return false;
          br.drop(e & 15u);
          *op++ = std::uint8_t(e >> 16);
        }
      }
      continue;
    }
    if (kind == kEnd) return !br.overrun();
    if (kind == kBad) return false;
    const std::size_t length = (e >> 16) + br.take((e >> 8) & 31u);
    const std::uint32_t d = dist.decode(br.peek());
    if (!(d & 15u) || ((d >> 4) & 3u) == kBad) return false;
    br.drop(d & 15u);
    const std::size_t distance = (d >> 16) + br.take((d >> 8) & 31u);
    if (distance > std::size_t(op - out) || length > std::size_t(outEnd - op)) return false;
    copyMatch(op, distance, length, outEnd);
    op += length;
  }
}

bool inflate(BitReader& br, std::uint8_t* out, std::size_t outLength) {
  std::uint8_t* op = out;
  std::uint8_t* const outEnd = out + outLength;
  LiteralCode lit;
  DistanceCode dist;
  bool fixedBuilt = false;
  bool final = false;
  while (!final) {
    br.refill();
    final = br.take(1) != 0;
    const std::uint32_t type = br.take(2);
    if (br.overrun()) return false;
    if (type == 3) return false;
    if (type == 0) {
      br.align();
      br.refill();
      const std::size_t len = br.take(16);
      br.drop(16);  // NLEN is not checked
      if (br.overrun() || std::size_t(outEnd - op) < len || !br.copy(op, len)) return false;
      op += len;
      continue;
    }
    // The fixed codes are built once, and again only after a dynamic block
    // took their place.
    if (type == 1) {
      if (!fixedBuilt) buildFixed(lit, dist);
      fixedBuilt = true;
    } else {
      if (!readDynamic(br, lit, dist)) return false;
      fixedBuilt = false;
    }
    if (!decodeBlock(br, lit, dist, out, op, outEnd)) return false;
  }
  return op == outEnd;
}

}  // namespace

bool inflateRaw(const std::uint8_t* in, std::size_t inLength, std::uint8_t* out, std::size_t outLength) {
  BitReader br(in, inLength, nullptr);
  return inflate(br, out, outLength);
}

bool inflateRaw(InflateInput& in, std::uint8_t* out, std::size_t outLength) {
  BitReader br(nullptr, 0, &in);
  return inflate(br, out, outLength);
}

}  // namespace vesk
