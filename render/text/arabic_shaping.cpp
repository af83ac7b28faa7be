// Arabic contextual shaping: letters take their isolated, final, initial or
// medial presentation form from their joining neighbours; LAM with ALEF
// becomes one ligature.
#include <algorithm>

#include "render/text/bidi.h"

namespace vesk::render {

namespace {

// The forms of a letter are consecutive code points, so `first` plus an index is enough. The count
// doubles as the joining behaviour in joinType.
struct Forms {
  uint32_t letter;
  uint32_t first;  // isolated, then final, initial, medial
  uint8_t count;
};

constexpr Forms kForms[] = {
    {0x0621, 0xFE80, 1}, {0x0622, 0xFE81, 2}, {0x0623, 0xFE83, 2}, {0x0624, 0xFE85, 2},
    {0x0625, 0xFE87, 2}, {0x0626, 0xFE89, 4}, {0x0627, 0xFE8D, 2}, {0x0628, 0xFE8F, 4},
    {0x0629, 0xFE93, 2}, {0x062A, 0xFE95, 4}, {0x062B, 0xFE99, 4}, {0x062C, 0xFE9D, 4},
    {0x062D, 0xFEA1, 4}, {0x062E, 0xFEA5, 4}, {0x062F, 0xFEA9, 2}, {0x0630, 0xFEAB, 2},
    {0x0631, 0xFEAD, 2}, {0x0632, 0xFEAF, 2}, {0x0633, 0xFEB1, 4}, {0x0634, 0xFEB5, 4},
    {0x0635, 0xFEB9, 4}, {0x0636, 0xFEBD, 4}, {0x0637, 0xFEC1, 4}, {0x0638, 0xFEC5, 4},
    {0x0639, 0xFEC9, 4}, {0x063A, 0xFECD, 4}, {0x0641, 0xFED1, 4}, {0x0642, 0xFED5, 4},
    {0x0643, 0xFED9, 4}, {0x0644, 0xFEDD, 4}, {0x0645, 0xFEE1, 4}, {0x0646, 0xFEE5, 4},
    {0x0647, 0xFEE9, 4}, {0x0648, 0xFEED, 2}, {0x0649, 0xFEEF, 2}, {0x064A, 0xFEF1, 4},
    {0x0671, 0xFB50, 2}, {0x067B, 0xFB52, 4}, {0x067E, 0xFB56, 4}, {0x0680, 0xFB5A, 4},
    {0x067A, 0xFB5E, 4}, {0x067F, 0xFB62, 4}, {0x0679, 0xFB66, 4}, {0x06A4, 0xFB6A, 4},
    {0x06A6, 0xFB6E, 4}, {0x0684, 0xFB72, 4}, {0x0683, 0xFB76, 4}, {0x0686, 0xFB7A, 4},
    {0x0687, 0xFB7E, 4}, {0x068D, 0xFB82, 2}, {0x068C, 0xFB84, 2}, {0x068E, 0xFB86, 2},
    {0x0688, 0xFB88, 2}, {0x0698, 0xFB8A, 2}, {0x0691, 0xFB8C, 2}, {0x06A9, 0xFB8E, 4},
    {0x06AF, 0xFB92, 4}, {0x06B3, 0xFB96, 4}, {0x06B1, 0xFB9A, 4}, {0x06BA, 0xFB9E, 2},
    {0x06BB, 0xFBA0, 4}, {0x06C0, 0xFBA4, 2}, {0x06C1, 0xFBA6, 4}, {0x06BE, 0xFBAA, 4},
    {0x06D2, 0xFBAE, 2}, {0x06D3, 0xFBB0, 2}, {0x06AD, 0xFBD3, 4}, {0x06C7, 0xFBD7, 2},
    {0x06C6, 0xFBD9, 2}, {0x06C8, 0xFBDB, 2}, {0x06CB, 0xFBDE, 2}, {0x06C5, 0xFBE0, 2},
    {0x06C9, 0xFBE2, 2}, {0x06D0, 0xFBE4, 4}, {0x06CC, 0xFBFC, 4},
};

constexpr uint32_t kLam = 0x0644;
// ALEF after LAM and the isolated ligature; the final form is the next code point.
constexpr struct {
  uint32_t alef, ligature;
} kLamAlef[] = {{0x0622, 0xFEF5}, {0x0623, 0xFEF7}, {0x0625, 0xFEF9}, {0x0627, 0xFEFB}};

// D joins on both sides, R only to the letter before it, and U to neither. C makes its neighbours
// join but keeps its own shape; T is a mark that joining looks straight through.
enum class Join : uint8_t { U, C, T, D, R };

const Forms* formsOf(uint32_t cp) {
  for (const Forms& f : kForms)
    if (f.letter == cp) return &f;
  return nullptr;
}

Join joinType(uint32_t cp) {
  if (cp == 0x0640 || cp == 0x200D) return Join::C;
  // The ranges also hold code points that are not marks; those isNsm turns down end up as U.
  if ((cp >= 0x0610 && cp <= 0x061A) || (cp >= 0x064B && cp <= 0x065F) || cp == 0x0670 ||
      (cp >= 0x06D6 && cp <= 0x06ED))
    if (isNsm(cp)) return Join::T;
  if (cp >= 0x0621 && cp <= 0x06D3) {
    if (const Forms* f = formsOf(cp))
      return f->count == 4 ? Join::D : f->count == 2 ? Join::R : Join::U;
  }
  return Join::U;
}

}  // namespace

// Neighbours are found by index, so the line must still be in logical order, not yet reversed for
// display. The result can be shorter than the input, since a ligature replaces two letters.
Line shapeArabic(const Line& line) {
  const size_t n = line.size();
  std::vector<Join> type(n);
  bool joining = false;
  for (size_t i = 0; i < n; ++i) {
    type[i] = joinType(line[i]);
    joining = joining || type[i] == Join::D || type[i] == Join::R;
  }
  if (!joining) return line;

  Line out;
  out.reserve(n);
  std::vector<bool> consumed(n, false);
  for (size_t i = 0; i < n; ++i) {
    if (consumed[i]) continue;
    // Marks, joiners and letters that never join pass through with their code unchanged.
    if (type[i] != Join::D && type[i] != Join::R) {
      out.push_back(line[i]);
      continue;
    }
    bool joinsBefore = false;
    // The nearest non-mark decides. An R letter before this one gives false, and so does the ALEF
    // of a ligature, which keeps its R type after being consumed.
    for (size_t k = i; k-- > 0;) {
      if (type[k] == Join::T) continue;
      joinsBefore = type[k] == Join::C || type[k] == Join::D;
      break;
    }
    size_t next = i + 1;
    while (next < n && type[next] == Join::T) ++next;
    const bool hasNext = next < n;
    if (hasNext && line[i] == kLam) {
      const auto* la = std::find_if(std::begin(kLamAlef), std::end(kLamAlef),
                                    [&](const auto& x) { return x.alef == line[next]; });
      if (la != std::end(kLamAlef)) {
        out.push_back(la->ligature + (joinsBefore ? 1 : 0));
        // Only the ALEF is dropped: marks standing between it and the LAM are still copied, after
        // the ligature.
        consumed[next] = true;
        continue;
      }
    }
    const bool joinsAfter =
        type[i] == Join::D && hasNext &&
        (type[next] == Join::C || type[next] == Join::D || type[next] == Join::R);
    // Never null here, as joinType gives D and R only to letters found in the table.
    const Forms& f = *formsOf(line[i]);
    // 0 is isolated, 1 final, 2 initial, 3 medial. BEH (0x0628) between two D letters gets 1 + 2 =
    // 3, so 0xFE8F becomes 0xFE92.
    int form = int(joinsBefore) + 2 * int(joinsAfter);
    if (form >= f.count) form = joinsBefore;
    if (form >= f.count) form = 0;
    out.push_back(f.first + uint32_t(form));
  }
  return out;
}

}  // namespace vesk::render
