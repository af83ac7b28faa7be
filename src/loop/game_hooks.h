// What the game screen calls of parts built apart: the input devices and the
// pause menu's box, the session's actions, the extra modes' finishes, the front
// end's pages, the typing mode, photo mode and the cut-scene viewer. Each is
// filled by the part that owns it; an empty one is a part that is not in this
// build, and the step that needs it does nothing.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "util/slots.h"

namespace vesk {
namespace game {
class Runtime;
struct FrameSnapshot;
}  // namespace game
struct MainLoop;
struct NoticeFrame;
class OnlineGame;

// The pause menu's requests, raised by its items and taken by the loop.
struct PauseRequests {
  bool leave = false, settings = false, retry = false, photo = false;
};

// The paused game's picture behind the in-game settings: the GL texture
// the GPU draws and the RGBA pixels it was made from (bottom row first),
// which the pages composed on the CPU sample.
struct PauseBackdrop {
  unsigned texture = 0;
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

// What the front end is given when the in-game settings open over a paused
// game: the picture behind them, the game's values from the setup window's
// copy of the settings, the note for the settings that apply from the next
// game, and whether an online game runs (its pages offer fewer rows).
struct InGameSettings {
  const PauseBackdrop* backdrop = nullptr;  // the loop's own
  int difficulty = 0, lives = 0, blood = 0, sfxvolume = 0, musicvolume = 0;
  bool autoreload = false;
  int continues = 0;
  const char* note = " (In a game: from the next game.)";
  bool online = false;
};

struct GameHooks {
  // Input devices: the pads take their events (and in the attract turn a
  // button into a menu key), the Wii Remotes' calibration; whether a pad's
  // or a Wii Remote's fire is held.
  std::function<bool(const SDL_Event&)> padEvent;
  std::function<bool(const SDL_Event&, SDL_Event& key)> padMenuKey;
  std::function<bool()> wiimoteCalibrating;
  std::function<void()> cancelWiimoteCalibration;
  std::function<bool()> padFireHeld, wiimoteFireHeld;
  // The pads' notice lines; a Wii Remote calibration's target (fractions of
  // the picture) with its instructions, false when none runs.
  std::function<std::vector<std::string>()> padNotice;
  std::function<bool(float& x, float& y, std::vector<std::string>& lines)> wiimoteTarget;

  // The pause menu's box (the HUD's): the item at a point of its 640 x 480
  // space, -1 none.
  std::function<int(float x, float y)> pauseItemAt;

  // Session actions: the screen state after the menus were entered again,
  // the attract from the menus, a new boot of the game, the chapter's retry
  // and whether one applies, photo mode, a cut-scene skip.
  std::function<int(MainLoop&)> backToMenu;
  std::function<bool(MainLoop&, bool force)> toAttract;
  std::function<bool(MainLoop&)> bootGame, retryChapter;
  std::function<bool(const game::Runtime&)> retryOffered;
  std::function<bool(const MainLoop&)> canSkipCutscene, canHoldSkip;
  std::function<void(MainLoop&)> enterPhotoMode;

  // Photo mode, the cut-scene viewer, VR and the typing mode take events
  // first; the viewer's scene audio pauses on a focus loss, the free
  // camera's keys are let go. The viewer's request to go back (its Esc),
  // taken; its requests and states cleared with the free camera stopped.
  // The VR back end's menu button, taken.
  std::function<bool()> photoMode, sceneViewer;
  std::function<bool(const SDL_Event&)> photoModeEvent, sceneViewerEvent, vrEvent, qwelEvent;
  std::function<void()> sceneViewerFocusLost, freeCamRelease;
  // Each pass's input gathering, before the ticks: photo mode's free camera
  // steps and the view draws from it.
  std::function<void(MainLoop&)> freeCamFrame;
  std::function<bool()> sceneViewerBack, vrMenuPressed;
  // The drawn frame in the headset too, at the frame's blend, once the
  // window's picture is finished.
  std::function<void(MainLoop&, float alpha, const game::FrameSnapshot* from)> vrFrame;
  // A screenshot's frame while VR runs: the headset's frame with its window
  // picture drawn into the given framebuffer of the drawable's size.
  std::function<void(MainLoop&, unsigned framebuffer)> vrShotFrame;
  std::function<void()> sceneViewerClose;
  // The viewer's hold of the game's ticks (it seeks, is paused or is over),
  // its half speed, its clean view (no HUD or sights while it shows a
  // scene) and its subtitles switched off.
  std::function<bool()> sceneViewerHold, sceneViewerSlow, sceneViewerCleanView, sceneViewerNoSubtitles;
  // The cut-scene viewer's steps: each pass's input gathering before the
  // ticks (its free camera, its cast on the game, its seek), true when the
  // picture changes with it; each tick's gun input; after each game tick.
  std::function<bool(MainLoop&)> sceneViewerFrame;
  std::function<void(game::Runtime&)> sceneViewerInput, sceneViewerTicked;
  // The viewer's own picture in place of the game's, into a drawable of
  // width x height pixels (a black screen with its lines while it seeks):
  // false when the game's picture shows.
  std::function<bool(MainLoop&, int width, int height)> sceneViewerPicture;
  // VESK_SCENE_TEST's step of a drawn frame, once the viewer's and the free
  // camera's steps are done and before the frame's picture is taken.
  std::function<void(MainLoop&)> sceneTest;
  // The lines over the game's picture: the viewer's status and hints, photo
  // mode's help and its note; whether photo mode hides the HUD. Photo mode
  // draws its lines over the finished picture, after any screenshot's.
  std::function<std::vector<std::string>(const MainLoop&)> sceneViewerLines, photoLines;
  std::function<void(MainLoop&, int width, int height)> photoDraw;
  // The viewer's key hints over the picture, into a frame's notices: shown
  // at all (it plays and they are not hidden), its panel and state, the
  // time they show from (ms; 0 none) and the lines.
  std::function<void(NoticeFrame&)> sceneViewerHints;
  std::function<bool()> photoHudHidden;
  // A screenshot was written: photo mode notes it over the picture.
  std::function<void(MainLoop&)> screenshotSaved;
  std::function<bool(const game::Runtime&)> typingInPlay;
  // The typing mode around each game tick: before it with the tick rate in
  // ticks a second, and after it.
  std::function<void(game::Runtime&, double tickHz)> qwelBefore;
  std::function<void(game::Runtime&)> qwelAfter;
  // An online game's network step of a tick, in place of the local input:
  // false when the tick's game frame cannot run.
  std::function<bool(MainLoop&, OnlineGame&)> onlineStep;
  // The typing mode's word boxes over a game frame of pw x ph pixels drawn
  // in a window of ww x wh units, at the frame's blend.
  std::function<void(game::Runtime&, int pw, int ph, int ww, int wh, float alpha)> typingHud;
  // The typing mode's test play (--qwel-play): whether its chapter is over,
  // its report, whether it holds statistics not saved yet, and its end of a
  // chapter.
  std::function<bool(game::Runtime&)> qwelChapterOver;
  std::function<void(game::Runtime&)> qwelReport, typingChapterEnd;
  std::function<bool()> typingUnsaved;

  // The CPU player runs.
  std::function<bool()> botRunning;

  // Extra modes: survival's and Boss Mode's state, their finishes and the
  // results waiting for a name; PC Mode's finish over a seat mask.
  std::function<int()> survivalState, bossNumber, bossStep;
  std::function<void(game::Runtime&)> survivalFinish, bossModeFinish;
  std::function<void(game::Runtime&, int seats)> pcModeFinish;
  std::function<bool(int& round, int& points)> survivalWaiting;
  std::function<bool(int& ms)> bossWaiting;
  std::function<std::string(int ms)> bossTimeText;
  std::function<void(const std::string&)> survivalNameEntered, bossNameEntered;
  // The name entry's result after a survival game or a Boss Mode run: the
  // name stored, then the mode's table shown.
  std::function<void(const std::string&)> survivalNameDone, bossNameDone;
  std::function<bool(const std::string&)> pmNameEntered;  // false: no seat waits
  std::function<void()> clearSurvivalArena, pcModeRankingOrNameEntry;
  std::function<int()> pmOwnSeats;

  // Front end: the name entry (its text, the seat flag and what receives
  // the name), the survival ranking, the boss times last shown, the PC Mode
  // ranking, the Scenes page and the cheat line's flag.
  std::function<void(const std::string&, bool seat, std::function<void(const std::string&)>)>
      screenNameEntry;
  std::function<void()> screenSurvivalRanking, screenBossTimes, screenPcModeRanking, screenScenes;
  // The Options page over the paused game, with its rows for a running
  // game; false when this run has no menus to show.
  std::function<bool(const InGameSettings&)> openInGameSettings;
  std::function<bool()> cheatsOn;

  // Online: whether the host waits for players who lost the connection,
  // going on without them, the network information line's cycle (told to
  // the setup window's options with notify).
  std::function<bool()> awaitedPlayers;
  std::function<void()> dropContinue;
  std::function<void(MainLoop&, bool notify)> cycleNetInfo;
};
VESK_SLOTS(GameHooks, padEvent, padMenuKey, wiimoteCalibrating, cancelWiimoteCalibration,
           padFireHeld, wiimoteFireHeld, padNotice, wiimoteTarget, pauseItemAt, backToMenu,
           toAttract, bootGame, retryChapter, retryOffered, canSkipCutscene, canHoldSkip,
           enterPhotoMode, photoMode, sceneViewer, photoModeEvent, sceneViewerEvent, vrEvent,
           qwelEvent, sceneViewerFocusLost, freeCamRelease, freeCamFrame, sceneViewerBack,
           vrMenuPressed, vrFrame, vrShotFrame, sceneViewerClose, sceneViewerHold, sceneViewerSlow,
           sceneViewerCleanView, sceneViewerNoSubtitles, sceneViewerFrame, sceneViewerInput,
           sceneViewerTicked, sceneViewerPicture, sceneTest, sceneViewerLines, photoLines, photoDraw,
           sceneViewerHints, photoHudHidden, screenshotSaved, typingInPlay,
           qwelBefore, qwelAfter, onlineStep, typingHud, qwelChapterOver, qwelReport,
           typingChapterEnd, typingUnsaved, botRunning, survivalState, bossNumber,
           bossStep, survivalFinish, bossModeFinish, pcModeFinish, survivalWaiting, bossWaiting,
           bossTimeText, survivalNameEntered, bossNameEntered, survivalNameDone, bossNameDone,
           pmNameEntered, clearSurvivalArena,
           pcModeRankingOrNameEntry, pmOwnSeats, screenNameEntry, screenSurvivalRanking,
           screenBossTimes, screenPcModeRanking, screenScenes, openInGameSettings, cheatsOn,
           awaitedPlayers, dropContinue, cycleNetInfo)

}  // namespace vesk
