// The boss fight in the per-tick step: a boss carries a sentence, and only
// the sentence in front can be typed, while sentences are open. Each
// sentence has a window that grows with its length and runs only while it
// is in front; typing enough of the sentence during a strike's warning
// blocks the strike and earns a counter shot.
#include <algorithm>
#include <cstdio>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"

namespace vesk::game {
namespace {

// Task record fields: the life and the full life (16-bit).
constexpr std::uint32_t kLife = 0x70, kFullLife = 0x72;
constexpr std::uint64_t kLatchFrames = 60;
// How the sentence in front is chosen: the locked one, then one being
// typed, then one whose boss is alive, then the greater threat.
constexpr double kLockedScore = 10'000'000, kTypedScore = 1'000'000, kAliveScore = 100'000;
// A counter shot is shown this long.
constexpr std::uint64_t kCounterFrames = 30;

constexpr int kBoss = 2;

}  // namespace

bool Typing::sentenceTypable(const Target& target) const {
  return target.role == kBoss && target.task == bossMain && now >= sentenceFrom;
}

void Typing::restSentences(Runtime& rt) {
  if (now >= bossRestUntil) return;
  for (auto it = targets.begin(); it != targets.end();) {
    if (it->second.role != kBoss) {
      ++it;
      continue;
    }
    if (locked == it->first) locked = 0;
    release(rt, it->second);
    it = targets.erase(it);
  }
}

void Typing::frontSentence(Runtime& rt) {
  auto& mem = rt.mem;
  const int d = std::clamp(difficulty, 0, 4);

  bossMain = 0;
  double best = 0;
  for (const auto& [task, t] : targets) {
    if (t.role != kBoss || t.prompt.empty()) continue;
    const bool recent = t.lastSeen != 0 && now <= t.lastSeen + kLatchFrames;
    if (!t.seen && !recent && locked != task && t.typed == 0) continue;
    double score = t.threat;
    if (locked == task) score += kLockedScore;
    if (t.typed > 0) score += kTypedScore;
    if (mem.s16(task + kLife) > 0 && mem.s16(task + kFullLife) > 0) score += kAliveScore;
    if (bossMain == 0 || score > best) {
      bossMain = task;
      best = score;
    }
  }

  // A window runs only while its sentence is in front, or being typed, and
  // sentences are open.
  for (auto& [task, t] : targets)
    if (t.role == kBoss && !((task == bossMain || t.typed > 0) && now >= sentenceFrom)) t.firstSeen = now;

  const auto front = targets.find(bossMain);
  Target* const main = bossMain != 0 && front != targets.end() ? &front->second : nullptr;

  // Enough letters of a window that began with the strike block it.
  if (strikeTask != 0 && !strikeBlocked && (strikeEnd != 0 || now < letGoUntil) && main != nullptr &&
      main->firstSeen >= strikeStart && main->typed >= std::size_t(std::max(config.bossBlockLetters[d], 0))) {
    strikeBlocked = true;
    blockTick = now;
    ++strikesBlocked;
    // Past its warning the counter shot comes at once; during it, when the
    // warning ends.
    counterShotAt = strikeEnd == 0 ? now : 0;
    if (trace)
      std::printf("frame %llu: QWEL boss strike blocked (\"%s\", %zu typed)\n", (unsigned long long)now,
                  main->prompt.c_str(), main->typed);
  }

  if (counterShotAt != 0 && now >= counterShotAt) {
    counterShotAt = 0;
    if (main != nullptr) {
      main->bossShots += 1;
      main->nextShotAt = now;
      counterAt = now;
      counterUntil = now + kCounterFrames;
    }
  }

  for (auto& [task, t] : targets) {
    if (t.role != kBoss || t.shotsLeft != 0 || t.prompt.empty()) continue;
    if (t.firstSeen + windowFrames(t) >= now) continue;
    // The window passed: the boss strikes at its next chance, and the
    // sentence is replaced.
    if (t.typed == 0) {
      if (sentenceDoneAt < t.firstSeen) windowMissed = true;
    } else {
      ++stats.windowsMissed;
      ++chapterStats.windowsMissed;
      windowMissed = true;
      if (wordTrace)
        std::printf("frame %llu: QWEL boss window missed (\"%s\", %zu / %zu typed)\n", (unsigned long long)now,
                    t.prompt.c_str(), t.typed, t.prompt.size());
    }
    if (locked == task) locked = 0;
    t.prompt = newPrompt(rt, t);
    t.typed = 0;
    t.firstKeyTime = -1;
    t.firstSeen = now;
    skipPunct(t);
  }
}

void Typing::sentenceFlags() {
  sentenceSeen = std::any_of(targets.begin(), targets.end(),
                             [](const auto& entry) { return entry.second.role == kBoss && entry.second.seen; });
  if (sentenceSeen) sentenceSeenAt = now;
  const bool worded = std::any_of(targets.begin(), targets.end(), [](const auto& entry) {
    return entry.second.role == kBoss && !entry.second.prompt.empty();
  });
  if (!worded) {
    windowMissed = false;
    letGoUntil = 0;
    noSentenceSince = 0;
  }
}

}  // namespace vesk::game
