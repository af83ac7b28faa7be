/*
 * Runs inside a frame whose scene is already drawn, and reuses that scene for each preset by
 * reconfiguring the run's one CRT filter. crtAids decides by frame number whether to write
 * pictures, run the timing or both. Either path changes the shared filter settings and puts the
 * run's own back before it returns, because the frame's own present follows.
 */
#include "src/headless/crt_pictures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/runtime/runtime.h"
#include "render/gl.h"
#include "render/png.h"
#include "render/renderer.h"
#include "src/start/dev_switches.h"
#include "src/headless/render_run.h"

namespace vesk {
namespace {

constexpr int kPresets[] = {1, 2, 3, 4};
constexpr int kBenchFrames = 200;

CrtSettings withPreset(const RenderRun& rr, int preset) {
  CrtSettings s = rr.crtSettings;
  s.preset = preset;
  return s;
}

// Frame 120 with the key "off" gives render_f120_crt_off.png in the shot folder.
std::string framePath(const RenderRun& rr, std::uint64_t frame, const char* key) {
  return rr.shotFolder + "/render_f" + std::to_string(frame) + "_crt_" + key + ".png";
}

// Every preset's picture of the frame, then the scene picture unfiltered.
void presetPictures(RenderRun& rr, const game::Runtime& rt, const game::Hud::Aims& aims, bool crisp) {
  std::error_code ignored;
  std::filesystem::create_directories(rr.shotFolder, ignored);
  const int w = rr.width, h = rr.height;
  for (const int preset : kPresets) {
    rr.crt.configure(withPreset(rr, preset), rr.crtLines, rr.crtColumns);
    // A fresh copy for each preset: toScreen moves the points in place, so reusing one array would
    // bend them again with every pass.
    game::Hud::Aims mapped = aims;
    for (auto& point : mapped) rr.crt.toScreen(point[0], point[1], w, h);
    const unsigned target = rr.crt.scratch(w, h);
    rr.crt.present(w, h, target);
    gl::BindFramebuffer(GL_FRAMEBUFFER, target);
    gl::Viewport(0, 0, w, h);
    // Crisp sights go on after the filter, at the mapped points, so that they meet the picture as
    // this preset curves it.
    if (crisp && rr.hud) rr.hud->drawSights(rt, w, h, mapped);
    writePng(framePath(rr, rt.frameNumber, crtPresetKey(preset)), w, h, rr.crt.readBack(w, h));
  }
  rr.crt.configure(rr.crtSettings, rr.crtLines, rr.crtColumns);
  // The loop left a scratch target bound, so the scene has to be bound again before the unfiltered
  // sights are drawn with the raw points.
  gl::BindFramebuffer(GL_FRAMEBUFFER, rr.crt.sceneFramebuffer());
  gl::Viewport(0, 0, w, h);
  // The sights drawn here stay in the scene, so the frame's own present
  // filters them too.
  if (crisp && rr.hud) rr.hud->drawSights(rt, w, h, aims);
  writePng(framePath(rr, rt.frameNumber, "off"), w, h, Renderer::readBack(w, h));
  std::fprintf(rr.out, "render: CRT pictures of frame %llu (every preset)\n",
               static_cast<unsigned long long>(rt.frameNumber));
}

void bench(RenderRun& rr) {
  for (const int preset : kPresets) {
    rr.crt.configure(withPreset(rr, preset), rr.crtLines, rr.crtColumns);
    const double ms = rr.crt.benchPresent(rr.width, rr.height, kBenchFrames);
    std::fprintf(rr.out, "render: CRT bench %dx%d %s: %.3f ms per frame (%d frames)\n", rr.width,
                 rr.height, crtPresetName(preset), ms, kBenchFrames);
  }
  // The loop ends on the last preset; without this the frame's own present would use it.
  rr.crt.configure(rr.crtSettings, rr.crtLines, rr.crtColumns);
}

}  // namespace

long long crtBenchFrame() {
  // The static keeps the first answer for the whole run. A value that is not a number reads as 0
  // and so names frame 0.
  static const long long at = [] {
    const char* value = devSwitch("VESK_CRT_BENCH");
    return value ? std::atoll(value) : -1LL;
  }();
  return at;
}

void crtAids(RenderRun& rr, const game::Runtime& rt, const game::Hud::Aims& aims, bool crisp) {
  if (rr.vr || !rr.crt.active()) return;
  const bool shot = std::find(rr.shotFrames.begin(), rr.shotFrames.end(), rt.frameNumber) != rr.shotFrames.end();
  if (rr.crtShotsAll && shot) presetPictures(rr, rt, aims, crisp);
  const long long benchAt = crtBenchFrame();
  // The sign is tested before the cast, since -1 would turn into the largest unsigned number.
  if (benchAt >= 0 && static_cast<std::uint64_t>(benchAt) == rt.frameNumber) bench(rr);
}

}  // namespace vesk
