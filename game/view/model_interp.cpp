// The models the game drew in a frame, shown part of the way between the
// game frame before and this one: each model paired with its predecessor,
// its world matrix (shadows laid on their floor, the PC models' own sizes),
// blended unless it jumped, then dispatched; and the developer traces of it.
#include <SDL3/SDL.h>

#include <array>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/view/frame_snapshot.h"
#include "game/view/game_view.h"

namespace vesk::game {
namespace {

constexpr std::size_t kNone = ~std::size_t{0};
// A model's axis turned further than 60 degrees has jumped.
constexpr float kJumpCosine = 0.5f;
constexpr float kShadowOnFloor = 0.001f;
// The PC edition's models of these IDs are drawn at other sizes: the shot
// marks smaller, the two held weapons a little farther from the camera.
constexpr std::uint32_t kSmallMarks[2] = {45, 54};
constexpr std::uint32_t kFarWeapons[2] = {1013, 1014};
constexpr float kSmallMarkScale = 0.8f, kFarWeaponScale = 1.1f;

// VESK_TRACE_BLENDED: "path" or "path,task" (hexadecimal).
struct BlendTrace {
  std::FILE* file = nullptr;
  std::uint32_t task = 0;
};
BlendTrace openBlendTrace() {
  BlendTrace trace;
  const char* v = std::getenv("VESK_TRACE_BLENDED");
  if (!v) return trace;
  const std::string value = v;
  const std::size_t comma = value.find(',');
  trace.file = std::fopen(value.substr(0, comma).c_str(), "w");
  if (comma != std::string::npos) trace.task = static_cast<std::uint32_t>(std::strtoul(v + comma + 1, nullptr, 16));
  return trace;
}

}  // namespace

std::vector<std::size_t> matchModels(const std::vector<DrawModel>& current, const std::vector<DrawModel>& previous) {
  using Key = std::array<std::uint32_t, 4>;
  using LooseKey = std::array<std::uint32_t, 3>;
  std::vector<std::size_t> match(current.size(), kNone);
  std::vector<std::uint8_t> used(previous.size(), 0);
  auto key = [](const DrawModel& d) { return Key{d.task, d.model, d.body, d.shadow}; };
  auto looseKey = [](const DrawModel& d) { return LooseKey{d.task, d.body, d.shadow}; };

  // The n-th model of a key pairs with the n-th of the frame before.
  std::map<Key, std::vector<std::size_t>> before;
  for (std::size_t p = 0; p < previous.size(); ++p) before[key(previous[p])].push_back(p);
  std::map<Key, std::size_t> seen;
  for (std::size_t i = 0; i < current.size(); ++i) {
    const Key k = key(current[i]);
    const std::size_t n = seen[k]++;
    const auto found = before.find(k);
    if (found == before.end() || found->second.size() <= n) continue;
    match[i] = found->second[n];
    used[match[i]] = 1;
  }

  // What is left of a task's models pairs in order, without the model ID,
  // when both frames left as many.
  std::map<LooseKey, std::pair<std::vector<std::size_t>, std::vector<std::size_t>>> left;
  for (std::size_t i = 0; i < current.size(); ++i)
    if (match[i] == kNone && current[i].task != 0) left[looseKey(current[i])].first.push_back(i);
  for (std::size_t p = 0; p < previous.size(); ++p)
    if (used[p] == 0 && previous[p].task != 0) left[looseKey(previous[p])].second.push_back(p);
  for (const auto& [k, sides] : left)
    if (!sides.first.empty() && sides.first.size() == sides.second.size())
      for (std::size_t j = 0; j < sides.first.size(); ++j) match[sides.first[j]] = sides.second[j];
  return match;
}

M34 GameView::modelWorld(const Runtime& runtime, const DrawModel& d, const M34& toWorld) const {
  M34 w = mul(toWorld, fromDrawMatrix(d.matrix));
  if (d.shadow == 1) {
    const M34 s = fromDrawMatrix(d.shadowRows);
    const float h = d.shadowValue;
    if (s.m[0] != 0 && s.m[8] != 0 && std::fabs(s.m[10] - h) < kShadowOnFloor && !std::getenv("VESK_SHADOW_SQUASH")) {
      w = mul(s, w);
    } else {
      w.m[3] = w.m[4] = w.m[5] = 0;
      w.m[10] = h;
    }
  }
  if (!pcStage) return w;
  if (mixed) {
    if ((pcCategories & (1u << mixCat(runtime, d))) == 0) return w;
    const auto pc = pcStage->models.find(d.model);
    if (pc == pcStage->models.end() || pc->second.triangleCount() == 0) return w;
  }
  if (d.model >= kSmallMarks[0] && d.model <= kSmallMarks[1]) {
    for (int k = 0; k < 9; ++k) w.m[k] *= kSmallMarkScale;
  } else if (d.model == kFarWeapons[0] || d.model == kFarWeapons[1]) {
    M34 local = fromDrawMatrix(d.matrix);
    for (int k = 9; k < 12; ++k) local.m[k] *= kFarWeaponScale;
    w = mul(toWorld, local);
  }
  return w;
}

void GameView::drawModels(const Runtime& runtime, const FrameSnapshot* snapshot) {
  static const bool listInterp = std::getenv("VESK_INTERP_LIST") != nullptr;
  static const BlendTrace blendTrace = openBlendTrace();
  port::Mem& mem = runtime.mem;
  pullTops.clear();
  heldDecals.clear();
  bodyFloors.clear();

  const std::vector<DrawModel>& current = runtime.drawModels;
  const std::size_t count = current.size();
  std::vector<const DrawModel*> models;
  models.reserve(count + overlayModels.size());
  for (const DrawModel& d : current) models.push_back(&d);
  for (const DrawModel& d : overlayModels) models.push_back(&d);
  const bool blending = interpolating && snapshot;
  const std::vector<std::size_t> match = blending ? matchModels(current, snapshot->models) : std::vector<std::size_t>();
  const auto frame = static_cast<unsigned long long>(runtime.frameNumber);

  for (std::size_t i = 0; i < models.size(); ++i) {
    const DrawModel& d = *models[i];
    const bool own = i < count;
    // Shot flashes and the weapons move with the camera that is drawn.
    const bool attached =
        !own || (d.task != 0 && d.shadow == 0 && mem.host(d.task) && mem.u32(d.task) == kShotFlashRoutine);
    M34 w = modelWorld(runtime, d, attached ? drawnToWorld : currentToWorld);
    if (std::FILE* trace = drawnTrace()) {
      const float* r = w.m.data();
      std::fprintf(trace, "%llu %X %.2f %.2f %.2f%s r %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", frame, d.model,
                   r[9], r[10], r[11], d.shadow ? " shadow" : "", r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
    }
    if (blending && own && !attached) {
      if (match[i] == kNone) {
        ++interpUnmatched;
        if (listInterp)
          SDL_Log("interp: frame %llu unmatched model %#x task %#x body %#x shadow %d", frame, d.model, d.task, d.body,
                  d.shadow);
      } else {
        const M34 before = modelWorld(runtime, snapshot->models[match[i]], previousToWorld);
        if (jumped(before, w, kJumpCosine)) {
          ++interpJumped;
          if (listInterp)
            SDL_Log("interp: frame %llu jumped model %#x task %#x: %.1f %.1f %.1f -> %.1f %.1f %.1f", frame, d.model,
                    d.task, before.m[9], before.m[10], before.m[11], w.m[9], w.m[10], w.m[11]);
        } else {
          w = blendM34(before, w, blendFraction);
          ++interpBlended;
        }
      }
    }
    if (own && !attached && blendTrace.file && (blendTrace.task == 0 || blendTrace.task == d.task)) {
      const float* r = w.m.data();
      std::fprintf(blendTrace.file, "%llu %.3f %X %X %.3f %.3f %.3f %.4f %.4f %.4f %.4f %.4f %.4f\n", frame,
                   blending ? blendFraction : 1.0f, blendTrace.task != 0 ? blendTrace.task : d.task, d.model, r[9],
                   r[10], r[11], r[0], r[3], r[6], r[2], r[5], r[8]);
    }
    dispatchModel(runtime, w, d);
  }
  moveRagdollWalls(runtime);
  pullToFloor();
}

}  // namespace vesk::game
