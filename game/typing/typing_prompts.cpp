// Which prompt a target gets: its category, lists and length bounds from
// the settings, the chapter, the variants and the word level; then the one
// random draw of the typing mode, which keeps prompts on screen apart by
// their first letters and avoids recent words.
#include <algorithm>
#include <cctype>
#include <set>
#include <tuple>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using Names = std::vector<std::string>;

// A role 1 target with this routine is given ordinary words by newPrompt rather than the small
// list, unless it is quick.
constexpr std::uint32_t kMagicianFireball = 0x73010;
// Task record fields: the routine word, the view depth, the full life
// (16-bit) and the attack place (signed byte, negative: none).
constexpr std::uint32_t kRoutine = 0x0, kDepth = 0x40, kFullLife = 0x72, kAttackPlace = 0x2E7;
// A tracked speed above this (depth units a frame) approaches; it arrives
// at this depth.
constexpr float kApproaching = 0.02f, kArrivalDepth = 20;
// Draws before the scan of a pick.
constexpr int kDraws = 12;

// A prompt's first byte as the letter rules compare it.
std::uint8_t lowered(char c) {
  // Every byte outside ASCII compares as 0, which is also what firstLetter gives for an empty
  // string, so two prompts that begin with such bytes count as sharing a letter.
  const auto b = static_cast<std::uint8_t>(c);
  return b >= 0x80 ? 0 : std::uint8_t(std::tolower(b));
}
std::uint8_t firstLetter(const std::string& s) { return s.empty() ? 0 : lowered(s[0]); }

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Appends each word once, in order of first appearance.
void addUnique(Names& out, std::set<std::string>& seen, const Names& words) {
  for (const auto& w : words)
    if (seen.insert(w).second) out.push_back(w);
}

// These categories are the ones newPrompt opens to the long and short word mutators, the text in
// order and the practice picks. The prefix test covers the near, mid and far zombies.
bool wordCategory(const std::string& c) {
  return c == "tough" || c == "captor" || c == "rescue scene" || c == "fireball" || c.starts_with("zombie");
}

}  // namespace

// Gives what follows the first blank of the routine's full name. A name without a blank gives an
// empty string, which matches no name part in isSmall or isCaptor.
std::string nameOf(Runtime& rt, std::uint32_t routine) {
  const std::string full = rt.routineName(routine);
  const auto blank = full.find(' ');
  return blank == std::string::npos ? std::string() : full.substr(blank + 1);
}

bool Typing::isSmall(Runtime& rt, std::uint32_t task) const {
  const std::string name = nameOf(rt, rt.mem.u32(task + kRoutine));
  // An empty configured part is passed over because find would report it in every name and make
  // every target small.
  return std::any_of(config.smallNames.begin(), config.smallNames.end(),
                     [&](const std::string& part) { return !part.empty() && contains(name, part.c_str()); });
}

bool Typing::isCaptor(Runtime& rt, std::uint32_t task) {
  const std::string name = nameOf(rt, rt.mem.u32(task + kRoutine));
  // The search is case-sensitive, hence both spellings of the first part.
  for (const char* part : {"Researcher", "researcher", "BiteAgent", "act7_", "act12_", "act16_"})
    if (contains(name, part)) return true;
  return false;
}

// Returns 0 for near, 1 for mid and 2 for far, the column newPrompt uses in the word length
// tables. The depth, with negatives taken as 0, goes both to the caller and into the target.
int Typing::bandOf(Runtime& rt, Target& target, float& depth) {
  const float z = rt.mem.f32(target.task + kDepth);
  depth = z > 0 ? z : 0;
  target.zAtStart = depth;
  // Seconds until it arrives, by the speed at which the CPU player's tracker
  // sees it approach; one that does not approach never arrives.
  const float speed = bot.speedOf(target.task);
  // Speed is in depth units a frame, so the division by 60 turns frames into seconds: depth 80 at
  // speed 0.5 gives 60 / 0.5 / 60 = 2 seconds. The speed test also keeps a zero speed out of the
  // division.
  const double arrival = speed > kApproaching ? std::max(depth - kArrivalDepth, 0.0f) / speed / 60.0 : 1e9;
  if (depth < config.nearDepth || arrival < config.nearSeconds) return 0;
  // Near needs only one of its two conditions, but far needs all three: a distant, slow target
  // that holds an attack place is still mid.
  if (depth > config.farDepth && arrival > config.farSeconds && rt.mem.s8(target.task + kAttackPlace) < 0) return 2;
  return 1;
}

// Replaces the whole practice set and restarts its counters. The earliest words and letters win
// when the configured limits cut the input, and a negative limit counts as 0. Letters must be
// lowercase, as pick compares them with lowered text.
void Typing::setPractice(const std::vector<std::string>& words, const std::string& letters) {
  practiceList.clear();
  for (const auto& w : words)
    if (!w.empty() && practiceList.size() < std::size_t(std::max(config.practiceWords, 0))) practiceList.push_back(w);
  practiceLetters.clear();
  for (const char c : letters)
    if (c >= 'a' && c <= 'z' && practiceLetters.find(c) == std::string::npos &&
        practiceLetters.size() < std::size_t(std::max(config.practiceKeys, 0)))
      practiceLetters += c;
  practiceOffered = practiceWordPicks = practiceLetterPicks = 0;
}

// Serves the next piece of the text, or returns false without moving the position when it clashes
// with a prompt on screen. The same piece is then offered to the next target, so none is skipped.
bool Typing::textPick(std::uint32_t task, std::string& out) {
  if (texts.empty()) return false;
  if (textPos >= texts.size()) textPos = 0;
  std::string piece = texts[textPos];
  // Reversing comes before the clash test, because the first letter the player will type is the
  // one that must differ.
  if (mutators.reversed) std::reverse(piece.begin(), piece.end());
  for (const auto& [address, t] : targets) {
    if (address == task || t.prompt.empty() || t.shotsLeft != 0) continue;
    if (firstLetter(t.prompt) == firstLetter(piece) || t.prompt == piece) return false;
  }
  out = std::move(piece);
  ++textPicks;
  if (++textPos >= texts.size()) {
    textPos = 0;
    ++textWraps;
  }
  return true;
}

bool Typing::practicePick(const std::vector<std::string>& listNames, int minLetters, int maxLetters,
                          std::uint32_t task, std::string& out) {
  if (practiceList.empty() && practiceLetters.empty()) return false;
  if (config.practiceShare <= 0) return false;
  // The draw gives 0 to 999, so a share of 0.25 lets 0 to 249 through, and a share of 1 or more
  // lets every draw through.
  if (double(rng() % 1000) >= double(config.practiceShare) * 1000) return false;
  // The second random number is drawn only when both words and letters are present. Whichever goes
  // first, the other is tried if it finds nothing.
  const bool lettersFirst = practiceList.empty() || (!practiceLetters.empty() && (rng() & 1) == 1);
  const auto byLetters = [&] {
    if (practiceLetters.empty() || !pick(listNames, minLetters, maxLetters, task, out, nullptr, &practiceLetters))
      return false;
    ++practiceLetterPicks;
    return true;
  };
  const auto byWords = [&] {
    if (practiceList.empty() || !pick(listNames, minLetters, maxLetters, task, out, &practiceList)) return false;
    ++practiceWordPicks;
    return true;
  };
  return lettersFirst ? byLetters() || byWords() : byWords() || byLetters();
}

// Returns true only for a word that passed every rule. An unrestricted call fills out even when it
// returns false, while a restricted one (practice words or focus letters) then leaves it
// untouched, so practicePick can try its other way and newPrompt can fall back to a plain pick.
bool Typing::pick(const std::vector<std::string>& listNames, int minLetters, int maxLetters, std::uint32_t task,
                  std::string& out, const std::vector<std::string>* onlyWords, const std::string* focusLetters) {
  const bool restricted = onlyWords != nullptr || focusLetters != nullptr;
  Names candidates;
  std::set<std::string> seen;
  if (onlyWords) {
    addUnique(candidates, seen, *onlyWords);
  } else {
    for (const auto& name : listNames)
      if (const auto l = lists.find(name); l != lists.end()) addUnique(candidates, seen, l->second);
  }
  if (!restricted && candidates.empty()) {
    // Every list but the boss sentences (unless a boss sentence was asked
    // for), then the longest list, then a word of last resort.
    const auto isBoss = [&](const std::string& name) {
      return std::find(config.bossLists.begin(), config.bossLists.end(), name) != config.bossLists.end();
    };
    // Only the first requested name decides whether boss sentences may join the fallback.
    const bool bossAsked = !listNames.empty() && isBoss(listNames[0]);
    for (const auto& [name, words] : lists)
      if (bossAsked || !isBoss(name)) addUnique(candidates, seen, words);
    if (candidates.empty()) {
      const Names* longest = nullptr;
      for (const auto& [name, words] : lists)
        if (!longest || words.size() > longest->size()) longest = &words;
      if (longest) addUnique(candidates, seen, *longest);
    }
    if (candidates.empty()) {
      out = "zombie";
      return false;
    }
  }
  if (mutators.reversed)
    for (auto& c : candidates) std::reverse(c.begin(), c.end());

  // The length window widens by a letter on each side per pass.
  Names qualifiers;
  // With bounds 4 and 6 the passes accept 4 to 6 letters, then 3 to 7, then 2 to 8, stopping at
  // the first that finds a word. Restricted picks give up after three, so practice does not stray
  // far from the asked length. A bound below 1 is not applied.
  const int passes = restricted ? 3 : 20;
  for (int j = 0; j < passes && qualifiers.empty(); ++j)
    for (const auto& c : candidates) {
      const auto n = std::int64_t(c.size());
      if (minLetters >= 1 && n < std::int64_t(minLetters) - j) continue;
      if (maxLetters >= 1 && n > std::int64_t(maxLetters) + j) continue;
      if (focusLetters &&
          std::none_of(c.begin(), c.end(), [&](char b) { return focusLetters->find(char(lowered(b))) != std::string::npos; }))
        continue;
      qualifiers.push_back(c);
    }
  if (qualifiers.empty()) {
    if (restricted) return false;
    // No length fitted, so every candidate is allowed. This also keeps the count used as a divisor
    // below above zero.
    qualifiers = candidates;
  }

  // What the screen already shows.
  Names onScreen;
  std::set<std::uint8_t> inUse;
  for (const auto& [address, t] : targets) {
    if (address == task || t.prompt.empty() || t.shotsLeft != 0) continue;
    onScreen.push_back(t.prompt);
    inUse.insert(firstLetter(t.prompt));
  }
  // A target that interrupts while another is locked must avoid every letter still to be typed
  // there, not just a first letter. With "table" locked and two letters typed, b, l and e are
  // refused, so a key that continues the locked word cannot also begin this one.
  if (const auto self = targets.find(task); self != targets.end() && self->second.interrupts && locked != 0 &&
                                            locked != task) {
    if (const auto lock = targets.find(locked); lock != targets.end())
      for (std::size_t i = lock->second.typed; i < lock->second.prompt.size(); ++i)
        inUse.insert(lowered(lock->second.prompt[i]));
  }
  // While quick keys are on, their letters are kept for the one-letter prompts that newPrompt
  // gives quick targets.
  const auto quickLetter = [&](const std::string& w) {
    return config.quickKeys && (firstLetter(w) == std::uint8_t(config.quickLeft) ||
                                firstLetter(w) == std::uint8_t(config.quickRight));
  };
  // The accepted test reads this flag by reference, so clearing it later relaxes the second round
  // of draws.
  bool recentRule = config.recentWords > 0;
  const auto accepted = [&](const std::string& w) {
    if (w.empty() || inUse.contains(firstLetter(w)) || quickLetter(w)) return false;
    if (std::find(onScreen.begin(), onScreen.end(), w) != onScreen.end()) return false;
    return !recentRule || std::find(recentPicks.begin(), recentPicks.end(), w) == recentPicks.end();
  };

  const std::uint64_t k = qualifiers.size();
  std::uint64_t scanStart = 0;
  const auto draw = [&]() -> const std::string* {
    for (int d = 0; d < kDraws; ++d)
      if (const auto& w = qualifiers[rng() % k]; accepted(w)) return &w;
    // The scan starts at a random place and wraps round, visiting each qualifier once. A null
    // result therefore proves that no qualifier is acceptable, which random draws alone could not.
    scanStart = rng() % k;
    for (std::uint64_t i = 0; i < k; ++i)
      if (const auto& w = qualifiers[(scanStart + i) % k]; accepted(w)) return &w;
    return nullptr;
  };
  const std::string* chosen = draw();
  // Repeating a recent word is preferred to sharing a first letter on screen, so the recent rule
  // is the one given up.
  if (!chosen && !restricted && config.recentWords > 0) {
    recentRule = false;
    chosen = draw();
  }
  if (chosen) {
    out = *chosen;
    // Picks with a maximum of one letter are not remembered. Past the limit the oldest word is
    // forgotten first.
    if (config.recentWords > 0 && maxLetters != 1) {
      recentPicks.push_back(out);
      while (recentPicks.size() > std::size_t(config.recentWords)) recentPicks.pop_front();
    }
    return true;
  }
  if (restricted) return false;
  // Nothing passed: the scan's first word, moved off the quick keys' letters.
  std::uint64_t at = scanStart;
  // The word taken here may share a letter or even its whole text with a prompt on screen. If
  // every qualifier starts with a quick key's letter, the loop ends and the last one looked at is
  // used.
  for (std::uint64_t i = 1; i < k && quickLetter(qualifiers[at]); ++i) at = (scanStart + i) % k;
  out = qualifiers[at];
  return false;
}

// Settles category, lists and bounds from the target first, then lets the mutators and the word
// level change them, and only then draws the prompt and counts it. The later steps depend on the
// category chosen first.
std::string Typing::newPrompt(Runtime& rt, Target& target) {
  const TypingConfig& c = config;
  const int d = std::clamp(difficulty, 0, 4);
  const int chapterIndex = rt.mem.s8(port::A::kChapter);
  // From the configured chapter on, lengths come from one difficulty higher: 3 becomes 4, and 4
  // stays 4. Some categories keep using the plain difficulty d.
  const int e = std::clamp(chapterIndex + 1 >= c.longerFromChapter ? d + 1 : d, 0, 4);
  const int fullLife = rt.mem.s16(target.task + kFullLife);
  const bool toughLife = fullLife >= c.toughHp;
  const auto bounds = [](const std::int32_t (&min)[5], const std::int32_t (&max)[5], int i) {
    return std::pair{min[i], max[i]};
  };

  std::string category;
  // Holds list names and hides the word lists of the same name that pick searches.
  Names lists;
  int minLetters = 0, maxLetters = 0;
  const auto set = [&](const char* cat, Names l, std::pair<int, int> b) {
    category = cat;
    lists = std::move(l);
    std::tie(minLetters, maxLetters) = b;
  };
  const auto near = [&](int i) { return std::pair{c.wordLettersMin[i][0], c.wordLettersMax[i][0]}; };
  // Both ends are the near minimum, so captors and rescue scenes ask for exactly that length.
  const auto nearOnly = std::pair{c.wordLettersMin[d][0], c.wordLettersMin[d][0]};
  // The first match wins, so the role outranks size, and size outranks life. A tough target in
  // band 0 falls past its own branch and may still become a captor or rescue scene target.
  if (target.role == 1) {
    if (target.routine == kMagicianFireball && !target.quick)
      set("fireball", c.wordLists, near(d));
    else
      set("projectile", {c.smallList}, bounds(c.projectileLettersMin, c.projectileLettersMax, d));
  } else if (target.role == 3) {
    Names l = c.wordLists;
    l.push_back(c.itemList[e]);
    set("item", std::move(l), {c.wordLettersMin[e][1], c.wordLettersMax[e][1]});
  } else if (target.role == 2) {
    set("boss", c.bossLists, bounds(c.bossLettersMin, c.bossLettersMax, d));
  } else if (target.small) {
    const bool bat = contains(nameOf(rt, rt.mem.u32(target.task + kRoutine)), "bat_");
    set(bat ? "bat" : "small", {c.smallList}, bounds(c.smallLettersMin, c.smallLettersMax, d));
  } else if (toughLife && target.band >= 1) {
    set("tough", {c.toughList[e]}, bounds(c.toughLettersMin, c.toughLettersMax, e));
  } else if (isCaptor(rt, target.task)) {
    set("captor", c.wordLists, nearOnly);
  } else if (hostageOnScreen) {
    set("rescue scene", c.wordLists, nearOnly);
  } else {
    // A tough zombie that is near gets a far zombie's word.
    const int band = toughLife ? 2 : std::clamp(target.band, 0, 2);
    static constexpr const char* kZombie[] = {"zombie near", "zombie mid", "zombie far"};
    set(kZombie[band], c.wordLists, {c.wordLettersMin[e][band], c.wordLettersMax[e][band]});
  }

  // Taken before " text" may be appended to the category, since "tough text" would no longer
  // match.
  const bool words = wordCategory(category);
  if (!target.quick && words) {
    // Long words win when both mutators are on. A far maximum of 8 becomes the range 8 to 11, or
    // for tough targets their own maximum up to 4 more.
    if (mutators.longWords) {
      if (category == "tough") {
        minLetters = c.toughLettersMax[e];
        maxLetters = minLetters + 4;
      } else {
        lists = c.wordLists;
        minLetters = c.wordLettersMax[e][2];
        maxLetters = minLetters + 3;
      }
    } else if (mutators.shortWords) {
      lists = c.wordLists;
      minLetters = maxLetters = c.wordLettersMin[d][0];
    }
  }
  // Only a negative level acts here. Level -2 turns 5 to 8 letters into 3 to 6, while a tough
  // target moves by 4 and gets 2 to 4. The floor stops the minimum at 2, but never raises one that
  // was already lower.
  if (!target.quick && wordLevel < 0 && words && category != "fireball") {
    const int step = category == "tough" ? 2 * wordLevel : wordLevel;
    const int floor = std::min(minLetters, 2);
    minLetters = std::max(minLetters + step, floor);
    maxLetters = std::max(maxLetters + step, minLetters);
  }

  std::string prompt;
  if (target.quick) {
    prompt.assign(1, target.x < 0 ? c.quickLeft : c.quickRight);
    lists = {"quick"};
    minLetters = maxLetters = 1;
  } else if (words) {
    // Counted for every word prompt while practice is set, even when the text in order then serves
    // it.
    if (!practiceList.empty() || !practiceLetters.empty()) ++practiceOffered;
    if (textPick(target.task, prompt)) {
      category += " text";
      lists = {"text"};
    } else if (!practicePick(lists, minLetters, maxLetters, target.task, prompt)) {
      pick(lists, minLetters, maxLetters, target.task, prompt);
    }
  } else {
    pick(lists, minLetters, maxLetters, target.task, prompt);
  }

  target.category = category;
  target.pickList = lists;
  target.pickMin = minLetters;
  target.pickMax = maxLetters;
  // A single list gives its own name, and several are counted together under the category.
  target.listName = lists.size() == 1 ? lists[0] : category;
  const auto letters = std::uint32_t(prompt.size());
  for (auto* lengths : {&listLengths[target.listName], &stats.promptLengths[category],
                        &chapterStats.promptLengths[category]}) {
    lengths->prompts += 1;
    lengths->letters += letters;
  }
  return prompt;
}

}  // namespace vesk::game
