// The typing mode's word boxes over a game picture, for the window's frames
// and the offscreen render's, each site with pictures of its own.
#pragma once

namespace vesk {
namespace game {
class Runtime;
class TypingHud;
}  // namespace game

// Draws the typing state's boxes with `hud` over a w x h pixel picture of a
// window of ww x wh units, at the frame's blend; nothing unless a typing
// game runs and the game is in play.
void drawTypingHud(game::TypingHud& hud, game::Runtime& runtime, int w, int h, int ww, int wh, float alpha);

}  // namespace vesk
