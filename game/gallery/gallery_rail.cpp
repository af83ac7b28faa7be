// A developer switch: with "VESK_GALLERY_RAIL" set to "chapter,path,frame[,area[,floor]]"
// the gallery stands the model in the chapter's room where the PC edition's
// camera path looks at that frame, so the room backdrop can be held against
// the game's own camera rail.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "assets/camera_paths.h"
#include "game/gallery/gallery.h"

namespace vesk::game {
namespace {

constexpr float kPi = 3.1415927f;

}  // namespace

Backdrop& Gallery::railRoom() {
  // One static instance lasts for the whole run. roomDebug() overwrites its chapter, area,
  // position and yaw through the returned reference, while the remaining fields keep these initial
  // values.
  static Backdrop room{"Room (test)", 0, 0, {0, 0}, 0, {0, 0, 0}, true, {0, 0, 0}, 0};
  return room;
}

bool Gallery::roomDebug() {
  static const char* const env = std::getenv("VESK_GALLERY_RAIL");
  static int state = 0;  // 0 not tried, 1 active, 2 tried and failed
  if (!env || state == 2) return false;
  if (state == 1) return true;
  // Marked as failed before any work, so each early return below leaves it that way and the rail
  // file is not read again on later calls. Only the end of the function turns it into 1.
  state = 2;
  int chapter = 1, path = 0, area = 0;
  float at = 0, floorGiven = 0;
  const int read = std::sscanf(env, "%d,%d,%f,%d,%f", &chapter, &path, &at, &area, &floorGiven);
  // Chapter, path and frame are required; area and floor keep their zero defaults when left out.
  if (read < 3 || paths.pc.empty()) return false;
  CameraPaths rails;
  std::string error;
  if (!rails.load(paths.pc + "/CAM/ALLSTAGE/ROVIRA.RBH", error)) {
    std::printf("GALLERY RAIL: %s\n", error.c_str());
    return false;
  }
  float eye[3] = {}, target[3] = {};
  if (!rails.evaluate(path, at, eye, target)) {
    std::printf("GALLERY RAIL: no camera path %d\n", path);
    return false;
  }
  StageData* data = stage(arcade ? Source::Arcade : source, chapter);
  if (!data) return false;
  float best = -1e9f;
  for (const Placement& p : data->placements) {
    const auto found = data->models.find(p.model);
    if (found == data->models.end() || data->categoryOf(p.model) != Category::World) continue;
    const Model& m = found->second;
    // Only models whose bounds enclose the target in x and z can supply the floor.
    if (target[0] < p.pos[0] + m.boundsMin[0] || target[0] > p.pos[0] + m.boundsMax[0] ||
        target[2] < p.pos[2] + m.boundsMin[2] || target[2] > p.pos[2] + m.boundsMax[2])
      continue;
    const float topY = p.pos[1] + m.boundsMax[1], bottomY = p.pos[1] + m.boundsMin[1];
    const float below = target[1] - topY;
    // A top face at most 40 units under the target counts as floor, and the highest one wins. With
    // the target at y 100, a top at 70 qualifies and one at 50 does not.
    if (below >= 0 && below <= 40) {
      if (topY > best) best = topY;
    } else if (target[1] < topY) {
      // The target is lower than the model's top, as inside a room shell, so its underside may be
      // the floor, within the same 40 units.
      const float under = target[1] - bottomY;
      if (under >= 0 && under <= 40) best = std::max(best, bottomY);
    }
  }
  // A given floor wins. Otherwise a value still near -1e9 means no model qualified, and the floor
  // is put 15 units under the target.
  const float floorY = read >= 5 ? floorGiven : (best < -1e8f ? target[1] - 15 : best);
  Backdrop& room = railRoom();
  room.chapter = chapter;
  room.area = area;
  room.roomPos[0] = target[0];
  room.roomPos[1] = floorY;
  room.roomPos[2] = target[2];
  // A camera looking along +z gives atan2 0 and a yaw of pi; one looking along +x gives pi / 2.
  room.roomYaw = kPi - std::atan2(target[0] - eye[0], target[2] - eye[2]);
  std::printf("GALLERY RAIL: chapter %d path %d frame %.0f: eye %.1f %.1f %.1f target %.1f %.1f %.1f floor %.1f yaw %.3f\n",
              chapter, path, static_cast<double>(at), eye[0], eye[1], eye[2], target[0], target[1], target[2], floorY,
              room.roomYaw);
  std::fflush(stdout);
  state = 1;
  return true;
}

}  // namespace vesk::game
