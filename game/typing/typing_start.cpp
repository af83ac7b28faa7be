// The life of one typing game: its start, its variants, the cancel key,
// whether typing counts, and the close of each chapter.
#include <algorithm>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "game/typing/typing_layout.h"
#include "game/typing/typing_text.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using A = port::A;

// The variants in list order with their names.
constexpr struct {
  // csv() and parse() both walk this one table, so a single row gives a variant its written name
  // and its switch together.
  const char* name;
  bool TypingMutators::*flag;
} kMutatorNames[] = {
    {"long", &TypingMutators::longWords},     {"short", &TypingMutators::shortWords},
    {"onelife", &TypingMutators::oneLife},    {"nobackspace", &TypingMutators::noBackspace},
    {"double", &TypingMutators::doubleSpeed}, {"reverse", &TypingMutators::reversed},
};

}  // namespace

// Names come out in table order, whatever order they were set in. With both lengths set the text
// is "long,short", which parse() reads back as short alone.
std::string TypingMutators::csv() const {
  std::string text;
  for (const auto& v : kMutatorNames) {
    if (!(this->*v.flag)) continue;
    if (!text.empty()) text += ",";
    text += v.name;
  }
  return text;
}

// Names must match exactly, case included; an item that matches no row is passed over silently.
TypingMutators TypingMutators::parse(const std::string& text) {
  TypingMutators m;
  for (const auto& item : typing::splitList(text))
    for (const auto& v : kMutatorNames) {
      if (item != v.name) continue;
      m.*v.flag = true;
      // Long and short words exclude each other: the later one wins.
      if (v.flag == &TypingMutators::longWords) m.shortWords = false;
      if (v.flag == &TypingMutators::shortWords) m.longWords = false;
    }
  return m;
}

// Clears the state of one game only. The settings, word lists, texts and textPos that load() sets
// up are not touched, so a restart needs no reload.
void Typing::start(int newDifficulty, std::uint64_t seed) {
  // Out-of-range values are pulled to the nearest end: 7 becomes 4 and -1 becomes 0.
  difficulty = std::clamp(newDifficulty, 0, 4);
  rng.seed(seed);
  targets.clear();
  keys.clear();
  shots.clear();
  labels.clear();
  // 0 stands for no locked target; cancel() relies on it.
  locked = 0;
  combo = 0;
  chapters.clear();
  chapterOver = false;
  popups.clear();
  listLengths.clear();
  recentPicks.clear();
  textPicks = textWraps = 0;
  bossLifeLeft.clear();
  bossHpUntil = 0;
  clock = 0;
  lastHitFrame = 0;
  shifted = false;
  cleanWords = wordLevel = 0;
  hitCount = 0;
  smallWordsTyped = goneAtLastLetter = shotsNeverLanded = 0;
  resumeTask = 0;
  follows.clear();
  lastWordTime = 0;
  cooldown.clear();
  hitHolds.clear();
  sentenceFrom = emptySince = 0;
  reachedScreen = 0;
  windowMissed = sentenceSeen = false;
  sentenceSeenAt = 0;
  letGoTask = 0;
  letGoUntil = noSentenceSince = nextStrikeAt = strikeStart = counterAt = counterUntil = 0;
  strikeTask = 0;
  strikeEnd = counterShotAt = 0;
  strikeBlocked = false;
  sentenceDoneAt = bossRestUntil = 0;
  quickTyped = quickIgnored = keysIgnored = groupsFormed = groupKills = pickupsCollected = 0;
  stats = TypingStats{};
  chapterStats = TypingStats{};
  // chapterEnd() stores chapter + 1, so chapters count from 0 here and from 1 in the records.
  chapter = -1;
  chapterEnded = false;
  shortestHitGap = UINT32_MAX;
  // After each frame.
  promptChecks.clear();
  checksSeen = checksTimely = checksLate = checksMissing = 0;
  hitsByName.clear();
  hitsFreshBox = hitsStaleBox = 0;
  lastAttackFrame = blockTick = 0;
  bossDamaged = false;
  attacksBegun = 0;
  preyStart.clear();
  aimAt.clear();
  projPos.clear();
  // INT_MIN marks that no base count was taken; chapterEnd() then skips its subtraction.
  peopleBase = INT_MIN;
  beforeFirstSentence = true;
}

// Lets go of the locked target and forgets its typed letters; the target itself stays, and letters
// and misses already counted remain. True only when a lock was released, which includes a lock
// whose target is already gone from the map.
bool Typing::cancel() {
  if (mutators.noBackspace || locked == 0) return false;
  if (const auto t = targets.find(locked); t != targets.end()) {
    t->second.typed = 0;
    t->second.firstKeyTime = -1;
  }
  locked = 0;
  return true;
}

bool Typing::inPlay(Runtime& rt) const {
  auto& mem = rt.mem;
  // Every word read lies on one page of work memory.
  if (mem.host(A::kMode) == nullptr) return false;
  // All conditions must hold together; the first that fails ends the test.
  return mem.u16(A::kMode) == 4 && mem.u16(A::kSubMode) == 2 && mem.u8(A::kLetterboxTarget) == 2 &&
         rt.letterbox == 0 && mem.u32(A::kShotsLive) != 0 && rt.clearState.active == 0 &&
         (mem.u8(A::kModeFlags) & 0x20) == 0 && mem.u32(A::kSeats) == 5;
}

// Completes the chapter's record, adds its rescue counts to the game's totals, stores it and
// begins an empty one. Each call appends a record, so it must run once per chapter.
void Typing::chapterEnd(Runtime& rt) {
  auto& mem = rt.mem;
  chapterStats.chapter = chapter + 1;
  chapterStats.rescued = mem.s16(A::kHostagesRescued);
  // The counter is measured against the base: 12 now with a base of 5 gives 7 people for this
  // chapter.
  if (peopleBase != INT_MIN) chapterStats.rescueTotal = mem.s16(typing::kPeopleAppeared) - peopleBase;
  peopleBase = INT_MIN;
  // A boss that was seen counts as beaten once the chapter closes.
  chapterStats.bossBeaten = chapterStats.bossSeen;
  stats.rescueTotal += chapterStats.rescueTotal;
  stats.rescued += chapterStats.rescued;
  chapters.push_back(chapterStats);
  // Must follow push_back, which copies the finished record.
  chapterStats = TypingStats{};
  chapterOver = true;
}

}  // namespace vesk::game
