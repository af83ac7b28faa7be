// The typing mode's step before each game frame: the chapter's end, the
// gate that decides whether typing is in play, the tick's housekeeping, the
// scan of the objects on the screen that decides which become targets and
// when each gets its word, the groups of alike enemies that share one word,
// the targets that go, and the re-pick that keeps first letters apart. The
// keys, shots and hooks of the tick follow in typing_input.cpp.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "game/typing/typing_layout.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using A = port::A;

// Task record fields.
constexpr std::uint32_t kRoutine = 0x0, kPosX = 0x20, kPosY = 0x24, kPosZ = 0x28, kDepth = 0x40, kFlags = 0x58,
                        kState = 0x5C, kSubState = 0x60, kLife = 0x70, kFullLife = 0x72, kVelocity = 0x78,
                        kAcceleration = 0x84, kEngaged = 0x2E7, kHiding = 0x324;
// Seat 0's ammunition and the byte after it in its player record.
constexpr std::uint32_t kAmmo = A::kSeats + 0x3D, kAmmoNext = A::kSeats + 0x3E;
constexpr std::uint32_t kSeatInPlay = 5;
// The camera's position across and in depth, as the person trace prints it.
constexpr std::uint32_t kCameraX = A::kCameraPosition, kCameraZ = A::kCameraPosition + 8;
// Routines with rules of their own: the final boss's barrage shot and
// fireball.
constexpr std::uint32_t kBarrageShot = 0x74150, kFireball = 0x73010;
// Screen margin of an aim point across.
constexpr float kAimMargin = 248;
// A target unseen this long goes (a projectile much sooner); a locked one
// loses the lock sooner.
constexpr std::uint64_t kUnseenDrop = 300, kUnseenProjectile = 2, kUnseenLock = 120;
// A target that went at its last letter gets no new one for a while.
constexpr std::uint64_t kGoneCooldown = 150;
// Popups last this long.
constexpr std::uint64_t kPopupFrames = 45;
// Frames before a word: a projectile's first, a far enemy's first; an
// unshootable word lasts this long.
constexpr std::uint64_t kProjectileWait = 3, kFarWait = 8, kUnshootableFrames = 10;
// A quick target left or right of the middle shows that side's key.
constexpr float kQuickSide = 60;
// Kill shots of an object shot by itself: a creature, an item.
constexpr std::int32_t kAutoShots = 40, kAutoItemShots = 12;
// An unlisted prop near a hostage counts as the rescue's target.
constexpr float kHostageNearX = 90, kHostageNearY = 110;

// The match is a plain substring test, so asking for "lock" also finds "padlock" and
// "kind77_lock".
bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
// Empty entries are skipped because find("") succeeds at position 0, so one blank entry in a
// configured list would match every name.
bool containsAny(const std::string& text, const std::vector<std::string>& parts) {
  return std::any_of(parts.begin(), parts.end(),
                     [&](const std::string& p) { return !p.empty() && text.find(p) != std::string::npos; });
}
bool isThrownThing(const std::string& name) {
  return name == "flying_axe_frame" || name == "held_object_flight" || name == "held_object_throw_flight";
}
// The char becomes unsigned before std::tolower, which is undefined for negative values other than
// EOF. Bytes from 0x80 up give 0.
std::uint8_t lowered(char c) {
  const auto b = static_cast<std::uint8_t>(c);
  return b >= 0x80 ? 0 : std::uint8_t(std::tolower(b));
}

// Whether the task's object can be shot: its flag bit 0, unless it is a
// wall creature hiding in its wall.
bool shootable(Runtime& rt, std::uint32_t task, const std::string& name) {
  if ((rt.mem.u8(task + kFlags) & 1) == 0) return false;
  return !(name.starts_with("kind70") && (rt.mem.u8(task + kHiding) & 8) != 0);
}

// The task that VESK_QWEL_OBJ names for the watch trace (hexadecimal), 0
// for none.
std::uint32_t watchedTask() {
  // The variable is read once, at the first call; later changes to the environment have no effect.
  // Text that strtoul cannot parse gives 0, the same as no watched task.
  static const std::uint32_t task = [] {
    const char* v = std::getenv("VESK_QWEL_OBJ");
    return v == nullptr ? 0u : std::uint32_t(std::strtoul(v, nullptr, 16));
  }();
  return task;
}
// Only the variable's presence counts: an empty value or "0" turns the trace on as well.
bool projectileTrace() {
  static const bool on = std::getenv("VESK_QWEL_PROJ") != nullptr;
  return on;
}

}  // namespace

// The order of the calls matters. housekeeping() clears the seen marks and collects the hostage
// points, scan() uses the points and sets the marks again, and dropTargets() judges by those
// marks. Hooks go in only near the end, once the tick's targets and keys are settled.
void Typing::before(Runtime& rt, double tickMs) {
  auto& mem = rt.mem;
  now = rt.frameNumber;
  // Last frame's hooks come off before anything else, so the early return below leaves the game
  // logic running without holds.
  clearHooks();

  if (rt.clearState.active != 0) {
    if (!chapterEnded) {
      chapterEnd(rt);
      // The clear state is read again after chapterEnd(). If it is no longer active the latch
      // stays open; otherwise it stops chapterEnd() from running again on each tick of the same
      // clear.
      chapterEnded = rt.clearState.active != 0;
    }
  } else {
    chapterEnded = false;
    if (chapterOver && inPlay(rt)) chapterOver = false;
  }

  // The typing player never reloads.
  if (mem.u32(A::kSeats) == kSeatInPlay) {
    // This happens ahead of the play gate, so the ammunition is refilled also on ticks when typing
    // is not in play.
    mem.set8(kAmmo, 6);
    mem.set8(kAmmoNext, 0);
  }

  const bool play = inPlay(rt);
  static bool tracedPlay = false;
  if (trace && play != tracedPlay) {
    std::printf("frame %llu: QWEL in play %d (scene_state %d, shots %u, letterbox %d)\n", (unsigned long long)now,
                int(play), int(mem.u8(A::kLetterboxTarget)), mem.u32(A::kShotsLive), int(rt.letterbox));
    tracedPlay = play;
  }
  if (!play) {
    leavePlay(rt);
    return;
  }

  const bool busy = housekeeping(rt, tickMs);
  scan(rt, busy);
  personTrace(rt);
  dropTargets(rt);
  restSentences(rt);
  repick(rt);
  attackTiming(rt);
  frontSentence(rt);
  takeKeys(rt);
  holdAfterKeys(rt);
  shootOnce(rt);
  bossLives(rt);
  sentenceFlags();
  installHooks(rt);
  afterHooks(rt);
  wordBoxes(rt);
}

// Returns whether the screen is busy, which makes scenery() refuse most props. An enemy among the
// drawn objects is enough; so is an enemy target with a word that was seen in the last two frames,
// which bridges a short gap in the drawing.
bool Typing::housekeeping(Runtime& rt, double tickMs) {
  auto& mem = rt.mem;
  chapter = mem.s8(A::kChapter);
  if (trace && now % 120 == 0) {
    std::string names;
    for (const std::uint32_t task : rt.depthObjects) names.append(" ").append(nameOf(rt, mem.u32(task + kRoutine)));
    std::printf("frame %llu: QWEL enemies alive %d, shootable:%s\n", (unsigned long long)now,
                int(mem.s16(A::kLiveEnemies)), names.c_str());
  }
  // holdsPrey() counts its wait from a task's entry in this map, so emptying the map starts that
  // wait afresh for prey whose hunter has no word.
  if (now % 600 == 0) preyHeldSince.clear();
  // INT_MIN means that no base has been taken. A 16-bit count can never equal it, so one reading
  // is enough until the base is set back.
  if (peopleBase == INT_MIN) peopleBase = mem.s16(typing::kPeopleAppeared);
  // The comparison is strict: a popup from frame 100 is kept through frame 145 and erased at 146.
  std::erase_if(popups, [&](const Popup& p) { return p.frame + kPopupFrames < now; });
  std::erase_if(cooldown, [&](const auto& c) { return c.second.until < now; });
  // A hold ends with its time, or when the task record is empty or carries another generation,
  // because the same address may by then belong to a different object. A ball loses its hold as
  // soon as it leaves the throwing pose.
  std::erase_if(hitHolds, [&](const auto& h) {
    const std::uint32_t task = h.first;
    if (h.second.until < now || mem.u32(task + kRoutine) == 0 || mem.u32(task + 8) != h.second.generation)
      return true;
    return nameOf(rt, mem.u32(task + kRoutine)) == "iron_ball_follow" && !isBallThrow(rt, task);
  });
  // Only a shot that this tick fires reaches the game.
  rt.gunInput[0] = {};
  // Ticks stopped by the play gate do not reach this line, so the clock that stamps promptTime
  // does not count them.
  clock += tickMs;
  if (locked != 0) {
    stats.typingMs += tickMs;
    chapterStats.typingMs += tickMs;
  }
  // updateTarget() sets the mark again for each object that still qualifies. What stays false
  // through the scan counts as unseen in dropTargets().
  for (auto& [task, target] : targets) target.seen = false;

  hostagePoints.clear();
  bool enemy = false;
  for (const std::uint32_t task : rt.depthObjects) {
    const int kind = bot.kind(rt, task);
    enemy = enemy || kind == TypingBot::kEnemy;
    float x = 0, y = 0;
    if (kind == TypingBot::kHostage && bot.aim(rt, task, 0, x, y, kAimMargin)) hostagePoints.push_back({x, y});
  }
  hostageOnScreen = !hostagePoints.empty();
  if (enemy) return true;
  return std::any_of(targets.begin(), targets.end(), [&](const auto& e) {
    const Target& t = e.second;
    return t.role == 0 && !t.autoShot && !t.prompt.empty() && now <= t.lastSeen + 2;
  });
}

// Decides whether a prop may be a target now, and fills x and y with its aim point. Names on the
// item or route lists qualify directly; other names must begin with "prop" and then need a hostage
// nearby or a high flag value. Padlocks already shot open, props that would distract from a fight,
// and dropped weapons are then refused.
bool Typing::scenery(Runtime& rt, std::uint32_t task, bool busy, float& x, float& y) {
  const std::string name = nameOf(rt, rt.mem.u32(task + kRoutine));
  static std::set<std::uint32_t> told;
  if (trace && told.insert(rt.mem.u32(task + kRoutine)).second)
    std::printf("frame %llu: QWEL scenery %s\n", (unsigned long long)now,
                rt.routineName(rt.mem.u32(task + kRoutine)).c_str());
  const bool item = containsAny(name, config.itemNames);
  const bool listed = item || containsAny(name, config.routeNames);
  if (!listed && !name.starts_with("prop")) return false;
  if (!bot.aim(rt, task, 0, x, y, kAimMargin)) return false;
  bool taken = listed;
  if (!taken) {
    // While enemies are about, nearness to a hostage does not count, and an unlisted prop can pass
    // only by its flags.
    if (!busy)
      taken = std::any_of(hostagePoints.begin(), hostagePoints.end(), [&](const Point& h) {
        return std::fabs(h.x - x) <= kHostageNearX && std::fabs(h.y - y) <= kHostageNearY;
      });
    // A byte above 31 has at least one of its bits 5 to 7 set; bits 0 to 4 alone reach no more
    // than 31.
    if (!taken) taken = rt.mem.u8(task + kFlags) > 31;
  }
  // A padlock that has been shot open is done.
  if (taken && (contains(name, "padlock") || contains(name, "kind77_lock")) && rt.mem.s16(task + kSubState) == 2 &&
      (rt.mem.u8(task + kFlags) & 1) == 0)
    taken = false;
  if (!taken) return false;
  // In a fight only locks and items stay open to new targets. Another prop is kept if the player
  // has already begun on it, by lock, typed letters or pending shots; otherwise its target is
  // dropped here so that its word leaves the screen.
  if (busy && !contains(name, "lock") && !item) {
    const auto t = targets.find(task);
    const bool engaged =
        t != targets.end() && (locked == task || t->second.typed > 0 || t->second.shotsLeft > 0);
    if (!engaged) {
      if (t != targets.end()) drop(task);
      return false;
    }
  }
  return !contains(name, "dropped_weapon");
}

void Typing::scan(Runtime& rt, bool busy) {
  auto& mem = rt.mem;
  // The difficulty indexes the per-difficulty settings, so it is clamped to 0 to 4 before use.
  const int d = std::clamp(difficulty, 0, 4);
  // The loop walks a copy, so a change to rt.depthObjects during the calls below cannot invalidate
  // the iteration.
  const std::vector<std::uint32_t> tasks = rt.depthObjects;
  for (const std::uint32_t task : tasks) {
    const std::uint32_t routine = mem.u32(task + kRoutine);
    const std::uint32_t generation = mem.u32(task + 8);
    const int kind = bot.kind(rt, task);
    int role = -1;
    float threat = 0, x = 0, y = 0;
    bool damageable = false;
    // A decoy counts as a projectile only while isBallThrow() finds the throwing motion and pose.
    // At other times its role stays -1 and it is passed over.
    if (kind == TypingBot::kDecoy) {
      if (isBallThrow(rt, task) && bot.aim(rt, task, 0, x, y, kAimMargin)) {
        role = 1;
        threat = 900;
        damageable = true;
      }
    } else if (kind == TypingBot::kEnemy || kind == TypingBot::kProjectile ||
               (kind == TypingBot::kBoss && now >= bossRestUntil)) {
      if (kind == TypingBot::kProjectile && routine == kBarrageShot && !targets.contains(task)) {
        if (mem.s16(task + kSubState) < 3) continue;
        // Only so many barrage shots carry words at once.
        const auto up = std::count_if(targets.begin(), targets.end(), [&](const auto& e) {
          const Target& t = e.second;
          // lastSeen is first set in dropTargets(), after the scan. A shot made a target earlier
          // in this same loop is therefore counted through firstSeen; without that, several new
          // shots in one tick could exceed the limit.
          return (t.routine == kBarrageShot || mem.u32(t.task + kRoutine) == kBarrageShot) && t.shotsLeft == 0 &&
                 (now <= t.lastSeen + 2 || now <= t.firstSeen + 1);
        });
        // With a limit of 2 and two words up, a third shot is passed over now and asked about
        // again on the next tick.
        if (up >= config.barrageWords[d]) continue;
      }
      bot.track(rt, now);
      threat = bot.threatOf(rt, task, damageable, x, y);
      // Roles reuse the bot's kind numbers: 0 enemy, 1 projectile, 2 boss. Props get 3.
      role = kind;
    } else if (kind == TypingBot::kProp) {
      if (scenery(rt, task, busy, x, y)) {
        role = 3;
        threat = 100;
        damageable = true;
      }
    } else if (kind == TypingBot::kHostage && trace) {
      // The stored routine starts at 0, so personTrace() sees a change and prints the person at
      // once. emplace() leaves an existing entry alone.
      people.emplace(task, 0);
    }

    const std::string name = nameOf(rt, routine);
    if (watchedTask() != 0 && task == watchedTask() && now % 30 == 0)
      std::printf("frame %llu: QWEL watch %X %s class %d threat %.0f damageable %d z %.1f hp %d engaged %d\n",
                  (unsigned long long)now, task, name.c_str(), role, threat, int(damageable), mem.f32(task + kDepth),
                  int(mem.s16(task + kLife)), int(mem.s8(task + kEngaged)));
    // Written as !(threat > 0), the test also rejects a NaN. An existing target passed over here
    // stays unseen this tick and begins to age in dropTargets().
    if (role < 0 || !(threat > 0) || !damageable) continue;

    auto found = targets.find(task);
    // Another generation at the same address means a new object. The old target must go first, or
    // the newcomer would inherit its word and typed letters.
    if (found != targets.end() && found->second.generation != generation) {
      drop(task);
      found = targets.end();
    }
    if (found == targets.end()) {
      // The cooldown binds only the same generation; a new object at that address gets its target
      // at once. With until at 1150, frame 1149 is still refused and 1150 is allowed.
      if (const auto c = cooldown.find(task); c != cooldown.end() && c->second.generation == generation &&
                                               c->second.until > now)
        continue;
      found = targets.emplace(task, makeTarget(rt, task, role, name)).first;
    }
    updateTarget(rt, found->second, name, x, y, threat);
  }
}

// Settles what stays fixed for the target's life, such as small, quick or shot by itself. The
// prompt is left empty; updateTarget() chooses it when the object is ready for a word.
Typing::Target Typing::makeTarget(Runtime& rt, std::uint32_t task, int role, const std::string& name) {
  Target t;
  t.task = task;
  t.routine = rt.mem.u32(task + kRoutine);
  t.generation = rt.mem.u32(task + 8);
  t.role = role;
  t.firstSeen = now;
  t.firstKeyTime = -1;
  t.band = 1;
  // -1 means that no life count has been set. It must not start at 0, which holdsBoss() takes as a
  // boss whose life is used up and no longer holds.
  t.lifeLeft = -1;
  t.zAtStart = rt.mem.f32(task + kDepth);
  if (role == 0) {
    t.small = isSmall(rt, task);
    if (containsAny(name, config.autoNames)) {
      t.small = true;
      if (!config.quickKeys) {
        t.autoShot = true;
        t.autoAt = now + framesOf(config.autoDelay);
        if (trace)
          std::printf("frame %llu: QWEL auto %X %s (no prompt, shot by itself)\n", (unsigned long long)now, task,
                      name.c_str());
      }
    }
  }
  // With quick keys on, small enemies, projectiles and props show a single key when they are off
  // to one side. Items are the exception: they need no typing and are collected after a delay.
  if (config.quickKeys && (t.small || role == 1 || role == 3)) {
    t.quick = true;
    if (role == 3 && containsAny(name, config.itemNames)) {
      t.quick = false;
      t.pickup = true;
      t.autoShot = true;
      t.autoAt = now + framesOf(config.pickupDelay);
      if (trace)
        std::printf("frame %llu: QWEL pickup %X %s (collected by itself)\n", (unsigned long long)now, task,
                    name.c_str());
    }
    if (role == 1 && t.routine == kFireball && config.fireballWords) t.quick = false;
  }
  t.interrupts = role == 1 || t.small;
  return t;
}

void Typing::updateTarget(Runtime& rt, Target& t, const std::string& name, float x, float y, float threat) {
  auto& mem = rt.mem;
  const int d = std::clamp(difficulty, 0, 4);
  const std::uint32_t task = t.task;
  t.seen = true;
  t.routine = mem.u32(task + kRoutine);
  t.x = x;
  t.y = y;
  t.threat = threat;

  if (t.autoShot) {
    // lastStrike and shotsLeft must both be 0, so the volley is loaded once and not again after a
    // strike has been recorded.
    if (t.shotsLeft == 0 && t.lastStrike == 0 && now >= t.autoAt) {
      t.shotsLeft = t.role == 3 ? kAutoItemShots : kAutoShots;
      if (t.pickup && t.killingShots == 0 && t.itemHits == 0) pickupsCollected += 1;
    }
    return;
  }

  const float depth = mem.f32(task + kDepth);
  const bool canShoot = shootable(rt, task, name);
  bool wants = true;
  // Only an ordinary enemy without a word is held back here. It must be shootable and also give a
  // reason: engaged, moving, near, a captor, a hostage in view, or a screen that has stood empty
  // too long while enemies live.
  if (t.role == 0 && !t.small && t.prompt.empty()) {
    const float speed = bot.speedOf(task);
    const bool idleLong = emptySince != 0 && emptySince + framesOf(config.idleSeconds) <= now &&
                          mem.s16(A::kLiveEnemies) != 0;
    wants = canShoot && (mem.s8(task + kEngaged) >= 0 || speed > 0.05f || depth < config.farDepth ||
                         isCaptor(rt, task) || hostageOnScreen || idleLong);
    if (!wants && trace && now % 120 == 0)
      std::printf("frame %llu: QWEL idle %X %s (z %.0f speed %.2f shootable %d): no word\n", (unsigned long long)now,
                  task, name.c_str(), depth, speed, int(canShoot));
  }

  // A word on an object that cannot be shot goes after a few frames.
  if (!t.prompt.empty() && t.typed == 0 && t.shotsLeft == 0 && locked != task && !canShoot) {
    // The count starts at the first unshootable frame, and any frame that breaks the condition
    // resets it. Starting at 500, the word goes at 510, or at once with noLatch.
    if (t.unshootableSince == 0) t.unshootableSince = now;
    // The word goes, and no new one comes while the object cannot be shot.
    if (noLatch || now >= t.unshootableSince + kUnshootableFrames) {
      t.prompt.clear();
      // Without this, the code below would find an empty prompt and choose a new word in the same
      // tick.
      wants = false;
    }
  } else {
    t.unshootableSince = 0;
  }

  // A follower is freed when its leader is gone, follows another, or has neither word nor shots
  // left. It can then join another group or get its own word in this same call.
  if (t.leader != 0) {
    const auto l = targets.find(t.leader);
    if (l == targets.end() || l->second.leader != 0 || (l->second.prompt.empty() && l->second.shotsLeft == 0))
      t.leader = 0;
  }

  // A far enemy first seen at frame 100 waits through 107.
  const bool farAndNew = t.role == 0 && !t.small && depth >= config.nearDepth && now < t.firstSeen + kFarWait;
  // Joining is tried before a word is chosen, because a follower must keep its prompt empty and
  // answer through its leader. Captors and locks stay out, so each keeps a word of its own.
  if (t.leader == 0 && t.prompt.empty() && wants && t.typed == 0 && config.groupMax > 1 &&
      (t.role == 0 || (t.role == 3 && t.quick)) && !isCaptor(rt, task) && !contains(name, "lock") && !farAndNew)
    joinGroup(rt, t, name);

  const bool projectileNew = t.role == 1 && now < t.firstSeen + kProjectileWait && !isBallThrow(rt, task);
  if (t.leader == 0 && t.prompt.empty() && wants && t.typed == 0 && !projectileNew && !farAndNew) {
    float bandDepth = depth;
    if (t.role == 0 && !t.small) {
      t.band = bandOf(rt, t, bandDepth);
      t.extraWords = mem.s16(task + kFullLife) >= config.twoPromptsHp && t.band != 0 ? 1 : 0;
    } else {
      t.band = 1;
      t.extraWords = 0;
    }
    t.prompt = newPrompt(rt, t);
    t.promptTime = clock;
    // The time grows with the letters to type. With a wait of 2, 0.5 per letter, one extra word
    // and a prompt of 5 characters, dueAfter() gets 2 + 0.5 * 2 * 5 = 7. holdsPrey() holds the
    // chase until this frame.
    t.rescueDue = now + dueAfter(config.rescueWait[d] + config.attackPerLetter[d] * float(t.extraWords + 1) *
                                                           float(t.prompt.size()));
    skipPunct(t);
    // holds() keeps enemies from attacking for the attack gap after lastHitFrame, so a new
    // projectile word also buys the player that pause.
    if (t.role == 1) lastHitFrame = now;
    for (TypingStats* s : {&stats, &chapterStats}) {
      if (t.category == "bat") s->batsShown += 1;
      else if (t.category == "projectile") s->projectilesShown += 1;
      else if (t.category == "small") s->smallShown += 1;
      if (t.role == 2) s->bossSeen = true;
      if (t.role == 3) s->itemsShown += 1;
    }
    if (trace)
      std::printf("frame %llu: QWEL new %X %s kind %d%s hp %d/%d z %.0f speed %.2f band %d \"%s\"\n",
                  (unsigned long long)now, task, name.c_str(), t.role, t.small ? " small" : "",
                  int(mem.s16(task + kLife)), int(mem.s16(task + kFullLife)), depth, bot.speedOf(task), t.band,
                  t.prompt.c_str());
  }

  // The side is checked each tick until typing starts. Between -60 and 60 the prompt is left as it
  // is, so a key shown at x = 70 stays when the target drifts to 30 and changes only beyond -60.
  // With noLatch the sides meet at 0.
  if (t.quick && !t.prompt.empty() && t.shotsLeft == 0 && t.typed == 0) {
    const bool left = noLatch ? t.x < 0 : t.x < -kQuickSide;
    const bool right = noLatch ? t.x >= 0 : t.x > kQuickSide;
    const char key = left ? config.quickLeft : right ? config.quickRight : 0;
    if (key != 0) t.prompt = std::string(1, key);
  }

  if (t.role == 1) {
    if (projectileTrace())
      std::printf("frame %llu: QWEL proj %X %s z %.1f pos %.1f %.1f %.1f vel %.2f %.2f %.2f\n",
                  (unsigned long long)now, task, name.c_str(), depth, mem.f32(task + kPosX), mem.f32(task + kPosY),
                  mem.f32(task + kPosZ), mem.f32(task + kVelocity), mem.f32(task + kVelocity + 4),
                  mem.f32(task + kVelocity + 8));
    // Thrown things fly slower while their words are typed.
    if (!t.slowed && isThrownThing(name)) {
      // The mark is set even if the factor turns out to be 1 or more, and it keeps the slowing
      // from being applied again on every tick.
      t.slowed = true;
      const float f = std::max(config.projectileSpeed[d], 0.1f);
      if (f < 1)
        for (std::uint32_t i = 0; i < 12; i += 4) {
          // Speed scales by f and acceleration by f squared, which keeps the path and stretches
          // only the time. With f = 0.5, speed 8 and acceleration 2 become 4 and 0.5: 10 frames
          // covered 80 + 100 = 180, and 20 frames now cover the same 80 + 100.
          mem.setf32(task + kVelocity + i, mem.f32(task + kVelocity + i) * f);
          mem.setf32(task + kAcceleration + i, mem.f32(task + kAcceleration + i) * f * f);
        }
    }
  }
}

void Typing::joinGroup(Runtime& rt, Target& t, const std::string& name) {
  auto& mem = rt.mem;
  const bool prop = t.role == 3;
  const float dx = prop ? config.propGroupDx : config.groupDx, dy = prop ? config.propGroupDy : config.groupDy,
              dz = prop ? config.propGroupDz : config.groupDz;
  const float depth = mem.f32(t.task + kDepth);
  for (auto& [task, l] : targets) {
    // A leader must have been seen already in this tick's scan, hold a word with no shots pending,
    // and match in role, quickness and routine. Followers cannot lead, so groups are one level
    // deep.
    if (task == t.task || l.leader != 0 || l.prompt.empty() || l.shotsLeft != 0 || !l.seen || l.role != t.role ||
        l.quick != t.quick || l.routine != t.routine)
      continue;
    // Each axis is measured against the leader, not against other followers, so a group cannot
    // creep across the screen member by member.
    if (std::fabs(l.x - t.x) > dx || std::fabs(l.y - t.y) > dy || std::fabs(mem.f32(task + kDepth) - depth) > dz)
      continue;
    const auto members = std::count_if(targets.begin(), targets.end(),
                                       [&, task = task](const auto& e) { return e.second.leader == task; });
    // The count covers followers only, hence the 1 for the leader. With groupMax 3 and two
    // followers, 2 + 1 reaches the limit and the search ends without joining.
    if (members + 1 >= config.groupMax) return;
    t.leader = task;
    if (members == 0) groupsFormed += 1;
    if (trace)
      std::printf("frame %llu: QWEL group %X %s joins %X \"%s\" (%d in all)\n", (unsigned long long)now, t.task,
                  name.c_str(), task, l.prompt.c_str(), int(members + 2));
    return;
  }
}

void Typing::personTrace(Runtime& rt) {
  if (!trace) return;
  auto& mem = rt.mem;
  for (auto p = people.begin(); p != people.end();) {
    const std::uint32_t task = p->first, routine = mem.u32(task + kRoutine);
    if (routine != p->second)
      std::printf("frame %llu: QWEL person %X %s z %.0f state %d\n", (unsigned long long)now, task,
                  rt.routineName(routine).c_str(), mem.f32(task + kDepth), int(mem.s16(task + kState)));
    if (routine == 0) {
      p = people.erase(p);
      continue;
    }
    if (now % 60 == 0)
      std::printf("frame %llu: QWEL person %X at %.1f %.1f z %.1f sub %d vel %.2f %.2f camera %.1f %.1f\n",
                  (unsigned long long)now, task, mem.f32(task + kPosX), mem.f32(task + kPosY), mem.f32(task + kDepth),
                  int(mem.s16(task + kSubState)), mem.f32(task + kVelocity), mem.f32(task + kVelocity + 4),
                  mem.f32(kCameraX), mem.f32(kCameraZ));
    p->second = routine;
    ++p;
  }
}

void Typing::dropTargets(Runtime& rt) {
  auto& mem = rt.mem;
  for (auto it = targets.begin(); it != targets.end();) {
    Target& t = it->second;
    const bool object = isObject(rt, t);
    const bool pending = t.shotsLeft > 0;
    const bool shotAt = t.killingShots > 0 || t.itemHits > 0;
    bool dead = !object;
    // A boss is dead here only when its object is gone. An ordinary enemy with a life count needs
    // that count at 0 and either our shots on it or no sight of it. Small enemies, projectiles and
    // things without life go by the strike instead.
    if (object && t.role != 2) {
      if (mem.s16(t.task + kFullLife) > 0 && !t.small && t.role != 1)
        dead = mem.s16(t.task + kLife) <= 0 && ((pending && shotAt) || (!pending && !t.seen));
      else
        dead = (pending && t.lastStrike != 0) || (pending && shotAt && !t.seen);
    }
    bool go = dead;
    if (t.seen) {
      t.lastSeen = now;
    } else if (!dead) {
      const bool stays = t.bossShots > 0 || pending || locked == t.task || t.role == 2;
      // Last seen at frame 100, a projectile goes at 103 and other targets at 401. Pending shots,
      // a lock or the boss role suspend this limit.
      if (!stays) go = now > t.lastSeen + (t.role == 1 ? kUnseenProjectile : kUnseenDrop);
      // Losing the lock also wipes the typed letters. From the next tick the lock no longer
      // shields the target, and the ordinary unseen limit applies.
      if (locked == t.task && now > t.lastSeen + kUnseenLock) {
        locked = 0;
        t.typed = 0;
        t.firstKeyTime = -1;
        release(rt, t);
      }
    }
    if (!go) {
      ++it;
      continue;
    }
    // The object went while shots were still due. The generation is stored with the cooldown so
    // that only this object is kept from getting a new target.
    if (dead && pending) {
      if (t.role == 1 || t.small) goneAtLastLetter += 1;
      if (t.role == 1 || t.small || t.role == 3) cooldown[t.task] = {t.generation, now + kGoneCooldown};
    }
    if (trace)
      std::printf("frame %llu: QWEL drop %X typed %zu dead %d seen %d\n", (unsigned long long)now, t.task, t.typed,
                  int(dead), int(t.seen));
    if (locked == t.task) locked = 0;
    // The trace and release() use t, so both must come before the erase, which ends that
    // reference.
    release(rt, t);
    it = targets.erase(it);
  }
}

void Typing::repick(Runtime& rt) {
  (void)rt;
  for (auto& [task, a] : targets) {
    if (!a.seen || a.shotsLeft != 0 || a.typed != 0 || locked == task || a.prompt.empty() || a.quick) continue;
    for (const auto& [other, b] : targets) {
      if (other == task || !b.seen || b.shotsLeft != 0 || b.prompt.empty() || b.quick) continue;
      // Of two words with the same first letter the later target gives way. When both appeared in
      // the same frame the higher task address does, so only one of the pair changes.
      const bool older = b.firstSeen < a.firstSeen || (b.firstSeen == a.firstSeen && other < task);
      if (!older || lowered(b.prompt[0]) != lowered(a.prompt[0])) continue;
      std::string word;
      pick(a.pickList, a.pickMin, a.pickMax, task, word);
      // If pick() finds nothing, the old word stays and the clash is tried again next tick.
      if (!word.empty()) {
        a.prompt = word;
        skipPunct(a);
      }
      // One new word per target and tick is enough; a clash with a further target is caught on the
      // next tick.
      break;
    }
  }
}

}  // namespace vesk::game
