// The in-game pause menu and the game-over menu that reuses it: whether it
// is open, the selected item, the optional items, and the callbacks by which
// a chosen item acts on the session. Each frame of the game screen the
// session fills a PauseInput from the devices and hands it to frame().
#pragma once

#include <cstdint>
#include <functional>

namespace vesk::game {

class Runtime;

// One frame of pause-menu input, gathered from every device.
struct PauseInput {
  bool toggle = false;    // open or close the menu
  bool up = false;        // move the selection up
  bool down = false;      // move the selection down
  bool select = false;    // choose the selected item
  float wheel = 0;        // vertical pointer motion of the frame, in pixels
  std::int32_t pointerItem = -1;  // the item under the pointer, -1 none
  bool pointerMoved = false;
};

struct Pause {
  // The kinds of the items.
  enum Item : std::int32_t { kContinue = 0, kExit = 1, kRetry = 2, kSettings = 3, kPhoto = 4 };
  // The menu sounds: the selection moved, an item chosen.
  static constexpr std::int32_t kMoveSound = 267, kChooseSound = 268;

  std::function<void(std::int32_t)> sound;  // plays a menu sound
  std::function<void(bool)> paused;         // true when the game pauses, false when it resumes
  std::function<void()> exit;               // leave the game
  bool offline = true;                      // no online game runs
  bool retryShown = false;
  std::function<void()> retry;
  bool settingsShown = false;
  std::function<void()> settings;
  bool photoShown = false;
  bool onlineGame = false;  // Photo Mode reads "(offline only)" and chooses silently
  std::function<void()> photo;
  bool open = false;
  std::int32_t selected = 0;
  bool gameOver = false;

  void enter();
  void leave();
  // Closes and leaves the game.
  void exitGame();
  void openGameOver();
  // A window focus change or a lost controller: lost opens, gained closes;
  // the game-over menu stays as it is.
  void focus(bool gained);
  void frame(const Runtime& rt, const PauseInput& in);
  std::int32_t itemCount() const;
  // The kind of the item at an index.
  std::int32_t itemAt(std::int32_t index) const;
  // The item's line as the menu shows it.
  const char* itemText(std::int32_t index) const;
  const char* title() const { return gameOver ? "GAME OVER" : "PAUSED"; }
  // Neither the screen brightness nor the PC edition's fade is moving.
  static bool pause_fade_at_rest(const Runtime& rt);

 private:
  void close();
  void call(const std::function<void()>& f) const {
    if (f) f();
  }
  void say(std::int32_t code) const {
    if (sound) sound(code);
  }
  void pausing(bool on) const {
    if (paused) paused(on);
  }
  // Runs the selected item.
  void choose();
};

}  // namespace vesk::game
