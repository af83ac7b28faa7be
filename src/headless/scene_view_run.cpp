/*
 * Steps a scene frame by frame and reduces the memory it leaves to one hash. Within sceneViewRun
 * each frame goes from input to runtime to viewer, whose state ends the loop, and then to the
 * renderer. The SceneDiff handed in carries the earliest hashes and bytes from play to play, and
 * later plays are held against them.
 */
#include "src/headless/scene_view_run.h"

#include "game/runtime/runtime.h"
#include "game/sceneview/scene_view.h"
#include "port/mem.h"
#include "src/start/dev_switches.h"
#include "src/loop/headless_hooks.h"
#include "util/fnv1a.h"

namespace vesk {
namespace {

constexpr std::uint32_t kStateFirst = 0x500000, kStateLast = 0x1FFFFFF;
constexpr int kDiffLines = 40;  // "differs" lines a play-through prints at most

// Only the base is tested, so a region that starts below the range is left out whole.
bool holdsState(const port::Mem::Region& r) { return r.base >= kStateFirst && r.base <= kStateLast; }

}  // namespace

std::uint64_t sceneStateHash(const port::Mem& mem) {
  std::uint64_t h = kSceneHashStart;
  // Each region continues the hash of the one before, so the same bytes in another region order
  // give another value.
  for (const port::Mem::Region& r : mem.regions)
    if (holdsState(r)) h = fnv1a(h, r.bytes.get(), r.size);
  return h;
}

SceneDiff& SceneDiff::process() {
  static SceneDiff diff = [] {
    SceneDiff d;
    d.on = devSwitchOn("VESK_SCENE_DIFF");
    return d;
  }();
  return diff;
}

void sceneFrameInput(game::Runtime& rt, const SceneViewer& viewer) {
  game::viewerGunInput(rt, viewer.state() == SceneViewer::kPlaying, viewer.started(rt));
}

std::uint64_t sceneViewRun(game::Runtime& rt, SceneViewer& viewer, const char* label, SceneDiff& diff,
                           std::FILE* out) {
  const std::uint64_t first = rt.frameNumber;
  // A viewer that is not playing skips the loop, and the hash is then that of the memory as it
  // stands.
  for (int i = 0; i < kScenePlayFrames && viewer.state() == SceneViewer::kPlaying; ++i) {
    sceneFrameInput(rt, viewer);
    rt.frame();
    viewer.afterFrame(rt);
    if (gRenderFrame) gRenderFrame(rt);
    if (!diff.on) continue;
    const std::uint64_t h = sceneStateHash(rt.mem);
    // emplace keeps a hash already stored, so the first play stays the reference. Plays are
    // compared by frame number, not by their distance from the start.
    const auto [at, fresh] = diff.hashes.emplace(rt.frameNumber, h);
    if (!fresh && at->second != h && !diff.told) {
      std::fprintf(out, "  first frame that differs: %llu\n", static_cast<unsigned long long>(rt.frameNumber));
      // Stays set in the record, so later frames and later plays with it name no further frame.
      diff.told = true;
    }
  }
  const std::uint64_t hash = sceneStateHash(rt.mem);
  if (diff.on) {
    int lines = 0;
    for (const port::Mem::Region& r : rt.mem.regions) {
      if (!holdsState(r)) continue;
      std::fprintf(out, "  region 0x%X size 0x%X\n", r.base, r.size);
      // The first play stores the copy and has nothing to compare; later plays read it and never
      // replace it.
      const auto [copy, fresh] = diff.copies.try_emplace(r.base, r.bytes.get(), r.bytes.get() + r.size);
      if (fresh) continue;
      const std::vector<std::uint8_t>& was = copy->second;
      // The line limit is shared by all regions, so an early region with many changes can use it
      // up.
      for (std::uint32_t k = 0; k < r.size && k < was.size() && lines < kDiffLines; ++k)
        if (was[k] != r.bytes[k]) {
          std::fprintf(out, "  differs: 0x%X %02X -> %02X\n", r.base + k, was[k], r.bytes[k]);
          ++lines;
        }
    }
  }
  std::fprintf(out, "scene view: %s: frames %llu..%llu, %s, state %016llx\n", label,
               static_cast<unsigned long long>(first), static_cast<unsigned long long>(rt.frameNumber),
               viewer.state() == SceneViewer::kOver ? "over" : "NOT OVER", static_cast<unsigned long long>(hash));
  return hash;
}

}  // namespace vesk
