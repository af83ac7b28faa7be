// The word boxes of a tick: which targets show their word, where, in what
// order, and what the typing HUD needs to draw them; with the records that
// notice boxes that blink (go and come back) and quick letters that change,
// and the delay that keeps a box that went away from coming straight back.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"

namespace vesk::game {
namespace {

// Task record fields: the generation word, the view depth and the engaged
// byte (signed; negative: not engaged).
constexpr std::uint32_t kGeneration = 0x8, kDepth = 0x40, kEngaged = 0x2E7;
constexpr std::uint64_t kLatchFrames = 60;
// A box that went stays away, and its target unlockable, this long after
// the frame it was last shown.
constexpr std::uint64_t kAwayFrames = 62;
// Frames counted no further in a label.
constexpr std::uint64_t kFramesCap = 1000;
// Gaps up to this long are blinks; longer ones are returns.
constexpr std::uint64_t kBlinkFrames = 60;
constexpr std::uint64_t kShownPurgeEvery = 600;
// Not engaged this far off, an enemy is not urgent before its attack.
constexpr float kFarUnengaged = 45;
// A body taller than this on screen is no body to anchor a box to.
constexpr float kTallestBody = 1200;
// The screen margin of the aim points kept for the shown targets.
constexpr float kAimMargin = 248;
// A boss window's share left below which its box is urgent.
constexpr float kUrgentWindow = 0.4f;

constexpr int kEnemy = 0, kProjectile = 1, kBoss = 2;

bool flickerTrace() {
  static const bool on = std::getenv("VESK_QWEL_FLICKER") != nullptr;
  return on;
}
// The box's height on the body, from its lowest to its highest point;
// negative: the setting's.
float anchorOverride() {
  static const float a = [] {
    const char* v = std::getenv("VESK_QWEL_BOXANCHOR");
    return v != nullptr ? float(std::atof(v)) : -1.0f;
  }();
  return a;
}

}  // namespace

std::uint64_t Typing::windowFrames(const Target& target) const {
  const int d = std::clamp(difficulty, 0, 4);
  return framesOf(std::max(float(target.prompt.size()) * config.bossWindowPerLetter[d] + config.bossWindowSeconds[d],
                           1.0f));
}

void Typing::wordBoxes(Runtime& rt) {
  auto& mem = rt.mem;
  labels.clear();
  const bool latching = !noLatch;
  for (auto& [task, t] : targets) {
    const bool visible = t.seen || (latching && t.lastSeen != 0 && now <= t.lastSeen + kLatchFrames);
    const bool front = t.role == kBoss && task == bossMain;
    const bool finishing = t.shotsLeft != 0;
    const bool showable = (visible || front) && !finishing && !t.prompt.empty() &&
                          (t.role != kBoss || (front && now >= sentenceFrom));
    const auto entry = shown.find(task);
    const bool shownLastTick = entry != shown.end() && entry->second.lastShown + 1 == now;
    if (!showable) {
      if (flickerTrace() && shownLastTick)
        std::printf("frame %llu: QWEL box %X goes: seen %d last seen %llu finishing %d text \"%s\" kind %d boss %d "
                    "rest %d\n",
                    (unsigned long long)now, task, int(t.seen), (unsigned long long)t.lastSeen, t.shotsLeft,
                    t.prompt.c_str(), t.role, int(front), int(now < sentenceFrom));
      if (latching && !finishing && shownLastTick) t.noLockUntil = entry->second.lastShown + kAwayFrames;
      continue;
    }
    if (latching && now < t.noLockUntil) continue;

    Label l;
    l.task = task;
    l.x = t.x;
    l.y = t.y;
    l.groupSize = 1;
    // A group shows one box, amid the members still on the screen.
    bool members = false;
    for (const auto& [other, m] : targets) {
      if (m.leader != task) continue;
      members = true;
      if (!m.seen || m.shotsLeft != 0) continue;
      l.x += m.x;
      l.y += m.y;
      ++l.groupSize;
    }
    l.x /= float(l.groupSize);
    l.y /= float(l.groupSize);
    l.text = t.prompt;
    l.typed = t.typed;
    l.locked = locked == task;
    l.kind = t.role == kEnemy ? (t.small ? 1 : 0) : t.role;
    l.extraWords = t.role == kBoss ? 0 : t.extraWords;
    l.interrupts = t.interrupts;
    l.windowLeft = -1;
    if (t.role == kBoss) {
      const double frames = double(windowFrames(t));
      l.windowLeft = float(std::clamp((double(t.firstSeen) + frames - double(now)) / frames, 0.0, 1.0));
    }
    l.attackLeft = -1;
    if (t.role == kEnemy && config.attackHold == 1 && t.attackDue > t.attackStart)
      l.attackLeft = t.attackDue > now ? float(double(t.attackDue - now) / double(t.attackDue - t.attackStart)) : 0;
    l.depth = mem.f32(task + kDepth);
    const bool attackCame = t.attackDue != 0 && now >= t.attackDue;
    switch (t.role) {
      case kBoss: l.urgent = l.windowLeft < kUrgentWindow; break;
      case kProjectile: l.urgent = true; break;
      case kEnemy: l.urgent = !(mem.s8(task + kEngaged) < 0 && l.depth >= kFarUnengaged) || attackCame; break;
      default: l.urgent = false;
    }
    l.sinceKey = keyTask == task ? std::int32_t(std::uint32_t(now - keyFrame)) : std::int32_t(kFramesCap);
    l.sinceLock = l.locked ? std::int32_t(std::min(now - lockSince, kFramesCap)) : std::int32_t(kFramesCap);
    l.quick = t.quick;

    // An enemy's box sits at a set height on its body.
    const float a = anchorOverride() >= 0 ? anchorOverride() : config.boxAnchor;
    std::vector<Circle> circles;
    if (t.role == kEnemy && !t.small && !t.quick && !members && a > 0 && bodyCircles(rt, task, circles)) {
      float low = circles[0].y - circles[0].radius, high = circles[0].y + circles[0].radius;
      for (const auto& c : circles) {
        low = std::min(low, c.y - c.radius);
        high = std::max(high, c.y + c.radius);
      }
      if (low < high && high - low < kTallestBody) {
        l.y = low + a * (high - low);
        l.bandLow = low;
        l.bandHigh = high;
      }
    }
    if (float x = 0, y = 0; t.role != kBoss && bot.aim(rt, task, 0, x, y, kAimMargin)) aimAt[task] = {x, y};
    labels.push_back(std::move(l));
  }

  // The locked box first, then the greater threats.
  std::stable_sort(labels.begin(), labels.end(), [&](const Label& a, const Label& b) {
    if (a.locked != b.locked) return a.locked;
    return targets.at(a.task).threat > targets.at(b.task).threat;
  });

  const bool traceFlicker = trace || flickerTrace();
  for (const auto& l : labels) {
    const std::uint32_t g = mem.u32(l.task + kGeneration);
    auto [it, made] = shown.try_emplace(l.task);
    Shown& s = it->second;
    if (made || s.generation != g) {
      s = {g, now, l.text, 0, now};
      continue;
    }
    const std::uint64_t gap = now - s.lastShown;
    if (gap > 1) {
      s.shownAgain = now;
      if (gap <= kBlinkFrames) {
        ++blinks;
        if (traceFlicker)
          std::printf("frame %llu: QWEL FLICKER %X %s \"%s\": gone %llu frames\n", (unsigned long long)now, l.task,
                      nameOf(rt, targets.at(l.task).routine).c_str(), l.text.c_str(), (unsigned long long)(gap - 1));
      } else {
        ++lateReturns;
      }
    }
    if (l.quick && l.text != s.text && gap < 2) {
      // A quick letter that changes twice within a second: the target sits
      // on the line between the two sides.
      if (s.textChanged != 0 && now <= s.textChanged + kBlinkFrames) {
        ++quickLetterChanges;
        if (traceFlicker)
          std::printf("frame %llu: QWEL FLICKER %X key %s -> %s\n", (unsigned long long)now, l.task, s.text.c_str(),
                      l.text.c_str());
      }
      s.textChanged = now;
    }
    s.lastShown = now;
    s.text = l.text;
  }
  if (now % kShownPurgeEvery == 0)
    std::erase_if(shown, [&](const auto& entry) { return entry.second.lastShown + kShownPurgeEvery < now; });
  if (labels.empty()) {
    if (emptySince == 0) emptySince = now;
  } else {
    emptySince = 0;
  }
}

}  // namespace vesk::game
