#include "game/typing/typing_config.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <variant>

#include "game/typing/typing_text.h"
#include "util/file_io.h"
#include "util/leading_int.h"

namespace vesk::game {
namespace {

using C = TypingConfig;
using typing::splitList;
using typing::trimmed;

// As atoi: leading blanks, a sign and digits; 0 when there are none. A
// value past the 32-bit range is held at its end.
std::int32_t integer(const std::string& s) { return util::leadingInt(s).value_or(0); }

// As atof: the leading decimal number, 0 when there is none. What reads as
// not-a-number counts as none, and a value past the float range is held at
// its end, so a field never holds a value that later arithmetic cannot use.
float number(const std::string& s) {
  const double d = std::strtod(s.c_str(), nullptr);
  if (std::isnan(d)) return 0;
  return float(std::clamp(d, double(-FLT_MAX), double(FLT_MAX)));
}

// The limits of a field as stored; the defaults let every value through.
struct Limit {
  double lo = -DBL_MAX, hi = DBL_MAX;
};
constexpr Limit kAny{};
constexpr Limit atLeast(double lo) { return {lo, DBL_MAX}; }
constexpr Limit atMost(double hi) { return {-DBL_MAX, hi}; }
constexpr Limit clamped(double lo, double hi) { return {lo, hi}; }

std::int32_t limited(std::int32_t n, Limit l) {
  return std::int32_t(std::clamp(double(n), std::max(l.lo, double(INT_MIN)), std::min(l.hi, double(INT_MAX))));
}
float limited(float v, Limit l) {
  return float(std::clamp(double(v), std::max(l.lo, -double(FLT_MAX)), std::min(l.hi, double(FLT_MAX))));
}

// Difficulty d takes item min(d, count - 1); no item changes nothing.
template <class T, class Convert>
void perDifficulty(const std::string& value, T (&out)[5], Convert convert) {
  const auto items = splitList(value);
  if (items.empty()) return;
  for (std::size_t d = 0; d < 5; ++d) out[d] = convert(items[std::min(d, items.size() - 1)]);
}

// One "%d-%d" range per difficulty, spread as perDifficulty spreads items;
// a difficulty whose item does not hold both numbers keeps its values.
template <class Min, class Max>
void lettersInto(const std::string& value, Min min, Max max) {
  const auto items = splitList(value);
  for (std::size_t d = 0; d < 5; ++d) {
    const std::string item = items.empty() ? std::string() : items[std::min(d, items.size() - 1)];
    int lo = 0, hi = 0;
    if (std::sscanf(item.c_str(), "%d-%d", &lo, &hi) != 2) continue;
    min(d) = std::max(lo, 1);
    max(d) = std::max(hi, min(d));
  }
}

void letters(const std::string& value, int (&min)[5], int (&max)[5]) {
  lettersInto(value, [&](std::size_t d) -> int& { return min[d]; }, [&](std::size_t d) -> int& { return max[d]; });
}

// A per-difficulty field of whole numbers with its lower limit.
struct PerInt {
  std::int32_t (C::*field)[5];
  std::int32_t least;
};
// A letter range: the lower and upper bounds of each difficulty.
struct Range {
  std::int32_t (C::*min)[5];
  std::int32_t (C::*max)[5];
};
// One band of the ordinary creatures' word lengths.
struct Band {
  int band;
};
// The name of the dictionary folder or of list files under data/typing: one
// name, a list of names, or one name per difficulty. Every root's typing.ini
// is read, a mod's too: a value is taken only when each name in it is one
// file name, so that the lists stay inside their folder, and is otherwise
// ignored, as a value that does not read. An empty one-name value is taken
// (an empty dictionary is data/typing itself).
struct FileNameKey {
  std::variant<std::string C::*, std::vector<std::string> C::*, std::string (C::*)[5]> field;
};
struct Unsigned {
  std::uint32_t C::*field;
};
struct FirstChar {
  char C::*field;
};

using Field = std::variant<FileNameKey, bool C::*, std::int32_t C::*, float C::*, Unsigned, FirstChar,
                           std::vector<std::string> C::*, std::vector<std::int32_t> C::*,
                           float (C::*)[5], PerInt, Range, Band>;

struct Key {
  const char* key;
  Field field;
  Limit limit = kAny;
};

// Every plain key of typing.ini, with the field it fills and its limits.
const Key kKeys[] = {
    {"dictionary", FileNameKey{&C::dictionary}},
    {"auto_skip_punctuation", &C::autoSkipPunctuation},
    {"drop_lock_keys", &C::dropLockKeys, clamped(0, 2)},
    {"case_from_difficulty", &C::caseFromDifficulty},
    {"combo_bonus", &C::comboBonus},
    {"combo_cap", &C::comboCap},
    {"tough_list", FileNameKey{&C::toughList}},
    {"item_list", FileNameKey{&C::itemList}},
    {"small_list", FileNameKey{&C::smallList}},
    {"small_letters", Range{&C::smallLettersMin, &C::smallLettersMax}},
    {"word_lists", FileNameKey{&C::wordLists}},
    {"word_letters_near", Band{0}},
    {"word_letters_mid", Band{1}},
    {"word_letters_far", Band{2}},
    {"tough_letters", Range{&C::toughLettersMin, &C::toughLettersMax}},
    {"near_seconds", &C::nearSeconds},
    {"far_seconds", &C::farSeconds},
    {"near_depth", &C::nearDepth},
    {"far_depth", &C::farDepth},
    {"boss_lists", FileNameKey{&C::bossLists}},
    {"boss_letters", Range{&C::bossLettersMin, &C::bossLettersMax}},
    {"projectile_speed", &C::projectileSpeed},
    {"projectile_letters", Range{&C::projectileLettersMin, &C::projectileLettersMax}},
    {"tough_hp", &C::toughHp},
    {"two_prompts_hp", &C::twoPromptsHp},
    {"longer_from_chapter", &C::longerFromChapter},
    {"small_names", &C::smallNames},
    {"item_names", &C::itemNames},
    {"route_names", &C::routeNames},
    {"attack_wait", &C::attackWait},
    {"attack_per_letter", &C::attackPerLetter},
    {"small_wait", &C::smallWait},
    {"small_queue", &C::smallQueue},
    {"attack_gap", &C::attackGap},
    {"offscreen_hold", &C::offscreenHold, atLeast(0)},
    {"strike_seen", &C::strikeSeen},
    {"attack_queue", &C::attackQueue},
    {"hit_reset", &C::hitReset},
    {"attack_hold", &C::attackHold, clamped(0, 2)},
    {"game_speed", &C::gameSpeed},
    {"boss_sentences", PerInt{&C::bossSentences, 1}},
    {"auto_names", &C::autoNames},
    {"auto_delay", &C::autoDelay},
    {"idle_seconds", &C::idleSeconds},
    {"boss_rest", &C::bossRest},
    {"barrage_words", PerInt{&C::barrageWords, 0}},
    {"ball_speed", &C::ballSpeed},
    {"rescue_wait", &C::rescueWait},
    {"boss_shots", &C::bossShots, atLeast(1)},
    {"boss_shot_gap", &C::bossShotGap, atLeast(1)},
    {"boss_damage_x", &C::bossDamageX, atLeast(1)},
    {"boss_strike_seconds", &C::bossStrikeSeconds, atLeast(0.5)},
    {"boss_strike_gap", &C::bossStrikeGap},
    {"boss_block_letters", PerInt{&C::bossBlockLetters, 0}},
    {"boss_block_warn", &C::bossBlockWarn},
    {"box_anchor", &C::boxAnchor, clamped(0, 1)},
    {"boss_final_x", &C::bossFinalX, clamped(0.2, 5)},
    {"fireball_words", &C::fireballWords},
    {"boss_window_seconds", &C::bossWindowSeconds},
    {"boss_window_per_letter", &C::bossWindowPerLetter},
    {"sounds", &C::sounds},
    {"key_cue", &C::keyCue},
    {"miss_cue", &C::missCue},
    {"ding_cue", &C::dingCue},
    {"key_volume", &C::keyVolume, clamped(0, 4)},
    {"miss_volume", &C::missVolume, clamped(0, 4)},
    {"sound_peak", &C::soundPeak, clamped(0, 1)},
    {"ding_volume", &C::dingVolume, clamped(0, 4)},
    {"shot_sound", Unsigned{&C::shotSound}},
    {"quick_keys", &C::quickKeys},
    {"quick_left", FirstChar{&C::quickLeft}},
    {"quick_right", FirstChar{&C::quickRight}},
    {"group_dx", &C::groupDx},
    {"group_dy", &C::groupDy},
    {"group_dz", &C::groupDz},
    {"prop_group_dx", &C::propGroupDx},
    {"prop_group_dy", &C::propGroupDy},
    {"prop_group_dz", &C::propGroupDz},
    {"group_max", &C::groupMax, atLeast(1)},
    {"pickup_delay", &C::pickupDelay},
    {"box_shadow", &C::boxShadow},
    {"recent_words", &C::recentWords, atLeast(0)},
    {"shift_grace", &C::shiftGrace},
    {"word_level_hit", &C::wordLevelHit, atLeast(0)},
    {"word_level_min", &C::wordLevelMin, atMost(0)},
    {"word_level_words", &C::wordLevelWords, atLeast(1)},
    {"key_cost_grade", &C::keyCostGrade},
    {"rank_points", &C::rankPoints},
    {"practice_share", &C::practiceShare, clamped(0, 1)},
    {"practice_words", &C::practiceWords, atLeast(0)},
    {"practice_keys", &C::practiceKeys, clamped(0, 26)},
    {"drill_words", &C::drillWords, atLeast(1)},
    {"drill_on_screen", &C::drillOnScreen, clamped(1, 7)},
    {"drill_gap", &C::drillGap},
    {"drill_seconds", &C::drillSeconds},
    {"drill_per_letter", &C::drillPerLetter},
};

template <class... F>
struct Visit : F... {
  using F::operator()...;
};

// Whether each name of the value is one file name; the value of a one-name
// field may also be empty.
bool plainNames(const FileNameKey& f, const std::string& value) {
  if (std::holds_alternative<std::string C::*>(f.field)) return value.empty() || isPlainFileName(value);
  const auto items = splitList(value);
  return std::all_of(items.begin(), items.end(), [](const std::string& item) { return isPlainFileName(item); });
}

void store(C& c, const Key& k, const std::string& value) {
  std::visit(Visit{
                 [&](const FileNameKey& f) {
                   if (!plainNames(f, value)) return;
                   std::visit(Visit{
                                  [&](std::string C::*g) { c.*g = value; },
                                  [&](std::vector<std::string> C::*g) { c.*g = splitList(value); },
                                  [&](std::string (C::*g)[5]) {
                                    perDifficulty(value, c.*g, [](const std::string& s) { return s; });
                                  },
                              },
                              f.field);
                 },
                 [&](bool C::*f) { c.*f = integer(value) != 0; },
                 [&](std::int32_t C::*f) { c.*f = limited(integer(value), k.limit); },
                 [&](float C::*f) { c.*f = limited(number(value), k.limit); },
                 [&](Unsigned f) { c.*f.field = std::uint32_t(std::strtoul(value.c_str(), nullptr, 0)); },
                 [&](FirstChar f) {
                   if (value.empty()) return;
                   const auto b = static_cast<unsigned char>(value[0]);
                   c.*f.field = b >= 0x80 ? '\0' : char(std::tolower(b));
                 },
                 [&](std::vector<std::string> C::*f) { c.*f = splitList(value); },
                 [&](std::vector<std::int32_t> C::*f) {
                   const auto items = splitList(value);
                   if (items.empty()) return;
                   auto& out = c.*f;
                   out.clear();
                   for (const auto& item : items) out.push_back(integer(item));
                 },
                 [&](float (C::*f)[5]) { perDifficulty(value, c.*f, number); },
                 [&](PerInt f) {
                   perDifficulty(value, c.*f.field, [&](const std::string& s) { return std::max(integer(s), f.least); });
                 },
                 [&](Range f) { letters(value, c.*f.min, c.*f.max); },
                 [&](Band f) {
                   lettersInto(
                       value, [&](std::size_t d) -> int& { return c.wordLettersMin[d][f.band]; },
                       [&](std::size_t d) -> int& { return c.wordLettersMax[d][f.band]; });
                 },
             },
             k.field);
}

// A grade row: the key's last letter, upper-cased, gets the two minimums in
// its place, or is appended after the rows there are.
void storeGrade(C& c, const std::string& key, const std::string& value) {
  float accuracy = 0, wpm = 0;
  if (std::sscanf(value.c_str(), "%f %f", &accuracy, &wpm) != 2) return;
  auto& rows = key[0] == 'k' ? c.killGrades : c.grades;
  const char letter = char(std::toupper(static_cast<unsigned char>(key.back())));
  for (auto& row : rows)
    if (row.letter == letter) {
      row.minAccuracy = accuracy;
      row.minWpm = wpm;
      return;
    }
  rows.push_back({letter, accuracy, wpm});
}

void applyLine(C& c, std::string line) {
  if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
  line = trimmed(line);
  const auto eq = line.find('=');
  if (eq == std::string::npos) return;
  const std::string key = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
  constexpr std::string_view kBossX = "boss_x_", kGrade = "grade_", kKillGrade = "kill_grade_";
  if (key.starts_with(kBossX)) {
    c.bossX[key.substr(kBossX.size())] = limited(number(value), clamped(0.2, 5));
    return;
  }
  if ((key.size() == 7 && key.starts_with(kGrade)) || (key.size() == 12 && key.starts_with(kKillGrade))) {
    storeGrade(c, key, value);
    return;
  }
  for (const auto& k : kKeys)
    if (key == k.key) {
      store(c, k, value);
      return;
    }
}

}  // namespace

void readTypingIni(TypingConfig& config, const std::vector<std::string>& dataRoots) {
  for (const auto& root : dataRoots) {
    std::string text;
    if (readWholeFile(root + "/data/typing/typing.ini", text) != ReadResult::Ok) continue;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) applyLine(config, line);
  }
}

}  // namespace vesk::game
