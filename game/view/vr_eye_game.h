// What the VR eye pass reads of the game, gathered from the game view and
// the runtime of the frame being drawn.
#pragma once

#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "vr/vr_eye_pass.h"

namespace vesk::game {

// The view's renderer, options, cameras, world pieces and hand placement,
// and the runtime's frame number, mode words and first seat's aim point.
// The pointers stay the view's: valid while the view and runtime live. The
// cinema and spectator drawings are left for the frame to set.
vr::EyeGame vrEyeGame(GameView& view, const Runtime& runtime);

}  // namespace vesk::game
