#include "assets/inflate.h"

#include <algorithm>
#include <array>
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
// whole step: bits 0-4 the bits the step takes (the code and its extra
// bits), bits 8-11 the code length (0: no code matches), bit 14 the end of
// the block, bit 15 an exception (the end, a symbol no code may carry, no
// match), bits 16-30 the value (literal byte, length base or distance base)
// and bit 31 a literal. An entry of 0 in a table is a longer code.
constexpr std::uint32_t kEndBit = 1u << 14;
constexpr std::uint32_t kException = 1u << 15;
constexpr std::uint32_t kLiteralBit = 1u << 31;
constexpr std::uint32_t kNoMatch = kException;

// Bits 5-7 are clear, so that a shift by the step needs no mask of its own.
constexpr std::uint32_t stepBits(std::uint32_t e) { return e & 63u; }
constexpr std::uint32_t codeLength(std::uint32_t e) { return (e >> 8) & 15u; }
constexpr std::uint32_t valueOf(std::uint32_t e) { return (e >> 16) & 0x7FFFu; }
// The value plus the extra bits that follow the code in `bits`, the buffer
// as it was before the step.
constexpr std::size_t valueWithExtra(std::uint32_t e, std::uint64_t bits) {
  return valueOf(e) + std::size_t((bits & ((std::uint64_t(1) << stepBits(e)) - 1)) >> codeLength(e));
}

// Each symbol's entry without its code: the code's length, added once to
// the step and once to bits 8-11, completes it.
constexpr std::uint32_t withCode(std::uint32_t entry, std::uint32_t length) { return entry + length * 0x101u; }

constexpr auto kLiteralEntries = [] {
  std::array<std::uint32_t, 288> e{};
  for (std::uint32_t s = 0; s < 256; ++s) e[s] = s << 16 | kLiteralBit;
  e[256] = kException | kEndBit;
  for (std::uint32_t s = 257; s < 286; ++s) e[s] = kLenExtra[s - 257] | std::uint32_t(kLenBase[s - 257]) << 16;
  e[286] = e[287] = kException;
  return e;
}();

constexpr auto kDistanceEntries = [] {
  std::array<std::uint32_t, 32> e{};
  for (std::uint32_t s = 0; s < 30; ++s) e[s] = kDistExtra[s] | std::uint32_t(kDistBase[s]) << 16;
  e[30] = e[31] = kException;
  return e;
}();

constexpr auto kCodeLengthEntries = [] {
  std::array<std::uint32_t, 19> e{};
  for (std::uint32_t s = 0; s < 19; ++s) e[s] = s << 16;
  return e;
}();

// Each byte with its bits in the opposite order.
constexpr auto kReversed = [] {
  std::array<std::uint8_t, 256> r{};
  for (int v = 0; v < 256; ++v)
    for (int b = 0; b < 8; ++b) r[v] = std::uint8_t(r[v] | ((v >> b) & 1) << (7 - b));
  return r;
}();

// A code of len bits (at most 15) in the order the bit reader delivers it.
std::uint32_t reversedCode(std::uint32_t code, int len) {
  return (std::uint32_t(kReversed[code & 0xFF]) << 8 | kReversed[(code >> 8) & 0xFF]) >> (16 - len);
}

// A canonical Huffman code: the count of codes of each length and the
// symbols ordered by length, then value. A look-up table of 2^bits entries
// holds every code of up to `bits` bits; longer codes, and bit patterns that
// match no code, take the slow walk over the counts. The counts are not
// checked for completeness: incomplete and over-subscribed codes decode
// exactly as the canonical walk reads them. Entries holds each symbol's
// entry without its code.
template <int Bits, const auto& Entries>
struct Huffman {
  std::uint16_t count[kMaxBits + 1];
  std::uint32_t sorted[Entries.size()];  // the symbols' entries in code order
  std::uint32_t table[1u << Bits];

  void build(const std::uint8_t* lengths, int n) {
    // Four counts at once, so that a run of equal lengths does not wait on
    // one counter.
    std::uint16_t counts[4][kMaxBits + 1] = {};
    int s = 0;
    for (; s + 4 <= n; s += 4)
      for (int k = 0; k < 4; ++k) ++counts[k][lengths[s + k]];
    for (; s < n; ++s) ++counts[0][lengths[s]];
    for (int len = 0; len <= kMaxBits; ++len)
      count[len] = std::uint16_t(counts[0][len] + counts[1][len] + counts[2][len] + counts[3][len]);
    // Symbols without a code go after the rest, so that sorting needs no
    // branch.
    std::uint16_t offset[kMaxBits + 2];
    offset[1] = 0;
    for (int len = 1; len <= kMaxBits; ++len) offset[len + 1] = std::uint16_t(offset[len] + count[len]);
    offset[0] = offset[kMaxBits + 1];
    for (s = 0; s < n; ++s) sorted[offset[lengths[s]]++] = withCode(Entries[s], lengths[s]);

    // Level `len` gives codes first .. first + count - 1 (most significant
    // bit first) to its symbols; a code is only reached when it still fits in
    // len bits. The bit reader delivers codes reversed, so the table is
    // indexed by the reversed code, repeated over every longer suffix: the
    // table is built over the first 2^len entries and doubled for the next
    // level, the holes (longer codes, or an incomplete code) staying 0.
    table[0] = table[1] = 0;
    std::uint32_t first = 0;
    int index = 0;
    for (int len = 1; len <= Bits; ++len) {
      if (len > 1) std::memcpy(table + (1u << (len - 1)), table, sizeof(std::uint32_t) << (len - 1));
      for (std::uint32_t k = 0; k < count[len]; ++k) {
        const std::uint32_t code = first + k;
        if (code >= (1u << len)) break;
        table[reversedCode(code, len)] = sorted[index + k];
      }
      index += count[len];
      first = (first + count[len]) << 1;
      if (first >= (2u << kMaxBits)) first = 2u << kMaxBits;  // nothing longer is reachable
    }
  }

  // The canonical walk over up to 15 bits (least significant first);
  // kNoMatch when no code matches. Out of line, so that the fast loop
  // keeps its state in registers around the rare call.
  [[gnu::noinline, gnu::cold]] std::uint32_t slow(std::uint32_t bits) const {
    std::uint32_t code = 0, first = 0;
    int index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
      code |= bits & 1u;
      bits >>= 1;
      const std::uint32_t n = count[len];
      if (code < first + n) return sorted[index + int(code - first)];
      index += int(n);
      first = (first + n) << 1;
      code <<= 1;
    }
    return kNoMatch;
  }

  std::uint32_t lookUp(std::uint64_t bits) const { return table[bits & ((1u << Bits) - 1)]; }
  // The entry of the code at the start of at least 15 bits.
  std::uint32_t decode(std::uint64_t bits) const {
    const std::uint32_t e = lookUp(bits);
    return e ? e : slow(std::uint32_t(bits) & 0x7FFFu);
  }
};

using LiteralCode = Huffman<11, kLiteralEntries>;
using DistanceCode = Huffman<9, kDistanceEntries>;
using LengthCode = Huffman<7, kCodeLengthEntries>;

std::uint64_t load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

void store64(std::uint8_t* p, std::uint64_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
}

// How the fast loop left a block.
enum class Run { kEnded, kFailed, kNearEnd };

// Least significant bit first. Past the input's end the reader delivers
// zero bits and counts them, so that a stream whose decoding used any of
// them is refused, but for the end of an end-of-block code begun inside the
// input. A reader over pieces asks for the next one when the current piece
// runs out.
class BitReader {
 public:
  BitReader(const std::uint8_t* in, std::size_t length, InflateInput* more)
      : p_(in), end_(in + length), more_(more) {}

  // At least 56 bits in the buffer afterwards.
  void refill() {
    if (end_ - p_ >= 8) {  // a whole word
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
  // The next bit lies inside the input.
  bool inInput() const { return padding_ < count_; }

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

  friend Run decodeFast(BitReader&, const LiteralCode&, const DistanceCode&, std::uint8_t*, std::uint8_t*&,
                        std::uint8_t*);

  const std::uint8_t* p_;
  const std::uint8_t* end_;
  InflateInput* more_;
  std::uint64_t buf_ = 0;
  unsigned count_ = 0;
  unsigned padding_ = 0;
};

// Copies length bytes from distance back; the same as a byte-by-byte copy
// for overlapping ranges. Used where the buffer may not have room past the
// copy.
inline void copyMatchExact(std::uint8_t* op, std::size_t distance, std::size_t length) {
  const std::uint8_t* from = op - distance;
  if (distance == 1) {
    std::memset(op, *from, length);
    return;
  }
  for (std::size_t i = 0; i < length; ++i) op[i] = from[i];
}

// The same where the buffer has room for 32 bytes past the copy: it goes in
// 16- or 8-byte steps, each reading only bytes already written, and may
// write past the copy's end. A distance under 8 repeats its pattern: eight
// bytes of it, stored at steps of the largest multiple of the distance that
// fits in 8, hold the right bytes at every place. The word read at the
// distance may take bytes past op: room the copy may write too.
inline void copyMatchFast(std::uint8_t* op, std::size_t distance, std::size_t length) {
  const std::uint8_t* from = op - distance;
  std::uint8_t* const end = op + length;
  if (distance >= 16) {
    // Two steps whatever the length: most matches are shorter.
    std::memcpy(op, from, 16);
    std::memcpy(op + 16, from + 16, 16);
    for (op += 32, from += 32; op < end; op += 16, from += 16) std::memcpy(op, from, 16);
    return;
  }
  if (distance >= 8) {
    for (int i = 0; i < 4; ++i) std::memcpy(op + 8 * i, from + 8 * i, 8);
    for (op += 32, from += 32; op < end; op += 8, from += 8) std::memcpy(op, from, 8);
    return;
  }
  // The distance's bytes, doubled until they fill the word.
  std::uint64_t pattern = load64(from) & ((std::uint64_t(1) << (8 * distance)) - 1);
  for (std::size_t shift = 8 * distance; shift < 64; shift *= 2) pattern |= pattern << shift;
  static constexpr std::uint8_t kStep[8] = {0, 8, 8, 6, 8, 5, 6, 7};
  const std::size_t step = kStep[distance];
  do {
    store64(op, pattern);
    op += step;
  } while (op < end);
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
  lc.build(lengths, 19);
  std::memset(lengths, 0, 19);
  const unsigned total = hlit + hdist;
  unsigned n = 0;
  while (n < total) {
    if (br.available() < 22) br.refill();
    const std::uint32_t e = lc.decode(br.peek());
    if (!codeLength(e)) return false;
    br.drop(stepBits(e));
    const unsigned sym = valueOf(e);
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
  lit.build(lengths, int(hlit));
  dist.build(lengths + hlit, int(hdist));
  return true;
}

void buildFixed(LiteralCode& lit, DistanceCode& dist) {
  std::uint8_t lengths[288];
  std::memset(lengths, 8, 144);
  std::memset(lengths + 144, 9, 112);
  std::memset(lengths + 256, 7, 24);
  std::memset(lengths + 280, 8, 8);
  lit.build(lengths, 288);
  std::memset(lengths, 5, 30);
  dist.build(lengths, 30);
}

// The longest match and the room its block copy may write past its end.
constexpr std::size_t kFastRoom = 258 + 32;

// The block's symbols while the input has a whole word left and the output
// room for the longest match: one refill for up to three literals or one
// match, no bounds checks but the distance's, and the next literal's
// look-up made before the refill (which leaves the bits already in the
// buffer as they are). The reader's state lives in locals; its count is
// kept in the low six bits of `left` only, so that an entry is subtracted
// whole (its low bits are its step; what the rest does above them is never
// read). Stops near either end for the careful loop. A function of its
// own, so that the compiler keeps that state in registers; on x86-64 also
// compiled for processors with BMI2, whose shifts by a register and masks
// of a length take one instruction, the processor choosing at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define VESK_INFLATE_CLONES [[gnu::target_clones("default", "arch=x86-64-v3")]]
#else
#define VESK_INFLATE_CLONES
#endif
VESK_INFLATE_CLONES [[gnu::noinline]] Run decodeFast(BitReader& reader, const LiteralCode& lit,
                                                     const DistanceCode& dist, std::uint8_t* const out,
                                                     std::uint8_t*& op, std::uint8_t* const outEnd) {
  const std::uint8_t* in = reader.p_;
  std::uint8_t* o = op;
  if (reader.end_ - in < 8 || std::size_t(outEnd - o) < kFastRoom) return Run::kNearEnd;
  const std::uint8_t* const inLast = reader.end_ - 8;
  std::uint8_t* const outLast = outEnd - kFastRoom;
  std::uint64_t bits = reader.buf_;
  std::uint32_t left = reader.count_;
  // 56 bits cover the longest step: a 15-bit length code with 5 extra bits
  // and a 15-bit distance code with 13 extra bits, or three literals of up
  // to 15 bits.
  const auto refill = [&] {
    bits |= load64(in) << (left & 63);
    in += 7 - ((left >> 3) & 7);
    left |= 56;
  };
  const auto consume = [&](std::uint32_t e) {
    bits >>= stepBits(e);
    left -= e;
  };
  // Whether the next step may run: checked before each refill, which
  // reads a whole word at `in`.
  const auto more = [&] { return in <= inLast && o <= outLast; };
  Run run = Run::kNearEnd;
  refill();
  std::uint32_t e = lit.lookUp(bits);
  for (;;) {
    if (e & kLiteralBit) {
      consume(e);
      *o++ = std::uint8_t(valueOf(e));
      e = lit.lookUp(bits);
      if (e & kLiteralBit) {
        consume(e);
        *o++ = std::uint8_t(valueOf(e));
        e = lit.lookUp(bits);
        if (e & kLiteralBit) {
          consume(e);
          *o++ = std::uint8_t(valueOf(e));
          e = lit.lookUp(bits);  // 11 bits are left at least
        }
      }
      if (!more()) break;
      refill();
      continue;
    }
    if (!e) e = lit.slow(std::uint32_t(bits) & 0x7FFFu);
    if (e & kException) {
      if (e & kEndBit) {
        consume(e);
        run = Run::kEnded;
      } else {
        run = Run::kFailed;
      }
      break;
    }
    if (e & kLiteralBit) {  // a literal of a code longer than the table
      consume(e);
      *o++ = std::uint8_t(valueOf(e));
      if (!more()) break;
      refill();
      e = lit.lookUp(bits);
      continue;
    }
    std::uint64_t before = bits;
    consume(e);
    const std::size_t length = valueWithExtra(e, before);
    std::uint32_t d = dist.lookUp(bits);
    if (!d) d = dist.slow(std::uint32_t(bits) & 0x7FFFu);
    if (d & kException) {
      run = Run::kFailed;
      break;
    }
    before = bits;
    consume(d);
    const std::size_t distance = valueWithExtra(d, before);
    if (distance > std::size_t(o - out)) {
      run = Run::kFailed;
      break;
    }
    // The next symbol's look-up goes ahead of the refill and the copy, so
    // that it does not wait on either: the refill before this match left 64
    // bits of input in the buffer (those past the count are the next bytes,
    // which the next refill loads again), the match took at most 48, and
    // the look-up reads 11.
    std::uint8_t* const to = o;
    o += length;
    e = lit.lookUp(bits);
    const bool again = more();
    if (again) refill();
    copyMatchFast(to, distance, length);
    if (!again) break;
  }
  reader.p_ = in;
  reader.buf_ = bits;
  reader.count_ = left & 63;
  op = o;
  return run;
}

// One block of Huffman-coded data: the fast loop where it may run, else one
// careful step at a time. True when it ended, or, for a head, when the
// output is full; a match the head cuts is copied up to the output's end.
bool decodeBlock(BitReader& br, const LiteralCode& lit, const DistanceCode& dist, std::uint8_t* out,
                 std::uint8_t*& op, std::uint8_t* outEnd, bool head) {
  for (;;) {
    switch (decodeFast(br, lit, dist, out, op, outEnd)) {
      case Run::kEnded: return !br.overrun();
      case Run::kFailed: return false;
      case Run::kNearEnd: break;
    }
    if (head && op == outEnd) return !br.overrun();
    br.refill();
    const std::uint32_t e = lit.decode(br.peek());
    if (e & kException) {
      // The end of the block, begun inside the input, may end in the zero
      // bits past it: an encoder's last byte, holding nothing but the zero
      // end of that code, lost. The next block's header then cannot be read.
      if (!(e & kEndBit) || !br.inInput()) return false;
      br.drop(stepBits(e));
      return true;
    }
    if (e & kLiteralBit) {
      br.drop(stepBits(e));
      if (op == outEnd) return false;
      *op++ = std::uint8_t(valueOf(e));
      continue;
    }
    std::size_t length = valueWithExtra(e, br.peek());
    br.drop(stepBits(e));
    if (head) length = std::min(length, std::size_t(outEnd - op));
    const std::uint32_t d = dist.decode(br.peek());
    if (d & kException) return false;
    const std::size_t distance = valueWithExtra(d, br.peek());
    br.drop(stepBits(d));
    if (distance > std::size_t(op - out) || length > std::size_t(outEnd - op)) return false;
    if (std::size_t(outEnd - op) >= length + 32) {
      copyMatchFast(op, distance, length);
    } else {
      copyMatchExact(op, distance, length);
    }
    op += length;
  }
}

// The whole stream into out, or (head) only its first outLength bytes.
bool inflate(BitReader& br, std::uint8_t* out, std::size_t outLength, bool head) {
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
      const std::size_t room = std::size_t(outEnd - op);
      const std::size_t taken = head ? std::min(len, room) : len;
      if (br.overrun() || room < taken || !br.copy(op, taken)) return false;
      op += taken;
      if (head && op == outEnd) return true;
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
    if (!decodeBlock(br, lit, dist, out, op, outEnd, head)) return false;
    if (head && op == outEnd) return true;
  }
  return op == outEnd;
}

}  // namespace

bool inflateRaw(const std::uint8_t* in, std::size_t inLength, std::uint8_t* out, std::size_t outLength) {
  BitReader br(in, inLength, nullptr);
  return inflate(br, out, outLength, false);
}

bool inflateRaw(InflateInput& in, std::uint8_t* out, std::size_t outLength) {
  BitReader br(nullptr, 0, &in);
  return inflate(br, out, outLength, false);
}

bool inflateRawHead(InflateInput& in, std::uint8_t* out, std::size_t outLength) {
  BitReader br(nullptr, 0, &in);
  return inflate(br, out, outLength, true);
}

}  // namespace vesk
