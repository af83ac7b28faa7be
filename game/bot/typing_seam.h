// The typing mode's eyes: its seam to the CPU player filled from a CPU
// player object that plays no seat. The typing mode makes the object (and a
// fresh one for each typing game) and binds the seam to it again.
#pragma once

#include <memory>

#include "game/bot/bot.h"
#include "game/typing/typing_bot.h"

namespace vesk::game {

// Every answer of the seam comes from `bot`, which the seam keeps alive.
void bindTypingBot(TypingBot& seam, const std::shared_ptr<Bot>& bot);

}  // namespace vesk::game
