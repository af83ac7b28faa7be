// The session objects of parts that are built apart, as main makes and
// holds them: each factory is filled by the part that owns it, all of them by
// the program's wiring (wireProgram). An empty factory makes no object.
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/settings/launch_config.h"
#include "net/net_args.h"
#include "src/start/vr_self_test.h"
#include "util/slots.h"

namespace vesk {
namespace game {
class GameView;
class Hud;
class Runtime;
struct FrameSnapshot;
}  // namespace game
namespace vr {
struct Settings;
}  // namespace vr
struct VrDualTest;

// An object of the session that main only makes, holds and destroys.
class SessionPart {
 public:
  virtual ~SessionPart() = default;
  // False with the reason when it cannot be built.
  virtual bool init(std::string&) { return true; }
};

// The CPU player of --bot; a headless run prints its values.
class CpuPlayer : public SessionPart {
 public:
  // Player 1's skill, reaction and gap (frames) and continue chance,
  // player 2's skill and continue chance.
  struct Skills {
    double p1Skill = 0;
    int reaction = 0, gap = 0;
    double p1Continue = 0, p2Skill = 0, p2Continue = 0;
  };
  virtual Skills skills() const = 0;
  // One frame's gun input of the seats it plays; `frame` counts the frames
  // of the whole run, over its restarts.
  virtual void frame(game::Runtime&, std::uint64_t) {}
  // Forgets the game it played: the next frame is of a freshly booted one.
  virtual void restarted() {}
  // What it did so far, for the run's verdict line.
  struct Counters {
    int joins = 0, continues = 0, leaves = 0, cutsceneStarts = 0, shots = 0, reloads = 0;
  };
  virtual Counters counters() const { return {}; }
  // The seats it plays as a teammate: bit s for seat s (0 for none).
  virtual unsigned seatMask() const { return 0; }
};

// The watchdog of a CPU player's run: after each tick it looks for a game
// that stopped advancing or grew out of bounds, and keeps the first problem.
class RunWatchdog {
 public:
  virtual ~RunWatchdog() = default;
  virtual void check(game::Runtime& rt) = 0;
  // Back to its first state, for the next game of the run.
  virtual void reset() = 0;
  // The problem found (empty: none) and the frame it was found at.
  virtual std::string problem() const = 0;
  virtual std::uint64_t problemFrame() const = 0;
  // The most tasks, shootable objects and model draws seen in one frame.
  struct Maxima {
    std::size_t tasks = 0, shootable = 0, draws = 0;
  };
  virtual Maxima maxima() const = 0;
};

// What a VR scene is made with: the back end's name, the folder of the
// scene's data, the eye setting, the --vr-set values, a head pose given on
// the command line and whether this is a VR test run.
struct VrStart {
  std::string backend, dataFolder;
  int eye = 2;
  std::vector<std::string> settings;
  bool headSet = false;
  std::array<float, 3> head{};
  bool test = false;
};

// What the headset's panel of a flat screen answers: the controller's
// pointer in window units (y down) and this frame's edges of the trigger,
// the back and the confirm buttons.
struct VrPointer {
  bool onPanel = false;
  float x = 0, y = 0;
  bool press = false, release = false, back = false, ok = false;
};

// The sight points of the four seats in pixels of a picture.
using VrSights = std::array<std::array<float, 2>, 4>;

// One game frame for the headset: the game, its view and HUD, the player's
// settings, the window's framebuffer and size (the desktop picture), the
// frame's blend and the HUD's drawing into a w x h panel.
struct VrGameFrame {
  game::Runtime* runtime = nullptr;
  game::GameView* view = nullptr;
  game::Hud* hud = nullptr;
  const game::LaunchConfig* settings = nullptr;
  unsigned framebuffer = 0;
  int width = 0, height = 0;
  const game::FrameSnapshot* snapshot = nullptr;
  float alpha = 1;
  std::function<void(int w, int h, const VrSights& sights)> hudHook;
};

// The headset's late frames: the gaps over 50 ms between its frames, the
// worst of them and the screen it came in (empty: none).
struct VrFrameGaps {
  int count = 0;
  double worstMs = 0;
  std::string where;
};

// The VR scene of --vr as the session sets it up; init builds it on its
// back end.
class VrScene : public SessionPart {
 public:
  // A game frame in the headset.
  virtual void gameFrame(const VrGameFrame&) {}
  // A flat screen (its name: "setup", "menu", "end screen") on the
  // headset's panel: the window's framebuffer of pw x ph pixels in a window
  // of ww x wh units; the panel shows the hands and gun of panelView when
  // there is one.
  virtual VrPointer flatFrame(unsigned /*framebuffer*/, int /*pw*/, int /*ph*/, int /*ww*/, int /*wh*/,
                              game::GameView* /*panelView*/, const char* /*screen*/) {
    return {};
  }
  // The screen the player sees now, by name ("game", "pause", "attract",
  // "cut-scene viewer", "loading"), for the scene's frame-gap notes.
  virtual void setScreen(const char* /*name*/) {}
  // The controllers are held the other way round: the gun in the left hand.
  virtual bool leftHanded() const { return false; }
  // The back end's controller profile (an OpenXR interaction profile path);
  // empty when it names none.
  virtual std::string interactionProfile() const { return {}; }
  // The settings as vr.ini left them; none before the scene read it.
  virtual const vr::Settings* fileSettings() const { return nullptr; }
  // The headset session ended; the run time asked the game to quit.
  virtual bool lost() const { return false; }
  virtual bool exitAsked() const { return false; }
  // The back end's menu button since the last take.
  virtual bool takeMenu() { return false; }
  // A trigger, a grip or the menu button since the last take: what leaves
  // the attract.
  virtual bool attractButton() { return false; }
  virtual VrFrameGaps frameGaps() const { return {}; }
  // The aim over the paused game since the last take: its point in game 2D
  // units, whether the trigger was pulled, and the height of the headset's
  // panel; false without a valid aim.
  struct PauseAim {
    float x = 0, y = 0;
    bool pulled = false;
    int panelHeight = 0;
  };
  virtual bool pauseAim(PauseAim&) { return false; }
  // A game tick's gun input from the hand controllers over player 1's,
  // after the seats' guns became the game's input: `reload` player 1's
  // reload from the devices this tick.
  virtual void gunTick(game::Runtime&, bool /*reload*/) {}
  virtual bool pacesFrames() const = 0;  // the back end paces the frames itself
  virtual bool arcadeSort() const = 0;   // vr.ini's arcade_sort: the arcade's draw order
  virtual bool menuPanel() const = 0;    // vr.ini's menu_panel
  // The headset gives the session its focus; the VR simulation takes it
  // away and back as a headset taken off and put on again.
  virtual bool sessionFocused() const { return true; }
  // What the scene counted for the self-test of --vr-preview-test.
  virtual VrTestCounts testCounts() const { return {}; }
  // A headless run's tick of the self-test's two-gun test, after the tick's
  // input was written: the scripted pulls and aim, player 1's gun from the
  // hands, and the record of what each gun did.
  virtual void dualTestTick(game::Runtime&, VrDualTest&) {}
};

// What the setup window is given when it is made.
struct SetupWindowStart {
  game::LaunchConfig* settings = nullptr;  // the run's edited settings, edited in place
  std::string settingsFolder, wordmarkFile, packageFolder;
  bool installed = false;
  std::string version;
  std::string restartArgs;  // VESK_UPDATE_RESTART_ARGS
  std::string developerLine;
  std::FILE* testOut = nullptr;  // VESK_SETUP_TEST: where the window's form is reported
};

class SetupWindow : public SessionPart {
 public:
  virtual void open(int mode) = 0;  // 1 import files, 2 what's new
  virtual void setChangelog(const std::string& text) = 0;
  // Draw nothing until the check of the game data fails; start the game
  // when it passes.
  virtual void checkSilently() = 0;
  // The file boxes: 0 the arcade ROMs, 1 the PC files, 2 the Spanish PC
  // files. A check runs in the background; its state is 1 while it runs.
  virtual void checkZone(int zone, const std::string& path) = 0;
  virtual int zoneState(int zone) = 0;
  virtual std::string zoneReport(int zone) = 0;
};

// The online menu's starting values.
struct OnlineDefaults {
  net::NetArgs args;
  int port = 0;  // 0: the menu's own
  int survivalArenas = 0;
  std::string roomTitle, playerName, stun;
  std::string savedStun;  // the settings' list, for the lookup turned on again
  int netinfo = 1;
  bool pcMode = false;
  int bossMode = 0;
  int pcChar1 = 0, pcChar2 = 0;
};

struct SessionHooks {
  std::function<std::unique_ptr<SetupWindow>(SetupWindowStart start)> setupWindow;
  std::function<std::unique_ptr<SessionPart>()> hud;
  std::function<std::unique_ptr<SessionPart>(const OnlineDefaults&)> onlineMenu;
  // The scene on the named VR back end; none when that back end is not
  // available.
  std::function<std::unique_ptr<VrScene>(const VrStart& start)> vr;
  // The window's icon from the PC edition's program file in the PC folder,
  // when it is there; the window whose keys the typing mode reads.
  std::function<void(SDL_Window* window, const std::string& pcFolder)> windowIcon;
  std::function<void(SDL_WindowID window)> typingWindow;
  // The CPU player of --bot.
  std::function<std::unique_ptr<CpuPlayer>(long long seed, int players, const std::vector<double>& skills)> bot;
  // The watchdog of a CPU player's run, and the handler that turns a crash
  // of that run into its verdict line, reading the run's frame count.
  std::function<std::unique_ptr<RunWatchdog>()> watchdog;
  std::function<void(const std::uint64_t& frames)> crashHandler;
  std::function<void(const std::string& version)> updateCheck;
  std::function<bool(const std::string& folder)> isInstall;
  // Decides the depth pre-pass and logs it.
  std::function<void()> depthPrepassAuto;
};
VESK_SLOTS(SessionHooks, setupWindow, hud, onlineMenu, vr,
           windowIcon, typingWindow, bot, watchdog, crashHandler, updateCheck, isInstall,
           depthPrepassAuto)

}  // namespace vesk
