// The horde's developer diagnostics, switched on by environment variables
// and printed to standard output one line each: the creatures followed, the
// stops and picks of the camera, the wall probe that checks that creatures
// do not walk through walls, and the check of the stop places. None of them
// changes the game.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/modes/horde.h"
#include "game/modes/horde_parts.h"
#include "game/view/ragdoll_walls.h"

namespace vesk::game::horde {

using port::A;

namespace {

// One creature followed by the trace reports. Task and serial name it together: once the serial
// stored at the task differs, the address may belong to another creature and the entry is given
// up.
struct Tracked {
  U task = 0;
  I serial = 0;
  // Position at the previous report, not the previous frame, so the distance moved depends on the
  // report period.
  float lastX = 0, lastZ = 0;
  // The first report only stores a position and sets sampled; gone is final and keeps an ended
  // task from being read again.
  bool sampled = false, gone = false;
};

// One creature under the wall check, named by task and serial. Its position is the last one seen
// while its routine was not idle, and hasPosition keeps the first step from being measured from
// the origin.
struct Probe {
  U task = 0;
  I serial = 0;
  U kind = 0;
  bool isCopy = false;
  float x = 0, y = 0, z = 0;
  bool hasPosition = false;
  I crossings = 0;
};

// Program-wide: they outlive a game and are never cleared.
std::vector<Tracked> gTracked;
std::vector<Probe> gProbe;
// Tasks of copies let off their trails, kept by address alone.
std::vector<U> gFreed;
long long gWall = 0;
// Index 0 is for originals, 1 for copies. Crossings count steps and crossers count creatures: one
// creature that hits walls in three steps adds 3 to gCrossings and 1 to gCrossers.
std::array<long long, 2> gCrossings{}, gWalkingCrossings{}, gProbed{}, gCrossers{};
// No object count equals -1, so the first world seen is announced even if it has 0 objects.
long long gWorldObjects = -1;
I gTraceCamState = 0;

using V3 = std::array<float, 3>;

unsigned long long frameOf(const Runtime& rt) { return static_cast<unsigned long long>(rt.frameNumber); }

// Null when no wall source is set, so each caller tests the result before using it.
const RagdollWalls* worldOf(const Runtime& rt) { return rt.ragdollWalls ? rt.ragdollWalls() : nullptr; }

V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// Each product is widened to double before the sum, which keeps precision for the small
// determinants that `crosses` compares with its limit.
double dot(const V3& a, const V3& b) {
  return static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1] + static_cast<double>(a[2]) * b[2];
}

// Whether the segment from a to b crosses the triangle of 12 floats (three
// corners first).
bool crosses(const V3& a, const V3& b, const float* tri) {
  const V3 v0 = {tri[0], tri[1], tri[2]}, v1 = {tri[3], tri[4], tri[5]}, v2 = {tri[6], tri[7], tri[8]};
  const V3 dir = sub(b, a), e1 = sub(v1, v0), e2 = sub(v2, v0);
  const V3 p = cross(dir, e2);
  const double det = dot(e1, p);
  // A determinant near zero means the segment runs parallel to the triangle, or one of them has no
  // extent; dividing by it would give meaningless u, v and t.
  if (std::fabs(det) < 1e-9) return false;
  const V3 s = sub(a, v0);
  const double u = dot(s, p) / det;
  const V3 q = cross(s, e1);
  const double v = dot(dir, q) / det;
  if (u < 0 || v < 0 || u + v > 1) return false;
  const double t = dot(e2, q) / det;
  // t is 0 at a and 1 at b, so a wall touched exactly at either end counts as crossed, while one
  // beyond b does not.
  return t >= 0 && t <= 1;
}

// Compares the box around the segment with the object's box, touching included. It can let through
// a segment that misses every triangle, so it only saves work and does not decide a hit.
bool boxOverlaps(const RagdollWalls::Obj& o, const V3& a, const V3& b) {
  for (int k = 0; k < 3; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    if (std::max(a[i], b[i]) < o.min[i] || std::min(a[i], b[i]) > o.max[i]) return false;
  }
  return true;
}

// The first standing triangle the segment crosses: object and triangle
// index, or object -1.
std::pair<int, int> firstWall(const RagdollWalls& world, const V3& a, const V3& b) {
  // First means first in storage order, not nearest to a: a step through two walls reports the one
  // stored earlier.
  for (std::size_t o = 0; o < world.objs.size(); ++o) {
    const RagdollWalls::Obj& obj = world.objs[o];
    if (!boxOverlaps(obj, a, b)) continue;
    for (std::size_t t = 0; t + 12 <= obj.walls.size(); t += 12)
      if (crosses(a, b, obj.walls.data() + t)) return {static_cast<int>(o), static_cast<int>(t / 12)};
  }
  return {-1, 0};
}

std::size_t worldWalls(const RagdollWalls& world) {
  std::size_t n = 0;
  // Objects below staticCount belong to the world and those from it on are props, which are left
  // out of this total.
  for (std::size_t o = 0; o < world.objs.size() && o < world.staticCount; ++o) n += world.objs[o].walls.size() / 12;
  return n;
}

// A point is clear when its sight lines to the camera (and 12 units to
// either side of it) cross no wall and a floor lies under it.
bool clearPoint(const RagdollWalls& world, const V3& p, float cx, float cz) {
  if (world.objs.empty()) return false;
  // The floor of 0.001 avoids a division by zero when the point lies right under or at the camera.
  const float dx = cx - p[0], dz = cz - p[2], len = std::max(std::hypot(dx, dz), 0.001f);
  const float ux = dx / len, uz = dz / len;
  for (const float o : {0.0f, 12.0f, -12.0f}) {
    // (-uz, ux) is the direction to the camera turned a quarter in the ground plane. With the
    // point at 0, 0 and the camera at x 0, z 30, the three ends are x 0, -12 and 12, all at z 30.
    const float ex = cx - o * uz, ez = cz + o * ux;
    // The lines run level at 6 and 14 units above the point; the camera's own height plays no
    // part.
    for (const float h : {6.0f, 14.0f})
      if (firstWall(world, {p[0], p[1] + h, p[2]}, {ex, p[1] + h, ez}).first >= 0) return false;
  }
  for (const RagdollWalls::Obj& obj : world.objs)
    for (std::size_t t = 0; t + 12 <= obj.ground.size(); t += 12) {
      const float* g = obj.ground.data() + t;
      const double ax = g[0], az = g[2], bx = g[3] - ax, bz = g[5] - az, qx = g[6] - ax, qz = g[8] - az;
      const double det = bx * qz - bz * qx;
      // A triangle with no area seen from above, such as an upright one, has no single height
      // under the point.
      if (std::fabs(det) < 1e-6) continue;
      const double px = p[0] - ax, pz = p[2] - az;
      const double u = (px * qz - pz * qx) / det, v = (bx * pz - bz * px) / det;
      if (u < 0 || v < 0 || u + v > 1) continue;
      // The floor's height at the point, blended from the three corners. It must lie within 4
      // units above or below the point, so a floor of another storey does not count.
      const double y = g[1] + u * (g[4] - g[1]) + v * (g[7] - g[1]);
      if (std::fabs(y - p[1]) < 4) return true;
    }
  return false;
}

void wallProbe(Runtime& rt) {
  port::Mem& mem = rt.mem;
  const RagdollWalls* world = worldOf(rt);
  const long long objects = world ? static_cast<long long>(world->staticCount) : 0;
  if (world && objects != gWorldObjects) {
    std::printf("HWALLS walls %zu world objects, %zu standing triangles (chapter %d)\n",
                static_cast<std::size_t>(world->staticCount), worldWalls(*world), chapterByte(rt));
    gWorldObjects = objects;
  }
  for (Probe& p : gProbe) {
    if (p.task == 0) continue;
    // A task that has ended or whose serial has changed is no longer this creature. The entry is
    // only marked here, since erasing it would upset the loop over the same vector.
    if (mem.u32(p.task) == 0 || mem.u32(p.task + kSerial) != static_cast<U>(p.serial)) {
      p.task = 0;
      continue;
    }
    const U routine = mem.u32(p.task);
    // An idle creature keeps its stored position, so its next step is measured from where it was
    // before it went idle.
    if (routine == kIdle) continue;
    const V3 now = {mem.f32(p.task + kX), mem.f32(p.task + kY), mem.f32(p.task + kZ)};
    if (world && p.hasPosition) {
      const V3 last = {p.x, p.y, p.z};
      const V3 d = sub(now, last);
      const double step = std::sqrt(dot(d, d));
      // Steps of 0.01 or less are standing still, and jumps of 8 or more are not taken as walking
      // through anything; neither enters the step count.
      if (step > 0.01 && step < 8) {
        ++gWall;
        std::pair<int, int> hit{-1, 0};
        // The path is tested at two heights, and the first hit ends the test, so a step through a
        // tall wall counts once and not twice.
        for (const float h : {6.0f, 14.0f}) {
          hit = firstWall(*world, {last[0], last[1] + h, last[2]}, {now[0], now[1] + h, now[2]});
          if (hit.first >= 0) break;
        }
        if (hit.first >= 0) {
          const std::size_t c = p.isCopy ? 1 : 0;
          const bool walking = routine == kEnemyMain || routine == kEnemyWaitCameraStop;
          ++gCrossings[c];
          if (walking) ++gWalkingCrossings[c];
          // Must come before the creature's own count is raised, since a count of 0 is what marks
          // its first crossing.
          if (p.crossings == 0) ++gCrossers[c];
          ++p.crossings;
          const bool free = p.isCopy && std::find(gFreed.begin(), gFreed.end(), p.task) != gFreed.end();
          std::printf("HWALL %llu %s kind %u task %X routine %X%s%s (%.1f %.1f %.1f) -> (%.1f %.1f %.1f) %s %d:%d | "
                      "originals %lld (walking %lld, %lld of %lld creatures) copies %lld (walking %lld, %lld of "
                      "%lld)\n",
                      frameOf(rt), p.isCopy ? "copy" : "original", p.kind, p.task, routine, walking ? " walking" : "",
                      free ? " free" : "", static_cast<double>(last[0]), static_cast<double>(last[1]),
                      static_cast<double>(last[2]), static_cast<double>(now[0]), static_cast<double>(now[1]),
                      static_cast<double>(now[2]),
                      static_cast<std::uint64_t>(hit.first) < world->staticCount ? "world" : "prop", hit.first,
                      hit.second, gCrossings[0], gWalkingCrossings[0], gCrossers[0], gProbed[0], gCrossings[1],
                      gWalkingCrossings[1], gCrossers[1], gProbed[1]);
        }
      }
    }
    // Stored whether or not there was a wall hit, so the next frame measures only its own step and
    // one crossing is not reported again.
    p.x = now[0];
    p.y = now[1];
    p.z = now[2];
    p.hasPosition = true;
  }
  if (rt.frameNumber % 3000 == 0) {
    std::erase_if(gProbe, [](const Probe& p) { return p.task == 0; });
    std::printf("HWALLS %llu steps %lld | originals %lld crossings (walking %lld), %lld of %lld creatures | copies %lld "
                "(walking %lld), %lld of %lld%s\n",
                frameOf(rt), gWall, gCrossings[0], gWalkingCrossings[0], gCrossers[0], gProbed[0], gCrossings[1],
                gWalkingCrossings[1], gCrossers[1], gProbed[1], world ? "" : " (no walls: --render)");
  }
}

// The camera's stops and the points of VESK_HORDE_PICK.
void stopTraces(Runtime& rt) {
  const I state = rt.mem.s32(A::kCameraMode);
  const CameraPose cam = cameraPose(rt);
  // Prints on the change into the stopped state only, so a long stop gives one line. This relies
  // on being called each frame with the state saved below.
  if (state == kCameraStopped && gTraceCamState != kCameraStopped)
    std::printf("HSTOP %llu chapter %d event %d camera %.1f %.1f %.1f look %.3f %.3f\n", frameOf(rt), chapterByte(rt),
                eventByte(rt), static_cast<double>(cam.x), static_cast<double>(cam.y), static_cast<double>(cam.z),
                static_cast<double>(cam.lookX), static_cast<double>(cam.lookZ));
  gTraceCamState = state;
  // The form is frame:height:x,y;x,y. For example, "1200:0:100,50;-30,20" casts two screen points
  // onto the level y = 0 at frame 1200; another frame or a missing colon prints nothing.
  const char* pick = std::getenv("VESK_HORDE_PICK");
  if (!pick) return;
  char* end = nullptr;
  const unsigned long long frame = std::strtoull(pick, &end, 10);
  if (*end != ':' || frame != rt.frameNumber) return;
  const double height = std::strtod(end + 1, &end);
  if (*end != ':') return;
  const std::array<float, 12>& m = rt.camera;
  for (const char* p = end + 1; *p;) {
    double sx = 0, sy = 0;
    int used = 0;
    if (std::sscanf(p, "%lf,%lf%n", &sx, &sy, &used) != 2) break;
    p += used;
    // The line of sight through the screen point, in world space.
    const double vx = sx / 496.0, vy = sy / 496.0, vz = 1.0;
    // Turns the view direction into world axes with the first nine camera values. Screen point 0,0
    // becomes the view's forward axis, so points are measured from the middle of the view.
    const double wx = m[0] * vx + m[1] * vy + m[2] * vz, wy = m[3] * vx + m[4] * vy + m[5] * vz,
                 wz = m[6] * vx + m[7] * vy + m[8] * vz;
    // How far along the ray the wanted height is met: camera y 50, height 0 and wy -0.5 give s =
    // 100. A level ray never meets it and gets -1, which reads as behind and prints the camera's
    // own place.
    const double s = wy != 0 ? (height - cam.y) / wy : -1.0;
    const bool behind = !(s > 0);
    const double hx = behind ? cam.x : cam.x + s * wx, hz = behind ? cam.z : cam.z + s * wz;
    std::printf("HPICK %llu (%.0f, %.0f) -> %.1f %.1f %.1f%s\n", frameOf(rt), sx, sy, hx, height, hz,
                behind ? " (behind)" : "");
    if (*p == ';') ++p;
  }
}

void traceReport(Runtime& rt, const HordeMode& h) {
  port::Mem& mem = rt.mem;
  const Switches& sw = switches();
  int tracked = 0, moving = 0, standfar = 0, standnear = 0;
  struct Seen {
    float x, z;
  };
  std::vector<Seen> near;
  for (Tracked& t : gTracked) {
    if (t.gone) continue;
    if (mem.u32(t.task) == 0 || mem.u32(t.task + kSerial) != static_cast<U>(t.serial)) {
      t.gone = true;
      continue;
    }
    const U routine = mem.u32(t.task);
    const float x = mem.f32(t.task + kX), z = mem.f32(t.task + kZ), depth = mem.f32(t.task + kDepth);
    const float movedBy = std::hypot(x - t.lastX, z - t.lastZ);
    if (sw.dumpFrame >= 0 && static_cast<unsigned long long>(sw.dumpFrame) == rt.frameNumber)
      std::printf("HDUMP %llu task %X routine %X type %d cam %.0f %.0f %.0f\n", frameOf(rt), t.task, routine,
                  mem.s16(t.task + kType), static_cast<double>(mem.f32(t.task + kViewX)),
                  static_cast<double>(mem.f32(t.task + kViewY)), static_cast<double>(depth));
    // Runs only inside a report, so both periods must fit: with a trace period of 4, a followed
    // creature is printed every 20 frames, not every 10.
    if (sw.follow && rt.frameNumber % 10 == 0 && rt.frameNumber >= sw.followFrom && rt.frameNumber <= sw.followTo)
      std::printf("HFOLLOW %llu task %X routine %X state %d sub %d delay %d ang %04X at %.1f %.1f camera %.1f %.1f "
                  "stopped %u y %.1f type %d\n",
                  frameOf(rt), t.task, routine, mem.s16(t.task + kAiState), mem.s16(t.task + kSubState),
                  mem.s32(t.task + kDelay), mem.u32(t.task + kHeading) & 0xFFFF, static_cast<double>(x),
                  static_cast<double>(z), static_cast<double>(cameraX(rt)), static_cast<double>(cameraZ(rt)),
                  mem.u32(A::kCameraMode), static_cast<double>(mem.f32(t.task + kY)), mem.s16(t.task + kType));
    // Creatures on their first report are tracked but enter none of these counts, so the three can
    // add up to less than tracked.
    if (t.sampled) {
      if (movedBy > 2)
        ++moving;
      else if (depth > 60)
        ++standfar;
      else
        ++standnear;
    }
    t.lastX = x;
    t.lastZ = z;
    t.sampled = true;
    ++tracked;
    if (routine != kIdle && depth > 0) near.push_back({x, z});
  }
  // The largest pile: entries within 10 units of one that stands within 75
  // units in front of the camera.
  int pile = 0;
  for (const Tracked& t : gTracked) {
    if (t.gone || parked(rt, t.task)) continue;
    const float depth = mem.f32(t.task + kDepth);
    if (!(depth > 0 && depth <= 75)) continue;
    int n = 0;
    // Uses the positions just stored by the loop above, so that loop has to run first. A creature
    // that is not idle finds itself in the list, and standing alone gives 1.
    for (const Seen& s : near) n += std::hypot(s.x - t.lastX, s.z - t.lastZ) <= 10 ? 1 : 0;
    pile = std::max(pile, n);
  }
  std::printf("HTRACE %llu alive %d bodies %d shots %u event %d tracked %d moving %d standfar %d standnear %d pile %d "
              "pending %d\n",
              frameOf(rt), mem.s16(A::kEnemyCount), bodiesNow(rt), mem.u32(A::kShotsLive), eventByte(rt), tracked,
              moving, standfar, standnear, pile, static_cast<int>(h.pending.size()));
}

// Stops at the first character that is not a digit: "600:900" gives 600, and text without leading
// digits gives 0.
long long leadingNumber(const char* value) {
  long long n = 0;
  for (const char* p = value; *p >= '0' && *p <= '9'; ++p) n = n * 10 + (*p - '0');
  return n;
}

}  // namespace

// Never below 1, because the callers divide the frame number by it: a null, "0" or "yes" gives 1
// and "250" gives 250. The upper cap keeps the result within an int.
int periodOf(const char* value) {
  const long long n = value ? leadingNumber(value) : 0;
  return n < 2 ? 1 : static_cast<int>(std::min<long long>(n, 1 << 30));
}

const Switches& switches() {
  // Built on the first call and kept, so a variable changed later in the run has no effect here.
  static const Switches s = [] {
    Switches w;
    if (const char* v = std::getenv("VESK_HORDE_TRACE")) {
      w.trace = true;
      w.tracePeriod = periodOf(v);
    }
    w.walls = std::getenv("VESK_HORDE_WALLS") != nullptr;
    if (const char* v = std::getenv("VESK_HORDE_DUMP")) w.dumpFrame = leadingNumber(v);
    if (const char* v = std::getenv("VESK_HORDE_FOLLOW")) {
      w.follow = true;
      w.followFrom = static_cast<unsigned long long>(leadingNumber(v));
      const char* colon = std::strchr(v, ':');
      // Without a colon the range ends at frame 0, so both ends are needed: "600:900" follows
      // frames 600 to 900, both included.
      w.followTo = colon ? static_cast<unsigned long long>(leadingNumber(colon + 1)) : 0;
    }
    if (const char* v = std::getenv("VESK_HORDE_TRACE_ALIVE")) w.alivePeriod = periodOf(v);
    const char* cutSwitch = std::getenv("VESK_HORDE_CUT");
    // Only the exact text "0" turns cuts off, and stands below work the same way; places is on for
    // any set value but "0".
    w.cutsOff = cutSwitch && std::strcmp(cutSwitch, "0") == 0;
    const char* places = std::getenv("VESK_HORDE_PLACES");
    w.places = places && std::strcmp(places, "0") != 0;
    const char* stands = std::getenv("VESK_HORDE_STANDS");
    w.standsOff = stands && std::strcmp(stands, "0") == 0;
    return w;
  }();
  return s;
}

void track(const Runtime& rt, U task) {
  if (!std::getenv("VESK_HORDE_TRACE")) return;
  gTracked.push_back({task, static_cast<I>(rt.mem.u32(task + kSerial)), 0, 0, false, false});
}

void probeAdd(const Runtime& rt, U task, U kind, bool isCopy) {
  if (!wallTest()) return;
  Probe p;
  p.task = task;
  p.serial = static_cast<I>(rt.mem.u32(task + kSerial));
  p.kind = kind;
  p.isCopy = isCopy;
  gProbe.push_back(p);
  // The address may have belonged to a freed copy before; left in the list, it would mark this
  // creature's crossings as free.
  std::erase(gFreed, task);
  ++gProbed[isCopy ? 1 : 0];
}

void freed(U task) { gFreed.push_back(task); }

void placeCheck(const Runtime& rt, int index, const float point[3], const float camera[3]) {
  if (!wallTest()) return;
  const RagdollWalls* world = worldOf(rt);
  if (!world) return;
  const V3 p = {point[0], point[1], point[2]};
  if (clearPoint(*world, p, camera[0], camera[2])) {
    std::printf("HPLACECHECK %d ok %.1f %.1f\n", index, static_cast<double>(p[0]), static_cast<double>(p[2]));
    return;
  }
  // Tries rings 4 units apart, 16 directions each at 22.5 degrees, from the inside out, so the
  // place suggested is on the nearest ring with a clear point. The height stays the same, so a
  // floor far above or below is not offered.
  for (int r = 4; r <= 60; r += 4)
    for (int k = 0; k < 16; ++k) {
      const double a = k * 22.5 * 3.14159265358979323846 / 180.0;
      const V3 q = {p[0] + static_cast<float>(r * std::cos(a)), p[1], p[2] + static_cast<float>(r * std::sin(a))};
      if (clearPoint(*world, q, camera[0], camera[2])) {
        std::printf("HPLACECHECK %d blocked %.1f %.1f -> try %.1f %.1f\n", index, static_cast<double>(p[0]),
                    static_cast<double>(p[2]), static_cast<double>(q[0]), static_cast<double>(q[2]));
        return;
      }
    }
  std::printf("HPLACECHECK %d blocked %.1f %.1f, nothing clear within 60\n", index, static_cast<double>(p[0]),
              static_cast<double>(p[2]));
}

// The wall probe comes before the tracing test so that it works alone. Stops are looked at each
// frame, since a change of camera state or the one pick frame could fall between two reports.
void traceTick(Runtime& rt, HordeMode& h) {
  if (wallTest()) wallProbe(rt);
  if (!tracing()) return;
  stopTraces(rt);
  if (rt.frameNumber % static_cast<std::uint64_t>(switches().tracePeriod) == 0) traceReport(rt, h);
}

void aliveReport(Runtime& rt, const HordeMode& h) {
  port::Mem& mem = rt.mem;
  if (rt.frameNumber % static_cast<std::uint64_t>(switches().alivePeriod) != 0) return;
  std::printf("horde f%llu enemy_count %d alive %d camera_stopped %u\n", frameOf(rt), mem.s16(A::kEnemyCount),
              mem.s16(A::kLiveEnemies), mem.u32(A::kCameraMode));
  for (const HordeMode::Made& m : h.made) {
    // Entries without a serial, or whose task now carries another one, are passed over, so the
    // state of an unrelated task is not printed under this creature's kind and age.
    if (m.serial == 0 || mem.u32(m.task + kSerial) != static_cast<U>(m.serial)) continue;
    std::printf("  task %X kind %u%s age %llu %s state %d sub %d delay %d slot %d flags %08X dist %.0f view z %.0f "
                "life %d\n",
                m.task, m.kind, m.isCopy ? " copy" : "", static_cast<unsigned long long>(rt.frameNumber - m.frame),
                rt.routineName(mem.u32(m.task)).c_str(), mem.s16(m.task + kAiState), mem.s16(m.task + kSubState),
                mem.s32(m.task + kDelay), mem.u8(m.task + kAttackSlot), mem.u32(m.task + kFlags),
                static_cast<double>(taskCameraDistance(rt, m.task)), static_cast<double>(mem.f32(m.task + kDepth)),
                mem.s16(m.task + kLife));
  }
}

}  // namespace vesk::game::horde
