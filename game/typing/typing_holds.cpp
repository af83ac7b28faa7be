// The hold answers: while a typing game is in play the threats wait for the
// player's typing. An enemy attacks only once its word has had its time, a
// typed bat or thrown thing cannot hurt, a boss announces its strikes and
// can be blocked by typing, and the zombies that chase researchers wait
// while the rescue can still be typed. The game logic asks through five
// hooks that the per-tick step installs for the frame that follows it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "port/game.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

// Task record fields.
constexpr std::uint32_t kRoutine = 0x0, kGeneration = 0x8, kPosX = 0x20, kPosZ = 0x28, kThrowPose = 0x66,
                        kBody = 0xC8, kThrowRecord = 0x37C;
// The body parts: a node's child count and child list, and a part's screen
// position, view depth and hit radius.
constexpr std::uint32_t kChildList = 0x24, kChildCount = 0x34, kPartX = 0x5C, kPartY = 0x60, kPartDepth = 0x64,
                        kPartRadius = 0x74;
// The root's children are level 0; parts below level 16 are not visited.
constexpr int kMostChildren = 64, kDeepestLevel = 16;
// Damaged body data may link a part into its own subtree: the walk visits
// no more parts than any body has.
constexpr int kMostParts = 4096;
// The screen's scale: a view point x at depth z lies at x * 496 / z.
constexpr float kScreenScale = 496;
// The final boss's barrage shot flying at the player.
constexpr std::uint32_t kBarrageShot = 0x74150;
// The ball-and-chain throw: its thrower's record shows the throwing motion,
// and the ball its pose.
constexpr std::int16_t kThrowMotion = 633, kThrowingPose = 33;
// A boss whose sentence has not been seen this long is held at most so much
// longer.
constexpr std::uint64_t kSentenceUnseen = 30, kUnseenHold = 240;
// A blocked strike's counter shot follows the end of its warning.
constexpr std::uint64_t kCounterDelay = 12;

constexpr int kEnemy = 0, kProjectile = 1, kBoss = 2;

bool envOnce(const char* name) { return std::getenv(name) != nullptr; }
// The older strike rule, and no rules for freshly shown boxes.
bool hold6() {
  static const bool on = envOnce("VESK_QWEL_HOLD6");
  return on;
}
bool oldFresh() {
  static const bool on = envOnce("VESK_QWEL_OLDFRESH");
  return on;
}
bool boss7() {
  static const bool on = envOnce("VESK_QWEL_BOSS7");
  return on;
}

// The typing state whose hooks are installed.
Typing* gHolder = nullptr;

bool holdHook(std::uint32_t task) { return gHolder != nullptr && gHolder->holds(task); }
bool hitHook(std::int32_t seat) { return gHolder != nullptr && gHolder->holdsHit(seat); }
bool preyHook(std::uint32_t task) { return gHolder != nullptr && gHolder->holdsPrey(task); }
bool bossHook(std::uint32_t task) { return gHolder != nullptr && gHolder->holdsBoss(task); }
bool projHook() { return gHolder != nullptr && gHolder->holdsProjectile(); }

}  // namespace

Typing::~Typing() {
  if (gHolder != this) return;
  clearHooks();
  gHolder = nullptr;
}

void Typing::installHooks(Runtime& rt) {
  runtime = &rt;
  gHolder = this;
  port::gAttackHold = config.attackHold != 0 ? holdHook : nullptr;
  port::gHitHold = hitHook;
  port::gPreyHold = preyHook;
  port::gBossHold = config.attackHold != 0 && !boss7() ? bossHook : nullptr;
  gQwelProjectileHold = projHook;
  hitNote.clear();
  hitNoteTask = 0;
}

void Typing::clearHooks() {
  runtime = nullptr;
  port::gAttackHold = nullptr;
  port::gHitHold = nullptr;
  port::gPreyHold = nullptr;
  port::gBossHold = nullptr;
  gQwelProjectileHold = nullptr;
}

namespace {

// The target that answers for a task: its own, or its group leader's when
// it joined a group (the group shares one word).
template <class Targets>
auto* targetFor(Targets& targets, std::uint32_t task) {
  const auto own = targets.find(task);
  if (own == targets.end()) return static_cast<decltype(&own->second)>(nullptr);
  if (own->second.leader != 0)
    if (const auto lead = targets.find(own->second.leader); lead != targets.end()) return &lead->second;
  return &own->second;
}

}  // namespace

std::uint64_t Typing::boxUpFor(std::uint32_t task) const {
  if (runtime == nullptr) return 0;
  std::uint32_t key = task;
  if (const auto own = targets.find(task);
      own != targets.end() && own->second.leader != 0 && targets.contains(own->second.leader))
    key = own->second.leader;
  const auto entry = shown.find(key);
  if (entry == shown.end() || entry->second.lastShown + 1 < now ||
      runtime->mem.u32(key + kGeneration) != entry->second.generation)
    return 0;
  return now - entry->second.shownAgain + 1;
}

bool Typing::holds(std::uint32_t task) {
  if (runtime == nullptr || bot.kind(*runtime, task) != kEnemy) return false;
  const Target* t = targetFor(targets, task);
  if (t == nullptr || t->prompt.empty()) return true;
  if (hold6() && config.attackHold == 2) return t->shotsLeft > 0;
  if (config.attackHold == 2 && !oldFresh() && t->shotsLeft == 0 && boxUpFor(task) == 0) {
    // A word whose box went off the screen (or never came up) keeps its
    // enemy from attacking for a while.
    const auto entry = shown.find(t->task);
    const std::uint64_t base =
        entry != shown.end() && entry->second.generation == t->generation ? entry->second.lastShown : t->firstSeen;
    if (now < base + framesOf(config.offscreenHold)) {
      ++offscreenHeldFrames;
      return true;
    }
  }
  if (t->shotsLeft > 0 || t->attackDue == 0 || now < t->attackDue) return true;
  const int d = std::clamp(difficulty, 0, 4);
  return lastHitFrame != 0 && now < lastHitFrame + framesOf(config.attackGap[d]);
}

bool Typing::harmlessNow() const {
  if (runtime == nullptr) return false;
  const std::uint32_t t = runtime->mem.u32(port::A::kCurrentTask);
  const auto held = hitHolds.find(t);
  return held != hitHolds.end() && runtime->mem.u32(t + kRoutine) != 0 &&
         runtime->mem.u32(t + kGeneration) == held->second.generation;
}

void Typing::noteHit(const char* kind) {
  if (runtime == nullptr) return;
  const std::uint32_t t = runtime->mem.u32(port::A::kCurrentTask);
  const std::uint32_t routine = runtime->mem.u32(t + kRoutine);
  std::string name = nameOf(*runtime, routine);
  if (name.empty()) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", routine);
    name = hex;
  }
  hitNote = std::move(name);
  hitNote.append(" (").append(kind).append(")");
  hitNoteTask = t;
}

bool Typing::holdsHit(std::int32_t seat) {
  if (runtime == nullptr || seat != 0) return false;
  if (harmlessNow()) return true;
  return graceHolds("player_hit");
}

bool Typing::holdsProjectile() {
  if (runtime == nullptr) return false;
  const std::uint32_t t = runtime->mem.u32(port::A::kCurrentTask);
  if (harmlessNow()) {
    ++reachedScreen;
    if (trace)
      std::printf("frame %llu: QWEL typed %s reached the screen: no hit\n", (unsigned long long)now,
                  nameOf(*runtime, runtime->mem.u32(t + kRoutine)).c_str());
    return true;
  }
  if (t != 0 && bot.kind(*runtime, t) != kProjectile) return graceHolds("projectile_hit_player");
  // A real projectile whose word was not typed hurts.
  noteHit("projectile_hit_player");
  return false;
}

bool Typing::graceHolds(const char* kind) {
  if (runtime == nullptr) return false;
  Runtime& rt = *runtime;
  const auto let = [&] {
    graceLetThrough = true;
    noteHit(kind);
    return false;
  };
  if (config.attackHold == 0) return let();
  const std::uint32_t t = rt.mem.u32(port::A::kCurrentTask);
  const std::uint32_t routine = rt.mem.u32(t + kRoutine);
  const auto name = [&] { return nameOf(rt, routine); };
  const unsigned long long frame = now;

  // A boss strike that was let go: only a blocked one is held.
  if (t == letGoTask && now < letGoUntil) {
    if (strikeBlocked && strikeTask == t) {
      ++blockedHitsHeld;
      return true;
    }
    letGoHitLanded = true;
    return let();
  }

  const auto own = targets.find(t);
  const bool bossKind = bot.kind(rt, t) == kBoss;
  if (sentenceSeen) {
    // In a boss fight the boss and its shots wait for the sentences, unless
    // a sentence's window was missed.
    const bool boss = bossKind || (own != targets.end() && own->second.role == kBoss);
    const bool fightShot = own == targets.end() || routine == kBarrageShot;
    if (boss || fightShot) {
      if (windowMissed) return let();
      ++(boss ? bossHitsHeld : bossFightHitsHeld);
      if (trace) std::printf("frame %llu: QWEL held boss-fight hit %X %s (%s)\n", frame, t, name().c_str(), kind);
      return true;
    }
  }

  if (config.attackHold == 1) {
    for (const auto& [task, target] : targets)
      if (target.role == kEnemy && target.attackDue != 0 && now >= target.attackDue) return let();
    return true;
  }

  const Target* target = targetFor(targets, t);
  if ((target != nullptr && target->role == kBoss) || routine == kBarrageShot || bossKind) {
    if (windowMissed) return let();
    ++bossHitsHeld;
    if (trace) std::printf("frame %llu: QWEL held boss hit %X %s, unseen (%s)\n", frame, t, name().c_str(), kind);
    return true;
  }
  if (target == nullptr || target->role != kEnemy) return let();
  if (target->shotsLeft > 0) return true;
  const bool waiting =
      target->prompt.empty() || (hold6() && (target->attackDue == 0 || now < target->attackDue));
  if (waiting) {
    ++strikesHeld;
    if (trace)
      std::printf("frame %llu: QWEL held strike %X %s (grace %lld ticks left)\n", frame, t, name().c_str(),
                  target->attackDue == 0 ? -1LL : (long long)(target->attackDue - now));
    return true;
  }
  const int d = std::clamp(difficulty, 0, 4);
  if (!oldFresh() && !target->small) {
    // A strike right after the word's box came up is held: the player had
    // no time to read it.
    const std::uint64_t up = boxUpFor(t);
    if (up < framesOf(config.strikeSeen[d])) {
      ++freshStrikesHeld;
      if (trace)
        std::printf("frame %llu: QWEL held fresh strike %X %s (box up %llu frames)\n", frame, t, name().c_str(),
                    (unsigned long long)up);
      return true;
    }
  }
  return let();
}

bool Typing::holdsPrey(std::uint32_t task) {
  if (runtime == nullptr) return false;
  Runtime& rt = *runtime;
  const int d = std::clamp(difficulty, 0, 4);
  const auto lockUp = [&] {
    for (const auto& [address, t] : targets)
      if (t.role == 3 && !t.prompt.empty() && t.lastSeen + 2 >= now &&
          nameOf(rt, t.routine).find("lock") != std::string::npos)
        return true;
    return false;
  };
  const auto own = targets.find(task);
  const Target* t = own == targets.end() ? nullptr : &own->second;
  bool held;
  if (t != nullptr && !t->prompt.empty()) {
    held = t->shotsLeft >= 1 || now < t->rescueDue;
  } else {
    const auto since = preyHeldSince.try_emplace(task, now).first->second;
    held = now < since + framesOf(config.rescueWait[d]) || lockUp();
  }
  if (config.rescueWait[d] <= 0 && (t == nullptr || t->shotsLeft < 1)) {
    if (t != nullptr && !t->prompt.empty())
      held = false;
    else
      held = !targets.empty() && lockUp();
  }
  if (!held) return false;
  preyStart.try_emplace(task, Point{rt.mem.f32(task + kPosX), rt.mem.f32(task + kPosZ)});
  return true;
}

bool Typing::holdsBoss(std::uint32_t task) {
  if (runtime == nullptr) return false;
  if (task == letGoTask && now < letGoUntil) return false;
  const int d = std::clamp(difficulty, 0, 4);
  const auto held = [&] {
    ++bossHeldFrames;
    return true;
  };
  const auto letGo = [&] {
    letGoTask = task;
    letGoUntil = now + framesOf(config.bossStrikeSeconds);
    ++strikesLetGo;
    if (trace)
      std::printf("frame %llu: QWEL boss strike let go %X %s\n", (unsigned long long)now, task,
                  nameOf(*runtime, runtime->mem.u32(task + kRoutine)).c_str());
    return false;
  };

  // A boss whose sentence has gone unseen is held only a while.
  if (sentenceSeenAt == 0 || now > sentenceSeenAt + kSentenceUnseen) {
    if (noSentenceSince == 0) noSentenceSince = now;
    if (now > noSentenceSince + kUnseenHold) {
      ++unseenBossAsks;
      return false;
    }
  } else {
    noSentenceSince = 0;
  }
  // Its life went with the sentences: the last shots are due.
  if (const auto own = targets.find(task); own != targets.end() && own->second.lifeLeft == 0) {
    ++unseenBossAsks;
    return false;
  }
  // The warning of a strike: held through it, then the strike comes.
  if (strikeEnd != 0 && strikeTask == task) {
    if (now < strikeEnd) return held();
    strikeEnd = 0;
    if (strikeBlocked) counterShotAt = now + kCounterDelay;
    ++freedStrikes;
    return letGo();
  }
  const bool projectileWord = std::any_of(targets.begin(), targets.end(), [&](const auto& entry) {
    const Target& t = entry.second;
    return t.role == kProjectile && !t.prompt.empty() && t.shotsLeft == 0 && t.lastSeen + 2 >= now;
  });
  if (windowMissed || projectileWord || sentenceFrom <= now) {
    if (!windowMissed) return held();
    strikeTask = 0;
    return letGo();
  }
  // The boss rests between sentences; every so often it strikes, opening
  // the sentences at once so that the strike can be blocked.
  if (now < nextStrikeAt || config.bossBlockLetters[d] <= 0) return held();
  nextStrikeAt = now + framesOf(config.bossStrikeGap[d]);
  sentenceFrom = now;
  strikeTask = task;
  strikeStart = now;
  strikeBlocked = false;
  strikeEnd = std::max(now + framesOf(config.bossBlockWarn[d]), now + 1);
  return held();
}

bool Typing::isBallThrow(Runtime& rt, std::uint32_t task) {
  if (nameOf(rt, rt.mem.u32(task + kRoutine)) != "iron_ball_follow") return false;
  const std::uint32_t record = rt.mem.u32(task + kThrowRecord);
  return record != 0 && rt.mem.s16(record + 2) == kThrowMotion && rt.mem.s16(task + kThrowPose) == kThrowingPose;
}

bool Typing::bodyCircles(Runtime& rt, std::uint32_t task, std::vector<Circle>& out) {
  out.clear();
  const std::uint32_t root = rt.mem.u32(task + kBody);
  if (root == 0) return false;
  auto& mem = rt.mem;
  int visits = 0;
  const auto walk = [&](const auto& self, std::uint32_t node, int depth) -> void {
    const int count = std::clamp(mem.s32(node + kChildCount), 0, kMostChildren);
    const std::uint32_t list = mem.u32(node + kChildList);
    for (int i = 0; i < count && visits < kMostParts; ++i) {
      const std::uint32_t part = mem.u32(list + 4 * std::uint32_t(i));
      ++visits;
      const float radius = mem.f32(part + kPartRadius), z = mem.f32(part + kPartDepth);
      if (mem.u32(part) != 0 && radius > 0 && z > 1) {
        const float k = kScreenScale / z;
        out.push_back({mem.f32(part + kPartX) * k, mem.f32(part + kPartY) * k, radius * k});
      }
      if (depth + 1 <= kDeepestLevel) self(self, part, depth + 1);
    }
  };
  walk(walk, root, 0);
  return !out.empty();
}

}  // namespace vesk::game
