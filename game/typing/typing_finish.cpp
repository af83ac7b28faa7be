// A finished word: its statistics, combo, kill grade and points, the next
// prompt of a target that takes more than one, a boss sentence's share of
// the boss's life, and the kill shots that follow. Then the trigger pulls
// that turn a queued shot into seat 0's gun input, and the forced hit
// reactions of targets that cannot be shot.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using A = port::A;

// Task record fields.
constexpr std::uint32_t kRoutine = 0x0, kGeneration = 0x8, kFlags = 0x58, kState = 0x5C, kLife = 0x70,
                        kFullLife = 0x72;
// Flag bits that mark a task hit this frame by seat 0.
constexpr std::uint32_t kHitBySeat0 = 0x102;
// Seat 0's score word in its player record.
constexpr std::uint32_t kScore = A::kSeats + 8;
// The final boss's routine: its sentences count more.
constexpr std::uint32_t kMagicianFrame = 0x71010;
// A life no shot takes in one go: a target held alive while it is typed.
constexpr std::int16_t kHeldLife = 30000;
// Hits of a finished small target or projectile are held this long.
constexpr std::uint64_t kHarmlessFrames = 900;
// Screen margin of an aim point across.
constexpr float kAimMargin = 248;

// Whole names are compared; strike destroys these outright instead of marking them hit.
bool isThrownThing(const std::string& name) {
  return name == "flying_axe_frame" || name == "held_object_flight" || name == "held_object_throw_flight";
}

// Kill shots tried for a finished target, one a tick.
std::int32_t killShotsFor(const Typing::Target& t) {
  if (t.role == 1) return 90;
  if (t.role == 3) return 12;
  return t.small ? 90 : 180;
}

// The life a boss keeps after one sentence's share of its full life; a
// sliver below a third of a share goes with it.
std::int32_t afterSentence(std::int32_t life, std::int32_t fullLife, int sentences) {
  // The share is rounded up so that the given number of sentences is enough: 100 in 3 sentences
  // gives 34. A life of 42 would leave 8, below 34 / 3 = 11, so it drops to -26. Callers clamp the
  // negative result; sentences must be at least 1.
  const std::int32_t share = (fullLife + sentences - 1) / sentences;
  std::int32_t left = life - share;
  if (left < share / 3) left -= share;
  return left;
}

const char* roleWord(const Typing::Target& t) {
  switch (t.role) {
    case 1: return "projectile";
    case 2: return "boss";
    case 3: return "item";
    default: return t.small ? "small" : "enemy";
  }
}

// Any letter not listed counts as an F. The pointer leads into s and is valid only as long as s
// is.
std::uint32_t* gradeCounter(TypingStats& s, char grade) {
  switch (grade) {
    case 'S': return &s.gradeS;
    case 'A': return &s.gradeA;
    case 'B': return &s.gradeB;
    case 'C': return &s.gradeC;
    case 'D': return &s.gradeD;
    default: return &s.gradeF;
  }
}

// The index into config.rankPoints. An F gives 5, so it earns points only if that table has a
// sixth entry.
std::size_t gradeIndex(char grade) {
  static constexpr char kOrder[] = "SABCD";
  for (std::size_t i = 0; i < 5; ++i)
    if (kOrder[i] == grade) return i;
  return 5;
}

// A score the signed score word holds: a sum past its top stays there
// instead of wrapping to a negative score.
std::int32_t clampedScore(std::int64_t sum) { return std::int32_t(std::clamp<std::int64_t>(sum, 0, INT32_MAX)); }

// The sum is made in 64 bits before the clamp, so it cannot overflow on the way; negative points
// stop at a score of 0.
void addScore(Runtime& rt, std::int64_t points) {
  rt.mem.set32(kScore, std::uint32_t(clampedScore(std::int64_t(rt.mem.s32(kScore)) + points)));
}

}  // namespace

// Statistics, combo and grade come first, while the target still holds the finished prompt and its
// times. Then the lock is released, and the target either gets another prompt (boss, tough enemy)
// or is set up for its kill shots.
void Typing::finished(Runtime& rt, Target& target) {
  auto& mem = rt.mem;
  const double elapsed = target.firstKeyTime >= 0 ? clock - target.firstKeyTime : 0;
  for (TypingStats* s : {&stats, &chapterStats}) {
    s->words += 1;
    if (target.role == 2) s->bossWords += 1;
    // A fastestMs of 0 means no record yet. Prompts under three characters are left out, as are
    // those with no measured time.
    if (elapsed > 0 && target.prompt.size() >= 3 && (s->fastestMs == 0 || s->fastestMs > elapsed)) {
      s->fastestMs = elapsed;
      s->fastestWord = target.prompt;
    }
  }

  // A word with misses neither adds to the combo nor clears it here.
  if (!target.missed) {
    combo += 1;
    stats.maxCombo = std::max(stats.maxCombo, combo);
    chapterStats.maxCombo = std::max(chapterStats.maxCombo, combo);
    // The bonus grows with the combo up to the cap: a bonus of 10 with a cap of 20 pays 200 at
    // combo 35.
    if (config.comboBonus > 0)
      addScore(rt, std::int64_t(config.comboBonus) * std::min<std::int64_t>(std::max(config.comboCap, 1), combo));
  }

  // The increment stands last in the condition, so words count only while wordLevel is negative
  // and only for role 0 targets that are not quick. Once wordLevel reaches 0 the counting stops.
  if (wordLevel < 0 && target.role == 0 && !target.quick && ++cleanWords >= config.wordLevelWords) {
    wordLevel += 1;
    cleanWords = 0;
  }

  char grade = 0;
  // A boss is graded for each sentence, any other target only on its last word. extraWords is
  // lowered further down, so the first word of a two-word enemy still sees 1 here and its letters
  // carry over to the final grade.
  if (target.role == 2 || target.extraWords == 0) {
    const std::uint32_t typedLetters = target.lettersTyped;
    const bool quickKind = target.role == 1 || target.small;
    // Projectiles and small targets count as at least three letters, so a very short word is not
    // graded as slow typing.
    float letters = quickKind ? float(std::max<std::uint32_t>(typedLetters, 3)) : float(typedLetters);
    float factor = 1;
    if (config.keyCostGrade && !target.quick && typedLetters > 0) {
      const float cost = keyEffort(target.prompt, difficulty >= config.caseFromDifficulty, factor);
      // Only the last prompt is weighed by effort; letters of earlier words still count one each.
      // With 11 letters typed, 6 of them in this prompt at a cost of 7.5, the sum is 12.5.
      letters = std::max(quickKind ? 3.0f : 1.0f, cost + letters - float(target.prompt.size()));
    }
    // Time runs from the later of the previous word's end and this prompt's start, so waiting
    // behind another word costs nothing. Ten letters in 2 s are 60 words a minute before factor.
    // The 50 ms floor avoids a division by zero.
    const double minutes = std::max(clock - std::max(lastWordTime, target.promptTime), 50.0) / 60000.0;
    const float speed = float(factor * (letters / 5) / minutes);
    // Misses are weighed against all keys: 18 letters with 2 misses give 90. With neither, the
    // accuracy is 100.
    const float accuracy =
        typedLetters + target.misses == 0 ? 100.0f : float(typedLetters) * 100.0f / float(typedLetters + target.misses);
    grade = killGrade(accuracy, speed);
    *gradeCounter(stats, grade) += 1;
    *gradeCounter(chapterStats, grade) += 1;
    const std::size_t i = gradeIndex(grade);
    if (i < config.rankPoints.size() && config.rankPoints[i] > 0) addScore(rt, config.rankPoints[i]);
    popups.push_back({target.x, target.y, std::uint8_t(grade), now, target.role == 2});
    // Starts the next sentence of a boss from a clean count; its grade must not include this one.
    target.lettersTyped = 0;
    target.misses = 0;
    target.promptTime = clock;
  }

  // Must follow the grade, which measures from the previous value; set earlier, every word would
  // be timed at the 50 ms floor.
  lastWordTime = clock;
  sound(rt, "ding");
  if (wordTrace) {
    std::string graded;
    if (grade != 0) graded = std::string(" grade ") + grade;
    std::printf("frame %llu: QWEL typed \"%s\" (%s, %s, %.2f s%s), combo %u%s\n", (unsigned long long)now,
                target.prompt.c_str(), roleWord(target), target.listName.c_str(), elapsed / 1000.0,
                target.missed ? ", with misses" : "", combo, graded.c_str());
  }

  locked = 0;
  // Goes back to a word that was set aside, provided it still exists, has letters typed and is not
  // already being shot. Otherwise no word is locked.
  if (resumeTask != 0 && resumeTask != target.task)
    if (const auto r = targets.find(resumeTask); r != targets.end() && r->second.typed > 0 && r->second.shotsLeft == 0)
      locked = resumeTask;
  resumeTask = 0;
  // Cleared only now, because the combo and the trace above still needed them.
  target.missed = false;
  target.firstKeyTime = -1;

  // Only a boss sentence restarts firstSeen; a tough enemy's second word keeps the time the enemy
  // first appeared.
  const auto nextPrompt = [&](bool sentence) {
    target.prompt = newPrompt(rt, target);
    target.typed = 0;
    if (sentence) target.firstSeen = now;
    skipPunct(target);
  };

  if (target.role == 2) {
    const std::int32_t life = mem.s16(target.task + kLife), fullLife = mem.s16(target.task + kFullLife);
    const int n = bossSentencesFor(rt, target.task);
    // The generation tells whether the record still belongs to the boss the sentence was for, and
    // the life values must make sense before a share is taken.
    if (fullLife > 0 && life > 0 && fullLife >= life && mem.u32(target.task + kGeneration) == target.generation) {
      const std::int32_t left = afterSentence(life, fullLife, n);
      target.lifeLeft = std::max(left, 0);
      // The record keeps at least 1 life even when lifeLeft is 0, so the boss does not reach zero
      // by this write; more shots are queued for that case.
      mem.set16(target.task + kLife, std::uint16_t(std::max(left, 1)));
      target.bossShots += left > 0 ? 1 : config.bossShots;
      if (trace)
        std::printf("frame %llu: QWEL boss %X sentence: hp %d -> %d (of %d, %d sentences)\n", (unsigned long long)now,
                    target.task, life, left, fullLife, n);
    } else {
      // The sentence's boss has gone: its share goes to the first other
      // boss or decoy that still has life.
      std::uint32_t other = 0;
      // Takes the first match in the order of depthObjects, not the one with the most life.
      for (const std::uint32_t task : rt.depthObjects) {
        if (task == target.task) continue;
        const int kind = bot.kind(rt, task);
        if (kind != TypingBot::kBoss && kind != TypingBot::kDecoy) continue;
        const std::int32_t h = mem.s16(task + kLife), f = mem.s16(task + kFullLife);
        if (f > 0 && h > 0 && f >= h) {
          other = task;
          break;
        }
      }
      if (other == 0) {
        target.bossShots += config.bossShots;
      } else {
        const std::int32_t h = mem.s16(other + kLife), f = mem.s16(other + kFullLife);
        const int m = bossSentencesFor(rt, other);
        const std::int32_t left = afterSentence(h, f, m);
        mem.set16(other + kLife, std::uint16_t(std::max(left, 1)));
        bossLifeLeft[other] = std::max(left, 0);
        // Task and generation are kept together, so a later reuse of the record can be told from
        // this one.
        target.partTask = other;
        target.partGeneration = mem.u32(other + kGeneration);
        target.bossShots += left > 0 ? 1 : config.bossShots;
        // -1 marks a share taken from another boss that lives on, which selects the 180-frame
        // window below; 0 means that its life is used up.
        target.lifeLeft = left > 0 ? -1 : 0;
        if (trace)
          std::printf("frame %llu: QWEL boss %X sentence on %X: hp %d -> %d (of %d, %d sentences)\n",
                      (unsigned long long)now, target.task, other, h, left, f, m);
      }
    }
    beforeFirstSentence = false;
    sentenceDoneAt = now;
    sentenceFrom = now + framesOf(config.bossRest[difficulty]);
    // 60 frames while life remains, 1200 when it is used up, 180 for a negative lifeLeft.
    target.bossShotsUntil = now + (target.lifeLeft > 0 ? 60 : target.lifeLeft == 0 ? 1200 : 180);
    nextPrompt(true);
    return;
  }

  if (target.extraWords >= 1) {
    // A tough enemy's first word: one real shot, then its second word.
    target.extraWords -= 1;
    // Letter 0 marks a real shot, which fire does not turn into a harmless flinch.
    shots.push_back({target.task, target.generation, 0});
    nextPrompt(false);
    return;
  }
  const std::uint32_t routine = mem.u32(target.task + kRoutine);
  const std::uint16_t state = mem.u16(target.task + kState);
  if (target.role == 1 || target.small) {
    smallWordsTyped += 1;
    // These numbers label the follow entry and pick the counter: 0 bat, 1 projectile, 2 other
    // small target; items use 3 below.
    const std::int32_t kind = target.category == "bat" ? 0 : target.category == "projectile" ? 1 : 2;
    for (TypingStats* s : {&stats, &chapterStats}) {
      if (kind == 0) s->batsTyped += 1;
      else if (kind == 1) s->projectilesTyped += 1;
      else s->smallTyped += 1;
    }
    follows.push_back({target.task, target.generation, routine, state, now + 90, hitCount, kind});
    hitHolds[target.task] = {target.generation, now + kHarmlessFrames};
  } else if (target.role == 3) {
    stats.itemsTyped += 1;
    chapterStats.itemsTyped += 1;
    follows.push_back({target.task, target.generation, routine, state, now + 240, hitCount, 3});
  }
  // While holding is set the record contains the stand-by life of 30000, and the true one is
  // already in savedLife; reading it again would lose it.
  if (!target.holding) target.savedLife = mem.s16(target.task + kLife);
  target.killingShots = 0;
  target.itemHits = 0;
  target.nextKillShotAt = 0;
  // From here a nonzero shotsLeft marks the target as finished: it cannot be resumed, and
  // finishMembers leaves it alone.
  target.shotsLeft = killShotsFor(target);
  finishMembers(rt, target);
}

int Typing::bossSentencesFor(Runtime& rt, std::uint32_t task) const {
  const std::uint32_t routine = rt.mem.u32(task + kRoutine);
  float x = routine == kMagicianFrame ? config.bossFinalX : 1.0f;
  const std::string name = nameOf(rt, routine);
  // The last matching entry wins, and an empty part matches every name. A match replaces the final
  // boss's factor rather than multiplying it.
  for (const auto& [part, value] : config.bossX)
    if (part.empty() || name.find(part) != std::string::npos) x = value;
  // Rounds to the nearest whole number, halves upward: a factor of 1.5 on 3 sentences gives 5. The
  // minimum of 1 protects the division in afterSentence.
  const long n = std::lround(double(x) * std::max(config.bossSentences[difficulty], 1));
  return int(std::max(n, 1L));
}

void Typing::finishMembers(Runtime& rt, Target& target) {
  for (auto& [task, member] : targets) {
    // Members already being shot are skipped, so their remaining count does not start again.
    if (task == target.task || member.leader != target.task || member.shotsLeft != 0) continue;
    if (!member.holding) member.savedLife = rt.mem.s16(task + kLife);
    member.killingShots = 0;
    member.nextKillShotAt = 0;
    member.itemHits = 0;
    member.shotsLeft = killShotsFor(member);
    member.prompt = target.prompt;
    // The member takes the leader's prompt as fully typed, so no letters are left to type on it.
    member.typed = target.prompt.size();
    if (member.role == 1 || member.small) hitHolds[task] = {member.generation, now + kHarmlessFrames};
    groupKills += 1;
    if (trace) std::printf("frame %llu: QWEL group %X goes with %X\n", (unsigned long long)now, task, target.task);
  }
}

Typing::Target* Typing::leaderOf(const Target& target) {
  if (target.leader == 0) return nullptr;
  const auto l = targets.find(target.leader);
  // Groups are one level deep: a leader that follows another does not count. Nor does one with
  // neither a prompt nor shots left.
  if (l == targets.end() || l->second.leader != 0) return nullptr;
  return !l->second.prompt.empty() || l->second.shotsLeft != 0 ? &l->second : nullptr;
}

// All tests that can refuse the shot come before the first write, so a false return leaves the
// target's life and the gun input untouched.
bool Typing::fire(Runtime& rt, const Shot& shot) {
  auto& mem = rt.mem;
  // A zero routine is an empty record, and another generation means that the record now belongs to
  // a different task.
  if (mem.u32(shot.task + kRoutine) == 0 || mem.u32(shot.task + kGeneration) != shot.generation) return false;
  const auto found = targets.find(shot.task);
  Target* target = found == targets.end() ? nullptr : &found->second;

  float x = 0, y = 0;
  bool aimed = false;
  // The first killing shot uses the general aim point, the second body part 0, the third part 1
  // and so on, so that a blocked point is not tried over and over.
  if (target != nullptr && target->role == 0 && target->shotsLeft > 0 && target->killingShots > 0)
    aimed = bot.part(rt, shot.task, target->killingShots - 1, x, y);
  if (!aimed && !bot.aim(rt, shot.task, int(now / 7), x, y, kAimMargin)) return false;
  if (bot.covers(rt, shot.task, x, y)) {
    // A hostage stands in front: the first body part clear of it.
    bool clear = false;
    for (int part = 0; part < 8 && !clear; ++part) {
      float px = 0, py = 0;
      if (bot.part(rt, shot.task, part, px, py) && !bot.covers(rt, shot.task, px, py)) {
        x = px;
        y = py;
        clear = true;
      }
    }
    if (!clear) return false;
  }

  // Read before the changes below, so the trace shows the life as it was before the shot.
  const std::int16_t life = mem.s16(shot.task + kLife), fullLife = mem.s16(shot.task + kFullLife);
  if (target != nullptr && target->role == 0 && fullLife > 0) {
    if (shot.letter != 0 && life > 0) {
      // A letter's shot makes the target flinch; it cannot kill.
      if (!target->holding) {
        // Saved on the first letter only; later ones would read the held value. A life of 80
        // becomes 30000 here and returns to 80 when a real shot comes before the word is finished.
        target->savedLife = life;
        target->holding = true;
      }
      mem.set16(shot.task + kLife, std::uint16_t(kHeldLife));
    } else if (target->shotsLeft > 0) {
      // The word is finished, so the saved life is no longer needed: at 1, the next hit is enough.
      target->holding = false;
      mem.set16(shot.task + kLife, 1);
    } else if (target->holding) {
      // A real shot at an unfinished target must meet its true life, or it would only dent the
      // held one.
      target->holding = false;
      mem.set16(shot.task + kLife, std::uint16_t(target->savedLife));
    }
  }
  // Counted only once the shot has an aim point, since the count chooses the next part to aim at.
  if (target != nullptr && target->shotsLeft > 0 && shot.letter == 0) target->killingShots += 1;

  auto& gun = rt.gunInput[0];
  gun.onScreen = 1;
  gun.fire = 1;
  gun.x = x;
  gun.y = y;
  if (trace)
    std::printf("frame %llu: QWEL shot at %X (%s) %.0f %.0f hp %d/%d\n", (unsigned long long)now, shot.task,
                shot.letter != 0 ? "letter" : "real", x, y, int(life), int(fullLife));
  return true;
}

void Typing::strike(Runtime& rt, Target& target) {
  auto& mem = rt.mem;
  if (!isObject(rt, target)) return;
  struckTask = target.task;
  target.itemHits += 1;
  const std::string name = nameOf(rt, mem.u32(target.task + kRoutine));
  // Sets the bits beside those already there, so the task's other flags survive.
  const auto flag = [&] { mem.set32(target.task + kFlags, mem.u32(target.task + kFlags) | kHitBySeat0); };
  bool bodyPart = false;
  if (target.role == 1 && isThrownThing(name)) {
    mem.set16(target.task + kLife, 0);  // the thrown thing is destroyed
  } else if (name == "iron_ball_follow" || target.role == 2 || target.role == 3) {
    flag();
  } else if (target.role == 1) {
    // Lowers the life to 1 but never raises it, so something already at 0 stays there.
    mem.set16(target.task + kLife, std::uint16_t(std::min<std::int16_t>(mem.s16(target.task + kLife), 1)));
    flag();
  } else if (target.role == 0) {
    if (mem.s16(target.task + kFullLife) > 0 && mem.s16(target.task + kLife) > 1) {
      mem.set16(target.task + kLife, 1);
      // The held life has just been overwritten, so the target no longer counts as held.
      target.holding = false;
    }
    bodyPart = bot.hitPart(rt, target.task, 0);
    // The flags are the fallback for a target whose body part 0 could not be hit.
    if (!bodyPart) flag();
  }
  if (trace)
    std::printf("frame %llu: QWEL strike %X %s (%s, strike %d, hp %d)\n", (unsigned long long)now, target.task,
                name.c_str(), bodyPart ? "body part" : "flags", target.itemHits, int(mem.s16(target.task + kLife)));
}

void Typing::sound(Runtime& rt, const char* name) { soundTo(rt.audio, name); }

void Typing::shotSound(Runtime& rt) {
  // Looked up once; the variable silences the shot by being present, whatever the configuration
  // says.
  static const bool muted = std::getenv("VESK_QWEL_NOSHOT") != nullptr;
  if (config.sounds && config.shotSound != 0 && rt.audio != nullptr && !muted) rt.audio->cue(config.shotSound);
}

}  // namespace vesk::game
