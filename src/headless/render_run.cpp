#include "src/headless/render_run.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "render/gamma.h"
#include "render/gl.h"
#include "render/png.h"
#include "render/renderer.h"
#include "src/start/boot_hooks.h"
#include "src/headless/clip_encoder.h"
#include "src/headless/crt_pictures.h"
#include "src/start/dev_switches.h"
#include "src/game_screen/hud_cover.h"
#include "src/game_screen/hud_settings.h"
#include "src/headless/interp_clips.h"
#include "src/typing/typing_draw.h"
#include "src/loop/present.h"
#include "src/headless/render_checks.h"
#include "src/headless/render_stats.h"
#include "src/headless/shot_diagnostics.h"

namespace vesk {
namespace {

float msBetween(std::uint64_t from, std::uint64_t to) { return static_cast<float>(static_cast<double>(to - from) / 1e6); }

// The picture of a shot frame: "render_f<frame>.png" in the shot folder;
// a picture that cannot be written is left out.
void writeShot(const RenderRun& rr, std::uint64_t frame) {
  const std::string path = rr.shotFolder + "/render_f" + std::to_string(frame) + ".png";
  if (writePng(path, rr.width, rr.height, Renderer::readBack(rr.width, rr.height)))
    std::fprintf(rr.out, "render: screenshot %s\n", path.c_str());
}

}  // namespace

RenderRun::~RenderRun() {
  view.reset();
  hud.reset();
  if (context) {
    SDL_GL_MakeCurrent(window, context);
    typingHud.shutdown();
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (framebuffer) gl::DeleteFramebuffers(1, &framebuffer);
    if (colour) gl::DeleteTextures(1, &colour);
    if (depth) gl::DeleteRenderbuffers(1, &depth);
    SDL_GL_DestroyContext(context);
  }
  if (window) SDL_DestroyWindow(window);
}

int openOffscreen(RenderRun& rr, int renderer, const std::string& shaderCache, std::FILE* out, std::FILE* err) {
  if (!SDL_Init(SDL_INIT_VIDEO)) {
    std::fprintf(err, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  gl::contextAttributes();
  gl::setShaderCacheFile(shaderCache);
  gl::prepareWindow(renderer);
  rr.window = SDL_CreateWindow("vesk --render", rr.width, rr.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  std::string error = rr.window ? "" : SDL_GetError();
  if (rr.window) rr.context = gl::createContext(rr.window, renderer, error);
  if (!rr.window || !rr.context) {
    std::fprintf(err, "render context: %s\n", error.c_str());
    return 1;
  }
  gl::debugInit();
  gl::logDriver("graphics");
  SDL_GL_SetSwapInterval(0);
  const auto text = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(gl::GetString(name));
    return s ? s : "?";
  };
  std::fprintf(out, "render: %s, %s, %dx%d offscreen\n", text(GL_RENDERER), text(GL_VERSION), rr.width,
               rr.height);

  gl::GenFramebuffers(1, &rr.framebuffer);
  gl::BindFramebuffer(GL_FRAMEBUFFER, rr.framebuffer);
  gl::GenTextures(1, &rr.colour);
  gl::BindTexture(GL_TEXTURE_2D, rr.colour);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rr.width, rr.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rr.colour, 0);
  gl::GenRenderbuffers(1, &rr.depth);
  gl::BindRenderbuffer(GL_RENDERBUFFER, rr.depth);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rr.width, rr.height);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rr.depth);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    std::fputs("render: framebuffer incomplete\n", err);
    return 1;
  }
  return -1;
}

game::Hud::Aims renderSights(RenderRun& rr, game::Runtime& rt) {
  game::Hud::Aims aims = gameAims(rt, rr.width, rr.height);
  if (!rr.hud) return aims;
  const CpuTeam* team = rr.team ? rr.team->get() : nullptr;
  const std::uint32_t shown = markTeamSights(*rr.hud, rt, team != nullptr, team ? team->seatMask() : 0, rr.online);
  for (int seat = 0; seat < 4; ++seat) {
    float x = 0, y = 0;
    if (((shown >> seat) & 1u) != 0 && team->aimPoint(seat, x, y)) {
      auto& point = aims[static_cast<std::size_t>(seat)];
      game::GameView::fromArcade(x, y, rr.width, rr.height, point[0], point[1]);
    }
  }
  return aims;
}

int shotEveryOf(const char* value) {
  if (!value) return 0;
  return std::max(1, std::atoi(value));
}

bool shotFrame(const RenderRun& rr, std::uint64_t frame) {
  if (std::find(rr.shotFrames.begin(), rr.shotFrames.end(), frame) != rr.shotFrames.end()) return true;
  return rr.shotEvery > 0 && frame % static_cast<std::uint64_t>(rr.shotEvery) == 0;
}

namespace {

// The flat picture's HUD over the world: the sights (crisp ones after the
// filter), the HUD cover's sampling, the typing prompts and the CRT filter
// with its aids.
void flatHud(RenderRun& rr, game::Runtime& rt, bool filter) {
  // Crisp sights are drawn after the filter, at the points it moved them to.
  // A scene clip's pictures show none.
  const bool crisp = filter && rr.crt.settings().crispSights;
  const game::Hud::Aims aims = renderSights(rr, rt);
  // --hud-cover compares the picture before the HUD with the one after it,
  // the sights held back until then.
  const bool cover = rr.hud && hudCoverSampled(rt, rr.vr, filter);
  const std::vector<std::uint8_t> beforeHud =
      cover ? Renderer::readBack(rr.width, rr.height) : std::vector<std::uint8_t>{};
  if (rr.hud) {
    rr.hud->hideSights = crisp || cover || rr.clip != nullptr;
    rr.hud->draw(rt, rr.width, rr.height, aims, false, {});
    rr.hud->hideSights = false;
  }
  drawTypingHud(rr.typingHud, rt, rr.width, rr.height, rr.width, rr.height, 1);
  if (cover) {
    hudCoverRecord(rr.out, rt.frameNumber, beforeHud, Renderer::readBack(rr.width, rr.height),
                   rr.width, rr.height, rr.shotFolder);
    rr.hud->drawSights(rt, rr.width, rr.height, aims);
  }
  if (filter) {
    crtAids(rr, rt, aims, crisp);
    rr.crt.present(rr.width, rr.height, rr.framebuffer);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, rr.framebuffer);
  if (crisp && rr.hud && !rr.clip) {
    game::Hud::Aims onScreen = aims;
    for (auto& point : onScreen) rr.crt.toScreen(point[0], point[1], rr.width, rr.height);
    gl::Viewport(0, 0, rr.width, rr.height);
    rr.hud->drawSights(rt, rr.width, rr.height, onScreen);
  }
}

}  // namespace

void renderFrame(RenderRun& rr, game::Runtime& rt) {
  // The trailer mode hides the HUD, its sights and the game's texts.
  if (rr.hud) rr.hud->hideHud = rr.hud->hideGameText = rt.trailerMode;
  interpClipStep(rr, rt);
  const std::uint64_t start = SDL_GetTicksNS();
  // The headset's frame draws the world in place of the flat picture, the
  // HUD on its panel: no CRT filter, under-layer, side bars, flat HUD,
  // typing prompts or gamma.
  const bool vr = rr.vr && rr.vrFrame;
  gl::BindFramebuffer(GL_FRAMEBUFFER, rr.framebuffer);
  gl::Viewport(0, 0, rr.width, rr.height);
  const bool filter = !vr && rr.crt.begin(rr.width, rr.height);
  if (filter) gl::Viewport(0, 0, rr.width, rr.height);
  drawUnderWorld(rr, rt, !vr);
  const std::uint64_t under = SDL_GetTicksNS();
  renderCameraChecks(rr, rt);
  // The pause box goes to the HUD before the world: the headset's frame
  // draws its HUD panel together with the world.
  if (rr.hud) renderOverlayChecks(*rr.hud);
  // The GPU time of the world alone and, with VESK_FS_COUNT, its fragment
  // shader runs (a driver without pipeline statistics reports GL errors).
  static const bool fsCount = devSwitchOn("VESK_FS_COUNT");
  if (!rr.gpuQuery) gl::GenQueries(1, &rr.gpuQuery);
  if (fsCount && !rr.fsQuery) gl::GenQueries(1, &rr.fsQuery);
  const std::uint64_t trianglesBefore = rr.view ? rr.view->renderer.triangles : 0;
  gl::BeginQuery(GL_TIME_ELAPSED, rr.gpuQuery);
  if (fsCount) gl::BeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS, rr.fsQuery);
  DrawnFrame drawn;
  if (vr) {
    renderSights(rr, rt);  // marks the CPU team's seats, whose sights the headset's HUD shows
    drawn = drawnBy(rr.view.get(), rt, [&rr, &rt] { rr.vrFrame(rt); });
  } else if (rr.draw) {
    drawn = rr.draw(rt, rr.width, rr.height);
  }
  if (fsCount) gl::EndQuery(GL_FRAGMENT_SHADER_INVOCATIONS);
  gl::EndQuery(GL_TIME_ELAPSED);
  if (!vr) clearPillarBars(rr.aspect, rr.width, rr.height);
  const std::uint64_t viewed = SDL_GetTicksNS();
  if (vr) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, rr.framebuffer);
    gl::Viewport(0, 0, rr.width, rr.height);
  } else {
    flatHud(rr, rt, filter);
  }
  renderSkipRing(rr, rt);
  if (!vr) gammaApply(rr.framebuffer, rr.width, rr.height);
  gl::BindFramebuffer(GL_FRAMEBUFFER, rr.framebuffer);
  const std::uint64_t submitted = SDL_GetTicksNS();
  // One pixel read back waits for the GPU to finish the frame.
  std::uint8_t pixel[4];
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  const std::uint64_t end = SDL_GetTicksNS();

  GLuint64 gpuNs = 0;
  gl::GetQueryObjectui64v(rr.gpuQuery, GL_QUERY_RESULT, &gpuNs);

  gPerf.under.push_back(msBetween(start, under));
  gPerf.view.push_back(msBetween(under, viewed));
  gPerf.hud.push_back(msBetween(viewed, submitted));
  gPerf.gpu_wait.push_back(msBetween(submitted, end));
  gPerf.gpu_3d.push_back(static_cast<float>(static_cast<double>(gpuNs) / 1e6));
  if (fsCount) {
    GLuint64 invocations = 0;
    gl::GetQueryObjectui64v(rr.fsQuery, GL_QUERY_RESULT, &invocations);
    gPerf.fs_screens_3d.push_back(static_cast<float>(static_cast<double>(invocations) /
                                                     (static_cast<double>(rr.width) * rr.height)));
  }
  gPerf.glStateCalls.push_back(drawn.stateCalls);
  FrameStages stages;
  stages.total = msBetween(start, end);
  stages.view = msBetween(start, viewed);
  stages.hud = msBetween(viewed, submitted);
  stages.wait = msBetween(submitted, end);
  stages.calls = drawn.calls;
  stages.stateCalls = drawn.stateCalls;
  stages.items = drawn.items;
  stages.triangles = rr.view ? rr.view->renderer.triangles - trianglesBefore : 0;
  frameTime(rr, rt, stages);
  // The clip encodes 30 pictures a second: every second game frame keeps
  // the scene at its own speed.
  if (rr.clip && rr.clipOn && rt.frameNumber % 2 == 0 && !rr.clip->broken()) {
    const std::vector<std::uint8_t> rgb = Renderer::readBack(rr.width, rr.height);
    rr.clip->write(rgb.data(), rgb.size());
  }
  if (shotFrame(rr, rt.frameNumber)) {
    std::error_code ec;
    std::filesystem::create_directories(rr.shotFolder, ec);
    depthModePictures(rr, rt);
    writeShot(rr, rt.frameNumber);
    shotDiagnostics(rr, rt);
  }
  frameLists(rr, rt, stages);
}

DrawnFrame drawnBy(const game::GameView* view, const game::Runtime& rt, const std::function<void()>& draw) {
  if (!view) {
    draw();
    return {};
  }
  const Renderer& r = view->renderer;
  const std::uint64_t draws = r.drawCalls, states = r.stateCalls;
  draw();
  return DrawnFrame{static_cast<std::uint32_t>(r.drawCalls - draws), static_cast<std::uint32_t>(rt.drawModels.size()),
                    static_cast<std::uint32_t>(r.stateCalls - states)};
}

void drawUnderWorld(RenderRun& rr, const game::Runtime& rt, bool layers) {
  // The under-layer and the view clear to the frame's one colour.
  const game::Hud::Rgb clear = game::GameView::clearColourFor(rt);
  if (rr.view) std::copy(clear.begin(), clear.end(), rr.view->options.clearColor);
  const bool cleared = layers && rr.hud && rr.hud->drawUnder(rt, rr.width, rr.height, clear);
  if (!cleared) {
    gl::ClearColor(clear[0], clear[1], clear[2], 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (rr.view) rr.view->options.clearColorBuffer = cleared ? 0 : 1;
}

void drawGamePicture(RenderRun& rr, const game::Runtime& rt, const std::function<void()>& world, bool noHud,
                     bool noSights) {
  gl::BindFramebuffer(GL_FRAMEBUFFER, rr.framebuffer);
  gl::Viewport(0, 0, rr.width, rr.height);
  drawUnderWorld(rr, rt, true);
  if (world) world();
  clearPillarBars(rr.aspect, rr.width, rr.height);
  if (!rr.hud) return;
  game::Hud& hud = *rr.hud;
  const bool hudWas = hud.hideHud, sightsWere = hud.hideSights;
  hud.hideHud = hudWas || noHud;
  hud.hideSights = sightsWere || noSights;
  hud.draw(rt, rr.width, rr.height, gameAims(rt, rr.width, rr.height), false, {});
  hud.hideHud = hudWas;
  hud.hideSights = sightsWere;
}

}  // namespace vesk
