// The live menu background as the remake backdrop reads it: each frame the
// background runs, its record becomes the front end's live inputs.
#pragma once

#include "src/menus/live_stills.h"

namespace vesk {

namespace game {
class Frontend;
}

// The current picture, the one it fades from with the fade's progress, and
// whether a live picture is still coming (the record holds the front end's
// own picture back).
void liveBackdropInputs(const BackgroundRecord& record, game::Frontend& front);

}  // namespace vesk
