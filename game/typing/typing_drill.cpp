// The practice drill: words slide across seven lanes of an empty screen and
// the player types them before they reach the far side. Its words are
// targets under their drill ids, its boxes the typing state's labels, its
// counters the same statistics as a game's. Also the two simulated typists.
#include "game/typing/typing_drill.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"

namespace vesk::game {
namespace {

// Drill units: words start 200 to a side and are lost past 201 on the other.
constexpr float kStartX = 200, kLostX = 201, kRun = 400;
// Seven lanes from y 110 downward, 36 apart; a lane is busy while a word on
// it is still this near its edge.
constexpr int kLanes = 7;
constexpr float kTopLane = 110, kLaneGap = 36, kBusyX = 120;
// A box nearer the far side than this share of the run is urgent.
constexpr float kUrgentShare = 0.8f;
// Ticks shown for a key or a lock that is not on the box.
constexpr std::int32_t kFar = 1000;
constexpr float kDrillDepth = 50;

// Inverse of the height drillTick gives a word: y 38 is 72 below the top lane, so lane 2. The
// clamp keeps the result a valid index for busy, whatever the height.
int laneOf(float y) {
  return std::clamp(int(std::lround((kTopLane - y) / kLaneGap)), 0, kLanes - 1);
}

// Bytes from 0x80 up become 0, so the result can index a table of 128 entries such as seenFirst.
std::uint8_t lowerByte(char c) {
  const auto b = static_cast<std::uint8_t>(c);
  return b >= 0x80 ? 0 : std::uint8_t(std::tolower(b));
}

// The keyboard's three letter rows.
constexpr const char* kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};

// The row holding c and c's place in it; null when none holds it.
const char* rowOf(char c, std::size_t& at) {
  // strchr also matches the terminating null, so a zero character would be found at the end of the
  // first row without this test.
  if (c == 0) return nullptr;
  for (const char* row : kRows)
    if (const char* p = std::strchr(row, c)) {
      at = std::size_t(p - row);
      return row;
    }
  return nullptr;
}

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// The variable is read once, and its mere presence counts, whatever its value.
bool letThrowTrace() {
  static const bool on = std::getenv("VESK_QWEL_LETTHROW") != nullptr;
  return on;
}

}  // namespace

// Falls back to the ordinary word lists when practiceList is empty. Clearing targets and the lock
// together matters, since drillTick looks the locked id up without testing that it exists.
void Typing::drillStart(bool fromMisses) {
  drillOn = true;
  drillFromMisses = fromMisses && !practiceList.empty();
  drillTotal = std::max(1, config.drillWords);
  drillShown = drillDone = drillLost = drillClashes = drillRepeats = drillSeq = 0;
  drillNext = 0;
  drillLostWords.clear();
  drillSpeed.clear();
  drillRecent.clear();
  targets.clear();
  labels.clear();
  locked = 0;
}

// The counters and drillLostWords are left alone, so the results can still be read until the next
// drillStart.
void Typing::drillEnd() {
  drillOn = false;
  targets.clear();
  labels.clear();
  locked = 0;
}

// The order within a tick is serve, type, slide, count clashes, rebuild the boxes. A word served
// now can already be typed and moves its first step in this same tick.
void Typing::drillTick(Audio* audio, double ms) {
  if (!drillOn) return;
  const int d = std::clamp(difficulty, 0, 4);
  now += 1;
  clock += ms;

  // Serving a word.
  if (drillShown < std::uint32_t(drillTotal) && targets.size() < std::size_t(std::max(1, config.drillOnScreen)) &&
      (targets.empty() || now >= drillNext)) {
    // Ids start at 1 because locked uses 0 for no word.
    const std::uint32_t id = ++drillSeq;
    Target& w = targets[id];
    w.task = id;
    w.listName = "practice";
    std::string word;
    bool chosen = false;
    if (drillFromMisses) {
      chosen = pick(config.wordLists, 0, 0, id, word, &practiceList);
      if (!chosen) {
        // The second try runs with recentPicks empty, so a short practice list is not held back by
        // it. Swapping back restores the old history and drops anything the retry put there.
        std::deque<std::string> kept;
        kept.swap(recentPicks);
        chosen = pick(config.wordLists, 0, 0, id, word, &practiceList);
        recentPicks.swap(kept);
      }
    }
    if (!chosen) chosen = textPick(id, word);
    if (!chosen) {
      // drillShown has not yet counted this word, so remainder 4 makes the 5th, 10th and 15th
      // words the tough ones.
      if (drillShown % 5 == 4)
        pick({config.toughList[d]}, config.toughLettersMin[d], config.toughLettersMax[d], id, word);
      else
        pick(config.wordLists, config.wordLettersMin[d][1], config.wordLettersMax[d][2], id, word);
      // The search comes before the push, or each word would count as a repeat of itself.
      if (std::find(drillRecent.begin(), drillRecent.end(), word) != drillRecent.end()) ++drillRepeats;
      drillRecent.push_back(word);
      while (drillRecent.size() > std::size_t(std::max(1, config.recentWords))) drillRecent.pop_front();
    }
    w.prompt = word;
    const bool leftward = (rng() & 1) != 0;
    w.x = leftward ? kStartX : -kStartX;

    bool busy[kLanes] = {};
    // placeholder
    for (const auto& [other, o] : targets)
      if (other != id && std::fabs(o.x) > kBusyX) busy[laneOf(o.y)] = true;
    // The search starts at a random lane and wraps: a draw of 5 with lanes 5 and 6 busy gives lane
    // 0. With every lane busy the draw itself stands and words may overlap.
    const int draw = int(rng() % kLanes);
    int lane = draw;
    for (int i = 0; i < kLanes; ++i)
      if (!busy[(draw + i) % kLanes]) {
        lane = (draw + i) % kLanes;
        break;
      }
    w.y = kTopLane - kLaneGap * float(lane);

    // Longer words get more time. At 0.5 s a letter plus 3 s, a six-letter word has 6 s, which is
    // 360 ticks and a step of about 1.11. The floor of one tick keeps the division from meeting
    // zero.
    const float life = float(word.size()) * config.drillPerLetter[d] + config.drillSeconds[d];
    const float step = kRun / std::max(1.0f, life * 60);
    // The sign also records the side the word came from; the key, slide and box steps below read
    // it to find the starting edge.
    drillSpeed[id] = leftward ? -step : step;
    w.firstSeen = now;
    w.promptTime = clock;
    ++drillShown;
    // In single precision, as the gap is kept: 1.8 s is 108 ticks.
    drillNext = now + std::uint64_t(std::min(std::max(0.0f, config.drillGap[d]) * 60.0f, 1e12f));
  }

  // Keys.
  const std::vector<std::uint32_t> typedKeys = std::move(keys);
  // A moved-from vector has no promised contents, so it is emptied explicitly before new keys
  // gather.
  keys.clear();
  for (const std::uint32_t c : typedKeys) {
    // Both shift values are updated before the stray-key test, so the state stays right even for
    // keys that reach no word.
    const bool afterShift = shifted;
    shifted = shiftedKey(c);
    if (targets.empty()) {
      ++strayKeys;
      continue;
    }
    const auto missed = [&] {
      stats.misses += 1;
      chapterStats.misses += 1;
      combo = 0;
      missFrame = std::uint32_t(now);
    };
    Target* lock = nullptr;
    // With no lock, a first letter takes the matching word that has travelled farthest, not the
    // one nearest an edge. At x 50 a leftward word has covered 150 and a rightward one 250, so the
    // rightward one wins.
    if (locked == 0) {
      float farthest = -1;
      for (auto& [id, w] : targets) {
        if (w.prompt.empty() || !same(std::uint8_t(w.prompt[0]), c)) continue;
        const float along = std::fabs(w.x - (drillSpeed[id] < 0 ? kStartX : -kStartX));
        if (along > farthest) {
          farthest = along;
          lock = &w;
        }
      }
      // No word was expected here, so the miss goes into the totals but not into the tables by key
      // and by word.
      if (lock == nullptr) {
        missed();
        soundTo(audio, "miss");
        continue;
      }
      locked = lock->task;
      lockSince = now;
    } else {
      // The lookup throws for an unknown id, so every step that removes the locked word must also
      // reset locked.
      lock = &targets.at(locked);
      const std::uint8_t expected = std::uint8_t(lock->prompt[lock->typed]);
      if (!keyMatches(expected, c, afterShift)) {
        missed();
        const std::uint8_t e = lowerByte(char(expected));
        for (TypingStats* s : {&stats, &chapterStats}) {
          s->keyMisses[e & 0x7F] += 1;
          s->wordMisses[lock->prompt] += 1;
        }
        soundTo(audio, "miss");
        // Remembered until the word is done, when it keeps the word from adding to the combo.
        lock->missed = true;
        continue;
      }
    }
    // The key that takes the lock falls through to here as well, so it counts as the word's first
    // letter.
    stats.letters += 1;
    chapterStats.letters += 1;
    if (lock->firstKeyTime < 0) lock->firstKeyTime = clock;
    lock->typed += 1;
    skipPunct(*lock);
    soundTo(audio, "key");
    keyFrame = now;
    keyTask = lock->task;
    // Tested after skipPunct, so that any move it makes to typed can also complete the word.
    if (lock->typed < lock->prompt.size()) continue;
    stats.words += 1;
    chapterStats.words += 1;
    ++drillDone;
    if (!lock->missed) {
      combo += 1;
      stats.maxCombo = std::max(stats.maxCombo, combo);
    }
    soundTo(audio, "ding");
    // The speed goes first, because lock points into targets and must not be used once its entry
    // is erased.
    drillSpeed.erase(lock->task);
    targets.erase(lock->task);
    locked = 0;
  }
  // Time counts only while a word is still locked after this tick's keys; a word begun and
  // finished within one tick adds none.
  if (locked != 0) {
    stats.typingMs += ms;
    chapterStats.typingMs += ms;
  }

  // Sliding.
  for (auto it = targets.begin(); it != targets.end();) {
    const float step = drillSpeed[it->first];
    Target& w = it->second;
    w.x += step;
    // The limit itself is not yet a loss: at one unit a tick a leftward word stands at -201 after
    // 401 ticks and is lost on the 402nd.
    if (!(step < 0 ? w.x < -kLostX : w.x > kLostX)) {
      ++it;
      continue;
    }
    ++drillLost;
    drillLostWords[w.prompt] += 1;
    combo = 0;
    // The lock must go with the word, or the next key would look up an id that is no longer there.
    if (locked == it->first) locked = 0;
    soundTo(audio, "miss");
    drillSpeed.erase(it->first);
    it = targets.erase(it);
  }

  // Words that begin with a letter an earlier word on the screen has.
  bool seenFirst[128] = {};
  // This adds up over ticks: three words sharing a first letter add 2 in every tick they are
  // together on the screen.
  for (const auto& [id, w] : targets) {
    const std::uint8_t key = w.prompt.empty() ? std::uint8_t(' ') : lowerByte(w.prompt[0]);
    drillClashes += seenFirst[key] ? 1 : 0;
    seenFirst[key] = true;
  }

  labels.clear();
  for (const auto& [id, w] : targets) {
    Label l;
    l.task = id;
    l.x = w.x;
    l.y = w.y;
    l.text = w.prompt;
    l.typed = w.typed;
    l.locked = locked == id;
    // A negative time means no countdown, and Typist::tick skips such boxes when it looks for the
    // nearest attack.
    l.windowLeft = l.attackLeft = -1;
    const float startX = drillSpeed[id] < 0 ? kStartX : -kStartX;
    // Urgent begins after 320 units, so a leftward word turns urgent once it is past x -120.
    l.urgent = std::fabs(w.x - startX) / kRun > kUrgentShare;
    l.sinceKey = keyTask == id ? std::int32_t(std::min<std::uint64_t>(now - keyFrame, kFar)) : kFar;
    l.sinceLock = l.locked ? std::int32_t(std::min<std::uint64_t>(now - lockSince, kFar)) : kFar;
    l.depth = kDrillDepth;
    l.groupSize = 1;
    labels.push_back(std::move(l));
  }
  // The locked box moves to the front, and the stable sort leaves the others in the order targets
  // gave them.
  std::stable_sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.locked && !b.locked; });
}

char typoOf(char ch, std::uint64_t r) {
  const char c = char(std::tolower(static_cast<unsigned char>(ch)));
  std::size_t at = 0;
  const char* row = rowOf(c, at);
  if (row == nullptr) return char('a' + r % 26);
  const std::size_t last = std::strlen(row) - 1;
  std::size_t to = r % 2 == 0 ? (at == 0 ? 0 : at - 1) : std::min(at + 1, last);
  // At a row's end the wanted step stays in place, so the other neighbour is taken: q gives w for
  // an even r, and p gives o for an odd one. The result is lower case even for a capital.
  if (to == at) to = at == 0 ? 1 : at - 1;
  return row[to];
}

Typist::Typist(std::uint64_t seed, float wpm_, float accuracy_)
    : rng(seed * 0x9E3779B97F4A7C15ull + 99), wpm(wpm_), accuracy(accuracy_) {}

void Typist::tick(Runtime& rt, const Typing& typing, double ms, const std::function<void(std::uint32_t)>& press) {
  ticks += 1;
  clockMs += ms;
  const auto& boxes = typing.labels;
  // Out of play the reaction times start over, but ticks and clockMs run on, so a pause already
  // set still ends on time.
  if (!typing.inPlay(rt) || boxes.empty()) {
    keyTimer = 0;
    stuckSince = -1;
    seen.clear();
    return;
  }
  // Rebuilding the map from the present boxes forgets those that left; a box that returns needs
  // the full reaction time again.
  std::map<std::uint32_t, double> still;
  for (const auto& b : boxes) {
    const auto was = seen.find(b.task);
    still[b.task] = was == seen.end() ? clockMs : was->second;
  }
  seen.swap(still);

  // At 60 words a minute this is 150 + 250 = 400 ms; the floor of 10 words a minute limits it to
  // 1150 ms.
  const double reaction = 9000.0 / std::max(10.0f, wpm) + 250;
  const auto eligible = [&](const Typing::Label& b) {
    double wait = reaction;
    // With the trace switch set, boxes of throwers wait 6 s and those of kind 3 wait 1.5 s, in
    // place of the reaction time.
    if (letThrowTrace()) {
      const std::string name = nameOf(rt, rt.mem.u32(b.task));
      const bool thrower = name.find("throw") != std::string::npos || name.find("kind32") != std::string::npos ||
                           name.find("carry") != std::string::npos || name.find("iron_ball") != std::string::npos;
      if (b.kind == 0 && thrower) wait = 6000;
      if (b.kind == 3) wait = 1500;
    }
    return clockMs - seen[b.task] >= wait;
  };

  const bool anyLocked = std::any_of(boxes.begin(), boxes.end(), [](const auto& b) { return b.locked; });
  if (typing.locked != 0 && !anyLocked) {
    // A word under way whose box went: drop it after a second.
    if (stuckSince < 0) stuckSince = clockMs;
    if (clockMs - stuckSince >= 1000) {
      press(27);
      stuckSince = -1;
      keyTimer = 0;
    }
    return;
  }
  stuckSince = -1;

  if (ticks < pauseUntil) return;
  keyTimer += ms;
  // Counts five keys to a word, so 60 words a minute gives a key every 200 ms.
  const double interval = 60000.0 / (std::max(1.0f, wpm) * 5);
  if (keyTimer < interval) return;
  // The remainder carries over to keep the average speed, but at most one interval of it: after a
  // 1000 ms tick at 200 ms a key, one further key is due at once, not four.
  keyTimer = std::min(interval, keyTimer - interval);

  const Typing::Label* lastLocked = nullptr;
  for (const auto& b : boxes)
    if (b.locked) lastLocked = &b;
  // Order of choice: a fresh interrupting box, unless the locked one interrupts too; the locked
  // box; the soonest attack with at most 2 left; the first box not of kind 3; then any box past
  // its reaction time.
  const Typing::Label* box = nullptr;
  if (lastLocked == nullptr || !lastLocked->interrupts)
    for (const auto& b : boxes)
      if (b.interrupts && !b.locked && b.typed == 0 && eligible(b)) {
        box = &b;
        break;
      }
  if (box == nullptr) box = lastLocked;
  if (box == nullptr)
    for (const auto& b : boxes)
      if (eligible(b) && b.attackLeft >= 0 && b.attackLeft <= 2 && (box == nullptr || b.attackLeft < box->attackLeft))
        box = &b;
  if (box == nullptr)
    for (const auto& b : boxes)
      if (eligible(b) && b.kind != 3) {
        box = &b;
        break;
      }
  if (box == nullptr)
    for (const auto& b : boxes)
      if (eligible(b)) {
        box = &b;
        break;
      }
  if (box == nullptr || box->typed >= box->text.size()) return;

  char ch = box->text[box->typed];
  if (typing.difficulty < typing.config.caseFromDifficulty) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  const float draw = std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
  std::uint32_t key = static_cast<std::uint8_t>(ch);
  // Only letters are mistyped; at accuracy 0.95 that is about one in twenty.
  if (draw >= accuracy && isLetter(ch)) key = static_cast<std::uint8_t>(typoOf(ch, rng()));
  press(key);
  if (box->typed + 1 >= box->text.size()) {
    // The pause ends 5 to 15 ticks ahead and follows the attempt at a last letter, even when that
    // key was a typo.
    pauseUntil = ticks + rng() % 11 + 5;
    keyTimer = 0;
  }
}

std::uint32_t QwelDrillTypist::next(const Typing& typing) {
  calls += 1;
  for (const auto& b : typing.labels) firstCall.try_emplace(b.task, calls);
  // At 60 ticks a second, 70 words a minute earn about 0.097 of a key a call, so one key in
  // roughly ten calls. The cap of 1.5 prevents a burst after an idle spell.
  budget = std::min(1.5, budget + double(wpm) * 5 / 60 / 60);
  if (budget < 1) return 0;
  const Typing::Label* best = nullptr;
  for (const auto& b : typing.labels) {
    // A box must have been present for more than 20 calls before it is considered, the locked one
    // included.
    if (calls - firstCall[b.task] <= 20) continue;
    if (b.locked) {
      best = &b;
      break;
    }
    if (best == nullptr || (b.urgent && !best->urgent) || std::fabs(b.x) > std::fabs(best->x)) best = &b;
  }
  if (best == nullptr || best->typed >= best->text.size()) return 0;
  budget -= 1;
  char ch = best->text[best->typed];
  // Scales the 64-bit draw to the range from 0 to 1.
  const double draw = double(rng()) * 0x1p-64;
  if (double(accuracy) < draw && isLetter(ch)) {
    std::size_t at = 0;
    const char lower = char(std::tolower(static_cast<unsigned char>(ch)));
    // Unlike typoOf this goes right only and wraps around the row, so p becomes q.
    if (const char* row = rowOf(lower, at)) ch = row[(at + 1) % std::strlen(row)];
  }
  return static_cast<std::uint8_t>(ch);
}

}  // namespace vesk::game
