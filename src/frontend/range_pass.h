// The Firing Range page in the menu pass: the players' guns, pads and keys
// handed to the front end's range each pass, who aims with the menu pointer
// and how the other sights flash, from the settings being edited.
#pragma once

namespace vesk {
struct FrontendWiring;
struct MenuPass;
struct MenuPassHooks;
struct MenuPicture;
struct MenuView;

namespace game {
class Frontend;
class LaunchConfig;
}  // namespace game

// The player whose sight the menu pointer moves: the second when the first
// plays with neither the mouse nor a gun and the second with one of them.
int rangePointerSeat(const game::LaunchConfig& settings);
// What the event route reads of the range: the page has one, and whether
// its keyboard aim may switch on (no list of the page is open).
void rangeView(MenuView& view, const game::Frontend& f);
// The menu pass's range hooks over the wiring's front end and the menus'
// keyboard aim.
void installRangePass(MenuPass& menus, MenuPassHooks& hooks, FrontendWiring& wiring,
                      const MenuPicture& picture);

}  // namespace vesk
