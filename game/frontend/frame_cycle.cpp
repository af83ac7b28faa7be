// The menus' frame cycle: one frame of input in a fixed order (splash, idle
// fade, bars, the remake pages' focus keys, drop-down lists, Back, hidden codes, page keys, the
// hand and the hover), the hand's
// accelerating movement and its four-step click, the splash timing, and the
// picture sized, cleared and drawn.
#include <algorithm>

#include "game/frontend/frontend.h"

namespace vesk::game {
namespace {

constexpr int kHeight = 480;
constexpr int kHandSpeedStart = 0x10000;  // one unit a frame, 16.16
constexpr int kHandSpeedMax = 0xB0000;    // eleven units a frame
constexpr unsigned kClickStepMs = 26;
constexpr int kClickSteps = 4;
constexpr unsigned kAttractMs = 30000, kAttractCheatMs = 10000;
constexpr unsigned kFadeIdleMs = 5000;
// The frames a second by which a scripted run's input counts its time.
constexpr unsigned kScriptedFramesPerSecond = 60;
constexpr unsigned kSplashMs[2] = {3000, 5000};
constexpr int kSplashSprite = 161, kSplashSpriteStep = 9;

bool active(const FrontendInput& in, int handX, int handY) {
  return in.up || in.down || in.left || in.right || in.select || in.back || in.anyPress ||
         in.pageLeft || in.pageRight || in.jukeboxKey || !in.letters.empty() || !in.keys.empty() ||
         in.wheel != 0 || in.rightClick ||
         (in.pointerMoved && (in.pointerX != handX || in.pointerY != handY));
}

// A held direction's speed this frame: one unit on the first frame, then
// half as fast again each frame up to eleven.
int handSpeed(bool wasHeld, int speed) {
  return wasHeld ? std::min(speed / 256 * 384, kHandSpeedMax) : kHandSpeedStart;
}

// The page's Back widget: depth first, a widget before its children and its
// children before its next sibling.
Widget* backWidget(Widget* w) {
  for (; w; w = w->next) {
    if (w->kind == 1 && w->onActivate) return w;
    if (Widget* inner = backWidget(w->firstChild)) return inner;
  }
  return nullptr;
}

}  // namespace

unsigned Frontend::inputClock(unsigned nowMs) const {
  return timeByFrames ? static_cast<unsigned>(std::uint64_t(updateCount) * 1000 / kScriptedFramesPerSecond) : nowMs;
}

void Frontend::update(const FrontendInput& input, unsigned now) {
  ++updateCount;
  clockMs = now;
  const unsigned inputMs = inputClock(now);
  if (splashStage >= 0) {
    splashTick(input, now);
    return;
  }
  const bool isActive = active(input, pointerX, pointerY);
  const float fadeBefore = fade;

  // The remake main menu fades its chrome out after five idle seconds; any
  // other page, a page that holds it, or input keeps it on.
  const bool remake = pageLook == 2;
  const bool heldOff = !remake || pageId != kMainMenu || fadeHold || isActive;
  if (heldOff) {
    fadeActivity = inputMs;
    if (remake) fadeHold = false;
  }
  const float dt = static_cast<float>(std::min(inputMs - fadeLastTime, 100u));
  fadeLastTime = inputMs;
  if (heldOff)
    fade = 0;
  else if (inputMs - fadeActivity < kFadeIdleMs)
    fade = std::max(0.0f, fade - dt / 450);
  else
    fade = std::min(1.0f, fade + dt / 600);
  fadeEased = fade * fade * (3 - 2 * fade);

  // Input that finds the menu faded only wakes it.
  FrontendInput woken;
  const bool wakeOnly = isActive && fadeBefore > 0.5f;
  if (wakeOnly) {
    woken.pointerMoved = input.pointerMoved;
    woken.pointerX = input.pointerX;
    woken.pointerY = input.pointerY;
    woken.fromPad = input.fromPad;
    woken.fromKeyboard = input.fromKeyboard;
  }
  FrontendInput in = wakeOnly ? woken : input;

  blinkPhase = (updateCount & 8) != 0;
  // The button legend follows the device of the frame's input (a splash
  // frame has none).
  promptDevice(input);

  // Scroll bars and sliders take the input first; a frame they take ends
  // there, and Back only lets go of a dragged scroll bar.
  if (scrollBarInput(in)) {
    if (in.back) scrollDrag = -1;
    return;
  }

  // The Firing Range's sights and shots; a click it shoots with is its own.
  rangeTick(in, clockMs);

  // The Scenes page's scene list takes the wheel, two lines a notch, and
  // the frame. (The Gallery page's list has it from the menus' events,
  // before its zoom.)
  if (remake && in.wheel != 0 && pageId == kScenes && galleryView && sceneLast > 0 && scenesRole < 0 && ddRow < 0) {
    sceneTop = std::clamp(sceneTop - 2 * in.wheel, 0, sceneLast);
    screenScenes();
    return;
  }

  // On remake pages the directions move the focus from entry to entry; the
  // hand then follows only the pointer.
  if (remake) {
    remakeNav(in, clockMs);
    in.up = in.down = in.left = in.right = false;
  }

  // Back with a row's drop-down list open closes only the list.
  if (in.back && cdOpen()) {
    cdClose();
    return;
  }
  if (in.back && remake && dropdownOpen()) {
    navCue();
    ddClose();
    return;
  }
  // And on the classic Scenes page, with a role's actor list open.
  if (in.back && !remake && pageId == kScenes && scenesRole >= 0) {
    scenesRole = -1;
    screenScenes();
    return;
  }
  if (pageId == kSettingsList && !remake) settingsListInput(in);

  if (in.back) {
    if (remake) navCue();
    const int page = pageId;
    escapeKey();
    if (pageId != page || !root) return;
  }

  secretCodes(in);

  // The players page takes its count from the digit keys and the page keys
  // (one fewer, one more), and puts the hand back on Start.
  if (pageId == kPlayers && (in.digit >= 1 || in.pageLeft || in.pageRight)) {
    if (remake && menuSound) menuSound(28);
    const int count = in.digit >= 1 ? in.digit : players + (in.pageRight ? 1 : -1);
    pickPlayers(count, true);
  }

  // The name entry page takes the typed codes in order, until one of them
  // leaves the page.
  for (const int code : in.keys) {
    if (pageId != kNameEntry) break;
    nameKey(code);
  }

  pointerFrame(in, inputMs);

  if (remake)
    for (const std::unique_ptr<Widget>& w : widgets) w->flags &= ~Hovered;

  stackReset();
  hoverHelp.clear();
  walking = true;
  hoverWalk(root);

  clickFrames(now);
}

void Frontend::escapeKey() {
  if (Widget* back = backWidget(root)) {
    const std::function<void(Widget&)> act = back->onActivate;
    act(*back);
  }
}

void Frontend::pointerFrame(const FrontendInput& in, unsigned inputMs) {
  if (idleReset) {
    idleSince = inputMs;
    idleReset = false;
  }
  const int fromX = pointerX, fromY = pointerY;
  if (clickState == 0) {
    auto step = [](bool held, bool& wasHeld, int& speed) {
      if (held) speed = handSpeed(wasHeld, speed);
      return held ? speed / 0x10000 : 0;
    };
    const int dy = step(in.down, heldDown, speedDown) - step(in.up, heldUp, speedUp);
    const int dx = step(in.right, heldRight, speedRight) - step(in.left, heldLeft, speedLeft);
    pointerX = std::clamp(pointerX + dx, 0, logicalWidth - 1);
    pointerY = std::clamp(pointerY + dy, 0, kHeight - 1);
  }
  heldUp = in.up;
  heldDown = in.down;
  heldLeft = in.left;
  heldRight = in.right;

  activateNow = 0;
  if (clickSoundDue) {
    if (menuSound) menuSound(28);
    clickSoundDue = false;
  }
  if (in.select) {
    // A press while the hand still plays the last click activates at once.
    if (clickState == 4) activateNow = 1;
    clickSoundDue = true;
    clickState = 3;
    if (activateNow) {
      idleSince = inputMs;
      activate();
    }
  } else if (clickState == 5) {
    clickState = 0;
    activate();
  }

  if (in.pointerMoved) pointerMode = true;
  if (clickState == 0 && in.pointerMoved) {
    pointerX = std::clamp(in.pointerX, 0, logicalWidth - 3);
    pointerY = std::clamp(in.pointerY, 0, kHeight - 3);
  }
  if (pointerX != fromX || pointerY != fromY) idleSince = inputMs;
  if (inputMs - idleSince >= (cheatShown ? kAttractCheatMs : kAttractMs) && pageId == kMainMenu &&
      style == 0)
    attractWanted = true;
}

void Frontend::clickFrames(unsigned now) {
  if (clickState == 3) {
    clickFrame = 0;
    clickState = 4;
    clickAnim = 0;
    clickStamp = now;
  }
  if (clickAnim != -1) {
    if (now - clickStamp >= kClickStepMs) {
      ++clickFrame;
      clickStamp = now;
      if (clickFrame >= kClickSteps) {
        clickAnim = -1;
        clickFrame = 0;
        clickState = 5;
      }
    }
  } else if (clickState == 5) {
    clickFrame = 0;
  }
}

void Frontend::splashStart(unsigned now, bool second, bool onlyWithPicture) {
  splashStage = second ? 1 : 0;
  splashStartTime = now;
  splashSprite = kSplashSprite + kSplashSpriteStep * splashStage;
  splashOnlyWithPicture = onlyWithPicture;
}

void Frontend::splashTick(const FrontendInput& in, unsigned now) {
  if (splashStage < 0 || splashStage > 1) return;
  if (now - splashStartTime <= kSplashMs[splashStage] && !in.anyPress) return;
  if (splashStage == 1 || (splashOnlyWithPicture && splashSlot[1].pixels.empty())) {
    splashStage = -1;
    return;
  }
  splashStage = 1;
  splashStartTime = now;
  splashSprite = kSplashSprite + kSplashSpriteStep;
}

void Frontend::frame(std::vector<std::uint8_t>& picture) {
  walking = true;
  stackReset();
  hoverHelp.clear();
  hoverWalk(root);
  walking = false;
  render(picture);
}

void Frontend::render(std::vector<std::uint8_t>& picture) {
  // Remake pages draw themselves: one finished picture, or in layered mode
  // the layers the HUD composes (the picture then stays as it was). While
  // the screenshot harness times the GPU layers, its frames are layered.
  if (pageLook >= 2 && splashStage < 0) {
    const bool asLayers = layered;
    layered = layered || gpuLayers;
    target = &picture;
    remakeRender();
    target = nullptr;
    layered = asLayers;
    return;
  }
  const int w = canvasPixelsW(), h = canvasPixelsH();
  picture.assign(static_cast<std::size_t>(w) * h * 4, 0);
  canvas = &picture;
  // The classic Scenes and Gallery pages under the remake style leave the
  // picture clear so that the 3D view shows through.
  const bool splash = splashStage >= 0;
  if (splash || !classicBackdrop())
    for (std::size_t i = 3; i < picture.size(); i += 4) picture[i] = 255;

  if (!splash) {
    stackReset();
    walking = true;
    drawWalk(root);
    if (pageId != kGallery || !galleryNoMenu) {
      drawHelp();
      drawHint();
      if (!handHidden && !rangeHoldsPointer) drawCursor();
    }
  } else if (!splashSlot[splashStage].pixels.empty()) {
    splashCustomDraw(picture);
  } else if (pageLook == 1) {
    titleSprites.draw(picture, splashSprite, (logicalWidth - 640) / 2, 0, 0, 0, logicalWidth,
                      kHeight, logicalWidth);
  } else {
    splashRemake(picture);
  }
  canvas = nullptr;
}

}  // namespace vesk::game
