// The input test's classic menu walk: the synthetic pointer, mouse clicks
// and keys go through the classic look's menus one scripted row after
// another, and each row ends with a check of the screen and page shown. A
// few rows also check the key-binding capture, the jukebox stopping and
// restarting the menu music, and the attract demo of the Cut-scenes page.
// The attracts that the front end starts during both walks are watched here
// too.
#include <SDL3/SDL.h>

#include <array>
#include <string>

#include "game/audio/audio.h"
#include "game/frontend/frontend.h"
#include "game/input/bind_capture.h"
#include "game/input/binds.h"
#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"
#include "port/layout.h"
#include "src/input_test/input_test.h"
#include "src/input_test/input_test_walk.h"
#include "src/loop/main_loop.h"

namespace vesk {
namespace {

// Each row moves the pointer at pass 0, sends its click or key at pass 4 and is checked at pass
// 29, which leaves the menu 25 passes to react.
constexpr int kPasses = 30, kInputSub = 4, kCheckSub = 29;
constexpr int kAttractPasses = 90;
// The game modes of the arcade's play and its game over.
constexpr int kPlayMode = 4, kGameOverMode = 5;
// The binding capture's Fire action, and the scancode of G.
constexpr int kFireAction = 4;
constexpr int kKeyG = SDL_SCANCODE_G;

// A kScreen row has only the common check of screen and page; the other kinds add one of their own
// in walkExtraCheck, and kAttract also changes how the row points and clicks.
enum Kind : int { kScreen = 0, kWaitsForKey, kBoundG, kResetKeys, kMusicStopped, kMusicAgain, kAttract };

// A row with x = -1 and no scancode presses Escape, which is how the walk goes back a page.
struct WalkRow {
  int x, y;          // classic canvas point; x = -1: no pointer move
  int screen;        // the screen wanted at the row's end
  const char* page;  // the page wanted, or none
  const char* text;
  int scancode;  // pressed at the row's input; 0 none
  int kind;
};

// The Story Mode and Extras lists are expected under the same id as the main menu, so a row that
// opens one is told apart only by where the next row lands. Settings pages share kList and are
// told apart by their title.
constexpr int kOptions = 2, kMain = 1, kChapters = 9, kGallery = 17, kScenes = 19, kJukebox = 20;
constexpr int kScores = 8, kQuit = 21, kList = 100;

// Each row starts from the page the row before it reached, so a row can't be moved or removed
// alone. The array size must match the number of rows: with too few, the rest would be zeroed and
// their null text would be used to build a string.
constexpr std::array<WalkRow, 31> kWalk{{
    {320, 316, kOptions, nullptr, "main menu > Options: the Options screen", 0, kScreen},
    {48, 396, kList, "Video", "Options > the Video tab: the Video page", 0, kScreen},
    {140, 70, kList, "Audio", "Video > the Audio tab: the Audio page", 0, kScreen},
    {249, 70, kList, "Controls", "Audio > the Controls tab: the Controls page", 0, kScreen},
    {500, 204, kList, "Keys & Buttons", "Controls > Keys & Buttons: its page", 0, kScreen},
    {500, 256, kList, "Keys & Buttons", "Key: Fire clicked: waiting for a key", 0, kWaitsForKey},
    {-1, 0, kList, "Keys & Buttons", "G pressed", kKeyG, kBoundG},
    {500, 360, kList, "Keys & Buttons", "Reset Keys clicked", 0, kResetKeys},
    {-1, 0, kList, "Controls", "Escape on Keys & Buttons: the Controls page", 0, kScreen},
    {-1, 0, kOptions, nullptr, "Escape on a category page: Options", 0, kScreen},
    {-1, 0, kMain, nullptr, "Escape on Options: the main menu", 0, kScreen},
    {320, 220, kMain, nullptr, "main menu > Story Mode: its list", 0, kScreen},
    {320, 316, kChapters, nullptr, "Story Mode > Chapter Select: its page", 0, kScreen},
    {-1, 0, kMain, nullptr, "Escape on Chapter Select: Story Mode", 0, kScreen},
    {320, 348, kList, "Co-op", "Story Mode > Co-op: the Co-op page", 0, kScreen},
    {-1, 0, kMain, nullptr, "Escape on Co-op: Story Mode", 0, kScreen},
    {-1, 0, kMain, nullptr, "Escape on Story Mode (Back): the main menu", 0, kScreen},
    {320, 284, kMain, nullptr, "main menu > Extras: its list", 0, kScreen},
    {320, 252, kGallery, nullptr, "Extras > Gallery: its page", 0, kScreen},
    {-1, 0, kScenes, nullptr, "C on the Gallery: its Cut-scenes page", SDL_SCANCODE_C, kScreen},
    {0, 0, kScenes, nullptr, "Cut-scenes > Attract Demo, a click: back on the Cut-scenes page", 0, kAttract},
    {-1, 0, kMain, nullptr, "Escape on the Cut-scenes page: Extras", 0, kScreen},
    {320, 284, kJukebox, nullptr, "Extras > Jukebox: its page", 0, kMusicStopped},
    {-1, 0, kMain, nullptr, "Escape on the Jukebox: Extras", 0, kMusicAgain},
    {320, 316, kScores, nullptr, "Extras > High Scores: the tables", 0, kScreen},
    {-1, 0, kMain, nullptr, "Escape on High Scores: Extras", 0, kScreen},
    {320, 348, kMain, nullptr, "Extras > Back: the main menu", 0, kScreen},
    {-1, 0, kQuit, nullptr, "Escape on the main menu: Quit's question", 0, kScreen},
    {-1, 0, kMain, nullptr, "Escape on Quit's question (No): the main menu", 0, kScreen},
    {320, 348, kQuit, nullptr, "main menu > Quit: the question", 0, kScreen},
    {320, 328, kMain, nullptr, "Quit's question > No: the main menu", 0, kScreen},
}};

// An action has two key slots, and G in either of them counts.
bool gIsFire(const game::KeyBinds& keys) {
  const auto& fire = keys.keys[std::size_t(kFireAction)];
  return fire[0] == kKeyG || fire[1] == kKeyG;
}

}  // namespace

// The menu's own mapping is used when it is linked and accepts the point; otherwise the plain
// canvas scaling fills x and y.
void InputTest::menuToWindow(float cx, float cy, int width, int height, float canvasW, float& x, float& y) const {
  if (links.menuPoint && links.menuPoint(cx, cy, x, y)) return;
  canvasToWindow(cx, cy, width, height, canvasW, x, y);
}

std::string pageLabel(const game::Frontend& f) {
  return f.pageId == game::Frontend::kSettingsList ? f.rowsTitle : std::string();
}

int classicWalkRows() { return int(kWalk.size()); }

// A missing front end or loop gives false, so the walk is never held for want of one. The same
// goes for a running attract, whatever the click state says.
bool clickUnderWay(const InputTest& test) {
  const InputTestLinks& l = test.links;
  const game::Frontend* f = l.frontend ? l.frontend() : nullptr;
  return f && f->clickState != 0 && l.loop && l.loop->w.screenState == kMenuScreen && !l.loop->attractDemo;
}

// The menu song is the front end's sound cue: a PC cue row that plays a CD
// track has music to hear; an arcade song (1000 and up) plays on the board.
bool menuSongHasMusic(game::Audio& audio, int song) {
  // The sign is tested before the cast, since a negative song would turn into a huge index.
  if (song < 0 || std::size_t(song) >= audio.cues.size()) return false;
  const game::Audio::Cue& cue = audio.cues[std::size_t(song)];
  return cue.kind == 3 && cue.value != -1 && audio.hasMusicTrack(cue.value);
}

void InputTest::classicWalkMenu(game::Runtime&, int width, int height) {
  // The step is advanced first, and c keeps this pass's number. The walk is over at 31 * 30 = 930.
  const int c = t.step++;
  if (c >= int(kWalk.size()) * kPasses) {
    // The remake walk's first pass follows in this same pass.
    t.stage = kStageRemakeWalk;
    t.step = 0;
    return;
  }
  // For example, pass 184 is row 184 / 30 = 6 at its pass 4, the moment G is pressed.
  const WalkRow& row = kWalk[std::size_t(c / kPasses)];
  const int sub = c % kPasses;
  // The row waits on the pass before its check: putting the step back to c repeats pass 28 until
  // the click has played out, so a slow animation delays the check instead of failing it.
  if (sub == kCheckSub - 1 && clickUnderWay(*this)) {
    t.step = c;
    return;
  }
  game::Frontend* f = links.frontend ? links.frontend() : nullptr;
  const auto pointTo = [&](float cx, float cy) {
    float x = 0, y = 0;
    menuToWindow(cx, cy, width, height, 640, x, y);
    motionTo(0, x, y);
  };
  if (sub == 0) {
    if (row.x >= 0 && row.kind != kAttract) pointTo(float(row.x), float(row.y));
    if (row.kind == kAttract) {
      // attractPass acts only when its count is exactly 90, so a count left over from an earlier
      // attract would keep this one from ever being noticed.
      t.attractFrames = 0;
      t.menus.attractEnded = false;
      int x = 0, y = 0;
      // The row's 0, 0 is no real point. The button is looked up by its label, and the pointer
      // stays where it was if it isn't found.
      if (f && f->widgetCentre("Attract Demo", x, y)) pointTo(float(x), float(y));
    }
  } else if (sub == kInputSub) {
    // The order of the cases matters: the attract row clicks, a scancode goes before a click, and
    // Escape is what remains.
    if (row.kind == kAttract)
      clickMouse(0, 1);
    else if (row.scancode != 0)
      pressKey(SDL_GetKeyFromScancode(SDL_Scancode(row.scancode), SDL_KMOD_NONE, false), SDL_Scancode(row.scancode));
    else if (row.x >= 0)
      clickMouse(0, 1);
    else
      pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  } else if (sub == kCheckSub) {
    const int screen = f ? f->pageId : 0;
    // Without a front end the check fails before anything is read from it; a row without a page
    // accepts any title.
    const bool ok = f && screen == row.screen && (row.page == nullptr || pageLabel(*f) == row.page);
    recordCheck(ok, std::string(row.text) + " (screen " + std::to_string(screen) + ")");
    walkExtraCheck(*this, row.kind);
  }
}

void walkExtraCheck(InputTest& test, int kind) {
  const InputTestLinks& l = test.links;
  const game::BindCapture* capture = l.bindCapture;
  const std::string status = capture ? capture->message : std::string();
  // A binding must hold in the stored settings and in the running game's copy; if either is
  // missing, the check fails.
  const auto both = [&](auto&& holds) { return l.settings && l.live && holds(*l.settings) && holds(*l.live); };
  switch (kind) {
    case kWaitsForKey:
      test.recordCheck(capture && capture->player == 0 && !capture->pad && capture->action == kFireAction,
                       "Keys & Buttons: Key: Fire waits for a key (" + status + ")");
      break;
    case kBoundG:
      // A negative player means that the capture has finished, so this fails while it still waits
      // for a key.
      test.recordCheck(capture && capture->player < 0 &&
                           both([](const game::LaunchConfig& c) { return gIsFire(c.keyBinds[0]); }),
                       "Keys & Buttons: G = player 1's Fire, in the game's settings too (" + status + ")");
      break;
    case kResetKeys:
      // The whole key table of player 1 is compared, not only Fire, so any other key left changed
      // fails the row as well.
      test.recordCheck(both([](const game::LaunchConfig& c) { return c.keyBinds[0] == game::defaultKeys(0); }),
                       "Keys & Buttons: Reset Keys = player 1's defaults (" + status + ")");
      break;
    case kMusicStopped:
      test.recordCheck(test.audio() && !test.audio()->musicPlaying(), "Jukebox: the menu music stopped");
      break;
    case kMusicAgain: {
      game::Frontend* f = l.frontend ? l.frontend() : nullptr;
      game::Audio* audio = test.audio();
      // Silence is accepted when there is no front end to ask or when the menu song has no track
      // to play.
      const bool ok = audio && (audio->musicPlaying() || !f || !menuSongHasMusic(*audio, f->menuSong));
      test.recordCheck(ok, "Jukebox: Exit, the menu music plays again");
      break;
    }
    case kAttract: {
      // attractEnded shows that the attract lasted its 90 passes; the other conditions show that
      // the click then led back to the menus.
      const bool back = test.t.menus.attractEnded && l.loop && !l.loop->attractDemo &&
                        l.loop->w.screenState == kMenuScreen;
      test.recordCheck(back, "Attract Demo (Classic): the attract ran and a click came back (" +
                                 std::to_string(test.t.attractFrames) + " frames)");
      break;
    }
    default:
      break;
  }
}

void InputTest::attractPass(int point, game::Runtime& rt, int width, int height) {
  // An attract of origin 1 belongs to the remake boot and is handed over whole, so it never adds
  // to the count below.
  if (links.loop && links.loop->attractOrigin == 1) {
    bootAttractPass(*this, point, rt, width, height);
    return;
  }
  if (point != kPointGameInput) return;
  // Only the 90th pass gets through, so the check and the input that ends the attract happen once,
  // even if the attract runs on.
  if (++t.attractFrames != kAttractPasses) return;
  const int mode = rt.mem.s16(port::A::kMode);
  recordCheck(links.loop && links.loop->w.screenState == kGameScreen && mode != kPlayMode && mode != kGameOverMode,
              "Attract Demo: the attract runs full screen (game mode " + std::to_string(mode) + ")");
  // This is set even when the check above failed, so the row's own check reports only whether the
  // attract ran and came back.
  t.menus.attractEnded = true;
  // The classic walk leaves by a click, as its row says; at any other stage Escape ends the
  // attract.
  if (t.stage == kStageClassicWalk)
    clickMouse(0, 1);
  else
    pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
}

}  // namespace vesk
