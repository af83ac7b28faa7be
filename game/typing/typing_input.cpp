// The typing mode's tick after the scan: every word's attack timer, the keys
// typed since the last tick (locking a target, quick keys, interrupts,
// misses), the holds that keep a target alive while its word is typed, the
// one shot a tick that reaches the game, and what the frame that follows
// needs: the boss lives and slowed projectiles for the step after it, and
// the carriers' throw hold.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using A = port::A;

// Task record fields.
constexpr std::uint32_t kRoutine = 0x0, kGeneration = 0x8, kPosX = 0x20, kPosY = 0x24, kPosZ = 0x28,
                        kDepth = 0x40, kFlags = 0x58, kLife = 0x70, kFullLife = 0x72, kEngaged = 0x2E7,
                        kThrowState = 0x2EC;
// Flag bits that mark a task hit this frame by seat 0.
constexpr std::uint32_t kHitBySeat0 = 0x102;
// A life no shot takes in one go.
constexpr std::int16_t kHeldLife = 30000;
// An enemy this far and not engaged waits out its attack wait first.
constexpr float kFarUnengaged = 45;
// Enemies of this full life or less get no shot for a letter.
constexpr std::int16_t kFragileLife = 10;
// Scores that pick the target a key goes to.
constexpr float kProjectileFirst = 10000, kTypedFirst = 5000;
// Frames between a finished target's strikes; an item's shots.
constexpr std::uint64_t kStrikeGap = 10, kItemShotGap = 6;
// Boss life records are kept this long after a boss shot.
constexpr std::uint64_t kBossHpFrames = 8;

bool isThrownThing(const std::string& name) {
  return name == "flying_axe_frame" || name == "held_object_flight" || name == "held_object_throw_flight";
}
// Keys above 127 become 0, which also keeps std::tolower within the range it accepts.
std::uint8_t lowerKey(std::uint32_t c) { return c > 127 ? 0 : std::uint8_t(std::tolower(int(c))); }

}  // namespace

// Sets the start and the due frame of an attack once for each target of role 0 that has a prompt;
// a nonzero attackStart keeps later ticks from moving them.
void Typing::attackTiming(Runtime& rt) {
  auto& mem = rt.mem;
  const int d = std::clamp(difficulty, 0, 4);
  const float perLetter = config.attackPerLetter[d];
  for (auto& [task, t] : targets) {
    if (t.role != 0 || t.prompt.empty() || t.attackStart != 0) continue;
    // In hold mode 1, a target that is unseen, or far, not engaged and not small, gets no timer
    // until its attack wait has run from firstSeen.
    if (config.attackHold == 1 &&
        (!t.seen || (mem.s8(task + kEngaged) < 0 && mem.f32(task + kDepth) >= kFarUnengaged && !t.small)) &&
        now < t.firstSeen + framesOf(config.attackWait[d]))
      continue;
    t.attackStart = now;
    // The min keeps the unsigned subtraction from wrapping should typed ever exceed the prompt's
    // length.
    float letters = float(t.prompt.size() - std::min(t.typed, t.prompt.size()));
    if (t.extraWords > 0) letters *= 2;
    // The time covers a base wait plus the letters still to type: a wait of 3 s and 6 letters at
    // 0.5 s each give 6 s, or 9 s when extraWords doubles the letters.
    const float seconds = (t.small ? config.smallWait[d] : config.attackWait[d]) + letters * perLetter;
    t.attackDue = now + dueAfter(seconds);
    // Attacks come one after another: after the latest one due.
    const float gap = t.small ? config.smallQueue[d] : letters * perLetter + config.attackQueue[d];
    // A small target queues only with a setting above 0. For the others 0 still queues, spaced by
    // the letters alone, and a negative setting turns queueing off.
    if (t.small ? !(config.smallQueue[d] > 0) : !(config.attackQueue[d] >= 0)) continue;
    // Small targets queue among themselves and so do the others. Targets timed earlier in this
    // same loop already count, so several that appear in one tick are spaced too.
    std::uint64_t latest = 0;
    for (const auto& [other, o] : targets)
      if (other != task && o.role == 0 && o.small == t.small && !o.prompt.empty() && o.shotsLeft == 0 &&
          o.attackDue > now)
        latest = std::max(latest, o.attackDue);
    // The queue can only delay an attack. With the latest due at frame 400 and a gap of 60 frames,
    // a due frame of 430 becomes 460 and one of 500 stays.
    if (latest != 0) t.attackDue = std::max(t.attackDue, latest + framesOf(gap));
  }
}

// Expects a key already found to match. It counts as one letter although skipPunct may move typed
// further: with punctuation skipped, the "a" of "a-b" takes typed from 0 to 2.
void Typing::takeKey(Runtime& rt, Target& lock) {
  lock.lettersTyped += 1;
  stats.letters += 1;
  chapterStats.letters += 1;
  // A firstKeyTime of -1 means the word has not been started, so only its first key sets the time.
  if (lock.firstKeyTime == -1) lock.firstKeyTime = clock;
  lock.typed += 1;
  skipPunct(lock);
  sound(rt, "key");
  keyFrame = now;
  keyTask = lock.task;
  if (lock.typed < lock.prompt.size()) {
    // A letter's shot makes a sturdy enemy flinch; anything else just
    // sounds the shot.
    if (lock.role == 0 && !lock.small && rt.mem.s16(lock.task + kFullLife) > kFragileLife && shots.empty())
      shots.push_back({lock.task, lock.generation, 1});
    else
      shotSound(rt);
    return;
  }
  // Reached only when typed has arrived at the prompt's end, including when skipPunct passed the
  // last characters.
  finished(rt, lock);
  if (lock.role == 2) shotSound(rt);
}

// Ends the streak and sets the frame that the HUD's miss line counts from. Without soundAlways, a
// miss is silent while no labels are shown.
void Typing::miss(Runtime& rt, bool soundAlways) {
  stats.misses += 1;
  chapterStats.misses += 1;
  combo = 0;
  missFrame = std::uint32_t(now);
  if (soundAlways || !labels.empty()) sound(rt, "miss");
}

// Returns true when the key is used up, either by finishing a quick word or by being ignored.
// False tells takeKeys to treat it as an ordinary letter.
bool Typing::quickKey(Runtime& rt, std::uint32_t c, Target* lock) {
  Target* best = nullptr;
  float bestScore = 0;
  for (auto& [task, t] : targets) {
    if (!t.quick || !lockable(t) || t.shotsLeft != 0 || t.leader != 0 || t.prompt.empty() ||
        lowerKey(std::uint8_t(t.prompt[0])) != lowerKey(c))
      continue;
    // The bonus puts projectiles ahead of other quick targets unless their threats differ by more
    // than 10000; among equals in role the higher threat wins.
    const float score = (t.role == 1 ? kProjectileFirst : 0) + t.threat;
    if (best == nullptr || score > bestScore) {
      best = &t;
      bestScore = score;
    }
  }
  if (best != nullptr) {
    // The whole quick word at once.
    best->lettersTyped += 1;
    stats.letters += 1;
    chapterStats.letters += 1;
    best->firstKeyTime = clock;
    best->typed = best->prompt.size();
    quickTyped += 1;
    sound(rt, "key");
    keyFrame = now;
    keyTask = best->task;
    if (trace)
      std::printf("frame %llu: QWEL quick %c: %X %s\n", (unsigned long long)now, char(c), best->task,
                  best->prompt.c_str());
    finished(rt, *best);
    // The lock goes back to the word the player was on, so a quick key in the middle of a word
    // does not lose it.
    locked = lock != nullptr ? lock->task : 0;
    return true;
  }
  // Nothing quick on that side: the key may still begin another word.
  if (lock == nullptr)
    for (const auto& [task, t] : targets)
      if (!t.quick && lockable(t) && t.shotsLeft == 0 && t.typed == 0 && !t.prompt.empty() && t.role != 2 &&
          same(std::uint8_t(t.prompt[0]), c))
        return false;
  // An ignored quick key is not a miss: the streak and the miss counts stay as they are.
  quickIgnored += 1;
  if (trace) std::printf("frame %llu: QWEL quick %c: nothing on that side (ignored)\n", (unsigned long long)now, char(c));
  return true;
}

void Typing::takeKeys(Runtime& rt) {
  // A moved-from vector has no promised contents, so keys is cleared explicitly before the next
  // tick fills it.
  const std::vector<std::uint32_t> typedKeys = std::move(keys);
  keys.clear();
  for (const std::uint32_t c : typedKeys) {
    // The old value is read before the update, so a shifted key helps only the key right after it.
    // The member keeps its value between ticks, so the pair may arrive in two ticks.
    const bool afterShift = shifted;
    shifted = shiftedKey(c);
    // With nothing shown and nothing locked there is nothing to get wrong, so the key costs no
    // streak.
    if (labels.empty() && locked == 0) {
      keysIgnored += 1;
      continue;
    }
    if (c == 0 || c > 127) {
      miss(rt, false);
      continue;
    }
    Target* lock = nullptr;
    // A lock is dropped when its target is gone or already has shots left to fire, which leaves
    // the key free to pick a new word.
    if (const auto l = targets.find(locked); locked != 0 && l != targets.end() && l->second.shotsLeft == 0)
      lock = &l->second;
    else
      locked = 0;

    const char lowered = char(lowerKey(c));
    if (config.quickKeys && lowered != 0 && (lowered == config.quickLeft || lowered == config.quickRight)) {
      // The word being typed comes first: if "q" is a quick key and the locked word's next letter
      // is also q, the key goes to that word.
      const bool lockTakes = lock != nullptr && !lock->quick && lock->typed < lock->prompt.size() &&
                             same(std::uint8_t(lock->prompt[lock->typed]), c);
      if (!lockTakes && quickKey(rt, c, lock)) continue;
    }

    if (lock == nullptr) {
      float bestScore = 0;
      for (auto& [task, t] : targets) {
        if (!lockable(t) || t.shotsLeft != 0 || t.quick || t.typed >= t.prompt.size() ||
            !same(std::uint8_t(t.prompt[t.typed]), c))
          continue;
        if (t.role == 2 && !sentenceTypable(t)) continue;
        // A word already begun gains 5000, so its next letter tends to resume it rather than start
        // another. The comparison above is with prompt[typed], not with the first letter.
        const float score = (t.typed > 0 ? kTypedFirst : 0) + t.threat;
        if (lock == nullptr || score > bestScore) {
          lock = &t;
          bestScore = score;
        }
      }
      if (lock == nullptr) {
        if (trace)
          std::printf("frame %llu: QWEL miss %c (nothing to lock onto, %zu shown)\n", (unsigned long long)now, char(c),
                      labels.size());
        miss(rt, false);
        continue;
      }
      locked = lock->task;
    }

    // A target just picked above passes at once, as same() already held. The leniency after a
    // shifted key therefore applies to a locked word and not to the choice of a target.
    if (lock->typed < lock->prompt.size() && keyMatches(std::uint8_t(lock->prompt[lock->typed]), c, afterShift)) {
      takeKey(rt, *lock);
      continue;
    }

    // A wrong key on the lock may begin the word of something more urgent.
    Target* interrupt = nullptr;
    // Only a seen interrupting target with nothing typed qualifies, and the key must be its first
    // letter. The highest threat wins.
    for (auto& [task, t] : targets) {
      if (&t == lock || !t.interrupts || !t.seen || t.shotsLeft != 0 || t.typed != 0 || t.prompt.empty() ||
          !same(std::uint8_t(t.prompt[0]), c))
        continue;
      if (interrupt == nullptr || t.threat > interrupt->threat) interrupt = &t;
    }
    if (interrupt != nullptr) {
      if (trace)
        std::printf("frame %llu: QWEL interrupt: %X \"%s\" over %X\n", (unsigned long long)now, interrupt->task,
                    interrupt->prompt.c_str(), lock->task);
      // When one interrupting word is replaced by another, resumeTask is left alone, so it still
      // names the ordinary word that was broken off first.
      if (!lock->interrupts) resumeTask = lock->task;
      locked = interrupt->task;
      takeKey(rt, *interrupt);
      continue;
    }
    // A wrong key neither moves typed nor drops the lock; the player goes on from the same letter.
    lock->missed = true;
    lock->misses += 1;
    // Counted under the letter that was expected, not the one pressed, with case folded. Entry 0
    // takes characters above 127 and a prompt with no letter left.
    const std::uint8_t expected = lock->typed < lock->prompt.size() ? lowerKey(std::uint8_t(lock->prompt[lock->typed])) : 0;
    for (TypingStats* s : {&stats, &chapterStats}) {
      s->keyMisses[expected] += 1;
      s->wordMisses[lock->prompt] += 1;
    }
    miss(rt, true);
  }
}

// A held target with nothing typed is let go. One in progress gets its high life again, so damage
// taken meanwhile does not kill it; the test for life above 0 keeps a dead one from being revived.
void Typing::holdAfterKeys(Runtime& rt) {
  for (auto& [task, t] : targets) {
    if (!t.holding || t.shotsLeft != 0) continue;
    if (t.typed == 0)
      release(rt, t);
    else if (isObject(rt, t) && rt.mem.s16(task + kLife) > 0)
      rt.mem.set16(task + kLife, std::uint16_t(kHeldLife));
  }
}

// Tries boss shots, then queued letter shots, then finished targets, and returns at the first shot
// that fires, so at most one reaches the game in a tick.
void Typing::shootOnce(Runtime& rt) {
  auto& mem = rt.mem;
  quickKill = 0;
  for (auto& [task, t] : targets) {
    if (!(t.bossShots > 0 || (!beforeFirstSentence && now < t.bossShotsUntil)) || now < t.nextShotAt) continue;
    // The part is aimed at only while its task runs and its generation still matches, since a
    // reused record would be something else. Otherwise the shot goes to the target itself.
    const bool part = t.partTask != 0 && mem.u32(t.partTask + kRoutine) != 0 &&
                      mem.u32(t.partTask + kGeneration) == t.partGeneration;
    if (!fire(rt, part ? Shot{t.partTask, t.partGeneration, 0} : Shot{task, t.generation, 0})) continue;
    // Shots in the bossShotsUntil window may come with bossShots at 0, and the max keeps the count
    // from going negative: 3 becomes 2, 0 stays 0.
    t.bossShots = std::max(t.bossShots, 1) - 1;
    t.nextShotAt = now + std::uint64_t(std::max(config.bossShotGap, 1));
    bossHpUntil = now + kBossHpFrames;
    return;
  }

  while (!shots.empty()) {
    const Shot shot = shots.front();
    // The shot leaves the queue before it is tried, so one that cannot fire is dropped and the
    // next gets its chance in the same tick.
    shots.erase(shots.begin());
    if (fire(rt, shot)) return;
  }

  // Projectiles and small enemies go first; the second pass takes the rest.
  for (const bool quickPass : {true, false})
    for (auto it = targets.begin(); it != targets.end(); ++it) {
      Target& t = it->second;
      if (t.shotsLeft <= 0 || (t.role == 1 || t.small) != quickPass) continue;
      if (killShot(rt, t)) return;
    }
}

// Returns true only when a shot fired, which ends the tick's shooting; false lets shootOnce try
// the next target. shotsLeft counts attempts, and at 0 the target is given up.
bool Typing::killShot(Runtime& rt, Target& t) {
  auto& mem = rt.mem;
  if (t.role == 3) {
    // Returning before the decrement means that waiting out the gap costs the item no attempt.
    if ((t.killingShots > 0 || t.itemHits > 0) && now < t.nextShotAt) return false;
    t.nextShotAt = now + kItemShotGap;
    t.shotsLeft -= 1;
    const std::int16_t life = mem.s16(t.task + kLife), fullLife = mem.s16(t.task + kFullLife);
    // Life is cut to 1 beforehand so that a single point of damage is enough.
    if (fullLife > 0 && life > 1) mem.set16(t.task + kLife, 1);
    const bool fired = fire(rt, {t.task, t.generation, 0});
    if (!fired || t.killingShots >= 2) {
      // An item that a shot does not open is given its hit.
      t.itemHits += 1;
      mem.set32(t.task + kFlags, mem.u32(t.task + kFlags) | kHitBySeat0);
      if (trace)
        std::printf("frame %llu: QWEL item hit given %X %s\n", (unsigned long long)now, t.task,
                    nameOf(rt, mem.u32(t.task + kRoutine)).c_str());
    }
    if (t.shotsLeft == 0) giveUp(rt, t);
    return fired;
  }

  // Spent on each call, even one that only waits for the next strike, so it also limits how many
  // ticks the target is pursued.
  t.shotsLeft -= 1;
  const bool quickKind = t.role == 1 || t.small;
  bool tried = false;
  if (t.killingShots == 0) {
    tried = true;
    if (fire(rt, {t.task, t.generation, 0})) {
      // The follow-up strike waits 1 frame for projectiles and small enemies and 3 for others; a
      // projectile is also struck at once and then waits 10.
      t.nextKillShotAt = now + (quickKind ? 1 : 3);
      if (quickKind) quickKill = t.task;
      if (t.role == 1) {
        strike(rt, t);
        t.nextKillShotAt = now + kStrikeGap;
      }
      return true;
    }
    // After a failed first shot the strike is due now, so the block below delivers it in this same
    // call.
    if (t.nextKillShotAt == 0) t.nextKillShotAt = now;
  }
  // Others are struck again every 10 frames while attempts last; a quick kind with lastStrike set
  // gets no more here.
  if ((t.killingShots > 0 || tried) && t.nextKillShotAt != 0 && now >= t.nextKillShotAt &&
      !(quickKind && t.lastStrike != 0)) {
    strike(rt, t);
    if (quickKind) t.lastStrike = now;
    t.nextKillShotAt = now + kStrikeGap;
  }
  if (t.shotsLeft == 0) {
    if (quickKind) shotsNeverLanded += 1;
    giveUp(rt, t);
  }
  return false;
}

// Lists living bosses and decoys for 8 frames after a boss shot. Clearing first leaves the list
// empty outside that window, and the generation lets a reused record be told apart.
void Typing::bossLives(Runtime& rt) {
  bossHp.clear();
  if (now >= bossHpUntil) return;
  for (const std::uint32_t task : rt.depthObjects) {
    const int kind = bot.kind(rt, task);
    const std::int16_t life = rt.mem.s16(task + kLife);
    if ((kind == TypingBot::kBoss || kind == TypingBot::kDecoy) && life > 0)
      bossHp.push_back({task, rt.mem.u32(task + kGeneration), life});
  }
}

void Typing::afterHooks(Runtime& rt) {
  auto& mem = rt.mem;
  const int d = std::clamp(difficulty, 0, 4);
  // A carrier whose attack is held does not throw.
  if (config.attackHold != 0)
    for (const auto& [task, t] : targets) {
      if (t.role != 0 || !t.seen) continue;
      const std::string name = nameOf(rt, mem.u32(task + kRoutine));
      if ((name == "kind32_carry_wait" || name == "kind32_throw_wait") && mem.s32(task + kThrowState) < 2 &&
          holds(task))
        mem.set32(task + kThrowState, 2);
    }

  preFrameByte = mem.u8(A::kSeatTargets);
  preFrameWord = mem.s32(A::kInvuln);

  projPos.clear();
  // Speeds are clamped to at most 1, so this can slow a projectile but not speed it up; a factor
  // of exactly 1 is not recorded below.
  const float f = std::clamp(config.projectileSpeed[d], 0.1f, 1.0f);
  for (const auto& [task, t] : targets) {
    if (t.role != 1) continue;
    const std::string name = nameOf(rt, mem.u32(task + kRoutine));
    const bool ball = name == "iron_ball_follow";
    const float factor = ball ? std::clamp(config.ballSpeed[d], 0.05f, 1.0f) : f;
    // An iron ball is slowed even without a prompt, while other projectiles need one. Positions
    // are kept as raw 32-bit words, so no bits change.
    if ((!ball && t.prompt.empty()) || !t.seen || t.shotsLeft != 0 || !(factor < 1) || isThrownThing(name)) continue;
    projPos.push_back({task, t.generation, mem.u32(task + kPosX), mem.u32(task + kPosY), mem.u32(task + kPosZ), factor});
  }

  // Compared once after all of the tick's keys, so a lock that changes and returns within one tick
  // does not restart lockSince.
  if (locked != lockSeen) {
    lockSeen = locked;
    lockSince = now;
  }
}

}  // namespace vesk::game
