/*
 * Turns logical-order UTF-8 text into the order in which its characters are drawn from left to
 * right. `visual` decodes the text, cuts it at line feeds, and sends a line that holds a
 * right-to-left letter through `shapeArabic` and then `visualLine`. There `bidiType` gives each
 * code point a class from the range tables, a fixed sequence of passes rewrites these classes in
 * place, and the result becomes levels that drive mirroring and reversal. The passes depend on
 * their order, since each relies on classes the earlier ones have removed. The only shared state
 * is the atomic base direction, read for each reordered line.
 */
#include "render/text/bidi.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "render/text/utf8.h"

namespace vesk::render {

namespace {

std::atomic<bool> gBaseRtl{false};

struct Range {
  uint32_t lo, hi;
};

template <size_t N>
bool inRanges(uint32_t cp, const Range (&ranges)[N]) {
  for (const Range& r : ranges)
    if (cp >= r.lo && cp <= r.hi) return true;
  return false;
}

// These marks lie partly inside the script ranges below (0x0591 is also in kRightToLeft, 0x064B in
// kArabic), so this table has to be consulted before them.
constexpr Range kNsm[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0711, 0x0711},
    {0x0730, 0x074A}, {0x07A6, 0x07B0}, {0x07EB, 0x07F3}, {0x0816, 0x082D}, {0x0859, 0x085B},
    {0x08D3, 0x0902}, {0x093A, 0x093A}, {0x093C, 0x093C}, {0x0941, 0x0948}, {0x094D, 0x094D},
    {0x0951, 0x0957}, {0x0962, 0x0963}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},
    {0x20D0, 0x20FF}, {0xFB1E, 0xFB1E}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
};

constexpr Range kRightToLeft[] = {{0x0590, 0x05FF},   {0x07C0, 0x085F},   {0xFB1D, 0xFB4F},
                                  {0x10800, 0x10FFF}, {0x1E800, 0x1EDFF}, {0x1EF00, 0x1EFFF}};
constexpr Range kArabic[] = {
    {0x0600, 0x07BF}, {0x0860, 0x08FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFE}, {0x1EE00, 0x1EEFF}};

// Classes inside the Arabic ranges that are not AL.
constexpr struct {
  Range r;
  T t;
} kArabicExceptions[] = {
    {{0x0660, 0x0669}, T::AN}, {{0x066B, 0x066C}, T::AN}, {{0x0600, 0x0605}, T::AN},
    {{0x06DD, 0x06DD}, T::AN}, {{0x06F0, 0x06F9}, T::EN}, {{0x066A, 0x066A}, T::ET},
    {{0x06DE, 0x06DE}, T::ON}, {{0x06E9, 0x06E9}, T::ON}, {{0x060E, 0x060F}, T::ON},
    {{0x060C, 0x060C}, T::CS}, {{0xFD3E, 0xFD3F}, T::ON},
};

// Single classes from U+0100 on, tested in order after the scripts.
constexpr struct {
  // Ranges may overlap, and the first match wins: 0x2071 must stay ahead of 0x2070 to 0x2079, or
  // it would come out as EN instead of L.
  Range r;
  T t;
} kGeneral[] = {
    {{0x2000, 0x200A}, T::WS}, {{0x2028, 0x2028}, T::WS}, {{0x205F, 0x205F}, T::WS},
    {{0x3000, 0x3000}, T::WS}, {{0x2029, 0x2029}, T::B},  {{0x200B, 0x200D}, T::BN},
    {{0x2060, 0x206F}, T::BN}, {{0xFEFF, 0xFEFF}, T::BN}, {{0x200E, 0x200E}, T::L},
    {{0x200F, 0x200F}, T::R},  {{0x202F, 0x202F}, T::CS}, {{0x2044, 0x2044}, T::CS},
    {{0x2030, 0x2034}, T::ET}, {{0x20A0, 0x20CF}, T::ET}, {{0x2213, 0x2213}, T::ET},
    {{0x2212, 0x2212}, T::ES}, {{0xFF10, 0xFF19}, T::EN}, {{0x2080, 0x2089}, T::EN},
    {{0x2071, 0x2071}, T::L},  {{0x2070, 0x2079}, T::EN}, {{0xFF0B, 0xFF0B}, T::ES},
    {{0xFF0D, 0xFF0D}, T::ES}, {{0xFF03, 0xFF05}, T::ET}, {{0xFF0C, 0xFF0C}, T::CS},
    {{0xFF0E, 0xFF0F}, T::CS}, {{0xFF1A, 0xFF1A}, T::CS}, {{0xFFE0, 0xFFE1}, T::ET},
    {{0xFFE5, 0xFFE6}, T::ET},
};

constexpr Range kOtherNeutral[] = {
    {0x2010, 0x2027}, {0x2035, 0x205E}, {0x2100, 0x2101}, {0x2190, 0x2BFF}, {0x2E00, 0x2E7F},
    {0x3001, 0x3004}, {0x3008, 0x3020}, {0x30FB, 0x30FB}, {0xFE50, 0xFE6F}, {0xFF01, 0xFF20},
    {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFF9, 0xFFFD},
};

// `mirrorOf` searches both columns, so a pair is listed once. The table is wider than kBrackets:
// '<' and the angle quotes are mirrored but are not paired as brackets.
constexpr std::pair<uint32_t, uint32_t> kMirrors[] = {
    {'(', ')'},       {'<', '>'},       {'[', ']'},       {'{', '}'},       {0x00AB, 0x00BB},
    {0x2039, 0x203A}, {0x2045, 0x2046}, {0x207D, 0x207E}, {0x208D, 0x208E}, {0x2264, 0x2265},
    {0x2329, 0x232A}, {0x3008, 0x3009}, {0x300A, 0x300B}, {0x300C, 0x300D}, {0x300E, 0x300F},
    {0x3010, 0x3011}, {0x3014, 0x3015}, {0x3016, 0x3017}, {0x3018, 0x3019}, {0x301A, 0x301B},
    {0xFF08, 0xFF09}, {0xFF1C, 0xFF1E}, {0xFF3B, 0xFF3D}, {0xFF5B, 0xFF5D}, {0xFF5F, 0xFF60},
    {0xFF62, 0xFF63},
};

// Opening and closing brackets of the paired-bracket step.
constexpr std::pair<uint32_t, uint32_t> kBrackets[] = {
    {'(', ')'},       {'[', ']'},       {'{', '}'},       {0x2045, 0x2046}, {0x207D, 0x207E},
    {0x208D, 0x208E}, {0x2329, 0x232A}, {0x3008, 0x3009}, {0x300A, 0x300B}, {0x300C, 0x300D},
    {0x300E, 0x300F}, {0x3010, 0x3011}, {0x3014, 0x3015}, {0x3016, 0x3017}, {0x3018, 0x3019},
    {0x301A, 0x301B}, {0xFF08, 0xFF09}, {0xFF3B, 0xFF3D}, {0xFF5B, 0xFF5D}, {0xFF5F, 0xFF60},
    {0xFF62, 0xFF63},
};

T asciiType(uint32_t c) {
  if (c >= '0' && c <= '9') return T::EN;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return T::L;
  switch (c) {
    case 0x09:
    case 0x0B:
    case 0x1F:
      return T::S;
    case 0x0A:
    case 0x0D:
    case 0x1C:
    case 0x1D:
    case 0x1E:
      return T::B;
    case 0x0C:
    case ' ':
      return T::WS;
    case '#':
    case '$':
    case '%':
      return T::ET;
    case '+':
    case '-':
      return T::ES;
    case ',':
    case '.':
    case '/':
    case ':':
      return T::CS;
    default:
      break;
  }
  if (c < 0x20 || c == 0x7F) return T::BN;
  return T::ON;
}

T latin1Type(uint32_t c) {
  // 0x85 sits inside the control range that the next line makes BN, so it has to be picked out
  // first. The caller has already handled everything below 0x80.
  if (c == 0x85) return T::B;
  if (c <= 0x9F) return T::BN;
  if (c == 0xA0) return T::CS;
  if (c == 0xAD) return T::BN;
  if ((c >= 0xA2 && c <= 0xA5) || c == 0xB0 || c == 0xB1) return T::ET;
  if (c == 0xB2 || c == 0xB3 || c == 0xB9) return T::EN;
  // The multiplication and division signs are neutral although they lie among the letters from
  // 0xC0 on; tested after that range they would be L.
  if (c == 0xD7 || c == 0xF7) return T::ON;
  if (c == 0xAA || c == 0xB5 || c == 0xBA || c >= 0xC0) return T::L;
  return T::ON;
}

// AL is missing on purpose: callers run after W3, which has turned every AL into R.
bool strongOrNumber(T t) { return t == T::L || t == T::R || t == T::EN || t == T::AN; }
// L stays L; R, EN and AN count as R.
T direction(T t) { return t == T::L ? T::L : T::R; }
T levelClass(uint8_t e) { return e ? T::R : T::L; }

}  // namespace

bool isNsm(uint32_t cp) { return inRanges(cp, kNsm); }

// The order of the tests is part of the result: marks before scripts, exceptions before the AL
// default, general classes before the neutrals. Whatever no table claims is L, so unlisted scripts
// are treated as left-to-right letters.
T bidiType(uint32_t cp) {
  if (cp < 0x80) return asciiType(cp);
  if (cp < 0x100) return latin1Type(cp);
  if (isNsm(cp)) return T::NSM;
  if (inRanges(cp, kRightToLeft)) return T::R;
  if (inRanges(cp, kArabic)) {
    for (const auto& x : kArabicExceptions)
      if (cp >= x.r.lo && cp <= x.r.hi) return x.t;
    return T::AL;
  }
  for (const auto& x : kGeneral)
    if (cp >= x.r.lo && cp <= x.r.hi) return x.t;
  if (inRanges(cp, kOtherNeutral)) return T::ON;
  return T::L;
}

uint32_t mirrorOf(uint32_t cp) {
  for (const auto& [a, b] : kMirrors) {
    if (cp == a) return b;
    if (cp == b) return a;
  }
  return cp;
}

// Arabic digits are AN, not R or AL, so a text whose only Arabic characters are such digits does
// not count as right-to-left.
bool isRtlChar(uint32_t cp) {
  const T t = bidiType(cp);
  return t == T::R || t == T::AL;
}

bool hasRtl(const std::string& text) {
  for (size_t pos = 0; pos < text.size();) {
    // An ASCII byte can never be right-to-left, so it is stepped over without decoding. For other
    // bytes the loop depends on `utf8Next` to advance pos.
    if (static_cast<uint8_t>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    if (isRtlChar(utf8Next(text, pos))) return true;
  }
  return false;
}

void setBaseRtl(bool rtl) { gBaseRtl.store(rtl); }
bool baseRtl() { return gBaseRtl.load(); }

Line visualLine(const Line& line, int dir) {
  const size_t n = line.size();
  if (n == 0) return {};
  // s keeps the original classes while t is rewritten. Later steps need both: N0 finds marks
  // through s after W1 has erased them from t, and L1 looks for the original white space.
  std::vector<T> s(n), t(n);
  for (size_t i = 0; i < n; ++i) s[i] = t[i] = bidiType(line[i]);

  uint8_t e = dir != 0;
  if (dir < 0) {
    e = 0;
    for (T c : s) {
      // Classes below EN are the strong ones, so the first L, R or AL decides. A line without any
      // stays left-to-right.
      if (c < T::EN) {
        e = c != T::L;
        break;
      }
    }
  }
  const T eClass = levelClass(e);

  // W1: non-spacing marks take the class before them (the paragraph's after a BN).
  if (t[0] == T::NSM) t[0] = eClass;
  // Going forward lets a stack of marks inherit along the chain: a letter R followed by two marks
  // becomes R R R.
  for (size_t i = 1; i < n; ++i)
    if (t[i] == T::NSM) t[i] = t[i - 1] == T::BN ? eClass : t[i - 1];
  // W2: European numbers after an Arabic letter are Arabic numbers.
  T last = eClass;
  for (T& c : t) {
    // `last` has to tell AL from R here, which is why W3 may only merge the two afterwards.
    if (c < T::EN) last = c;
    if (c == T::EN && last == T::AL) c = T::AN;
  }
  // W3.
  for (T& c : t)
    if (c == T::AL) c = T::R;
  // W4: single separators between numbers of one kind.
  for (size_t i = 1; i + 1 < n; ++i) {
    // In "1,2" the comma becomes EN, as does the plus in "1+2"; between Arabic numbers only CS
    // joins. In "1,,2" neither comma has numbers on both sides, so both stay separators.
    if (t[i] == T::CS && t[i - 1] == T::AN && t[i + 1] == T::AN) {
      t[i] = T::AN;
    } else if ((t[i] == T::CS || t[i] == T::ES) && t[i - 1] == T::EN && t[i + 1] == T::EN) {
      t[i] = T::EN;
    }
  }
  // W5: terminators next to European numbers.
  for (size_t i = 0; i < n;) {
    if (t[i] != T::ET) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < n && (t[end] == T::ET || t[end] == T::BN)) ++end;
    // One EN on either side converts the whole run, so the sign in "$10" and the one in "10%" both
    // join the number, along with any BN inside the run.
    if ((i > 0 && t[i - 1] == T::EN) || (end < n && t[end] == T::EN))
      std::fill(t.begin() + long(i), t.begin() + long(end), T::EN);
    i = end;
  }
  // W6.
  for (T& c : t)
    if (c == T::ES || c == T::ET || c == T::CS) c = T::ON;
  // W7: European numbers in left-to-right context are L.
  last = eClass;
  for (T& c : t) {
    if (c == T::L || c == T::R) last = c;
    // A number after L thus shares the level of the text around it, while after R it stays EN and
    // later gets level 2, which keeps its digits in reading order.
    if (c == T::EN && last == T::L) c = T::L;
  }

  // N0: paired brackets.
  {
    struct Open {
      uint32_t closing;
      size_t pos;
    };
    std::vector<Open> stack;
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t i = 0; i < n; ++i) {
      // A bracket whose class an earlier pass has changed is no longer neutral and takes no part
      // in pairing.
      if (t[i] != T::ON) continue;
      const auto* br = std::find_if(std::begin(kBrackets), std::end(kBrackets), [&](const auto& p) {
        return p.first == line[i] || p.second == line[i];
      });
      if (br == std::end(kBrackets)) continue;
      if (br->first == line[i]) {
        // With 63 brackets open the search for pairs ends, but the pairs found so far are still
        // resolved.
        if (stack.size() == 63) break;
        stack.push_back({br->second, i});
      } else {
        for (size_t k = stack.size(); k-- > 0;) {
          if (stack[k].closing == line[i]) {
            pairs.emplace_back(stack[k].pos, i);
            // Openers above the match are dropped with it: in "([)" the parentheses pair up and
            // the square bracket stays unpaired.
            stack.resize(k);
            break;
          }
        }
      }
    }
    // Pairs are collected by closing position. Sorted by opening position, an outer pair is
    // settled before those inside it, whose backward search may then meet the outer bracket's new
    // class.
    std::sort(pairs.begin(), pairs.end());
    const T opposite = levelClass(!e);
    for (const auto& [a, b] : pairs) {
      bool hasE = false, hasOpposite = false;
      for (size_t i = a + 1; i < b; ++i) {
        if (!strongOrNumber(t[i])) continue;
        (direction(t[i]) == eClass ? hasE : hasOpposite) = true;
      }
      T set;
      if (hasE) {
        set = eClass;
      } else if (hasOpposite) {
        set = eClass;
        // Only opposite text inside: the nearest strong class or number before the opener decides.
        // In a left-to-right line, "(R)" after an R word becomes R, but after an L word it stays
        // L.
        for (size_t i = a; i-- > 0;) {
          if (strongOrNumber(t[i])) {
            set = direction(t[i]) == opposite ? opposite : eClass;
            break;
          }
        }
      } else {
        continue;
      }
      for (size_t at : {a, b}) {
        t[at] = set;
        // Marks after a bracket took their class from it while it was still ON, so they must
        // follow its new class.
        for (size_t i = at + 1; i < n && s[i] == T::NSM; ++i) t[i] = set;
      }
    }
  }

  // N1/N2: runs of neutrals take the direction around them, or the paragraph's.
  auto neutral = [](T c) { return c >= T::BN; };
  // W1 has removed NSM and W6 has turned ES, ET and CS into ON, so every class that is not L, R,
  // EN or AN is at or above BN and gets resolved here. Numbers count as R: a space between an R
  // letter and a number becomes R.
  for (size_t i = 0; i < n;) {
    if (!neutral(t[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < n && neutral(t[end])) ++end;
    const T before = i > 0 ? direction(t[i - 1]) : eClass;
    const T after = end < n ? direction(t[end]) : eClass;
    std::fill(t.begin() + long(i), t.begin() + long(end), before == after ? before : eClass);
    i = end;
  }

  // Levels.
  std::vector<uint8_t> level(n);
  // Only L, R, EN and AN are left in t. Odd levels run right to left, so numbers, and L text in a
  // right-to-left line, go one step up to the even level 2.
  for (size_t i = 0; i < n; ++i) {
    if (e == 0) {
      level[i] = t[i] == T::L ? 0 : t[i] == T::R ? 1 : 2;
    } else {
      level[i] = t[i] == T::R ? 1 : 2;
    }
  }
  // L1: separators and trailing white space go back to the paragraph level.
  bool trailing = true;
  // The scan runs backward so that white space before a tab or at the line's end is recognised as
  // trailing; a tab resets itself and the blanks before it.
  for (size_t i = n; i-- > 0;) {
    if (s[i] == T::B || s[i] == T::S) {
      level[i] = e;
      trailing = true;
    } else if (s[i] == T::WS || s[i] == T::BN) {
      if (trailing) level[i] = e;
    } else {
      trailing = false;
    }
  }

  Line out = line;
  uint8_t highest = 0, lowestOdd = 255;
  for (size_t i = 0; i < n; ++i) {
    if (level[i] & 1) {
      // Mirroring must precede the reversal, while out[i] and level[i] still describe the same
      // logical position.
      out[i] = mirrorOf(out[i]);
      lowestOdd = std::min(lowestOdd, level[i]);
    }
    highest = std::max(highest, level[i]);
  }
  // L2: reverse every run at or above each level, from the highest down.
  if (highest > 0 && lowestOdd != 255) {
    for (int lv = highest; lv >= std::max<int>(lowestOdd, 1); --lv) {
      for (size_t i = 0; i < n;) {
        if (level[i] < lv) {
          ++i;
          continue;
        }
        size_t end = i;
        while (end < n && level[end] >= lv) ++end;
        std::reverse(out.begin() + long(i), out.begin() + long(end));
        // The levels move with their characters, so the next lower level still finds its runs.
        // With levels 1 1 1 2 2 for "AB 12" (A and B being R letters), level 2 gives "AB 21" and
        // level 1 then gives "12 BA".
        std::reverse(level.begin() + long(i), level.begin() + long(end));
        i = end;
      }
    }
  }
  return out;
}

std::string visual(const std::string& text) {
  if (!hasRtl(text)) return text;
  std::string out;
  out.reserve(text.size());
  Line line;
  auto flush = [&] {
    // A line without right-to-left letters keeps its order even when the base direction is
    // right-to-left. The direction marks 0x200E and 0x200F take part in reordering as L and R and
    // are dropped only on output.
    if (std::any_of(line.begin(), line.end(), isRtlChar))
      line = visualLine(shapeArabic(line), baseRtl() ? 1 : -1);
    for (uint32_t cp : line)
      if (cp != 0x200E && cp != 0x200F) utf8Append(out, cp);
    line.clear();
  };
  for (size_t pos = 0; pos < text.size();) {
    const uint32_t cp = utf8Next(text, pos);
    if (cp == 0x0A) {
      flush();
      out += '\n';
    } else {
      line.push_back(cp);
    }
  }
  // The last line has no line feed after it and would be lost without this call.
  flush();
  return out;
}

}  // namespace vesk::render
