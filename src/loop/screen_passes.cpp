/*
 * Runs the passes of the setup window and of the end screen, and makes the PC Mode portraits in
 * small steps between frames. A pass takes the waiting events, draws, takes a screenshot if one is
 * due, swaps and then paces itself; changes of screen go through the loop's screen state and
 * running flag. Most hooks are optional and tested before use, with a fallback where one is
 * needed. The screenshot must come before the swap, since it reads the frame just drawn.
 */
#include "src/loop/screen_passes.h"

#include <algorithm>
#include <filesystem>

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "render/gl.h"
#include "render/overlay.h"
#include "render/renderer.h"
#include "src/start/dev_switches.h"
#include "src/loop/main_loop.h"
#include "src/loop/menu_keys.h"
#include "src/loop/present.h"
#include "util/display.h"
#include "util/printf_text.h"

namespace vesk {
namespace {

// Both ends are included, so a full run makes thirteen characters, one a pass.
constexpr int kFirstCharacter = 7, kLastCharacter = 19;

void call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

std::vector<std::string> endScreenLines(int chapter, const EndSeat (&seats)[2], bool setupOn, bool menusBuilt) {
  // The chapter counts from 0: 0 prints as CHAPTER 1, and anything above 3 stays at CHAPTER 4.
  std::vector<std::string> lines = {"CHAPTER " + std::to_string(std::clamp(chapter + 1, 1, 4)) + " CLEAR", "",
                                    "Thank you for playing.", ""};
  // A seat no longer in play keeps its line if it scored; a negative score of a seat in play
  // prints as 0000000.
  for (unsigned seat = 0; seat < 2; ++seat)
    if (seats[seat].inPlay || seats[seat].score > 0)
      lines.push_back(util::printfText("%uP  %07d", seat + 1, std::max(0, seats[seat].score)));
  lines.emplace_back();
  lines.emplace_back(!setupOn      ? "Click or press Enter: play again   Esc: quit"
                     : !menusBuilt ? "Click, Enter, Esc or pad A / B: back to the launcher"
                                   : "Click, Enter, Esc or pad A / B: back to the main menu");
  return lines;
}

// Both sides must reach 1280 x 720 for the larger text; 1920 x 700 still gets scale 2.
int endScreenScale(int width, int height) { return height < 720 || width < 1280 ? 2 : 3; }

// A state machine that does one step a call: -1 idle, 0 try to load finished portraits, 1 open the
// source, 2 make one character. A new wanted source is looked at only when idle, so work under way
// is completed first. The source is used as a bit number in the failed mask and must stay below
// its width.
void PortraitWork::pass(const PortraitHooks& hooks, int wanted) {
  if (step < 0) {
    if (off || wanted == source || (failed & (1u << wanted)) != 0) return;
    source = wanted;
    step = 0;
  }
  const std::string folder = hooks.folder ? hooks.folder(source) : std::string();
  std::string error;
  switch (step) {
    case 0:
      if (hooks.load && hooks.load(source)) {
        call(hooks.changed);
        SDL_Log("PC Mode portraits: from %s", folder.c_str());
        step = -1;
      } else {
        step = 1;
      }
      return;
    case 1:
      if (!hooks.open(source, error)) {
        SDL_Log("PC Mode portraits: %s (the extras without pictures)", error.c_str());
        // The bit keeps this source from being tried again after a switch to another source and
        // back.
        failed |= 1u << source;
        step = -1;
        return;
      }
      startedAt = hooks.ms ? hooks.ms() : 0;
      character = kFirstCharacter;
      step = 2;
      return;
    default:
      // A character that fails is logged and skipped; the others are still made.
      if (!hooks.make || !hooks.make(character, error))
        SDL_Log("PC Mode portraits: character %d not made (%s)", character, error.c_str());
      if (++character <= kLastCharacter) return;
      call(hooks.close);
      call(hooks.changed);
      SDL_Log("PC Mode portraits: made in %llu ms, kept in %s",
              static_cast<unsigned long long>((hooks.ms ? hooks.ms() : 0) - startedAt), folder.c_str());
      if (!sheetPath.empty() && hooks.sheet) hooks.sheet(sheetPath);
      step = -1;
      return;
  }
}

// Returns true when the pads have used up the event. A pad event that stands for a menu key is
// replaced in e by that key and returns false, so the caller goes on to handle it as a key; this
// is why the translation comes before padEvent.
bool ScreenPasses::padsTake(SDL_Event& e) const {
  if (SDL_Event made{}; menu.padMenuKey && menu.padMenuKey(e, made)) {
    e = made;
    return false;
  }
  return menu.padEvent && menu.padEvent(e);
}

void ScreenPasses::swap(MainLoop& loop, const char* label) {
  loop.tests.record(loop);
  if (hooks.flatFrame) hooks.flatFrame(loop, label, nullptr);
  else loop.clock.swap();
}

void ScreenPasses::shot(MainLoop& loop, const char* prefix) {
  // The folder and the name as the game's and the menus' pictures take them:
  // --shot-dir over the screenshots folder, a key script's name over the
  // time stamp.
  const std::string& folder = !loop.s.run.shotDir.empty() ? loop.s.run.shotDir : loop.s.screenshots;
  // The error code keeps a failure from throwing; a folder that could not be made shows up as a
  // failed write below.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string& name = loop.shot.name;
  if (!name.empty() && !plainFileName(name)) {
    SDL_Log("screenshot: %s: a screenshot takes a plain file name", name.c_str());
  } else {
    const std::string path = folder + "/" + (name.empty() ? prefix + timestamp(loop.clock.calendar()) : name) + ".png";
    // The picture is read from the window's own framebuffer, whichever one was bound before.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    const std::string written =
        writeShot(path, name.empty(), loop.width, loop.height, Renderer::readBack(loop.width, loop.height));
    if (!written.empty() && !name.empty()) SDL_Log("screenshot: %s", written.c_str());
  }
  // Cleared after a refusal or a failed write too, or the same request would come back on the next
  // pass.
  loop.shot.due = false;
  loop.shot.name.clear();
}

void ScreenPasses::setupEvent(MainLoop& loop, const SDL_Event& e) {
  if (loop.vrTakes(e)) return;
  const bool quit = e.type == SDL_EVENT_QUIT || e.type == SDL_EVENT_WINDOW_CLOSE_REQUESTED;
  // A quit passes by the online menu, so the window can be closed while that menu is taking the
  // events.
  if (!quit && hooks.onlineEvent && hooks.onlineEvent(e)) return;
  const bool pad = e.type >= SDL_EVENT_JOYSTICK_AXIS_MOTION && e.type <= SDL_EVENT_GAMEPAD_SENSOR_UPDATE;
  // A pad's button works the setup window, but not while its online menu is
  // open: South would start the check and East quit under the menu.
  const bool onlineOpen = hooks.onlineOpen && hooks.onlineOpen();
  // The launcher sees the button first, and the event still goes on to the pads below.
  if (e.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN && hooks.launcherHandle && !onlineOpen)
    hooks.launcherHandle(e, loop.w.window);
  if (quit) {
    loop.running = false;
    return;
  }
  // The pads take every pad event.
  if (pad) {
    if (menu.padEvent) menu.padEvent(e);
    return;
  }
  if ((e.type == SDL_EVENT_KEY_DOWN || e.type == SDL_EVENT_KEY_UP) && isFullscreenKey(e.key)) {
    // The setup form keeps its fixed size.
    if (!loop.setupForm && loop.w.window) util::toggleFullscreen(loop.w.window);
    return;
  }
  if (hooks.launcherHandle) hooks.launcherHandle(e, loop.w.window);
}

void ScreenPasses::setupPass(MainLoop& loop) {
  for (SDL_Event e; SDL_PollEvent(&e);) setupEvent(loop, e);
  // When the online step returns true, the schedule starts and the rest of this pass, drawing and
  // swap included, is skipped.
  if (hooks.onlineStep && hooks.onlineStep(loop)) {
    loop.startSchedule();
    return;
  }
  if (loop.hooks.inputTestStep && loop.game.runtime)
    loop.hooks.inputTestStep(2, *loop.game.runtime, loop.windowWidth, loop.windowHeight);
  gl::Viewport(0, 0, loop.width, loop.height);
  // Black behind the silent check, the window's own dark red otherwise.
  if (hooks.launcherHidden && hooks.launcherHidden()) gl::ClearColor(0, 0, 0, 1);
  else gl::ClearColor(0.08f, 0.02f, 0.02f, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // 2 ends the program and 1 goes on; any other result stays on this screen.
  const int result = hooks.launcherFrame ? hooks.launcherFrame(loop.width, loop.height) : 0;
  if (result == 2) {
    loop.running = false;
  } else if (result == 1) {
    // The menus come first, and the game starts directly only if they cannot be built. If both
    // fail, the setup window stays.
    if (hooks.buildFrontend && hooks.buildFrontend()) {
      loop.frontendBuilt = true;
      loop.w.screenState = kMenuScreen;
      call(hooks.enterFrontend);
    } else if (loop.hooks.startGameFromMenu && loop.hooks.startGameFromMenu(loop)) {
      loop.w.screenState = kGameScreen;
      loop.startSchedule();
    }
  }
  if (!shotsRead) {
    shotsRead = true;
    if (const char* folder = devSwitch("VESK_SETUP_SHOTS"); folder && *folder)
      shots.emplace(folder, loop.s.run.root, SetupShotPaths::fromSwitches(), hooks.shots);
  }
  if (shots && !shots->frame(loop.w.window, loop.width, loop.height, loop.s.out)) loop.running = false;
  std::vector<std::uint64_t>& shotAt = loop.s.run.shotAt;
  // A scheduled frame of 0 means a picture of the launcher; it is taken off the list so that it is
  // taken once.
  if (loop.shot.due || (!shotAt.empty() && shotAt.front() == 0)) {
    shot(loop, "vesk_launcher_");
    if (!shotAt.empty() && shotAt.front() == 0) shotAt.erase(shotAt.begin());
  }
  // The key goes through the event queue, so a later pass handles it like a real Return. It is
  // pushed once, and not before there is a window.
  if (loop.s.run.autoStart && !autoStartPushed && loop.w.window) {
    autoStartPushed = true;
    pushKey("Return", true, SDL_GetWindowID(loop.w.window));
  }
  swap(loop, "setup");
  if (!setupShown && devSwitch("VESK_STARTUP_TIME"))
    std::fprintf(loop.s.out, "startup: the launcher's first frame at %.0f ms\n",
                 static_cast<double>(loop.clock.now() - loop.startedAt) / 1e6);
  setupShown = true;
  call(hooks.paceMenuFrame);
}

// Returns true when the event should leave the end screen. Closing the window, or Escape without
// the setup window, clears the running flag instead and returns false.
bool ScreenPasses::endScreenEvent(MainLoop& loop, const SDL_Event& event) {
  if (loop.vrTakes(event)) return false;
  // A copy, because padsTake may turn a pad event into a key event.
  SDL_Event e = event;
  if (padsTake(e)) return false;
  switch (e.type) {
    case SDL_EVENT_QUIT:
    case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
      loop.running = false;
      return false;
    case SDL_EVENT_KEY_DOWN:
      if (isFullscreenKey(e.key)) {
        if (loop.w.window) util::toggleFullscreen(loop.w.window);
        return false;
      }
      if (e.key.key == SDLK_ESCAPE) {
        if (!loop.setupEnabled) loop.running = false;
        return loop.setupEnabled;
      }
      return e.key.key == SDLK_RETURN || e.key.key == SDLK_SPACE;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
      return true;
    default:
      return false;
  }
}

void ScreenPasses::endScreenPass(MainLoop& loop) {
  bool leave = false;
  if (loop.hooks.inputTestStep && loop.game.runtime)
    loop.hooks.inputTestStep(4, *loop.game.runtime, loop.windowWidth, loop.windowHeight);
  // The call stands on the right of |=, so it runs for every waiting event even after one has
  // asked to leave.
  for (SDL_Event e; SDL_PollEvent(&e);) leave |= endScreenEvent(loop, e);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, loop.width, loop.height);
  gl::ClearColor(0, 0, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  EndSeat seats[2];
  int chapter = 0;
  if (game::Runtime* rt = loop.game.runtime) {
    chapter = rt->mem.u8(port::A::kChapter);
    for (std::uint32_t seat = 0; seat < 2; ++seat) {
      // The seat records lie one after another; a first word of 5 counts as in play, and the
      // signed score is 8 bytes in.
      const std::uint32_t record = port::A::kSeats + port::A::kSeatBytes * seat;
      seats[seat] = {rt->mem.u32(record) == 5, rt->mem.s32(record + 8)};
    }
  }
  clearPillarBars(loop.s.settings.aspect, loop.width, loop.height);
  if (Overlay* lines = loop.w.endLines.get()) {
    lines->setText(endScreenLines(chapter, seats, loop.setupEnabled, loop.frontendBuilt), endScreenScale(loop.width, loop.height));
    lines->drawAt(loop.width, loop.height, loop.width / 2.0f, loop.height / 2.0f);
  }
  if (loop.shot.due) {
    shot(loop, "vesk_end_");
    // A run with scheduled pictures left ends once this screen's picture is taken.
    if (!loop.s.run.shotAt.empty()) loop.running = false;
  }
  swap(loop, "end screen");
  call(hooks.paceMenuFrame);
  // Left only after the frame is shown, and not when the same pass has already ended the program.
  if (leave && loop.running) leaveEndScreen(loop);
}

void ScreenPasses::leaveEndScreen(MainLoop& loop) {
  // The game is left before the next screen is chosen, as the branch without a setup window may
  // start a new one at once.
  if (loop.hooks.leaveGame) loop.hooks.leaveGame(loop);
  if (loop.setupEnabled) {
    loop.w.screenState = hooks.backToMenu ? hooks.backToMenu() : kSetupScreen;
  } else if (loop.hooks.startGameFromMenu && loop.hooks.startGameFromMenu(loop)) {
    loop.w.screenState = kGameScreen;
    loop.startSchedule();
  } else {
    loop.running = false;
  }
}

bool ScreenPasses::updateNotice(MainLoop& loop, bool inGameSettings) {
  if (updateShown || online || inGameSettings || !hooks.updateAvailable || !hooks.updateAvailable())
    return false;
  // Set only when the notice really opens, so a notice held back by an online game or the settings
  // is tried again on a later call.
  updateShown = true;
  call(hooks.silence);
  if (hooks.launcherOpen) hooks.launcherOpen(3);
  loop.w.screenState = kSetupScreen;
  return true;
}

}  // namespace vesk
