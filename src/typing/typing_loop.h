// The typing mode in the main loop: typed keys and text from SDL's events
// into the typing state, the typing clock and the scripted typist before
// each game tick, the after-frame step, spoken words, chapter lines and the
// statistics after it, and the key injection of the simulated typists.
// Main thread only.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>

#include "game/typing/typing.h"

namespace vesk {

struct GameParts;

// The typing mode is on for the run; a headless test run; scripted play in
// the window.
extern bool gQwelTest, gQwelPlay;
// The game window's id, put into every injected event.
extern std::uint32_t gQwelWindowId;
// Keys sent by the stray-key test, and chapter results already printed.
extern std::uint64_t gQwelStray, gQwelPrinted;

// Takes typed keys and text while typing is in play; true when consumed.
bool qwelEvent(const SDL_Event& event);
// Injects one typed character as a real keyboard sends it (Shift with it
// where a US layout needs one).
void qwelRealKey(std::uint32_t ch);
// Injects one typed character as key and text events for the typing glue.
void qwelPress(std::uint32_t ch);
// Speaks the boxes' newly shown words while the game's speech is on
// (gQwelTts); under VESK_QWEL_TTS_LOG they are printed in its place.
void qwelSpeakNew(const game::Typing& typing);
// Before each game tick, with the tick rate in ticks a second.
void qwelBefore(game::Runtime& runtime, double tickHz);
// After each game tick.
void qwelAfter(game::Runtime& runtime);
// The typing clock's milliseconds of one tick at the rate: shorter where
// Whizzo Mode charges less for a tick, halved by the double-speed variant.
double qwelTickMs(double tickHz, int whizzoLevel, int whizzoPhase, bool doubleSpeed);

// The typing mode's hooks of the game boot, the loop and leaving a game.
void installTyping(GameParts& parts);

}  // namespace vesk
