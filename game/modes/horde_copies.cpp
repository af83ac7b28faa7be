// Horde copies: every walking original the event scripts spawn opens a lane;
// copies of it are cloned from its task record at once and parked with the
// idle routine, so that they exist in the game's task list but do nothing.
// Once a frame `activate` decides when each parked creature may appear, lets
// it out with the original's routine, moves it to another lane when its own
// start is blocked, or drops it. Limits on the enemies, on the appearances in
// a short time and near the camera keep the game playable.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "game/modes/horde.h"
#include "game/modes/horde_parts.h"
#include "game/modes/survival_arenas.h"

namespace vesk::game {

using namespace horde;
using port::A;

namespace {

constexpr std::uint64_t kStampFrames = 30;
// Distances in world units, the first four measured from the camera. A creature within 6 units of
// a lane's start blocks it, and a camera more than 25 units from a remembered stop has left it.
constexpr float kNear = 75, kCloseStart = 30, kFarStart = 110, kNearStart = 150, kBlocked = 6, kMoved = 25;
constexpr float kNearbyLane = 60;
constexpr std::size_t kReadyTrail = 8;
constexpr I kAgeBeforeMove = 45, kAgeDropped = 360;

bool walkingKind(U kind) { return kind == 0 || kind == 9; }
bool escortKind(U kind) { return kind == 32 || kind == 70; }

// The stamps younger than 30 frames: older ones are dropped first.
int stamps(std::vector<std::uint64_t>& list, std::uint64_t now) {
  // A stamp made at frame 100 still counts at 129 and goes at 130. The list itself is pruned, so
  // its length stays small without any other upkeep here.
  std::erase_if(list, [&](std::uint64_t at) { return at + kStampFrames <= now; });
  return static_cast<int>(list.size());
}

unsigned long long frameOf(const Runtime& rt) { return static_cast<unsigned long long>(rt.frameNumber); }

std::size_t trailPoints(const HordeMode::Lane& l) { return l.trail.size() / 2; }

// The camera has moved more than 25 units from where a lane stopped it.
bool movedOn(const Runtime& rt, const HordeMode::Lane& l) {
  // A lane has no stop until `activate` notes one, and until then it cannot be left behind.
  if (!l.stopped) return false;
  const float dx = cameraX(rt) - l.stopX, dy = cameraY(rt) - l.stopY, dz = cameraZ(rt) - l.stopZ;
  return std::sqrt(dx * dx + dy * dy + dz * dz) > kMoved;
}

// Measured on the ground plane; height is left out.
float startGap(const HordeMode::Lane& a, const HordeMode::Lane& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The nearest other lane of the same event whose start lies within 60
// units of lane `li`'s, whose trail is long enough to follow, whose camera
// stop has not been left behind, and that `usable` accepts; -1 none.
template <class Usable>
int nearestLane(const Runtime& rt, const std::vector<HordeMode::Lane>& lanes, std::size_t li, float& gap,
                Usable usable) {
  const HordeMode::Lane& l = lanes[li];
  int best = -1;
  for (std::size_t n = 0; n < lanes.size(); ++n) {
    const HordeMode::Lane& o = lanes[n];
    if (n == li || o.event != l.event || trailPoints(o) < kReadyTrail || movedOn(rt, o) || !usable(n)) continue;
    const float g = startGap(l, o);
    // `gap` is written only when a lane is found, and the test of `best` keeps its starting value
    // out of the comparison. Of two equally near lanes the first stays.
    if (g <= kNearbyLane && (best < 0 || g < gap)) {
      best = static_cast<int>(n);
      gap = g;
    }
  }
  return best;
}

// Writes the 234 words from +32 to the record's end at +968. The first 32 bytes, with the routine
// word at +0, stay the task's own, so a parked task remains idle.
void writeSnapshot(Runtime& rt, U task, const HordeMode::Lane& l) {
  for (std::size_t i = 0; i < l.snapshot.size(); ++i)
    rt.mem.set32(task + HordeMode::kSnapshotFrom + 4 * static_cast<U>(i), std::bit_cast<U>(l.snapshot[i]));
}

// The cut type a lane's type proposes: a pair (first, second) or a single
// type (both the same); 0 none.
std::pair<I, I> cutProposal(std::int16_t type, std::int16_t action) {
  switch (type) {
    case 11: return {56, 52};
    case 28: return {10, 10};
    case 29: return action == 0 ? std::pair<I, I>{66, 66} : std::pair<I, I>{0, 0};
    case 33: case 45: case 51: case 65: case 72: case 89: return {12, 12};
    default: return {0, 0};
  }
}

}  // namespace

// Records the creature, clears what belongs to an earlier chapter or event, and then acts by kind:
// an escort spawn adds copies to lanes that already exist, while a walking original gets a
// template, a walker and a lane of its own with queued copies. Any other kind is only recorded.
void HordeMode::spawned(Runtime& rt, U task, U record) {
  if (task == 0) return;
  port::Mem& mem = rt.mem;
  const U kind = mem.u32(record);
  const bool live = livePlay(rt);
  if (live) {
    if (walkingKind(kind)) track(rt, task);
    probeAdd(rt, task, kind, false);
  }
  const float d = taskCameraDistance(rt, task);
  if (tracing() && live)
    std::printf("HSPAWN %llu kind %u type %d action %d sub %u life %d dist %.0f at %.1f %.1f %.1f\n", frameOf(rt), kind,
                mem.s16(task + kType), mem.s16(task + kAction), mem.u32(task + kSub), mem.s16(task + kLife),
                static_cast<double>(d), static_cast<double>(mem.f32(task + kX)), static_cast<double>(mem.f32(task + kY)),
                static_cast<double>(mem.f32(task + kZ)));
  // The tracing and probe work above also runs at size Off; from here on the horde must be on.
  if (size <= 0) return;
  const U serial = mem.u32(task + kSerial);
  made.push_back({task, static_cast<I>(serial), kind, rt.frameNumber, false});
  if (!live) return;
  const I chapter = chapterByte(rt), event = eventByte(rt);
  // Walkers hold indexes into `templates`, so the two lists have to be emptied together.
  if (chapter != templateChapter) {
    templates.clear();
    walkers.clear();
    templateChapter = chapter;
    reserve = 0;
  }
  if (event != laneEvent || chapter != seenChapter) {
    // Parked entries hold lane indexes, so they must go before the lanes can be cleared. What they
    // and the owed copies stood for passes into the reserve.
    dropPending(rt, -1);
    // A walker of the current lanes still walking keeps them: the event
    // moved on while the lanes' creatures are out.
    const bool keep = chapter == seenChapter && std::any_of(walkers.begin(), walkers.end(), [&](const Walker& w) {
                        return w.lane >= 0 && w.generation == laneGeneration &&
                               alive(rt, w.task, static_cast<U>(w.serial));
                      });
    if (!keep) {
      lanes.clear();
      // Walkers outlive their lanes. The new generation marks their lane indexes as stale, which
      // is why the test above compares it.
      ++laneGeneration;
    }
    laneEvent = event;
  }
  seenEvent = event;
  seenChapter = chapter;
  if (!walkingKind(kind) && !escortKind(kind)) return;
  // Scripted spawns are stamped too, so a burst of them holds back the parked creatures for the
  // next 30 frames.
  appearAll.push_back(rt.frameNumber);
  if (d < kNear) appearNear.push_back(rt.frameNumber);

  if (escortKind(kind)) {
    std::vector<int> inView, far;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
      const Lane& l = lanes[i];
      // An escort copy needs a lane of this event whose start lies at least 30 units ahead of the
      // camera.
      if (l.event != event || viewDepth(rt, l.x, l.y, l.z) < kCloseStart) continue;
      inView.push_back(static_cast<int>(i));
      if (cameraDistance(rt, l.x, l.z) >= kFarStart) far.push_back(static_cast<int>(i));
    }
    // Starts 110 units or more away are preferred; nearer ones serve only when there are none.
    // With neither, this spawn brings no copies.
    const std::vector<int>& pick = far.empty() ? inView : far;
    if (pick.empty()) return;
    for (I n = 0; n < kStands[static_cast<std::size_t>(size)]; ++n) {
      // A fresh draw for each copy, so several may fall on the same lane. The list is not empty
      // here, which the remainder needs.
      const U value = next();
      queueCopy(rt, pick[value % pick.size()], true);
    }
    return;
  }

  ++originals;
  const U routine = mem.u32(task);
  const std::int16_t type = mem.s16(task + kType), action = mem.s16(task + kAction), life = mem.s16(task + kLife);
  const U sub = mem.u32(task + kSub);
  const float x = mem.f32(task + kX), y = mem.f32(task + kY), z = mem.f32(task + kZ);
  const I index = templateOf(routine, type, action, life, sub);
  // With the template table full the creature gets no walker, but its lane is still opened below.
  if (index >= 0) {
    Walker w;
    w.task = task;
    w.serial = static_cast<I>(serial);
    w.templateIndex = index;
    w.homeX = x;
    w.homeZ = z;
    w.heading = mem.s32(task + kHeading);
    walkers.push_back(w);
  }
  if (lanes.size() >= kMostLanes) return;
  Lane l;
  l.snapshot.resize(kSnapshotWords);
  for (std::size_t i = 0; i < kSnapshotWords; ++i)
    l.snapshot[i] = std::bit_cast<float>(mem.u32(task + kSnapshotFrom + 4 * static_cast<U>(i)));
  l.routine = routine;
  l.x = x;
  l.y = y;
  l.z = z;
  l.type = type;
  l.action = action;
  l.life = life;
  l.sub = sub;
  // The original counts as the lane's latest creature, so the first copy waits until it has left
  // the start and the copy's gap has run from this frame. The original is also the one whose trail
  // the lane records.
  l.latestTask = task;
  l.latestSerial = static_cast<I>(serial);
  l.lastAppear = rt.frameNumber;
  l.trailTask = task;
  l.trailSerial = static_cast<I>(serial);
  l.event = event;
  lanes.push_back(std::move(l));
  const I count = kCopies[static_cast<std::size_t>(size)];
  // The reserve can at most double a lane's copies. At Normal with a reserve of 8, 6 are taken and
  // 2 stay, and 12 copies are queued: given room, two are parked and ten are owed.
  const I fromReserve = std::min(count, reserve);
  reserve -= fromReserve;
  const int lane = static_cast<int>(lanes.size()) - 1;
  for (I n = 0; n < count + fromReserve; ++n) queueCopy(rt, lane, false);
}

HordeMode::I HordeMode::templateOf(U routine, std::int16_t type, std::int16_t action, std::int16_t life, U sub) {
  for (std::size_t i = 0; i < templates.size(); ++i) {
    const Template& t = templates[i];
    // Life is not compared, so creatures that differ only in life share a template, which keeps
    // the life first seen. Entries are only appended within a chapter, so an index stays valid
    // until the chapter changes.
    if (t.routine == routine && t.type == type && t.action == action && t.sub == sub) return static_cast<I>(i);
  }
  if (templates.size() >= kMostTemplates) return -1;
  Template t;
  t.routine = routine;
  t.type = type;
  t.action = action;
  t.life = life;
  t.sub = sub;
  templates.push_back(t);
  return static_cast<I>(templates.size()) - 1;
}

// Ends in one of three ways: the copy is parked as a real task, noted as owed by the lane, or
// skipped. Only a parked copy adds to `pending`, which is how the loop at the end of `activate`
// tells that it worked.
void HordeMode::queueCopy(Runtime& rt, int laneIndex, bool escort) {
  Lane& l = lanes[static_cast<std::size_t>(laneIndex)];
  const I most = kCopies[static_cast<std::size_t>(size)];
  // At most two copies of a lane exist as tasks at a time. The others are a mere number that takes
  // up no task and no enemy count until `activate` parks them.
  if (parkedOf(laneIndex) >= 2) {
    ++l.owed;
    if (escort) ++escorts;
    return;
  }
  if (rt.mem.s16(A::kEnemyCount) >= kMostEnemies) {
    if (l.owed < most)
      ++l.owed;
    else
      ++skipped;
    return;
  }
  // A parked copy has yet to take its body, so the waiting ones are added to the bodies in use.
  if (bodiesNow(rt) + static_cast<int>(pending.size()) >= rt.extraBodySlots + 10) {
    ++skipped;
    return;
  }
  const U task = rt.task_create(kIdle, kTaskBytes);
  if (task == 0) {
    ++skipped;
    return;
  }
  // The words come from the lane and not from the live original, which may have walked on, so the
  // copy starts in the state the original had when it spawned.
  writeSnapshot(rt, task, l);
  const U value = next();
  const double u = static_cast<double>(value % 1000) / 1000.0;
  const float dist = cameraDistance(rt, l.x, l.z);
  // The powers favour short gaps. Starts nearer than 110 units give 40 to 89 frames, farther ones
  // 30 to 59; a draw of u = 0.5 gives 52 or 33.
  const I gap = dist < kFarStart ? 40 + static_cast<I>(50 * u * u) : 30 + static_cast<I>(30 * u * u * u);
  Pending p;
  p.task = task;
  // Task records can be used again, so the serial is kept with the address and `alive` checks the
  // two together.
  p.serial = static_cast<I>(rt.mem.u32(task + kSerial));
  p.routine = l.routine;
  p.lane = laneIndex;
  p.gap = gap;
  p.queued = rt.frameNumber;
  p.type = l.type;
  pending.push_back(p);
  waiting = std::max(waiting, static_cast<I>(pending.size()));
  // A parked copy is counted as an enemy from now on. Whatever takes an entry out of `pending`
  // must take this count off again, as every removal in this file does.
  countsAdd(rt, 1);
  ++copies;
  if (escort) ++escorts;
  if (tracing())
    std::printf("HCOPY %llu lane %d gap %d otype %d%s\n", frameOf(rt), laneIndex, gap, l.type, escort ? " escort" : "");
}

void HordeMode::dropPending(Runtime& rt, int lane) {
  if (lane < 0 && tracing() && !pending.empty())
    std::printf("HDROP %llu all %zu event %d shots %u letterbox %d mode %d\n", frameOf(rt), pending.size(),
                eventByte(rt), rt.mem.u32(A::kShotsLive), rt.letterbox, rt.mem.s16(A::kMode));
  const I cap = kReserve[static_cast<std::size_t>(size)];
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    if (lane >= 0 && static_cast<int>(i) != lane) continue;
    Lane& l = lanes[i];
    // What a lane still owed is carried over to later lanes up to the cap of the size. At High, a
    // reserve of 15 and 5 owed copies give 18, and the other two are lost.
    reserve = std::min(cap, reserve + l.owed);
    dropped += l.owed;
    l.owed = 0;
  }
  std::erase_if(pending, [&](const Pending& p) {
    if (lane >= 0 && p.lane != lane) return false;
    // The task is unlinked only while it is still idle and still the same creature; otherwise the
    // record may already serve something else and must not be written.
    if (parked(rt, p.task) && alive(rt, p.task, static_cast<U>(p.serial))) rt.mem.set32(p.task, kUnlink);
    countsAdd(rt, -1);
    ++dropped;
    // A creature parked at a camera stop was counted as placed, not as a
    // copy: it comes off that count.
    if (p.lane < 0)
      --placed;
    else
      --copies;
    reserve = std::min(cap, reserve + 1);
    return true;
  });
}

// Tries a cut type first, then a measured type of the chapter, and otherwise leaves the task as it
// is. The result is the speed relative to the lane's type, which `activate` uses to scale the
// copy's walking delay.
float HordeMode::pickType(Runtime& rt, const Lane& lane, U task, std::int16_t& typeOut) {
  port::Mem& mem = rt.mem;
  typeOut = lane.type;
  const I own = templateOf(lane.routine, lane.type, lane.action, lane.life, lane.sub);
  // Zero until 30 steps of the lane's own type were measured. Then there are no candidates, which
  // also keeps the division below from a zero divisor.
  const double mine = own >= 0 ? templates[static_cast<std::size_t>(own)].speed() : 0.0;
  std::vector<std::size_t> candidates;
  if (mine > 0)
    for (std::size_t i = 0; i < templates.size(); ++i) {
      const Template& t = templates[i];
      const double ratio = t.speed() / mine;
      // The copy keeps the lane's snapshot, so the other type must share its routine, action and
      // sub. Its pace must be close too: with 0.4 for the lane, 0.5 passes at a ratio of 1.25 and
      // 0.6 fails at 1.5. Lives below 2 mix only with each other.
      if (t.routine == lane.routine && t.action == lane.action && t.sub == lane.sub && t.type != lane.type &&
          (t.life < 2) == (lane.life < 2) && t.steps >= 30 && t.speed() > 0 && ratio > 0.75 && ratio < 1.33)
        candidates.push_back(i);
    }
  if (tracing())
    std::printf("HTYPE %llu type %d speed %.3f candidates %zu pool %zu\n", frameOf(rt), lane.type, mine,
                candidates.size(), templates.size());

  const bool pcThroughout = rt.pcModels && rt.mixedModels == 0;
  const std::pair<I, I> proposal = cutProposal(lane.type, lane.action);
  if (!switches().cutsOff && !pcThroughout && lane.life >= 2 && proposal.first != 0) {
    U value = next();
    // One draw in six tries a cut type. If the table has no entry for it, control falls through to
    // the measured types.
    if (value % 6 == 0) {
      value = next();
      const I type = (value & 1) == 0 ? proposal.first : proposal.second;
      if (const SurvivalCut* c = lastCut(type)) {
        typeOut = static_cast<std::int16_t>(type);
        mem.set16(task + kType, static_cast<std::uint16_t>(type));
        mem.set16(task + kLife, static_cast<std::uint16_t>(c->life));
        mem.set16(task + kLife2, static_cast<std::uint16_t>(c->life));
        // A cut type brings its own action in place of the one in the snapshot.
        mem.set16(task + kAction, static_cast<std::uint16_t>(c->setup));
        mem.set32(task + kFlags, mem.u32(task + kFlags) & ~kTypeFlag);
        ++cutCopies;
        if (tracing())
          std::printf("HCUT %llu type %d -> %s (%d)\n", frameOf(rt), lane.type, c->name.c_str(), type);
        // No pace was measured for the cut type, so its delay is left unscaled.
        return 1.0f;
      }
    }
  }
  if (!candidates.empty()) {
    U value = next();
    // Seventy draws in a hundred change the type; the rest keep the lane's.
    if (value % 100 < 70) {
      value = next();
      const Template& t = templates[candidates[value % candidates.size()]];
      typeOut = t.type;
      mem.set16(task + kType, static_cast<std::uint16_t>(t.type));
      mem.set16(task + kLife, static_cast<std::uint16_t>(t.life));
      mem.set16(task + kLife2, static_cast<std::uint16_t>(t.life));
      if (t.type != 30 && t.type != 84) mem.set32(task + kFlags, mem.u32(task + kFlags) & ~kTypeFlag);
      ++otherType;
      return static_cast<float>(t.speed() / mine);
    }
  }
  return 1.0f;
}

// Works in a fixed order: finish last frame's speed fixes, drop everything if play has moved on,
// note camera stops, count the crowd near the camera, pass once over the parked creatures, and
// finally turn owed copies into parked ones where places have become free.
void HordeMode::activate(Runtime& rt) {
  port::Mem& mem = rt.mem;
  const std::uint64_t now = rt.frameNumber;
  for (const Fix& f : fixes) {
    // A routine word that has changed shows that the creature's first routine has run, so the
    // delay it set can be scaled now. An entry gets this one chance, as the list is emptied
    // afterwards.
    if (!alive(rt, f.task, static_cast<U>(f.serial)) || mem.u32(f.task) == f.routine) continue;
    const I delay = mem.s32(f.task + kDelay);
    if (delay > 0 && f.speed > 0)
      mem.set32(f.task + kDelay, static_cast<U>(std::max<I>(0, static_cast<I>(std::lround(delay / f.speed)))));
  }
  fixes.clear();

  if (pending.empty()) return;
  // Parked creatures belong to the event they were queued in and to running play. Once either ends
  // they are all dropped, and the lanes' debts go to the reserve.
  if (chapterByte(rt) != seenChapter || eventByte(rt) != seenEvent || mem.u32(A::kShotsLive) == 0 ||
      rt.letterbox != 0 || mem.s16(A::kMode) != kPlayMode) {
    dropPending(rt, -1);
    return;
  }
  const bool cameraStopped = mem.s32(A::kCameraMode) == kCameraStopped;
  if (cameraStopped)
    for (Lane& l : lanes)
      if (!l.stopped && alive(rt, l.latestTask, static_cast<U>(l.latestSerial)) &&
          mem.u32(l.latestTask) == kEnemyMain) {
        // Noted once for a lane, while its latest creature is alive in the main enemy routine and
        // the camera stands. `movedOn` later measures from this point.
        l.stopX = cameraX(rt);
        l.stopY = cameraY(rt);
        l.stopZ = cameraZ(rt);
        l.stopped = true;
      }
  I crowd = 0;
  // Counts creatures that are out within 75 units of the camera; parked ones are passed over, as
  // they do nothing yet.
  for (const Made& m : made)
    if ((m.isCopy || walkingKind(m.kind) || escortKind(m.kind)) && alive(rt, m.task, static_cast<U>(m.serial)) &&
        !parked(rt, m.task) && taskCameraDistance(rt, m.task) < kNear)
      ++crowd;

  const std::size_t sz = static_cast<std::size_t>(size);
  const I cap = kReserve[sz];
  // Only the first parked copy of a lane is looked at in a pass, so copies leave in the order
  // queued and two never start from one place in the same frame.
  std::vector<bool> served(lanes.size(), false);
  // Takes the entry out of the parking list as a dropped copy.
  const auto dropCopy = [&](std::size_t i) {
    mem.set32(pending[i].task, kUnlink);
    countsAdd(rt, -1);
    ++dropped;
    --copies;
    reserve = std::min(cap, reserve + 1);
    // The erase shifts the next entry to index i and ends any reference to this one, so callers go
    // on without raising i.
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
  };
  const auto moveTo = [&](Pending& p, int n) {
    const Lane& to = lanes[static_cast<std::size_t>(n)];
    // The snapshot and the routine must change together, or the copy would start with one lane's
    // state and another's routine. Its gap and the frame it was queued stay.
    writeSnapshot(rt, p.task, to);
    p.lane = n;
    p.routine = to.routine;
    p.type = to.type;
  };
  const auto appear = [&](std::size_t i, bool nearCamera) {
    Pending& p = pending[i];
    // The parked count comes off as the real routine is put in; from its next run the task is a
    // live creature.
    countsAdd(rt, -1);
    mem.set32(p.task, p.routine);
    made.push_back({p.task, p.serial, 0, now, true});
    appearAll.push_back(now);
    if (nearCamera) appearNear.push_back(now);
    if (p.lane < 0 && tracing()) {
      std::printf("HPLACE %llu type %d at %.1f %.1f cam %.0f\n", frameOf(rt), p.type,
                  static_cast<double>(mem.f32(p.task + kX)), static_cast<double>(mem.f32(p.task + kZ)),
                  static_cast<double>(taskCameraDistance(rt, p.task)));
      track(rt, p.task);
    }
    probeAdd(rt, p.task, 0, true);
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
  };

  for (std::size_t i = 0; i < pending.size();) {
    Pending& p = pending[i];
    // The task has ended or left the idle routine by other means. Only the count is put right; the
    // record is not written, as it may belong to another creature.
    if (!parked(rt, p.task) || !alive(rt, p.task, static_cast<U>(p.serial))) {
      countsAdd(rt, -1);
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (p.lane < 0) {
      // A creature parked for a camera stop makes sense only there, so it goes once the camera is
      // more than 25 units away.
      if (cameraDistance(rt, p.stopX, p.stopZ) > kMoved) {
        mem.set32(p.task, kUnlink);
        countsAdd(rt, -1);
        ++dropped;
        --placed;
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (now >= p.due) {
        const float d = taskCameraDistance(rt, p.task);
        // The same limits as for lane copies: no more than three appearances in the last 30
        // frames, and no more than two of them near the camera if this one is near as well.
        // Otherwise it stays parked and tries again next frame.
        if (stamps(appearAll, now) <= 3 && (d >= kNear || stamps(appearNear, now) <= 2)) {
          appear(i, d < kNear);
          continue;
        }
      }
      ++i;
      continue;
    }
    const std::size_t li = static_cast<std::size_t>(p.lane);
    if (li >= lanes.size() || served[li]) {
      ++i;
      continue;
    }
    served[li] = true;
    Lane& l = lanes[li];
    if (movedOn(rt, l)) {
      if (tracing()) {
        const float dx = cameraX(rt) - l.stopX, dy = cameraY(rt) - l.stopY, dz = cameraZ(rt) - l.stopZ;
        std::printf("HDROP %llu lane %d camera moved %.1f stopped %d waiting %zu\n", frameOf(rt), p.lane,
                    static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz)), cameraStopped ? 1 : 0,
                    pending.size());
      }
      dropPending(rt, p.lane);
      // The drop may have erased entries before and after i, so the pass starts over. It still
      // ends, because each restart has removed at least the current entry.
      std::fill(served.begin(), served.end(), false);
      i = 0;
      continue;
    }
    bool pioneer = false;
    // The trail has ended with fewer than 8 points, too short to follow. The copy moves to a
    // nearby lane with a usable trail, or else becomes a pioneer that lays a new one.
    if (l.trailDone && trailPoints(l) < kReadyTrail) {
      float bestGap = 0;
      const int best = nearestLane(rt, lanes, li, bestGap, [](std::size_t) { return true; });
      if (best >= 0) {
        if (tracing())
          std::printf("HMOVE %llu lane %d -> %d (%.0f units)\n", frameOf(rt), p.lane, best,
                      static_cast<double>(bestGap));
        moveTo(p, best);
        ++moved;
        ++i;
        continue;
      }
      pioneer = true;
    }
    const bool latestAlive = alive(rt, l.latestTask, static_cast<U>(l.latestSerial));
    // -1 marks a latest creature that is gone; it cannot block the start.
    const float latestGap =
        latestAlive ? std::hypot(mem.f32(l.latestTask + kX) - l.x, mem.f32(l.latestTask + kZ) - l.z) : -1.0f;
    const bool blocked = latestAlive && latestGap < kBlocked;
    const bool ready = pioneer || l.trailDone || trailPoints(l) >= kReadyTrail;
    if (ready && !blocked) {
      // The gap runs from the lane's last appearance and not from the queueing: after one at frame
      // 1000, a gap of 52 allows the next from 1052.
      if (now < l.lastAppear + static_cast<std::uint64_t>(std::max(p.gap, 0))) {
        ++i;
        continue;
      }
      const float a = cameraDistance(rt, l.x, l.z);
      if (a < kNearStart) {
        // A start within 30 units of the camera lets no copy out. From there to 150 units a lane
        // has a fixed allowance, 4 at Normal; a copy beyond it is dropped rather than kept
        // waiting, since `nearShown` does not go down here.
        const I limit = a < kCloseStart ? 0 : kNearCopies[sz];
        if (l.nearShown >= limit) {
          dropCopy(i);
          continue;
        }
        // These obstacles pass, so the copy waits: the latest creature is still within 15 units of
        // the start, or the crowd is full for this size.
        if ((latestAlive && latestGap < 15) || crowd >= kNearCrowd[sz]) {
          ++i;
          continue;
        }
      }
      if (stamps(appearAll, now) > 3 || (a < kNear && stamps(appearNear, now) >= 3)) {
        ++held;
        ++i;
        continue;
      }
      if (a < kNearStart) {
        // Counted only after every check has passed, so a copy that waits uses up nothing. The
        // raised crowd also holds back other lanes in the same pass.
        ++l.nearShown;
        ++crowd;
      }
      const U task = p.task;
      const I serial = p.serial;
      float speed = 1.0f;
      std::int16_t type = l.type;
      if (pioneer) {
        // The old short trail is thrown away and the pioneer takes over as the creature whose
        // trail is recorded. It keeps the lane's own type and speed.
        l.trail.clear();
        l.trailDone = false;
        l.trailTask = task;
        l.trailSerial = serial;
        ++pioneers;
      } else {
        speed = pickType(rt, l, task, type);
      }
      // Must follow `pickType`, which may have written another life into the task.
      const I index = templateOf(l.routine, type, l.action, mem.s16(task + kLife), l.sub);
      if (index >= 0) {
        Walker w;
        w.task = task;
        w.serial = serial;
        w.templateIndex = index;
        w.homeX = l.x;
        w.homeZ = l.z;
        w.heading = static_cast<I>(std::bit_cast<U>(l.snapshot[(kHeading - kSnapshotFrom) / 4]));
        // A pioneer has no trail to follow and so gets no lane; the other copies are tied to the
        // lane whose trail they walk.
        w.lane = pioneer ? -1 : static_cast<I>(li);
        w.generation = laneGeneration;
        w.pioneer = pioneer;
        walkers.push_back(w);
        if (!pioneer) ++trailWalkers;
      }
      // Copied out first, because `appear` erases the entry that p refers to.
      const U routine = p.routine;
      const I gap = p.gap;
      const std::uint64_t queued = p.queued;
      appear(i, a < kNear);
      // Differences of up to one percent are ignored. The start routine is stored so that the next
      // frame can tell whether it has run.
      if (std::fabs(speed - 1.0f) > 0.01f) fixes.push_back({task, serial, routine, speed});
      // The copy is now the lane's latest creature, and the next one waits for it to clear the
      // start.
      l.latestTask = task;
      l.latestSerial = serial;
      l.lastAppear = now;
      if (tracing()) {
        std::printf("HAPPEAR %llu after %llu cam %.0f lane %d gap %d type %d last %s %.0f task %X%s\n", frameOf(rt),
                    static_cast<unsigned long long>(now - queued), static_cast<double>(a), static_cast<int>(li), gap,
                    type, latestAlive ? "off" : "gone", static_cast<double>(latestAlive ? latestGap : -1.0f), task,
                    pioneer ? " pioneer" : "");
        track(rt, task);
      }
      continue;
    }
    // Not ready or blocked: while the camera stands, the copy ages and then
    // looks for a free lane nearby.
    if (!cameraStopped) {
      ++i;
      continue;
    }
    // Age grows only on frames when the camera stands and the start is blocked or the trail too
    // short, so 45 means that many such frames and not the time since queueing.
    if (p.age < kAgeBeforeMove) {
      ++p.age;
      ++i;
      continue;
    }
    float bestGap = 0;
    // The new lane must be able to take the copy soon: not yet served in this pass, no appearance
    // in the last 30 frames, and no creature within 6 units of its start.
    const int best = nearestLane(rt, lanes, li, bestGap, [&](std::size_t n) {
      const Lane& o = lanes[n];
      return !served[n] && now >= o.lastAppear + kStampFrames &&
             !(alive(rt, o.latestTask, static_cast<U>(o.latestSerial)) &&
               std::hypot(mem.f32(o.latestTask + kX) - o.x, mem.f32(o.latestTask + kZ) - o.z) < kBlocked);
    });
    if (best >= 0) {
      if (tracing())
        std::printf("HMOVE %llu lane %d -> %d (%.0f units, its place taken)\n", frameOf(rt), p.lane, best,
                    static_cast<double>(bestGap));
      moveTo(p, best);
      p.age = 0;
      ++moved;
      ++i;
      continue;
    }
    ++p.age;
    // With no lane found the age goes on from 45 to 360, where the copy is given up; its place
    // passes to the reserve.
    if (p.age >= kAgeDropped) {
      if (tracing()) std::printf("HDROP %llu lane %d place taken\n", frameOf(rt), p.lane);
      dropCopy(i);
      continue;
    }
    ++i;
  }

  for (std::size_t li = 0; li < lanes.size(); ++li) {
    while (lanes[li].owed > 0 && lanes[li].event == seenEvent) {
      if (mem.s16(A::kEnemyCount) > kMostEnemies - 1 || parkedOf(static_cast<int>(li)) >= 2) break;
      // Taken off before the call, because the copy is now either parked or counted as skipped;
      // the tests above rule out the paths of `queueCopy` that would add it to the debt again.
      --lanes[li].owed;
      const std::size_t before = pending.size();
      queueCopy(rt, static_cast<int>(li), false);
      // Nothing was parked, so bodies or tasks have run out. Stopping here saves the rest of the
      // debt for a later frame.
      if (pending.size() == before) break;
    }
  }
}

}  // namespace vesk::game
