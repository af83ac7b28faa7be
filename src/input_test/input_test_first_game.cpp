// The input test's first game (stage 0, test frames 10 to 172): the mouse
// as a light gun at five window sizes, trigger edges and timing, the mouse
// buttons and the keyboard players' keys, player 2's aim keys, the pause's
// keys, one mouse and then two, and the way out through the pause's Exit.
#include <cmath>

#include "game/session/gun_area.h"
#include "game/settings/launch_config.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "src/input_test/input_test.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_requests.h"
#include "util/printf_text.h"

namespace vesk {
namespace {

using L = port::A;

// A window size in window units, not pixels; the series compares it with the width and height
// passed in and measures the pixels apart.
struct Size {
  int w, h;
};
// One size for each block of the series. 496 x 384 is the arcade's own size and 992 x 768 exactly
// twice it, 600 x 900 is taller than wide, and the other two are 16:9. The last size stays set
// until frame 80, so the edge and bar steps of frames 72 to 79 rely on it being wider than 4:3.
constexpr Size kSizes[5] = {{1280, 720}, {992, 768}, {496, 384}, {600, 900}, {1600, 900}};
// Five blocks of 12 frames fill frames 10 to 69 (10 + 5 * 12 - 1). Frame 69 gives (69 - 10) / 12 =
// 4, the last index of kSizes, so a size added or removed must move kSeriesLast too, or the index
// runs past the table.
constexpr int kSeriesFirst = 10, kBlock = 12, kSeriesLast = 69;

// The two mice's wanted motion since frame 150, players 1 and 2.
struct Moved {
  // The test frame the row belongs to; the checks find a row by f - 150, so the rows must stay in
  // frame order without gaps.
  int frame;
  float p1x, p1y, p2x, p2y;
};
// The sums of the moves sent so far, not the moves of one frame. Mouse 101 sends (10, 0) and then
// (5, 5), which makes (15, 5); mouse 202 sends (-20, 30) and then (7, -3), which makes (-13, 27).
constexpr Moved kTwoMice[3] = {{150, 10, 0, 0, 0}, {151, 10, 0, -20, 30}, {152, 15, 5, -13, 27}};

// Made-up device IDs for the two mice. Both differ from ID 0, under which the steps before them
// send the desktop cursor's events.
constexpr SDL_MouseID kMouse1 = 101, kMouse2 = 202;

// Without live settings the picture counts as widescreen, the same default as the aspect 0 that
// the series' half-width check falls back to.
bool widescreen(const game::LaunchConfig* live) { return live == nullptr || live->aspect == 0; }
const char* suffix(const game::LaunchConfig* live) { return widescreen(live) ? " (widescreen)" : " (4:3)"; }

}  // namespace

// Sends the input of one test frame. firstGameChecks judges the result under the same frame
// number, so a step moved here has to move there as well. Many steps build on earlier ones, such
// as the window size, a pointer left in place or a key still down, so their order matters too.
void InputTest::firstGameEvents(game::Runtime& rt, int width, int height) {
  const int f = t.frame;
  FirstGameFields& g = t.first;
  MainLoop* loop = links.loop;
  // Puts player 2's pointer straight at a window point. The aim keys move it by only a 90th of the
  // window's width a frame, so half the width would take 45 frames.
  const auto p2Aim = [&](float x, float y) {
    if (loop == nullptr) return;
    loop->guns[1].x = x;
    loop->guns[1].y = y;
  };
  // Turns an arcade point into window coordinates for the current size, so that one step means the
  // same place in the game whatever the window.
  const auto arcadePoint = [&](float ax, float ay, float& x, float& y) {
    game::GameView::fromArcade(ax, ay, width, height, x, y);
  };
  const float midY = static_cast<float>(height) / 2;
  if (f >= kSeriesFirst && f <= kSeriesLast) {
    const int k = (f - kSeriesFirst) / kBlock, r = (f - kSeriesFirst) % kBlock;
    // The resize opens the block and the first check waits until its fourth frame, which gives the
    // window time to change. Player 2's arcade point is noted before the new size takes effect:
    // player 2 does not aim during the series, so the point has to come through the resize
    // unchanged.
    if (r == 0) {
      if (SDL_Window* w = window()) SDL_SetWindowSize(w, kSizes[k].w, kSizes[k].h);
      g.wantW = kSizes[k].w;
      g.wantH = kSizes[k].h;
      g.p2AtResizeX = rt.gunInput[1].x;
      g.p2AtResizeY = rt.gunInput[1].y;
    } else if (r == 3) {
      motionToArcade(100, 50, width, height);
    } else if (r == 4) {
      motionToArcade(-200, -150, width, height);
    } else if (r == 5) {
      motionTo(0, 0, 0);
      clickMouse(0, SDL_BUTTON_LEFT);
    }
    return;
  }
  float x = 0, y = 0;
  switch (f) {
    // Frames 72 and 73 aim exactly at x 0 and at x equal to the width, and both are wanted as
    // reloads, so the border itself already counts as off the screen. Frames 74 and 75 go 30 units
    // beyond it.
    case 72: motionTo(0, 0, midY); clickMouse(0, SDL_BUTTON_LEFT); break;
    case 73: motionTo(0, static_cast<float>(width), midY); clickMouse(0, SDL_BUTTON_LEFT); break;
    case 74: motionTo(0, -30, midY); clickMouse(0, SDL_BUTTON_LEFT); break;
    case 75: motionTo(0, static_cast<float>(width) + 30, 100); clickMouse(0, SDL_BUTTON_LEFT); break;
    // The 4:3 picture is 496 wide and reaches 248 to either side of its middle, so x 300 lies in
    // the bar there but inside a 16:9 widescreen picture.
    case 76: motionToArcade(300, 0, width, height); clickMouse(0, SDL_BUTTON_LEFT); break;
    case 77: p2Aim(0, midY); pressKey(SDLK_SPACE, SDL_SCANCODE_SPACE); break;
    case 78:
      arcadePoint(300, 0, x, y);
      p2Aim(x, y);
      pressKey(SDLK_SPACE, SDL_SCANCODE_SPACE);
      break;
    case 79:
      // The middle of the left bar of the 4:3 picture.
      p2Aim((static_cast<float>(width) - 496.0f * static_cast<float>(height) / 384) / 4, midY);
      pressKey(SDLK_SPACE, SDL_SCANCODE_SPACE);
      break;
    case 80: if (SDL_Window* w = window()) SDL_SetWindowSize(w, 1280, 720); break;
    // Player 2 starts the aim-key run of frame 110 from the middle, so that the run ends on the
    // screen in 4:3 as well.
    case 81: p2Aim(static_cast<float>(width) / 2, midY); break;
    case 83: motionToArcade(0, 0, width, height); clickMouse(0, SDL_BUTTON_LEFT); break;
    // The button stays down from here to frame 90. One shot is wanted on this frame and none while
    // it is held or when it is let go.
    case 85: mouseButton(0, SDL_BUTTON_LEFT, true); break;
    case 90: mouseButton(0, SDL_BUTTON_LEFT, false); break;
    case 91: clickMouse(0, SDL_BUTTON_LEFT); clickMouse(0, SDL_BUTTON_LEFT); break;
    case 92:
    case 93: clickMouse(0, SDL_BUTTON_LEFT); break;
    case 94: clickMouse(0, SDL_BUTTON_RIGHT); break;
    case 95: motionToArcade(300, 0, width, height); clickMouse(0, SDL_BUTTON_LEFT); break;
    // The mouse buttons and the keys of both players.
    case 96: motionToArcade(247, 0, width, height); clickMouse(0, SDL_BUTTON_LEFT); break;
    case 97: motionToArcade(0, 0, width, height); clickMouse(0, SDL_BUTTON_MIDDLE); break;
    case 98: pressKey(SDLK_1, SDL_SCANCODE_1); break;
    case 99: pressKey(SDLK_2, SDL_SCANCODE_2); break;
    // The last argument marks the event as a key repeat. It comes without a first press, so
    // anything player 2 does on this frame would come from the repeat alone.
    case 100: keyDown(SDLK_SPACE, SDL_SCANCODE_SPACE, SDL_KMOD_NONE, true); break;
    case 101: pressKey(SDLK_SPACE, SDL_SCANCODE_SPACE); break;
    case 102: pressKey(SDLK_RCTRL, SDL_SCANCODE_RCTRL); break;
    case 103: pressKey(SDLK_RETURN, SDL_SCANCODE_RETURN); break;
    case 104: pressKey(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT); break;
    case 105:
      // Enter alone is player 2's reload, as frame 103 shows; with Alt held it must not be.
      keyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, SDL_KMOD_LALT);
      keyUp(SDLK_RETURN, SDL_SCANCODE_RETURN);
      break;
    case 106: pressKey(SDLK_F11, SDL_SCANCODE_F11); break;
    // The pause.
    case 145:
    case 170:
      // The word is saved and set to 1 for the pause, then put back at frame 147 or 172. Both
      // pauses share the one saved field, so the first has to restore it before the second saves,
      // or the game's own value is lost.
      g.shotEnable = rt.mem.u32(L::kShotsLive);
      rt.mem.set32(L::kShotsLive, 1);
      if (f == 145) {
        pressKey(SDLK_P, SDL_SCANCODE_P);
        clickMouse(0, SDL_BUTTON_LEFT);
      } else {
        pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
      }
      break;
    case 146:
    case 171: pressKey(SDLK_DOWN, SDL_SCANCODE_DOWN); break;
    case 147:
      rt.mem.set32(L::kShotsLive, g.shotEnable);
      pressKey(SDLK_P, SDL_SCANCODE_P);
      if (links.live) links.live->p2input = 0;
      break;
    // One mouse, then two.
    case 148: mouseUsed(kMouse1); break;
    case 149: mouseUsed(kMouse2); break;
    case 150:
      // The pointers are noted before this frame's motion is sent, because the checks of frames
      // 150 to 152 and 158 measure from this point.
      t.pointerX = static_cast<float>(width) / 2;
      t.pointerY = midY;
      if (loop) g.pointersAt150 = {loop->guns[0].x, loop->guns[0].y, loop->guns[1].x, loop->guns[1].y};
      moveMouse(kMouse1, 10, 0, width, height);
      break;
    case 151: moveMouse(kMouse2, -20, 30, width, height); break;
    case 152:
      moveMouse(kMouse1, 5, 5, width, height);
      moveMouse(kMouse2, 7, -3, width, height);
      break;
    case 153: clickMouse(kMouse2, SDL_BUTTON_LEFT); break;
    case 154: clickMouse(kMouse1, SDL_BUTTON_LEFT); break;
    case 155: clickMouse(kMouse2, SDL_BUTTON_RIGHT); break;
    case 156: clickMouse(kMouse2, SDL_BUTTON_MIDDLE); break;
    case 157: clickMouse(kMouse1, SDL_BUTTON_MIDDLE); break;
    // An absolute place and a large motion under ID 0. If either were obeyed with two mice in use,
    // player 1 would leave the spot reached at frame 152.
    case 158: motionTo(0, 3, 3, -500, -500); clickMouse(0, SDL_BUTTON_LEFT); break;
    case 159: moveMouse(kMouse2, 5000, 0, width, height); clickMouse(kMouse2, SDL_BUTTON_LEFT); break;
    case 160: if (SDL_Window* w = window()) SDL_SetWindowSize(w, 496, 384); break;
    case 163: moveMouse(kMouse1, 0, -5000, width, height); clickMouse(kMouse1, SDL_BUTTON_LEFT); break;
    case 164:
      arcadePoint(0, 0, x, y);
      // This mouse is moved by differences, so the step sends the way from the pointer's present
      // place to the target. From y -40 to a target at y 192 it sends 232.
      if (loop) moveMouse(kMouse1, x - loop->guns[0].x, y - loop->guns[0].y, width, height);
      clickMouse(kMouse1, SDL_BUTTON_LEFT);
      break;
    // Out through the pause's Exit.
    case 172:
      // The click comes from mouse 101, because clicks under ID 0 are expected to be ignored once
      // two mice are in use.
      clickMouse(kMouse1, SDL_BUTTON_LEFT);
      rt.mem.set32(L::kShotsLive, g.shotEnable);
      if (t.stage == kStageFirstGame && links.start) links.start->pcMode = 1;
      break;
    default: break;
  }
  // The Right key goes down at frame 110 and up at 140, with a repeat on each frame between, as a
  // held key sends them. That makes 30 frames of aiming, 110 to 139, and the checks count on
  // exactly that number.
  if (f == 110) {
    g.gunsAt110 = {rt.gunInput[0].x, rt.gunInput[0].y, rt.gunInput[1].x, rt.gunInput[1].y};
    keyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
  } else if (f > 110 && f < 140) {
    keyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT, SDL_KMOD_NONE, true);
  } else if (f == 140) {
    keyUp(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
  }
}

// Tells whether a test frame counts as one with the game's input task. The paused frames 145, 146,
// 170 and 171 do not, while 147 does because P has resumed the game by then. The numbers repeat
// the event scripts' timing, so moving a pause means changing them here too. Frames 1891 to 1894
// count again between two stretches that do not.
bool InputTest::inputTaskCounted(int frame) const {
  if (frame < kSeriesFirst || frame == 145 || frame == 146 || frame == 170 || frame == 171) return false;
  if ((frame >= 1867 && frame <= 1890) || (frame >= 1895 && frame <= 1900)) return false;
  return !caseNoGameFrame(frame);
}

// Judges the frame whose input firstGameEvents sent. Without a main loop, paused and relative read
// as false and the selected row as -1, so checks that want a pause or a menu row fail instead of
// being skipped.
void InputTest::firstGameChecks(game::Runtime& rt, int width, int height) {
  const int f = t.frame;
  FirstGameFields& g = t.first;
  MainLoop* loop = links.loop;
  const game::LaunchConfig* live = links.live;
  const bool wide = widescreen(live);
  const std::string sfx = suffix(live);
  // The wanted numbers come in pairs for players 1 and 2: shots, reloads, then starts. A reload by
  // player 2 alone is therefore 0, 0, 0, 1, 0, 0.
  const auto counts = [&](int s1, int s2, int r1, int r2, int st1, int st2, const std::string& label) {
    checkCounts(rt, s1, s2, r1, r2, st1, st2, label);
  };
  const auto none = [&](const std::string& label) { counts(0, 0, 0, 0, 0, 0, label); };
  const bool paused = loop && loop->paused;
  const int selected = loop ? loop->pause.selected : -1;
  const bool relative = loop && (loop->twoMouse || loop->relativeMouse);

  // Checked on each frame up to 147, the last before a mouse with its own ID is used, so an early
  // switch to relative mode shows on the frame where it happens.
  if (f >= kSeriesFirst && f <= 147) recordCheck(!relative, "one mouse (ID 0): the desktop cursor");
  if (f >= kSeriesFirst && f <= kSeriesLast) {
    const int r = (f - kSeriesFirst) % kBlock;
    if (r == 3) {
      int pw = 0, ph = 0;
      if (SDL_Window* w = window()) SDL_GetWindowSizeInPixels(w, &pw, &ph);
      recordCheck(width == g.wantW && height == g.wantH,
                  util::printfText("window %dx%d (pixels %dx%d), wanted %dx%d", width, height, pw, ph, g.wantW,
                                   g.wantH));
      // Player 2's present on-screen flag is passed back as the wanted one, so this judges only
      // the position kept from before the resize.
      checkGunAim(rt, 1, g.p2AtResizeX, g.p2AtResizeY, rt.gunInput[1].onScreen != 0, 0.01f, width, height);
      checkGunAim(rt, 0, 100, 50, true, 0.05f, width, height);
      // Player 1's pointer against the game's point, both in pixels.
      const float sx = static_cast<float>(pw) / static_cast<float>(width < 2 ? 1 : width);
      const float sy = static_cast<float>(ph) / static_cast<float>(height < 2 ? 1 : height);
      const float cx = loop ? loop->guns[0].x * sx : 0, cy = loop ? loop->guns[0].y * sy : 0;
      float gx = 0, gy = 0;
      game::GameView::fromArcade(rt.gunInput[0].x, rt.gunInput[0].y, pw, ph, gx, gy);
      recordCheck(std::fabs(cx - gx) <= 0.5f && std::fabs(cy - gy) <= 0.5f,
                  util::printfText("P1 crosshair at pixel (%.1f, %.1f), the game's point at (%.1f, %.1f)",
                                   static_cast<double>(cx), static_cast<double>(cy), static_cast<double>(gx),
                                   static_cast<double>(gy)));
      none("aiming only");
    } else if (r == 4) {
      // The point x -200 is on the screen only where the game's half width is more than 200, so a
      // narrow picture wants the same aim reported as off the screen.
      const bool on = game::gameHalfW(live ? live->aspect : 0, width, height) > 200;
      checkGunAim(rt, 0, -200, -150, on, 0.05f, width, height);
    } else if (r == 5) {
      float ax = 0, ay = 0;
      game::GameView::toArcade(0, 0, width, height, ax, ay);
      // The aim is still wanted at the corner's arcade point although it is off the screen: the
      // flag changes, but the position is not dropped.
      checkGunAim(rt, 0, ax, ay, false, 0.05f, width, height);
      counts(0, 0, 1, 0, 0, 0, "trigger at the window's corner = reload");
    }
    return;
  }
  switch (f) {
    case 72: counts(0, 0, 1, 0, 0, 0, "P1 trigger at the window's left edge = reload" + sfx); break;
    case 73: counts(0, 0, 1, 0, 0, 0, "P1 trigger at the window's right edge = reload" + sfx); break;
    case 74: counts(0, 0, 1, 0, 0, 0, "P1 trigger left of the window = reload" + sfx); break;
    case 75: counts(0, 0, 1, 0, 0, 0, "P1 trigger right of the window = reload" + sfx); break;
    case 76:
      checkGunAim(rt, 0, 300, 0, wide, 0.05f, width, height);
      if (wide) counts(1, 0, 0, 0, 0, 0, "P1 trigger at x 300: a shot (the wide game area)" + sfx);
      else counts(0, 0, 1, 0, 0, 0, "P1 trigger at x 300: reload (the bar)" + sfx);
      break;
    case 77: counts(0, 0, 0, 1, 0, 0, "P2 keyboard trigger at the window's edge = reload" + sfx); break;
    case 78:
      if (wide) counts(0, 1, 0, 0, 0, 0, "P2 keyboard trigger at x 300: a shot" + sfx);
      else counts(0, 0, 0, 1, 0, 0, "P2 keyboard trigger at x 300: reload (the bar)" + sfx);
      break;
    case 79:
      if (wide) counts(0, 1, 0, 0, 0, 0, "P2 keyboard trigger in the left bar's middle: a shot" + sfx);
      else counts(0, 0, 0, 1, 0, 0, "P2 keyboard trigger in the left bar's middle: reload" + sfx);
      break;
    case 83:
      checkGunAim(rt, 0, 0, 0, true, 0.05f, width, height);
      counts(1, 0, 0, 0, 0, 0, "press + release in one frame");
      break;
    case 84: none("the frame after a click"); break;
    case 85: counts(1, 0, 0, 0, 0, 0, "trigger pressed (held)"); break;
    case 86:
    case 87:
    case 88:
    case 89:
    case 90: none("trigger held / released"); break;
    case 91: counts(1, 0, 0, 0, 0, 0, "two clicks in one frame (one shot: the arcade reads the trigger once a frame)"); break;
    case 92:
    case 93: counts(1, 0, 0, 0, 0, 0, "a click on each of two frames"); break;
    case 94: {
      counts(0, 0, 1, 0, 0, 0, "right button = reload");
      // Player 1 has fired on frames 83, 85, 91, 92 and 93, and in widescreen on 76 too, so a full
      // 6 rounds shows that the button really refilled the gun.
      const int rounds = rt.mem.u8(L::kSeats + 0x3D);
      recordCheck(rounds == 6 && rt.mem.u8(L::kSeats + 0x3E) == 0,
                  "reload: 6 rounds (" + std::to_string(rounds) + ")");
      break;
    }
    case 95:
      checkGunAim(rt, 0, 300, 0, wide, 0.05f, width, height);
      if (wide) counts(1, 0, 0, 0, 0, 0, "trigger at x 300 (off the 496 x 384 screen)" + sfx);
      else counts(0, 0, 1, 0, 0, 0, "trigger at x 300 (off the 496 x 384 screen)" + sfx);
      break;
    case 96:
      // One unit inside the 4:3 picture's edge at 248, so this is a shot in both aspects, unlike x
      // 300 one frame earlier.
      checkGunAim(rt, 0, 247, 0, true, 0.05f, width, height);
      counts(1, 0, 0, 0, 0, 0, "trigger at x 247 = a shot");
      break;
    case 97: counts(0, 0, 0, 0, 1, 0, "middle button (P1's mouse) = P1 start"); break;
    case 98: counts(0, 0, 0, 0, 1, 0, "key 1 = P1 start"); break;
    case 99: counts(0, 0, 0, 0, 0, 1, "key 2 = P2 start"); break;
    case 100: none("a Space key repeat"); break;
    case 101: counts(0, 1, 0, 0, 0, 0, "Space = P2 trigger"); break;
    case 102: counts(0, 1, 0, 0, 0, 0, "Right Ctrl = P2 trigger"); break;
    case 103: counts(0, 0, 0, 1, 0, 0, "Enter = P2 reload"); break;
    case 104: counts(0, 0, 0, 1, 0, 0, "Right Shift = P2 reload"); break;
    case 105: {
      SDL_Window* w = window();
      recordCheck(w && (SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN) != 0, "Alt+Enter: the window stays hidden");
      none("Alt+Enter is not P2's reload");
      break;
    }
    case 106: none("F11"); break;
    case 139:
    case 141: {
      // Thirty frames at a 90th of the width each, turned into arcade units by 192 for half the
      // window's height. At 1280 x 720 that is 426.7 window units, times 192 / 360, or about
      // 227.6, still inside the 248 of the 4:3 picture. Frame 141 wants the same value as 139, so
      // the aim must stop when the key is let go.
      const float step = static_cast<float>(width) / 90 * 30 * 192 / (static_cast<float>(height) / 2);
      checkGunAim(rt, 1, g.gunsAt110[2] + step, rt.gunInput[1].y, true, 0.1f, width, height);
      // Player 1's aim must not have moved while player 2's key was down.
      checkGunAim(rt, 0, g.gunsAt110[0], g.gunsAt110[1], rt.gunInput[0].onScreen != 0, 0.01f, width, height);
      break;
    }
    case 145:
    case 146:
      recordCheck(inputFramesSince(rt) == 0 && paused, "paused: no game frame");
      if (f == 145) {
        none("P and a click in one frame: the pause, no shot");
        recordCheck(selected == 0, "the pause: Continue selected");
      } else {
        none("Down while paused: no player input");
        recordCheck(selected == 1, "Down: Exit selected");
      }
      break;
    case 147:
      recordCheck(!paused, "P again: running");
      // The click sent together with P at frame 145 must be dropped, not kept until the game runs
      // again.
      none("the click before the pause does not fire after it");
      break;
    case 148:
      // A count of 1 also shows that the many earlier events under ID 0 did not enter a mouse in
      // the list.
      recordCheck(!relative && loop && loop->screen.mice.used.size() == 1,
                  "one mouse used, the keyboard-mouse 303 silent: the desktop cursor (absolute)");
      break;
    case 149:
      recordCheck(relative && loop && loop->screen.mice.first == kMouse1 && loop->screen.mice.second == kMouse2,
                  "a second mouse used: relative mode, P1 = mouse 101, P2 = mouse 202");
      break;
    case 150:
    case 151:
    case 152: {
      const Moved& want = kTwoMice[f - 150];
      for (int p = 0; p < 2; ++p) {
        const std::size_t s = static_cast<std::size_t>(p);
        // The noted pointers lie as x and y of player 1, then x and y of player 2, so player s
        // starts at index 2 * s.
        const float dx = loop ? loop->guns[s].x - g.pointersAt150[2 * s] : 0;
        const float dy = loop ? loop->guns[s].y - g.pointersAt150[2 * s + 1] : 0;
        const float wx = p == 0 ? want.p1x : want.p2x, wy = p == 0 ? want.p1y : want.p2y;
        recordCheck(std::fabs(dx - wx) <= 0.05f && std::fabs(dy - wy) <= 0.05f,
                    util::printfText("two mice: P%d moved (%.1f, %.1f) pixels, wanted (%.1f, %.1f)", p + 1,
                                     static_cast<double>(dx), static_cast<double>(dy), static_cast<double>(wx),
                                     static_cast<double>(wy)));
      }
      break;
    }
    case 153: counts(0, 1, 0, 0, 0, 0, "mouse 202 left = P2 shot"); break;
    case 154: counts(1, 0, 0, 0, 0, 0, "mouse 101 left = P1 shot"); break;
    case 155: counts(0, 0, 0, 1, 0, 0, "mouse 202 right = P2 reload"); break;
    case 156: counts(0, 0, 0, 0, 0, 1, "mouse 202 middle = P2 start"); break;
    case 157: counts(0, 0, 0, 0, 1, 0, "mouse 101 middle = P1 start"); break;
    case 158: {
      none("relative mode: the desktop cursor's click (ID 0) ignored");
      const float x = loop ? loop->guns[0].x : 0, y = loop ? loop->guns[0].y : 0;
      // The 15 and 5 are player 1's totals from the last row of kTwoMice; a changed move at frame
      // 150 or 152 changes them here too.
      recordCheck(std::fabs(x - g.pointersAt150[0] - 15) <= 0.05f && std::fabs(y - g.pointersAt150[1] - 5) <= 0.05f,
                  util::printfText("relative mode: the desktop cursor's motion ignored (P1 at %.1f, %.1f)",
                                   static_cast<double>(x), static_cast<double>(y)));
      break;
    }
    case 159:
      recordCheck(rt.gunInput[1].onScreen == 0, "P2's mouse pushed out of the window: off the screen");
      counts(0, 0, 0, 1, 0, 0, "P2 trigger off the screen = reload");
      break;
    case 163:
      recordCheck(rt.gunInput[0].onScreen == 0, "496 x 384 window, P1 out at the top: off the screen");
      counts(0, 0, 1, 0, 0, 0, "P1 trigger above the screen = reload");
      break;
    case 164:
      // The wider tolerance of 0.5 belongs to a pointer brought back by a relative move, where the
      // absolute aims allow 0.05.
      checkGunAim(rt, 0, 0, 0, true, 0.5f, width, height);
      counts(1, 0, 0, 0, 0, 0, "P1 back on the screen: a shot");
      break;
    case 170:
      // Escape must open the pause with Continue selected afresh, although the earlier pause was
      // left with Exit selected.
      recordCheck(paused && selected == 0, "Escape in play: the pause (Continue)");
      none("the pause menu's keys: no player input");
      break;
    case 171:
      recordCheck(paused && selected == 1, "Down: Exit");
      none("the pause menu's keys: no player input");
      break;
    default: break;
  }
}

}  // namespace vesk
