// The offscreen renderer of a headless run (--render): a hidden window with
// its own OpenGL context and a framebuffer of the run's size that the game
// is drawn into, one frame per game frame, each frame timed to the GPU's
// completion.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/hud/hud.h"
#include "game/typing/typing_hud.h"
#include "render/crt.h"
#include "render/overlay.h"
#include "src/headless/perf_lines.h"

namespace vesk {
namespace game {
class GameView;
class Runtime;
}  // namespace game
class ClipEncoder;
class CpuTeam;
class OnlineGame;
class SceneViewer;

// What one offscreen frame drew: its draw calls, the game's draw list
// (the models the runtime handed the view) and the GL state calls.
struct DrawnFrame {
  std::uint32_t calls = 0, items = 0, stateCalls = 0;
};

struct RenderRun {
  RenderRun() = default;
  ~RenderRun();
  RenderRun(const RenderRun&) = delete;
  RenderRun& operator=(const RenderRun&) = delete;

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  unsigned framebuffer = 0, colour = 0, depth = 0;
  int width = 992, height = 768;
  std::unique_ptr<game::GameView> view;
  // The HUD over the world of each frame, with the run's HUD settings.
  std::unique_ptr<game::Hud> hud;
  // The picture of a game frame into the bound framebuffer: the view's
  // world, bound when the view is made.
  std::function<DrawnFrame(const game::Runtime&, int width, int height)> draw;
  FrameRecord frames;
  std::vector<std::uint64_t> shotFrames;
  std::string shotFolder;
  // VESK_SHOT_EVERY: a picture of every frame that is a multiple of it too
  // (0 none).
  int shotEvery = 0;
  std::FILE* out = stdout;  // the run's "render:" lines
  int aspect = 0;
  bool vr = false;  // a VR back end shows the frames
  // The frame in the headset too, after the window's picture is drawn.
  std::function<void(game::Runtime&)> vrFrame;
  bool questSim = false;  // the Quest simulation: each frame's figures into gQuestBudget
  // VESK_SKIP_SHOT's ring: 0 not built yet, 1 built, -1 failed.
  SkipRing skipRing;
  int skipRingInit = 0;
  unsigned gpuQuery = 0;  // the world's GPU time (it goes with the context)
  unsigned fsQuery = 0;   // the world's fragment shader runs (VESK_FS_COUNT)
  Crt crt;  // the CRT filter over each frame when a preset is on
  // The run's CRT choice and the source picture's grid it was configured
  // with; --crt-shots-all pictures every preset at the shot frames.
  CrtSettings crtSettings;
  int crtLines = 384, crtColumns = 496;
  bool crtShotsAll = false;
  game::TypingHud typingHud;  // the typing mode's boxes over each frame
  // The cut-scene viewer of --scene-view while it runs (its free camera).
  SceneViewer* scene = nullptr;
  // The scene clip's encoder while it records; every even game frame goes
  // to it, without the sights.
  ClipEncoder* clip = nullptr;
  bool clipOn = false;
  // The game's CPU team (the boot's holder: each boot makes it again) and
  // the online game (null offline), whose rules decide the team's sights.
  const std::unique_ptr<CpuTeam>* team = nullptr;
  const OnlineGame* online = nullptr;
};

// The hidden window, its context and the framebuffer; prints the
// "render: ..." line. -1 when ready, else the run's exit code (1) with the
// failure on err.
int openOffscreen(RenderRun& rr, int renderer, const std::string& shaderCache, std::FILE* out, std::FILE* err);

// One offscreen frame of the game: the HUD's layers under the world, the
// world, the HUD and the typing mode's boxes over it (neither the HUD nor
// the held weapons in trailer mode), the CRT filter with the sights over it when they
// are crisp, and the gamma, drawn into the framebuffer; one pixel read back
// before the clock stops; the time, the counts and the GL errors recorded,
// and the parts' times in the PERF series; an even frame goes to the clip
// encoder while it records; a shot frame's picture is written.
void renderFrame(RenderRun& rr, game::Runtime& rt);

// The figures of a frame that `draw` draws through the view's renderer, the
// flat picture's and the headset's alike (no calls without a view).
DrawnFrame drawnBy(const game::GameView* view, const game::Runtime& rt, const std::function<void()>& draw);

// The HUD's layers under the world into the bound framebuffer (with
// `layers`), else the run's clear colour; the view then keeps the layers'
// colours and clears only its depth.
void drawUnderWorld(RenderRun& rr, const game::Runtime& rt, bool layers);

// A picture of the game into the run's framebuffer, without the frame's
// timing, filter and shots: the HUD's layers under the world (else the
// run's clear colour), the world that `world` draws, the pillar bars of the
// run's aspect and the HUD over it, its sights left out with `noSights` and
// all of it but the game's texts with `noHud`.
void drawGamePicture(RenderRun& rr, const game::Runtime& rt, const std::function<void()>& world, bool noHud,
                     bool noSights);

// The frame's sights in the run's pixels: each seat's gun, but where a CPU
// teammate's sight shows, the team's aim point; the shown teammates are
// marked for the HUD (its CPU labels) and the game (its team-sight mask).
game::Hud::Aims renderSights(RenderRun& rr, game::Runtime& rt);

// The shot period of VESK_SHOT_EVERY: 0 unset, else its number, values
// below 2 meaning every frame.
int shotEveryOf(const char* value);
// Whether the frame gets a picture: one of the shot frames, or a multiple
// of the shot period.
bool shotFrame(const RenderRun& rr, std::uint64_t frame);

}  // namespace vesk
