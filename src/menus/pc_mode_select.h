// The PC Mode character select's input: each seat's keys by its bindings
// and each seat's pad by its menu keys, turned into the seat's actions.
#pragma once

#include <SDL3/SDL.h>

namespace vesk {
namespace game {
class Pads;
class LaunchConfig;
}  // namespace game

// A seat's actions on the character select.
enum PcModeAction : int { kPcPrevious = 0, kPcNext = 1, kPcPick = 2, kPcBack = 3 };

// The character select's seats, as the front end keeps them.
class PcModeSeats {
 public:
  virtual ~PcModeSeats() = default;
  virtual bool picked(int seat) const = 0;     // the seat is ready
  virtual bool cpuPlayed(int seat) const = 0;  // the computer plays the seat
  virtual void act(int seat, PcModeAction action) = 0;
};

// One event on the character select: true when it was a seat's. Keys go to
// the first human seat (in seat order) whose bindings hold them; a pad's
// events to its seat.
bool pcModeSelectEvent(const SDL_Event& e, const game::LaunchConfig& settings, game::Pads& pads,
                       PcModeSeats& seats);

}  // namespace vesk
