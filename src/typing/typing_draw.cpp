/*
 * Passes the shared typing state to the HUD's drawing, with a function that turns arcade positions
 * into picture pixels, and leaves the picture alone outside play.
 */
#include "src/typing/typing_draw.h"

#include <algorithm>

#include "game/runtime/runtime.h"
#include "game/typing/typing_hud.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "src/typing/typing_loop.h"
#include "src/typing/typing_session.h"

namespace vesk {
namespace {

constexpr std::uint16_t kModePlay = 4;

}  // namespace

void drawTypingHud(game::TypingHud& hud, game::Runtime& rt, int w, int h, int ww, int wh, float alpha) {
  if (!rt.typingMode || !gTyping || rt.mem.u16(port::A::kMode) != kModePlay) return;
  // Window units to the picture's pixels; a size under 2 counts as 1.
  const float sx = float(w) / float(ww < 2 ? 1 : ww), sy = float(h) / float(wh < 2 ? 1 : wh);
  // Goes from arcade position to window units and then to pixels. In a 1280-unit window over a
  // 2560-pixel picture sx is 2, so x = 100 lands on pixel 200.
  const game::TypingHud::Projection project = [ww, wh, sx, sy](float ax, float ay) {
    game::Typing::Point p;
    game::GameView::fromArcade(ax, ay, ww, wh, p.x, p.y);
    p.x *= sx;
    p.y *= sy;
    return p;
  };
  hud.draw(rt, *gTyping, w, h, project, alpha);
}

}  // namespace vesk
