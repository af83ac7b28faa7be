// Glyph outlines: TrueType quadratic contours from glyf (simple and composite
// glyphs) and CFF cubic contours from Type 2 charstrings, curves flattened
// into straight segments. No hinting: stems are only counted.
#include <algorithm>
#include <cmath>

#include "render/text/font_bytes.h"
#include "render/text/ttf_font.h"
#include "util/fconv.h"

namespace vesk::render {

using namespace fontbytes;
using Pt = TtfFont::Pt;
using Contour = TtfFont::Contour;
using Contours = TtfFont::Contours;

// Limits of one outline call. A damaged font can make a composite name itself
// or subroutines call each other so that the depth limits alone allow hours of
// work; past a limit the outline stops and keeps what it made. `points` counts
// the points read from glyf and the points emitted. Real fonts stay far below
// every limit.
constexpr int kComponentVisits = 2048;
// A token is one number or one operator. The count runs on through subroutine calls, so it bounds
// the whole glyph rather than one nesting level.
constexpr long kCharstringTokens = 200000;
constexpr size_t kPoints = 100000;

// One budget is passed by reference through the whole expansion of a glyph, so that sibling
// components draw on the same allowance.
struct TtfFont::OutlineBudget {
  int componentVisits = 0;
  long tokens = 0;
  size_t points = 0;
  std::vector<int> path;  // composite glyphs being expanded, outermost first

  // Covers the points only; component visits and charstring tokens are tested where they are
  // counted.
  bool spent() const { return points >= kPoints; }
};

namespace {

constexpr int kMaxSegments = 48;

// Pieces of equal parameter step for a curve whose second difference is `d`.
int segments(float d, float flatness) {
  // Cutting a curve into n equal parameter steps divides its deviation from the chords by n
  // squared, hence the root: a deviation of 9 with flatness 1 needs 3 pieces.
  const float n = std::ceil(std::sqrt(std::max(d, 0.0f) / flatness));
  // Written as a negation so that NaN also ends up as one piece. Infinity is caught by the cap on
  // the next line, so the cast only sees values from 2 to 48.
  if (!(n >= 2)) return 1;
  return n > kMaxSegments ? kMaxSegments : static_cast<int>(n);
}

float length(float x, float y) { return std::sqrt(x * x + y * y); }

template <class Emit>
void flattenQuad(Pt p0, Pt c, Pt p1, float flatness, Emit emit) {
  // A quarter of the second difference is the greatest distance between the curve and its chord.
  // For (0,0), (10,20), (20,0) that is 40 / 4 = 10, and flatness 2.5 gives sqrt(4) = 2 pieces.
  const int n = segments(length(p0.x - 2 * c.x + p1.x, p0.y - 2 * c.y + p1.y) / 4, flatness);
  // Starts at 1 because the caller has already emitted p0; the last step has t = 1 and lands on
  // p1.
  for (int i = 1; i <= n; ++i) {
    const float t = float(i) / float(n), u = 1 - t;
    emit(Pt{u * u * p0.x + 2 * u * t * c.x + t * t * p1.x,
            u * u * p0.y + 2 * u * t * c.y + t * t * p1.y});
  }
}

template <class Emit>
void flattenCubic(Pt p0, Pt p1, Pt p2, Pt p3, float flatness, Emit emit) {
  const float d = std::max(length(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                           length(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
  // The second derivative of a cubic is at most 6d, and a chord deviates by at most an eighth of
  // it, which gives 0.75 d.
  const int n = segments(0.75f * d, flatness);
  for (int i = 1; i <= n; ++i) {
    const float t = float(i) / float(n), u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
    emit(Pt{a * p0.x + b * p1.x + c * p2.x + e * p3.x, a * p0.y + b * p1.y + c * p2.y + e * p3.y});
  }
}

Pt mid(Pt a, Pt b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The Type 2 charstring interpreter of one glyph.
class Charstring {
 public:
  // References are kept, not copies: the font, the index, the output and both counters have to
  // outlive the interpreter.
  Charstring(const TtfFont& font, const TtfFont::Index& local, float flatness, Contours& out,
             long& tokens, size_t& points)
      : font_(font),
        d_(font.data),
        local_(local),
        flatness_(flatness),
        out_(out),
        tokens_(tokens),
        points_(points) {}

  void run(uint32_t start, uint32_t end, int depth);

  void finish() {
    // Saves the contour of a charstring that stopped without endchar, by running out of bytes or
    // reaching a limit. After `endChar` open_ is false, so nothing is added twice.
    if (open_ && contour_.size() > 1) out_.push_back(std::move(contour_));
  }

 private:
  static constexpr int kStack = 48;

  bool stopped() const { return finished_ || tokens_ >= kCharstringTokens || points_ >= kPoints; }
  float s(int i) const { return stack_[i]; }
  void add(Pt p) {
    contour_.push_back(p);
    ++points_;
  }
  void closeContour() {
    // A contour of one point, left by a move directly followed by another, is dropped. No closing
    // point is appended to the others.
    if (open_ && contour_.size() > 1) out_.push_back(std::move(contour_));
    contour_.clear();
  }
  void moveTo(float dx, float dy) {
    closeContour();
    pen_.x += dx;
    pen_.y += dy;
    add(pen_);
    open_ = true;
  }
  void lineTo(float dx, float dy) {
    // Drawing before any move starts a contour at the current pen position.
    if (!open_) moveTo(0, 0);
    pen_.x += dx;
    pen_.y += dy;
    add(pen_);
  }
  // Each pair of deltas is relative to the point before it. From pen (10,10), the deltas (5,0),
  // (5,5), (0,5) give controls (15,10) and (20,15) and the end (20,20).
  void curveTo(float dxa, float dya, float dxb, float dyb, float dxc, float dyc) {
    if (!open_) moveTo(0, 0);
    const Pt p0 = pen_, p1{p0.x + dxa, p0.y + dya}, p2{p1.x + dxb, p1.y + dyb},
             p3{p2.x + dxc, p2.y + dyc};
    flattenCubic(p0, p1, p2, p3, flatness_, [&](Pt p) { add(p); });
    pen_ = p3;
  }
  void endChar() {
    closeContour();
    open_ = false;
    finished_ = true;
  }
  void callSubr(const TtfFont::Index& subrs, int depth) {
    if (n_ < 1) return;
    // Subroutine numbers are stored with a bias that depends on the count: with 100 subroutines,
    // operand -107 means index 0. The sum is taken in 64 bits so that an extreme operand cannot
    // overflow, and an index out of range makes the call do nothing.
    const int bias = subrs.count < 1240 ? 107 : subrs.count < 33900 ? 1131 : 32768;
    const int64_t index = int64_t(util::truncToInt32(stack_[--n_])) + bias;
    uint32_t start = 0, end = 0;
    if (index >= 0 && index < subrs.count && font_.indexItem(subrs, int(index), start, end))
      run(start, end, depth + 1);
  }
  void op(int code, uint64_t& pos, int depth);

  const TtfFont& font_;
  const Bytes& d_;
  const TtfFont::Index& local_;
  const float flatness_;
  Contours& out_;
  long& tokens_;
  size_t& points_;

  float stack_[kStack] = {};
  int n_ = 0;
  // Total of stems declared so far; its only use is to tell how many mask bytes follow operators
  // 19 and 20.
  int stems_ = 0;
  Pt pen_;
  Contour contour_;
  bool open_ = false;
  bool finished_ = false;
  // Set by the return operator and cleared by the `run` that dispatched it, so a return leaves one
  // level only. finished_ is never cleared and unwinds all levels.
  bool returned_ = false;
};

void Charstring::run(uint32_t start, uint32_t end, int depth) {
  if (depth > 12 || start >= end) return;
  uint64_t pos = start;
  while (pos < end && !stopped()) {
    // Counted before decoding, so every pass of the loop costs a token, including operators that
    // do nothing.
    ++tokens_;
    const uint8_t b0 = u8(d_, pos);
    float value;
    if (b0 == 28) {
      value = s16(d_, pos + 1);
      pos += 3;
    } else if (b0 >= 32 && b0 <= 246) {
      value = float(b0 - 139);
      pos += 1;
    } else if (b0 >= 247 && b0 <= 250) {
      // Two-byte numbers continue where the single bytes end at 107: 247 with 0 is 108, and 250
      // with 255 is 1131. The next branch mirrors this for -108 to -1131.
      value = float((b0 - 247) * 256 + u8(d_, pos + 1) + 108);
      pos += 2;
    } else if (b0 >= 251 && b0 <= 254) {
      value = float(-(b0 - 251) * 256 - u8(d_, pos + 1) - 108);
      pos += 2;
    } else if (b0 == 255) {
      // A 16.16 fixed-point number: the bytes 00 01 80 00 are 98304, or 1.5.
      value = float(s32(d_, pos + 1)) / 65536.0f;
      pos += 5;
    } else {
      // Byte 29 arrives here as a subroutine call, although in a DICT it introduces an integer.
      op(b0, pos, depth);
      if (returned_) {
        returned_ = false;
        return;
      }
      continue;
    }
    // Numbers beyond 48 are read but not stored, so the stack keeps the earliest ones.
    if (n_ < kStack) stack_[n_++] = value;
  }
}

// Runs the operator at pos and moves pos past it.
void Charstring::op(int code, uint64_t& pos, int depth) {
  const int n = n_;
  pos += 1;
  if (code == 12) {
    code = 1200 + u8(d_, pos);
    pos += 1;
  }
  switch (code) {
    case 1:
    case 3:
    case 18:
    case 23:
      // The halving also discards an odd leading operand, the glyph width: 5 operands are 2 stems.
      stems_ += n / 2;
      break;
    case 19:
    case 20:
      stems_ += n / 2;
      // The mask has one bit per stem, rounded up to bytes: 10 stems take 2. Operands still on the
      // stack count as stems first, because a wrong size would make the mask bytes run as
      // operators.
      pos += (uint64_t(stems_) + 7) / 8;
      break;
    case 21:
      // Moves take their operands from the top of the stack, so a width below them is ignored.
      if (n >= 2) moveTo(s(n - 2), s(n - 1));
      break;
    case 22:
      if (n >= 1) moveTo(s(n - 1), 0);
      break;
    case 4:
      if (n >= 1) moveTo(0, s(n - 1));
      break;
    case 5:
      for (int i = 0; i + 2 <= n && n >= 2; i += 2) lineTo(s(i), s(i + 1));
      break;
    case 6:
    case 7:
      for (int i = 0; i < n; ++i) {
        // Lines alternate between the axes; operator 6 starts horizontally and 7 vertically.
        if ((i % 2 == 0) == (code == 6)) {
          lineTo(s(i), 0);
        } else {
          lineTo(0, s(i));
        }
      }
      break;
    case 8:
      for (int i = 0; i + 6 <= n; i += 6)
        curveTo(s(i), s(i + 1), s(i + 2), s(i + 3), s(i + 4), s(i + 5));
      break;
    case 24:
      if (n >= 8) {
        int i = 0;
        // Running while 8 operands remain reserves the last two for the line: 14 operands make
        // curves at 0 and 6, then a line from 12 and 13.
        for (; n - i >= 8; i += 6) curveTo(s(i), s(i + 1), s(i + 2), s(i + 3), s(i + 4), s(i + 5));
        if (n - i >= 2) lineTo(s(i), s(i + 1));
      } else if (n >= 2) {
        lineTo(s(0), s(1));
      }
      break;
    case 25:
      if (n >= 8) {
        int i = 0;
        // The mirror case keeps six for the final curve: 10 operands make lines at 0 and 2, then a
        // curve from 4 on.
        for (; n - i >= 8; i += 2) lineTo(s(i), s(i + 1));
        if (n - i >= 6) curveTo(s(i), s(i + 1), s(i + 2), s(i + 3), s(i + 4), s(i + 5));
      } else if (n >= 6) {
        curveTo(s(0), s(1), s(2), s(3), s(4), s(5));
      }
      break;
    case 26:
    case 27: {
      // An odd count means one extra leading operand, the cross-axis start delta of the first
      // curve; `first` is zeroed after that curve.
      const bool odd = n % 2 == 1;
      if (odd ? n < 5 : n < 4) break;
      float first = odd ? s(0) : 0;
      for (int i = odd ? 1 : 0; i + 4 <= n; i += 4) {
        if (code == 26) {
          curveTo(first, s(i), s(i + 1), s(i + 2), 0, s(i + 3));
        } else {
          curveTo(s(i), first, s(i + 1), s(i + 2), s(i + 3), 0);
        }
        first = 0;
      }
      break;
    }
    case 30:
    case 31: {
      if (n < 4) break;
      bool horizontal = code == 31;
      for (int i = 0; i + 4 <= n; i += 4) {
        // Curves start alternately along x and y and end along the other axis. Only the last one
        // may have a fifth operand, for the end delta that is otherwise 0: with 9 operands it is
        // s(8), used by the second curve.
        const float e = n - i == 5 ? s(i + 4) : 0;
        if (horizontal) {
          curveTo(s(i), 0, s(i + 1), s(i + 2), e, s(i + 3));
        } else {
          curveTo(0, s(i), s(i + 1), s(i + 2), s(i + 3), e);
        }
        horizontal = !horizontal;
      }
      break;
    }
    case 10:
    case 29:
      // The subroutine works on the same stack: no clearing afterwards.
      callSubr(code == 10 ? local_ : font_.globalSubrs, depth);
      // Leaving here skips the reset of n_ at the end, so the operands the subroutine left stay
      // available to the caller.
      return;
    case 11:
      returned_ = true;
      return;
    case 14:
      endChar();
      break;
    case 1234:
      if (n >= 7) {
        curveTo(s(0), 0, s(1), s(2), s(3), 0);
        // The second curve undoes s(2), so the pair ends at the height where it began.
        curveTo(s(4), 0, s(5), -s(2), s(6), 0);
      }
      break;
    case 1235:
      if (n >= 13) {
        curveTo(s(0), s(1), s(2), s(3), s(4), s(5));
        curveTo(s(6), s(7), s(8), s(9), s(10), s(11));
      }
      break;
    case 1236:
      if (n >= 9) {
        curveTo(s(0), s(1), s(2), s(3), s(4), 0);
        curveTo(s(5), 0, s(6), s(7), s(8), -(s(1) + s(3) + s(7)));
      }
      break;
    case 1237:
      if (n >= 11) {
        curveTo(s(0), s(1), s(2), s(3), s(4), s(5));
        const float dx = s(0) + s(2) + s(4) + s(6) + s(8), dy = s(1) + s(3) + s(5) + s(7) + s(9);
        // The last operand runs along the axis with the larger total of the first five deltas, and
        // the other axis returns to its start: with totals 50 and 3, s(10) is the x delta and y
        // gets -3.
        if (std::fabs(dx) > std::fabs(dy)) {
          curveTo(s(6), s(7), s(8), s(9), s(10), -dy);
        } else {
          curveTo(s(6), s(7), s(8), s(9), -dx, s(10));
        }
      }
      break;
    default:
      break;
  }
  // Every operator but the calls and return consumes the whole stack, unknown ones included.
  n_ = 0;
}

}  // namespace

void TtfFont::outline(int glyph, Contours& out, float flatness) const {
  if (glyph < 0 || glyph >= numGlyphs) return;
  // A nonzero CFF offset selects the charstrings; otherwise the glyph is read from glyf. Either
  // way contours are appended to `out`, which is not cleared.
  if (cffOff) {
    cffOutline(glyph, out, flatness);
  } else {
    static constexpr float kIdentity[6] = {1, 0, 0, 1, 0, 0};
    glyfOutline(glyph, out, flatness, 0, kIdentity);
  }
}

void TtfFont::glyfOutline(int glyph, Contours& out, float flatness, int depth,
                          const float m[6]) const {
  OutlineBudget budget;
  glyfOutline(glyph, out, flatness, depth, m, budget);
}

void TtfFont::glyfOutline(int glyph, Contours& out, float flatness, int depth, const float m[6],
                          OutlineBudget& budget) const {
  if (depth >= 9 || glyph < 0 || glyph >= numGlyphs || budget.spent()) return;
  uint64_t off, next;
  if (locFormat != 0) {
    const uint64_t at = locaOff + 4 * uint64_t(glyph);
    // The glyph's length is known only from the next entry, so both entries must fit before either
    // is read.
    if (!fits(data, at + 4, 4)) return;
    off = u32(data, at);
    next = u32(data, at + 4);
  } else {
    const uint64_t at = locaOff + 2 * uint64_t(glyph);
    if (!fits(data, at + 2, 2)) return;
    // The short format stores half offsets: an entry of 50 means byte 100.
    off = 2 * uint64_t(u16(data, at));
    next = 2 * uint64_t(u16(data, at + 2));
  }
  // Equal offsets mark a glyph without an outline, such as a space.
  if (next <= off) return;
  const uint64_t g = glyfOff + off;
  const int contours = s16(data, g);
  if (contours == 0) return;

  if (contours < 0) {
    // Only a glyph that is its own ancestor is refused. Using the same component twice side by
    // side is fine, because the path entry is popped once its expansion ends; every exit from the
    // loop below is a break so that this pop is reached.
    if (std::find(budget.path.begin(), budget.path.end(), glyph) != budget.path.end()) return;
    budget.path.push_back(glyph);
    uint64_t p = g + 10;
    for (int records = 0; records < 64; ++records) {
      if (++budget.componentVisits > kComponentVisits) break;
      const uint8_t flags = u8(data, p + 1);
      const int child = u16(data, p + 2);
      p += 4;
      float dx = 0, dy = 0;
      // Bit 0x01 chooses words or bytes, and bit 0x02 says that they are an x/y offset. Without
      // 0x02 they are skipped and the offset stays 0.
      if (flags & 0x01) {
        if (flags & 0x02) dx = s16(data, p), dy = s16(data, p + 2);
        p += 4;
      } else {
        if (flags & 0x02) dx = s8(data, p), dy = s8(data, p + 1);
        p += 2;
      }
      // 2.14 fixed point: 16384 is 1.0 and 8192 is 0.5.
      auto f2dot14 = [&](uint64_t at) { return float(s16(data, at)) / 16384.0f; };
      float a = 1, b = 0, c = 0, d = 1;
      if (flags & 0x08) {
        a = d = f2dot14(p);
        p += 2;
      } else if (flags & 0x40) {
        a = f2dot14(p);
        d = f2dot14(p + 2);
        p += 4;
      } else if (flags & 0x80) {
        a = f2dot14(p);
        b = f2dot14(p + 2);
        c = f2dot14(p + 4);
        d = f2dot14(p + 6);
        p += 8;
      }
      // The offset is placed by the parent's transform only, never scaled by
      // the component's own matrix.
      const float childM[6] = {a * m[0] + b * m[2],          a * m[1] + b * m[3],
                               c * m[0] + d * m[2],          c * m[1] + d * m[3],
                               dx * m[0] + dy * m[2] + m[4], dx * m[1] + dy * m[3] + m[5]};
      // childM already includes the transforms of all ancestors, so a simple glyph at the bottom
      // applies just one matrix.
      glyfOutline(child, out, flatness, depth + 1, childM, budget);
      if (!(flags & 0x20)) break;
    }
    budget.path.pop_back();
    return;
  }

  const int n = contours;
  const uint64_t endPts = g + 10;
  // The last contour's end index is the highest point number. n is at least 1 here, so n - 1 is a
  // valid entry.
  const int numPoints = u16(data, endPts + 2 * uint64_t(n - 1)) + 1;
  const uint64_t instructionLength = u16(data, endPts + 2 * uint64_t(n));
  // Skips the 10-byte header, n end indices, the length word and the instructions: 2 contours and
  // 5 instruction bytes put the flags at g + 21.
  uint64_t p = g + 12 + 2 * uint64_t(n) + instructionLength;

  budget.points += size_t(numPoints);
  // The points' flags and coordinates, in buffers each thread keeps from
  // glyph to glyph.
  thread_local std::vector<uint8_t> flags;
  // Sharing these buffers works because a simple glyph makes no recursive call while using them.
  // Old contents do no harm, as the loops below write every entry.
  thread_local std::vector<Pt> pts;
  flags.resize(size_t(numPoints));
  pts.resize(size_t(numPoints));
  for (int i = 0; i < numPoints;) {
    const uint8_t f = u8(data, p++);
    flags[i++] = f;
    if (f & 0x08) {
      // The repeat count excludes the flag itself, so a count of 3 yields four equal flags. The
      // test on i keeps an overlong count inside the buffer.
      for (int r = u8(data, p++); r > 0 && i < numPoints; --r) flags[i++] = f;
    }
  }
  // A point's coordinates take at most four bytes: when all of them lie in
  // the file they are read without a check each.
  const bool inFile = fits(data, p, 4 * uint64_t(numPoints) + 1);
  const auto byteAt = [&](uint64_t q) -> int { return inFile ? data[q] : u8(data, q); };
  const auto wordAt = [&](uint64_t q) -> int {
    return inFile ? int16_t(data[q] << 8 | data[q + 1]) : s16(data, q);
  };
  // All x deltas come before all y deltas, so p simply runs on from one axis to the next.
  for (int axis = 0; axis < 2; ++axis) {
    const uint8_t shortBit = axis ? 0x04 : 0x02, sameBit = axis ? 0x20 : 0x10;
    int64_t v = 0;
    for (int i = 0; i < numPoints; ++i) {
      // Both readings are taken and the flags choose, with no branch on
      // them: an outline mixes the three forms unpredictably.
      const int isShort = (flags[i] & shortBit) != 0, same = (flags[i] & sameBit) != 0;
      // For a short delta the same bit is the sign: byte 5 without it is -5. For a long one it
      // means no change and no bytes stored.
      const int shortDelta = byteAt(p) * (2 * same - 1), longDelta = wordAt(p) * (1 - same);
      v += longDelta + isShort * (shortDelta - longDelta);
      // Advances by 1 for a short delta, 0 for an unchanged coordinate and 2 for a word.
      p += uint64_t(isShort + 2 * (1 - isShort) * (1 - same));
      (axis ? pts[i].y : pts[i].x) = float(v);
    }
  }

  auto place = [&](Pt q) {
    return Pt{m[0] * q.x + m[2] * q.y + m[4], m[1] * q.x + m[3] * q.y + m[5]};
  };
  if (out.empty()) out.reserve(size_t(n));
  int start = 0;
  for (int ci = 0; ci < n && !budget.spent(); ++ci) {
    const int end = u16(data, endPts + 2 * uint64_t(ci));
    // End indices must not fall behind the previous contour or pass the last point. A bad one ends
    // this glyph but keeps the contours already made.
    if (end < start || end >= numPoints) break;
    const int count = end - start + 1;
    Contour contour;
    contour.reserve(size_t(count) * 2);  // a curve's few segments a point, mostly
    auto emit = [&](Pt q) {
      contour.push_back(place(q));
      ++budget.points;
    };
    auto onCurve = [&](int i) { return (flags[i] & 0x01) != 0; };
    int first = -1;
    for (int i = start; i <= end; ++i) {
      if (onCurve(i)) {
        first = i;
        break;
      }
    }
    Pt s;
    int visitFrom;  // the walk visits count points from here, cyclically
    if (first >= 0) {
      s = pts[first];
      // Starting just after `first` makes the walk end on it, which closes the contour. For points
      // 4 to 7 with first = 5, visitFrom is 2 and the order is 6, 7, 4, 5.
      visitFrom = first - start + 1;
    } else {
      // With control points only, the start is the implied point between the first two, and the
      // walk ends on the first control point.
      s = mid(pts[start], pts[count > 1 ? start + 1 : start]);
      visitFrom = 1;
    }
    emit(s);
    Pt pen = s, control;
    bool pending = false;
    for (int k = 0; k < count && !budget.spent(); ++k) {
      const int i = start + (visitFrom + k) % count;
      const Pt q = pts[i];
      if (onCurve(i)) {
        if (pending) {
          // Flattening happens in the glyph's own units; `emit` applies the matrix afterwards, so
          // flatness is measured before any component scaling.
          flattenQuad(pen, control, q, flatness, emit);
          pending = false;
        } else {
          emit(q);
        }
        pen = q;
      } else {
        if (pending) {
          // Two control points in a row imply an on-curve point halfway between them.
          const Pt implied = mid(control, q);
          flattenQuad(pen, control, implied, flatness, emit);
          pen = implied;
        }
        control = q;
        pending = true;
      }
    }
    // Draws the closing curve back to s when the walk ended on a control point, as it does when
    // the contour has no on-curve point.
    if (pending) flattenQuad(pen, control, s, flatness, emit);
    out.push_back(std::move(contour));
    start = end + 1;
  }
}

void TtfFont::cffOutline(int glyph, Contours& out, float flatness) const {
  if (glyph < 0 || uint32_t(glyph) >= charStrings.count || charStrings.offSize < 1 ||
      charStrings.offSize > 4)
    return;
  uint32_t start = 0, end = 0;
  if (!indexItem(charStrings, glyph, start, end)) return;
  // Stands in when the font has no local subroutines. Otherwise the glyph's font DICT number
  // selects the index, clamped to the last one so that it cannot run past the list.
  static const Index kNone;
  const Index& local =
      localSubrs.empty()
          ? kNone
          : localSubrs[std::min<size_t>(size_t(fdFor(glyph)), localSubrs.size() - 1)];
  OutlineBudget budget;
  Charstring cs(*this, local, flatness, out, budget.tokens, budget.points);
  cs.run(start, end, 0);
  // Must follow `run`, since a charstring cut off by a limit still has its current contour open.
  cs.finish();
}

}  // namespace vesk::render
