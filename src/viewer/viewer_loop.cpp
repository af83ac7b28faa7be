/*
 * Runs the viewer frame by frame from runFrameLoop. A frame first drains the SDL queue through
 * handleEvent, which turns mouse motion into camera angles and passes fresh key presses to
 * applyKey; held movement keys are read from the keyboard state instead. A ride may then overwrite
 * the camera, after which the scene is animated, gathered, drawn and shown. The handlers do not
 * draw: they change the App and the LoopState, and later steps of the same frame pick that up.
 * Camera angles are radians, while recorded views and the printed camera line use degrees.
 */
#include "src/viewer/viewer_loop.h"

#include <cmath>
#include <ctime>
#include <filesystem>

#include "render/png.h"
#include "util/display.h"
#include "util/file_io.h"

namespace vesk::viewer {

namespace {

constexpr float kLookRate = 0.0035f;  // radians per pixel of mouse motion
// Just short of a quarter turn (1.5708), so mouse look stops before straight up or down.
constexpr float kPitchLimit = 1.55f;
constexpr float kSlow = 150.0f, kFast = 600.0f;  // units a second

const char* onOff(bool on) { return on ? "on" : "off"; }

void toggle(std::uint8_t& flag) { flag = flag ? 0 : 1; }

Source flip(Source s) { return s == Source::Pc ? Source::Arcade : Source::Pc; }

void setTitle(const LoopState& loop, App& app) {
  if (loop.window) SDL_SetWindowTitle(loop.window, app.describe().c_str());
}

bool makeFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The error code is tested because create_directories also returns false when the folder already
  // exists.
  return !ec;
}

// P: the model (or every part of the creature) at the screen's centre
// changes source.
void pickSource(App& app) {
  // item points into this list, so the list has to live until the last use of item.
  const std::vector<DrawItem> items = app.scene();
  const DrawItem* item = app.pick(items);
  if (!item) return;
  const std::uint32_t id = item->placement->id;
  // The flip starts from the source that was drawn, and each part gets that one result, so a
  // creature with mixed parts ends up on a single source.
  const Source old = item->stage->source;
  const Source next = flip(old);
  const auto& chapterPoses = app.poses[static_cast<std::size_t>(app.chapter)];
  const App::Pose* pose = nullptr;
  // Compared by address, not by id, so an ordinary object that shares its id with a creature's
  // part is not taken for that creature.
  for (const App::Pose& p : chapterPoses)
    if (&p.placement == item->placement) pose = &p;
  int count = 1;
  const char* suffix = "";
  if (pose) {
    count = 0;
    suffix = " (creature)";
    for (const App::Pose& p : chapterPoses)
      if (p.creature == pose->creature) {
        app.selection.overrides[p.placement.id] = next;
        ++count;
      }
  } else {
    app.selection.overrides[id] = next;
  }
  std::string name = item->model->name;
  if (name.empty()) {
    if (const StageData* arcade = app.stage(Source::Arcade, app.chapter)) {
      const auto it = arcade->models.find(id);
      if (it != arcade->models.end()) name = it->second.name;
    }
  }
  SDL_Log("object %#x %s%s: %s -> %s (%d parts)", id, name.c_str(), suffix, sourceName(old), sourceName(next), count);
}

void nextView(App& app) {
  const auto& list = app.views[static_cast<std::size_t>(app.chapter)];
  if (list.empty()) return;
  // The counter itself is not wrapped, and the chapters share it: at 7, a chapter with five views
  // shows index 2.
  const App::View& v = list[app.nextView % list.size()];
  ++app.nextView;
  app.camera.pos[0] = v.x;
  app.camera.pos[1] = v.y;
  app.camera.pos[2] = v.z;
  app.camera.yaw = v.yaw * 0.017453292f;
  app.camera.pitch = v.pitch * 0.017453292f;
  SDL_Log("creature view %s", v.name.c_str());
}

void toggleRide(App& app) {
  if (app.rails.paths.size() < 7) return;
  if (app.ride) {
    app.ride = false;
    app.scriptRide = false;
    return;
  }
  app.ride = true;
  app.chapter = 0;
  app.railIndex = 0;
  app.ridePhase = 0;
  // Scripts drive the ride when eventCount(0) finds events; otherwise rideStep follows the rails.
  // The phase and the rail index were reset above so that neither form resumes an earlier ride.
  app.scriptRide = app.scripts.eventCount(0) > 0;
  if (app.scriptRide)
    app.runner.start(&app.scripts, 0,
                     std::vector<std::int32_t>(std::begin(App::kChapter1Events), std::end(App::kChapter1Events)));
}

void screenshot(int width, int height, const std::string& file) {
  const std::vector<std::uint8_t> pixels = Renderer::readBack(width, height);
  if (writePng(file, width, height, pixels)) SDL_Log("screenshot: %s", file.c_str());
}

// A screenshot's file: "viewer_" and the local time; a second shot in the
// same second takes the name with "_2" (and so on) instead of replacing it.
std::string shotName(const LoopState& loop) {
  makeFolder(loop.screenshots);
  const std::string name = claimFreeName(viewerShotFile(loop.screenshots, std::time(nullptr)));
  if (name.empty()) SDL_Log("screenshot: no free name in %s", loop.screenshots.c_str());
  return name;
}

}  // namespace

// The stamp is 15 characters long, well inside the buffer, and runs from year to second, so the
// names sort by time.
std::string viewerShotFile(const std::string& folder, std::time_t when) {
  char stamp[32] = {};
  std::tm local{};
  localtime_r(&when, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
  std::string file = folder;
  file += "/viewer_";
  file += stamp;
  file += ".png";
  return file;
}

// Escape stands last because it ends the loop; a key placed after it would not be pressed.
const SDL_Keycode kSelftestKeys[20] = {SDLK_2,  SDLK_TAB, SDLK_F1, SDLK_P,   SDLK_R,   SDLK_V,  SDLK_L,
                                       SDLK_G,  SDLK_F,   SDLK_PAGEUP, SDLK_3, SDLK_4, SDLK_1,  SDLK_F2,
                                       SDLK_F3, SDLK_F4,  SDLK_TAB, SDLK_C,  SDLK_F12, SDLK_ESCAPE};

std::vector<std::string> helpLines(const App& app) {
  // Calls nest for a line with two switches: the inner tail carries the second label up to its
  // bracket, and the outer call adds that switch's state and closes it.
  auto with = [](std::string text, bool on, const char* tail = ")") {
    text += onOff(on);
    text += tail;
    return text;
  };
  std::vector<std::string> lines = {
      "CONTROLS                                   (H hides this)",
      "WASD move   Q/E down/up   Shift fast",
      "Right mouse (hold) or M: mouse look",
      "Tab   everything PC <-> arcade",
      "F1-F5 world / zombies / bosses / effects / humans source",
      "P     source of the model / creature at the screen center",
      "R     clear per-model choices",
      "1-4, PgUp/PgDn  chapter",
      "N     next recorded creature view",
  };
  lines.push_back(with(with("O     creatures (", app.showCreatures, ")    K  sky ("), app.showSky));
  lines.push_back(with("J     animation (", app.animate, ")   U / Shift+U  creature motion"));
  lines.push_back(with("Y     ride Chapter 1 (event scripts: rail, stops, spawns) (", app.ride));
  lines.push_back(with(with("L     lighting (", app.options.lighting != 0, ")   G  arcade gamma ("),
                       app.options.boardGamma != 0));
  lines.push_back(with("F     arcade filtering (", app.options.filter != 0));
  lines.push_back(std::string("V     arcade texture sets: ") + (app.texsetsByPosition ? "by position" : "per model"));
  lines.push_back(with("Z     arcade draw zones + texture areas from the ROM, unverified (", app.drawZones));
  lines.push_back(with("X     arcade color rows as in the game (", app.gameColorRows));
  lines.push_back("C     print camera   F12 screenshot   Esc quit");
  return lines;
}

void applyKey(App& app, LoopState& loop, SDL_Keycode key, SDL_Keymod mod) {
  const bool alt = (mod & SDL_KMOD_ALT) != 0;
  if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt)) {
    if (loop.window) util::toggleBorderlessFullscreen(loop.window);
    return;
  }
  const auto category = [&](int c) {
    Source& s = app.selection.byCategory[c];
    s = flip(s);
  };
  switch (key) {
    case SDLK_ESCAPE: loop.running = false; break;
    case SDLK_TAB: {
      // One arcade category is enough to send all of them to PC, so from a mixture the first Tab
      // gives all PC and the second all arcade.
      bool anyArcade = false;
      for (const Source s : app.selection.byCategory) anyArcade |= s == Source::Arcade;
      app.selection.setAll(anyArcade ? Source::Pc : Source::Arcade);
      break;
    }
    case SDLK_F1: category(0); break;
    case SDLK_F2: category(1); break;
    case SDLK_F3: category(2); break;
    case SDLK_F4: category(3); break;
    case SDLK_F5: category(4); break;
    case SDLK_P: pickSource(app); break;
    case SDLK_R: app.selection.overrides.clear(); break;
    case SDLK_1:
    case SDLK_2:
    case SDLK_3:
    case SDLK_4:
      // The digit key codes follow one another, so key 3 minus key 1 gives 2, the third chapter's
      // index.
      app.chapter = static_cast<std::int32_t>(key - SDLK_1);
      app.setChapterStart();
      break;
    case SDLK_PAGEUP:
      app.chapter = (app.chapter + 1) % 4;
      app.setChapterStart();
      break;
    case SDLK_PAGEDOWN:
      // Adding 3 modulo 4 steps back one without a negative number: 0 becomes 3, and 3 becomes 2.
      app.chapter = (app.chapter + 3) % 4;
      app.setChapterStart();
      break;
    case SDLK_C:
      // Written in the order and units that --cam reads, with the chapter counted from 1, so the
      // view can be given back on the command line.
      SDL_Log("camera: --cam %.2f,%.2f,%.2f,%.2f,%.2f (chapter %d)", app.camera.pos[0], app.camera.pos[1],
              app.camera.pos[2], app.camera.yaw / 0.017453292f, app.camera.pitch / 0.017453292f, app.chapter + 1);
      break;
    case SDLK_M:
      loop.mouseLook = !loop.mouseLook;
      if (loop.window) SDL_SetWindowRelativeMouseMode(loop.window, loop.mouseLook);
      break;
    case SDLK_N: nextView(app); break;
    case SDLK_O: app.showCreatures = !app.showCreatures; break;
    case SDLK_K: app.showSky = !app.showSky; break;
    case SDLK_J: app.animate = !app.animate; break;
    case SDLK_U: app.switchMotion((mod & SDL_KMOD_SHIFT) ? -1 : 1); break;
    case SDLK_Y: toggleRide(app); break;
    case SDLK_L: toggle(app.options.lighting); break;
    case SDLK_G: toggle(app.options.boardGamma); break;
    case SDLK_F: toggle(app.options.filter); break;
    case SDLK_V: app.texsetsByPosition = !app.texsetsByPosition; break;
    case SDLK_Z:
      app.drawZones = !app.drawZones;
      SDL_Log("draw zones %s (zone %d)", onOff(app.drawZones), app.currentZone());
      break;
    case SDLK_X:
      app.gameColorRows = !app.gameColorRows;
      SDL_Log("arcade color rows: %s", app.gameColorRows ? "as in the game (the scripts' rows)" : "the areas' own");
      break;
    case SDLK_H: app.showHelp = !app.showHelp; break;
    case SDLK_F12: loop.screenshotWanted = true; break;
    default: break;
  }
  const std::string title = app.describe();
  if (loop.window) SDL_SetWindowTitle(loop.window, title.c_str());
  if (loop.selftest) SDL_Log("selftest key %s -> %s", SDL_GetKeyName(key), title.c_str());
}

void handleEvent(App& app, LoopState& loop, const SDL_Event& e) {
  switch (e.type) {
    case SDL_EVENT_QUIT: loop.running = false; break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
      if (e.button.button == SDL_BUTTON_RIGHT) loop.rightHeld = e.type == SDL_EVENT_MOUSE_BUTTON_DOWN;
      break;
    case SDL_EVENT_MOUSE_MOTION:
      if (loop.mouseLook || loop.rightHeld) {
        app.camera.yaw += e.motion.xrel * kLookRate;
        // yrel grows downwards, hence the minus: 100 pixels down lower the pitch by 0.35 radians,
        // about 20 degrees.
        app.camera.pitch = std::clamp(app.camera.pitch - e.motion.yrel * kLookRate, -kPitchLimit, kPitchLimit);
      }
      break;
    case SDL_EVENT_KEY_DOWN:
      // Repeats are dropped, or a held key would flip its switch back and forth.
      if (!e.key.repeat) applyKey(app, loop, e.key.key, e.key.mod);
      break;
    default: break;
  }
}

void lookAt(Camera& camera, const float* eye, const float* target) {
  const float dx = target[0] - eye[0], dy = target[1] - eye[1], dz = target[2] - eye[2];
  for (int k = 0; k < 3; ++k) camera.pos[k] = eye[k];
  // Yaw 0 looks along +z and pitch is positive upwards: a target 10 ahead in z and 10 higher gives
  // yaw 0 and pitch 0.785.
  camera.yaw = std::atan2(dx, dz);
  camera.pitch = std::atan2(dy, std::sqrt(dx * dx + dz * dz));
}

void rideStep(App& app, float dt) {
  if (!app.ride) return;
  float eye[3], target[3];
  // The phase counts sixtieths of a second, so a frame of 0.05 seconds adds 3.
  app.ridePhase += dt * 60.0f;
  if (app.scriptRide) {
    // Scripts advance in whole steps and the fraction is kept for the next frame: a phase of 2.5
    // makes two steps and leaves 0.5.
    while (app.ridePhase >= 1.0f) {
      app.stepScripts();
      app.ridePhase -= 1.0f;
    }
    // Only the ride flags are cleared; the runner's last path and frame still place the camera
    // below.
    if (!app.runner.scripts || app.runner.finished) {
      app.ride = false;
      app.scriptRide = false;
      SDL_Log("script ride: end of the scripted part");
    }
    // A path that a damaged script names leaves the camera where it is.
    if (!app.rails.evaluate(app.runner.path, app.runner.frame, eye, target)) return;
  } else {
    // On the rails the phase is itself the position on the path. Past the end the next of five
    // begins at 0, and the fifth leads back to the first, so this ride runs until it is switched
    // off.
    std::int32_t path = App::kChapter1Rail[app.railIndex];
    if (app.ridePhase > app.rails.length(path)) {
      app.ridePhase = 0;
      app.railIndex = (app.railIndex + 1) % 5;
      path = App::kChapter1Rail[app.railIndex];
      SDL_Log("rail: path %d (%.0f frames)", path, app.rails.length(path));
    }
    app.rails.evaluate(path, app.ridePhase, eye, target);
  }
  lookAt(app.camera, eye, target);
}

int runFrameLoop(App& app, Overlay& overlay, LoopState& loop) {
  loop.lastTime = SDL_GetTicksNS();
  for (;;) {
    if (!loop.running) break;
    // Tested before the count is raised, so the presses fall at 4, 9 and so on up to 99, which
    // gives entries 0 to 19. They go through the event queue and take the same way as a real key.
    if (loop.selftest && loop.frameNumber < 100 && loop.frameNumber % 5 == 4) {
      SDL_Event e{};
      e.type = SDL_EVENT_KEY_DOWN;
      e.key.windowID = SDL_GetWindowID(loop.window);
      e.key.key = kSelftestKeys[loop.frameNumber / 5];
      e.key.down = true;
      SDL_PushEvent(&e);
    }
    ++loop.frameNumber;
    // Cleared before the events are read, so one F12 press gives one picture.
    loop.screenshotWanted = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(app, loop, e);
    // While M is off, the right button decides the relative mode anew each frame; with M on, the
    // mode set by applyKey stays.
    if (!loop.mouseLook) SDL_SetWindowRelativeMouseMode(loop.window, loop.rightHeld);

    const std::uint64_t now = SDL_GetTicksNS();
    // The cap keeps a stall from throwing the camera far away: at 600 units a second, one held key
    // moves it at most 60 in a frame.
    const float dt = std::min(static_cast<float>(static_cast<double>(now - loop.lastTime) / 1e9), 0.1f);

    const bool* keys = SDL_GetKeyboardState(nullptr);
    const float speed = keys[SDL_SCANCODE_LSHIFT] || keys[SDL_SCANCODE_RSHIFT] ? kFast : kSlow;
    float right[3], up[3], fwd[3];
    app.camera.basis(right, up, fwd);
    float move[3] = {};
    for (int k = 0; k < 3; ++k) {
      if (keys[SDL_SCANCODE_W]) move[k] += fwd[k];
      if (keys[SDL_SCANCODE_S]) move[k] -= fwd[k];
      if (keys[SDL_SCANCODE_D]) move[k] += right[k];
      if (keys[SDL_SCANCODE_A]) move[k] -= right[k];
    }
    if (keys[SDL_SCANCODE_E]) move[1] += 1;
    if (keys[SDL_SCANCODE_Q]) move[1] -= 1;
    for (int k = 0; k < 3; ++k) app.camera.pos[k] += move[k] * speed * dt;

    rideStep(app, dt);

    int width = 0, height = 0;
    // Pixels, not window units, because the two differ on high-density displays.
    SDL_GetWindowSizeInPixels(loop.window, &width, &height);
    app.updateAnimation(dt, true);
    const std::vector<DrawItem> items = app.scene();
    app.renderer.draw(items, app.camera, width, height, app.options);

    // Placed between the draw and the help, so the picture has no help text, and before the swap,
    // after which the back buffer's content is undefined.
    if (loop.screenshotWanted)
      if (const std::string name = shotName(loop); !name.empty()) screenshot(width, height, name);
    if (app.showHelp) {
      overlay.setText(helpLines(app), height >= 720 ? 2 : 1);
      overlay.draw(width, height);
    }
    if (loop.selftest && loop.frameNumber == 3) {
      makeFolder(loop.screenshots);
      writePng(loop.screenshots + "/selftest_overlay.png", width, height, Renderer::readBack(width, height));
    }
    SDL_GL_SwapWindow(loop.window);

    // Minimized, the loop drops to 10 frames a second even when the cap is off.
    const int cap = (SDL_GetWindowFlags(loop.window) & SDL_WINDOW_MINIMIZED) ? 10 : loop.frameCap;
    if (cap > 0) {
      // At 60 the budget is 16,666,666 ns, so after 10 ms of work about 6.7 ms are waited. The
      // comparison comes first because the unsigned difference would wrap.
      const std::uint64_t budget = 1000000000ull / static_cast<std::uint64_t>(cap);
      const std::uint64_t spent = SDL_GetTicksNS() - now;
      if (budget > spent) SDL_DelayPrecise(budget - spent);
    }
    if (now - loop.lastTitleTime > 1000000000ull) {
      setTitle(loop, app);
      loop.lastTitleTime = now;
    }
    // now was taken before the wait, so the wait counts into the next dt.
    loop.lastTime = now;
  }
  return 0;
}

}  // namespace vesk::viewer
