// The typing mode's step after each game frame. The step before the frame
// installed the hold hooks and noted where things stood; this one releases
// the hooks, puts back what the frame was not allowed to change (a held
// captor's place, a slowed projectile's flight), notices whether player one
// was attacked or hit and renews the waiting enemies' attack times, keeps a
// boss's life to the sentence rules, decides whether the shots of finished
// words killed their targets, lets each word box follow its target, notes
// when the game took the frame's strike and counts the enemies that went
// down while a letter's shot held their life.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using A = port::A;

// Task record fields.
constexpr std::uint32_t kRoutine = 0x0, kGeneration = 0x8, kPosX = 0x20, kPosZ = 0x28, kDepth = 0x40,
                        kFlags = 0x58, kHitFlags = 0x59, kState = 0x5C, kStep = 0x60, kLife = 0x70,
                        kFullLife = 0x72;
// The final boss's barrage shot, which is never given a word.
constexpr std::uint32_t kBarrageShot = 0x74150;
constexpr float kAimMargin = 248;
// A projectile's word is timely when it comes within this many frames.
constexpr std::uint64_t kTimelyFrames = 20;
// A box that moved further than this in one frame jumped: it stays put.
constexpr float kLargestFollow = 120;
// A hit by a target whose box was up at most this long counts as fresh.
constexpr std::uint64_t kFreshBoxFrames = 20;
// Enemies nearer than these depths could be attacking: the hit trace, the
// attack trace.
constexpr float kNearHit = 30, kNearAttack = 40;
// A boss that went down rests this long: no targets, no sentences.
constexpr std::uint64_t kBossRest = 600;
// The frames after a blocked boss strike in which its damage is undone.
constexpr std::uint64_t kBlockFrames = 30;
// The role, and the box kind, of a boss sentence.
constexpr std::int32_t kBossRole = 2;
// Task states of a creature that is going down.
constexpr std::uint16_t kDownState = 5, kGoneState = 6;

bool bossHpTrace() {
  static const bool on = std::getenv("VESK_QWEL_BOSSHP") != nullptr;
  return on;
}
bool unshownHitTrace() {
  static const bool on = std::getenv("VESK_QWEL_UNSHOWN") != nullptr;
  return on;
}

bool alive(port::Mem& mem, std::uint32_t task, std::uint32_t generation) {
  return mem.u32(task + kRoutine) != 0 && mem.u32(task + kGeneration) == generation;
}

}  // namespace

void Typing::after(Runtime& rt) {
  auto& mem = rt.mem;
  const std::uint64_t frame = rt.frameNumber;
  const auto frameNo = static_cast<unsigned long long>(frame);
  const bool underHooks = runtime != nullptr;

  // Every projectile on the screen should get its word soon; one that goes
  // without for longer is reported once.
  for (const std::uint32_t task : rt.depthObjects) {
    if (bot.kind(rt, task) != TypingBot::kProjectile || mem.u32(task + kRoutine) == kBarrageShot) continue;
    float x = 0, y = 0;
    if (!bot.aim(rt, task, 0, x, y, kAimMargin)) continue;
    PromptCheck& check = promptChecks[task];
    const std::uint32_t generation = mem.u32(task + kGeneration);
    if (check.generation != generation) {
      check = {now, generation, 0};
      ++checksSeen;
    }
    if (check.state != 0) continue;
    const auto own = targets.find(task);
    if (own != targets.end() && !own->second.prompt.empty()) {
      check.state = 1;
      ++(now - check.firstSeen <= kTimelyFrames ? checksTimely : checksLate);
    } else if (now - check.firstSeen > kTimelyFrames) {
      check.state = 2;
      ++checksMissing;
      std::printf("frame %llu: QWEL PROMPT CHECK: %X %s on the screen %llu frames with no prompt\n", frameNo, task,
                  nameOf(rt, mem.u32(task + kRoutine)).c_str(), static_cast<unsigned long long>(now - check.firstSeen));
    }
  }

  clearHooks();

  // A let-go boss strike whose hit landed has had its chance: its window
  // ends, and the boss's further hits fall under the hold rules again.
  if (letGoHitLanded) {
    letGoHitLanded = false;
    letGoUntil = 0;
    ++strikesLanded;
  }

  // A held captor stays where it was when it was first held.
  for (const auto& [task, at] : preyStart)
    if (mem.u32(task + kRoutine) != 0) {
      mem.setf32(task + kPosX, at.x);
      mem.setf32(task + kPosZ, at.y);
    }
  preyStart.clear();

  // A slowed projectile covers only its factor of the frame's flight.
  for (const ProjPos& p : projPos) {
    if (!alive(mem, p.task, p.generation) || (mem.u8(p.task + kHitFlags) & 1) != 0) continue;
    const std::uint32_t before[3] = {p.x, p.y, p.z};
    for (std::uint32_t i = 0; i < 3; ++i) {
      float from = 0;
      std::memcpy(&from, &before[i], sizeof from);
      const float to = mem.f32(p.task + kPosX + 4 * i);
      mem.setf32(p.task + kPosX + 4 * i, (to - from) * p.speed + from);
    }
  }
  projPos.clear();

  // The boxes follow their targets' motion in the frame.
  for (Label& l : labels) {
    l.dx = l.dy = 0;
    if (l.kind == kBossRole) continue;
    const auto own = targets.find(l.task);
    const auto spot = aimAt.find(l.task);
    if (own == targets.end() || spot == aimAt.end() || !alive(mem, l.task, own->second.generation)) continue;
    float x = 0, y = 0;
    if (!bot.aim(rt, l.task, 0, x, y, kAimMargin)) continue;
    const float dx = x - spot->second.x, dy = y - spot->second.y;
    if (std::fabs(dx) < kLargestFollow && std::fabs(dy) < kLargestFollow) {
      l.dx = dx;
      l.dy = dy;
    }
  }
  aimAt.clear();

  afterStrike(rt);
  if (underHooks) afterAttacks(rt);
  graceLetThrough = false;
  afterBossLives(rt);
  afterFollows(rt);
  afterHeldDown(rt);

  if (bossHpTrace())
    for (const std::uint32_t task : rt.depthObjects) {
      const int kind = bot.kind(rt, task);
      if (kind != TypingBot::kBoss && kind != TypingBot::kDecoy) continue;
      const std::int16_t life = mem.s16(task + kLife);
      auto [seen, made] = bossHpSeen.try_emplace(task, std::int16_t(0));
      if (seen->second != life)
        std::printf("frame %llu: boss %X %s hp %d (gun %d)\n", frameNo, task, nameOf(rt, mem.u32(task)).c_str(),
                    int(life), int(rt.gunInput[0].fire));
      seen->second = life;
    }
}

void Typing::afterStrike(Runtime& rt) {
  auto& mem = rt.mem;
  const auto own = targets.find(struckTask);
  if (own != targets.end() && alive(mem, struckTask, own->second.generation) &&
      (mem.u8(struckTask + kHitFlags) & 1) != 0 && own->second.struckAt == 0)
    own->second.struckAt = rt.frameNumber;
  struckTask = 0;
}

void Typing::afterAttacks(Runtime& rt) {
  auto& mem = rt.mem;
  const std::uint64_t frame = rt.frameNumber;
  const auto frameNo = static_cast<unsigned long long>(frame);
  const std::uint8_t targeted = mem.u8(A::kSeatTargets);
  const bool began = preFrameByte == 0 && targeted != 0;
  const bool hit = preFrameWord < 1 && mem.s32(A::kInvuln) > 0;
  if (trace && targeted != preFrameByte)
    std::printf("frame %llu: QWEL player 1 targeted %d -> %d\n", frameNo, int(preFrameByte), int(targeted));

  if (hit) {
    if (trace) {
      std::string ready;
      char part[160];
      for (const auto& [task, t] : targets) {
        const float z = mem.f32(task + kDepth);
        const bool waiting = t.role == 0 && t.shotsLeft == 0;
        const bool dueNow = t.attackDue != 0 && t.attackDue <= now;
        if (!(waiting && (dueNow || z < kNearHit)) && t.shotsLeft == 0) continue;
        const long long left = t.attackDue == 0 ? -9999 : static_cast<long long>(t.attackDue - now);
        std::snprintf(part, sizeof part, " %s(z %.0f ready %lld%s)", nameOf(rt, t.routine).c_str(), z, left,
                      t.typed > 0 ? " typing" : "");
        ready += part;
      }
      for (const std::uint32_t task : rt.depthObjects)
        if (!targets.contains(task) && bot.kind(rt, task) == TypingBot::kEnemy && mem.f32(task + kDepth) < kNearHit)
          ready.append(" ").append(nameOf(rt, mem.u32(task + kRoutine))).append("(no prompt)");
      // The hold rules keep no punish state: it prints as 0.
      std::printf("frame %llu: QWEL hit taken: boss %d punish %d, ready:%s\n", frameNo, int(sentenceSeen), 0,
                  ready.c_str());
    }
    hitCount += 1;
    if (graceLetThrough) graceHits += 1;
    stats.hitsTaken += 1;
    chapterStats.hitsTaken += 1;
    lastHitFrame = frame;
    if (config.wordLevelHit > 0) {
      wordLevel = std::max(wordLevel - config.wordLevelHit, config.wordLevelMin);
      cleanWords = 0;
    }
    hitsByName[hitNote.empty() ? std::string("(other)") : hitNote] += 1;

    // How long the hitter's box had been up.
    long long age = -1;
    if (const auto own = targets.find(hitNoteTask); own != targets.end() && own->second.role == 0) {
      std::uint32_t key = hitNoteTask;
      if (own->second.leader != 0 && targets.contains(own->second.leader)) key = own->second.leader;
      const auto box = shown.find(key);
      age = box == shown.end() ? 100000 : static_cast<long long>(now - box->second.shownAgain);
      ++(age <= static_cast<long long>(kFreshBoxFrames) ? hitsFreshBox : hitsStaleBox);
    }
    if (trace || (age > static_cast<long long>(kFreshBoxFrames) && unshownHitTrace()))
      std::printf("frame %llu: QWEL hit by %s (box age %lld)\n", frameNo, hitNote.c_str(), age);
  }

  if (!began && !hit) return;
  if (began) {
    attacksBegun += 1;
    if (lastAttackFrame != 0)
      shortestHitGap = std::min(shortestHitGap, static_cast<std::uint32_t>(frame - lastAttackFrame));
  }
  lastAttackFrame = frame;
  const int d = std::clamp(difficulty, 0, 4);
  const float wait = config.attackHold == 1 ? config.attackWait[d] : config.hitReset[d];
  for (auto& [task, t] : targets)
    if (t.role == 0 && t.shotsLeft == 0 && t.attackDue != 0 && t.attackDue <= now) {
      t.attackStart = now;
      t.attackDue = now + dueAfter(wait);
    }
  if (!trace) return;
  std::printf("frame %llu: QWEL attack%s%s\n", frameNo, began ? " began" : "", hit ? " hit" : "");
  for (const auto& [task, t] : targets) {
    const float z = mem.f32(task + kDepth);
    if (t.role != 0 || t.shotsLeft != 0 || !(z < kNearAttack)) continue;
    const long long left = t.attackDue == 0 ? -1 : static_cast<long long>(t.attackDue - now);
    std::printf("frame %llu: QWEL   near %X %s state %d step %d z %.0f grace %lld \"%s\"\n", frameNo, task,
                nameOf(rt, t.routine).c_str(), int(mem.u16(task + kState)), int(mem.s16(task + kStep)), z, left,
                t.prompt.c_str());
  }
}

void Typing::afterBossLives(Runtime& rt) {
  auto& mem = rt.mem;
  bossDamaged = false;
  for (const BossHp& b : bossHp) {
    if (!alive(mem, b.task, b.generation)) continue;
    const std::int16_t was = b.life, is = mem.s16(b.task + kLife);
    const bool lost = is < was;
    if (lost) bossDamaged = true;
    const auto own = targets.find(b.task);
    const Target* t = own == targets.end() ? nullptr : &own->second;
    const auto kept = bossLifeLeft.find(b.task);
    if (is <= 0) {
      if (lost && ((t != nullptr && t->lifeLeft == 0) || mem.s16(b.task + kFullLife) > 0 || kept != bossLifeLeft.end()))
        bossRestUntil = rt.frameNumber + kBossRest;
      if (kept != bossLifeLeft.end() && t == nullptr) bossLifeLeft.erase(kept);
      continue;
    }
    if (kept != bossLifeLeft.end() && t == nullptr) {
      if (lost && kept->second > 0) mem.set16(b.task + kLife, std::uint16_t(kept->second));
      continue;
    }
    if (!lost) continue;
    // A boss strike blocked a moment ago, with no sentence finished since,
    // does no damage.
    if (now < blockTick + kBlockFrames && blockTick != 0 && sentenceDoneAt < blockTick) {
      mem.set16(b.task + kLife, std::uint16_t(was));
      continue;
    }
    if (t != nullptr && t->lifeLeft >= 0) {
      if (t->lifeLeft == was) mem.set16(b.task + kLife, std::uint16_t(was));
      continue;
    }
    // Outside the sentences, a sentence boss loses at least one sentence's
    // share to a hit and any other boss the hit times its damage factor.
    const std::int32_t full = mem.s16(b.task + kFullLife);
    std::int32_t life = is;
    if (full > 0) {
      const std::int32_t sentences = std::max(bossSentencesFor(rt, b.task), 1);
      const std::int32_t share = (full + sentences - 1) / sentences;
      if (was - is < share) life = std::max(1, was - share);
    } else {
      life = std::max(1, is - (config.bossDamageX - 1) * (was - is));
    }
    mem.set16(b.task + kLife, std::uint16_t(std::int16_t(life)));
    if (trace)
      std::printf("frame %llu: QWEL boss %X hit %d -> %d (x%d)\n", static_cast<unsigned long long>(rt.frameNumber),
                  b.task, int(was), int(life), config.bossDamageX);
  }
  bossHp.clear();
}

void Typing::afterFollows(Runtime& rt) {
  auto& mem = rt.mem;
  std::erase_if(follows, [&](const Follow& f) {
    const bool gone = !alive(mem, f.task, f.generation);
    const std::uint32_t routine = mem.u32(f.task + kRoutine);
    const std::uint16_t state = mem.u16(f.task + kState);
    const bool movedOn = routine != f.routine, changed = movedOn || state != f.state;
    const bool expired = rt.frameNumber > f.until;
    int killed = -1;  // -1 still open
    switch (f.kind) {
      case 0:
        killed = gone || state == kDownState || state == kGoneState ? 1 : expired ? 0 : -1;
        break;
      case 1:
        if (gone || movedOn || expired)
          killed = hitCount == f.hitCount ? 1 : 0;
        else if (hitCount != f.hitCount)
          killed = 0;
        break;
      case 2:
        killed = gone || changed || bot.kind(rt, f.task) == TypingBot::kDying ? 1 : expired ? 0 : -1;
        break;
      default:
        killed = gone || changed || (mem.u8(f.task + kFlags) & 1) == 0 ? 1 : expired ? 0 : -1;
        break;
    }
    if (killed < 0) return false;
    if (killed == 1)
      for (TypingStats* s : {&stats, &chapterStats}) {
        if (f.kind == 0) s->batsKilled += 1;
        else if (f.kind == 1) s->projectilesKilled += 1;
        else if (f.kind == 2) s->smallKilled += 1;
        else s->itemsBroken += 1;
      }
    if (trace)
      std::printf("frame %llu: QWEL followed %X %s: %s\n", static_cast<unsigned long long>(rt.frameNumber), f.task,
                  nameOf(rt, f.routine).c_str(), killed == 1 ? "killed" : "NOT killed");
    return true;
  });
}

// An enemy whose life a letter's shot holds has no business going down: one
// that does was killed by letters, not by its word's shots.
void Typing::afterHeldDown(Runtime& rt) {
  auto& mem = rt.mem;
  for (auto& [task, t] : targets) {
    if (!t.holding || t.wentDown || !alive(mem, task, t.generation)) continue;
    const std::int16_t life = mem.s16(task + kLife);
    if (life > 0) continue;
    t.wentDown = true;
    heldWentDown += 1;
    if (trace)
      std::printf("frame %llu: QWEL held %X went down (hp %d)\n", static_cast<unsigned long long>(rt.frameNumber), task,
                  int(life));
  }
}

}  // namespace vesk::game
