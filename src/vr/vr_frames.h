// The session's frames while a VR scene runs: the flat screens (setup
// window, menus, end screen) shown on the headset's panel with the
// controller's pointer turned into mouse and key events, and the end of the
// headset session, after which the game goes on flat.
#pragma once

#include <SDL3/SDL_events.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "src/start/session_hooks.h"

namespace vesk {

struct MainLoop;
namespace game {
class GameView;
class Hud;
struct FrameSnapshot;
}  // namespace game

// The game's drawn frame in the headset (when a scene runs): the window's
// picture as the desktop one, the window's HUD drawn into the scene's
// panel; the session ends here when the headset's did.
void vrGameFrame(MainLoop& loop, float alpha, const game::FrameSnapshot* from, game::Hud* hud);
// A screenshot's game frame in the headset: the window picture drawn into
// the framebuffer, unblended, the HUD without the pause hint.
void vrShotFrame(MainLoop& loop, unsigned framebuffer, game::Hud* hud);
// The flat screen's frame on the headset's panel (when a scene runs), then
// the window's buffer swap. The panel draws the hands and the gun with
// panelView, or without one with the game's view (the running game's, else
// the one VR kept of the last game), while the menu hands setting is on.
void vrFlatFrame(MainLoop& loop, const char* screen, game::GameView* panelView = nullptr);
// Whether the event is a pointer motion that a flat frame pushed for the
// panel's pointer (each is answered once): the desktop preview's cursor
// takes the real mouse's motions alone.
bool vrPanelMotion(const SDL_Event& e);
// When the scene's headset session has ended: logs it, destroys the scene
// and, when the run time asked for it, pushes a quit event. True when the
// scene went.
bool vrSessionEnded(std::unique_ptr<VrScene>& scene);
// VESK_VR_PANEL_POINT: two fractions of the window's width and height,
// separated by a comma; none when the text is not that.
std::optional<std::array<float, 2>> panelPointOf(const char* text);

// The one-time hint that names the pause button: shown once the player
// first takes control in a game, until gVrPauseHintUntil (ms of the loop's
// clock), hidden while the pause menu is open. The attract, the cut-scene
// viewer and a game's start arm it again.
extern bool gVrPauseHintDone;
extern std::uint64_t gVrPauseHintUntil;
void vrPauseHintArm();
inline constexpr std::uint64_t kVrPauseHintMs = 6000;
// The pause button's name on the controllers of a prompt style, the gun in
// the left hand or the right.
const char* vrPauseButton(int style, bool leftHanded);

// The prompt style of the headset's controllers: VESK_VR_PROFILE's
// interaction profile when it is set, else the back end's; 0 without a
// scene.
int vrPromptStyle(const VrScene* scene);

// VESK_VR_PANEL_SHOT: the picture of the `at`-th flat frame while the
// headset session runs, written as a PNG to `path` (the text's last comma
// separates the two). The variable is read on the first flat frame.
struct VrPanelShot {
  std::string path;
  int at = 0;
};
std::optional<VrPanelShot> panelShotOf(const char* text);
struct VrPanelShots {
  bool read = false;
  std::optional<VrPanelShot> shot;
  int calls = 0;  // flat frames while the headset session ran
};
extern VrPanelShots gVrPanelShot;

}  // namespace vesk
