// The PC Mode character select's keys and pad buttons by seat.
#include "src/menus/pc_mode_select.h"

#include "game/input/binds.h"
#include "game/input/pads.h"
#include "game/settings/launch_config.h"
#include "src/loop/game_screen.h"

namespace vesk {
namespace {

constexpr int kNoAction = -1;

// The key actions' meaning here, in the bindings' order: Aim Up, Aim Down,
// Aim Left, Aim Right, Fire, Reload, Start, Pause.
constexpr int kActionOfBinding[game::kKeyActions] = {kNoAction, kNoAction, kPcPrevious, kPcNext,
                                                     kPcPick,   kPcBack,   kPcPick,     kNoAction};

// The first binding of a seat that holds the scancode, or -1.
int bindingOf(const game::KeyBinds& keys, SDL_Scancode code) {
  // Actions are tried in order, so a key bound to both Aim Left (2) and Fire (4) counts as Aim
  // Left.
  for (int action = 0; action < game::kKeyActions; ++action)
    for (int c : keys.keys[static_cast<std::size_t>(action)])
      if (c == code) return action;
  return -1;
}

bool seatKey(const SDL_KeyboardEvent& k, const game::LaunchConfig& settings, PcModeSeats& seats) {
  // Escape and the system keys are refused before the bindings are looked at, so they stay with
  // the caller even if a seat has bound them.
  if (k.scancode == 0 || k.key == SDLK_ESCAPE || isSystemKey(k.scancode, k.key)) return false;
  for (int seat = 0; seat < static_cast<int>(settings.keyBinds.size()); ++seat) {
    if (seats.cpuPlayed(seat)) continue;
    const int binding = bindingOf(settings.keyBinds[static_cast<std::size_t>(seat)], k.scancode);
    if (binding < 0) continue;
    const int action = kActionOfBinding[binding];
    // Only a fresh press acts. Releases, repeats and bindings without a meaning here, such as Aim
    // Up, still count as the seat's, so they reach neither a later seat nor the caller.
    if (k.down && !k.repeat && action != kNoAction) seats.act(seat, static_cast<PcModeAction>(action));
    return true;
  }
  return false;
}

bool padEvent(const SDL_Event& e, game::Pads& pads, PcModeSeats& seats) {
  const SDL_JoystickID id = e.type == SDL_EVENT_GAMEPAD_AXIS_MOTION ? e.gaxis.which : e.gbutton.which;
  const int seat = pads.playerOf(id);
  if (seat < 0 || seats.cpuPlayed(seat)) return false;
  SDL_Event key{};
  // An event that makes no menu key still goes to the pads' own handling, whose answer is
  // returned.
  if (!pads.menuKey(e, key)) return pads.event(e);
  // Back takes a pick away; with nothing picked it is left to the caller.
  if (key.key.key == SDLK_ESCAPE && !seats.picked(seat)) return false;
  // The release is swallowed, so one push makes one action.
  if (!key.key.down) return true;
  switch (key.key.key) {
    case SDLK_RETURN:
      seats.act(seat, kPcPick);
      break;
    case SDLK_RIGHT:
      seats.act(seat, kPcNext);
      break;
    case SDLK_LEFT:
      seats.act(seat, kPcPrevious);
      break;
    case SDLK_ESCAPE:
      seats.act(seat, kPcBack);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

bool pcModeSelectEvent(const SDL_Event& e, const game::LaunchConfig& settings, game::Pads& pads,
                       PcModeSeats& seats) {
  switch (e.type) {
    case SDL_EVENT_KEY_DOWN:
    case SDL_EVENT_KEY_UP:
      return seatKey(e.key, settings, seats);
    case SDL_EVENT_GAMEPAD_AXIS_MOTION:
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
    case SDL_EVENT_GAMEPAD_BUTTON_UP:
      return padEvent(e, pads, seats);
    default:
      return false;
  }
}

}  // namespace vesk
