/*
 * Drives the pause and game-over menus: a closed menu waits for a toggle that the game state
 * permits, an open one moves its selection or carries out the chosen item. The selection is a row
 * number, and itemAt() turns it into an item kind, so itemText() and choose() agree on which rows
 * are visible. The paused callback runs on entering and leaving, while openGameOver() opens the
 * menu without it.
 */
#include "game/input/pause.h"

#include <cmath>

#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

constexpr std::uint16_t kModePlay = 4;

}  // namespace

void Pause::close() {
  open = false;
  selected = 0;
}

void Pause::enter() {
  selected = 0;
  open = true;
  pausing(true);
}

void Pause::leave() {
  close();
  pausing(false);
}

void Pause::exitGame() {
  close();
  call(exit);
}

void Pause::openGameOver() {
  gameOver = open = true;
  selected = 0;
}

void Pause::focus(bool gained) {
  if (gameOver) return;
  if (gained)
    leave();
  else
    enter();
}

std::int32_t Pause::itemCount() const {
  return gameOver ? 2 : 2 + settingsShown + photoShown + retryShown;
}

std::int32_t Pause::itemAt(std::int32_t index) const {
  if (gameOver) return index == 0 ? kRetry : kExit;
  const bool shown[] = {true, settingsShown, photoShown, retryShown, true};
  constexpr Item kinds[] = {kContinue, kSettings, kPhoto, kRetry, kExit};
  // The index drops only on shown rows. With Photo Mode as the one optional item, index 1 becomes
  // 0 at Continue, passes Settings unchanged and matches Photo Mode.
  for (int i = 0; i < 5; ++i)
    if (shown[i] && index-- == 0) return kinds[i];
  return kExit;
}

const char* Pause::itemText(std::int32_t index) const {
  switch (itemAt(index)) {
    case kContinue: return "Continue";
    case kSettings: return "Settings";
    case kPhoto: return onlineGame ? "Photo Mode (offline only)" : "Photo Mode";
    case kRetry: return "Retry Chapter";
    default: return "Exit";
  }
}

bool Pause::pause_fade_at_rest(const Runtime& rt) {
  return rt.brightness == 1.0f && std::fabs(rt.pcFadeLevel() - 1.0f) <= 1e-4f;
}

void Pause::choose() {
  switch (itemAt(selected)) {
    case kContinue:
      say(kChooseSound);
      leave();
      break;
    case kSettings:
      say(kChooseSound);
      call(settings);
      break;
    case kPhoto:
      if (!onlineGame) say(kChooseSound);
      call(photo);
      break;
    case kRetry: {
      const bool wasGameOver = gameOver;
      close();
      gameOver = false;
      // openGameOver() announces no pause, so only a retry from the pause menu reports a resume.
      if (!wasGameOver) pausing(false);
      call(retry);
      break;
    }
    default:
      gameOver = false;
      exitGame();
      break;
  }
}

void Pause::frame(const Runtime& rt, const PauseInput& in) {
  if (!open) {
    if (rt.mem.u16(port::A::kMode) == kModePlay && (rt.mem.u32(port::A::kShotsLive) != 0 || offline) &&
        pause_fade_at_rest(rt) && in.toggle)
      enter();
    return;
  }
  const std::int32_t before = selected;
  const std::int32_t count = itemCount();
  if (in.wheel < -15) selected = 0;
  if (in.wheel > 15) selected = count - 1;
  // A resting pointer does not take the selection back from the keys or pad.
  if (in.pointerItem >= 0 && in.pointerItem < count && (in.pointerMoved || in.select)) selected = in.pointerItem;
  if (in.down) {
    selected = (selected + 1) % count;
  } else if (in.up) {
    // Adding count first keeps the value from going negative: with 4 rows, up from row 0 gives row
    // 3.
    selected = (selected + count - 1) % count;
  } else if (in.select) {
    choose();
    return;
  } else if (in.toggle && !gameOver) {
    leave();
  }
  if (selected != before) say(kMoveSound);
}

}  // namespace vesk::game
