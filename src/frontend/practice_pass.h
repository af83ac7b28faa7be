// The typing mode's practice drill over the menus: the front end's two
// practice entries start it on an empty settings-list page, the menu pass
// feeds it the typed keys, steps it at 60 Hz and draws its words, and its
// end shows the "Practice Results" page. Main thread only.
#pragma once

#include <SDL3/SDL.h>

#include <functional>

namespace vesk {
namespace game {
class Audio;
struct QwelDrillTypist;
}  // namespace game
struct MenuPassHooks;
struct MenuView;
struct FrontendWiring;

// Ends a running drill and shows its results; nothing while none runs.
// Bound with the menus when no online game runs.
extern std::function<void()> gQwelDrillEnd;

// The drill's share of the menus' events, routed before any other: typed
// text and the keys a typist uses are taken; F11, Alt+Return and keys with
// Ctrl, Alt or GUI held go on. Escape ends the drill, or drops the word
// under way; Backspace drops a word of two or more typed letters.
bool qwelDrillEvent(const SDL_Event& event);
// The drill ticks that the time since the last menu pass pays for (at most
// a quarter second of it and 15 ticks a pass), each after the scripted
// drill typist's key when one is given; the new words spoken; the drill's
// end once every word is done.
void qwelDrillSteps(double sinceMs, game::Audio* audio, game::QwelDrillTypist* typist);
// The drill's screen over the menu picture.
void drawQwelDrill(int width, int height);

// The menu pass's drill: its events, steps and screen, and the one start of
// VESK_QWEL_DRILL_AUTO from the main menu.
void installPracticePass(MenuPassHooks& hooks, FrontendWiring& wiring);

}  // namespace vesk
