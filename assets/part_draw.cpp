/*
 * Chooses the models to draw for one creature part from a snapshot of its state, and holds the
 * built-in colour rows of arcade areas as text. partDrawModels switches on the body type and
 * derives animated model numbers from the tick or frame count by remainder. partDrawExtraModels
 * expands the ranges in extras(), which have to cover the numbers that switch produces.
 * arcadeAreaColorRows returns text in the form parseColorRows reads.
 */
#include "assets/part_draw.h"

#include <algorithm>
#include <cstdlib>

namespace vesk {

namespace {

// The motions in which body 34 shows its creature face.
bool inM34(int m) {
  // Both ends count, so {199, 199} is the single motion 199.
  static constexpr int kRanges[][2] = {{188, 191}, {193, 197}, {199, 199}, {211, 211}, {339, 342}, {346, 347},
                                       {350, 354}, {368, 369}, {371, 372}, {375, 379}, {382, 384}, {400, 400},
                                       {459, 466}, {666, 672}};
  return std::any_of(std::begin(kRanges), std::end(kRanges), [m](const int* r) { return m >= r[0] && m <= r[1]; });
}

bool between(int v, int low, int high) { return v >= low && v <= high; }

// Ranges are tested first, then single motions; what is left blinks on the clock. For ticks from 0
// up the result stays within 1550 to 1567, as extras() lists for type 34.
std::uint32_t tamselFace(int m, int f, int c) {
  if (inM34(m)) return 1567;
  if (m == 386 || m == 391 || m == 392 || m == 396 || m == 401) return 1550;
  // Each model holds for two ticks, and after 30 ticks the cycle repeats: c = 31 gives 15 % 15 =
  // 0, so 1552 again.
  if (m == 394) return std::uint32_t(1552 + (c / 2) % 15);
  if (m == 399) {
    if (f == 54 || f == 55) return std::uint32_t(1552 + f - 41);
    if (between(f, 56, 68)) return std::uint32_t(1552 + f - 56);
    if (between(f, 10, 12) || between(f, 70, 95)) return 1550;
    return 1551;
  }
  return c % 90 >= 3 ? 1551 : 1550;  // the eyes close 3 ticks in every 90
}

struct ExtraRange {
  std::uint32_t first, last;
};

struct BodyExtras {
  std::vector<int> types;
  std::vector<ExtraRange> ranges;
};

// A row shared by several types lists the union of what they draw. A model newly added in
// partDrawModels needs its number here too, or partDrawExtraModels will not report it.
const std::vector<BodyExtras>& extras() {
  static const std::vector<BodyExtras> table = {
      {{2, 13, 14, 15}, {{1814, 1814}, {875, 875}, {691, 691}, {1819, 1819}, {181, 280}}},
      {{30}, {{1367, 1368}}},
      {{34}, {{1550, 1567}, {1585, 1585}}},
      {{50}, {{5121, 5220}}},
      {{64}, {{6894, 6943}}},
      {{69}, {{6495, 6594}}},
      {{76}, {{7175, 7199}, {7210, 7234}, {7239, 7263}, {7285, 7309}}},
  };
  return table;
}

struct AreaRows {
  int stage, area;
  const char* rows;
};

constexpr AreaRows kAreaRows[] = {
    {0, 1, "7:81 9:28"},
    {0, 3, "5:119 7:81 9:28 11:37 19:70 21:100"},
    {0, 4, "7:81 9:1 11:45 15:48 19:117"},
    {1, 5, "5:39 7:81 9:28 11:28 13:55 15:80 17:67 19:59"},
    {1, 6, "5:39 7:81 9:28 11:28"},
    {1, 7, "5:66 7:81 9:103 11:28 13:92 17:32 19:118 29:87"},
    {2, 8, "7:81 9:28"},
    {2, 9, "7:81 9:34 11:38"},
    {2, 10, "7:81 9:50 11:61"},
    {2, 11, "5:53 9:81 11:11 17:98 19:83 21:23 23:17 29:23"},
    {3, 4, "7:81 9:1 11:45 13:26 15:5 17:12 19:104 21:111"},
    {3, 9, "5:39 7:81 9:73 11:0 21:107"},
    {3, 10, "15:68 17:120 19:104"},
    {3, 12, "1:34 5:15 13:37 21:16 23:17"},
};

}  // namespace

void partDrawModels(const PartDrawState& s, std::vector<std::uint32_t>& out) {
  out.clear();
  const int T = s.type, K = s.kind, M = s.motion, F = s.frame, C = s.ticks;
  const auto D = std::uint32_t(s.model);
  auto models = [&](std::initializer_list<std::uint32_t> list) { out.insert(out.end(), list); };
  switch (T) {
    case 30:
      if (s.part == 5)
        models({std::uint32_t(1367 + C % 2)});
      else
        models({D});
      return;
    case 34:
      if (K == 1)
        models({tamselFace(M, F, C)});
      else if (K == 6 && inM34(M))
        models({1585});
      else
        models({D});
      return;
    case 50:
    case 69:
      if (s.part == 1)
        models({std::uint32_t((T == 50 ? 5121 : 6495) + C % 100), D});
      else
        models({D});
      return;
    case 64:
      models({D});
      if (s.class0 == 27) models({std::uint32_t(6894 + C % 50)});
      return;
    case 76: {
      // base is the first of 25 models, or 0 when none is added. Kind 3 at 52 ticks gives 7210 +
      // 26 % 25 = 7211.
      const int base = K == 3 ? 7210 : K == 4 ? 7285 : K == 11 ? 7239 : K == 12 ? 7175 : 0;
      if (base)
        models({std::uint32_t(base + (C / 2) % 25), D});
      else
        models({D});
      return;
    }
    case 2:
    case 13:
    case 14:
    case 15:
      // The early returns here draw one model instead of the part's own; the model added at the
      // end is drawn after it.
      if (K == 6) {
        if (M == 360) return models({875});
        if (M == 194 || M == 195 || ((M == 368 || M == 369) && between(F, 77, 86))) return models({691});
        if ((M == 339 && between(F, 1, 18)) || (M == 188 && between(F, 20, 40))) return models({1819});
      } else if (K == 7 && (M == 194 || M == 195) && between(F, 30, 99)) {
        return models({1814});
      }
      models({D});
      if (T == 2 && K == 8 && M != 360 && !s.noExtra) models({std::uint32_t(181 + (F / 2) % 100)});
      return;
    default:
      models({D});
  }
}

std::vector<std::uint32_t> partDrawExtraModels(int type) {
  std::vector<std::uint32_t> out;
  for (const BodyExtras& e : extras()) {
    if (std::find(e.types.begin(), e.types.end(), type) == e.types.end()) continue;
    for (const ExtraRange& r : e.ranges)
      for (std::uint32_t m = r.first; m <= r.last; ++m) out.push_back(m);
  }
  return out;
}

std::vector<ColorRowPair> parseColorRows(const char* text) {
  std::vector<ColorRowPair> out;
  if (!text) return out;
  const char* at = text;
  while (*at) {
    char* end = nullptr;
    const long row = std::strtol(at, &end, 10);
    // After strtol, end == at means that no number was read. "7:81 9" gives (7, 81) alone, because
    // the missing colon ends the loop before a second pair is stored.
    if (end == at || *end != ':') break;
    at = end + 1;
    const long table = std::strtol(at, &end, 10);
    if (end == at) break;
    out.emplace_back(std::int32_t(row), std::int32_t(table));
    at = end;
    while (*at == ' ') ++at;
  }
  return out;
}

const char* arcadeAreaColorRows(int stage, int area) {
  for (const AreaRows& r : kAreaRows)
    if (r.stage == stage && r.area == area) return r.rows;
  // Empty text rather than null, so callers can use the result without a test.
  return "";
}

}  // namespace vesk
