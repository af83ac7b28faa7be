// Where a trigger lands at the very edges of the window, for touch, pen and
// mouse input, in four window shapes. In the widescreen picture the game
// reaches the window's edges, so an edge pixel is a shot; in the 4:3
// picture the side edges lie in the bars and reload. The top and bottom
// rows are inside the game for touch and pen, while a real mouse pushed
// against the top edge is off the screen.
#include <SDL3/SDL.h>

#include <array>
#include <cstdio>
#include <string>

#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"
#include "port/layout.h"
#include "src/input_test/input_test.h"
#include "src/input_test/input_test_later.h"

namespace vesk::later {
namespace {

constexpr int kBlockFrames = 60, kEventEvery = 6, kLastEvent = 8, kSoundCheck = 59;
constexpr std::array<std::array<int, 2>, 4> kEdgeSizes{{{2736, 1824}, {1368, 912}, {1600, 900}, {1024, 768}}};
constexpr int kRestoreW = 1280, kRestoreH = 720;
constexpr int kLeft = 1, kMiddle = 2, kRight = 3;
constexpr SDL_TouchID kTouchDevice = 7;

struct Block {
  int b = 0, r = 0;
};
bool blockOf(int frame, Block& out) {
  if (frame < kEdgesFirst || frame >= kEdgesFirst + kBlockFrames * int(kEdgeSizes.size())) return false;
  out.b = (frame - kEdgesFirst) / kBlockFrames;
  out.r = (frame - kEdgesFirst) % kBlockFrames;
  return true;
}

// The block event at r = 6 (k + 1): where each input lands and what it must do.
struct EdgeEvent {
  SDL_MouseID mouse;
  int button;
  // The point as a function of the window: 0 the left / top edge, 1 the
  // middle, 2 the far edge, 3 one pixel inside the top edge.
  int px, py;
  // Shots only in the widescreen picture (the side edges), else always a
  // shot (1) or always a reload (0).
  int shot;
  const char* label;
};
constexpr int kEdge0 = 0, kHalf = 1, kEdge1 = 2, kInside = 3;
constexpr int kByPicture = 2;
constexpr std::array<EdgeEvent, 9> kEvents{{
    {SDL_TOUCH_MOUSEID, kLeft, kEdge0, kHalf, kByPicture, "touch on the window's left edge pixel: "},
    {SDL_TOUCH_MOUSEID, kLeft, kEdge1, kEdge1, kByPicture, "touch on the bottom-right corner pixel: "},
    {SDL_TOUCH_MOUSEID, kLeft, kHalf, kEdge0, 1, "touch on the top edge pixel: a shot"},
    {SDL_PEN_MOUSEID, kLeft, kHalf, kEdge1, 1, "pen on the bottom edge pixel: a shot"},
    {SDL_PEN_MOUSEID, kLeft, kEdge1, kHalf, kByPicture, "pen on the right edge pixel: "},
    {0, kLeft, kHalf, kEdge0, 0, "mouse pushed against the top edge: reload (as before)"},
    {0, kLeft, kHalf, kInside, 1, "mouse one pixel inside the top edge: a shot"},
    {0, 0, 0, 0, 0, "touch: a second finger down = reload"},  // fingers, no mouse events
    {SDL_PEN_MOUSEID, kMiddle, kHalf, kHalf, 0, "pen's barrel button = reload"},
}};
constexpr int kFingers = 7;

float along(int where, int size) {
  switch (where) {
    case kEdge0:
      return 0;
    case kHalf:
      return float(size / 2);
    case kEdge1:
      return float(size - 1);
    default:
      return 1;
  }
}

void finger(const InputTest& test, SDL_EventType type, SDL_FingerID id) {
  SDL_Event e{};
  e.tfinger.type = type;
  e.tfinger.timestamp = SDL_GetTicksNS();
  e.tfinger.touchID = kTouchDevice;
  e.tfinger.fingerID = id;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.5f;
  e.tfinger.pressure = type == SDL_EVENT_FINGER_UP ? 0.0f : 1.0f;
  e.tfinger.windowID = test.windowId();
  SDL_PushEvent(&e);
}

bool widescreen(const InputTest& test) { return test.links.live && test.links.live->aspect == 0; }

}  // namespace

void edgeEvents(InputTest& test, game::Runtime& rt, int width, int height) {
  LaterGameFields& f = test.t.later;
  if (test.t.frame == kEdgesEnd) {
    if (SDL_Window* window = test.window()) SDL_SetWindowSize(window, kRestoreW, kRestoreH);
    f.edgeSeries = false;
    return;
  }
  Block at;
  if (!blockOf(test.t.frame, at)) return;
  if (at.r == 0) {
    test.t.first.wantW = kEdgeSizes[std::size_t(at.b)][0];
    test.t.first.wantH = kEdgeSizes[std::size_t(at.b)][1];
    if (SDL_Window* window = test.window()) SDL_SetWindowSize(window, test.t.first.wantW, test.t.first.wantH);
    f.edgeSeries = true;
    f.edgeReloadBase = rt.shotsOffScreen[0];
    f.edgeSoundBase = test.t.reloadSoundBaseline;
  } else if (at.r == 1) {
    test.clickMouse(0, kRight);
  } else if (at.r % kEventEvery == 0 && at.r / kEventEvery - 1 <= kLastEvent) {
    const int k = at.r / kEventEvery - 1;
    const EdgeEvent& ev = kEvents[std::size_t(k)];
    if (k == kFingers) {
      finger(test, SDL_EVENT_FINGER_DOWN, 1);
      finger(test, SDL_EVENT_FINGER_DOWN, 2);
      finger(test, SDL_EVENT_FINGER_UP, 2);
      finger(test, SDL_EVENT_FINGER_UP, 1);
      return;
    }
    test.motionTo(ev.mouse, along(ev.px, width), along(ev.py, height));
    test.clickMouse(ev.mouse, ev.button);
  }
}

void edgeChecks(InputTest& test, game::Runtime& rt, int width, int height) {
  Block at;
  if (!blockOf(test.t.frame, at)) return;
  const bool wide = widescreen(test);
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, " (%dx%d, %s)", width, height, wide ? "widescreen" : "4:3");
  char text[200];
  if (at.r == kEventEvery) {
    int pw = 0, ph = 0;
    if (SDL_Window* window = test.window()) SDL_GetWindowSizeInPixels(window, &pw, &ph);
    std::snprintf(text, sizeof text, "edges: window %dx%d (pixels %dx%d), wanted %dx%d", width, height, pw, ph,
                  test.t.first.wantW, test.t.first.wantH);
    test.recordCheck(width == test.t.first.wantW && height == test.t.first.wantH, text);
  }
  if (at.r == kSoundCheck) {
    const LaterGameFields& f = test.t.later;
    const long long heard = (long long)(test.reloadSounds()) - (long long)(f.edgeSoundBase);
    const int reloads = rt.shotsOffScreen[0] - f.edgeReloadBase;
    const bool inPlay = rt.mem.u32(port::A::kSeats) == 5 && rt.mem.u32(port::A::kShotsLive) != 0;
    char sound[160];
    std::snprintf(sound, sizeof sound, "edges (%dx%d): the reload sound %lld time(s) for %d reloads (P1 in play: %d)",
                  width, height, heard, reloads, inPlay ? 1 : 0);
    test.recordCheck(reloads > 0 && (!inPlay || heard == reloads), sound);
    return;
  }
  if (at.r % kEventEvery != 0 || at.r / kEventEvery - 1 > kLastEvent || at.r == 0) return;
  const int k = at.r / kEventEvery - 1;
  const EdgeEvent& ev = kEvents[std::size_t(k)];
  const bool shot = ev.shot == kByPicture ? wide : ev.shot == 1;
  std::string label = ev.label;
  if (ev.shot == kByPicture)
    label.append(wide ? "a shot (the widescreen picture reaches the window's edge)" : "reload (the 4:3 bar)");
  label.append(suffix);
  test.checkCounts(rt, shot ? 1 : 0, 0, shot ? 0 : 1, 0, 0, 0, label);
  if (k == 2) {
    const game::Runtime::GunInput& gun = rt.gunInput[0];
    std::snprintf(text, sizeof text, "touch at the top edge: P1 aims at y %.2f (in 191.5 .. 192)%s", double(gun.y),
                  suffix);
    test.recordCheck(gun.onScreen != 0 && gun.y > 191.5f && gun.y < 192.0f, text);
  }
}

}  // namespace vesk::later
