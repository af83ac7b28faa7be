// Horde creatures at the camera's stops: when the camera comes to a stop
// that a built-in table knows (same chapter, within 12 units, looking the
// same way), the table's creatures are spawned, parked with the idle routine
// at once, and let out one after another through the parking list. The stand
// table gives one to three creatures a stop by size; the place table, a
// developer's option, every row of the stop (half of them at size Low).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/modes/horde.h"
#include "game/modes/horde_parts.h"
#include "game/modes/survival_arenas.h"

namespace vesk::game {

using namespace horde;
using port::A;

namespace {

struct StopRow {
  I chapter;
  float stopX, stopZ, lookX, lookZ;
  I delay;  // frames after the stop before it may appear (places only)
  float x, y, z;
  I type;  // -1: one of the chapter's four types
};

// clang-format off
constexpr StopRow kPlaces[] = {
    {0, 0, -1167.2f, 0, 1, 20, -48.6f, -25, -1075.3f, -1},
    {0, 0, -1167.2f, 0, 1, 50, 20.6f, -25, -1074, -1},
    {0, 0, -1167.2f, 0, 1, 80, -3.2f, -25, -1002.6f, 10},
    {0, 0, -1167.2f, -0.547f, 0.837f, 10, -160.7f, -25, -1090.1f, -1},
    {0, 0, -1167.2f, -0.547f, 0.837f, 30, -136.1f, -25, -1067.6f, -1},
    {0, 0, -1167.2f, -0.547f, 0.837f, 50, -111.5f, -25, -1045.1f, -1},
    {0, 0, -1167.2f, -0.547f, 0.837f, 70, -86.9f, -25, -1022.6f, -1},
    {0, 0, -1167.2f, -0.547f, 0.837f, 90, -62.3f, -25, -1000.1f, -1},
    {0, -0.6f, -976.3f, -0.483f, 0.876f, 20, -92, -25, -850, -1},
    {0, -0.6f, -976.3f, -0.483f, 0.876f, 45, -88, -25, -878, -1},
    {0, -0.6f, -976.3f, -0.483f, 0.876f, 70, -70, -25, -860, -1},
    {0, -0.6f, -976.3f, -0.483f, 0.876f, 95, -75.9f, -25, -915.2f, -1},
    {0, -0.6f, -976.3f, -0.483f, 0.876f, 300, -90, -25, -930, -1},
    {0, -0.6f, -976.3f, -0.483f, 0.876f, 330, -58.1f, -25, -901.3f, -1},
    {0, -2.5f, -797.6f, -0.006f, 1, 30, -71.4f, -25, -632.7f, -1},
    {0, -2.5f, -797.6f, -0.006f, 1, 60, -4.8f, -25, -631.8f, 52},
    {0, -2.5f, -797.6f, -0.006f, 1, 90, 61.9f, -25, -631, -1},
    {0, -2.5f, -797.6f, -0.006f, 1, 120, -26.4f, -25, -704.5f, -1},
    {0, 0, -743.5f, -0.012f, 1, 30, -67.1f, -25, -582.9f, -1},
    {0, 0, -743.5f, -0.012f, 1, 60, 30.7f, -25, -581.8f, -1},
    {0, 0, -743.5f, -0.012f, 1, 90, 63.2f, -25, -581.4f, -1},
    {0, 16.9f, -643.4f, 0.359f, 0.933f, 10, 17, -25, -465.1f, -1},
    {0, 16.9f, -643.4f, 0.359f, 0.933f, 40, 47.9f, -25, -477.6f, -1},
    {0, 16.9f, -643.4f, 0.359f, 0.933f, 70, 78.8f, -25, -490.1f, 56},
    {0, 16.9f, -643.4f, 0.359f, 0.933f, 100, 90, -25, -520, -1},
    {0, 16.9f, -643.4f, 0.359f, 0.933f, 130, 60, -25, -470, -1},
    {0, 0, -333.9f, 0, 1, 30, -42.8f, -25, -122.4f, -1},
    {0, 0, -333.9f, 0, 1, 60, 42.7f, -25, -122.4f, -1},
    {0, 0, -333.9f, 0, 1, 90, 0, -25, -200.6f, -1},
    {0, 0, 42.7f, 0, 1, 30, 0, 0, 207.5f, -1},
    {0, 0, 42.7f, 0, 1, 90, 0, 0, 230, 12},
    {0, 0, 42.7f, 0, 1, 150, 0, 0, 250, -1},
    {1, 734.1f, 420, 1, 0.02f, 30, 774.4f, -20.8f, 426.3f, -1},
    {1, 734.1f, 420, 1, 0.02f, 100, 774.4f, -20.8f, 426.3f, 66},
    {1, 1044.7f, 185.9f, 0.999f, -0.032f, 30, 1098.3f, -68.4f, 185.7f, -1},
    {1, 1044.7f, 185.9f, 0.999f, -0.032f, 70, 1121.8f, -68.4f, 182.5f, 52},
    {1, 1044.7f, 185.9f, 0.999f, -0.032f, 110, 1171.9f, -68.4f, 171.4f, -1},
    {2, 96.5f, 206.7f, -0.185f, 0.983f, 30, 56.7f, -24.7f, 293.9f, -1},
    {2, 96.5f, 206.7f, -0.185f, 0.983f, 60, 78.8f, -24.7f, 298.1f, -1},
    {2, 96.5f, 206.7f, -0.185f, 0.983f, 90, 95.2f, -24.7f, 308.1f, 10},
    {2, 384.1f, 114, 0.958f, -0.287f, 30, 479.3f, -45.7f, 110.1f, -1},
    {2, 384.1f, 114, 0.958f, -0.287f, 60, 480.8f, -45.7f, 107.1f, -1},
    {2, 384.1f, 114, 0.958f, -0.287f, 90, 486, -45.7f, 133.4f, -1},
    {2, 470.1f, 102.6f, 0.905f, 0.426f, 30, 575.6f, -45.7f, 180.4f, -1},
    {2, 470.1f, 102.6f, 0.905f, 0.426f, 60, 590.5f, -45.7f, 163.3f, 56},
    {2, 470.1f, 102.6f, 0.905f, 0.426f, 90, 593.4f, -45.7f, 134.2f, -1},
    {2, 470.1f, 102.6f, 0.905f, 0.426f, 120, 533.3f, -45.7f, 134, -1},
    {2, 577, 2087.1001f, -1, 0.002f, 60, 552, -57.8f, 2062, 52},
    {2, 577, 2087.1001f, -1, 0.002f, 120, 552, -57.8f, 2112, -1},
    {3, 5, 121.5f, -0.295f, 0.956f, 40, -30.8f, 0, 207, -1},
    {3, 5, 121.5f, -0.295f, 0.956f, 80, -4.2f, 0, 205.5f, 10},
    {3, -126.3f, 1406.8f, 0, 1, 60, -118.3f, 0, 1490, -1},
    {3, -126.3f, 1511.2f, 0, 1, 60, -118.3f, 0, 1595, 56},
    {3, -126.3f, 1589.4f, 0, 1, 60, -118.3f, 0, 1675, -1},
    {3, -126.3f, 1720.3f, 0, 1, 60, -134.3f, 0, 1805, 12},
};

// Row order is priority, since standAtStop takes matching rows from the top until the size's
// number is reached. The rows of one stop need not be neighbours: those of chapter 2's stop have
// the indexes 9, 10, 13, 14 and 15, so a limit of one places row 9 and the later rows serve larger
// sizes or replace a failed spawn. The delay is 0 throughout and standAtStop does not read it.
constexpr StopRow kStandTable[] = {
    {0, 0, -1167.2f, 0, 1, 0, -19.7f, -25, -1134, 28},
    {0, 16.9f, -643.4f, 0.359f, 0.933f, 0, 44, -25, -625.8f, 29},
    {0, -3.2f, -183.1f, 0.493f, 0.87f, 0, -0.4f, 0, -89.6f, 29},
    {0, 0, 155.5f, -0.004f, -1, 0, -0.6f, 0, 105.9f, 16},
    {0, 104.6f, 136.1f, 0.242f, -0.97f, 0, 113.2f, 0, 105.6f, 30},
    {0, 310.8f, 261.8f, 0.018f, 1, 0, 305.3f, 0, 292.9f, 28},
    {0, 311.4f, 577, -0.709f, 0.706f, 0, 305.9f, 0, 616.3f, 11},
    {1, -27.9f, -3.6f, 0.467f, -0.884f, 0, -11, -6.9f, -35.4f, 11},
    {1, 475.5f, 126.7f, 0.872f, 0.489f, 0, 504.8f, -20.8f, 142.5f, 51},
    {2, 384.1f, 114, 0.958f, -0.287f, 0, 414.9f, -45.7f, 111.3f, 53},
    {2, 384.1f, 114, 0.958f, -0.287f, 0, 417, -45.7f, 91.8f, 65},
    {1, -27.9f, -3.6f, 0.467f, -0.884f, 0, -13.7f, -6.9f, -33.1f, 11},
    {1, 475.5f, 126.7f, 0.875f, 0.484f, 0, 507.3f, -20.8f, 144, 51},
    {2, 384.1f, 114, 0.958f, -0.287f, 0, 416.6f, -45.7f, 112, 53},
    {2, 384.1f, 114, 0.958f, -0.287f, 0, 412.5f, -45.7f, 94, 65},
    {2, 384.1f, 114, 0.958f, -0.287f, 0, 415.4f, -45.7f, 111.9f, 53},
    {3, -126.3f, 1406.8f, 0, 1, 0, -116.3f, 0, 1439.6f, 72},
    {3, -126.3f, 1406.8f, 0, 1, 0, -136.5f, 0, 1440.2f, 72},
    {3, -126.3f, 1406.8f, 0, 1, 0, -117.3f, 0, 1437.3f, 72},
    {3, -126.3f, 1406.8f, 0, 1, 0, -135.6f, 0, 1440.9f, 72},
};
// clang-format on

constexpr float kStopReach = 12, kSameWay = 0.95f;

// Whether a row's stop is the one the camera stands at now.
bool matches(const StopRow& row, int chapter, const CameraPose& cam) {
  if (row.chapter != chapter) return false;
  // Height plays no part, so a camera above or below the stop still matches.
  if (std::hypot(cam.x - row.stopX, cam.z - row.stopZ) > kStopReach) return false;
  // The floor keeps the division below finite when the camera looks straight up or down and both
  // parts are 0. The quotient is then 0 and no row matches.
  const float len = std::max(std::hypot(cam.lookX, cam.lookZ), 0.0001f);
  // This is the cosine between the two directions on the ground plane, and 0.95 allows about 18
  // degrees. It separates stops that share a position: looking along (0, 1) against a row with
  // (-0.547, 0.837) gives 0.837, so that row is refused.
  return (cam.lookX * row.lookX + cam.lookZ * row.lookZ) / len >= kSameWay;
}

const std::array<I, 4>& chapterTypes(const Runtime& rt) {
  // The clamp keeps the index inside the four lists: a chapter of 5 uses the last one, and a byte
  // that reads as negative uses the first.
  const int chapter = std::clamp<int>(rt.mem.s8(A::kChapter), 0, 3);
  return HordeMode::kChapterTypes[static_cast<std::size_t>(chapter)];
}

// The result goes to survival_spawn as the action. It has to be asked for the final type, after
// any replacement by one of the chapter's types.
I actionOf(I type) { return type == 29 || type == 30 ? 1 : 0; }

// Remembers the camera state; true on the frame on which it becomes
// "stopped". A new chapter first empties the step's used stops.
bool justStopped(const Runtime& rt, I& camState, I& chapter, std::vector<I>& used) {
  // The same stop may be used again after a chapter change, so the list lives exactly as long as
  // the chapter. The caller passes its own state and list, which keeps the stand step and the
  // place step from using up each other's stop.
  if (chapterByte(rt) != chapter) {
    used.clear();
    chapter = chapterByte(rt);
  }
  const I state = rt.mem.s32(A::kCameraMode);
  // The old state must be compared before the next line overwrites it. A camera that stays stopped
  // gives true once, then false until it has moved and stopped again.
  const bool now = state == kCameraStopped && camState != kCameraStopped;
  camState = state;
  return now;
}

}  // namespace

// The life a creature starts with when no borrowed survival entry supplies one. A type that is not
// listed gets 120.
int placeLife(int type) {
  switch (type) {
    case 11: return 100;
    case 16: case 72: return 200;
    case 29: return 160;
    case 53: return 210;
    case 61: return 90;
    case 62: case 73: case 83: return 150;
    default: return 120;
  }
}

// Takes a freshly spawned task, whose own routine must still be in its first word, and puts it on
// the parking list. The due frame is stored with it, for the code that lets it out.
void HordeMode::parkStop(Runtime& rt, U task, std::int16_t type, std::uint64_t due) {
  Pending p;
  p.task = task;
  // The serial identifies this use of the task: if the record is later given to another creature,
  // the stored number no longer agrees.
  p.serial = static_cast<I>(rt.mem.u32(task + kSerial));
  // The routine must be saved before the idle routine replaces it below, or the creature could not
  // be set going again.
  p.routine = rt.mem.u32(task);
  p.lane = -1;
  p.queued = rt.frameNumber;
  p.type = type;
  p.due = due;
  p.stopX = cameraX(rt);
  p.stopZ = cameraZ(rt);
  rt.mem.set32(task, kIdle);
  pending.push_back(p);
  // Keeps the largest number of creatures ever parked at once, not the present number.
  waiting = std::max(waiting, static_cast<I>(pending.size()));
  // A parked creature counts as an enemy from now on. For that reason tick subtracts the length of
  // the parking list when it records the peak.
  countsAdd(rt, 1);
}

namespace {

// Spawns a creature facing the camera and parks it; false when no task was
// made.
bool spawnAtStop(Runtime& rt, HordeMode& h, const StopRow& row, I type, I action, I life, std::uint64_t due) {
  const CameraPose cam = cameraPose(rt);
  const float pos[3] = {row.x, row.y, row.z};
  // The direction runs from the creature to the camera. For a creature at (-19.7, -1134) and a
  // camera at (0, -1167.2) the step is (19.7, -33.2), which gives a heading of about 38,350, some
  // 149 degrees in the negative sense wrapped into 16 bits.
  const I angles[3] = {0, static_cast<I>(headingOf(cam.x - row.x, cam.z - row.z)), 0};
  const U task = rt.survival_spawn(0, 1, pos, angles, type, action, life, 0, 2);
  // Without a task nothing is parked and no count changes, so the caller can simply go on to its
  // next row.
  if (task == 0) return false;
  h.parkStop(rt, task, static_cast<std::int16_t>(type), due);
  return true;
}

}  // namespace

void HordeMode::standAtStop(Runtime& rt) {
  port::Mem& mem = rt.mem;
  // This call comes before the play checks and must run every frame to see the change. A stop
  // reached outside live play is therefore passed over, but not marked as used, so a later halt
  // there can still place creatures.
  if (!justStopped(rt, standCamState, standChapter, standStops)) return;
  if (mem.u32(A::kShotsLive) == 0 || rt.letterbox != 0 || mem.s16(A::kMode) != kPlayMode) return;
  const CameraPose cam = cameraPose(rt);
  const int chapter = chapterByte(rt);
  const std::array<I, 4>& types = chapterTypes(rt);
  // The size is an index here; tick calls this step with sizes above 0.
  const I most = kStands[static_cast<std::size_t>(size)];
  int n = 0, placedHere = 0;
  for (std::size_t r = 0; r < std::size(kStandTable); ++r) {
    const StopRow& row = kStandTable[r];
    if (!matches(row, chapter, cam)) continue;
    if (n++ == 0) {
      // One number stands for the stop, taken from the first row that matches. For the stop at (0,
      // -1167.2) looking along (0, 1) it is -1167.2 * 13 = -15173.6, rounded to -15174. The look
      // is part of it, so two directions at one position count as two stops.
      const I key = static_cast<I>(std::lround((row.stopZ * 13.0f + row.stopX * 7.0f) + row.lookX * 1000.0f));
      if (std::find(standStops.begin(), standStops.end(), key) != standStops.end()) return;
      // The stop is marked before anything is spawned, so it stays used for the chapter even if
      // there was no room.
      standStops.push_back(key);
    }
    const float point[3] = {row.x, row.y, row.z}, camera[3] = {cam.x, cam.y, cam.z};
    // Adding 1000 keeps these row numbers apart from those of the place table, which start at 0.
    placeCheck(rt, 1000 + static_cast<int>(r), point, camera);
    // The loop goes on instead of ending, so the remaining rows of the stop still reach the check
    // above.
    if (placedHere >= most) continue;
    // Asked again for each row, because each creature parked in this loop takes up room.
    if (!room(rt, *this)) {
      ++skipped;
      continue;
    }
    I type = row.type;
    // A row's type is kept if it is one of the chapter's four; otherwise one of the four is drawn.
    // Life and action are looked up afterwards, so they fit the type really spawned.
    if (std::find(types.begin(), types.end(), type) == types.end()) type = types[next() % 4];
    // The creatures fall due 6 frames apart: 0, 6 and 12 frames after the stop. Failed rows do not
    // count, so they leave no gap.
    if (!spawnAtStop(rt, *this, row, type, actionOf(type), placeLife(type),
                     rt.frameNumber + 6 * static_cast<std::uint64_t>(placedHere))) {
      ++skipped;
      continue;
    }
    ++placedHere;
    ++stood;
    ++placed;
    if (tracing())
      std::printf("HSTAND %llu chapter %d type %d at %.1f %.1f %.1f cam %.0f\n",
                  static_cast<unsigned long long>(rt.frameNumber), chapter, type, static_cast<double>(row.x),
                  static_cast<double>(row.y), static_cast<double>(row.z),
                  static_cast<double>(std::hypot(cam.x - row.x, cam.z - row.z)));
  }
  if (placedHere > 0) {
    seenEvent = eventByte(rt);
    seenChapter = chapter;
  }
}

// Works like standAtStop, but with its own stop list, no limit per stop, and a due frame taken
// from each row's delay.
void HordeMode::placeAtStop(Runtime& rt) {
  port::Mem& mem = rt.mem;
  if (!justStopped(rt, placeCamState, placeChapter, placeStops)) return;
  if (mem.u32(A::kShotsLive) == 0 || rt.letterbox != 0) return;
  const CameraPose cam = cameraPose(rt);
  const int chapter = chapterByte(rt);
  const std::array<I, 4>& types = chapterTypes(rt);
  const bool pcThroughout = rt.pcModels && rt.mixedModels == 0;
  int n = 0;
  for (std::size_t r = 0; r < std::size(kPlaces); ++r) {
    const StopRow& row = kPlaces[r];
    if (!matches(row, chapter, cam)) continue;
    // Counts matching rows from 0. At size 1 the odd ones are left out, so a stop with five rows
    // and delays of 10, 30, 50, 70 and 90 keeps those with 10, 50 and 90.
    const int met = n++;
    if (met == 0) {
      // The stop is known by the index of the first row in its run, so rows 3 to 7 share the
      // number 3. This needs the rows of a stop to stay next to each other in the table.
      std::size_t stop = r;
      while (stop > 0 && kPlaces[stop - 1].stopX == row.stopX && kPlaces[stop - 1].stopZ == row.stopZ &&
             kPlaces[stop - 1].lookX == row.lookX)
        --stop;
      if (std::find(placeStops.begin(), placeStops.end(), static_cast<I>(stop)) != placeStops.end()) return;
      placeStops.push_back(static_cast<I>(stop));
    } else if (size == 1 && met % 2 == 1) {
      continue;
    }
    if (!room(rt, *this)) {
      ++skipped;
      continue;
    }
    I type = row.type;
    const SurvivalCut* c = type >= 0 ? lastCut(type) : nullptr;
    // A row without a type of its own gets one of the chapter's four, and so does a type borrowed
    // from survival while PC models are used throughout. Clearing the entry makes life and action
    // below follow the new type.
    if (type < 0 || (c && pcThroughout)) {
      type = types[next() % 4];
      c = nullptr;
    }
    const I life = c ? c->life : placeLife(type);
    const I action = c ? c->setup : actionOf(type);
    const float point[3] = {row.x, row.y, row.z}, camera[3] = {cam.x, cam.y, cam.z};
    placeCheck(rt, static_cast<int>(r), point, camera);
    if (!spawnAtStop(rt, *this, row, type, action, life, rt.frameNumber + static_cast<std::uint64_t>(row.delay))) {
      ++skipped;
      continue;
    }
    ++placed;
    if (c) ++cut;
  }
  // Here a matching row is enough, even if nothing could be spawned, whereas standAtStop asks for
  // at least one creature placed.
  if (n > 0) {
    seenEvent = eventByte(rt);
    seenChapter = chapter;
    if (tracing())
      std::printf("HSTOPPLACE %llu chapter %d camera %.1f %.1f: %d placed\n",
                  static_cast<unsigned long long>(rt.frameNumber), chapter, static_cast<double>(cam.x),
                  static_cast<double>(cam.z), n);
  }
}

}  // namespace vesk::game
