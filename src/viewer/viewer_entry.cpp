/*
 * Brings the viewer up step by step and takes it down in reverse. runViewer reads the options,
 * passes them to findData through DataPaths, opens an SDL window with an OpenGL 3.3 core context
 * and loads the GL functions, since the renderer and the overlay need a current context. fillApp
 * then gives the App its PC and arcade sources and the extras, none of which can stop the
 * start-up. With --shots the App goes to runShots; otherwise startCamera places the view and
 * runFrameLoop takes over.
 */
#include "src/viewer/viewer_entry.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <numbers>

#include "assets/arcade_source.h"
#include "assets/pc_source.h"
#include "peicon/peicon.h"
#include "render/gl.h"
#include "render/overlay.h"
#include "src/viewer/viewer_app.h"
#include "src/viewer/viewer_data.h"
#include "src/viewer/viewer_loop.h"
#include "src/viewer/viewer_options.h"
#include "util/display.h"
#include "util/file_io.h"

namespace vesk::viewer {

namespace {

constexpr const char* kTitle = "Dunmarrow: Ossuvane - Model Viewer";
// Models the PC stages load besides their own, for every chapter.
constexpr std::uint32_t kPcExtraModels[] = {0x608, 0x137C, 0x14B9, 0x1D20, 0x1238};

std::string programFolder() {
  // SDL owns this string, so it is not freed here; null or empty becomes the current folder.
  const char* base = SDL_GetBasePath();
  return base && *base ? base : ".";
}

std::string settingsFolder() {
  // SDL allocates this one, so it is copied and then freed; a null pointer becomes an empty path,
  // and SDL_free accepts null.
  char* pref = SDL_GetPrefPath("vesk-rewrite", "vesk");
  std::string out = pref ? pref : "";
  SDL_free(pref);
  return out;
}

// Every data source and file of the App, as the start-up fills it.
void fillApp(App& app, const Options& o, const DataPaths& paths) {
  PcConfig pc;
  pc.dir = paths.pc;
  pc.blood = 0;
  // Index 0 is the PC source and index 1 the arcade one; the requestModels loop below relies on
  // that order.
  app.sources[0] = std::make_unique<PcSource>(pc);
  const std::string statesFile = paths.root + "/private/arcade_states.txt";
  ArcadeConfig arcade;
  arcade.regionDir = paths.regions;
  arcade.dumpDir = paths.dumps;
  arcade.texSetsFile = paths.texsets;
  arcade.romColors = o.colors;
  // The states file is looked for before the source is built, because the config is handed over in
  // the constructor; loadStates then runs under the same condition.
  arcade.keepAllModels = fileExists(statesFile);
  arcade.builtinSkies = true;
  app.sources[1] = std::make_unique<ArcadeSource>(arcade);
  if (arcade.keepAllModels) app.loadStates(statesFile);
  for (const auto& source : app.sources)
    SDL_Log("%s: %s", sourceName(source->source()), source->status().c_str());

  const std::string defaultPoses = paths.root + "/private/creature_poses.txt";
  if (!o.poses.empty())
    app.loadPoses(o.poses);
  else if (fileExists(defaultPoses))
    app.loadPoses(defaultPoses);

  std::string error;
  if (app.animations.load(paths.regions, error))
    app.setupAnimation();
  else
    SDL_Log("creature animation unavailable: %s", error.c_str());
  for (int stage = 0; stage < App::kChapters; ++stage)
    app.sources[0]->requestModels(stage, {std::begin(kPcExtraModels), std::end(kPcExtraModels)});

  const bool skeletons = !app.animations.skeletons.empty();
  // With no skeletons the && skips the script load, so the text starts as the animation error and
  // the log can still give a reason.
  std::string scriptError = error;
  if (skeletons && app.scripts.load(paths.pc + "/EVT/ALLSTAGE/EVTALL.RBH", scriptError))
    app.prepareScripts();
  else
    SDL_Log("event scripts unavailable: %s", scriptError.c_str());
  const std::string propsFile = paths.root + "/private/arcade_props.txt";
  if (skeletons && fileExists(propsFile)) app.loadProps(propsFile);

  std::string fxError;
  if (!app.paletteFx.load(paths.regions, fxError)) SDL_Log("palette animation unavailable: %s", fxError.c_str());
  std::string railError;
  if (!app.rails.load(paths.pc + "/CAM/ALLSTAGE/ROVIRA.RBH", railError))
    SDL_Log("camera rails unavailable: %s", railError.c_str());
}

void startCamera(App& app, const Options& o) {
  // Options count chapters from 1, the App from 0: 9 is clamped to 4 and stored as 3, and 0, which
  // atoi gives for a word, ends as index 0.
  app.chapter = std::clamp(o.chapter, 1, 4) - 1;
  app.selection.setAll(o.source);
  app.setChapterStart();
  if (o.cam.empty()) return;
  float yaw = 0, pitch = 0;
  // Runs after setChapterStart so that --cam has the last word. A short list is accepted: "10,20"
  // sets x and y, leaves z as the chapter start left it, and gives yaw and pitch 0.
  std::sscanf(o.cam.c_str(), "%f,%f,%f,%f,%f", &app.camera.pos[0], &app.camera.pos[1], &app.camera.pos[2], &yaw,
              &pitch);
  app.camera.yaw = yaw * std::numbers::pi_v<float> / 180.0f;
  app.camera.pitch = pitch * std::numbers::pi_v<float> / 180.0f;
}

}  // namespace

int runViewer(int argc, char** argv) {
  Options o;
  std::string unknown;
  if (!parseOptions(argc, argv, o, unknown)) {
    SDL_Log("unknown option %s (see the comment at the top of src/viewer/main)", unknown.c_str());
    return 1;
  }
  DataPaths paths;
  paths.root = o.root;
  paths.pc = o.pc;
  paths.regions = o.regions;
  paths.dumps = o.dumps;
  paths.texsets = o.texsets;
  findData(paths, programFolder(), settingsFolder());

  if (!SDL_Init(SDL_INIT_VIDEO)) {
    SDL_Log("SDL_Init failed: %s", SDL_GetError());
    return 1;
  }
  // SDL reads these attributes when the window and the context are created, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  const bool batch = !o.shots.empty();
  SDL_WindowFlags flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  if (batch || o.selftest) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* window = batch ? SDL_CreateWindow(kTitle, 64, 64, flags) : SDL_CreateWindow(kTitle, o.width, o.height, flags);
  if (!window) {
    SDL_Log("window: %s", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  setWindowIconFromPc(window, paths.pc);
  if (!o.windowed && !batch && !o.selftest) util::toggleBorderlessFullscreen(window);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    SDL_Log("OpenGL 3.3 context: %s", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  // Usable only once the context exists, which is why the earlier failures clean up by hand.
  auto shutdownWindow = [&] {
    SDL_GL_DestroyContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
  };
  if (const char* missing = gl::load()) {
    SDL_Log("OpenGL function missing: %s", missing);
    shutdownWindow();
    return 1;
  }
  SDL_Log("OpenGL: %s / %s", reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)),
          reinterpret_cast<const char*>(gl::GetString(GL_VERSION)));
  const bool vsync = SDL_GL_SetSwapInterval(1);
  const int cap = frameCap(o.fps);
  SDL_Log("vsync %s, frame cap %s", vsync ? "on" : "unavailable", cap == 0 ? "off" : std::to_string(cap).c_str());

  int result = 0;
  {
    // shutdownWindow destroys the context before the end of this block destroys the App and the
    // overlay, so their GL objects have to go in shutdown, not in a destructor.
    auto app = std::make_unique<App>();
    fillApp(*app, o, paths);
    std::string error;
    if (!app->renderer.init(error)) {
      SDL_Log("%s", error.c_str());
      app->renderer.shutdown();
      shutdownWindow();
      return 1;
    }
    Overlay overlay;
    overlay.scale = 1;
    overlay.backAlpha = 170;
    overlay.color[0] = 235, overlay.color[1] = 235, overlay.color[2] = 220;
    if (!overlay.init(error)) {
      SDL_Log("%s", error.c_str());
      app->renderer.shutdown();
      shutdownWindow();
      return 1;
    }
    if (batch) {
      // startCamera is not called on this branch, so --chapter, --source and --cam do not reach a
      // batch run.
      result = runShots(*app, o.shots, o.out.empty() ? paths.screenshots : o.out, o.width, o.height);
    } else {
      startCamera(*app, o);
      SDL_SetWindowTitle(window, app->describe().c_str());
      LoopState loop;
      loop.window = window;
      loop.screenshots = paths.screenshots;
      loop.frameCap = cap;
      loop.selftest = o.selftest;
      result = runFrameLoop(*app, overlay, loop);
    }
    overlay.shutdown();
    app->renderer.shutdown();
    shutdownWindow();
  }
  return result;
}

}  // namespace vesk::viewer
