// The front end's pass: its chores, the event route, the Firing Range, the
// front end's update, the jukebox's clock and the online menu; the picture
// the front end draws; the frame's tail with the GPU timer, the governors,
// the swap and the menus' pacing; and the request it left.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "src/menus/menu_events.h"
#include "src/menus/menu_governors.h"
#include "src/menus/menu_gpu_timer.h"
#include "src/loop/menu_hooks.h"
#include "src/menus/menu_music.h"
#include "src/menus/menu_perf.h"
#include "src/menus/menu_requests.h"
#include "src/menus/menu_scripts.h"
#include "src/menus/menu_steps.h"
#include "src/menus/menu_tour.h"
#include "src/loop/screen_passes.h"
#include "util/slots.h"

namespace vesk {
struct LoopHooks;

// Where a menu frame draws: the CRT filter's scene while the filter is on
// for the frame, else the window.
unsigned menuFramebuffer(const MainLoop& loop);

struct PauseBackdrop;

// The front end's own calls in its pass.
struct FrontPassHooks {
  std::function<void(const game::FrontendInput& in, std::uint64_t ms)> update;
  std::function<void(const std::array<RangeInput, 4>& range)> rangeInput;
  std::function<bool()> inGameSettings;  // the settings over a paused game
  // The front end leaves the settings over a paused game: the pause's row
  // adaptation and the next-game note go.
  std::function<void()> closeInGameSettings;
  // Each pass over the paused game: its picture as the front end's backdrop.
  std::function<void(const PauseBackdrop&)> pausedBackdrop;
  // The jukebox: its stream plays, its clock moves, its page refreshes, a
  // track stops.
  std::function<bool()> jukeboxStream;
  std::function<void(double dt)> jukeboxUpdate;
  std::function<void()> refreshJukebox, jukeboxStop;
  // VESK_GALLERY_SHOT's, VESK_JUKEBOX_SHOT's and VESK_CURSOR_TEST's steps
  // of a menu frame after the splashes, before its picture is shown.
  std::function<void(MainLoop&, const MenuView&)> galleryShot, jukeboxShot, cursorTest;
  // VESK_SCENE_TEST's last stage: the Cut-scenes page's picture once the
  // viewer's steps brought the menus back to it.
  std::function<void(MainLoop&, const MenuView&)> scenePage;
  std::function<void()> liveRows, onlineFrame;
  // The countdown of a new full-screen size waiting to be kept.
  std::function<void()> resolutionKeep;
  // The front end's picture and its layers.
  std::function<void(MainLoop&)> draw;
  // The practice drill's ticks for the time since the last pass (ms), before
  // the picture, and its screen over the picture (pixels).
  std::function<void(const MenuView& view, double sinceMs)> typingDrill;
  std::function<void(int width, int height)> typingDrillDraw;
  // The live background: whether this frame counts for its budget, is a
  // capture frame, and its time this frame.
  std::function<bool()> liveCounts, liveCapture;
  std::function<double()> liveMs;
  // The live background's view, which the VR panel draws the hands with;
  // none while its world does not run.
  std::function<game::GameView*()> liveView;
  // The PC Mode portraits' source wanted now (0 arcade, 1 PC models).
  std::function<int()> portraitSource;
  // The front end follows the settings' menu look and the window's shape.
  std::function<void(int windowWidth, int windowHeight)> followWindow;
  // The start-up splash screens are over.
  std::function<bool()> splashOver;
  // VESK_MENU_PERF: the live attract is still loading; what its line says
  // of the front end and the live attract.
  std::function<bool()> liveLoading;
  std::function<MenuPerfLook()> perfHead;
  // The menu tour: a background picture is shown; the live attract runs;
  // its live pictures are shown.
  std::function<bool()> backgroundShown, liveRunning, liveShown;
  // The game data passed the setup window's check.
  std::function<bool()> dataChecked;
  // The settings pictures' share of this frame (true while work is under
  // way) and their report line.
  std::function<bool()> settingsPictures;
  std::function<std::string()> settingsPicturesReport;
  // VESK_MENU_GPU_LOG: what its line of a slow frame says of the background.
  std::function<GpuSpikeView()> gpuSpike;
  // The tour's mask check: this frame's picture is the remake layers drawn
  // with their backdrop; the same layers drawn once more over it.
  std::function<bool()> layersDrawn;
  std::function<void()> drawLayersAgain;
};
VESK_SLOTS(FrontPassHooks, update, rangeInput, inGameSettings, closeInGameSettings, pausedBackdrop,
           jukeboxStream, jukeboxUpdate, refreshJukebox, jukeboxStop, galleryShot, jukeboxShot,
           cursorTest, scenePage, liveRows, onlineFrame, resolutionKeep, draw, typingDrill,
           typingDrillDraw, liveCounts, liveCapture, liveMs, liveView, portraitSource, followWindow,
           splashOver, liveLoading, perfHead, backgroundShown, liveRunning, liveShown, dataChecked,
           settingsPictures, settingsPicturesReport, gpuSpike, layersDrawn, drawLayersAgain)

struct MenuPassHooks {
  MenuHooks menu;
  FrontPassHooks front;
  ScreenHooks screens;
  RequestHooks requests;
  RangeHooks range;
  PortraitHooks portraits;
  ScriptHooks scripts;
  TourHooks tour;
};
VESK_SLOTS(MenuPassHooks, menu, front, screens, requests, range, portraits, scripts, tour)

struct MenuPass {
  // tourFrames: frames a page of the menu tour, 0 none (the program's is
  // the one its start read).
  MenuPass(const MenuPassHooks& hooks, GameStart& start, int tourFrames = 0);
  const MenuPassHooks& hooks;
  MenuEvents events;
  FiringRange range;
  std::array<RangeInput, 4> rangeOut{};
  JukeboxClock jukebox;
  MenuRate rate;
  FrameRateGovernor tier;
  LiveGovernor live;
  MenuGpuTimer gpu;
  GameStart& start;  // the next game's choices
  MenuAsks asks;
  MenuRequests requests;
  TimedStart timedStart;
  ScreenPasses screens;
  PortraitWork portraits;
  MenuScripts scripts;
  double gpuAdd = 0;  // VESK_MENU_GPU_ADD, ms
  bool gpuLog = false;         // VESK_MENU_GPU_LOG: a line for each frame over 3 ms of GPU time
  std::uint64_t lastPass = 0;  // the clock at the previous pass, for the gallery's motion and the drill
  std::uint64_t lastMeasure = 0, deadline = 0;  // the clock at the previous frame's measurement; the menu deadline
  // The automated pictures: shown frames after the splashes, the picture
  // sequence and the VESK_MENU_SHOT frame.
  int shown = 0;
  std::optional<MenuSequence> sequence;
  bool sequenceReady = false;
  int shotFrame = -1;
  std::string shotPng;
  std::optional<MenuPerf> perf;  // VESK_MENU_PERF
  std::optional<MenuTour> tour;  // VESK_MENU_PERF_TOUR
  bool touring = false;          // this frame is a tour page's
  std::uint64_t tourGapAt = 0, uploadSeen = 0, fillSeen = 0;
  MaskCheck mask;  // VESK_MENU_MASK_CHECK and its switches
  // What this frame's mask check took, which the page's figures leave out:
  // its time (ns) and its drawing's uploads and fill.
  std::uint64_t maskNs = 0, maskUpload = 0, maskFill = 0;
  bool startupTime = false;      // VESK_STARTUP_TIME, until the first menu frame
  bool previewTest = false;      // VESK_PREVIEW_TEST: report the settings pictures once made, and end
  std::uint64_t frameStart = 0;  // the clock when this frame began
  // The menus' song: the front end's sound cues play it, each frame keeps
  // it up, a game's start or the attract stops it.
  MenuMusic music;
  // The boot's attract: 0 none asked, 1 its splash shows, 2 its attract
  // asked; the opening splash's attract was asked.
  int bootReplay = 0;
  bool openingAttract = false;
  // The menu frames' tails so far, and whether the arcade files were looked
  // for to prepare the first chapter.
  int tails = 0;
  bool arcadeLooked = false;

  void pass(MainLoop& loop);
  // A menu frame's GPU sample as it arrives: the GPU log's line, the two
  // governors' sums (`counted`: the live background counts the frame;
  // `capture`: a capture run's) and the tagged tour page.
  void gpuSample(MainLoop& loop, int tag, double ms, bool counted, bool capture);
  // The menus' frame rate and the sleep until the next menu frame.
  void paceMenuFrame(MainLoop& loop);
  // The loop's menu, setup window and end screen passes become this one's,
  // and the menu song's stop the session's.
  void install(LoopHooks& loop);

 private:
  // The settings over a paused game: back to the pause once the front end
  // shows its main menu or quit page (true: the pass ends), else the
  // online game kept waiting.
  bool overPausedGame(MainLoop& loop);
  // The CRT filter of the menus' picture, their settings over the canvas:
  // configured before the pass's events, whose points it maps, and again
  // before the front end draws.
  void menuFilter(MainLoop& loop, const MenuView& view);
  // Before the front end draws: the menus' CRT filter, gamma and black
  // level, the exact borderless size of variable refresh, and the filter's
  // scene begun when it is on.
  void pictureSettings(MainLoop& loop, const MenuView& view);
  void tail(MainLoop& loop, const MenuView& view);
  // The filtered picture onto the window, then the gamma curve over it.
  void present(MainLoop& loop);
  // The sequence's picture, the VESK_MENU_SHOT frame and a requested menu
  // screenshot, read back before the swap.
  void pictures(MainLoop& loop, const MenuView& view);
  // VESK_MENU_PERF's measurement of a frame of the remake look.
  void measurePerf(MainLoop& loop, const MenuView& view);
  // From the third menu frame, once the game data passed their check and
  // outside the scripted input test: the first chapter's world prepared on
  // the prefetch's worker (the arcade files chosen once when none are yet),
  // so that a start from the menus finds it ready. Not in the settings over
  // a paused game: no start follows them, and the game's next chapter may
  // be the world being prepared.
  void prepareFirstChapter(MainLoop& loop);
  // Before the front end's request: the cheats know whether a game runs
  // under the menus and whether the menus are online.
  void cheatFlags(MainLoop& loop);
  // The loop's replayed boot: its attract once the splash started again is
  // over. `splashShown`: the splash showed as the pass began, so that a key
  // of this pass that ended it leads on as its end by time does.
  void replayedBoot(const MainLoop& loop, bool splashShown);
  bool splashOver() const { return !hooks.front.splashOver || hooks.front.splashOver(); }
  // The tour's start and its page's step of this frame; true when the
  // frame is a tour page's.
  bool tourStep(MainLoop& loop);
  // Just before the picture is presented: the frame's figures.
  void tourMeasure(MainLoop& loop);
  // The mask check of a tour page's frame 60, right after the front end
  // drew the frame.
  void checkMask(MainLoop& loop);
  // After the last page: the remaining GPU samples, the table and the end.
  void tourReport(MainLoop& loop);
};

}  // namespace vesk
