// What follows a model's world matrix: the model drawn for it (the PC
// edition draws the car in two pieces and leaves a few arcade models out),
// the props that move this frame as walls for the rag dolls, and the parts
// of bodies lying on the floor pulled up to it.
#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "game/mods/builtin_mods.h"
#include "game/view/game_view.h"

namespace vesk::game {
namespace {

// Arcade models the PC data have no counterpart of, as inclusive ranges.
constexpr std::uint32_t kNoPcModel[][2] = {{2545, 2565}, {2386, 2387}, {2633, 2670}};
// The car: its back and front are PC models of their own; the whole car is
// both, the front moved in the car's own axes.
constexpr std::uint32_t kCarWhole = 2383, kCarFront = 2384, kCarBack = 2385;
constexpr std::uint32_t kPcCarBack = 7478, kPcCarFront = 7479;
constexpr float kFrontOffsetX = -9.1349f, kFrontOffsetZ = -9.7636f;
// A triangle whose unit normal is at least this steep in y is ground.
constexpr float kGroundNormal = 0.6f;
constexpr float kLeastNormal = 0.0001f;
constexpr std::uint64_t kTraceEvery = 120;
// A group is lying when its highest part is less than this above a part's floor.
constexpr float kLyingHeight = 6.0f;
// How far outside a lying body's box a held model still lies on it.
constexpr float kHeldMargin = 0.5f;

}  // namespace

void GameView::dispatchModel(const Runtime& runtime, const M34& w, const DrawModel& d) {
  const int category = mixed ? mixCat(runtime, d) : kWorld;
  const bool pcServes = pcStage && !(mixed && (pcCategories & (1u << category)) == 0);
  const std::uint32_t id = d.model;
  if (!pcServes) {
    drawGameModel(runtime, id, w, d, category);
    return;
  }
  for (const auto& r : kNoPcModel)
    if (id >= r[0] && id <= r[1]) return;
  if (id == kCarBack) {
    drawGameModel(runtime, kPcCarBack, w, d, category);
  } else if (id == kCarFront) {
    drawGameModel(runtime, kPcCarFront, w, d, category);
  } else if (id == kCarWhole) {
    drawGameModel(runtime, kPcCarBack, w, d, category);
    M34 front = w;
    for (int r = 0; r < 3; ++r) front.m[9 + r] += kFrontOffsetX * w.m[3 * r] + kFrontOffsetZ * w.m[3 * r + 2];
    drawGameModel(runtime, kPcCarFront, front, d, category);
  } else {
    drawGameModel(runtime, id, w, d, category);
  }
}

void GameView::moveRagdollWalls(const Runtime& runtime) {
  static const bool trace = std::getenv("VESK_RAGDOLL_TRACE") != nullptr;
  walls.objs.resize(std::min<std::size_t>(walls.objs.size(), walls.staticCount));
  if (!ragdollSettings()->enabled || walls.props.empty() || frameAlt || runtime.drawModels.empty()) return;
  port::Mem& mem = runtime.mem;
  for (const DrawModel& d : runtime.drawModels) {
    if (d.body != 0 || d.shadow != 0 || d.sky != 0) continue;
    const auto shape = walls.props.find(d.model);
    if (shape == walls.props.end() || !ragdollPropTask(runtime, d.task)) continue;
    const M34 w = modelWorld(runtime, d, currentToWorld);
    RagdollWalls::Obj obj;
    const std::vector<float>& tris = shape->second;
    for (std::size_t t = 0; t + 9 <= tris.size(); t += 9) {
      float v[9];
      for (int k = 0; k < 3; ++k)
        for (int r = 0; r < 3; ++r) {
          const float* p = &tris[t + 3 * static_cast<std::size_t>(k)];
          v[3 * k + r] = w.m[3 * r] * p[0] + w.m[3 * r + 1] * p[1] + w.m[3 * r + 2] * p[2] + w.m[9 + r];
        }
      const float e1[3] = {v[3] - v[0], v[4] - v[1], v[5] - v[2]};
      const float e2[3] = {v[6] - v[0], v[7] - v[1], v[8] - v[2]};
      float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
      const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      if (!(length >= kLeastNormal)) continue;
      for (float& c : n) c /= length;
      std::vector<float>& into = std::fabs(n[1]) >= kGroundNormal ? obj.ground : obj.walls;
      into.insert(into.end(), v, v + 9);
      into.insert(into.end(), n, n + 3);
      for (int k = 0; k < 3; ++k)
        for (int r = 0; r < 3; ++r) {
          obj.min[r] = std::min(obj.min[r], v[3 * k + r]);
          obj.max[r] = std::max(obj.max[r], v[3 * k + r]);
        }
    }
    if (obj.walls.empty() && obj.ground.empty()) continue;
    const std::size_t triangles = (obj.walls.size() + obj.ground.size()) / 12;
    walls.live.push_back(static_cast<std::int32_t>(walls.objs.size()));
    walls.objs.push_back(std::move(obj));
    if (trace && runtime.frameNumber % kTraceEvery == 0)
      SDL_Log("view: frame %llu: moving prop %X (task %X, routine %X) a ragdoll wall, %zu triangles",
              static_cast<unsigned long long>(runtime.frameNumber), d.model, d.task,
              d.task != 0 && mem.host(d.task) ? mem.u32(d.task) : 0, triangles);
  }
}

void GameView::pullToFloor() {
  std::map<std::int32_t, float> tops;
  for (const PullTop& r : pullTops) {
    const auto [at, fresh] = tops.try_emplace(r.key, r.top);
    if (!fresh) at->second = std::max(at->second, r.top);
  }
  // Keys from here up are the groups of models without a body.
  const std::uint32_t bodyless = ~static_cast<std::uint32_t>(pullTops.size());
  std::map<std::uint32_t, std::array<float, 6>> boxes;
  for (const PullTop& r : pullTops) {
    DrawItem& item = frameItems[r.item];
    if (!(item.floorY + kLyingHeight > tops[r.key])) continue;
    item.floorPull = 3;
    const auto body = static_cast<std::uint32_t>(r.key);
    if (body >= bodyless) continue;
    bodyFloors[body] = item.floorY;
    const auto [box, fresh] = boxes.try_emplace(body);
    for (int k = 0; k < 3; ++k) {
      box->second[k] = fresh ? r.box[k] : std::min(box->second[k], r.box[k]);
      box->second[3 + k] = fresh ? r.box[3 + k] : std::max(box->second[3 + k], r.box[3 + k]);
    }
  }
  for (const HeldDecal& h : heldDecals)
    for (const auto& [body, box] : boxes) {
      bool inside = true;
      for (int k = 0; k < 3; ++k)
        inside = inside && box[k] - kHeldMargin <= h.pos[k] && h.pos[k] <= box[3 + k] + kHeldMargin;
      if (!inside) continue;
      if (std::getenv("VESK_FEET_DEBUG"))
        std::fprintf(stderr, "feet held model %x at %.2f %.2f %.2f (body %08x)\n", h.model, h.pos[0], h.pos[1],
                     h.pos[2], body);
      frameItems[h.item].floorPull = 3;
      break;
    }
}

}  // namespace vesk::game
